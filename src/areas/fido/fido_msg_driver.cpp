/*
 * Keeps a message area as a directory with one numbered file per message, a fixed header record
 * followed by text that a zero byte ends. A set of known numbers, filled by directory scans,
 * serves the steps from message to message. Loading a header also keeps the record, number and
 * text, and the later text load, header store and removal work on that loaded message. A new
 * message grows in a temporary file through BeginNew, AddText and StoreNew, and gets its number at
 * the end by a rename.
 */
#include "areas/fido/fido_msg_driver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "areas/fido/msg_strings.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/util/crc32.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr MsgFormat kFormat{.longestName = 35, .longestSubject = 71};
constexpr std::size_t kBufferSize = 4000;
constexpr int kControlLineWidth = 128;
constexpr std::int32_t kHighestNumber = std::numeric_limits<std::int32_t>::max();
constexpr platform::Millis kScanHoldsFor{2000};

struct DateTexts {
    std::string date;
    std::string time;
};

// Knows "15 Feb 95  09:30:00", "Wed 15 Feb 95 09:30" and "15-02-1995 09:30".
DateTexts ParseDateText(const FidoMsgHeader& record) {
    // Padding to the full field keeps the fixed positions below inside the string, even when the
    // text is short or empty.
    const std::string field = MsgStr_PadRight(MsgStr_FromAsciiz(record.dateText), ' ', sizeof record.dateText);
    const auto withMonthName = [&](std::size_t day, std::size_t time) {
        const std::string month = Str_LongToZeroText(MsgStr_MonthNumber(field.substr(day + 3, 3)), 2);
        return DateTexts{month + '-' + field.substr(day, 2) + '-' + field.substr(day + 7, 2), field.substr(time, 5)};
    };
    DateTexts texts{"09-06-89", "19:76"};
    if (Str_Trim(field).empty()) return texts;
    if (field[2] == ' ') {
        // Two blanks before the time put it at 11, one blank at 10. "15 Feb 95  09:30:00" gives
        // 02-15-95 and 09:30.
        texts = withMonthName(0, field[10] == ' ' ? 11 : 10);
    } else if (field[3] == ' ') {
        texts = withMonthName(4, 14);
    } else if (field[2] == '-') {
        texts = {field.substr(3, 3) + field.substr(0, 3) + field.substr(8, 2), field.substr(11, 5)};
    }
    // A day padded with a blank, as in " 5 Feb 95", would otherwise give "02- 5-95" instead of
    // 02-05-95.
    std::ranges::replace(texts.date, ' ', '0');
    std::ranges::replace(texts.time, ' ', '0');
    return texts;
}

// Leaves the part of the address as it is when the text is no number.
void TakeNumber(std::string_view text, LeU16& part) {
    const auto number = Str_ParseLong(text);
    // Without the range check 70000 would be stored as 4464.
    if (number && std::in_range<std::uint16_t>(*number)) part = static_cast<std::uint16_t>(*number);
}

void ParseZoneLine(std::string_view line, std::uint16_t defaultZone, MsgHeader& header) {
    const auto takeZone = [&](int word, FidoAddr& address) {
        const std::string text = MsgStr_Word(line, word);
        if (const auto colon = Str_Search(text, ":")) TakeNumber(text.substr(0, *colon), address.zone);
    };
    if (line.starts_with("INTL")) {
        // The destination stands first in this line, the origin second; a word without a colon
        // changes nothing.
        takeZone(2, header.destination);
        takeZone(3, header.origin);
    } else if (line.starts_with("MSGID:") && header.destination.zone == defaultZone) {
        // One address has to serve for both zones here, so it counts only while the destination
        // still has the default zone. An INTL line that set another zone earlier therefore wins.
        takeZone(2, header.destination);
        takeZone(2, header.origin);
    }
}

void ParsePointLine(std::string_view line, MsgHeader& header) {
    if (line.starts_with("TOPT")) TakeNumber(MsgStr_Word(line, 2), header.destination.point);
    if (line.starts_with("FMPT")) TakeNumber(MsgStr_Word(line, 2), header.origin.point);
}

// Some programs leave out the mark, so every line counts.
void ParseControlLines(std::string_view text, std::uint16_t defaultZone, MsgHeader& header) {
    for (MsgTextReader reader(text); !reader.EndOfText();) {
        // Asked before the line is read, because reading moves on. A line longer than 128
        // characters comes in pieces, and a later piece that happens to begin with "INTL" must not
        // count as a control line.
        const bool startsLine = !reader.wrapped();
        std::string line = MsgStr_UpCase(reader.GetTextLine(kControlLineWidth));
        if (!startsLine) continue;
        if (line.starts_with(kKludgeMark)) line.erase(0, 1);
        ParseZoneLine(line, defaultZone, header);
        ParsePointLine(line, header);
    }
}

// A link that does not fit is none.
std::uint16_t LinkTo(std::int32_t number) {
    return std::in_range<std::uint16_t>(number) ? static_cast<std::uint16_t>(number) : 0;
}

