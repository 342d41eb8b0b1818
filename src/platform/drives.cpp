/*
 * Translates between DOS and host paths from one shared table of drive roots and one current
 * directory, filled from the environment at first use. FullPath works on text alone and settles
 * drive, current directory and ".."; HostPath builds on it and then asks the file system for the
 * real spelling. DosPath and FitDrive go the other way, from a host directory to a DOS name.
 * Changing a mapping also updates the environment, so that child processes see the same drives.
 */
#include "platform/drives.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/codepage.h"
#include "platform/host_names.h"
#include "platform/never_destroyed.h"

namespace vlm::platform {
namespace {

constexpr std::size_t kRootLength = 3;  // "C:\"

bool IsDriveLetter(char letter) { return letter >= 'A' && letter <= 'Z'; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
char Capital(char letter) { return UpperName({&letter, 1})[0]; }
std::string VariableOf(char letter) { return std::string("VLM_DRIVE_") + letter; }

// Resolves links and relative parts, but allows the tail of the path to be missing. Closing
// slashes go, so "/" becomes the empty text, and a "/" can be put behind any result without
// doubling it.
std::string Canonical(const std::string& hostPath) {
    std::error_code ignored;
    std::string path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(hostPath, ignored), ignored).string();
    while (path.ends_with('/')) path.pop_back();
    return path;
}

struct Drives {
    // Without a closing "/", so the host's own root is the empty text.
    std::array<std::optional<std::string>, 26> roots;
    // Always in the form FullPath gives. Its first letter is the current drive; no directory is
    // remembered for the other drives.
    std::string current = "C:\\";

    // An empty variable counts as unset. The current directory comes last, because Find needs the
    // roots in place.
    Drives() {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const char* const value = std::getenv(VariableOf(letter).c_str());
            if (value != nullptr && *value != '\0') Map(letter, value);
        }
        if (!roots['C' - 'A']) Map('C', ".");
        current = Find(".").value_or(current);
    }

    // Children translate paths themselves, from another directory: they get the absolute form.
    void Map(char letter, const std::string& hostDirectory) {
        // The letter must already be a capital from A to Z; it is used as an index unchecked.
        auto& root = roots[static_cast<std::size_t>(letter - 'A')];
        root = Canonical(hostDirectory);
        ::setenv(VariableOf(letter).c_str(), root->empty() ? "/" : root->c_str(), 1);
    }

    std::optional<std::string> Find(const std::string& hostPath) const {
        // The "/" behind both texts keeps the root "/srv/a" from claiming "/srv/ab". Where roots
        // lie inside each other the first letter wins: with C: on /srv and D: on /srv/data,
        // "/srv/data/x" becomes "C:\data\x".
        const std::string path = Canonical(hostPath) + '/';
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (!roots[i] || !path.starts_with(*roots[i] + '/')) continue;
            auto rest = Utf8ToCp437(path.substr(roots[i]->size()));
            if (!rest) continue;
            // Takes the added "/" off again, except for the root itself, which has to stay "C:\".
            if (rest->size() > 1) rest->pop_back();
            std::ranges::replace(*rest, '/', '\\');
            return std::string{static_cast<char>('A' + i), ':'} + *rest;
        }
        return std::nullopt;
    }
};

Drives& TheDrives() {
    static NeverDestroyed<Drives> drives;
    return *drives;
}

// The parts are views into `path`, whose text must outlive them. Runs of separators and a closing
// one yield no empty parts: "A//B\" gives "A" and "B".
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> components;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find_first_of("\\/"), path.size());
        if (end > 0) components.push_back(path.substr(0, end));
        // The last part has no separator behind it, and removing more than the text holds is
        // undefined.
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return components;
}

}  // namespace

void MapDrive(char letter, const std::string& hostDirectory) {
    letter = Capital(letter);
    if (!IsDriveLetter(letter)) return;
    if (!hostDirectory.empty()) return TheDrives().Map(letter, hostDirectory);
    TheDrives().roots[static_cast<std::size_t>(letter - 'A')].reset();
    ::unsetenv(VariableOf(letter).c_str());
}

std::optional<std::string> DriveRoot(char letter) {
    letter = Capital(letter);
    if (!IsDriveLetter(letter)) return std::nullopt;
    return TheDrives().roots[static_cast<std::size_t>(letter - 'A')];
}

