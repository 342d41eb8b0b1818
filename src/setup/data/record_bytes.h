// Records of any type, held as their bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

struct Board;

// Why something was not done, in words for the sysop; nothing when it was.
using Refusal = std::optional<std::string>;

// A record as it was read, and as the sysop has left it.
struct RecordEdit {
    std::string before;
    std::string after;

    // Changes only the edited fields, so that what running ports have stored meanwhile stays.
    void ApplyTo(std::span<char> record, const FieldTable& fields) const;
};

// One flat record file.
class RecordFile {
public:
    RecordFile(const Board& board, DbFileId id, int sub = 0);

    const std::string& path() const { return path_; }
    std::string Blank() const { return std::string(recordSize_, '\0'); }
    int Count() const;
    [[nodiscard]] std::optional<std::string> Read(int number = 1) const;
    // A record that is not there yet is written whole.
    [[nodiscard]] bool Change(int number, const RecordEdit& edit, const FieldTable& fields) const;
    [[nodiscard]] bool Append(std::string_view record) const;
    // Other records refer to these by number, so only the last one goes; any other becomes `vacant`.
    [[nodiscard]] bool Delete(int number, std::string_view vacant) const;

private:
    std::int64_t PositionOf(int number) const { return (number - 1) * static_cast<std::int64_t>(recordSize_); }

    const Board& board_;
    DbFileId id_;
    int sub_;
    std::string path_;
    std::size_t recordSize_;
};

}  // namespace vlm
