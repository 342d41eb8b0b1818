/*
 * Stores a matrix of bits between two lists of names: .X and .Y hold name records of fixed length,
 * .DAT a header followed by one row of bits per X record. B_New, B_Del, B_Change and B_Set work
 * under a HeaderLock, so the helpers they call take no lock of their own. Deleted records form a
 * list through their name fields and are reused before a file grows. Lookups go without the lock
 * and use the header at hand or read it again.
 */
#include "foundation/isam/xy_db.h"

#include <algorithm>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/log/log.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/drives.h"

namespace vlm {
namespace {

// The name files grow by this many records at a time, and the rows by this many bits.
constexpr int kBlock = 64;
// The matrix begins right after the header, and a lock on these bytes stands for the whole
// database.
constexpr std::int64_t kHeaderSize = sizeof(XyHeader);

bool Fail(const std::string& text) {
    Log_WriteUnit("VLM_BEST", text, kKeepPlaceholders, 0, LogCategory::Error);
    return false;
}

// Rounds up to whole blocks: 64 columns take 8 bytes, 65 take 16, and none take 0.
std::int64_t RowSize(std::int64_t columns) { return (columns + kBlock - 1) / kBlock * (kBlock / 8); }

std::vector<char> Zeros(std::int64_t count) { return std::vector<char>(static_cast<std::size_t>(count)); }

// Columns count from 1, starting at the lowest bit: 1 gives 0x01, 8 gives 0x80, and 9 gives 0x01
// again, in the next byte.
Byte BitOf(int y) { return static_cast<Byte>(1U << static_cast<unsigned>((y - 1) % 8)); }

// A length byte, the name filled up with zero bytes, then the flag if the axis has one. Bob at a
// width of 5 becomes 3, B, o, b, 0, 0. A longer name is cut without an error.
std::string Encode(const XyAxis& axis, const XyRecord& record) {
    const std::string name = record.name.substr(0, axis.nameWidth);
    std::string bytes = static_cast<char>(name.size()) + name;
    bytes.resize(1 + axis.nameWidth);
    if (axis.hasFlag) bytes += record.flag ? '\1' : '\0';
    return bytes;
}

// The bytes may run on past the record, as callers pass the rest of a whole list. Capping the
// length keeps a damaged length byte from drawing in the next record.
XyRecord Decode(const XyAxis& axis, std::string_view bytes) {
    const std::size_t length = std::min<std::size_t>(static_cast<Byte>(bytes.front()), axis.nameWidth);
    return {std::string(bytes.substr(1, length)), axis.hasFlag && bytes[1 + axis.nameWidth] != 0};
}

// The next record of the free list, 0 at its end; -1 for a record that is in use.
int FreeLink(const XyRecord& record) { return record.isFree() ? Str_TextToLong(record.name.substr(1, 8)) : -1; }

}  // namespace

// Every change is made under the lock of the header, which is read anew once it is held.
class XyDb::HeaderLock {
public:
    explicit HeaderLock(XyDb& db) : db_(db) {
        // Whoever held the lock before may have replaced the file.
        do {
            held_ = db.FollowReplacement() && Dos_LockFileSpace(db.data_, kHeaderSize);
        } while (held_ && db.data_.handle().IsStale());
        current_ = held_ && db.ReadHeader();
    }
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;
    ~HeaderLock() {
        // This may be another file than the one locked at first: WidenRows puts its copy here,
        // with the header already locked.
        if (held_) Dos_UnlockFileSpace(db_.data_, kHeaderSize);
    }

