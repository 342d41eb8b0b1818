/*
 * Keeps a message base in three files: the messages in .SQD, an index sorted by id in .SQI and the
 * last-read numbers in .SQL. base_ and index_ mirror the files; Refresh rereads the header and
 * reloads the index when the header differs. LoadHeader sets id_, frame_ and message_, on which
 * LoadText, StoreHeader and Remove depend, while the text of a new message gathers in newText_
 * until StoreNew. Storing and deleting mark the base as changing, write frames and index, and put
 * the new base header last.
 */
#include "areas/fido/squish_driver.h"

#include <algorithm>
#include <array>
#include <limits>

#include "areas/fido/msg_strings.h"
#include "foundation/io/dos_names.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/drives.h"

namespace vlm {
namespace {

constexpr std::size_t kLongestText = 34000;
constexpr MsgFormat kFormat{.longestName = 34, .longestSubject = 71, .hasCost = false, .longestText = kLongestText};
constexpr std::size_t kData = 0;
constexpr std::size_t kIndex = 1;
constexpr std::int64_t kLockByte = 0;

constexpr int kLongestBaseName = 77;
constexpr std::size_t kShortestBaseHeader = offsetof(SquishBaseRec, reserved);
constexpr std::size_t kLongestBaseHeader = 356;

SquishStamp StampOf(DosTime packed) {
    return {static_cast<std::uint16_t>(packed >> 16U), static_cast<std::uint16_t>(packed)};
}

DosTime PackedTime(SquishStamp stamp) { return (DosTime{stamp.date} << 16U) | stamp.time; }

std::int32_t IdOf(const SquishIndexRec& entry) { return entry.id; }

std::int64_t IndexOffset(std::size_t place) { return static_cast<std::int64_t>(place) * kSizeOf<SquishIndexRec>; }

// As much of the header as the base has room for.
std::span<const char> StoredBytes(const SquishBaseRec& base) {
    return BytesOf(base).first(std::min<std::size_t>(base.length, sizeof base));
}

// All but the dates, which a message keeps for good.
void PutFields(const MsgHeader& header, SquishMsgRec& record) {
    record.attributes = header.attributes;
    MsgStr_ToAsciiz(header.sender, record.sender);
    MsgStr_ToAsciiz(header.recipient, record.recipient);
    MsgStr_ToAsciiz(header.subject, record.subject);
    record.origin = header.origin;
    record.destination = header.destination;
    record.replyTo = header.replyTo;
    record.replies.front() = header.nextReply;
}

SquishMsgRec NewRecord(const MsgHeader& header) {
    SquishMsgRec record;
    PutFields(header, record);
    record.written = StampOf(DosTime_Pack(MsgStr_ParseDate(header.date, header.time)));
    record.arrived = StampOf(DosTime_Now());
    MsgStr_ToAsciiz(MsgStr_FidoDateText(header.date, header.time), record.dateText);
    return record;
}

}  // namespace

SquishDriver::SquishDriver() : IndexedDriver(kFormat, kLockByte) {}

// Shifts by four bits for each letter and folds the top four bits back into bits 4 to 7, so that
// the early letters of a long name still count. "Ab" gives 0x61, then 0x610 + 0x62 = 0x672. Bit 31
// is cleared at the end.
std::uint32_t SquishDriver::Hash(std::string_view name) {
    std::uint32_t hash = 0;
    for (const char c : name) {
        hash = (hash << 4U) + static_cast<unsigned char>(MsgStr_LowerChar(c));
        hash |= (hash & 0xF0000000U) >> 24U;
    }
    return hash & 0x7FFFFFFFU;
}

void SquishDriver::SetPath(std::string_view path) {
    const std::string full = platform::FullPath(path);
    path_ = Dos_ExtractDir(full) + Dos_ExtractBase(Dos_ExtractName(full));
}

MsgStatus SquishDriver::Open() {
    Close();
    if (!MsgFile_Reset(path_ + ".SQI")) return MsgStatus::NoSquishIndex;
    MsgStatus status = OpenFiles(std::array{path_ + ".SQD", path_ + ".SQI"});
    if (!Failed(status)) status = ReadBaseHeader(true);
    if (Failed(status)) Close();
    // Readers can do with broken chains, a tosser cannot.
    if (isOpen() && base_.changeMark == SquishBaseRec::kChanging && Lock()) Unlock();
    return status;
}

MsgStatus SquishDriver::Create(std::int32_t maxMessages, std::int32_t keepDays) {
    if (isOpen()) return MsgStatus::AlreadyOpen;
    if (!MsgFile_MakeDir(Dos_ExtractDir(path_))) return MsgStatus::NoDirectory;
    // An empty base is its header alone, so the first frame will start at 256. nextId 1 makes
    // GetHighNum answer 0, and a negative maxMessages becomes 0, which is no limit.
    SquishBaseRec base{.length = sizeof(SquishBaseRec),
                       .nextId = 1,
                       .endOfFile = sizeof(SquishBaseRec),
                       .maxMessages = static_cast<std::uint32_t>(std::max(maxMessages, 0)),
                       .keepDays = static_cast<std::uint16_t>(std::clamp(keepDays, 0, 0xFFFF)),
                       .frameHeaderLength = sizeof(SquishFrameRec)};
    MsgStr_ToAsciiz(Str_Left(path_, kLongestBaseName), base.baseName);
    return CreateFiles(std::array{path_ + ".SQD", path_ + ".SQI", path_ + ".SQL"}, BytesOf(base));
}

MsgStatus SquishDriver::ReadBaseHeader(bool newFiles) {
    SquishBaseRec base;
    if (MsgFile_ReadUpTo(file(kData), 0, sizeof base).copy(BytesOf(base).data(), sizeof base) < kShortestBaseHeader) {
        return MsgStatus::ReadFault;
    }
    // A length of zero is taken as this program's own size: 256 for the base header, 28 for a
    // frame header.
    if (base.length == 0) base.length = sizeof base;
    if (base.frameHeaderLength == 0) base.frameHeaderLength = sizeof(SquishFrameRec);
    if (base.length < kShortestBaseHeader || base.length > kLongestBaseHeader ||
        base.frameHeaderLength < sizeof(SquishFrameRec)) {
        return MsgStatus::BadHeaderLength;
    }
    // Whoever writes or deletes a message changes this header last.
    if (newFiles || !std::ranges::equal(StoredBytes(base), StoredBytes(base_))) {
        // The index and the free list belong to one state of the header, so both are dropped when
        // it differs. After a change of our own base_ already equals the file, and index_ is kept.
        base_ = base;
        freeList_.reset();
        LoadIndex();
    }
    return MsgStatus::Ok;
}

void SquishDriver::LoadIndex() {
    index_ = MsgFile_ReadRecords<SquishIndexRec>(file(kIndex));
    // RemoveAt shifts entries down without shortening the file, so those beyond messageCount are
    // leftovers. If there are too few, IndexIsWhole fails, and StoreNew and RemoveAt refuse to
    // work.
    if (index_.size() > base_.messageCount) index_.resize(base_.messageCount);
}

std::int32_t SquishDriver::GetHighNum() {
    return Refresh() ? std::max(0, Saturate32(std::int64_t{base_.nextId} - 1)) : 0;
}

std::int32_t SquishDriver::GetMsgCount() { return Refresh() ? Saturate32(base_.messageCount) : 0; }

std::int32_t SquishDriver::GetLastRead(std::int32_t user) {
    Le32 id;
    return Failed(MsgFile_ReadAt(path_ + ".SQL", BytesOf(id), user * kSizeOf<Le32>)) ? 0 : id.get();
}

MsgStatus SquishDriver::SetLastRead(std::int32_t user, std::int32_t number) {
    const Le32 id = number;
    return MsgFile_WriteAt(path_ + ".SQL", BytesOf(id), user * kSizeOf<Le32>);
}

// A binary search, which needs the ids in ascending order; StoreNew refuses an id that would break
// it.
std::optional<std::size_t> SquishDriver::PlaceOf(std::int32_t id) const {
    const auto entry = std::ranges::lower_bound(index_, id, {}, IdOf);
    if (entry == index_.end() || entry->id != id) return std::nullopt;
    return entry - index_.begin();
}

std::int32_t SquishDriver::GetCurNum() {
    const auto place = PlaceOf(GetMsgNum());
    return place ? static_cast<std::int32_t>(*place) + 1 : 0;
}

// The number itself need not exist: with ids 3 and 7, the one after 4 is 7, and NumberBefore gives
// 3.
std::optional<std::int32_t> SquishDriver::NumberAfter(std::int32_t number) {
    if (!Refresh()) return std::nullopt;
    const auto entry = std::ranges::upper_bound(index_, number, {}, IdOf);
    return entry == index_.end() ? std::nullopt : std::optional(IdOf(*entry));
}

std::optional<std::int32_t> SquishDriver::NumberBefore(std::int32_t number) {
    if (!Refresh()) return std::nullopt;
    const auto entry = std::ranges::lower_bound(index_, number, {}, IdOf);
    return entry == index_.begin() ? std::nullopt : std::optional(IdOf(*std::prev(entry)));
}

void SquishDriver::FindToFirst(std::string_view name, std::string_view alias) {
    // The hashes change without a trace in the base header.
    LoadIndex();
    IndexedDriver::FindToFirst(name, alias);
}

// The hashes are compared first, as they are already in memory. Different names can share a hash,
// so a match is still left to IndexedDriver to decide.
bool SquishDriver::IsUnreadMail() {
    const auto place = PlaceOf(GetMsgNum());
    return place && std::ranges::count(soughtNames(), index_[*place].recipientHash.get(), Hash) > 0 &&
           IndexedDriver::IsUnreadMail();
}

std::optional<MsgHeader> SquishDriver::LoadHeader(std::int32_t number) {
    const auto place = Refresh() ? PlaceOf(number) : std::nullopt;
    if (!place) return std::nullopt;
    const auto frame =
        SquishFrames(file(kData), base_).ReadFrameHeaderAt(index_[*place].frame, SquishFrameType::Message);
    // The message must fit its frame and have room for its 238-byte record and the control
    // information; otherwise LoadText would start behind the end.
    if (!frame || frame->record.messageLength > frame->record.frameLength ||
        frame->record.messageLength < kSizeOf<SquishMsgRec> + frame->record.controlLength) {
        return std::nullopt;
    }
    const auto message =
        MsgFile_ReadRecord<SquishMsgRec>(file(kData), std::int64_t{frame->offset} + base_.frameHeaderLength);
    if (!message) return std::nullopt;

    // Set only once everything has been read, so that after a failed load the three still belong
    // to the same message.
    id_ = number;
    frame_ = *frame;
    message_ = *message;
    return MsgHeader{.sender = MsgStr_FromAsciiz(message_.sender),
                     .recipient = MsgStr_FromAsciiz(message_.recipient),
                     .subject = MsgStr_FromAsciiz(message_.subject),
                     .date = MsgStr_DosDateText(PackedTime(message_.written)),
                     .time = MsgStr_DosTimeText(PackedTime(message_.written)),
                     .origin = message_.origin,
                     .destination = message_.destination,
                     .attributes = message_.attributes,
                     .replyTo = message_.replyTo,
                     .nextReply = message_.replies.front(),
                     .arrived = Julian_DosTimeToSecs(PackedTime(message_.arrived)),
                     .fingerprint = frame_.offset};
}

// Skips the record and the control information: with messageLength 500 and controlLength 60 it
// reads bytes 298 to 499 of the message, 202 in all. A short read still hands over what was there,
// with TextCutShort.
MsgStatus SquishDriver::LoadText(std::string& text) {
    const std::int64_t start = kSizeOf<SquishMsgRec> + frame_.record.controlLength;
    const std::int64_t end = std::min<std::int64_t>(frame_.record.messageLength, sizeof(SquishMsgRec) + kLongestText);
    const std::string bytes =
        MsgFile_ReadUpTo(file(kData), start + frame_.offset + base_.frameHeaderLength, end - start);
    // The frame of a deleted message may hold someone else's by now.
    if (!Refresh() || !PlaceOf(id_)) return MsgStatus::NoMessage;
    text = MsgStr_FromAsciiz(bytes);
    return std::ssize(bytes) < end - start ? MsgStatus::TextCutShort : MsgStatus::Ok;
}

// Text beyond 34000 characters is dropped without notice. The subtraction cannot wrap, because
// newText_ never grows past that limit.
void SquishDriver::AddText(std::string_view text) { newText_ += text.substr(0, kLongestText - newText_.size()); }

// The smallest one that is longer than `length`.
std::optional<SquishFrame> SquishDriver::FindFreeFrame(const SquishFrames& frames, std::uint32_t length) {
    if (!freeList_) freeList_ = frames.LoadFreeList();
    std::optional<SquishFrame> best;
    // For a length of 300 and rooms of 300, 900 and 512 this picks 512, as an exact fit is passed
    // over.
    for (const SquishFrame& frame : *freeList_) {
        const std::uint32_t room = frame.record.frameLength;
        if (room > length && (!best || room < best->record.frameLength)) best = frame;
    }
    const bool linksHold =
        best && (best->record.next == 0 || frames.ReadFrameHeaderAt(best->record.next, SquishFrameType::Free));
    // UnlinkFrame would have to change the successor, so a frame whose successor cannot be read is
    // not used. The message then goes to the end of the file.
    if (!linksHold) return std::nullopt;
    freeList_.reset();
    return best;
}

// Marks the file but not base_, so that the header which CommitWithBaseHeader writes from a copy
// of base_ takes the mark away again.
void SquishDriver::MarkAsChanging(MsgFileChange& change) {
    const LeU16 mark = SquishBaseRec::kChanging;
    change.Write(file(kData), offsetof(SquishBaseRec, changeMark), BytesOf(mark));
}

// Chains the messages anew as the index lists them. The room of the free frames is left to the tosser's pack.
MsgStatus SquishDriver::FinishInterruptedChange() {
    if (base_.changeMark != SquishBaseRec::kChanging) return MsgStatus::Ok;
    LoadIndex();
    if (!IndexIsWhole()) return MsgStatus::IndexNotLoaded;
    SquishBaseRec base = base_;
    base.changeMark = 0;
    // With the ends at zero, the first LinkFrame starts the message chain and each later one
    // appends to it.
    base.firstFrame = base.lastFrame = base.firstFreeFrame = base.lastFreeFrame = 0;
    SquishFrames frames(file(kData), base);
    MsgFileChange change;
    std::vector<SquishIndexRec> kept;
    for (const SquishIndexRec& entry : index_) {
        // A deletion leaves its own entry, or a second copy of one that it has moved.
        const auto frame = frames.ReadFrameHeaderAt(entry.frame, SquishFrameType::Message);
        // Deleting 6 from 5, 6, 7, 8 first leaves 5, 7, 8, 8 in the index, and the second 8 is
        // dropped here. This also keeps the ids ascending for PlaceOf.
        if (!frame || (!kept.empty() && IdOf(entry) <= IdOf(kept.back()))) continue;
        frames.LinkFrame(change, *frame);
        change.Write(file(kIndex), IndexOffset(kept.size()), BytesOf(entry));
        kept.push_back(entry);
    }
    base.highestMessage = base.messageCount = static_cast<std::uint32_t>(kept.size());
    const MsgStatus status = CommitWithBaseHeader(change, base);
    if (!Failed(status)) index_ = std::move(kept);
    freeList_.reset();
    return status;
}

MsgStatus SquishDriver::CommitWithBaseHeader(MsgFileChange& change, const SquishBaseRec& base) {
    // The header goes last because it takes back the mark and brings the new chain ends and
    // message count into force.
    change.Write(file(kData), 0, StoredBytes(base));
    if (!change.failed()) base_ = base;
    return change.Commit();
}

MsgDriver::StoreResult SquishDriver::StoreNew() {
    platform::File& data = file(kData);
    const std::int32_t id = Saturate32(base_.nextId);
    if (!IndexIsWhole()) return {MsgStatus::IndexNotLoaded};
    if (id == std::numeric_limits<std::int32_t>::max()) return {MsgStatus::BaseFull};
    // A wrong endOfFile would put the new frame over the header or beyond the data, and an id not
    // above the last one would break the search in PlaceOf.
    if (base_.endOfFile < base_.length || std::int64_t{base_.endOfFile} > data.Size() ||
        base_.lastFrame >= base_.endOfFile || id <= (index_.empty() ? 0 : IdOf(index_.back()))) {
        return {MsgStatus::Inconsistent};
    }

    // The closing NUL counts in the length: 100 characters make 238 + 101 = 339 bytes. A text of
    // the full 34000 characters gets none.
    AddText({"\0", 1});
    const auto length = static_cast<std::uint32_t>(sizeof(SquishMsgRec) + newText_.size());
    // The chain ends are changed in this copy, so base_ stays as it was if a write fails.
    SquishBaseRec base = base_;
    SquishFrames frames(data, base);
    MsgFileChange change;
    MarkAsChanging(change);
    SquishFrame frame{base.endOfFile, {.frameLength = length, .messageLength = length}};
    if (const auto free = FindFreeFrame(frames, length)) {
        frames.UnlinkFrame(change, *free);
        frame.offset = free->offset;
        // The frame keeps its whole room, which exceeds the message, so that none of it is lost
        // when the frame is freed again.
        frame.record.frameLength = free->record.frameLength;
    } else {
        base.endOfFile += std::int64_t{base.frameHeaderLength} + length;
    }

    const SquishMsgRec record = NewRecord(header());
    const std::int64_t start = std::int64_t{frame.offset} + base.frameHeaderLength;
    change.Write(data, start, BytesOf(record));
    change.Write(data, start + kSizeOf<SquishMsgRec>, newText_);
    frames.LinkFrame(change, frame);
    const SquishIndexRec entry{frame.offset, id, Hash(header().recipient)};
    change.Write(file(kIndex), IndexOffset(index_.size()), BytesOf(entry));
    base.highestMessage = ++base.messageCount;
    ++base.nextId;
    if (const MsgStatus status = CommitWithBaseHeader(change, base); Failed(status)) return {status};
    // Must come before Purge, since RemoveAt refuses while index_ and messageCount differ. A purge
    // that fails does not undo the store.
    index_.push_back(entry);
    Purge();
    return {MsgStatus::Ok, id};
}

void SquishDriver::Purge() {
    // With skipCount 2, maxMessages 100 and 101 messages, the third one goes. A limit of 0 never
    // enters the loop, and a failed removal ends it, as the next round would meet the same
    // message.
    while (base_.skipCount < base_.maxMessages && index_.size() > base_.maxMessages) {
        if (Failed(RemoveAt(base_.skipCount))) break;
    }
}

MsgStatus SquishDriver::StoreHeader(const MsgHeader& header) {
    const auto place = PlaceOf(id_);
    if (!place) return MsgStatus::NoMessage;
    SquishMsgRec record = message_;
    PutFields(header, record);
    SquishIndexRec entry = index_[*place];
    entry.recipientHash = (header.attributes & kFormat.bits.received) != 0 ? 0 : Hash(header.recipient);

    // Neither the chains nor the count change, so the base is not marked and its header is not
    // written.
    MsgFileChange change;
    change.Write(file(kData), std::int64_t{frame_.offset} + base_.frameHeaderLength, BytesOf(record));
    change.Write(file(kIndex), IndexOffset(*place), BytesOf(entry));
    if (!change.failed()) index_[*place] = entry;
    return change.Commit();
}

MsgStatus SquishDriver::Remove() {
    // Looked up anew, because a place shifts when an earlier message is deleted, while the id
    // stays.
    const auto place = PlaceOf(id_);
    return place ? RemoveAt(*place) : MsgStatus::NoMessage;
}

MsgStatus SquishDriver::RemoveAt(std::size_t place) {
    if (!IndexIsWhole()) return MsgStatus::IndexNotLoaded;
    SquishBaseRec base = base_;
    SquishFrames frames(file(kData), base);
    auto frame = frames.ReadFrameHeaderAt(index_[place].frame, SquishFrameType::Message);
    if (!frame) return MsgStatus::Inconsistent;
    // From the file, which has the hashes as other ports left them.
    const std::int64_t laterSize = IndexOffset(index_.size() - place - 1);
    // With 100 entries and place 2, 97 entries of 12 bytes are read from offset 36, to be written
    // back at 24. This comes before the mark, so a short read leaves the base untouched.
    const std::string laterEntries = MsgFile_ReadUpTo(file(kIndex), IndexOffset(place + 1), laterSize);
    if (std::ssize(laterEntries) != laterSize) return MsgStatus::ReadFault;

    freeList_.reset();
    MsgFileChange change;
    MarkAsChanging(change);
    frames.UnlinkFrame(change, *frame);
    // UnlinkFrame and LinkFrame choose the chain by the type, so it must change between the two
    // calls.
    frame->record.type = SquishFrameType::Free;
    frames.LinkFrame(change, *frame);
    change.Write(file(kIndex), IndexOffset(place), laterEntries);
    base.highestMessage = --base.messageCount;
    const MsgStatus status = CommitWithBaseHeader(change, base);
    if (!Failed(status)) index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(place));
    return status;
}

}  // namespace vlm
