/*
 * Copies, appends and moves files and reads them whole, in chunks of at most 65520 bytes.
 * Dos_CopyDirect, Dos_CopyFile and Dos_AppendFile work through Copy, whose constructor opens both
 * ends and locks the target before a byte is changed. The two moves try a rename first and fall
 * back to a copy, after which the source is deleted. FileCrc32 and Dos_ReadWholeFile use the same
 * chunk loop with a callback that keeps the bytes instead of writing them.
 */
#include "foundation/io/file_copy.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/shared_file.h"
#include "foundation/util/crc32.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"
#include "platform/process.h"

namespace vlm {
namespace {

using platform::DosError;
using platform::OpenMode;

constexpr std::int64_t kChunkSize = 65520;

// Hands up to `length` bytes from the current position to `take`, which may refuse them.
template <typename Take>
bool ReadChunks(SharedFile& file, std::int64_t length, Take take) {
    // One buffer serves all chunks, so `take` must use or copy its bytes before it returns.
    std::vector<char> buffer(kChunkSize);
    while (length > 0) {
        const auto wanted = static_cast<std::size_t>(std::min(length, kChunkSize));
        const auto count = Dos_ReadSome(file, std::span(buffer).first(wanted));
        if (!count) return false;
        // Reaching the end of the file is a success, so callers may ask for more than there is.
        // With full reads, 70003 bytes arrive as 65520 and 4483.
        if (*count == 0) break;
        if (!take(std::string_view(buffer.data(), *count))) return false;
        length -= static_cast<std::int64_t>(*count);
    }
    return true;
}

bool CopyBytes(SharedFile& source, SharedFile& target, std::int64_t length) {
    return ReadChunks(source, length, [&](std::string_view chunk) { return Dos_Write(target, chunk); });
}

// The two ends of a copy, with the target locked.
class Copy {
public:
    Copy(std::string_view source, std::string_view target, bool lockSource = false)
        : source_(Dos_Reset(source, lockSource ? FileAccess::ReadWrite : FileAccess::ReadOnly)) {
        // An early return leaves ready_ false, and the target is then neither made nor touched.
        if (!source_ || (lockSource && !Dos_LockFileSpace(source_, 1))) return;
        // Whoever held the lock may have moved the file away or deleted it.
        do {
            // The file is opened before it is locked, so the lock may be won on a file that has
            // lost its name meanwhile. Then the name is opened anew, which makes the file if it is
            // gone, until the locked file is also the named one or a step fails.
            target_ = Dos_ResetNew(target, FileAccess::WriteOnly);
            ready_ = target_ && AreDistinct() && Dos_LockFile(target_);
        } while (ready_ && !TargetKeptItsName());
    }

    bool ready() const { return ready_; }
    std::int32_t targetSize() const { return Dos_FileSize(target_); }

    // The seek sets the place at which Dos_Truncate cuts.
    bool CutTarget(std::int64_t size) { return Dos_Seek(target_, size) && Dos_Truncate(target_); }

    bool Run(const CopyRange& range) {
        return (Dos_Seek(source_, range.sourcePosition) && Dos_Seek(target_, range.targetPosition) &&
                CopyBytes(source_, target_, range.length)) ||
               Fail();
    }

private:
    // Compares file ids; a name that leads nowhere any more counts as lost.
    bool TargetKeptItsName() const {
        const auto named = platform::Stat(target_.name());
        return named && named->id == target_.handle().id();
    }

    // Two spellings can lead to one file, so the ids are compared, and before Dos_CopyFile cuts
    // the target, which would otherwise empty the source.
    bool AreDistinct() const {
        if (source_.handle().id() != target_.handle().id()) return true;
        Dos_SetStatus(DosError::AccessDenied);
        return Fail();
    }

    bool Fail() const {
        Share_LogIoError("Dos_CopyDirect", source_.name());
        return false;
    }

