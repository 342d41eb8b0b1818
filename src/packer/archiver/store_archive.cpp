/*
 * Keeps an archive that is nothing but the contents of its files, one after the other, without
 * names or sizes. Adding expands a mask, locks the archive and appends each file through Append;
 * extracting uses the same Append to copy the whole archive into one new file. A failed append is
 * undone by cutting the target back, and an extracted copy gets its final name only when it is
 * complete.
 */
#include "packer/archiver/store_archive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "platform/file.h"

namespace vlm {
namespace {

namespace fs = std::filesystem;
using platform::DosError;
using platform::File;
using platform::OpenMode;

// The thirtieth failed attempt gives up without another pause, so the pauses add up to 29 times
// 200 ms, or 5.8 seconds.
constexpr int kLockAttempts = 30;
constexpr platform::Millis kLockPause{200};
// Each step is one write, which a fault can strike.
constexpr std::int64_t kCopyStep = std::int64_t{1} << 20;

// Always returns false, so that a caller can report and fail in one statement.
bool Fail(const char* operation, DosError error, const std::string& file) {
    std::fprintf(stderr, "TESSARC: %s: I/O-Error Nr.:%d - File:%s\n", operation, static_cast<int>(error), file.c_str());
    return false;
}

// False as well when the files cannot be compared, for example because the archive does not exist
// yet.
bool IsSameFile(const fs::path& one, const fs::path& other) {
    std::error_code missing;
    return fs::equivalent(one, other, missing);
}

// The regular files that the mask names, sorted, each with the mask's directory in front.
std::vector<std::string> Expand(const std::string& mask) {
    std::error_code unreadable;
    // An existing file is taken by its exact name first, even if that name contains mask
    // characters.
    if (fs::is_regular_file(mask, unreadable)) return {mask};
    const std::string directory = mask.substr(0, mask.rfind('/') + 1);
    const std::string pattern = platform::Utf8ToCp437Lossy(mask.substr(directory.size()));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(directory + '.', unreadable)) {
        const std::string name = entry.path().filename().string();
        // Hidden names are skipped. Name and pattern are both converted to code page 437, so that
        // they are compared in the same character set.
        if (!name.starts_with('.') && entry.is_regular_file(unreadable) &&
            platform::MatchesMask(platform::Utf8ToCp437Lossy(name), pattern)) {
            files.push_back(directory + name);
        }
    }
    // A directory is read in no particular order; sorting makes the order in the archive
    // repeatable.
    std::ranges::sort(files);
    return files;
}

// Creates the archive if needed and waits for its lock. If opening fails, the loop is not entered
// and that error is returned.
platform::Result<File> OpenLocked(const std::string& archive) {
    auto file = File::OpenHost(archive, OpenMode::OpenOrCreate);
    for (int attempt = 1; file && file->Lock(0, platform::kMaxFileSize) != DosError::None; ++attempt) {
        if (attempt == kLockAttempts) return DosError::LockViolation;
        platform::Sleep(kLockPause);
    }
    return file;
}

// On failure the target is cut back to what it was.
DosError Append(const std::string& name, File& target) {
    auto source = File::OpenHost(name, OpenMode::Read);
    if (!source) return source.error();
    const std::int32_t sizeBefore = target.Size();
    // The true end of a larger archive is unknown, and cutting back to the saturated size would lose its tail.
    if (sizeBefore == platform::kMaxFileSize) return DosError::WriteFault;
    target.Seek(sizeBefore);
    for (;;) {
        // A count of 0 is the end of the source. An error cuts off what earlier steps had already
        // written.
        const auto count = target.CopyFrom(*source, kCopyStep);
        if (count && *count == 0) return DosError::None;
        if (count) continue;
        static_cast<void>(target.Truncate(sizeBefore));
        return count.error();
    }
}

}  // namespace

bool NullArchiveAdd(const std::string& archive, const std::string& mask, AfterAdding after) {
    std::vector<std::string> files = Expand(mask);
    // The mask may match the archive itself, which would then be appended to itself or, when
    // moving, deleted.
    std::erase_if(files, [&](const std::string& file) { return IsSameFile(file, archive); });
    // Checked before OpenLocked, which would otherwise create an empty archive.
    if (files.empty()) return true;
    auto target = OpenLocked(archive);
    if (!target) return Fail("Open", target.error(), archive);

    for (const std::string& file : files) {
        std::printf("Adding: %s\n", file.c_str());
        // The first failure ends the run, but files added before it stay in the archive. When
        // moving, a file is removed only after it has been appended completely.
        if (const DosError error = Append(file, *target); error != DosError::None) return Fail("Add", error, file);
        std::error_code refused;
        if (after == AfterAdding::DeleteFiles && !fs::remove(file, refused)) {
            return Fail("Delete", DosError::AccessDenied, file);
        }
    }
    return true;
}

bool NullArchiveExtract(const std::string& archive, const std::string& target) {
    std::error_code error;
    // A missing archive counts as having nothing to extract.
    if (!fs::exists(archive, error)) return true;
    // In a directory the copy takes the archive's own name; any other target is the name of the
    // copy itself.
    const fs::path copy = fs::is_directory(target, error) ? target / fs::path(archive).filename() : fs::path(target);
    if (IsSameFile(copy, archive)) return true;

    const std::string unfinished = copy.string() + ".$$$";
    // CreateNew refuses a file that already exists, so the cleanup below removes only what this
    // call created.
    auto file = File::OpenHost(unfinished, OpenMode::CreateNew);
    if (!file) return Fail("Create", file.error(), unfinished);
    DosError failure = Append(archive, *file);
    if (failure == DosError::None) {
        // Renaming comes after the complete copy, so a partial one never appears under the final
        // name. Any error here is reported as AccessDenied.
        fs::rename(unfinished, copy, error);
        if (!error) return true;
        failure = DosError::AccessDenied;
    }
    fs::remove(unfinished, error);
    return Fail("Extract", failure, copy.string());
}

}  // namespace vlm
