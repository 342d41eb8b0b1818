#include "areas/fido/jam_driver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "areas/fido/msg_strings.h"
#include "foundation/io/dos_names.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr MsgFormat kFormat{.longestName = 65,
                            .longestSubject = 100,
                            .hasReplyNext = true,
                            .bits = {.isPrivate = 0x00004,
                                     .crash = 0x00100,
                                     .received = 0x00008,
                                     .sent = 0x00010,
                                     .fileAttached = 0x02000,
                                     .killSent = 0x00020,
                                     .local = 0x00001,
                                     .fileRequest = 0x01000,
                                     .receiptRequest = 0x10000,
                                     .isReceipt = 0,
                                     .auditRequest = 0x20000,
                                     .deleted = JamHeaderRec::kDeleted}};

enum FileIndex : std::size_t { kHeaders, kTexts, kIndex };

constexpr std::int64_t kLockByte = 0;
constexpr std::size_t kTextBufferSize = 4000;
constexpr int kLongestAddress = 128;

std::uint32_t TypeBit(MsgAreaKind kind) {
    if (kind == MsgAreaKind::Local) return JamHeaderRec::kTypeLocal;
    return kind == MsgAreaKind::Echo ? JamHeaderRec::kTypeEcho : JamHeaderRec::kTypeNet;
}

void PutFields(const MsgHeader& header, JamHeaderRec& record) {
    record.attributes = header.attributes;
    record.replyTo = header.replyTo;
    record.firstReply = header.nextReply;
    record.nextReply = header.replyNext;
    // The field is wider than the interface.
    if (header.cost != static_cast<std::uint16_t>(record.cost)) record.cost = header.cost;
}

void TakeSubfield(const JamSubfield& field, MsgHeader& header) {
    const auto address = [&] { return FidoAddr_Parse(Str_Left(field.data, kLongestAddress)).address; };
    const bool isSubject = field.id == JamField::Subject ||
                           (field.id == JamField::AttachedFile && (header.attributes & kFormat.bits.fileAttached)) ||
                           (field.id == JamField::RequestedFile && (header.attributes & kFormat.bits.fileRequest));
    if (isSubject) header.subject = Str_Left(field.data, kFormat.longestSubject);
    if (field.id == JamField::OriginAddress) header.origin = address();
    if (field.id == JamField::DestinationAddress) header.destination = address();
    if (field.id == JamField::Sender) header.sender = Str_Left(field.data, kFormat.longestName);
    if (field.id == JamField::Recipient) header.recipient = Str_Left(field.data, kFormat.longestName);
}

auto FindUser(const std::vector<JamLastReadRec>& records, std::int32_t user) {
    return std::ranges::find_if(records, [&](const JamLastReadRec& record) { return record.userId == user; });
}

}  // namespace

JamDriver::JamDriver() : IndexedDriver(kFormat, kLockByte), spill_(kTextBufferSize) {}

MsgStatus JamDriver::Open() {
    Close();
    MsgStatus status = OpenFiles(std::array{path_ + ".jhr", path_ + ".jdt", path_ + ".jdx"});
    if (!Failed(status)) status = ReadBaseHeader(true);
    if (Failed(status)) Close();
    return status;
}

void JamDriver::Close() {
    IndexedDriver::Close();
    spill_.Discard();
}

MsgStatus JamDriver::Create(std::int32_t, std::int32_t) {
    if (!MsgFile_MakeDir(Dos_ExtractDir(path_))) return MsgStatus::NoDirectory;
    const JamBaseRec base{.created = Date_Now()};
    return CreateFiles(std::array{path_ + ".jhr", path_ + ".jlr", path_ + ".jdt", path_ + ".jdx"}, BytesOf(base));
}

MsgStatus JamDriver::ReadBaseHeader(bool) {
    const auto base = MsgFile_ReadRecord<JamBaseRec>(file(kHeaders), 0);
    if (!base) return MsgStatus::ReadFault;
    if (base->signature != kJamSignature || base->baseNumber < 0) return MsgStatus::Inconsistent;
    base_ = *base;
    return MsgStatus::Ok;
}

std::int32_t JamDriver::GetHighNum() {
    return Saturate32(file(kIndex).Size() / kSizeOf<JamIndexRec> + base_.baseNumber - 1);
}

std::int32_t JamDriver::GetMsgCount() { return Failed(ReadBaseHeader(false)) ? 0 : base_.activeMessages.get(); }

