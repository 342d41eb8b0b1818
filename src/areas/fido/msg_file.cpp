#include "areas/fido/msg_file.h"

#include <algorithm>
#include <random>

#include "areas/fido/msg_strings.h"
#include "foundation/io/dos_files.h"
#include "foundation/util/numbers.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/drives.h"

namespace vlm {
namespace {

using platform::DosError;
using platform::File;

constexpr int kAttempts = 150;
constexpr platform::Millis kLockPause{100};

DosError ErrorOf(DosError error) { return error; }

template <typename T>
DosError ErrorOf(const platform::Result<T>& result) {
    return result.error();
}

template <typename Operation>
auto Retried(Operation operation) {
    auto result = operation();
    for (int attempt = 1; attempt < kAttempts && ErrorOf(result) == DosError::AccessDenied; ++attempt) {
        result = operation();
    }
    return result;
}

}  // namespace

platform::Result<File> MsgFile_Reset(std::string_view name, platform::OpenMode mode) {
    auto file = Retried([&] { return File::Open(name, mode); });
    if (file) file->IgnoreLocks();
    return file;
}

MsgStatus MsgFile_BlockRead(const File& file, std::span<char> buffer, std::int64_t offset) {
    const auto count = Retried([&] { return file.ReadAt(offset, buffer); });
    if (!count) return StatusOf(count.error());
    return *count == buffer.size() ? MsgStatus::Ok : MsgStatus::ReadFault;
}

MsgStatus MsgFile_BlockWrite(File& file, std::span<const char> bytes, std::int64_t offset) {
    return bytes.empty() ? MsgStatus::Ok : StatusOf(Retried([&] { return file.WriteAt(offset, bytes); }));
}

std::string MsgFile_ReadUpTo(const File& file, std::int64_t offset, std::int64_t limit) {
    const std::int64_t count = std::min(limit, file.Size() - offset);
    if (offset < 0 || count <= 0) return {};
    std::string bytes(static_cast<std::size_t>(count), '\0');
    return Failed(MsgFile_BlockRead(file, bytes, offset)) ? std::string() : bytes;
}

MsgStatus MsgFile_LockRegion(File& file, std::int64_t offset, std::int64_t length) {
    DosError error = file.Lock(offset, length);
    for (int attempt = 1; attempt < kAttempts && error == DosError::LockViolation; ++attempt) {
        platform::Sleep(kLockPause);
        error = file.Lock(offset, length);
    }
    return StatusOf(error);
}

MsgStatus MsgFile_UnlockRegion(File& file, std::int64_t offset, std::int64_t length) {
    return StatusOf(file.Unlock(offset, length));
}

std::int32_t MsgFile_SizeOf(std::string_view name) {
    const auto info = platform::Stat(name);
    return info && !info->isDirectory() ? info->size : -1;
}

MsgStatus MsgFile_ReadAt(std::string_view name, std::span<char> buffer, std::int64_t offset) {
    if (!MsgFile_Exists(name)) return MsgStatus::NoFile;
    const auto file = MsgFile_Reset(name, platform::OpenMode::Read);
    return file ? MsgFile_BlockRead(*file, buffer, offset) : StatusOf(file.error());
}

MsgStatus MsgFile_WriteAt(std::string_view name, std::span<const char> bytes, std::int64_t offset) {
    auto file = MsgFile_Reset(name, platform::OpenMode::OpenOrCreate);
    return file ? MsgFile_BlockWrite(*file, bytes, offset) : StatusOf(file.error());
}

MsgStatus MsgFile_Append(std::string_view name, std::span<const char> bytes) {
    auto file = MsgFile_Reset(name, platform::OpenMode::OpenOrCreate);
    return StatusOf(file ? file->Append(bytes) : file.error());
}

MsgStatus MsgFile_Extend(std::string_view name, std::int64_t size) {
    // The gap in front of the last byte reads as zeros.
    constexpr Byte kZero = 0;
    return MsgFile_SizeOf(name) >= size ? MsgStatus::Ok : MsgFile_WriteAt(name, BytesOf(kZero), size - 1);
}

std::string MsgFile_TempName(std::string_view directory) {
    const std::string path = MsgStr_AddBackslash(directory);
    if (!path.empty() && !Dos_DirExists(path)) return {};
    std::random_device random;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (std::string name = path + Str_HexLong(random()); !MsgFile_Exists(name)) return name;
    }
    return {};
}

bool MsgFile_MakeDir(std::string_view directory) {
    const std::string path = MsgStr_AddBackslash(platform::FullPath(directory));
    return Dos_DirExists(path) || MakeDir(path);
}

MsgFileChange::~MsgFileChange() {
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
        // There is no remedy if this fails too; the caller knows of the first failure.
        static_cast<void>(MsgFile_BlockWrite(*step->file, step->bytes, step->offset));
        if (step->file->Size() > step->fileSize) static_cast<void>(step->file->Truncate(step->fileSize));
    }
}

void MsgFileChange::Write(File& file, std::int64_t offset, std::span<const char> bytes) {
    if (failed()) return;
    undo_.push_back({&file, offset, MsgFile_ReadUpTo(file, offset, std::ssize(bytes)), file.Size()});
    status_ = MsgFile_BlockWrite(file, bytes, offset);
}

void MsgFileChange::Note(MsgStatus status) {
    if (!failed()) status_ = status;
}

MsgStatus MsgFileChange::Commit() {
    if (!failed()) undo_.clear();
    return status_;
}

}  // namespace vlm
