/*
 * Holds what the message and file areas share, whatever their storage: opening by area record,
 * stepping, deleting, file names, export and expiry. The storage types supply the virtual calls
 * that this code builds on, such as Seek, GetDate and StoredFileName. A new entry passes through
 * StartEntry, the setters, TakeStartedEntry and PrepareNewEntry in that order; the flags for
 * "started" and "file name refused" carry its state from one to the next. File names are checked
 * both when they are set and when they are read back.
 */
#include "areas/area_base.h"

#include <algorithm>
#include <array>
#include <utility>

#include "areas/entry_template.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/board.h"
#include "foundation/startup/crash_report.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kFileBaseNotOpened = TextId{21301};
constexpr auto kMsgBaseNotOpened = TextId{21401};

constexpr int kLongestDirectory = 80;
constexpr int kLongestName = 100;

// What a pack would overwrite or take for its own work, and the bases' own files.
constexpr std::array kBaseFileNames = std::to_array<std::string_view>(
    {"ENTRY.IDX", "ENTRY.DAT", "ENTRY.ID$", "ENTRY.DA$", "MSG_IDX.TMP", "MSG_DAT.TMP", "BRTDATA.DAT", "BRTTEXT.TXT",
     "BRTDATA.DA$", "BRTTEXT.TX$", "BRTDATA.TMP", "BRTTEXT.TMP", "FILES.BBS", "FILES.TMP"});

// The name as the file system understands it.
std::string CanonicalName(std::string_view name) {
    // Trailing dots and blanks are cut, so "files.bbs. ." becomes "FILES.BBS". For a name of
    // nothing else, npos + 1 wraps to 0 and the result is empty.
    return Str_Upper(Str_Trim(name.substr(0, name.find_last_not_of(". ") + 1)));
}

bool IsBaseFileName(std::string_view name) { return std::ranges::count(kBaseFileNames, CanonicalName(name)) > 0; }

// The box takes these from a user's directory as his own settings and commands.
bool IsObeyedName(std::string_view name) {
    const std::string canonical = CanonicalName(name);
    return canonical == "ORIGIN.ASC" || canonical == "QUOTHEAD.ASC" || canonical.ends_with(".VLM");
}

}  // namespace

// An empty name passes, so callers that need a file must test for that themselves. ".." is refused
// anywhere, even in "a..b". The characters are compared as unsigned, or those from 0x80 up could
// count as negative and be taken for control characters.
bool Entry_IsSafeFileName(std::string_view name) {
    return name.find_first_of("\\/:*?") == std::string_view::npos && !Str_Contains(name, "..") && name != "." &&
           std::ranges::none_of(name, [](unsigned char c) { return c < ' ' || c == 0x7F; });
}

std::string Entry_OneLine(std::string_view text) {
    std::string line(text);
    // Each character is replaced by one blank, so the length stays: CR LF gives two blanks.
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return line;
}

AreaObj::AreaObj(const Board& board, BaseKind kind) : board_(board), kind_(kind), area_(std::make_unique<AreaRec>()) {}

// Defined here because the header only declares AreaRec, and the unique_ptr needs the whole type
// to delete it.
AreaObj::~AreaObj() = default;

std::int32_t AreaObj::areaNumber() const { return Str_TextToLong(area_->number); }

void AreaObj::SetIdentity(std::string_view directory, std::string_view name, std::int32_t number) {
    directory_ = Str_Left(directory, kLongestDirectory);
    name_ = Str_Left(name, kLongestName);
    number_ = number;
}

void AreaObj::Relocate(std::string_view directory, std::int32_t number) {
    if (!directory.empty()) directory_ = Str_Left(directory, kLongestDirectory);
    if (number >= 0) number_ = number;
}