std::int32_t JamDriver::GetLastRead(std::int32_t user) {
    const auto users = MsgFile_Reset(path_ + ".jlr", platform::OpenMode::Read);
    if (!users) return 0;
    const auto records = MsgFile_ReadRecords<JamLastReadRec>(*users);
    const auto own = FindUser(records, user);
    return own == records.end() ? 0 : own->highestRead.get();
}

MsgStatus JamDriver::SetLastRead(std::int32_t user, std::int32_t number) {
    auto users = MsgFile_Reset(path_ + ".jlr", platform::OpenMode::OpenOrCreate);
    if (!users) return StatusOf(users.error());
    const auto records = MsgFile_ReadRecords<JamLastReadRec>(*users);
    const auto own = FindUser(records, user);
    JamLastReadRec record{user, user, number, number};
    if (own == records.end()) return StatusOf(users->Append(BytesOf(record)));
    record.userCrc = own->userCrc;
    return MsgFile_BlockWrite(*users, BytesOf(record), (own - records.begin()) * kSizeOf<JamLastReadRec>);
}

std::int64_t JamDriver::IndexOffset(std::int64_t number) const {
    return (number - base_.baseNumber) * kSizeOf<JamIndexRec>;
}

std::optional<JamIndexRec> JamDriver::EntryOf(std::int64_t number) {
    if (number < base_.baseNumber) return std::nullopt;
    const auto entry = MsgFile_ReadRecord<JamIndexRec>(file(kIndex), IndexOffset(number));
    return entry && entry->headerOffset >= 0 && entry->recipientCrc != kJamNoCrc ? entry : std::nullopt;
}

std::optional<std::int32_t> JamDriver::NumberAfter(std::int32_t number) {
    const std::int32_t highest = GetHighNum();
    for (number = std::max(number, base_.baseNumber - 1); number < highest;) {
        if (EntryOf(++number)) return number;
    }
    return std::nullopt;
}

std::optional<std::int32_t> JamDriver::NumberBefore(std::int32_t number) {
    for (number = std::min(number - 1, GetHighNum()); number >= std::max(base_.baseNumber.get(), 1); --number) {
        if (EntryOf(number)) return number;
    }
    return std::nullopt;
}

std::optional<MsgHeader> JamDriver::LoadHeader(std::int32_t number) {
    const auto entry = EntryOf(number);
    const auto record = entry ? MsgFile_ReadRecord<JamHeaderRec>(file(kHeaders), entry->headerOffset) : std::nullopt;
    if (!record || entry->headerOffset < kSizeOf<JamBaseRec> || record->signature != kJamSignature) return std::nullopt;
    loadedNumber_ = number;
    entry_ = *entry;
    stored_ = *record;
    subfields_ =
        JamSubfields::Parse(MsgFile_ReadUpTo(file(kHeaders), entry_.headerOffset + kSizeOf<JamHeaderRec>,
                                             std::min<std::int64_t>(stored_.subfieldLength, JamSubfields::kMostBytes)));

    const DateTime written = Julian_SecsToDateTime(stored_.written);
    MsgHeader header{.date = MsgStr_DateText(written),
                     .time = MsgStr_ApplyTemplate(written, "HH:II"),
                     .attributes = stored_.attributes,
                     .cost = static_cast<std::uint16_t>(stored_.cost),
                     .replyTo = stored_.replyTo,
                     .nextReply = stored_.firstReply,
                     .replyNext = stored_.nextReply,
                     .arrived = stored_.processed,
                     .fingerprint = static_cast<std::uint32_t>(entry_.headerOffset.get())};
    for (const JamSubfield& field : subfields_.all()) TakeSubfield(field, header);
    return header;
}

MsgStatus JamDriver::LoadText(std::string& text) {
    const std::string body = MsgFile_ReadUpTo(file(kTexts), stored_.textOffset, stored_.textLength);
    text = subfields_.KludgeLines() + body;
    return std::ssize(body) == stored_.textLength ? MsgStatus::Ok : MsgStatus::TextCutShort;
}

bool JamDriver::IsUnreadMail() {
    const auto entry = EntryOf(GetMsgNum());
    if (!entry || std::ranges::count(soughtNames(), entry->recipientCrc.get(), Jam_Crc) == 0) return false;
    return !Failed(ReadHeader()) && !IsReceived() && std::ranges::any_of(subfields_.all(), [&](const auto& field) {
        return field.id == JamField::Recipient && IsSought(field.data);
    });
}

