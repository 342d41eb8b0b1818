// Files and directories by name. Failures are logged here; "not found" is silent wherever it is normal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace vlm {

// The DOS error number of the last operation of this folder, 0 after a success.
int Dos_Status();

// True if it is a success.
bool Dos_SetStatus(platform::DosError result);

// Logs Dos_Status() as a failure of `place` under VLM_DOS.
void Dos_LogIoError(std::string_view place, std::string_view fileText);

// Whether a plain file matches the name or mask.
[[nodiscard]] bool Dos_FileExists(std::string_view mask);

// Also true for a plain file of that name.
[[nodiscard]] bool Dos_DirExists(std::string_view path);

// The sum of the sizes of the plain files that match, at most 2^31-1.
std::int32_t Dos_FilesSize(std::string_view mask);

// Bytes of the drive that the first character names; -1 if there is no such drive.
std::int32_t Dos_DiskFree(std::string_view drive);
std::int32_t Dos_DiskSize(std::string_view drive);

std::string Dos_GetCurDir();
std::int32_t Dos_MemAvail();

// The name itself if `directory` has no such file, else a free one with a number at the end of its
// extension; nothing if all 1000 are taken.
[[nodiscard]] std::optional<std::string> Dos_UniqueName(std::string_view directory, std::string_view name);

// The first of `base`.000 to `base`.999 that does not exist.
[[nodiscard]] std::optional<std::string> Dos_FreeNumberedName(std::string_view base);

// Whether the file exists, and the other one is missing or older.
[[nodiscard]] bool Dos_FileNewer(std::string_view name, std::string_view other);

// Seconds since 1970; nothing if there is no such file.
[[nodiscard]] std::optional<std::int32_t> Dos_GetFileTime(std::string_view name);
bool Dos_SetFileTime(std::string_view name, std::int32_t seconds);

// Never overwrites.
[[nodiscard]] bool Rename(std::string_view source, std::string_view target);

// Puts a finished file in the place of `target` in one step. Both must lie on one drive.
[[nodiscard]] bool Dos_ReplaceFile(std::string_view source, std::string_view target);

// Changes to the directory part of the path: what follows the last "\" is ignored.
bool ChDir(std::string_view path);

// Makes every missing level of a full path. True if the directory is there afterwards.
bool MakeDir(std::string_view path);

// Removes an empty directory. True if it is gone afterwards.
bool DelDir(std::string_view path);

// Renames a directory within its drive.
bool MoveDir(std::string_view source, std::string_view target);

// Empties a directory, whose name ends in "\"; the directory itself stays.
void Dos_ClearDir(std::string_view directory, bool recursive);

// Deletes the plain files that match. Does nothing, and gives false, unless the mask is a full path.
// A missing file counts as deleted.
bool Dos_Del(std::string_view mask);

// Deletes exactly one file; wildcards mean nothing here. The form for names that came from outside.
bool Dos_DelFile(std::string_view name);

// Sets the DOS attributes of the files that Dos_Del would delete.
bool Dos_Attr(std::string_view mask, std::uint8_t attributes);

}  // namespace vlm
