/*
 * Stores and reads the messages of one board in a Hudson base, where all boards share five files.
 * MSGHDR.BBS, MSGIDX.BBS and MSGTOIDX.BBS run in parallel, so one record number finds a message in
 * each, while its text is a run of blocks in MSGTXT.BBS. Reading goes from the sorted places_
 * through Land, which sets record_, to LoadHeader, which fills stored_, and then to LoadText.
 * StoreNew writes the text, then the header and index records, then the counts in MSGINFO.BBS.
 * That order lets a later lock recognise a message whose writer stopped halfway and finish it.
 */
#include "areas/fido/hudson_driver.h"

#include <algorithm>
#include <array>

#include "areas/fido/msg_strings.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Bounds both sides: AddText cuts a new text at 64 blocks of 255 characters, 16320 in all, and
// LoadText stops after 64 blocks even if a header claims more.
constexpr int kMostBlocksInMessage = 64;
constexpr std::size_t kLongestText = kMostBlocksInMessage * HudsonTextBlock::kCapacity;

// The bits are places in HudsonHeaderRec::attributes. The netmail and export bits are not among
// them, since StoreNew sets those itself from the kind of area and the export flag.
constexpr MsgFormat kFormat{.longestName = HudsonName::kCapacity,
                            .longestSubject = decltype(HudsonHeaderRec::subject)::kCapacity,
                            .longestText = kLongestText,
                            .endsLastLine = true,
                            .bits = {.isPrivate = 0x0008,
                                     .crash = 0x0800,
                                     .received = 0x0010,
                                     .sent = 0x0200,
                                     .fileAttached = 0x0400,
                                     .killSent = 0x0100,
                                     .local = 0x0040,
                                     .fileRequest = 0x8000,
                                     .receiptRequest = 0x1000,
                                     .isReceipt = 0x4000,
                                     .auditRequest = 0x2000,
                                     .deleted = HudsonHeaderRec::kDeleted}};

struct BaseFile {
    std::string_view name;
    std::int64_t recordSize;
};

// The values index kFiles, the names from FileNames and the opened files alike, so the order here
// must be that of kFiles.
enum FileIndex : std::size_t { kInfo, kHeaders, kIndex, kToIndex, kTexts };

constexpr std::array kFiles = std::to_array<BaseFile>({{"MSGINFO.BBS", kSizeOf<HudsonInfoRec>},
                                                       {"MSGHDR.BBS", kSizeOf<HudsonHeaderRec>},
                                                       {"MSGIDX.BBS", kSizeOf<HudsonIndexRec>},
                                                       {"MSGTOIDX.BBS", kSizeOf<HudsonName>},
                                                       {"MSGTXT.BBS", kSizeOf<HudsonTextBlock>}});
constexpr const char* kLastReadFile = "LastRead.Bbs";
// Offset 406, the first byte behind the one record of MSGINFO.BBS.
constexpr std::int64_t kLockByte = sizeof(HudsonInfoRec);

constexpr int kBoardDigits = 3;
// Block numbers are stored in 16 bits. A message may start at block 65280 at the latest, and with
// its 64 blocks it then ends at 65343, still below 65536.
constexpr int kMostBlocksInBase = 65280;

// Copies only what a caller may change. Number, board, text blocks and read count stay as they are
// in the record, so that StoreHeader can lay new fields over a stored header. The record has no
// room for points, which is why LoadHeader gives them as 0.
void PutFields(const MsgHeader& header, HudsonHeaderRec& record) {
    record.replyTo = static_cast<std::uint16_t>(header.replyTo);
    record.nextReply = static_cast<std::uint16_t>(header.nextReply);
    record.destinationNet = header.destination.net;
    record.destinationNode = header.destination.node;
    record.originNet = header.origin.net;
    record.originNode = header.origin.node;
    record.destinationZone = static_cast<Byte>(header.destination.zone);
    record.originZone = static_cast<Byte>(header.origin.zone);
    record.cost = header.cost;
    record.attributes = static_cast<std::uint16_t>(header.attributes);
    record.time = header.time;
    record.date = header.date;
    record.recipient = header.recipient;
    record.sender = header.sender;
    record.subject = header.subject;
}

// At least one, which may be empty.
std::string BlocksOf(std::string_view text) {
    std::string blocks;
    // Each pass takes up to 255 characters and appends a whole 256-byte block, length byte
    // included. 600 characters give blocks of 255, 255 and 90. An empty text still passes once and
    // gives one block of length 0.
    do {
        const HudsonTextBlock block(text);
        blocks.append(BytesOf(block).data(), sizeof block);
        text.remove_prefix(block.size());
    } while (!text.empty());
    return blocks;
}

}  // namespace

