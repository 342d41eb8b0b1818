/*
 * Keeps one entry of an RA file area in header_ and moves it between memory and the four files.
 * Seek fills header_, description and full name; the setters change them in memory, and
 * RewriteHeader, WriteNew or PackCopy stores them. All three go through WriteEntry, which appends
 * the texts first and then writes the index and header records. A new entry takes InitNew, the
 * setters and then WriteNew, in that order.
 */
#include "areas/filebases/ra_file.h"

#include <algorithm>

#include "areas/address.h"
#include "foundation/io/dos_names.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/board.h"
#include "foundation/util/crc32.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

// Behind the header file, in the order of FileNames.
constexpr std::size_t kSearchIndexFile = 1, kTextFile = 2, kCdFile = 3;
// Each port packs into the area with this number plus its own.
constexpr std::int64_t kFirstScratchArea = 65000;
// The read limit for a line in the CD file; ReadFullName cuts at the line end within it.
constexpr std::size_t kLongestCdDirectory = 80;

// Area 5 gives HDR\FDB5.HDR, IDX\FDB5.IDX and so on below the file-database directory. The order
// of the kinds must match the file constants above.
std::vector<std::string> FileNames(const Board& board, std::int64_t number) {
    std::vector<std::string> names;
    for (const std::string kind : {"HDR", "IDX", "TXT", "CD"}) {
        names.push_back(board.portData.fileDbDir.str() + kind + "\\FDB" + Str_LongToText(number) + "." + kind);
    }
    return names;
}

// Keeps a count from wrapping in a 16-bit field: 70000 becomes 65535 and -1 becomes 0.
std::uint16_t SaturateWord(std::int32_t value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

// Three flags have bits of their own in this format; the others use the mapping shared by the file
// bases.
Byte FlagBit(EntryFlag flag) {
    switch (flag) {
        case EntryFlag::Deleted:
            return RaHdrRec::kDeleted;
        case EntryFlag::Unlisted:
            return RaHdrRec::kUnlisted;
        case EntryFlag::OnCd:
            return RaHdrRec::kOnCd;
        default:
            return FileEntry_FlagBit(flag);
    }
}

// Derived wholly from the header, so WriteEntry builds it anew on each write and the two records
// agree. Keyword slot 1 goes to CRC 0, slot 2 to CRC 1; slot 0 is not indexed.
RaIdxRec IndexOf(const RaHdrRec& header) {
    RaIdxRec index = InitRaIdxRec();
    index.fileName = header.fileName;
    index.uploadDate = header.uploadDate;
    for (std::size_t slot = 1; slot < header.keywords.size(); ++slot) {
        index.keywordCrcs[slot - 1] = Str_Crc32(header.keywords[slot]);
    }
    index.textPosition = header.textPosition;
    return index;
}

}  // namespace

// The scratch names depend on the port and not on the area, so one port can rebuild only one area
// at a time.
BaseLayout RaFile::Layout() const {
    return {FileNames(board(), GetNumber()), FileNames(board(), kFirstScratchArea + board().portData.portNumber)};
}

std::int32_t RaFile::Count() {
    files_.Refresh();
    return CountRecords<RaHdrRec>(files_.live());
}

// In an area that is itself on CD the area's path is enough; only a CD entry in another area has a
// directory line in the CD file.
bool RaFile::HasOwnCdDirectory() { return IsOnCd() && !area().onCdRom; }

std::string RaFile::ReadFullName() {
    if (!HasOwnCdDirectory()) return GetPath() + GetFileName();
    const std::string line = files_.live().ReadUpTo(kCdFile, header_.cdPosition, kLongestCdDirectory);
    const std::string directory = line.substr(0, line.find_first_of("\r\n"));
    // Without a directory the full name stays empty, rather than becoming a bare file name that
    // would be looked for in the current directory.
    return directory.empty() ? directory : Dos_MapDrive(board(), directory) + GetFileName();
}

bool RaFile::Seek(std::int32_t entry) {
    if (!LoadRecord(entry, header_)) return false;
    const std::string text = files_.live().ReadUpTo(kTextFile, header_.textPosition, kLongestDescription);
    LoadDescription(text.substr(0, text.find('\0')));
    // Comes after LoadRecord, as it needs the CD flag and cdPosition of the entry just loaded.
    fullName_ = ReadFullName();
    return true;
}

// The header comes last: it alone makes the entry count.
bool RaFile::WriteEntry(FileSet& files, std::int32_t number) {
    // A copy takes the new positions, since during a rebuild they belong to the target files and
    // would be wrong in header_, which describes the live ones.
    RaHdrRec record = header_;
    // Text is appended even when it is unchanged, so a rewrite leaves the old text unused in the
    // file. The NUL marks the end for Seek.
    const auto textPosition = files.Append(kTextFile, description_ + '\0');
    if (!textPosition) return false;
    record.textPosition = *textPosition;
    if (HasOwnCdDirectory()) {
        const auto cdPosition = files.Append(kCdFile, Dos_UnmapDrive(board(), Dos_ExtractDir(fullName_)) + "\r\n");
        if (!cdPosition) return false;
        record.cdPosition = *cdPosition;
    }
    if (!WriteRecord(files, kSearchIndexFile, number, IndexOf(record))) {
        Log_ShowLine("Idx WriteNew error");
        return false;
    }
    if (WriteRecord(files, kIndexFile, number, record)) return true;
    Log_ShowLine("Hdr WriteNew error");
    return false;
}

