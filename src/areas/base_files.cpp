/*
 * Keeps the files of one base open, guards changes with a lock on the index and swaps in rebuilt
 * files as a set. FileSet does the plain reading and writing by file number and position;
 * BaseFiles holds one set for the live files and a second for a rebuild. A rebuild runs from
 * BeginRebuild through writes to the second set, each reported to NoteRebuildStep, to
 * CommitRebuild, and keeps the lock all the while. Lock depth and generation are the state the
 * steps share: every reopening raises the generation, and only the outermost Lock and Unlock touch
 * the file.
 */
#include "areas/base_files.h"

#include <algorithm>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/strings.h"
#include "platform/file.h"

namespace vlm {
namespace {

constexpr std::int64_t kLockLength = 1;
// How often a base may be replaced while one port waits for it.
constexpr int kLockRounds = 50;

// BASE.IDX becomes BASE.ID$. The name must not be empty, and two files of a layout must differ in
// more than their last character, or they would share a staging name.
std::string StagedName(std::string name) {
    name.back() = '$';
    return name;
}

}  // namespace

bool FileSet::Open(std::span<const std::string> names) {
    Close();
    writable_ = true;
    for (const std::string& name : names) {
        auto file = platform::File::Open(name, platform::OpenMode::OpenOrCreate);
        if (!file) {
            // One file that can only be read makes the whole set read-only, so a change never
            // reaches just some of the files.
            writable_ = false;
            file = platform::File::Open(name, platform::OpenMode::Read);
        }
        if (!file) {
            // Also closes the files opened before this one: a set is open in full or not at all.
            Close();
            return false;
        }
        files_.emplace_back(name, std::move(*file));
    }
    return true;
}

std::int32_t FileSet::Size(std::size_t file) const { return isOpen() ? Dos_FileSize(files_[file]) : 0; }

bool FileSet::Read(std::size_t file, std::int64_t position, std::span<char> buffer) {
    // A failed read yields no count, which equals no size, so it gives false like a short read.
    return isOpen() && Dos_Seek(files_[file], position) && Dos_ReadSome(files_[file], buffer) == buffer.size();
}

std::string FileSet::ReadUpTo(std::size_t file, std::int64_t position, std::size_t limit) {
    if (!isOpen() || !Dos_Seek(files_[file], position)) return {};
    std::string bytes(limit, '\0');
    bytes.resize(Dos_ReadSome(files_[file], bytes).value_or(0));
    return bytes;
}

bool FileSet::Write(std::size_t file, std::int64_t position, std::span<const char> bytes) {
    // Checked before anything is written, so an entry that would cross the limit is refused whole.
    if (!writable() || position + std::ssize(bytes) > platform::kMaxFileSize) return false;
    return bytes.empty() || (Dos_Seek(files_[file], position) && Dos_Write(files_[file], bytes));
}

std::optional<std::int32_t> FileSet::Append(std::size_t file, std::span<const char> bytes) {
    // Size and write are two steps. The caller must hold the base's lock, or two ports could be
    // given the same position.
    const std::int32_t position = Size(file);
    if (!Write(file, position, bytes)) return std::nullopt;
    return position;
}

FileSet::Sizes FileSet::sizes() const {
    Sizes sizes;
    for (const SharedFile& file : files_) sizes.push_back(Dos_FileSize(file));
    return sizes;
}

void FileSet::CutBack(const Sizes& sizes) {
    for (std::size_t file = 0; file < files_.size(); ++file) {
        // Only files that have grown are cut: with 100 noted and 140 found, the last 40 bytes go.
        // The sizes must come from the same set, as they are matched by place.
        if (Size(file) > sizes[file] && Dos_Seek(files_[file], sizes[file])) (void)Dos_Truncate(files_[file]);
    }
}

bool FileSet::Sync() {
    return std::ranges::all_of(files_,
                               [](SharedFile& file) { return file.handle().Sync() == platform::DosError::None; });
}

bool BaseFiles::Open(BaseLayout layout) {
    // Must come before the new layout is stored, because dropping a rebuild deletes files by the
    // names in the old one.
    Close();
    layout_ = std::move(layout);
    return Reopen() && Refresh();
}

void BaseFiles::Close() {
    // Done while the live files are open, since dropping the rebuild also gives back its lock.
    if (rebuilding()) DropRebuild();
    live_.Close();
    lockDepth_ = 0;
}

bool BaseFiles::Reopen() {
    // Raised before opening, so that old entry numbers are void even if the opening fails.
    ++generation_;
    if (!live_.Open(layout_.files)) return false;
    if (!live_.writable() || !HasStagedRebuild()) return true;
    // Some of the files just opened may be old and some new.
    const BaseLock lock(*this);
    // Taking the lock has installed the staged files and opened them anew. Without it the set may
    // be a mixture, so it is closed rather than read.
    if (!lock) Close();
    return isOpen();
}

// The index alone is enough to ask, because it is the last file to be put in place.
bool BaseFiles::IsReplaced() { return live_[kIndexFile].handle().IsStale(); }

bool BaseFiles::Refresh() {
    // While this port holds the lock nobody else can replace the files, so the check is skipped.
    if (isOpen() && lockDepth_ == 0 && IsReplaced()) return Reopen();
    return isOpen();
}

bool BaseFiles::HasStagedRebuild() const {
    return layout_.files.size() > 1 && Dos_FileExists(StagedName(layout_.files[kIndexFile]));
}

bool BaseFiles::TakeLock() {
    // A lock counts only on the current index. If the index was replaced while waiting, or a
    // staged rebuild has just been installed, the files are opened anew and the next round locks
    // the new index.
    for (int round = 0; round < kLockRounds; ++round) {
        if (!live_.writable() || !Dos_LockFileSpace(live_[kIndexFile], kLockLength)) return false;
        if (!IsReplaced()) {
            if (!HasStagedRebuild()) return true;
            if (!InstallStagedRebuild()) {
                Dos_UnlockFileSpace(live_[kIndexFile], kLockLength);
                return false;
            }
        }
        ++generation_;
        if (!live_.Open(layout_.files)) return false;
    }
    return false;
}

bool BaseFiles::Lock() {
    if (lockDepth_ == 0 && !TakeLock()) return false;
    ++lockDepth_;
    return true;
}

void BaseFiles::Unlock() {
    if (lockDepth_ > 0 && --lockDepth_ == 0 && isOpen()) Dos_UnlockFileSpace(live_[kIndexFile], kLockLength);
}

bool BaseFiles::BeginRebuild() {
    if (rebuilding() || !Lock()) return false;
    rebuildFailed_ = false;
    // Remains of an earlier rebuild are deleted first, as opening would otherwise keep their
    // contents.
    if (std::ranges::all_of(layout_.rebuiltFiles, Dos_DelFile) && rebuilt_.Open(layout_.rebuiltFiles)) return true;
    DropRebuild();
    return false;
}

bool BaseFiles::NoteRebuildStep(bool succeeded) {
    if (!succeeded) rebuildFailed_ = true;
    return succeeded;
}

void BaseFiles::DropRebuild() {
    rebuilt_.Close();
    for (const std::string& name : layout_.rebuiltFiles) Dos_DelFile(name);
    Unlock();
}

bool BaseFiles::StageRebuild() {
    // Counts down so that the index, file 0, is staged last: three files go in the order 2, 1, 0.
    for (std::size_t file = layout_.files.size(); file-- > 0;) {
        if (!Dos_ReplaceFile(layout_.rebuiltFiles[file], StagedName(layout_.files[file]))) return false;
    }
    return true;
}

bool BaseFiles::InstallStagedRebuild() {
    for (std::size_t file = layout_.files.size(); file-- > 0;) {
        const std::string staged = StagedName(layout_.files[file]);
        // A staged file may be missing because an earlier, interrupted installation has already
        // moved it.
        if (Dos_FileExists(staged) && !Dos_ReplaceFile(staged, layout_.files[file])) return false;
    }
    return true;
}

bool BaseFiles::CommitRebuild() {
    if (!rebuilding()) return false;
    // The data must be on disk before any renaming makes it the base.
    const bool whole = !rebuildFailed_ && rebuilt_.Sync();
    rebuilt_.Close();
    const bool replaced = whole && (layout_.files.size() == 1
                                        ? Dos_ReplaceFile(layout_.rebuiltFiles[kIndexFile], layout_.files[kIndexFile])
                                        : StageRebuild() && InstallStagedRebuild());
    if (!replaced) {
        DropRebuild();
        return false;
    }
    // The lock went with the old index; locks taken around the rebuild move to the new one.
    const int outerLocks = std::exchange(lockDepth_, 0) - 1;
    if (Reopen() && outerLocks > 0 && TakeLock()) lockDepth_ = outerLocks;
    return true;
}

void BaseFiles_Delete(const BaseLayout& layout) {
    for (const std::string& name : layout.files) {
        // The staged file goes first, so that it cannot be installed after its original is gone.
        if (layout.files.size() > 1) Dos_DelFile(StagedName(name));
        Dos_DelFile(name);
    }
}

bool BaseFiles_Move(const BaseLayout& from, const BaseLayout& to) {
    if (Str_EqualNoCase(from.files[kIndexFile], to.files[kIndexFile])) return true;
    if (std::ranges::any_of(to.files, Dos_FileExists)) return false;
    for (std::size_t file = 0; file < from.files.size(); ++file) {
        if (!Dos_FileExists(from.files[file]) || Dos_MoveFile(from.files[file], to.files[file])) continue;
        // Undoes the moves made so far, newest first: if file 2 fails, files 1 and 0 go back.
        while (file-- > 0) {
            if (Dos_FileExists(to.files[file])) (void)Dos_MoveFile(to.files[file], from.files[file]);
        }
        return false;
    }
    return true;
}

}  // namespace vlm
