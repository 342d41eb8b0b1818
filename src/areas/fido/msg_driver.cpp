#include "areas/fido/msg_driver.h"

#include <algorithm>
#include <utility>

#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kDateLength = 8;
constexpr int kTimeLength = 5;
constexpr int kLongestSoughtName = 35;

std::string NodeText(FidoAddr address) {
    address.point = 0;
    return FidoAddr_ToText(address);
}

// Numbers are given anew by a pack, and in a *.MSG area as soon as the last file is gone.
bool IsSameMessage(const MsgHeader& a, const MsgHeader& b) {
    return a.sender == b.sender && a.recipient == b.recipient && a.subject == b.subject && a.date == b.date &&
           a.time == b.time && a.fingerprint == b.fingerprint;
}

MsgHeader WithChanges(MsgHeader stored, const MsgHeader& before, const MsgHeader& after) {
    const auto takeChanged = [&](auto... fields) {
        ((stored.*fields = before.*fields == after.*fields ? stored.*fields : after.*fields), ...);
    };
    takeChanged(&MsgHeader::sender, &MsgHeader::recipient, &MsgHeader::subject, &MsgHeader::date, &MsgHeader::time,
                &MsgHeader::origin, &MsgHeader::destination, &MsgHeader::cost, &MsgHeader::replyTo,
                &MsgHeader::nextReply, &MsgHeader::replyNext);
    const std::uint32_t changedBits = before.attributes ^ after.attributes;
    stored.attributes = (stored.attributes & ~changedBits) | (after.attributes & changedBits);
    return stored;
}

}  // namespace

void MsgDriver::Close() {
    ForgetMessage();
    number_ = 0;
    found_ = false;
}

void MsgDriver::ForgetMessage() {
    header_ = {};
    headerAsRead_.reset();
    reader_ = MsgTextReader();
    text_.clear();
    writing_ = false;
}

void MsgDriver::MoveTo(std::optional<std::int32_t> number) {
    found_ = number.has_value();
    if (!found_) return;
    number_ = *number;
    headerAsRead_.reset();
}

void MsgDriver::SeekFirst(std::int32_t number) {
    number_ = std::max(number, 1);
    headerAsRead_.reset();
    MoveTo(NumberAfter(number_ - 1));
}

void MsgDriver::FindToFirst(std::string_view name, std::string_view alias) {
    const auto normalized = [](std::string_view text) {
        return Str_Left(MsgStr_UpCase(MsgStr_TrimChar(text, ' ')), kLongestSoughtName);
    };
    soughtNames_ = {normalized(name), normalized(alias)};
    number_ = 0;
    headerAsRead_.reset();
    FindToNext();
}

void MsgDriver::FindToNext() {
    do {
        SeekNext();
    } while (found_ && !IsUnreadMail());
}

bool MsgDriver::IsUnreadMail() { return !Failed(ReadHeader()) && !IsReceived() && IsSought(header_.recipient); }

bool MsgDriver::IsSought(std::string_view recipient) const {
    return std::ranges::count(soughtNames_, MsgStr_UpCase(recipient)) > 0;
}

MsgStatus MsgDriver::ReadHeader() {
    ForgetMessage();
    if (found_) headerAsRead_ = LoadHeader(number_);
    if (!headerAsRead_) return MsgStatus::NoMessage;
    header_ = *headerAsRead_;
    return MsgStatus::Ok;
}

MsgStatus MsgDriver::StartText() {
    text_.clear();
    const MsgStatus status = headerAsRead_ ? LoadText(text_) : MsgStatus::NoMessage;
    reader_ = ScanText();
    return status;
}

template <typename Change>
MsgStatus MsgDriver::ChangeCurrent(Change change) {
    if (!headerAsRead_) return MsgStatus::NoMessage;
    if (!BeginChange()) return MsgStatus::LockRefused;
    const auto stored = LoadHeader(number_);
    const bool isThere = stored && IsSameMessage(*stored, *headerAsRead_);
    const MsgStatus status = isThere ? change(*stored) : MsgStatus::NoMessage;
    if (!isThere) {
        // What has the number now is another message, which only a new positioning may change.
        headerAsRead_.reset();
        MoveTo(std::nullopt);
    }
    EndChange();
    return status;
}