    explicit operator bool() const { return current_; }

private:
    XyDb& db_;
    // Kept apart from current_, because a lock that was obtained must be released even when the
    // header could not be read.
    bool held_ = false;
    bool current_ = false;
};

bool XyDb_CreateEmpty(std::string_view base) {
    const std::string stem(base);
    // A header of zero bytes stands for two empty lists without free records.
    return Dos_WriteWholeFile(stem + ".X", "") && Dos_WriteWholeFile(stem + ".Y", "") &&
           Dos_WriteWholeFile(stem + ".DAT", std::string(sizeof(XyHeader), '\0'));
}

XyDb::XyDb(const XyAxis& x, const XyAxis& y) {
    names(Dimension::X).axis = x;
    names(Dimension::Y).axis = y;
}

bool XyDb::Open(std::string_view base) {
    base_ = base;
    std::string unopened;
    bool denied = false;
    const auto open = [&](SharedFile& file, const char* extension) {
        file = Dos_Reset(base_ + extension);
        if (!file) {
            unopened = base_ + extension;
            // Asked at once, before another file call can change the status. The chain of opens
            // below stops at the first failure, so the name and the reason belong together.
            denied = Dos_Status() == static_cast<int>(platform::DosError::AccessDenied);
        }
        return static_cast<bool>(file);
    };
    if (open(names(Dimension::X).file, ".X") && open(names(Dimension::Y).file, ".Y") && open(data_, ".DAT") &&
        B_InitHeader()) {
        return true;
    }
    Close();
    Fail("Open: Error by open X,Y-database");
    if (denied) {
        Fail("Open: " + unopened + " may not be read and written by this program (access denied)");
        // The host's path comes last, where a long one is cut.
        return Fail("Open: let the board's user read and write it (chown, chmod u+rw): " +
                    platform::HostPath(unopened).valueOr(unopened));
    }
    // The three files hold together: the counts of the one give the length of the others.
    return Fail("Open: " +
                (unopened.empty() ? base_ + ".DAT, .X and .Y do not hold together" : unopened + " cannot be opened") +
                ": while no program has them open, copy all three back from one backup");
}

void XyDb::Close() {
    for (Names& dimension : names_) Dos_Close(dimension.file);
    Dos_Close(data_);
    header_ = {};
    row_.clear();
}

int XyDb::count(Dimension dimension) const { return header_.count.at(static_cast<std::size_t>(dimension)); }

// Depends on the column count in header_, so header and data file must match. With 70 columns a
// row has 16 bytes, and row 3 begins 32 bytes after the header.
std::int64_t XyDb::RowPosition(int x) const { return kHeaderSize + (x - 1) * RowSize(count(Dimension::Y)); }

std::int64_t XyDb::BytePosition(int x, int y) const { return RowPosition(x) + (y - 1) / 8; }

// Another port replaces the data file when it widens the rows.
bool XyDb::FollowReplacement() {
    if (data_ && data_.handle().IsStale()) data_ = Dos_Reset(base_ + ".DAT");
    return isOpen();
}

bool XyDb::ReadHeader() {
    const auto namesAreThere = [&](Dimension dimension) {
        const Names& list = names(dimension);
        // The position after the last record is the length that the file must have at least. The
        // sum is formed in 64 bits, so even the largest damaged count cannot overflow it.
        return count(dimension) >= 0 && list.PositionOf(count(dimension) + 1LL) <= Dos_FileSize(list.file);
    };
    if (!Share_ReadBlock(data_, BytesOf(header_), 0) || !namesAreThere(Dimension::X) || !namesAreThere(Dimension::Y)) {
        header_ = {};
        return Fail("B_InitHeader: Error by read headerdata");
    }
    // Other ports may have changed names since; ReadRecord fills the cache again when it needs it.
    for (Names& list : names_) list.cache.clear();
    return true;
}

bool XyDb::WriteHeader(std::string_view operation) {
    return Share_WriteBlock(data_, BytesOf(header_), 0) || Fail(std::string(operation) + ": Error write headerfile");
}

bool XyDb::B_InitHeader() { return FollowReplacement() && ReadHeader(); }

// Counts never fall, and rows are widened only in a new file: so the header at hand serves for every
// bit that it covers, as long as its file is the current one.
bool XyDb::Reaches(int x, int y) {
    const auto covered = [&] { return Has(x, Dimension::X) && Has(y, Dimension::Y); };
    // A header that lags behind still finds the right byte: with 60 columns known and 62 on disk,
    // rows have 8 bytes either way.
    return (covered() && !data_.handle().IsStale()) || (B_InitHeader() && covered());
}

std::optional<std::string> XyDb::ReadNames(Dimension dimension) {
    Names& list = names(dimension);
    std::string bytes(static_cast<std::size_t>(list.PositionOf(count(dimension) + 1LL)), '\0');
    if (!Share_ReadBytes(list.file, bytes, 0)) return std::nullopt;
    return bytes;
}

std::optional<XyRecord> XyDb::ReadRecord(int number, Dimension dimension) {
    if (!Has(number, dimension)) return std::nullopt;
    Names& list = names(dimension);
    // If the list cannot be read, the cache stays empty and the single record is read below.
    if (list.axis.cached && list.cache.empty()) list.cache = ReadNames(dimension).value_or("");
    const auto position = static_cast<std::size_t>(list.PositionOf(number));
    if (position < list.cache.size()) return Decode(list.axis, std::string_view(list.cache).substr(position));
    std::string bytes(list.recordSize(), '\0');
    if (!Share_ReadBlock(list.file, bytes, list.PositionOf(number))) return std::nullopt;
    return Decode(list.axis, bytes);
}

std::optional<XyRecord> XyDb::B_GetRecByNum(int number, Dimension dimension) {
    // A number within the known counts causes no new header read, so a cached name can be as old
    // as the last one.
    if (!Has(number, dimension) && !B_InitHeader()) return std::nullopt;
    return ReadRecord(number, dimension);
}

bool XyDb::B_PutRecByNum(int number, Dimension dimension, const XyRecord& record) {
    if (!Has(number, dimension)) return false;
    Names& list = names(dimension);
    // Dropped before the write, so that neither success nor failure leaves an old name in memory.
    list.cache.clear();
    const std::string bytes = Encode(list.axis, record);
    return Share_WriteBlock(list.file, bytes, list.PositionOf(number)) ||
           Fail("B_PutRecByNum: Error write new data in coord " + std::to_string(static_cast<int>(dimension) + 1));
}

bool XyDb::PutFreeRecord(int number, Dimension dimension, int link) {
    // Link 12 at four digits is stored as the name \0012, and FreeLink reads the digits after the
    // backslash.
    return B_PutRecByNum(number, dimension, {"\\" + Str_LongToZeroText(link, names(dimension).axis.linkDigits)});
}

// Nothing if the names cannot be read.
std::optional<int> XyDb::SearchName(std::string_view name, Dimension dimension) {
    const Names& list = names(dimension);
    const auto bytes = ReadNames(dimension);
    if (!bytes) return std::nullopt;
    for (int number = 1; number <= count(dimension); ++number) {
        const auto position = static_cast<std::size_t>(list.PositionOf(number));
        const XyRecord record = Decode(list.axis, std::string_view(*bytes).substr(position));
        // Encode cuts names to this width, so the name sought is cut as well; otherwise a long
        // name would not match its own record.
        if (!record.isFree() && Str_EqualNoCase(record.name, name.substr(0, list.axis.nameWidth))) return number;
    }
    return 0;
}

int XyDb::FindName(std::string_view name, Dimension dimension) {
    return B_InitHeader() ? SearchName(name, dimension).value_or(0) : 0;
}

// Follows the links from firstFree and tells where and how they stop. If 5 links to 2 and 2 to 0,
// last is 2, beforeLast is 5 and the kind is Regular. With a single record beforeLast stays 0.
XyDb::FreeListEnd XyDb::WalkFreeList(Dimension dimension) {
    FreeListEnd end{.last = firstFree(dimension)};
    // An intact list has at most as many records as the dimension, so a walk that outlasts this
    // loop runs in a circle.
    for (int steps = 0; steps <= count(dimension); ++steps) {
        const auto record = ReadRecord(end.last, dimension);
        const int link = record ? FreeLink(*record) : -1;
        if (link <= 0 || link == end.last) {
            end.kind = !record    ? ListEnd::Unreadable
                       : link < 0 ? ListEnd::InUse
                       : link > 0 ? ListEnd::SelfLink
                                  : ListEnd::Regular;
            return end;
        }
        end.beforeLast = std::exchange(end.last, link);
    }
    end.kind = ListEnd::Cycle;
    return end;
}

// The record deleted last, or 0 if there is none to reuse. A damaged list is dropped: that wastes its
// records, whereas trusting it could hand out one that is in use.
std::optional<int> XyDb::TakeFreeRecord(Dimension dimension) {
    if (firstFree(dimension) == 0) return 0;
    const FreeListEnd end = WalkFreeList(dimension);
    // A last record that links to itself is still free, and taking it out removes the loop.
    if (end.kind != ListEnd::Regular && end.kind != ListEnd::SelfLink) {
        Fail(end.kind == ListEnd::Unreadable ? "B_New: next coord points out of data"
                                             : "B_New: corrupt free-list, repairing");
        firstFree(dimension) = 0;
        return 0;
    }
    // The record before the last becomes the new end and is written at once, while a change of
    // firstFree waits for the header.
    if (end.beforeLast == 0) {
        firstFree(dimension) = 0;
    } else if (!PutFreeRecord(end.beforeLast, dimension, 0)) {
        return std::nullopt;
    }
    return end.last;
}

bool XyDb::AppendToFreeList(int number, Dimension dimension) {
    if (firstFree(dimension) != 0) {
        const FreeListEnd end = WalkFreeList(dimension);
        // The list may have led to this record while it was still in use. B_Del has just given it
        // link 0, so it is now the regular end, and linking it again would tie it to itself.
        if (end.kind == ListEnd::Regular) return end.last == number || PutFreeRecord(end.last, dimension, number);
        if (end.kind == ListEnd::Unreadable) return Fail("B_Del: x/y-rec points out of rec-data");
        Fail(end.kind == ListEnd::InUse ? "B_Del: corrupt free-list, repairing"
                                        : "B_Del: corrupt free-list, dupe-entry, repairing");
    }
    firstFree(dimension) = number;
    return true;
}

std::optional<int> XyDb::AppendRecord(Dimension dimension) {
    Names& list = names(dimension);
    const int number = ++header_.count.at(static_cast<std::size_t>(dimension));
    // Records 1, 65, 129 and so on each bring 64 zeroed records, so the file is long enough before
    // the header counts them.
    if (number % kBlock == 1 &&
        !Share_WriteBytes(list.file, Zeros(list.PositionOf(kBlock + 1)), list.PositionOf(number))) {
        return std::nullopt;
    }
    return number;
}

// The header already counts the new column. Until the finished copy takes the old file's place,
// nothing has changed for the other ports; and it arrives there locked.
bool XyDb::WidenRows() {
    const std::string draftName = base_ + ".TMP";
    SharedFile draft = Dos_Rewrite(draftName);
    bool whole = draft && Dos_LockFileSpace(draft, kHeaderSize) && Dos_Write(draft, BytesOf(header_));
    const std::int64_t oldSize = RowSize(count(Dimension::Y) - 1);
    std::vector<char> row = Zeros(RowSize(count(Dimension::Y)));
    // The 65th column takes rows from 8 to 16 bytes. Each read fills only the front of the buffer,
    // so the new part of every row stays zero.
    const auto oldPart = std::span(row).first(static_cast<std::size_t>(oldSize));
    for (std::int64_t index = 0; whole && index < count(Dimension::X); ++index) {
        whole = Share_ReadBytes(data_, oldPart, kHeaderSize + index * oldSize) && Dos_Write(draft, row);
    }
    // The copy is synced before it takes over the name, which should not come to stand for rows
    // that are still unwritten.
    if (!whole || !Dos_SetStatus(draft.handle().Sync()) || !Dos_ReplaceFile(draftName, base_ + ".DAT")) {
        Dos_DelFile(draftName);
        return Fail("B_New: Error write headerfile");
    }
    data_ = std::move(draft);
    data_.setName(base_ + ".DAT");
    return true;
}

bool XyDb::ClearRow(int x) { return Share_WriteBytes(data_, Zeros(RowSize(count(Dimension::Y))), RowPosition(x)); }

bool XyDb::ClearColumn(int y) {
    for (int x = 1; x <= count(Dimension::X); ++x) {
        // A bit that was already off gives a value too; only an empty result is a failure.
        if (!PutBit(x, y, false).has_value()) return false;
    }
    return true;
}

int XyDb::AddRecord(Dimension dimension, const XyRecord& record) {
    // A name in the form of a free record would be taken for one later. If the names cannot be
    // read, the empty result also differs from 0, so no possible duplicate is added.
    if (record.isFree() || (names(dimension).axis.uniqueNames && SearchName(record.name, dimension) != 0)) return 0;
    std::optional<int> number = TakeFreeRecord(dimension);
    const bool appends = number == 0;
    if (appends) number = AppendRecord(dimension);
    if (!number) return 0;
    // A new column needs no clearing: B_Del clears it before it becomes free, and B_Set refuses
    // columns past the count.
    if (dimension == Dimension::X && !ClearRow(*number)) {
        Fail("B_New: Error write new x-datarec");
        return 0;
    }
    const bool widens = appends && dimension == Dimension::Y && *number % kBlock == 1 && count(Dimension::X) > 0;
    // The header goes last, so the other ports do not count a record that is not written yet.
    // WidenRows puts the header into its copy and therefore takes the place of WriteHeader.
    return B_PutRecByNum(*number, dimension, record) && (widens ? WidenRows() : WriteHeader("B_New")) ? *number : 0;
}

int XyDb::B_New(Dimension dimension, const XyRecord& record) {
    const HeaderLock lock(*this);
    if (!lock) return 0;
    const XyHeader before = header_;
    const int number = AddRecord(dimension, record);
    // Counts and free lists may have moved on in memory although the addition failed.
    if (number == 0) header_ = before;
    return number;
}

bool XyDb::B_Del(int number, Dimension dimension) {
    const HeaderLock lock(*this);
    if (!lock || !Has(number, dimension)) return false;
    // The bits go before the record is freed, or whoever reuses the number would inherit them.
    if (dimension == Dimension::X && !ClearRow(number)) return Fail("B_Del: Error write empty x-datarec");
    if (dimension == Dimension::Y && !ClearColumn(number)) return false;
    const auto record = ReadRecord(number, dimension);
    if (!record) return Fail("B_Del: GecGet error");
    // Entering it a second time would tie the free list into a loop.
    if (record->isFree()) return true;
    // The record gets its end mark before the list leads to it. If the work stops in between, a
    // record is lost for reuse, but the list stays intact.
    return PutFreeRecord(number, dimension, 0) && AppendToFreeList(number, dimension) && WriteHeader("B_Del");
}

bool XyDb::B_Change(int number, Dimension dimension, const XyRecord& record) {
    const HeaderLock lock(*this);
    if (!lock) return false;
    if (!Has(number, dimension)) return Fail("B_Change: Num points zero or out of range");
    return B_PutRecByNum(number, dimension, record);
}

bool XyDb::B_IfOn(int x, int y) {
    if (!Reaches(x, y)) return Fail("B_IfOn: X or Y points zero");
    Byte bits = 0;
    // A failed read gives false as well, just like a bit that is off.
    return Share_ReadBlock(data_, BytesOf(bits), BytePosition(x, y)) && (bits & BitOf(y)) != 0;
}

// Whether the bit changed; nothing after a failure.
std::optional<bool> XyDb::PutBit(int x, int y, bool on) {
    // Eight columns share this byte, so the caller must hold the header lock from the read to the
    // write, or a change to a neighbouring column could be lost.
    Byte bits = 0;
    if (!Share_ReadBlock(data_, BytesOf(bits), BytePosition(x, y))) {
        Fail("B_Set: Error read matrix-data");
        return std::nullopt;
    }
    if (((bits & BitOf(y)) != 0) == on) return false;
    bits ^= BitOf(y);
    if (!Share_WriteBlock(data_, BytesOf(bits), BytePosition(x, y))) return std::nullopt;
    return true;
}

bool XyDb::B_Set(int x, int y, bool on) {
    const HeaderLock lock(*this);
    if (!lock) return false;
    if (!Has(x, Dimension::X) || !Has(y, Dimension::Y)) return Fail("B_Set: X or Y points zero or out of range");
    // Setting a bit that already has the wanted value gives false, as a failure does.
    return PutBit(x, y, on).value_or(false);
}

bool XyDb::B_ReadXBitMask(int x) {
    // Emptied first, so that after a failure B_IfOnXBitMask finds no bits of an earlier row.
    row_.clear();
    if (!B_InitHeader() || !Has(x, Dimension::X)) return false;
    std::vector<char> row = Zeros(RowSize(count(Dimension::Y)));
    if (!Share_ReadBytes(data_, row, RowPosition(x))) return false;
    row_ = std::move(row);
    return true;
}

bool XyDb::B_IfOnXBitMask(int y) const {
    if (!Has(y, Dimension::Y)) return Fail("B_IfOnXBitMask: Y points zero or out of range");
    const auto index = static_cast<std::size_t>((y - 1) / 8);
    // The header may have been read again since the row was. A row read at 64 columns has 8 bytes,
    // so column 65, at index 8, counts as off.
    return index < row_.size() && (static_cast<Byte>(row_[index]) & BitOf(y)) != 0;
}

}  // namespace vlm