bool RaFile::RewriteHeader() {
    // The check for the current entry runs inside the lock, together with the write it guards.
    return StoreLocked([&] { return HoldsCurrentEntry() && WriteEntry(files_.live(), current_); });
}

bool RaFile::PackCopy() {
    FileSet& target = files_.rebuilt();
    // The number comes from the target, so gaps close: if only entries 1 and 3 are copied, they
    // become 1 and 2.
    return files_.NoteRebuildStep(HoldsCurrentEntry() && WriteEntry(target, CountRecords<RaHdrRec>(target) + 1));
}

bool RaFile::InitNew() {
    header_ = InitRaHdrRec();
    ForgetEntry();
    StartFileEntry();
    return true;
}

bool RaFile::WriteNew() {
    if (!TakeStartedEntry("RaFile")) return false;
    if (!fullName_.empty()) {
        // A size set by the caller lasts only for a CD entry; otherwise the file on disk decides.
        // The date below follows the same rule, but stays as it was when the file's time cannot be
        // read.
        if (!IsOnCd() || header_.fileSize == 0) header_.fileSize = Dos_FilesSize(fullName_);
        if (!IsOnCd() || header_.fileDate == 0) {
            if (const auto time = Dos_GetFileTime(fullName_)) SetDate(*time, DateKind::File);
        }
    }
    // Counted when the lambda runs, which is under the lock. A number taken earlier could
    // meanwhile belong to another port's entry.
    const auto writeEntry = [&] { return WriteEntry(files_.live(), Count() + 1); };
    return ReportWrite("RaFile", StoreLocked([&] { return StoreWithFile(writeEntry); }));
}

void RaFile::SetFrom(std::string_view sender) { header_.uploader = Entry_OneLine(Addr_UserName(sender)); }

// The one place that tells which dates this format has. For other kinds it gives null, so SetDate
// does nothing and GetDate returns 0.
LeU32* RaFile::DateField(DateKind kind) {
    switch (kind) {
        case DateKind::Stored:
            return &header_.uploadDate;
        case DateKind::File:
            return &header_.fileDate;
        case DateKind::LastAccess:
            return &header_.lastAccess;
        default:
            return nullptr;
    }
}

void RaFile::SetDate(std::int32_t seconds, DateKind kind) {
    // A stored 0 means no date. GetDate tests for it before converting, so it comes back as 0 and
    // not as a converted time.
    if (LeU32* field = DateField(kind)) *field = seconds > 0 ? DosTime_FromSecs(seconds) : 0;
}

std::int32_t RaFile::GetDate(DateKind kind) {
    const LeU32* field = DateField(kind);
    return field == nullptr || *field == 0 ? 0 : Julian_DosTimeToSecs(*field);
}

void RaFile::SetCost(std::int32_t cost) { header_.cost = SaturateWord(cost); }

void RaFile::SetDownloads(std::int32_t count) { header_.downloads = SaturateWord(count); }

void RaFile::SetKeyword(std::string_view text, int slot) {
    // A slot out of range is ignored here and reads as empty in GetKeyword.
    if (slot >= 0 && slot < kKeywordSlots) header_.keywords[slot] = Entry_OneLine(text);
}

std::string RaFile::GetKeyword(int slot) {
    return slot >= 0 && slot < kKeywordSlots ? header_.keywords[slot].str() : std::string();
}

void RaFile::SetSize(std::int32_t size, TextPart part) {
    if (part == TextPart::Body) header_.fileSize = size;
}

std::int32_t RaFile::GetSize(TextPart part) { return part == TextPart::Body ? header_.fileSize.get() : 0; }

void RaFile::SetTextFile(std::string_view fullName, bool onCd) {
    fullName_ = fullName;
    // With onCd false the flag is left as it is.
    if (onCd) SetFlag(EntryFlag::OnCd, true);
}

std::string RaFile::GetFilePath() { return IsOnCd() ? Dos_ExtractDir(fullName_) : GetPath(); }

void RaFile::SetFlag(EntryFlag flag, bool on) {
    header_.flags = WithBit(header_.flags, FlagBit(flag), on);
    // The file goes at once, while the flag reaches the disk only with the next write of the
    // header. Clearing the flag does not bring the file back.
    if (on && flag == EntryFlag::Deleted) DeleteEntryFile();
}

bool RaFile::HasFlag(EntryFlag flag) { return (header_.flags & FlagBit(flag)) != 0; }

}  // namespace vlm