bool AreaBase::OpenArea(const AreaRec& record, OpenMode mode) {
    // The record must be copied first, since areaNumber() reads the number from this copy.
    area() = record;
    // However the net-mail base is reached, all of its messages must be stored in the same way.
    const std::string_view netmailArea = board().globData.netmailArea;
    // Without the test for an empty setting, a record without a name would match a board that
    // names no net-mail area.
    const bool netmail = Base_IsMsgBase(*this) && !netmailArea.empty() && Str_EqualNoCase(record.name, netmailArea);
    if (areaNumber() == kPrivateMailArea || areaNumber() == kNetmailArea || netmail) SetScrambled(true);
    return Open(Dos_MapDrive(board(), record.dir), record.name, record.baseNumber, mode);
}

void AreaBase::LogOpenFailure() const {
    const bool files = Base_IsFileBase(*this);
    Lang_LogText(files ? kFileBaseNotOpened : kMsgBaseNotOpened, {GetName(), GetPath(), Str_LongToText(GetNumber())}, 1,
                 files ? LogCategory::File : LogCategory::Msg);
}

bool AreaBase::Step(std::int32_t by) {
    const std::int32_t from = current_;
    // The sum is formed in 64 bits and then limited, so a step from the largest number cannot
    // overflow. A failed Seek leaves the asked number in current_, hence the reset below.
    if (Seek(Saturate32(std::int64_t{from} + by))) return true;
    current_ = from;
    return false;
}

// Walks back from the newest entry and stops at the first that is old enough. With stored dates
// 10, 20, 30 and a limit of 25 it passes entry 3 and returns 2; with a limit of 5 it returns 0.
// The walk moves the current entry, and an entry that cannot be read ends it with 0.
std::int32_t AreaBase::CrunchByDate(std::int32_t date) {
    const std::int32_t last = Count();
    for (bool read = last > 0 && Seek(last); read; read = Prev()) {
        if (GetDate(DateKind::Stored) <= date) return CurNum();
    }
    return 0;
}

bool AreaBase::IsGone() {
    if (IsDeleted()) return true;
    // A missing file counts only for binary entries that do not lie on a CD-ROM. An entry without
    // a usable file name is treated like one whose file is missing.
    if (area().onCdRom || IsOnCd() || GetContentType() != ContentType::Binary) return false;
    const std::string file = GetFullFileName();
    return file.empty() || !Dos_FileExists(file);
}

void AreaBase::DeleteEntryFile() {
    // An entry that carries the name of one of the base's own files, such as FILES.BBS, must not
    // take that file with it.
    if (area().onCdRom || IsOnCd() || IsBaseFileName(GetFileName())) return;
    if (const std::string file = GetFullFileName(); !file.empty()) Dos_DelFile(file);
}

void AreaBase::DeleteEntry() {
    if (GetContentType() == ContentType::Binary) DeleteEntryFile();
    MarkDeleted(true);
}

void AreaBase::SetSize(std::int32_t, TextPart) { Init_RuntimeErrorExit(RuntimeError::AbstractCall); }

void AreaBase::SetFileName(std::string_view name) {
    // A refused name leaves the stored one as it was. The refusal lasts until a good name is set
    // or the next entry is started.
    fileNameRefused_ = !Entry_IsSafeFileName(name);
    if (!fileNameRefused_) StoreFileName(name);
}

std::string AreaBase::GetFileName() {
    // The stored name may not have come through SetFileName, so it is checked again before a path
    // is built from it.
    std::string name = StoredFileName();
    return Entry_IsSafeFileName(name) ? name : std::string();
}

std::string AreaBase::GetFullFileName() {
    const std::string directory = GetFilePath();
    const std::string name = GetFileName();
    return directory.empty() || name.empty() ? std::string() : directory + name;
}

std::string AreaBase::PeekLine(HeaderLine line) {
    // The getters go on from the last line found. Forgetting that before the call gives the first
    // line; forgetting it again afterwards keeps this look from moving the caller's next getter
    // on.
    ForgetHeaderSearch();
    std::string value = GetLine(line);
    ForgetHeaderSearch();
    return value;
}

