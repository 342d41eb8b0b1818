/*
 * Finds host files by names whose case is unknown, and translates host errors to DOS ones. A
 * look-up first tries the spellings it can guess, then a cached list of mixed-case names for the
 * directory. The list is checked against the directory's change time and read again when it may be
 * old; NoteNameChange patches it after changes of our own.
 */
#include "platform/host_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <map>

#include "platform/codepage.h"
#include "platform/never_destroyed.h"

namespace vlm::platform {
namespace {

using namespace std::chrono_literals;
using RealClock = std::chrono::system_clock;

constexpr std::size_t kMostDirectories = 64;
constexpr std::size_t kSmallDirectory = 64;
// Two changes this close together may leave the same time stamp on a directory.
constexpr auto kStampGrain = 20ms;
constexpr auto kRecheckAfter = 1s;

// The names of a directory that are neither all capitals nor all small: the others are tried directly.
struct MixedNames {
    std::map<std::string, std::string> byCapitals;
    std::size_t entries = 0;
    RealClock::time_point stamp;
    RealClock::time_point readAt;
};

std::map<std::string, MixedNames>& Known() {
    static NeverDestroyed<std::map<std::string, MixedNames>> known;
    return *known;
}

std::optional<RealClock::time_point> StampOf(const std::string& directory) {
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0) return std::nullopt;
    return RealClock::time_point(std::chrono::seconds(status.st_ctim.tv_sec) +
                                 std::chrono::nanoseconds(status.st_ctim.tv_nsec));
}

// A list is good if the directory's stamp is the same and was more than 20 ms old when reading
// began. With a stamp of 10.000 s and a reading at 10.010 s, a later change could carry the same
// stamp, so the list is not trusted, except for up to a second when the directory has more than 64
// entries.
bool IsCurrent(const MixedNames& names, RealClock::time_point stamp) {
    if (names.stamp == stamp && names.readAt - stamp > kStampGrain) return true;
    // Changed, or too recently to be sure. Reading a big directory at every change would make
    // filling it quadratic.
    return names.stamp == stamp && names.entries > kSmallDirectory && RealClock::now() - names.readAt < kRecheckAfter;
}

void Remember(MixedNames& names, const std::string& hostName) {
    // "Readme.txt" is stored under "README.TXT". Names without a code page 437 form are left out,
    // and of two names that differ only in case the later one wins.
    const auto name = Utf8ToCp437(hostName);
    if (name && *name != UpperName(*name) && *name != LowerName(*name)) names.byCapitals[UpperName(*name)] = hostName;
}

const MixedNames* MixedNamesOf(const std::string& directory) {
    const auto stamp = StampOf(directory);
    if (!stamp) return nullptr;
    // A full cache is emptied as a whole, so a pointer returned earlier must not be kept across
    // another call.
    if (Known().size() >= kMostDirectories && !Known().contains(directory)) Known().clear();
    MixedNames& names = Known()[directory];
    if (!IsCurrent(names, *stamp)) {
        // Stamp and time are both taken before the reading, so that a change made during it makes
        // the list look old and not new.
        names = {.stamp = *stamp, .readAt = RealClock::now()};
        DIR* const stream = ::opendir(directory.c_str());
        if (stream == nullptr) return nullptr;
        while (const dirent* entry = ::readdir(stream)) {
            ++names.entries;
            Remember(names, entry->d_name);
        }
        ::closedir(stream);
    }
    return &names;
}

// Does not follow links, so a link whose target is gone still counts as an existing entry.
bool Exists(const std::string& hostPath) {
    struct stat status {};
    return ::lstat(hostPath.c_str(), &status) == 0;
}

}  // namespace

std::optional<std::string> FindIgnoringCase(const std::string& directory, std::string_view name) {
    const auto pathOf = [&](std::string_view spelling) { return directory + '/' + Cp437ToUtf8(spelling); };
    if (Exists(pathOf(name))) return pathOf(name);
    const std::string capitals = UpperName(name);
    for (const std::string& spelling : {capitals, LowerName(name)}) {
        // The exact spelling has been tried above already.
        if (spelling != name && Exists(pathOf(spelling))) return pathOf(spelling);
    }
    const MixedNames* const names = MixedNamesOf(directory);
    if (names == nullptr || !names->byCapitals.contains(capitals)) return std::nullopt;
    std::string path = directory + '/' + names->byCapitals.at(capitals);
    // The list may still hold a name that has been removed since.
    if (!Exists(path)) return std::nullopt;
    return path;
}

void NoteNameChange(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    const auto known = Known().find(hostPath.substr(0, slash));
    if (known == Known().end()) return;
    // The reading time stays as it was. The new stamp is usually later than that, so only the
    // allowance for big directories keeps the list in use. A removed name is entered as well,
    // which the last check in FindIgnoringCase makes harmless.
    MixedNames& names = known->second;
    // Others may have changed the directory too: this only holds until it is next read.
    names.stamp = StampOf(known->first).value_or(RealClock::time_point());
    Remember(names, hostPath.substr(slash + 1));
}

// Reads errno itself, so it must come right after the failed call.
DosError ErrorAt(const std::string& hostPath) {
    switch (errno) {
        case ENOENT:
            // For "/a/b/c" this looks at "/a/b/.", which exists only if "/a/b" is a directory. A
            // path without a slash gives ".", the current directory.
            return StampOf(hostPath.substr(0, hostPath.rfind('/') + 1) + '.') ? DosError::FileNotFound
                                                                              : DosError::PathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return DosError::PathNotFound;
        case EMFILE:
        case ENFILE:
            return DosError::TooManyOpenFiles;
        case EXDEV:
            return DosError::NotSameDevice;
        case ENOSPC:
        case EDQUOT:
        case EIO:
            return DosError::WriteFault;
        default:
            return DosError::AccessDenied;
    }
}

}  // namespace vlm::platform
