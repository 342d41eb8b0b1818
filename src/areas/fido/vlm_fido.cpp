// Opening, moving and reading. What makes a new message is in vlm_fido_write.cpp.
#include "areas/fido/vlm_fido.h"

#include <algorithm>
#include <utility>

#include "areas/address.h"
#include "areas/fido/fido_msg_driver.h"
#include "areas/fido/hudson_driver.h"
#include "areas/fido/jam_driver.h"
#include "areas/fido/msg_strings.h"
#include "areas/fido/squish_driver.h"
#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kShownWidth = 79;
constexpr int kScanWidth = 254;
// SetPrio turns a positive priority into the crash attribute, so a message written with priority 3
// reads back as 10.
constexpr std::int32_t kCrashPriority = 10;

std::unique_ptr<MsgDriver> MakeDriver(BaseKind kind) {
    switch (kind) {
        case BaseKind::Hudson:
            return std::make_unique<HudsonDriver>();
        case BaseKind::Squish:
            return std::make_unique<SquishDriver>();
        case BaseKind::Jam:
            return std::make_unique<JamDriver>();
        default:
            return std::make_unique<FidoMsgDriver>();
    }
}

// A number that is no board must not turn into one by losing digits.
std::string HudsonBoardText(std::int32_t number) {
    // 201 and 1001 both become 0, which is no board either, so opening the base fails.
    return Str_LongToZeroText(HudsonDriver::IsBoard(number) ? number : 0, 3);
}

std::uint16_t AddressPart(std::string_view text) { return static_cast<std::uint16_t>(Str_TextToLong(text)); }

// Nothing unless the line is an origin line with an address in brackets.
std::optional<FidoAddr> AddressOfOriginLine(std::string_view line) {
    // The last bracket counts, as the origin text may have brackets of its own: in " * Origin: Far
    // (away) (1:105/2.7@fidonet)" the address starts at the second one.
    const std::size_t bracket = line.rfind('(');
    if (!line.starts_with(" * Origin:") || bracket == std::string_view::npos) return std::nullopt;
    const auto word = [&](int n, std::string_view separators) {
        return AddressPart(Str_ExtractWord(n, line.substr(bracket + 1), separators));
    };
    // Each part is cut out of the text behind the bracket by its own separators. For
    // "1:105/2.7@fidonet)" the words are 1, 105, 2 and 7.
    return FidoAddr{word(1, ":"), word(2, "/:"), word(2, ")./@"), word(2, ").@")};
}

// The system that stored an echo message put its tear and origin lines last; those before it are the writer's text,
// a quote or a forwarded message. Net mail has its sender in the header, so its text names none.
FidoAddr AddressInText(MsgTextReader text, FidoAddr address, bool echoMail) {
    // The reader is separate from the driver's read position, so asking for the sender halfway
    // through a text does not disturb ReadLine.
    std::optional<FidoAddr> origin;
    for (bool afterTearLine = false; !text.EndOfText();) {
        const std::string line = text.GetTextLine(kScanWidth);
        // Str_Copy counts from 1: in "\1FMPT 3" the mark, the name and the blank take six
        // characters, and the point starts at the seventh.
        if (line.starts_with("\1FMPT")) address.point = AddressPart(Str_Trim(Str_Copy(line, 7, 5)));
        // An origin line counts only directly below a tear line, and a later one replaces an
        // earlier one. The flag must be renewed after this test, as it speaks of the line before.
        if (const auto found = afterTearLine && echoMail ? AddressOfOriginLine(line) : std::nullopt) origin = found;
        afterTearLine = line.starts_with("---");
    }
    return origin.value_or(address);
}

}  // namespace

VLMFido::VLMFido(Databases& databases, BaseKind kind)
    : MsgAreaBase(databases.board, kind), databases_(databases), driver_(MakeDriver(kind)) {}

// Defined here because the header only declares MsgDriver, and unique_ptr needs the whole type to
// delete it.
VLMFido::~VLMFido() = default;