void AreaBase::StartEntry() {
    started_ = true;
    textOpen_ = false;
    fileNameRefused_ = false;
}

bool AreaBase::TakeStartedEntry(std::string_view typeName) {
    // The state is cleared before anything is checked, so even a refused entry needs a new
    // InitNew.
    const bool started = std::exchange(started_, false);
    if (started && !fileNameRefused_) return true;
    Log_Write(std::string(typeName) + (started ? ": WriteNew refuses the file name" : ": WriteNew without InitNew"), 0,
              LogCategory::Error);
    return false;
}

bool AreaBase::PrepareNewEntry() {
    if (std::string name = GetFileName(); !name.empty() && !IsOnCd()) {
        // A reserved name is altered only while no such file exists; if one does, Dos_UniqueName
        // has to find another name anyway. In a scrambled area the names that the box obeys are
        // altered in either case.
        const bool reserved = IsBaseFileName(name) && !Dos_FileExists(GetFullFileName());
        if (reserved || (IsScrambled() && IsObeyedName(name))) {
            name = CanonicalName(name);
            // FILES.BBS becomes FILES.BB_. A name that gets here matched one of the lists, so it
            // is not empty.
            name.back() = '_';
        }
        const auto free = Dos_UniqueName(GetFilePath(), name);
        if (!free) return false;
        StoreFileName(*free);
    }
    SetDate(Date_Now(), DateKind::Stored);
    return true;
}

bool AreaBase::ReportWrite(std::string_view typeName, bool stored) const {
    if (!stored) Log_Write(std::string(typeName) + ": WriteNew error in " + GetPath(), 0, LogCategory::Error);
    return stored;
}

bool AreaBase::Export(CachedFile& output, const ExportOptions& options) {
    // The text is opened first because the template and the body below may need header lines and
    // text.
    OpenText();
    if (options.raw || IsDeleted()) return false;

    const bool binary = GetContentType() == ContentType::Binary;
    CachedFile standard;
    CachedFile* form = binary ? options.fileTemplate : options.messageTemplate;
    if (form == nullptr) {
        const std::string name = board().portData.textDir.str() + (binary ? "FILEEXPO.ASC" : "MSGEXPO.ASC");
        // Without a readable template a message is exported as its bare body, and a binary entry
        // writes nothing yet still counts as a success.
        if (Dos_FileExists(name) && standard.Open(name, {.cacheSize = 1024, .readOnly = true, .acceptBareLf = true})) {
            form = &standard;
        }
    }
    if (form != nullptr) {
        // A caller may pass the same template for many entries, so each export reads it from the
        // start.
        form->C_Seek(0);
        while (const auto line = form->C_ReadLn()) {
            if (!output.C_WriteLn(Entry_FillTemplate(*this, *line))) return false;
        }
    }
    if (binary) return true;
    // The body is read at least once, so a message without text still gives one line.
    do {
        if (!output.C_WriteLn(ReadLine(TextPart::Body))) return false;
    } while (!EndOfPart(TextPart::Body));
    return true;
}

bool MsgAreaBase::IsExpired(std::int32_t keepFrom, std::int32_t privateLockedDays) {
    if (area().neverExpire) return false;
    const Seconds now = Date_Now();
    const std::int32_t age = Date_DaysBetween(GetDate(DateKind::Stored), now);
    // A locked message in an ordinary area stays, whatever its age or number. In the areas with
    // negative numbers the lock helps only unread mail, and only for privateLockedDays; once read,
    // it falls under the general rules below.
    if (IsLocked() && areaNumber() >= 0) return false;
    if (IsLocked() && IsUnread()) return age > privateLockedDays;
    const Seconds deleteDate = GetDate(DateKind::Delete);
    // Any one of the three reasons is enough. With maxAgeDays at 30, a message of 30 days stays
    // and one of 31 goes. A delete date of 0 means that none is set.
    return CurNum() < keepFrom || age > area().maxAgeDays || (deleteDate > 0 && now > deleteDate);
}

}  // namespace vlm