HudsonDriver::HudsonDriver() : IndexedDriver(kFormat, kLockByte) {}

// "007C:\BASE" gives board 7 and the directory "C:\BASE\". The board is not checked here; Open and
// the last-read methods do that.
void HudsonDriver::SetPath(std::string_view path) {
    board_ = MsgStr_TextToInt(path.substr(0, kBoardDigits));
    // substr throws when it starts beyond the end, hence the minimum for a path of fewer than
    // three characters.
    directory_ = MsgStr_AddBackslash(path.substr(std::min<std::size_t>(kBoardDigits, path.size())));
}

std::vector<std::string> HudsonDriver::FileNames() const {
    std::vector<std::string> names;
    for (const BaseFile& baseFile : kFiles) names.push_back(directory_ + std::string(baseFile.name));
    return names;
}

// Goes by file names, so it works without an open base. MSGINFO.BBS must be exactly one record
// long and the three parallel files must hold equally many records; of MSGTXT.BBS only the
// presence counts. If some files are there and others not, the base is inconsistent, not missing.
HudsonDriver::FileState HudsonDriver::CheckFiles() const {
    std::array<std::int32_t, kFiles.size()> sizes{};
    // A missing file has size -1, which keeps it apart from an empty one.
    std::ranges::transform(FileNames(), sizes.begin(), MsgFile_SizeOf);
    const auto missing = std::ranges::count(sizes, -1);
    if (missing == std::ssize(sizes)) return FileState::Missing;
    const auto records = [&](FileIndex index) { return sizes.at(index) / kFiles.at(index).recordSize; };
    const bool consistent = missing == 0 && sizes[kInfo] == kSizeOf<HudsonInfoRec> &&
                            records(kIndex) == records(kHeaders) && records(kToIndex) == records(kHeaders);
    return consistent ? FileState::Consistent : FileState::Inconsistent;
}

MsgStatus HudsonDriver::Open() {
    Close();
    if (!HasBoard()) return MsgStatus::NoSuchBoard;
    const std::vector<std::string> names = FileNames();
    // Files that are all empty are a base that another port is just making.
    if (std::ranges::all_of(names, [](const std::string& name) { return MsgFile_SizeOf(name) <= 0; })) {
        if (const MsgStatus status = Create(0, 0); Failed(status)) return status;
    }
    if (!std::ranges::all_of(names, MsgFile_Exists)) return MsgStatus::Inconsistent;
    MsgStatus status = OpenFiles(names);
    if (!Failed(status) && CheckFiles() != FileState::Consistent) {
        // The files also disagree while someone writes a message, and after he was killed at it. The lock waits for
        // the one and mends the other; where it cannot, as on a full disk, the other messages can still be read.
        static_cast<void>(Lock());
        if (CheckFiles() != FileState::Consistent && !UncountedHeader()) status = MsgStatus::Inconsistent;
        // Does no harm if the lock was not obtained, since unlocking an unlocked base succeeds.
        Unlock();
    }
    // Reads the counts again after any mending, and has the index loaded anew at the first move.
    if (!Failed(status)) status = ReadBaseHeader(true);
    if (Failed(status)) Close();
    return status;
}

// Both limits are ignored, as a Hudson base has no place for them. The highest number starts at 0,
// so the first message gets number 1.
MsgStatus HudsonDriver::Create(std::int32_t, std::int32_t) {
    if (!MsgFile_MakeDir(directory_)) return MsgStatus::NoDirectory;
    const HudsonInfoRec info{.lowestNumber = 1};
    return CreateFiles(FileNames(), BytesOf(info));
}

MsgStatus HudsonDriver::ReadBaseHeader(bool newFiles) {
    const auto info = MsgFile_ReadRecord<HudsonInfoRec>(file(kInfo), 0);
    if (!info) return MsgStatus::NoHudsonInfo;
    info_ = *info;
    // No file has -1 records, so the next Land is sure to load the index.
    if (newFiles) indexedRecords_ = -1;
    return MsgStatus::Ok;
}

std::int32_t HudsonDriver::GetHighNum() { return Failed(ReadBaseHeader(false)) ? 0 : info_.highestNumber.get(); }