    SharedFile source_;
    SharedFile target_;
    bool ready_ = false;
};

// "C:\A\X.TXT" and "D:\" give "D:\X.TXT"; a target without the final backslash is taken as it
// stands.
std::string TargetName(std::string_view source, std::string_view target) {
    return std::string(target) + (target.ends_with('\\') ? Dos_ExtractName(source) : "");
}

// Dos_SetStatus records the outcome in both cases and is true on success. After a failure the
// returned file tests false.
SharedFile OpenForCopy(std::string_view place, std::string_view name, OpenMode mode) {
    auto file = platform::File::Open(name, mode);
    if (Dos_SetStatus(file.error())) return {name, std::move(*file)};
    Dos_LogIoError(place, name);
    return {};
}

}  // namespace

// Bytes of the target outside the range stay, and a failure midway does not undo what was already
// written.
bool Dos_CopyDirect(std::string_view source, std::string_view target, const CopyRange& range) {
    Copy copy(source, target, range.lockSource);
    return copy.ready() && copy.Run(range);
}

bool Dos_CopyFile(std::string_view source, std::string_view target) {
    Copy copy(source, target);
    // Cutting waits until the constructor has succeeded, so a missing source leaves the old target
    // whole.
    if (!copy.ready() || !copy.CutTarget(0)) return false;
    // The old content is gone by now, so a failure from here on leaves no target rather than the
    // former one.
    if (copy.Run({})) return true;
    // Half a file must not pass for a whole one.
    Dos_DelFile(target);
    return false;
}

bool Dos_AppendFile(std::string_view source, std::string_view target) {
    Copy copy(source, target);
    if (!copy.ready()) return false;
    // Read under the target's lock, so it is the place where this append begins and also the size
    // to return to if it fails.
    const std::int32_t oldSize = copy.targetSize();
    if (copy.Run({.targetPosition = oldSize})) return true;
    copy.CutTarget(oldSize);
    return false;
}

bool Dos_MoveFile(std::string_view source, std::string_view target) {
    const bool besideSource = !target.ends_with('\\') && !Dos_IsFullPath(target);
    // "Y.TXT" for the source "C:\A\X.TXT" becomes "C:\A\Y.TXT".
    const std::string to = besideSource ? Dos_ExtractDir(source) + std::string(target) : TargetName(source, target);
    if (Str_EqualNoCase(source, to)) return true;
    if (Str_EqualNoCase(source.substr(0, 1), to.substr(0, 1))) {
        // A drive may span several file systems of the host, between which nothing can be renamed.
        const DosError result = platform::RenameFile(source, to);
        if (Dos_SetStatus(result)) return true;
        // Dos_CopyFile would replace an existing file, so the copy is left to the case where the
        // devices differ and the name is free.
        if (result != DosError::NotSameDevice || platform::Stat(to)) return Rename(source, to);
    }
    // Reached for another drive, where an existing target is replaced, or for another device under
    // the same drive letter.
    if (!Dos_CopyFile(source, to)) return false;
    Dos_DelFile(source);
    return true;
}

bool Dos_MoveWhole(std::string_view source, std::string_view target) {
    const DosError result = platform::RenameFile(source, target);
    if (Dos_SetStatus(result)) return true;
    if (result != DosError::NotSameDevice) {
        Dos_LogIoError("Dos_MoveWhole", target);
        return false;
    }
    // The draft lies in the target's directory, so that the last step is a rename there and the
    // full name appears with all its bytes. The process id keeps the drafts of two programs apart.
    const std::string hiddenDraft = Dos_ExtractDir(target) + ".MOVING~" + std::to_string(platform::ProcessId());
    const bool moved = Dos_CopyFile(source, hiddenDraft) && Rename(hiddenDraft, target);
    // Exactly one of the two is deleted: the source once the target has its name, otherwise the
    // draft, and the source stays.
    Dos_DelFile(moved ? source : hiddenDraft);
    return moved;
}

bool Dos_Copy(std::string_view source, std::string_view target) {
    // Tested before opening, because OpenForCopy would log the missing file.
    if (!Dos_FileExists(source)) return false;
    SharedFile from = OpenForCopy("Copy-Reset", source, OpenMode::Read);
    if (!from) return false;
    const std::string name = TargetName(source, target);
    // Must come before OpenMode::Create, which empties an existing file, here the source itself.
    if (const auto existing = platform::Stat(name); existing && existing->id == from.handle().id()) {
        Dos_SetStatus(DosError::AccessDenied);
        Dos_LogIoError("Copy-Rewrite", name);
        return false;
    }
    SharedFile to = OpenForCopy("Copy-Rewrite", name, OpenMode::Create);
    if (!to) return false;
    if (CopyBytes(from, to, platform::kMaxFileSize)) return true;
    Dos_LogIoError("Dos_Copy coyp error", name);
    Dos_DelFile(name);
    return false;
}

bool Dos_CopyFiles(std::string_view mask, std::string_view target) {
    const std::vector<std::string> names = platform::FindNames(mask);
    bool allCopied = !names.empty();
    for (const std::string& name : names) {
        // `&=` does not short-circuit, so the files after a failed one are still copied. Of
        // `target` just the directory counts: "D:\IGNORED" copies into "D:\".
        allCopied &= Dos_Copy(Dos_ExtractDir(mask) + name, Dos_ExtractDir(target) + name);
    }
    return allCopied;
}

std::uint32_t FileCrc32(std::string_view name) {
    SharedFile file = Dos_Reset(name, FileAccess::ReadOnly);
    if (!file) return 0;
    std::uint32_t crc = 0;
    ReadChunks(file, platform::kMaxFileSize, [&](std::string_view chunk) {
        // The sum is carried from chunk to chunk, so the chunk borders do not affect it. An empty
        // file gives 0 as well.
        crc = Crc32_Update(chunk, crc);
        return true;
    });
    return crc;
}

std::optional<std::string> Dos_ReadWholeFile(std::string_view name) {
    SharedFile file = Dos_Reset(name, FileAccess::ReadOnly);
    std::string content;
    const auto collect = [&](std::string_view chunk) {
        content += chunk;
        return true;
    };
    // A read that fails midway gives nullopt, not the part read so far; an empty file gives an
    // empty string.
    if (!file || !ReadChunks(file, platform::kMaxFileSize, collect)) return std::nullopt;
    return content;
}

bool Dos_WriteWholeFile(std::string_view name, std::string_view content) {
    // Written beside the final name and put in its place when complete; until then a failure costs
    // the draft alone.
    const std::string draft = std::string(name) + "~" + std::to_string(platform::ProcessId());
    SharedFile file = Dos_Rewrite(draft);
    if (!file) return false;
    if (Share_WriteBytes(file, content, 0) && Dos_ReplaceFile(draft, name)) return true;
    Dos_DelFile(draft);
    return false;
}

}  // namespace vlm
