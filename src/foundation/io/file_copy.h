// Work on whole files. Failures are logged here. No file is copied onto itself.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

struct CopyRange {
    std::int64_t sourcePosition = 0;
    std::int64_t length = std::numeric_limits<std::int32_t>::max();  // or up to the end of the source
    std::int64_t targetPosition = 0;
    bool lockSource = false;  // holds the source's first byte, as all who copy from it must
};

// Copies into the target, which is made if it is missing and is locked meanwhile.
[[nodiscard]] bool Dos_CopyDirect(std::string_view source, std::string_view target, const CopyRange& range);

// Makes the target a copy of the source.
[[nodiscard]] bool Dos_CopyFile(std::string_view source, std::string_view target);

// Appends all of the source or nothing of it, safely against other ports that append too.
[[nodiscard]] bool Dos_AppendFile(std::string_view source, std::string_view target);

// A target that ends in "\" is a directory; one that is no full path lies beside the source. Within
// a drive this is Rename, which never overwrites.
[[nodiscard]] bool Dos_MoveFile(std::string_view source, std::string_view target);

// Moves a file to a full name, which shows nothing before it shows all of the file. Never overwrites.
[[nodiscard]] bool Dos_MoveWhole(std::string_view source, std::string_view target);

// Like Dos_CopyFile, but silent about a missing source, and a target that ends in "\" is a directory.
[[nodiscard]] bool Dos_Copy(std::string_view source, std::string_view target);

// Copies the matching files into the directory part of `target`. False if none matched or any failed.
[[nodiscard]] bool Dos_CopyFiles(std::string_view mask, std::string_view target);

// From 0 and without a final inversion; 0 for a file that cannot be opened.
std::uint32_t FileCrc32(std::string_view name);

[[nodiscard]] std::optional<std::string> Dos_ReadWholeFile(std::string_view name);

// Makes or replaces the file in one step: others see the old content or all of the new.
[[nodiscard]] bool Dos_WriteWholeFile(std::string_view name, std::string_view content);

}  // namespace vlm