std::int32_t HudsonDriver::GetMsgCount() { return Failed(ReadBaseHeader(false)) ? 0 : GetTotalMsgs(); }

std::int32_t HudsonDriver::GetIndexCount() const {
    // For a missing file, -1 divided by 3 is 0, so the count is then 0 too.
    return static_cast<std::int32_t>(MsgFile_SizeOf(FileNames()[kIndex]) / kSizeOf<HudsonIndexRec>);
}

HudsonBoardWords HudsonDriver::GetBoardHighNums() const {
    HudsonBoardWords highest{};
    const auto index = MsgFile_Reset(FileNames()[kIndex], platform::OpenMode::Read);
    if (!index) return highest;
    for (const HudsonIndexRec& entry : MsgFile_ReadRecords<HudsonIndexRec>(*index)) {
        // A deleted entry has the number 0xFFFF, which would win every comparison below. A board
        // outside 1 to 200 has no word in the result, and at() would throw for it.
        if (entry.number == HudsonIndexRec::kDeleted || !IsBoard(entry.board)) continue;
        LeU16& number = highest.at(entry.board - 1U);
        number = std::max(number.get(), entry.number.get());
    }
    return highest;
}

HudsonBoardWords HudsonDriver::ReadLastReadRecord(std::int32_t user) const {
    HudsonBoardWords numbers{};
    const MsgStatus status =
        MsgFile_ReadAt(directory_ + kLastReadFile, BytesOf(numbers), user * kSizeOf<HudsonBoardWords>);
    // A read that fails may have filled part of the array, so fresh zeros are returned instead.
    return Failed(status) ? HudsonBoardWords{} : numbers;
}

std::int32_t HudsonDriver::GetLastRead(std::int32_t user) {
    return HasBoard() ? ReadLastReadRecord(user).at(static_cast<std::size_t>(board_ - 1)).get() : 0;
}

// Writes just the word of this board, so the user's marks on other boards stay. For user 2 and
// board 7 the record starts at 800, the file is extended to 1200 and the word goes to 812.
MsgStatus HudsonDriver::SetLastRead(std::int32_t user, std::int32_t number) {
    if (!HasBoard()) return MsgStatus::NoSuchBoard;
    const std::string name = directory_ + kLastReadFile;
    const std::int64_t start = user * kSizeOf<HudsonBoardWords>;
    if (const MsgStatus status = MsgFile_Extend(name, start + kSizeOf<HudsonBoardWords>); Failed(status)) return status;
    const LeU16 stored = static_cast<std::uint16_t>(number);
    return MsgFile_WriteAt(name, BytesOf(stored), start + (board_ - 1) * kSizeOf<LeU16>);
}

// Measures the open file, where CheckFiles goes by name. A partly written record at the end is not
// counted.
std::int32_t HudsonDriver::RecordCount(std::size_t fileIndex) {
    return static_cast<std::int32_t>(file(fileIndex).Size() / kFiles.at(fileIndex).recordSize);
}

bool HudsonDriver::RecordCountsAgree() {
    return RecordCount(kIndex) == RecordCount(kHeaders) && RecordCount(kToIndex) == RecordCount(kHeaders);
}

void HudsonDriver::AddPlace(Place place) {
    // places_ must stay sorted by number for the binary searches in NumberAfter and NumberBefore.
    // Equal numbers keep the order in which they were added.
    places_.insert(std::ranges::upper_bound(places_, place.number, {}, &Place::number), place);
}

void HudsonDriver::LoadIndex() {
    places_.clear();
    indexedRecords_ = 0;
    // indexedRecords_ is the number of the current record during the loop and the length of the
    // index after it. It must count the skipped entries too, because a place holds the record
    // number in the whole base, not within the board.
    for (const HudsonIndexRec& entry : MsgFile_ReadRecords<HudsonIndexRec>(file(kIndex))) {
        if (entry.number != HudsonIndexRec::kDeleted && entry.board == board_) {
            AddPlace({entry.number, indexedRecords_});
        }
        ++indexedRecords_;
    }
}

