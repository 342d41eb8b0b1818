/*
 * Works on files and directories by name through the platform layer and turns its results into
 * plain success or failure. Operations that change something mostly hand their result to Check,
 * which stores it in one status shared by the whole program and logs it unless the caller expects
 * that error. Questions about existence, size, time and space leave the status alone. Work on
 * masks goes through ForEachFile, which refuses a mask without a drive and root. Read Dos_Status()
 * before the next operation, which overwrites it.
 */
#include "foundation/io/dos_files.h"

#include <vector>

#include "foundation/io/dos_names.h"
#include "foundation/io/shared_file.h"
#include "foundation/log/log.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/child.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "platform/process.h"

namespace vlm {
namespace {

using platform::DosError;
using platform::FileInfo;

constexpr std::int32_t kFreeMemory = 1'000'000;
// Numbers run from 0 to 999 and so fit an extension of three characters. With a fourth digit, `3 -
// digits.size()` in Dos_UniqueName would wrap.
constexpr int kUniqueNameCount = 1000;

DosError& Status() {
    static DosError status = DosError::None;
    return status;
}

// Logs a failure unless it is the one that is `normal` here.
bool Check(DosError result, std::string_view place, std::string_view fileText, DosError normal = DosError::None) {
    if (Dos_SetStatus(result)) return true;
    // Dos_LogIoError takes its number from the status, so the status has to be set first. An
    // expected error is not logged, but the result is still false.
    if (result != normal) Dos_LogIoError(place, fileText);
    return false;
}

bool Delete(std::string_view name, std::string_view fileText) {
    // Check gives false for a missing file without logging it, and the second test turns that into
    // success. Dos_Status() then still holds FileNotFound although the result is true.
    return Check(platform::DeleteFile(name), "Dos_Del", fileText, DosError::FileNotFound) ||
           Status() == DosError::FileNotFound;
}

std::string MoveText(std::string_view source, std::string_view target) {
    return std::string(source) + " Dest: " + std::string(target);
}

// A root keeps its "\", without which it would mean the drive's current directory.
std::string_view DirectoryName(std::string_view path) {
    return path == "\\" || path.ends_with(":\\") ? path : Dos_StripBackslash(path);
}

bool IsDirectory(std::string_view path) {
    const auto info = platform::Stat(path);
    return info && info->isDirectory();
}

// Applies `action` to the full name of every plain file that matches. True if it succeeded for all.
template <typename Action>
bool ForEachFile(std::string_view mask, Action action) {
    if (!Dos_IsFullPath(mask)) return false;
    // FindNames gives bare names, so the directory is put back in front: "C:\T\*.TMP" yields
    // "C:\T\".
    const std::string directory(mask.substr(0, mask.find_last_of("\\/") + 1));
    bool allDone = true;
    // `&=` does not stop at a failure, so the remaining files are still handled. The status
    // afterwards is that of the last file, and a mask without matches gives true.
    for (const std::string& name : platform::FindNames(mask)) allDone &= action(directory + name);
    return allDone;
}

platform::DiskSpace SpaceOf(std::string_view drive) {
    constexpr platform::DiskSpace kNoDrive{-1, -1};
    return drive.empty() ? kNoDrive : platform::DriveSpace(Str_UpCaseChar(drive.front())).valueOr(kNoDrive);
}

// NetWare cannot rename a directory; the sysop's RENDIR.EXE does it there.
bool MoveDirByProgram(std::string_view source, std::string_view target) {
    // `source` has lost its trailing "\", so ChDir goes to the parent: "C:\P\OLD" leads to "C:\P",
    // where the program finds "OLD" by its bare name. The current directory stays changed
    // afterwards.
    if (!ChDir(source)) return false;
    const std::string name = Dos_ExtractName(source);
    platform::ChildRequest request;
    request.program = "RENDIR.EXE";
    request.arguments = {name, std::string(target), ">", "NUL"};
    const DosError start = platform::RunChild(request) ? DosError::None : DosError::FileNotFound;
    // Success also needs the target to be there. If it is missing although the call went through,
    // the result is false without a log entry.
    return Check(start, request.program, MoveText(name, target)) && IsDirectory(target);
}

}  // namespace

int Dos_Status() { return static_cast<int>(Status()); }

bool Dos_SetStatus(DosError result) {
    Status() = result;
    return result == DosError::None;
}

void Dos_LogIoError(std::string_view place, std::string_view fileText) {
    const std::string text =
        std::string(place) + ": I/O-Error Nr.:" + std::to_string(Dos_Status()) + " - File:" + std::string(fileText);
    Log_WriteUnit("VLM_DOS", text, kKeepPlaceholders, 0, LogCategory::Dos);
}

bool Dos_FileExists(std::string_view mask) { return !platform::FindNames(mask).empty(); }

bool Dos_DirExists(std::string_view path) {
    if (path.empty()) return false;
    const std::string_view name = DirectoryName(path);
    return IsDirectory(name) || !platform::Find(name, platform::kAttrDirectory).empty();
}

std::int32_t Dos_FilesSize(std::string_view mask) {
    // The sum has 64 bits, so it cannot overflow before Saturate32 caps it.
    std::int64_t sum = 0;
    for (const FileInfo& file : platform::Find(mask)) sum += file.size;
    return Saturate32(sum);
}

std::int32_t Dos_DiskFree(std::string_view drive) { return SpaceOf(drive).free; }

std::int32_t Dos_DiskSize(std::string_view drive) { return SpaceOf(drive).total; }

std::string Dos_GetCurDir() { return platform::CurrentDirectory(); }

// A fixed figure; no memory is measured.
std::int32_t Dos_MemAvail() { return kFreeMemory; }

std::optional<std::string> Dos_UniqueName(std::string_view directory, std::string_view name) {
    const auto isFree = [&](const std::string& candidate) {
        // The two parts are simply joined, so `directory` must end in "\". Stat finds directories
        // too, so their names also count as taken.
        return !platform::Stat(std::string(directory) + candidate);
    };
    if (std::string same(name); isFree(same)) return same;
    const std::string stem = Dos_ExtractBase(name) + ".";
    const std::string extension = Dos_ExtractExt(name);
    for (int number = 0; number < kUniqueNameCount; ++number) {
        const std::string digits = std::to_string(number);
        std::string candidate = stem;
        // The digits push out the end of the extension: "ZIP" becomes "ZI0", then "Z10", then
        // "100". An empty extension gives just the digits, as in "BARE.0".
        candidate.append(extension, 0, 3 - digits.size()).append(digits);
        if (isFree(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Dos_FreeNumberedName(std::string_view base) {
    for (int number = 0; number < kUniqueNameCount; ++number) {
        std::string candidate = std::string(base) + '.' + Str_LongToZeroText(number, 3);
        if (!platform::Stat(candidate)) return candidate;
    }
    return std::nullopt;
}

bool Dos_FileNewer(std::string_view name, std::string_view other) {
    // An empty optional compares as less than a time. So a missing `name` gives false, even if
    // both are missing, and equal times give false too.
    return Dos_GetFileTime(name) > Dos_GetFileTime(other);
}

std::optional<std::int32_t> Dos_GetFileTime(std::string_view name) {
    const auto files = platform::Find(name);
    if (files.empty()) return std::nullopt;
    return Saturate32(files.front().time);
}

bool Dos_SetFileTime(std::string_view name, std::int32_t seconds) {
    SharedFile file = Dos_Reset(name, FileAccess::ReadOnly);
    return file && Check(file.handle().SetTime(seconds), "Dos_SetFileTime", name);
}

bool Rename(std::string_view source, std::string_view target) {
    source = Dos_StripBackslash(source);
    target = Dos_StripBackslash(target);
    // A missing source is not logged but still gives false, unlike in Delete, where the wanted
    // state is already reached.
    return Check(platform::RenameFile(source, target), "Rename", MoveText(source, target), DosError::FileNotFound);
}

bool Dos_ReplaceFile(std::string_view source, std::string_view target) {
    // Logged as "Rename" too, but here a missing source is also reported.
    return Check(platform::ReplaceFile(source, target), "Rename", MoveText(source, target));
}

bool ChDir(std::string_view path) {
    if (path.starts_with('@')) path.remove_prefix(1);
    // "C:\P\OLD" gives "C:\P", and "C:\FILE.TXT" gives "C:\" with its backslash kept. To enter a
    // directory itself, the caller must end its name with "\".
    const std::string directory(DirectoryName(Dos_ExtractDir(path)));
    // A bare file name has no directory part; that counts as success and leaves the status as it
    // was.
    return directory.empty() || Check(platform::ChangeDirectory(directory), "ChDir", directory);
}

bool MakeDir(std::string_view path) {
    path = DirectoryName(path);
    if (IsDirectory(path)) return true;
    // The search starts behind "C:\" or a leading "\", so the root itself is not made. For
    // "C:\A\B" the first hit is at 4, which makes "C:\A"; the last level follows after the loop.
    const std::size_t firstLevel = Dos_IsFullPath(path) ? 3 : 1;
    for (auto end = path.find('\\', firstLevel); end != std::string_view::npos; end = path.find('\\', end + 1)) {
        // A level that cannot be made shows as the failure of the last one.
        if (!IsDirectory(path.substr(0, end))) Dos_SetStatus(platform::MakeDirectory(path.substr(0, end)));
    }
    const DosError result = platform::MakeDirectory(path);
    // Another port may have been quicker.
    return Check(IsDirectory(path) ? DosError::None : result, "MakeDir", path);
}

bool DelDir(std::string_view path) {
    path = Dos_StripBackslash(path);
    const DosError result = platform::RemoveDirectory(path);
    if (result != DosError::PathNotFound && result != DosError::FileNotFound) return Check(result, "DelDir", path);
    // Both kinds of "not found" are stored as PathNotFound, so Dos_Status() is not 0 here although
    // the result is true.
    Dos_SetStatus(DosError::PathNotFound);
    return true;
}

bool MoveDir(std::string_view source, std::string_view target) {
    source = Dos_StripBackslash(source);
    target = Dos_StripBackslash(target);
    // The first characters are taken for drive letters, so both names should be full paths. "c:"
    // and "C:" count as the same drive.
    if (!Str_EqualNoCase(source.substr(0, 1), target.substr(0, 1))) {
        return Check(DosError::NotSameDevice, "MoveDir, illegal drives", MoveText(source, target));
    }
    if (platform::GetEnv("MB_NOVELL") == "ON") return MoveDirByProgram(source, target);
    return Check(platform::RenameFile(source, target), "MoveDir", MoveText(source, target));
}

void Dos_ClearDir(std::string_view directory, bool recursive) {
    // An empty name would otherwise become "\", and the loop below would walk through the root of
    // the current drive.
    if (!Dos_IsFullPath(directory)) return;
    const std::string prefix = std::string(Dos_StripBackslash(directory)) + "\\";
    Dos_Del(prefix + "*.*");
    if (!recursive) return;
    for (const FileInfo& entry : platform::Find(prefix + "*.*", platform::kAttrDirectory)) {
        // This search yields plain files as well, such as read-only ones that Dos_Del could not
        // remove.
        if (!entry.isDirectory()) continue;
        const std::string path = prefix + entry.name;
        if (entry.isLink) {
            // The link itself is deleted. Descending into it would empty the directory it points
            // to.
            Dos_DelFile(path);
        } else {
            // DelDir removes empty directories only, so the contents have to go first. A failure
            // is logged there and the loop goes on.
            Dos_ClearDir(path, true);
            DelDir(path);
        }
    }
}

bool Dos_Del(std::string_view mask) {
    // The log names the mask, not the file that failed.
    return ForEachFile(mask, [&](const std::string& name) { return Delete(name, mask); });
}

bool Dos_DelFile(std::string_view name) { return Delete(name, name); }

bool Dos_Attr(std::string_view mask, std::uint8_t attributes) {
    const std::string place = "Dos_Attr Attr:" + std::to_string(attributes);
    return ForEachFile(mask, [&](const std::string& name) {
        // A file that vanishes after the search is not logged, but makes the result false.
        return Check(platform::SetAttributes(name, attributes), place, mask, DosError::FileNotFound);
    });
}

}  // namespace vlm