std::string FullPath(std::string_view path) {
    const std::string& current = TheDrives().current;
    char drive = current[0];
    if (path.size() >= 2 && path[1] == ':') {
        drive = Capital(path[0]);
        path.remove_prefix(2);
    }
    // Another drive always starts at its root, since only one directory is remembered. In "C:\A",
    // "C:X" becomes "C:\A\X", but "D:X" becomes "D:\X".
    const bool fromRoot = drive != current[0] || (!path.empty() && IsSeparator(path[0]));
    // While it is built, a root is the bare "C:", so that appending "\" and a component never
    // doubles the backslash.
    std::string full = fromRoot || current.size() == kRootLength ? std::string{drive, ':'} : current;
    for (std::string_view component : Components(path)) {
        if (component == "..") {
            // A bare "C:" is shorter than a root, so ".." has no effect there; "C:\A" is cut back
            // to "C:".
            if (full.size() >= kRootLength) full.erase(full.rfind('\\'));
            continue;
        }
        // "NAME." is "NAME". This also disposes of "." and of longer runs of points.
        while (component.ends_with('.')) component.remove_suffix(1);
        if (!component.empty()) full.append("\\").append(component);
    }
    if (full.size() < kRootLength) full += '\\';
    return full;
}

Result<std::string> HostPath(std::string_view path) {
    // A zero byte would end the path early in the host's calls, and another file would be meant.
    if (path.empty() || path.find('\0') != std::string_view::npos) return DosError::PathNotFound;
    const std::string full = FullPath(path);
    const auto root = DriveRoot(full[0]);
    if (!root) return DosError::PathNotFound;

    const std::string_view onDrive = std::string_view(full).substr(kRootLength);
    std::string exact = Cp437ToUtf8(onDrive);
    std::ranges::replace(exact, '\\', '/');
    // The root directory goes without a closing "/", unless it is the host's own root, whose empty
    // text needs one.
    exact = onDrive.empty() && !root->empty() ? *root : *root + '/' + exact;
    struct stat status {};
    // The spelling as given wins when it exists, even beside a name that differs only in case, and
    // saves searching the directories. lstat lets a dangling link count as existing.
    if (::lstat(exact.c_str(), &status) == 0) return exact;

    std::string host = *root;
    for (const std::string_view component : Components(onDrive)) {
        auto found = FindIgnoringCase(host, component);
        // A component that is not found is added as given, so the path of a file yet to be created
        // comes out too.
        host = found ? std::move(*found) : host + '/' + Cp437ToUtf8(component);
    }
    return host;
}

std::optional<std::string> DosPath(const std::string& hostPath) { return TheDrives().Find(hostPath); }

std::optional<DriveFit> FitDrive(const std::string& hostDirectory, std::string_view dosPath) {
    const std::string full = FullPath(dosPath);
    const std::vector<std::string_view> components = Components(std::string_view(full).substr(kRootLength));
    const std::string given = Canonical(hostDirectory);
    // Tries the given directory first and then each one above it, so the nearest fit wins. For
    // "/srv/bbs/files" and "C:\BBS\FILES" the first two fail and "/srv" fits, giving
    // "C:\bbs\files\". The host's root, as empty text, is the last candidate.
    for (std::string root = given;; root.erase(root.rfind('/'))) {
        std::optional<std::string> host = root;
        for (auto component = components.begin(); host && component != components.end(); ++component) {
            host = FindIgnoringCase(*host, *component);
        }
        struct stat status {};
        if (host && ::stat(host->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            std::string rest = Utf8ToCp437(given.substr(root.size()) + '/').value_or("/");
            std::ranges::replace(rest, '/', '\\');
            return DriveFit{root.empty() ? "/" : root, full.substr(0, 2) + rest};
        }
        if (root.empty()) return std::nullopt;
    }
}

std::string CurrentDirectory() { return TheDrives().current; }

DosError ChangeDirectory(std::string_view path) {
    const auto host = HostPath(path);
    struct stat status {};
    // stat follows links, so a link to a directory is accepted. On failure the current directory
    // stays as it was.
    if (!host || ::stat(host->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return DosError::PathNotFound;
    // A path with a drive letter also changes the current drive.
    TheDrives().current = FullPath(path);
    return DosError::None;
}

}  // namespace vlm::platform