bool VLMFido::Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode mode) {
    // A base that is open under the same name stays as it is, with its position and any draft. To
    // read it afresh, close it first.
    if (mode == OpenMode::Buffer || (open_ && name == GetName())) return true;
    Close();
    SetIdentity(directory, name, number);
    // The Hudson driver gets the board number in front of the path, since all boards share one set
    // of files.
    driver_->SetPath((kind() == BaseKind::Hudson ? HudsonBoardText(number) : "") + GetPath());
    // Files that are all empty are a base that another port is just making.
    const bool isNew = (kind() == BaseKind::Squish || kind() == BaseKind::Jam) && Dos_FilesSize(GetPath() + ".*") == 0;
    // If Create fails, Open is not tried, and the failure is logged as one of opening.
    open_ = !(isNew && Failed(driver_->Create(area().maxEntries, area().maxAgeDays))) && !Failed(driver_->Open());
    if (!open_) LogOpenFailure();
    return open_;
}

void VLMFido::Close() {
    driver_->Close();
    // Clearing started_ gives up a message begun with InitNew, so a later WriteNew refuses.
    open_ = started_ = textOpen_ = false;
    current_ = 0;
    removed_.reset();
}

bool VLMFido::Exists() { return driver_->Exists(); }

bool VLMFido::Lock() { return open_ && driver_->Lock(); }

void VLMFido::Unlock() { driver_->Unlock(); }

std::int32_t VLMFido::Count() { return open_ ? driver_->GetHighNum() : 0; }

// Walks back from the newest message to the first that is not newer than `date` and returns its
// number, or 0 when all are newer. With messages stored at 1:00 and 2:00, a date of 1:00 gives the
// first one's number, and 2:00 gives Count. The current message changes on the way.
std::int32_t VLMFido::CrunchByDate(std::int32_t date) {
    const std::int32_t highest = Count();
    // The highest number may belong to a deleted message, so Prev then looks for the last one
    // left. If there is none, the base is empty and Count is the answer.
    if ((!Seek(highest) && !Prev()) || GetDate(DateKind::Stored) <= date) return highest;
    while (Prev()) {
        if (GetDate(DateKind::Stored) <= date) return CurNum();
    }
    return 0;
}

// Steps over what is damaged or was deleted, so that it does not end a list.
bool VLMFido::ReadFound(void (MsgDriver::*step)()) {
    textOpen_ = false;
    for (; driver_->SeekFound(); (*driver_.*step)()) {
        // Moving also gives up a message begun with InitNew.
        started_ = false;
        removed_.reset();
        if (Failed(driver_->ReadHeader()) || driver_->IsDeleted()) continue;
        // The number asked for may lie in a gap, so the number really found is taken over.
        current_ = driver_->GetMsgNum();
        ForgetHeaderSearch();
        return true;
    }
    return false;
}

bool VLMFido::Seek(std::int32_t entry) {
    if (!open_) return false;
    // Stays the current number when nothing is found from there on.
    current_ = entry;
    removed_.reset();
    driver_->SeekFirst(entry);
    return ReadFound(&MsgDriver::SeekNext);
}

bool VLMFido::Next() {
    if (!open_) return false;
    driver_->SeekNext();
    return ReadFound(&MsgDriver::SeekNext);
}

bool VLMFido::Prev() {
    if (!open_) return false;
    driver_->SeekPrev();
    return ReadFound(&MsgDriver::SeekPrev);
}

// After a deletion this reports its result and writes nothing, as there is no header left to
// rewrite.
bool VLMFido::RewriteHeader() { return removed_ ? *removed_ : !Failed(driver_->RewriteHeader()); }

std::string VLMFido::GetFrom(bool) {
    const FidoAddr& stored = driver_->GetOrigAddr();
    const FidoAddr address = textOpen_ ? AddressInText(driver_->ScanText(), stored, !IsScrambled()) : stored;
    return Addr_FidoText(driver_->GetSender(), address);
}

std::string VLMFido::GetSubject(bool, int, bool) { return driver_->GetSubject(); }

std::int32_t VLMFido::GetDate(DateKind kind) {
    if (kind != DateKind::Created && kind != DateKind::Stored) return 0;
    // Where the format keeps no arrival time, the date of writing stands in for it.
    if (const auto arrival = driver_->GetArrival(); arrival && kind == DateKind::Stored) return *arrival;
    const DateTime written = MsgStr_ParseDate(driver_->GetDateText(), driver_->GetTimeText());
    // A date text that cannot be read has month and day 0 and must not be encoded.
    return written.month == 0 && written.day == 0 ? 0 : Date_Encode(written);
}

std::int32_t VLMFido::GetPrio() { return driver_->IsCrash() ? kCrashPriority : 0; }

std::int32_t VLMFido::GetSize(TextPart part) {
    return part == TextPart::Body && textOpen_ ? driver_->ScanText().size() : 0;
}