void PutFields(const MsgHeader& header, FidoMsgHeader& record) {
    MsgStr_ToAsciiz(header.sender, record.sender);
    MsgStr_ToAsciiz(header.recipient, record.recipient);
    MsgStr_ToAsciiz(header.subject, record.subject);
    // An unchanged date keeps its form and its seconds.
    if (const DateTexts stored = ParseDateText(record); stored.date != header.date || stored.time != header.time) {
        MsgStr_ToAsciiz(MsgStr_FidoDateText(header.date, header.time), record.dateText);
    }
    // Zone and point are not written here; LoadHeader takes them from the control lines of the
    // text.
    record.originNet = header.origin.net;
    record.originNode = header.origin.node;
    record.destinationNet = header.destination.net;
    record.destinationNode = header.destination.node;
    record.cost = header.cost;
    record.replyTo = LinkTo(header.replyTo);
    record.nextReply = LinkTo(header.nextReply);
    record.attributes = static_cast<std::uint16_t>(header.attributes);
}

}  // namespace

FidoMsgDriver::FidoMsgDriver() : MsgDriver(kFormat), newFile_(kBufferSize) {}

void FidoMsgDriver::SetPath(std::string_view path) {
    directory_ = MsgStr_AddBackslash(path);
    // Makes the next refresh scan the new directory, as the numbers still in the set belong to the
    // old one.
    scanned_.reset();
}

void FidoMsgDriver::Close() {
    MsgDriver::Close();
    newFile_.Discard();
    scanned_.reset();
}

MsgStatus FidoMsgDriver::Create(std::int32_t, std::int32_t) {
    return MsgFile_MakeDir(directory_) ? MsgStatus::Ok : MsgStatus::NoDirectory;
}

bool FidoMsgDriver::Exists() { return Dos_DirExists(directory_); }

// In small letters, as the tossers of the host look for it.
std::string FidoMsgDriver::FileOf(std::int32_t number) const { return directory_ + Str_LongToText(number) + ".msg"; }

void FidoMsgDriver::ScanDirectory() {
    numbers_.clear();
    for (const std::string& name : platform::FindNames(directory_ + "*.MSG")) {
        const auto number = Str_ParseLong(Dos_ExtractBase(name));
        // Files whose name is no positive number, such as other programs' notes, are no messages.
        if (number && *number > 0) numbers_.insert(*number);
    }
    scanned_ = platform::Monotonic();
}

// A scan at every step would make listing quadratic. In between it is enough to watch the end, where messages come.
void FidoMsgDriver::RefreshNumbers() {
    const bool lastIsGone = !numbers_.empty() && !MsgFile_Exists(FileOf(*numbers_.rbegin()));
    // A message that another program deletes from the middle can stay in the set until the scan is
    // more than two seconds old.
    if (!scanned_ || lastIsGone || platform::Monotonic() - *scanned_ > kScanHoldsFor) return ScanDirectory();
    // With 7 as the last known number this finds 8 and 9 and stops at a missing 10. An empty area
    // counts as ending at 1, so its first new message gets 2.
    std::int32_t last = numbers_.empty() ? 1 : *numbers_.rbegin();
    while (last < kHighestNumber && MsgFile_Exists(FileOf(last + 1))) numbers_.insert(++last);
}

std::int32_t FidoMsgDriver::GetHighNum() {
    RefreshNumbers();
    return numbers_.empty() ? 1 : *numbers_.rbegin();
}

std::int32_t FidoMsgDriver::GetMsgCount() {
    // Scans each time, since a count is wrong as soon as a file in the middle is gone.
    ScanDirectory();
    return static_cast<std::int32_t>(numbers_.size());
}

std::int32_t FidoMsgDriver::GetLastRead(std::int32_t user) {
    LeU16 number;
    // Each user has a slot of two bytes, so user 3 is at offset 6. A failed read counts as nothing
    // read yet.
    return Failed(MsgFile_ReadAt(directory_ + "LastRead", BytesOf(number), user * kSizeOf<LeU16>)) ? 0 : number.get();
}

MsgStatus FidoMsgDriver::SetLastRead(std::int32_t user, std::int32_t number) {
    const LeU16 stored = LinkTo(number);
    return MsgFile_WriteAt(directory_ + "LastRead", BytesOf(stored), user * kSizeOf<LeU16>);
}

std::optional<std::int32_t> FidoMsgDriver::NumberAfter(std::int32_t number) {
    RefreshNumbers();
    // The number itself need not exist: with 2, 5 and 9 in the set, the one after 6 is 9 and the
    // one before it is 5.
    const auto next = numbers_.upper_bound(number);
    return next == numbers_.end() ? std::nullopt : std::optional(*next);
}

std::optional<std::int32_t> FidoMsgDriver::NumberBefore(std::int32_t number) {
    RefreshNumbers();
    const auto next = numbers_.lower_bound(number);
    return next == numbers_.begin() ? std::nullopt : std::optional(*std::prev(next));
}

