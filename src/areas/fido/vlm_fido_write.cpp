/*
 * Builds a new message in the driver and stores it. InitNew starts a draft, the setters and text
 * calls fill it, and WriteNew adds the attributes and closing lines before the driver writes it.
 * started_ guards this order: without a draft, text is ignored and WriteNew refuses. draft_
 * remembers what the closing lines and the recipient check depend on. Names, subjects and control
 * lines are forced onto one line, and body text may not begin a line with the control mark.
 */
#include <utility>

#include "areas/address.h"
#include "areas/entry_copy.h"
#include "areas/fido/msg_driver.h"
#include "areas/fido/msg_id.h"
#include "areas/fido/msg_strings.h"
#include "areas/fido/vlm_fido.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::string_view kTearLine = "--- Velmora 2.0";
constexpr std::string_view kEverybody = "All";

// The one-line form is parsed, so no line break reaches a name. The complaint is followed by the
// text that was refused.
std::optional<FidoRecipient> ParseOrLog(std::string_view text, std::string_view complaint) {
    const std::string line = Entry_OneLine(text);
    auto parsed = Addr_ParseFido(line);
    if (!parsed) Log_WriteUnit("VLM_FIDO", std::string(complaint) + line, kKeepPlaceholders, 0, LogCategory::Error);
    return parsed;
}

}  // namespace

bool VLMFido::InitNew() {
    if (!open_) return false;
    driver_->StartNew();
    StartEntry();
    draft_ = {};
    removed_.reset();
    // Only a default; a later SetDate for Created replaces it.
    SetDate(Date_Now(), DateKind::Created);
    return true;
}

void VLMFido::FinishEchoMail() {
    // This also sets hasRecipient, so WriteNew does not refuse echo mail for want of one.
    if (!draft_.hasRecipient) SetEchoRecipient("");
    // The origin line follows the sender's address if one was accepted, and otherwise the address
    // that belongs to the area's AKA number.
    const FidoAddr origin = draft_.hasSender
                                ? driver_->GetOrigAddr()
                                : FidoAka_Get(board(), area().akaNumber, AkaBy::Number).value_or(FidoAddr{});
    // Unlike FidoAddr_ToText, this writes the point 0 too.
    const std::string address = Addr_FidoText("", origin).substr(1);
    // Ends the last line if the writer did not, and otherwise leaves a blank one. Either way the
    // tear line starts a line of its own.
    WriteLine("", TextPart::Body);
    // The two lines must stay next to each other: reading accepts an origin line only directly
    // below a line that starts with "---".
    WriteLine(kTearLine, TextPart::Body);
    WriteLine(" * Origin: " + Entry_OneLine(board().globData.fidoOrigin) + " (" + address + ")", TextPart::Body);
}

void VLMFido::FinishNew() {
    const bool netmail = IsScrambled();
    driver_->SetAttrLocal(true);
    driver_->SetWriteFlag(true);
    driver_->SetAreaKind(netmail ? MsgAreaKind::Net : MsgAreaKind::Echo);
    if (netmail) {
        driver_->SetAttrPrivate(true);
        driver_->SetAttrKillSent(true);
    } else {
        FinishEchoMail();
    }
    // Must come last, as WriteLine drops the closing lines once started_ is false. It also keeps
    // them from being added twice.
    started_ = false;
}

bool VLMFido::WriteNew() {
    if (!started_) return false;
    FinishNew();
    // Net mail without an accepted recipient never reaches the driver.
    const MsgStatus status = draft_.hasRecipient ? driver_->WriteMsg() : MsgStatus::NoMessage;
    if (status == MsgStatus::TextTooLong) {
        Log_WriteUnit("VLM_FIDO",
                      "The message takes " + std::to_string(driver_->NewTextLength()) + " characters, " + GetPath() +
                          " holds at most " + std::to_string(driver_->LongestText().value_or(0)),
                      kKeepPlaceholders, 0, LogCategory::Error);
    }
    const bool stored = !Failed(status);
    if (stored) {
        current_ = driver_->GetMsgNum();
        // The text of the stored message has to be opened before it can be read.
        textOpen_ = false;
        ForgetHeaderSearch();
        // A tosser may have taken it away already.
        static_cast<void>(driver_->ReadHeader());
    }
    return ReportWrite("VLMFido", stored);
}

std::optional<std::int32_t> VLMFido::LongestText() const {
    const auto longest = driver_->LongestText();
    return longest ? std::optional(Saturate32(static_cast<std::int64_t>(*longest))) : std::nullopt;
}

std::optional<std::int32_t> VLMFido::MeasureNew() {
    // Where the format has no limit the draft is left untouched and can still be written.
    if (!started_ || !driver_->LongestText()) return std::nullopt;
    // The closing lines count towards the length, so they are added first. That ends the draft:
    // after a measurement WriteNew returns false, and the message must be built again.
    FinishNew();
    return Saturate32(static_cast<std::int64_t>(driver_->NewTextLength()));
}

