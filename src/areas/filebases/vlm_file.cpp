/*
 * Stores file entries as fixed records and puts descriptions too long for the record into a text
 * file beside them. Seek loads a record into entry_, repairs negative values and joins the
 * description; the setters work in memory until RewriteHeader, WriteNew or PackCopy calls
 * WriteEntry. For an entry on CD the uploader field holds the directory instead of a name, which
 * ties Seek, WriteEntry and SetFrom together.
 */
#include "areas/filebases/vlm_file.h"

#include "areas/address.h"
#include "foundation/io/dos_names.h"
#include "foundation/records/area_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// The place of the text file in both lists of Layout.
constexpr std::size_t kTextFile = 1;
// Of a text that claims to be too long: leaves room for the short description in front.
constexpr std::size_t kOverlongTextRead = 979;

}  // namespace

BaseLayout VLMFile::Layout() const {
    return {{GetPath() + "BRTDATA.DAT", GetPath() + "BRTTEXT.TXT"},
            {GetPath() + "BRTDATA.TMP", GetPath() + "BRTTEXT.TMP"}};
}

std::int32_t VLMFile::Count() {
    files_.Refresh();
    return CountRecords<FileEntryRec>(files_.live());
}

// The long text normally repeats the short description at its start and is then returned alone. A
// text that holds only the rest is joined: "Fast packer" and "for mail" give "Fast packer for
// mail". When the text is empty or cannot be read, the short description still stands.
std::string VLMFile::ReadDescription() {
    std::string head = entry_.shortDescription.str();
    if ((entry_.status & FileEntryRec::kHasLongText) == 0) return head;
    const auto length = static_cast<std::size_t>(entry_.textLength.get());
    std::string text = files_.live().ReadUpTo(kTextFile, entry_.textPosition,
                                              length > kLongestDescription ? kOverlongTextRead : length);
    text = text.substr(0, text.find('\0'));
    if (text.empty()) return head;
    return text.starts_with(head) ? text : head + " " + text;
}

bool VLMFile::Seek(std::int32_t entry) {
    if (!LoadRecord(entry, entry_)) return false;
    // Must come before ReadDescription: a negative length cast to size_t would become huge. The
    // zeros are in memory only, until the entry is written again.
    if (entry_.textPosition < 0 || entry_.textLength < 0 || entry_.fileSize < 0) {
        entry_.textPosition = entry_.textLength = entry_.fileSize = 0;
        entry_.status &= ~FileEntryRec::kHasLongText;
    }
    LoadDescription(ReadDescription());
    // GetFrom returns this directory as well when the entry is on CD.
    fullName_ = (entry_.onCd ? Dos_MapDrive(board(), entry_.uploader) : GetPath()) + GetFileName();
    return true;
}

bool VLMFile::WriteEntry(FileSet& files, std::int32_t number) {
    FileEntryRec record = entry_;
    // Cleared first and set again only for a long text, so an entry whose description was
    // shortened no longer points to its old one.
    record.status &= ~FileEntryRec::kHasLongText;
    bool written = true;
    // By the capacity of 40, a text of 40 characters stays in the record alone and one of 41 is
    // appended in full. No NUL is added, as textLength bounds the reading.
    if (description_.size() > decltype(record.shortDescription)::kCapacity) {
        const auto position = files.Append(kTextFile, description_);
        written = position.has_value();
        record.status |= FileEntryRec::kHasLongText;
        record.ownNumber = number;
        record.textPosition = record.textPositionCopy = position.value_or(0);
        record.textLength = static_cast<std::int32_t>(description_.size());
    }
    // Replaces whatever SetFrom put there, so the uploader's name is not kept for an entry on CD.
    if (record.onCd) record.uploader = Dos_UnmapDrive(board(), Dos_ExtractDir(fullName_));
    // If the text could not be appended, no record is written, as it would point to text that is
    // not there.
    if (written && WriteRecord(files, kIndexFile, number, record)) return true;
    Log_ShowLine("VLMFile: Hdr WriteNew error");
    return false;
}

bool VLMFile::RewriteHeader() {
    // Both the check and the write happen under the lock.
    return StoreLocked([&] { return HoldsCurrentEntry() && WriteEntry(files_.live(), current_); });
}