// The index is read anew when it has grown, and when the chosen entry no longer says what it said.
template <typename Choose>
std::optional<std::int32_t> HudsonDriver::Land(Choose choose) {
    if (indexedRecords_ != RecordCount(kIndex)) LoadIndex();
    auto chosen = choose();
    if (chosen != places_.end()) {
        const auto entry = MsgFile_ReadRecord<HudsonIndexRec>(file(kIndex), chosen->record * kSizeOf<HudsonIndexRec>);
        if (!entry || entry->number != chosen->number) {
            LoadIndex();
            // LoadIndex has rebuilt the vector, so the old iterator is no longer valid and the
            // choice must be made again.
            chosen = choose();
        }
    }
    if (chosen == places_.end()) return std::nullopt;
    // LoadHeader and Rewrite find the message by record_, so it must change together with the
    // number returned. When nothing is found it keeps its old value.
    record_ = chosen->record;
    return chosen->number;
}

std::optional<std::int32_t> HudsonDriver::NumberAfter(std::int32_t number) {
    // The number asked for need not exist: with messages 3, 7 and 9, both 7 and 8 lead to 9.
    return Land([&] { return std::ranges::upper_bound(places_, number, {}, &Place::number); });
}

std::optional<std::int32_t> HudsonDriver::NumberBefore(std::int32_t number) {
    return Land([&] {
        const auto next = std::ranges::lower_bound(places_, number, {}, &Place::number);
        // Nothing lies before the first place, and Land takes the end to mean that there is no
        // such message.
        return next == places_.begin() ? places_.end() : std::prev(next);
    });
}

void HudsonDriver::SeekFirst(std::int32_t number) {
    IndexedDriver::SeekFirst(number);
    // With no message at or after the number, the one before it is taken.
    if (!SeekFound()) SeekPrev();
}

void HudsonDriver::SetPosition(std::int32_t position) {
    const auto header = MsgFile_ReadRecord<HudsonHeaderRec>(file(kHeaders), position * kSizeOf<HudsonHeaderRec>);
    if (!header) return MoveTo(std::nullopt);
    // Must come before the move, since LoadHeader reads the record named here. The board is not
    // compared, so a position may lead to a message of another board.
    record_ = position;
    MoveTo(header->number.get());
}

void HudsonDriver::FindToFirst(std::string_view name, std::string_view alias) {
    searchedRecords_ = 0;
    IndexedDriver::FindToFirst(name, alias);
}

// Walks MSGTOIDX.BBS instead of the headers, as its records are much smaller. A received or
// deleted message has a marker there in place of the name.
void HudsonDriver::FindToNext() {
    while (const auto name = MsgFile_ReadRecord<HudsonName>(file(kToIndex), searchedRecords_ * kSizeOf<HudsonName>)) {
        // Counted on before any test, so that the next call continues behind a hit and does not
        // find it again.
        const std::int32_t record = searchedRecords_++;
        if (!IsSought(*name)) continue;
        SetPosition(record);
        // The index holds only a name, so the header has the last word on whether the message can
        // be read and is still unreceived.
        if (!Failed(ReadHeader()) && !IsReceived()) return;
    }
    MoveTo(std::nullopt);
}

std::optional<MsgHeader> HudsonDriver::LoadHeader(std::int32_t number) {
    const auto record = MsgFile_ReadRecord<HudsonHeaderRec>(file(kHeaders), record_ * kSizeOf<HudsonHeaderRec>);
    // The record may hold another message by now, if the base was packed since the index was read.
    // The number tells.
    if (!record || record->number != number) return std::nullopt;
    // Kept for LoadText, which takes the blocks from it, and for StoreHeader and Remove, which
    // write it back changed.
    stored_ = *record;
    return MsgHeader{.sender = stored_.sender.str(),
                     .recipient = stored_.recipient.str(),
                     .subject = stored_.subject.str(),
                     .date = stored_.date.str(),
                     .time = stored_.time.str(),
                     .origin = {stored_.originZone, stored_.originNet, stored_.originNode, 0},
                     .destination = {stored_.destinationZone, stored_.destinationNet, stored_.destinationNode, 0},
                     .attributes = stored_.attributes,
                     .cost = stored_.cost,
                     .replyTo = stored_.replyTo,
                     .nextReply = stored_.nextReply,
                     .fingerprint = stored_.firstBlock};
}

// Needs the header loaded first. If a block cannot be read, the text gathered so far stays in the
// result and the status says that it was cut short.
MsgStatus HudsonDriver::LoadText(std::string& text) {
    for (int n = 0; n < std::min<int>(stored_.blockCount, kMostBlocksInMessage); ++n) {
        const auto block =
            MsgFile_ReadRecord<HudsonTextBlock>(file(kTexts), (stored_.firstBlock + n) * kSizeOf<HudsonTextBlock>);
        if (!block) return MsgStatus::TextCutShort;
        text += block->view();
    }
    return MsgStatus::Ok;
}