bool VLMFido::CopyFrom(const CopyRequest& request) {
    AreaBase& source = request.source;
    const bool sameFormat = source.kind() == kind();
    const bool forwarded = CopyKeepsSender(request.kind);
    // The source gives its header lines and the address of its origin line only once its text is
    // open.
    source.OpenText();
    if (!sameFormat) SetExtLine("ORIG-TO", source.PeekLine(HeaderLine::To));
    // Left out only when the format is the same and the copy is a forwarded one.
    if (!sameFormat || !forwarded) SetExtLine("ORIG-FROM", source.GetFrom(false));
    if (forwarded) {
        SetFrom(Addr_UserFidoForArea(board(), request.user, area()));
        SetExtLine("FWD-BY", Addr_UserFido(board(), request.user));
    }
    return Entry_CopyCommon(*this, request);
}

// A target can be an area's name, the number of an AKA or a Fido address. An unknown area or AKA
// gives an empty text.
std::string VLMFido::UserAddress(const UserRec& user, std::string_view target) {
    if (target.starts_with('/')) {
        const auto named = Area_ReadAny(databases_, target);
        return named ? Addr_UserFidoForArea(board(), user, *named) : std::string();
    }
    if (const std::int32_t number = Str_TextToLong(target); number > 0) {
        const auto aka = FidoAka_Get(board(), number, AkaBy::Number);
        return aka ? Addr_FidoText(user.name, *aka) : std::string();
    }
    return Addr_UserFidoForText(board(), user, target);
}

std::string VLMFido::LocalAddress() { return Fido_MakeMsgId(board()); }

void VLMFido::SetFrom(std::string_view sender) {
    const auto parsed = ParseOrLog(sender, "Set_From: illegal Fido-Addr: ");
    // A refused sender changes nothing, so the origin line falls back on the area's address.
    if (!parsed) return;
    driver_->SetSender(parsed->name);
    driver_->SetOrigAddr(parsed->address);
    draft_.hasSender = true;
}

void VLMFido::SetNetRecipient(std::string_view recipient) {
    const auto parsed = ParseOrLog(recipient, "Set_To: illegal Fido-Addr: ");
    if (!parsed) return;
    driver_->SetRecipient(parsed->name);
    driver_->SetDestAddr(parsed->address);
    // An address alone, such as "@2:240/1", names nobody and does not count as a recipient.
    draft_.hasRecipient = !Str_Trim(parsed->name).empty();
}

void VLMFido::SetEchoRecipient(std::string_view recipient) {
    // "Alice Archer@2:240/5853.0" gives "Alice Archer"; without an @ the whole text is the name.
    const std::string name = Entry_OneLine(recipient.substr(0, recipient.find('@')));
    driver_->SetRecipient(Str_Trim(name).empty() ? kEverybody : name);
    draft_.hasRecipient = true;
}

void VLMFido::SetSubject(std::string_view text, bool restart) {
    // The header has room for one subject line, so continuations are ignored.
    if (restart) driver_->SetSubject(Entry_OneLine(text));
}

void VLMFido::SetDate(std::int32_t seconds, DateKind kind) {
    if (kind != DateKind::Created) return;
    const DateTime time = Date_Decode(seconds);
    driver_->SetDateText(MsgStr_DateText(time));
    driver_->SetTimeText(MsgStr_TimeText(time));
}

void VLMFido::SetPrio(std::int32_t priority) {
    // Zero does not take the attribute away again.
    if (priority > 0) driver_->SetAttrCrash(true);
}

void VLMFido::SetLine(HeaderLine line, std::string_view value) {
    // Net mail takes its recipient from To and echo mail from FidoTo. The other one is ignored, so
    // a caller may set both.
    if (line == HeaderLine::To && IsScrambled()) SetNetRecipient(value);
    if (line == HeaderLine::FidoTo && !IsScrambled()) SetEchoRecipient(value);
    if (line == HeaderLine::MsgId) PutHeaderLine("MSGID:", value);
    if (line == HeaderLine::ReplyId) PutHeaderLine("REPLY:", value);
    if (line == HeaderLine::Mailer) PutHeaderLine("PID:", value);
}

void VLMFido::SetExtLine(std::string_view name, std::string_view value) {
    PutHeaderLine("X-" + std::string(name) + ':', value);
}

void VLMFido::PutHeaderLine(std::string_view name, std::string_view value) {
    if (!value.empty()) WriteLine(kKludgeMark + std::string(name) + ' ' + Str_Trim(value), TextPart::Header);
}

// A control line in a caller's text would speak for the board, and a NUL would end the message.
void VLMFido::PutText(std::string_view text) {
    std::string safe;
    for (const char c : text) {
        if (c == '\0') continue;
        // Only a mark at the start of a line makes a control line; elsewhere it stays. atLineStart
        // outlives the call, so a mark that opens one block after a line end in the block before
        // is caught too.
        safe += c == kKludgeMark && draft_.atLineStart ? kKludgeStandIn : c;
        draft_.atLineStart = c == '\r' || c == '\n' || c == kSoftReturn;
    }
    driver_->PutString(safe);
}

void VLMFido::WriteLine(std::string_view text, TextPart part) {
    if (!started_ || part == TextPart::Search) return;
    if (part != TextPart::Header) return PutText(std::string(text) + '\r');
    // Control lines go past PutText, which would replace their mark. Being forced onto one line
    // keeps "a\r\1PID: forged" from becoming two.
    driver_->PutKludge(Entry_OneLine(text));
    draft_.atLineStart = true;
}

void VLMFido::WriteBlock(std::span<const char> bytes, TextPart part) {
    if (started_ && part == TextPart::Body) PutText({bytes.data(), bytes.size()});
}

}  // namespace vlm