MsgStatus MsgDriver::RewriteHeader() {
    return ChangeCurrent([&](const MsgHeader& stored) {
        const MsgStatus status = StoreHeader(WithChanges(stored, *headerAsRead_, header_));
        // A format may keep less than the setters were given.
        if (!Failed(status)) headerAsRead_ = LoadHeader(number_);
        if (!Failed(status) && headerAsRead_) header_ = *headerAsRead_;
        return status;
    });
}

MsgStatus MsgDriver::DeleteMsg() {
    if (!headerAsRead_ && (!found_ || Failed(ReadHeader()))) return MsgStatus::NoMessage;
    return ChangeCurrent([&](const MsgHeader& stored) {
        const MsgStatus status = (stored.attributes & format_.bits.deleted) != 0 ? MsgStatus::Ok : Remove();
        if (!Failed(status)) SetAttrBits(format_.bits.deleted, true);
        return status;
    });
}

void MsgDriver::StartNew() {
    ForgetMessage();
    found_ = lineOpen_ = false;
    newLength_ = 0;
    writing_ = true;
    BeginNew();
}

void MsgDriver::PutString(std::string_view text) {
    if (!writing_) return;
    for (const char c : text) {
        if (c != '\n' && c != kSoftReturn) lineOpen_ = c != '\r';
    }
    newLength_ += text.size();
    AddText(text);
}

void MsgDriver::PutLine(std::string_view text) {
    PutString(text);
    PutChar('\r');
}

void MsgDriver::PutKludge(std::string_view text) {
    if (lineOpen_) PutChar('\r');
    PutLine(text);
}

MsgStatus MsgDriver::WriteMsg() {
    if (!std::exchange(writing_, false)) return MsgStatus::NoMessage;
    if (const auto longest = LongestText(); longest && NewTextLength() > *longest) return MsgStatus::TextTooLong;
    if (!BeginChange()) return MsgStatus::LockRefused;
    const StoreResult result = StoreNew();
    EndChange();
    if (!Failed(result.status)) MoveTo(result.number);
    return result.status;
}

std::optional<std::size_t> MsgDriver::LongestText() const {
    return format_.longestText > 0 ? std::optional(format_.longestText) : std::nullopt;
}

void MsgDriver::PutAddressLines(std::string_view pointKeyword, const FidoAddr& address, const FidoAddr& other) {
    if (address.point != 0) PutKludge(kKludgeMark + std::string(pointKeyword) + std::to_string(address.point));
    if (other.zone != 0) {
        PutKludge(kKludgeMark + ("INTL " + NodeText(header_.destination)) + ' ' + NodeText(header_.origin));
    }
}

void MsgDriver::SetOrigAddr(const FidoAddr& address) {
    header_.origin = address;
    PutAddressLines("FMPT ", address, header_.destination);
}

void MsgDriver::SetDestAddr(const FidoAddr& address) {
    header_.destination = address;
    PutAddressLines("TOPT ", address, header_.origin);
}

void MsgDriver::SetSender(std::string_view name) { header_.sender = Str_Left(name, format_.longestName); }

void MsgDriver::SetRecipient(std::string_view name) { header_.recipient = Str_Left(name, format_.longestName); }

void MsgDriver::SetSubject(std::string_view text) { header_.subject = Str_Left(text, format_.longestSubject); }

void MsgDriver::SetDateText(std::string_view date) { header_.date = Str_Left(date, kDateLength); }

void MsgDriver::SetTimeText(std::string_view time) { header_.time = Str_Left(time, kTimeLength); }

void MsgDriver::SetAttrBits(std::uint32_t bits, bool on) {
    header_.attributes = on ? header_.attributes | bits : header_.attributes & ~bits;
}

}  // namespace vlm
