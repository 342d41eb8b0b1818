// Operations on names. All paths are DOS paths; only Find takes wildcards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/result.h"

namespace vlm::platform {

inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;  // a host name that begins with a point
inline constexpr std::uint8_t kAttrSystem = 0x04;  // neither a file nor a directory
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;  // every regular file

struct FileInfo {
    std::string name;  // in capitals
    std::uint8_t attributes = 0;
    std::int32_t size = 0;
    std::int64_t time = 0;  // local seconds since 1970
    FileId id;
    bool isLink = false;  // the other fields describe its target. Never descend into one to delete.

    bool isDirectory() const { return (attributes & kAttrDirectory) != 0; }
    // What a file that came from outside must be.
    bool isPlainFile() const { return (attributes & kAttrArchive) != 0 && !isLink; }
};

Result<FileInfo> Stat(std::string_view path);

// The entries that match, sorted by name, without "." and "..". Regular files are always found;
// hidden ones, special ones and directories only when `attributes` holds their bit.
std::vector<FileInfo> Find(std::string_view mask, std::uint8_t attributes = 0);

// Only the names of all regular files that match, at a fraction of the cost.
std::vector<std::string> FindNames(std::string_view mask);

// DOS wildcards, ignoring case: name and extension match apart, "*" stands for the rest of either,
// "?" for one character or, at the end, none.
bool MatchesMask(std::string_view name, std::string_view mask);

// Removes a link, not its target. A read-only file is refused.
DosError DeleteFile(std::string_view path);
// Files and directories. Never overwrites: AccessDenied when the target exists.
DosError RenameFile(std::string_view from, std::string_view to);
// Atomically puts `from` in the place of `to`, which need not exist.
DosError ReplaceFile(std::string_view from, std::string_view to);
// One level. AccessDenied when the name is taken.
DosError MakeDirectory(std::string_view path);
DosError RemoveDirectory(std::string_view path);
// The host keeps the read-only bit alone.
DosError SetAttributes(std::string_view path, std::uint8_t attributes);
DosError MakeExecutable(std::string_view path);

struct DiskSpace {
    std::int32_t free;  // both saturate at kMaxFileSize
    std::int32_t total;
};
Result<DiskSpace> DriveSpace(char letter);

// Hands what the host has cached for the drives to the disks.
void SyncDrives();

}  // namespace vlm::platform
