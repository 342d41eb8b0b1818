/*
 * Carries out DOS operations on names by translating each path with HostPath, making the host call
 * on the result, and giving failures back as a DosError. Both searches draw their candidates from
 * Matches, and StatHost turns a host entry into DOS attributes wherever those are needed.
 * Successful changes of names go through Changed, which reports them to NoteNameChange. Deleting
 * and moving also call NextNameChange just before the host call, after their own refusals, so that
 * a refused request is not counted as a change.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "platform/host_names.h"

namespace vlm::platform {
namespace {

constexpr mode_t kDirectoryMode = 0770;
// Keeps the file type and the set-id and sticky bits that stat delivers out of the mode handed to
// chmod.
constexpr mode_t kPermissionBits = 0777;

// Compares in 64 bits before narrowing; a larger size would otherwise wrap and could turn
// negative.
std::int32_t Saturated(std::uint64_t size) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(size, kMaxFileSize));
}

// The caller supplies the DOS spelling in `name`, because the host path may be spelled in another
// character set. lstat has to come first: stat alone would never show that the entry is a link.
Result<FileInfo> StatHost(const std::string& host, std::string_view name) {
    struct stat status {};
    if (::lstat(host.c_str(), &status) != 0) return ErrorAt(host);
    FileInfo info{.name = UpperName(name), .isLink = S_ISLNK(status.st_mode)};
    // A dangling link keeps its own status, and so counts as a special file.
    if (info.isLink) ::stat(host.c_str(), &status);

    // Exactly one of these three kinds is set, and the other bits are added to it: a hidden,
    // write-protected regular file gets 0x20 | 0x01 | 0x02 = 0x23. Read-only looks at the owner's
    // write bit alone, not at whether this process may write.
    info.attributes = S_ISREG(status.st_mode) ? kAttrArchive : S_ISDIR(status.st_mode) ? kAttrDirectory : kAttrSystem;
    if ((status.st_mode & S_IWUSR) == 0) info.attributes |= kAttrReadOnly;
    if (name.starts_with('.')) info.attributes |= kAttrHidden;
    if (S_ISREG(status.st_mode)) info.size = Saturated(static_cast<std::uint64_t>(status.st_size));
    info.time = UnixToLocal(status.st_mtime);
    info.id = {status.st_dev, status.st_ino};
    return info;
}

bool MatchesPart(std::string_view text, std::string_view mask) {
    for (const char wanted : mask) {
        if (wanted == '*') return true;
        if (wanted != '?' && !text.starts_with(wanted)) return false;
        if (!text.empty()) text.remove_prefix(1);
    }
    return text.empty();
}

// Splits at the last point: "A.B.C" gives "A.B" and "C". A name without a point has an empty
// extension, so the mask "*.*" takes "README", but "*" alone refuses "README.TXT".
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
    const std::size_t point = name.rfind('.');
    if (point == std::string_view::npos) return {name, {}};
    return {name.substr(0, point), name.substr(point + 1)};
}

struct Match {
    std::string name;
    std::string host;
    // False means only that the type is not known from the directory entry; such a match may still
    // be a regular file.
    bool knownRegular = false;
};

// Sorted by name. Host names that have no DOS spelling are passed over.
std::vector<Match> Matches(std::string_view mask) {
    // Without a separator, npos + 1 wraps to 0 and the whole mask is the pattern. The colon
    // counts, so "C:*.TXT" splits into "C:" and "*.TXT".
    const std::size_t start = mask.find_last_of("\\/:") + 1;
    const std::string_view pattern = mask.substr(start);
    std::vector<Match> matches;
    // Without wildcards no directory is read and nothing checks that the name exists; the callers
    // drop it when StatHost fails. The name comes from FullPath, so "NAME." is listed as "NAME".
    if (pattern.find_first_of("*?") == std::string_view::npos) {
        const auto host = HostPath(mask);
        const std::string full = FullPath(mask);
        if (host && !pattern.empty()) matches.push_back({UpperName(full.substr(full.rfind('\\') + 1)), *host});
        return matches;
    }
    const auto directory = HostPath(start == 0 ? "." : mask.substr(0, start));
    DIR* const stream = directory ? ::opendir(directory->c_str()) : nullptr;
    if (stream == nullptr) return matches;
    while (const dirent* entry = ::readdir(stream)) {
        const auto name = Utf8ToCp437(entry->d_name);
        // Besides "." and "..", this drops names that could not be opened again by their DOS path:
        // FullPath strips closing points and takes a backslash for a separator.
        if (!name || name->ends_with('.') || name->find('\\') != std::string::npos) continue;
        if (!MatchesMask(*name, pattern)) continue;
        // The host path keeps the entry's own bytes, since the converted name need not lead back
        // to them. A link is not DT_REG, even when its target is a regular file.
        matches.push_back({UpperName(*name), *directory + '/' + entry->d_name, entry->d_type == DT_REG});
    }
    ::closedir(stream);
    std::ranges::sort(matches, {}, &Match::name);
    return matches;
}

// Refuses an entry that has a restricted bit the caller did not ask for. A hidden directory (0x12)
// sought with 0x10 leaves 0x02 and is refused. Read-only and archive never exclude anything.
bool IsWanted(const FileInfo& info, std::uint8_t attributes) {
    return (info.attributes & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~attributes) == 0;
}

DosError Changed(int result, const std::string& host) {
    if (result != 0) return ErrorAt(host);
    NoteNameChange(host);
    return DosError::None;
}

// Links are moved themselves, not their targets, hence lstat. A missing source is reported before
// the target is looked at.
DosError Move(std::string_view from, std::string_view to, bool replace) {
    const auto source = HostPath(from);
    const auto target = HostPath(to);
    if (!source || !target) return DosError::PathNotFound;
    struct stat status {};
    if (::lstat(source->c_str(), &status) != 0) return ErrorAt(*source);
    if (!replace && ::lstat(target->c_str(), &status) == 0) return DosError::AccessDenied;

    NextNameChange(*source);
    // The flag makes the host refuse a target that appeared after the test above, so nothing is
    // overwritten in between.
    int result = ::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), replace ? 0 : RENAME_NOREPLACE);
    // NFS lacks the flag; there the test above has to do.
    if (result != 0 && errno == EINVAL && !replace) result = ::rename(source->c_str(), target->c_str());
    // The source was found above, so a missing entry is now put down to the target's directory.
    if (result != 0 && errno == ENOENT) return DosError::PathNotFound;
    // A move changes two names: the source is noted here, the target in Changed.
    if (result == 0) NoteNameChange(*source);
    return Changed(result, *target);
}

// Clears first, then sets, and leaves the other permission bits alone. Both calls follow links, so
// it is the target's mode that changes.
DosError ChangeMode(std::string_view path, mode_t set, mode_t clear) {
    const auto host = HostPath(path);
    if (!host) return host.error();
    struct stat status {};
    const bool done = ::stat(host->c_str(), &status) == 0 &&
                      ::chmod(host->c_str(), (status.st_mode & kPermissionBits & ~clear) | set) == 0;
    return done ? DosError::None : ErrorAt(*host);
}

}  // namespace

Result<FileInfo> Stat(std::string_view path) {
    const auto host = HostPath(path);
    if (!host) return host.error();
    // The name is the last part of the host path, so for a drive's root it is that of the host
    // directory behind it. The lossy conversion yields a name even where Find would pass the entry
    // over.
    return StatHost(*host, Utf8ToCp437Lossy(host->substr(host->rfind('/') + 1)));
}

std::vector<FileInfo> Find(std::string_view mask, std::uint8_t attributes) {
    std::vector<FileInfo> found;
    for (const Match& match : Matches(mask)) {
        auto info = StatHost(match.host, match.name);
        // An entry that vanished since the directory was read fails in StatHost and is left out.
        if (info && IsWanted(*info, attributes)) found.push_back(std::move(*info));
    }
    return found;
}

std::vector<std::string> FindNames(std::string_view mask) {
    std::vector<std::string> names;
    for (Match& match : Matches(mask)) {
        // Regular files known from the directory entry skip the stat, which is where the time is
        // saved. Links, unknown types and names with a leading point still need their attributes
        // judged.
        if (!match.knownRegular || match.name.starts_with('.')) {
            const auto info = StatHost(match.host, match.name);
            if (!info || !IsWanted(*info, 0)) continue;
        }
        names.push_back(std::move(match.name));
    }
    return names;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    const std::string upperName = UpperName(name);
    const std::string upperMask = UpperName(mask);
    // The parts are views into the two capitalised strings, which must therefore stay alive until
    // the comparison is done.
    const auto [base, extension] = SplitExtension(upperName);
    const auto [baseMask, extensionMask] = SplitExtension(upperMask);
    return MatchesPart(base, baseMask) && MatchesPart(extension, extensionMask);
}

DosError DeleteFile(std::string_view path) {
    const auto host = HostPath(path);
    if (!host) return host.error();
    struct stat status {};
    if (::lstat(host->c_str(), &status) != 0) return ErrorAt(*host);
    // The host's unlink asks for write permission on the directory, not on the file, so the DOS
    // rule has to be enforced here. For a link, its own mode counts, not its target's.
    if ((status.st_mode & S_IWUSR) == 0) return DosError::AccessDenied;
    NextNameChange(*host);
    return Changed(::unlink(host->c_str()), *host);
}

DosError RenameFile(std::string_view from, std::string_view to) { return Move(from, to, false); }

DosError ReplaceFile(std::string_view from, std::string_view to) { return Move(from, to, true); }

DosError MakeDirectory(std::string_view path) {
    const auto host = HostPath(path);
    return host ? Changed(::mkdir(host->c_str(), kDirectoryMode), *host) : host.error();
}

DosError RemoveDirectory(std::string_view path) {
    const auto info = Stat(path);
    // Stat follows links, so a link to a directory passes. It is then unlinked below, because
    // rmdir refuses links.
    if (!info || !info->isDirectory()) return DosError::PathNotFound;
    // Only a drive's root still ends in a backslash after FullPath.
    if (FullPath(path).ends_with('\\')) return DosError::AccessDenied;
    const std::string host = *HostPath(path);
    return Changed(info->isLink ? ::unlink(host.c_str()) : ::rmdir(host.c_str()), host);
}

DosError SetAttributes(std::string_view path, std::uint8_t attributes) {
    // Write permission is taken from everyone but given back to the owner alone: 0664 becomes
    // 0444, and clearing the bit afterwards gives 0644.
    return (attributes & kAttrReadOnly) != 0 ? ChangeMode(path, 0, S_IWUSR | S_IWGRP | S_IWOTH)
                                             : ChangeMode(path, S_IWUSR, 0);
}

DosError MakeExecutable(std::string_view path) { return ChangeMode(path, S_IXUSR | S_IXGRP, 0); }

Result<DiskSpace> DriveSpace(char letter) {
    const auto root = DriveRoot(letter);
    struct statvfs status {};
    if (!root || ::statvfs((*root + '/').c_str(), &status) != 0) return DosError::InvalidDrive;
    // f_bavail leaves out blocks reserved for privileged users. Both counts are in units of
    // f_frsize, not f_bsize.
    return DiskSpace{Saturated(status.f_bavail * status.f_frsize), Saturated(status.f_blocks * status.f_frsize)};
}

void SyncDrives() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const auto root = DriveRoot(letter);
        if (!root) continue;
        // syncfs needs some open descriptor on the file system. The added "/" makes a path of the
        // empty root, and the descriptor closes at the end of each round.
        const Descriptor directory(::open((*root + '/').c_str(), O_RDONLY | O_CLOEXEC));
        if (directory) ::syncfs(directory.get());
    }
}

}  // namespace vlm::platform