bool VLMFile::PackCopy() {
    FileSet& target = files_.rebuilt();
    // Entries are numbered by the target's own count, so those left out leave no gaps.
    return files_.NoteRebuildStep(HoldsCurrentEntry() && WriteEntry(target, CountRecords<FileEntryRec>(target) + 1));
}

bool VLMFile::InitNew() {
    entry_ = InitFileEntryRec();
    ForgetEntry();
    StartFileEntry();
    return true;
}

bool VLMFile::WriteNew() {
    if (!TakeStartedEntry("VLMFile")) return false;
    // The disk decides the size, except for a CD entry whose size was already set.
    if (!fullName_.empty() && (!entry_.onCd || entry_.fileSize == 0)) entry_.fileSize = Dos_FilesSize(fullName_);
    // The number is worked out under the lock, so that it follows the last entry then in the file.
    const auto writeEntry = [&] { return WriteEntry(files_.live(), Count() + 1); };
    return ReportWrite("VLMFile", StoreLocked([&] { return StoreWithFile(writeEntry); }));
}

void VLMFile::SetFrom(std::string_view sender) { entry_.uploader = Entry_OneLine(Addr_UserName(sender)); }

void VLMFile::SetSubject(std::string_view text, bool restart) {
    FileAreaBase::SetSubject(text, restart);
    // Needs the description_ just updated by the base class. WriteEntry does not refresh this
    // field, and for a short text it is all that gets stored.
    entry_.shortDescription = description_;
}

std::string VLMFile::GetSubject(bool stored, int width, bool restart) {
    return Str_Trim(FileAreaBase::GetSubject(stored, width, restart));
}

void VLMFile::SetDate(std::int32_t seconds, DateKind kind) {
    // The record has room for one date only; the other kinds are ignored.
    if (kind != DateKind::Stored) return;
    entry_.uploadDate = Date_SecsToDateText(seconds);
    entry_.uploadTime = Date_SecsToTimeText(seconds);
}

// Created and Stored share the upload date, and the file's date is read from disk. Where no date
// can be had, as for last access, an area on CD-ROM or a missing file, the present time stands in.
std::int32_t VLMFile::GetDate(DateKind kind) {
    switch (kind) {
        case DateKind::Created:
        case DateKind::Stored:
            return Date_TextToSecs(entry_.uploadDate, entry_.uploadTime);
        case DateKind::File:
            return area().onCdRom ? Date_Now() : Dos_GetFileTime(fullName_).value_or(Date_Now());
        case DateKind::LastAccess:
            return Date_Now();
        default:
            return 0;
    }
}

void VLMFile::SetSize(std::int32_t size, TextPart part) {
    if (part == TextPart::Body) entry_.fileSize = size;
}

std::int32_t VLMFile::GetSize(TextPart part) { return part == TextPart::Body ? entry_.fileSize.get() : 0; }

void VLMFile::SetTextFile(std::string_view fullName, bool onCd) {
    fullName_ = fullName;
    entry_.onCd = onCd;
}

std::string VLMFile::GetFilePath() { return entry_.onCd ? Dos_ExtractDir(fullName_) : GetPath(); }

void VLMFile::SetFlag(EntryFlag flag, bool on) {
    if (flag == EntryFlag::Deleted) {
        entry_.deleted = on;
        if (on) DeleteEntryFile();
    } else if (flag == EntryFlag::Unlisted || flag == EntryFlag::Withheld) {
        // Unlisted and Withheld share one field, so clearing either clears both.
        entry_.hidden = on;
    } else {
        entry_.flags = WithBit(entry_.flags, FileEntry_FlagBit(flag), on);
    }
}

bool VLMFile::HasFlag(EntryFlag flag) {
    switch (flag) {
        case EntryFlag::Deleted:
            return entry_.deleted;
        case EntryFlag::Unlisted:
        case EntryFlag::Withheld:
            return entry_.hidden;
        case EntryFlag::OnCd:
            return entry_.onCd;
        default:
            return (entry_.flags & FileEntry_FlagBit(flag)) != 0;
    }
}

}  // namespace vlm