std::string VLMFido::NextRecipient() {
    // Callers ask until they get an empty text, so the recipient is given once: the first call
    // leaves "TO" in lastSearch_ and the second finds it there. ForgetHeaderSearch or a search for
    // another line starts the list again.
    if (std::exchange(lastSearch_, "TO") == "TO") return {};
    // Tossers often store net mail without the private attribute.
    const bool personal = driver_->IsPrivate() || IsScrambled();
    return personal ? Addr_FidoText(driver_->GetRecipient(), driver_->GetDestAddr()) : GetName();
}

std::string VLMFido::GetLine(HeaderLine line) {
    switch (line) {
        case HeaderLine::To:
            return NextRecipient();
        case HeaderLine::FidoTo:
            return driver_->GetRecipient();
        case HeaderLine::MsgId:
            return FindHeaderLine("MSGID").value_or("");
        case HeaderLine::ReplyId:
            return FindHeaderLine("REPLY").value_or("");
        case HeaderLine::Mailer:
            return FindHeaderLine("PID").value_or("");
        default:
            return {};
    }
}

std::optional<std::string> VLMFido::FindHeaderLine(std::string_view name) {
    // A second search for the same name in a row finds nothing, which ends a loop over repeated
    // lines. While the text is closed, lastSearch_ is left alone.
    if (!textOpen_ || std::exchange(lastSearch_, name) == name) return std::nullopt;
    const std::string start = kKludgeMark + std::string(name);
    MsgTextReader text = driver_->ScanText();
    for (std::string line = text.GetTextLine(kScanWidth); !line.empty(); line = text.GetTextLine(kScanWidth)) {
        // The character after the name must match too, or REPLY would also find a line named
        // REPLYTO.
        if (!line.starts_with(start + ':') && !line.starts_with(start + ' ')) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) return "";
        // With nothing behind the colon the search returns npos; the minimum makes that an empty
        // value, where substr would throw.
        return line.substr(std::min(line.find_first_not_of(" \t", colon + 1), line.size()));
    }
    return std::nullopt;
}

void VLMFido::SetFlag(EntryFlag flag, bool on) {
    if (flag == EntryFlag::ReceiptReq) driver_->SetAttrReceiptReq(on);
    if (flag == EntryFlag::Receipt) driver_->SetAttrIsReceipt(on);
    // A deletion that failed may be tried again, but one that succeeded is not repeated. Clearing
    // the flag brings nothing back.
    if (flag == EntryFlag::Deleted && on && !removed_.value_or(false)) removed_ = !Failed(driver_->DeleteMsg());
}

bool VLMFido::HasFlag(EntryFlag flag) {
    return (flag == EntryFlag::ReceiptReq && driver_->IsReceiptReq()) ||
           (flag == EntryFlag::Receipt && driver_->IsReceipt());
}

void VLMFido::OpenText() {
    // The text counts as open even when it is cut short, so that what is left of it can be read.
    textOpen_ = true;
    if (driver_->StartText() == MsgStatus::TextCutShort) {
        Log_Write("VLMFido: text of message " + Str_LongToText(current_) + " is cut short in " + GetPath(), 0,
                  LogCategory::Error);
    }
    ForgetHeaderSearch();
}

std::string VLMFido::ReadLine(TextPart part) {
    if (textOpen_ && part == TextPart::Body) return driver_->GetPlainLine(kShownWidth);
    return textOpen_ && part == TextPart::Header ? driver_->GetControlLine(kShownWidth) : std::string();
}

std::size_t VLMFido::ReadBlock(std::span<char> buffer, TextPart part) {
    std::size_t count = 0;
    while (part == TextPart::Body && count < buffer.size() && !EndOfPart(part)) {
        const char c = driver_->GetChar();
        // The control mark is replaced in blocks, so a caller does not take part of the text for a
        // control line.
        buffer[count++] = c == kKludgeMark ? kKludgeStandIn : c;
    }
    return count;
}

void VLMFido::SetPos(std::int32_t position, TextPart) { driver_->SetTextPos(position); }

std::int32_t VLMFido::GetPos(TextPart part) { return part == TextPart::Search ? 0 : driver_->GetTextPos(); }

// A text that was not opened counts as ended, which lets reading loops stop at once.
bool VLMFido::EndOfPart(TextPart) { return !textOpen_ || driver_->EndOfText(); }

}  // namespace vlm