void HudsonDriver::SetDateText(std::string_view date) {
    // Padding comes first so that the separators fall on fixed places: "1/05/94" becomes
    // "01/05/94" and then "01-05-94". An empty date becomes "00-00-00".
    std::string text = MsgStr_PadLeft(date, '0', decltype(HudsonHeaderRec::date)::kCapacity);
    text[2] = text[5] = '-';
    IndexedDriver::SetDateText(text);
}

void HudsonDriver::SetTimeText(std::string_view time) {
    // "9.30" becomes "09:30", and an empty time "00:00".
    std::string text = MsgStr_PadLeft(time, '0', decltype(HudsonHeaderRec::time)::kCapacity);
    text[2] = ':';
    IndexedDriver::SetTimeText(text);
}

void HudsonDriver::BeginNew() {
    constexpr std::string_view kBlank = "* Blank *";
    newText_.clear();
    stored_ = {};
    // The export flag does not carry over from one message to the next, so SetWriteFlag has to
    // follow the start of each message.
    toExport_ = false;
    SetDateText("");
    SetTimeText("");
    SetSender(kBlank);
    SetRecipient(kBlank);
    SetSubject(kBlank);
}

// Text beyond the limit is dropped without an error. The subtraction cannot wrap, because newText_
// never grows past kLongestText.
void HudsonDriver::AddText(std::string_view text) { newText_ += text.substr(0, kLongestText - newText_.size()); }

// Keeps the three parallel files in step for one record, whether new or rewritten. The header
// keeps the true recipient and number; only the index records get the markers. Deletion is tested
// last, so it wins over received.
void HudsonDriver::WriteRecords(MsgFileChange& change, std::int32_t record, const HudsonHeaderRec& header) {
    HudsonName name = header.recipient;
    HudsonIndexRec entry{header.number, header.board};
    if ((header.attributes & kFormat.bits.received) != 0) name = "* Received *";
    if ((header.attributes & HudsonHeaderRec::kDeleted) != 0) {
        name = "* Deleted *";
        entry.number = HudsonIndexRec::kDeleted;
    }
    change.Write(file(kHeaders), record * kSizeOf<HudsonHeaderRec>, BytesOf(header));
    change.Write(file(kToIndex), record * kSizeOf<HudsonName>, BytesOf(name));
    change.Write(file(kIndex), record * kSizeOf<HudsonIndexRec>, BytesOf(entry));
}

// The export lists are rows of 16-bit header record numbers, counted from 0.
MsgStatus HudsonDriver::AppendExportRecord(std::string_view fileName, std::int32_t record) const {
    const LeU16 stored = static_cast<std::uint16_t>(record);
    return MsgFile_Append(directory_ + std::string(fileName), BytesOf(stored));
}

// The text is in its file already.
MsgStatus HudsonDriver::CommitNewest(MsgFileChange& change, std::int32_t record, const HudsonHeaderRec& header) {
    // Works on a copy, so that info_ still has the old counts if a write fails.
    HudsonInfoRec info = info_;
    info.highestNumber = header.number;
    ++info.messageCount;
    ++info.boardCounts.at(header.board - 1U);

    WriteRecords(change, record, header);
    // The counts follow the header. If the writer stops between the two, the last header has the
    // number highestNumber + 1, and UncountedHeader knows it by that.
    change.Write(file(kInfo), 0, BytesOf(info));
    for (std::size_t index = 0; index < kFiles.size(); ++index) change.Note(MsgFile_Commit(file(index)));
    const bool net = (header.attributes & HudsonHeaderRec::kNetmailToExport) != 0;
    const bool echo = (header.attributes & HudsonHeaderRec::kEchomailToExport) != 0;
    // The export list names the message only after all its records are written, so that no tosser
    // is sent to a record that failed.
    if ((net || echo) && !change.failed())
        change.Note(AppendExportRecord(net ? "NETMAIL.BBS" : "ECHOMAIL.BBS", record));
    if (!change.failed()) info_ = info;
    return change.Commit();
}