void JamDriver::BeginNew() {
    newSubfields_ = {};
    newText_.clear();
    spill_.Discard();
    spillStatus_ = MsgStatus::Ok;
    const DosTime now = DosTime_Now();
    SetDateText(MsgStr_DosDateText(now));
    SetTimeText(MsgStr_DosTimeText(now));
}

void JamDriver::AddText(std::string_view text) {
    newText_ += text;
    if (newText_.size() > kTextBufferSize) SpillText();
}

void JamDriver::SpillText() {
    if (!spill_.isOpen() && !Failed(spillStatus_)) {
        spillStatus_ = spill_.Open(MsgFile_TempName(Dos_ExtractDir(path_)), platform::OpenMode::CreateNew);
    }
    if (spill_.isOpen()) spill_.BlockWrite(newText_);
    newText_.clear();
}

void JamDriver::AppendText(MsgFileChange& change) {
    change.Note(spillStatus_);
    if (spill_.isOpen()) {
        change.Note(spill_.Flush());
        spill_.Seek(0);
        std::array<char, kTextBufferSize> piece{};
        while (const std::size_t count = spill_.BlockRead(piece)) change.Append(file(kTexts), {piece.data(), count});
        if (spill_.FilePos() != spill_.FileSize()) change.Note(MsgStatus::ReadFault);
        spill_.Discard();
    }
    change.Append(file(kTexts), newText_);
}

void JamDriver::AddFieldSubfields() {
    const auto addText = [&](JamField id, const std::string& text) {
        if (!text.empty()) newSubfields_.Add(id, text);
    };
    const auto addAddress = [&](JamField id, const FidoAddr& address) {
        if (address != FidoAddr{}) newSubfields_.Add(id, FidoAddr_ToText(address));
    };
    addText(JamField::Recipient, GetRecipient());
    addText(JamField::Sender, GetSender());
    addText(IsFileReq() ? JamField::RequestedFile : JamField::Subject, GetSubject());
    addAddress(JamField::DestinationAddress, GetDestAddr());
    addAddress(JamField::OriginAddress, GetOrigAddr());
}

MsgStatus JamDriver::CommitCounted(MsgFileChange& change, int activeChange) {
    JamBaseRec base = base_;
    ++base.modifications;
    base.activeMessages = std::max(0, Saturate32(std::int64_t{base.activeMessages} + activeChange));
    change.Write(file(kHeaders), 0, BytesOf(base));
    if (!change.failed()) base_ = base;
    return change.Commit();
}

MsgDriver::StoreResult JamDriver::StoreNew() {
    if (GetHighNum() == std::numeric_limits<std::int32_t>::max()) return {MsgStatus::BaseFull};
    if (lineOpen()) AddText("\r\n");
    SetAttrBits(TypeBit(areaKind()), true);
    AddFieldSubfields();
    const std::string subfields = newSubfields_.Bytes();
    JamHeaderRec record{.subfieldLength = static_cast<std::uint32_t>(subfields.size()),
                        .msgIdCrc = newSubfields_.CrcOf(JamField::MsgId),
                        .replyCrc = newSubfields_.CrcOf(JamField::ReplyId),
                        .written = Julian_DateTimeToSecs(MsgStr_ParseDate(GetDateText(), GetTimeText())),
                        .processed = Date_Now(),
                        .number = GetHighNum() + 1,
                        .textOffset = file(kTexts).Size()};
    PutFields(header(), record);
    const JamIndexRec entry{Jam_Crc(GetRecipient()), file(kHeaders).Size()};

    MsgFileChange change;
    AppendText(change);
    record.textLength = file(kTexts).Size() - record.textOffset;
    // In one write, for the programs that walk from header to header.
    change.Append(file(kHeaders), Record_Bytes(record) + subfields);
    change.Write(file(kIndex), IndexOffset(record.number), BytesOf(entry));
    return {CommitCounted(change, 1), record.number};
}

MsgStatus JamDriver::StoreHeader(const MsgHeader& header) {
    JamHeaderRec record = stored_;
    PutFields(header, record);
    return MsgFile_BlockWrite(file(kHeaders), BytesOf(record), entry_.headerOffset);
}

MsgStatus JamDriver::Remove() {
    JamHeaderRec record = stored_;
    record.attributes |= JamHeaderRec::kDeleted;
    const JamIndexRec entry{kJamNoCrc, entry_.headerOffset};
    MsgFileChange change;
    change.Write(file(kHeaders), entry.headerOffset, BytesOf(record));
    change.Write(file(kIndex), IndexOffset(loadedNumber_), BytesOf(entry));
    return CommitCounted(change, -1);
}

}  // namespace vlm