std::optional<MsgHeader> FidoMsgDriver::LoadHeader(std::int32_t number) {
    newFile_.Discard();
    const auto file = MsgFile_Reset(FileOf(number), platform::OpenMode::Read);
    const auto record = file ? MsgFile_ReadRecord<FidoMsgHeader>(*file, 0) : std::nullopt;
    if (!record) return std::nullopt;
    // Set only after the record was read, so a failed load leaves the message loaded before in
    // place.
    loadedNumber_ = number;
    record_ = *record;
    loadedText_ = MsgStr_FromAsciiz(MsgFile_ReadUpTo(*file, sizeof record_, platform::kMaxFileSize));

    DateTexts written = ParseDateText(record_);
    MsgHeader header{.sender = Str_Left(MsgStr_FromAsciiz(record_.sender), kFormat.longestName),
                     .recipient = Str_Left(MsgStr_FromAsciiz(record_.recipient), kFormat.longestName),
                     .subject = Str_Left(MsgStr_FromAsciiz(record_.subject), kFormat.longestSubject),
                     .date = std::move(written.date),
                     .time = std::move(written.time),
                     .origin = {defaultZone_, record_.originNet, record_.originNode, 0},
                     .destination = {defaultZone_, record_.destinationNet, record_.destinationNode, 0},
                     .attributes = record_.attributes,
                     .cost = record_.cost,
                     .replyTo = record_.replyTo,
                     .nextReply = record_.nextReply,
                     // A renumbering tosser gives the number to the next file, which may have the same header.
                     .fingerprint = Str_Crc32(loadedText_)};
    ParseControlLines(loadedText_, defaultZone_, header);
    return header;
}

MsgStatus FidoMsgDriver::LoadText(std::string& text) {
    // Comes from the same reading as the header, so LoadHeader must have succeeded first.
    text = loadedText_;
    return MsgStatus::Ok;
}

void FidoMsgDriver::BeginNew() {
    newFile_.Discard();
    newName_ = MsgFile_TempName(directory_);
    // A failure is not reported here: the file stays closed, AddText does nothing and StoreNew
    // returns the reason.
    if (newName_.empty() || Failed(newFile_.Open(newName_, platform::OpenMode::CreateNew))) return;
    // Holds the place of the header, whose final values are written over it in StoreNew.
    const FidoMsgHeader room;
    newFile_.BlockWrite(BytesOf(room));
}

void FidoMsgDriver::AddText(std::string_view text) {
    if (newFile_.isOpen()) newFile_.BlockWrite(text);
}

MsgDriver::StoreResult FidoMsgDriver::StoreNew() {
    if (!newFile_.isOpen()) return {newName_.empty() ? MsgStatus::NoTempName : MsgStatus::TempNotOpened};
    FidoMsgHeader record{.written = DosTime_Pack(MsgStr_ParseDate(header().date, header().time)),
                         .arrived = DosTime_Now()};
    PutFields(header(), record);
    // Ends the text, and must come before the seek, while the file still stands at its end.
    AddText({"\0", 1});
    newFile_.Seek(0);
    newFile_.BlockWrite(BytesOf(record));
    // The file is closed before it is renamed, and a failed close ends the attempt before a number
    // is taken.
    if (const MsgStatus status = newFile_.Close(); Failed(status)) {
        newFile_.Discard();
        return {status};
    }
    const StoreResult result = GiveNumber();
    if (Failed(result.status)) Dos_DelFile(newName_);
    return result;
}

// Renaming never overwrites, so of two writers that pick one number the later takes the next.
MsgDriver::StoreResult FidoMsgDriver::GiveNumber() {
    for (std::int32_t number = GetHighNum(); number < kHighestNumber;) {
        const std::string name = FileOf(++number);
        const MsgStatus status = StatusOf(platform::RenameFile(newName_, name));
        // A failed rename means a taken number only if a file of that name exists; any other
        // failure would repeat for each number, so it is returned. If 8 is taken, 9 is tried next.
        if (Failed(status) && !platform::Stat(name)) return {status};
        numbers_.insert(number);
        if (!Failed(status)) return {status, number};
    }
    return {MsgStatus::BaseFull};
}

MsgStatus FidoMsgDriver::StoreHeader(const MsgHeader& header) {
    // Starts from the loaded record, so fields that PutFields does not touch keep their values.
    // The text behind the header is not rewritten.
    FidoMsgHeader record = record_;
    PutFields(header, record);
    auto file = MsgFile_Reset(FileOf(loadedNumber_));
    return file ? MsgFile_BlockWrite(*file, BytesOf(record), 0) : MsgStatus::NotOpened;
}

MsgStatus FidoMsgDriver::Remove() {
    const MsgStatus status = StatusOf(platform::DeleteFile(FileOf(loadedNumber_)));
    // The other messages keep their numbers, so a gap remains.
    if (!Failed(status)) numbers_.erase(loadedNumber_);
    return status;
}

}  // namespace vlm
