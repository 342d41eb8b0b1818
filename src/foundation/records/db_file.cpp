/*
 * Finds, reads and writes fixed-size records in plain files. Each public call first asks
 * DbFile_Locate, which takes path and record size from the table kFiles, and the record calls
 * reach their bytes through offsets into that file. DbFile_ReadRec and DbFile_WriteRec refuse a
 * buffer whose size differs from the table's. DbFile_ChangeRec works on record 1 and keeps one
 * file open and locked from its read to its write.
 */
#include "foundation/records/db_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "foundation/io/dos_files.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

using Directory = PString<40> PortDataRec::*;
// Null stands for `board.dataDir`, which is not a member of PortDataRec and so cannot be named by
// a member pointer.
constexpr Directory kDataDir = nullptr;
// Marks an extension that DbFile_Locate makes from `sub`. An entry with a fixed extension must not
// compare equal to it.
constexpr std::string_view kPerPort;

struct FileEntry {
    DbFileId id;
    std::string_view baseName;
    std::string_view extension;
    std::size_t recordSize;
    Directory directory;
};

// Searched by id, so the order of entries is free. `recordSize` is the size on disk: changing one
// shifts every record after the first in existing files.
constexpr auto kFiles = std::to_array<FileEntry>({
    {DbFileId::NetSort, "NETSORT", "DAT", 1491, kDataDir},
    {DbFileId::PortData, "PORTDATA", kPerPort, 2839, kDataDir},
    {DbFileId::GlobData, "GLOBDATA", "DAT", 1231, kDataDir},
    {DbFileId::Mailer, "MAILER", kPerPort, 2741, kDataDir},
    {DbFileId::Domain, "DOMAIN", "DAT", 40, kDataDir},
    {DbFileId::MsgId, "MSGID", "DAT", 21, kDataDir},
    {DbFileId::Packer, "ARCER", kPerPort, 730, kDataDir},
    {DbFileId::Transfer, "TRANSFER", kPerPort, 835, kDataDir},
    {DbFileId::Door, "EXTERNAL", kPerPort, 469, kDataDir},
    {DbFileId::ComPort, "COMPORT", kPerPort, 36, kDataDir},
    {DbFileId::Modem, "MODEM", kPerPort, 8264, kDataDir},
    {DbFileId::UserFlags, "USER", "FLG", 2048, &PortDataRec::userDbDir},
    {DbFileId::AreaFlags, "AREAS", "FLG", 2048, &PortDataRec::areaDbDir},
    {DbFileId::UserCrunch, "USR_CRUN", "DAT", 35, &PortDataRec::userDbDir},
    {DbFileId::UserCost, "USR_COST", "DAT", 210, &PortDataRec::userDbDir},
    {DbFileId::UserTime, "USR_TIME", "DAT", 29, &PortDataRec::userDbDir},
    {DbFileId::UserRatio, "USR_RATI", "DAT", 69, &PortDataRec::userDbDir},
    {DbFileId::SysCost, "SYS_COST", "DAT", 267, &PortDataRec::systemDbDir},
    {DbFileId::Charset, "CHARSET", "DAT", 608, kDataDir},
    {DbFileId::Language, "LANGUAGE", "DAT", 622, &PortDataRec::configDir},
    {DbFileId::UserTemplate, "USER", "STD", 1452, &PortDataRec::userDbDir},
    {DbFileId::SystemTemplate, "SYSTEME", "STD", 3466, &PortDataRec::systemDbDir},
    {DbFileId::ExtCall, "EXTCALL", "DAT", 192, kDataDir},
    {DbFileId::AreaTemplate, "AREAS", "STD", 815, &PortDataRec::areaDbDir},
    {DbFileId::CdRom, "CDROM", "DAT", 305, kDataDir},
    {DbFileId::ChatChannel, "ZADOREV", "DAT", 84, &PortDataRec::portDir},
    {DbFileId::FunctionKey, "FKEY", "DAT", 126, kDataDir},
    {DbFileId::PortStat, "PORTSTAT", "DAT", 145, &PortDataRec::portDir},
    {DbFileId::IsdnExt, "ISDNEXT", kPerPort, 494, kDataDir},
});

std::int64_t PositionOf(std::int32_t number, std::size_t recordSize) {
    // The factor is widened before multiplying, since the product can pass 32 bits. Record
    // 148102322 of a 29-byte file lies at 4294967309.
    return (std::max(number, 1) - 1) * static_cast<std::int64_t>(recordSize);
}

}  // namespace

std::optional<DbFileLocation> DbFile_Locate(const Board& board, DbFileId id, int sub) {
    const auto* file = std::ranges::find(kFiles, id, &FileEntry::id);
    if (file == kFiles.end()) return std::nullopt;

    // The file name is appended directly, so each configured directory must end in a backslash.
    std::string path = file->directory == kDataDir ? board.dataDir : (board.portData.*file->directory).str();
    path.append(file->baseName).append(".").append(file->extension);
    // The path ends in a dot at this point. Port 7 adds "07" and port 0 adds "DAT"; of 123 the
    // last two digits, "23", remain.
    if (file->extension == kPerPort) path += sub > 0 ? Str_LongToZeroText(sub, 2) : "DAT";
    return DbFileLocation{path, file->recordSize};
}

std::int32_t DbFile_RecCount(const Board& board, DbFileId id, int sub) {
    const auto file = DbFile_Locate(board, id, sub);
    // The division drops an incomplete record at the end: 97 bytes of 29-byte records count as 3.
    return file ? Dos_FilesSize(file->path) / static_cast<std::int32_t>(file->recordSize) : 0;
}

bool DbFile_ReadRec(const Board& board, DbFileId id, std::span<char> record, std::int32_t number, int sub) {
    const auto file = DbFile_Locate(board, id, sub);
    if (!file || record.size() != file->recordSize) return false;

    // Asking for a record that is not there is normal, and no case for the error log.
    const std::int64_t position = PositionOf(number, record.size());
    if (position + std::ssize(record) > Dos_FilesSize(file->path)) return false;

    // Read into a buffer of its own, so that a failure halfway cannot touch the caller's record.
    std::string bytes(record.size(), '\0');
    if (!Share_ReadFileBlock(file->path, bytes, position)) return false;
    std::ranges::copy(bytes, record.begin());
    return true;
}

bool DbFile_WriteRec(const Board& board, DbFileId id, std::span<const char> record, std::int32_t number, int sub) {
    const auto file = DbFile_Locate(board, id, sub);
    // The position is not held against the file's end. Writing record 3 to a new file makes it
    // three records long.
    return file && record.size() == file->recordSize &&
           Share_WriteFileBlock(file->path, record, PositionOf(number, record.size()), WriteLock::WholeFile);
}

bool DbFile_ChangeRec(const Board& board, DbFileId id, std::span<char> record, const std::function<void()>& change,
                      int sub) {
    // The id must have an entry in kFiles, as value() throws otherwise.
    SharedFile file = Dos_Reset(DbFile_Locate(board, id, sub).value().path);
    // Locked before the read, so that no other port can write between it and the write below,
    // which would undo that change.
    if (!file || !Dos_LockFile(file) || !Share_ReadBlock(file, record, 0)) return false;
    // `change` gets no argument. It works on the caller's `record`, which has just been filled and
    // is written back next.
    change();
    return Share_WriteBlock(file, record, 0);
}

}  // namespace vlm
