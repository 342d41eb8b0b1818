// File access for the message-base drivers. Nothing is logged here. What DOS denies is tried again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/stored.h"
#include "platform/file.h"

namespace vlm {

// A DOS error number, or one of the drivers' own.
// clang-format off
enum class [[nodiscard]] MsgStatus : std::uint16_t {
    Ok = 0,
    NoDirectory = 1,
    NoHudsonInfo = 1,
    LockRefused = 5,
    BaseFull = 99,
    ReadFault = 100,
    NoSquishIndex = 100,
    AlreadyOpen = 176,
    NoMessage = 200,
    IndexNotLoaded = 999,
    NotOpened = 1000,
    NoTempName = 1001,
    BadHeaderLength = 1001,
    TempNotOpened = 1002,
    TextCutShort = 1111,
    TextTooLong = 1112,
    Inconsistent = 5000,
    NoSuchBoard = 5001,
    NoFile = 8888,
};
// clang-format on

constexpr bool Failed(MsgStatus status) { return status != MsgStatus::Ok; }
constexpr MsgStatus StatusOf(platform::DosError error) { return static_cast<MsgStatus>(error); }

// The lock byte of a base only queues its writers, so the file is opened to read and write past it.
platform::Result<platform::File> MsgFile_Reset(std::string_view name,
                                               platform::OpenMode mode = platform::OpenMode::ReadWrite);
// All of the bytes, or a failure.
MsgStatus MsgFile_BlockRead(const platform::File& file, std::span<char> buffer, std::int64_t offset);
MsgStatus MsgFile_BlockWrite(platform::File& file, std::span<const char> bytes, std::int64_t offset);
// As many of `limit` bytes as the file holds at the offset.
[[nodiscard]] std::string MsgFile_ReadUpTo(const platform::File& file, std::int64_t offset, std::int64_t limit);

template <Stored Record>
[[nodiscard]] std::optional<Record> MsgFile_ReadRecord(const platform::File& file, std::int64_t offset) {
    Record record;
    if (Failed(MsgFile_BlockRead(file, BytesOf(record), offset))) return std::nullopt;
    return record;
}

// All whole records of a file; none when it cannot be read.
template <Stored Record>
[[nodiscard]] std::vector<Record> MsgFile_ReadRecords(const platform::File& file) {
    std::vector<Record> records(static_cast<std::size_t>(file.Size()) / sizeof(Record));
    const std::span bytes(reinterpret_cast<char*>(records.data()), records.size() * sizeof(Record));
    if (!records.empty() && Failed(MsgFile_BlockRead(file, bytes, 0))) records.clear();
    return records;
}

// The size of a record, for sums of file offsets.
template <Stored Record>
inline constexpr std::int64_t kSizeOf = sizeof(Record);

// Waits up to 15 seconds for another process's lock.
MsgStatus MsgFile_LockRegion(platform::File& file, std::int64_t offset, std::int64_t length);
MsgStatus MsgFile_UnlockRegion(platform::File& file, std::int64_t offset, std::int64_t length);
// Waits until the disk has what was written.
inline MsgStatus MsgFile_Commit(platform::File& file) { return StatusOf(file.Sync()); }

// -1 when there is no such file.
[[nodiscard]] std::int32_t MsgFile_SizeOf(std::string_view name);
[[nodiscard]] inline bool MsgFile_Exists(std::string_view name) { return MsgFile_SizeOf(name) >= 0; }
// By name. Writing makes a missing file, even without bytes.
MsgStatus MsgFile_ReadAt(std::string_view name, std::span<char> buffer, std::int64_t offset);
MsgStatus MsgFile_WriteAt(std::string_view name, std::span<const char> bytes, std::int64_t offset);
MsgStatus MsgFile_Append(std::string_view name, std::span<const char> bytes);
// Lengthens a shorter file with zeros.
MsgStatus MsgFile_Extend(std::string_view name, std::int64_t size);

// The full name of a file that the directory does not hold; empty when there is no such directory.
[[nodiscard]] std::string MsgFile_TempName(std::string_view directory);
// Makes all missing levels. True if the directory is there afterwards.
[[nodiscard]] bool MsgFile_MakeDir(std::string_view directory);

// Writes that belong together. After the first failure the rest is skipped, and unless Commit succeeds all of
// them are taken back. The files must outlive it, and the base must be locked.
class MsgFileChange {
public:
    MsgFileChange() = default;
    MsgFileChange(const MsgFileChange&) = delete;
    MsgFileChange& operator=(const MsgFileChange&) = delete;
    ~MsgFileChange();

    void Write(platform::File& file, std::int64_t offset, std::span<const char> bytes);
    void Append(platform::File& file, std::span<const char> bytes) { Write(file, file.Size(), bytes); }
    // Lets the outcome of another step count.
    void Note(MsgStatus status);
    bool failed() const { return Failed(status_); }
    MsgStatus Commit();

private:
    struct Undo {
        platform::File* file;
        std::int64_t offset;
        std::string bytes;
        std::int64_t fileSize;
    };

    std::vector<Undo> undo_;
    MsgStatus status_ = MsgStatus::Ok;
};

}  // namespace vlm