// The last header, if its writer has not got as far as counting it. Only its own index records may be missing.
std::optional<HudsonHeaderRec> HudsonDriver::UncountedHeader() {
    const std::int32_t last = RecordCount(kHeaders) - 1;
    const auto endsThere = [&](FileIndex index) {
        return RecordCount(index) == last || RecordCount(index) == last + 1;
    };
    if (last < 0) return std::nullopt;
    const auto header = MsgFile_ReadRecord<HudsonHeaderRec>(file(kHeaders), last * kSizeOf<HudsonHeaderRec>);
    const bool uncounted = header && header->number == info_.highestNumber + 1 && IsBoard(header->board);
    return uncounted && endsThere(kIndex) && endsThere(kToIndex) ? header : std::nullopt;
}

MsgStatus HudsonDriver::FinishInterruptedChange() {
    auto header = UncountedHeader();
    if (!header) return MsgStatus::Ok;
    // Other programs write the text last. Without its own, the message would show that of the next one.
    if (header->firstBlock + header->blockCount > RecordCount(kTexts)) header->attributes |= HudsonHeaderRec::kDeleted;
    // The index records are about to be written again, perhaps as deleted, so places_ can no
    // longer be relied on.
    indexedRecords_ = -1;
    MsgFileChange change;
    // Writes the header over itself, adds the index records that are missing and counts the
    // message, just as its own writer would have done.
    return CommitNewest(change, RecordCount(kHeaders) - 1, *header);
}

MsgDriver::StoreResult HudsonDriver::StoreNew() {
    if (!RecordCountsAgree()) return {MsgStatus::Inconsistent};
    const std::int32_t record = RecordCount(kHeaders);
    const std::int32_t firstBlock = RecordCount(kTexts);
    // The number must stay below 0xFFFF, which marks deleted entries, so 65534 is the last one.
    // The record number has the same limit, as the export lists hold it in 16 bits.
    if (firstBlock > kMostBlocksInBase || std::max(info_.highestNumber + 1, record) >= HudsonIndexRec::kDeleted) {
        return {MsgStatus::BaseFull};
    }

    // Closes the last line. If the text already fills all 64 blocks, nothing is added.
    if (lineOpen()) AddText("\r");
    const std::string blocks = BlocksOf(newText_);
    const bool net = areaKind() == MsgAreaKind::Net;
    const bool exported = toExport_ && areaKind() != MsgAreaKind::Local;
    // Set on the message header before PutFields copies its attributes into the record. A local
    // area never gets an export bit.
    SetAttrBits(HudsonHeaderRec::kNetmail, net);
    SetAttrBits(HudsonHeaderRec::kNetmailToExport, exported && net);
    SetAttrBits(HudsonHeaderRec::kEchomailToExport, exported && !net);

    stored_ = {.number = static_cast<std::uint16_t>(info_.highestNumber + 1),
               .firstBlock = static_cast<std::uint16_t>(firstBlock),
               .blockCount = static_cast<std::uint16_t>(blocks.size() / sizeof(HudsonTextBlock)),
               .board = static_cast<Byte>(board_)};
    PutFields(header(), stored_);

    MsgFileChange change;
    // The text goes first, so that a header never points at blocks still to be written.
    change.Write(file(kTexts), firstBlock * kSizeOf<HudsonTextBlock>, blocks);
    if (const MsgStatus status = CommitNewest(change, record, stored_); Failed(status)) return {status};

    record_ = record;
    // Adds the message to places_ only if they covered the index right up to this record.
    // Otherwise the lengths differ, and the next Land loads the index again.
    if (indexedRecords_ == record) AddPlace({stored_.number, indexedRecords_++});
    return {MsgStatus::Ok, stored_.number};
}

// Writes over the record at record_ in all three parallel files. The files keep their length and
// the counts in MSGINFO.BBS stay.
MsgStatus HudsonDriver::Rewrite(const HudsonHeaderRec& header) {
    MsgFileChange change;
    WriteRecords(change, record_, header);
    return change.Commit();
}

MsgStatus HudsonDriver::StoreHeader(const MsgHeader& header) {
    // Starts from the stored record, so number, board, text blocks and read count survive.
    HudsonHeaderRec record = stored_;
    PutFields(header, record);
    return Rewrite(record);
}

MsgStatus HudsonDriver::Remove() {
    HudsonHeaderRec record = stored_;
    record.attributes |= HudsonHeaderRec::kDeleted;
    const MsgStatus status = Rewrite(record);
    // The index keeps its length, so Land would not reload it for this; the place has to be taken
    // out by hand. Another program notices the deletion when the entry no longer has the number it
    // remembers.
    if (!Failed(status)) std::erase_if(places_, [&](const Place& place) { return place.record == record_; });
    return status;
}

}  // namespace vlm
