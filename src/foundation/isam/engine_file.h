// A file as the ISAM engine uses it: every failure sets the engine's status.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file.h"

namespace vlm::isam {

struct Region {
    std::int64_t offset;
    std::int64_t length;
};

class EngineFile {
public:
    // Transfers do not look for region locks, which would double their system calls: the station
    // protocol alone keeps the stations apart.
    [[nodiscard]] bool Open(std::string_view path, platform::OpenMode mode);
    // A second handle for reading, on which a region that someone has locked cannot be read.
    [[nodiscard]] bool OpenHeedingLocks(const EngineFile& other);
    void Close() { file_.Close(); }

    explicit operator bool() const { return static_cast<bool>(file_); }
    std::int32_t Size() const { return file_.Size(); }
    bool IsStale() const { return file_.IsStale(); }

    [[nodiscard]] bool Read(std::int64_t offset, std::span<char> buffer) const;
    [[nodiscard]] bool Write(std::int64_t offset, std::span<const char> bytes);
    [[nodiscard]] bool Truncate(std::int64_t size);
    [[nodiscard]] bool Commit();

    // Tries until `wait` is over; a refusal is IsamCode::DosError. An empty region is always granted.
    [[nodiscard]] bool Lock(Region region, platform::Millis wait = {}, bool shared = false);
    bool Unlock(Region region);

private:
    platform::File file_;
};

// The files of the database `name`, which is one path for all of them or "data;index".
struct FileNames {
    explicit FileNames(std::string_view name);

    std::string data;
    std::string index;
    std::string stations;
};

}  // namespace vlm::isam
