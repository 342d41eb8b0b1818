// Takes spool files out of the spooler's reach while they are packed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/shared_file.h"

namespace vlm {

struct Board;

// A claimed file lies in CLAIMED.<port>\<system>\ below the spool directory, so that it keeps its system even if the
// packer is killed. Its name is made of the time and the port, and never comes twice: in an archive, a second file
// of one name would replace the first.
class Claims {
public:
    using Handler = std::function<void(const std::string& system, const std::string& file)>;

    Claims(const Board& board, std::string spoolDir);
    Claims(const Claims&) = delete;
    Claims& operator=(const Claims&) = delete;
    ~Claims();

    explicit operator bool() const { return ready_; }

    // The file's new full name; nothing if it is gone or cannot be moved.
    [[nodiscard]] std::optional<std::string> Claim(const std::string& name);

    // Hands over what packers that no longer run have left claimed, on whatever port.
    void ForEachAbandoned(const Handler& handle);

private:
    std::string DirectoryOf(int port) const;
    std::optional<std::string> NextName();
    void RemoveEmptyDirectories(int port) const;

    int port_;
    std::string spoolDir_;
    // For each port the number of its last name. A running packer holds the lock on its own.
    SharedFile counters_;
    bool ready_;
};

}  // namespace vlm
