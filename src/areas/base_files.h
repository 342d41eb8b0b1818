// The files that make up one base, shared with the other ports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/io/shared_file.h"

namespace vlm {

// Open files that are addressed by their place in a list of names. Nothing is cached, so every answer shows
// what the other ports have written.
class FileSet {
public:
    using Sizes = std::vector<std::int32_t>;

    // Missing files are made. Files that cannot be written, as on a CD-ROM, are opened for reading.
    [[nodiscard]] bool Open(std::span<const std::string> names);
    void Close() { files_.clear(); }
    bool isOpen() const { return !files_.empty(); }
    bool writable() const { return isOpen() && writable_; }
    SharedFile& operator[](std::size_t file) { return files_[file]; }

    std::int32_t Size(std::size_t file) const;
    // False unless the file holds all of the bytes.
    [[nodiscard]] bool Read(std::size_t file, std::int64_t position, std::span<char> buffer);
    // As many of `limit` bytes as the file holds at the position.
    [[nodiscard]] std::string ReadUpTo(std::size_t file, std::int64_t position, std::size_t limit);
    [[nodiscard]] bool Write(std::size_t file, std::int64_t position, std::span<const char> bytes);
    // Where the bytes went.
    [[nodiscard]] std::optional<std::int32_t> Append(std::size_t file, std::span<const char> bytes);

    // To take back appends that belong to a failed entry.
    Sizes sizes() const;
    void CutBack(const Sizes& sizes);
    [[nodiscard]] bool Sync();

private:
    std::vector<SharedFile> files_;
    bool writable_ = false;
};

// The first file is the index: its first byte is the lock of the base.
struct BaseLayout {
    std::vector<std::string> files;
    std::vector<std::string> rebuiltFiles;

    bool operator==(const BaseLayout&) const = default;
};

inline constexpr std::size_t kIndexFile = 0;

// A FileSet with the base's lock and its rebuild.
//
// Several files cannot be replaced in one step. A finished rebuild is therefore first renamed to staging names
// (the last character is "$"), the index last. A staged index means that the rebuild holds: whoever takes the
// lock and finds one moves the files into place. So a crash leaves either the old base or the new one.
class BaseFiles {
public:
    BaseFiles() = default;
    BaseFiles(const BaseFiles&) = delete;
    BaseFiles& operator=(const BaseFiles&) = delete;
    ~BaseFiles() { Close(); }

    [[nodiscard]] bool Open(BaseLayout layout);
    // Drops the lock and an unfinished rebuild.
    void Close();
    bool isOpen() const { return live_.isOpen(); }
    const BaseLayout& layout() const { return layout_; }
    FileSet& live() { return live_; }

    // Follows to the new files when another port has replaced them. False when the base is closed.
    bool Refresh();
    // Changes whenever the files are opened anew, which voids all numbers and positions read before.
    unsigned generation() const { return generation_; }

    // Locks nest. Taking the lock includes Refresh.
    [[nodiscard]] bool Lock();
    void Unlock();

    // Holds the lock until the rebuild ends.
    [[nodiscard]] bool BeginRebuild();
    bool rebuilding() const { return rebuilt_.isOpen(); }
    FileSet& rebuilt() { return rebuilt_; }
    // Passes on the result of one step; after a false one the rebuild cannot be committed.
    bool NoteRebuildStep(bool succeeded);
    [[nodiscard]] bool CommitRebuild();

private:
    bool Reopen();
    bool IsReplaced();
    bool HasStagedRebuild() const;
    bool StageRebuild();
    bool InstallStagedRebuild();
    bool TakeLock();
    void DropRebuild();

    BaseLayout layout_;
    FileSet live_;
    FileSet rebuilt_;
    unsigned generation_ = 0;
    int lockDepth_ = 0;
    bool rebuildFailed_ = false;
};

class BaseLock {
public:
    explicit BaseLock(BaseFiles& files) : files_(files), held_(files.Lock()) {}
    BaseLock(const BaseLock&) = delete;
    BaseLock& operator=(const BaseLock&) = delete;
    ~BaseLock() {
        if (held_) files_.Unlock();
    }
    explicit operator bool() const { return held_; }

private:
    BaseFiles& files_;
    bool held_;
};

void BaseFiles_Delete(const BaseLayout& layout);
// All files or none. Never overwrites another base.
[[nodiscard]] bool BaseFiles_Move(const BaseLayout& from, const BaseLayout& to);

}  // namespace vlm
