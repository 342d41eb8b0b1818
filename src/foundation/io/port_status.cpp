/*
 * Keeps one fixed-size record per port in PORTSTAT.DAT, telling who or what is on it.
 * PortStat_Change is the path for altering a record: it locks it, reads it, lets a callback change
 * it and writes it back. PortStat_BeginRun and PortStat_EndRun mark the own port as down, unless
 * the program works in another's turn; then the record found at the start is put back at the end.
 */
#include "foundation/io/port_status.h"

#include <cstdlib>

#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_lock.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/never_destroyed.h"

namespace vlm {
namespace {

constexpr std::int64_t kRecordSize = sizeof(PortStatRec);

std::string FileName(const Board& board) { return board.portData.portDir.str() + "PORTSTAT.DAT"; }

std::int64_t PositionOf(const Board& board, int port) {
    // Ports count from 1 and records from 0, so port 3 begins at twice the record size.
    return ((port == kOwnPort ? board.port : port) - 1) * kRecordSize;
}

// Starts from PortStat_New, so speed, flags and start time of the former use are not carried over,
// and chat and messages are refused.
PortStatRec Fresh(std::string_view name, PortState state, std::string_view activity) {
    PortStatRec record = PortStat_New(name, false);
    record.state = state;
    record.activity = activity;
    return record;
}

PortStatRec DownRecord() {
    PortStatRec record = Fresh("Down", PortState::Down, "Offline");
    record.inUse = false;
    record.drop = true;
    return record;
}

void Apply(PortStatRec& record, PortCommand command, std::string_view text, bool value) {
    // A text given with a command such as Drop or Hidden also becomes the activity, and an empty
    // one leaves it alone. For Speed the text is the number itself.
    if (!text.empty() && command != PortCommand::Speed) record.activity = text;
    switch (command) {
        case PortCommand::Wait:
            record = Fresh("Wait", PortState::Waiting, text);
            break;
        case PortCommand::Speed:
            record.speed = Str_TextToLong(text);
            break;
        case PortCommand::Drop:
            record.drop = true;
            break;
        case PortCommand::Down:
            record = DownRecord();
            break;
        case PortCommand::RefuseChat:
            record.refusesChat = value;
            break;
        case PortCommand::RefuseMessages:
            record.refusesMessages = value;
            break;
        case PortCommand::Hidden:
            record.hidden = value;
            break;
        case PortCommand::Activity:
            // Repeated here for the empty text, which the test above passes over and which clears
            // the activity.
            record.activity = text;
            break;
        case PortCommand::Spooler:
            record = Fresh("Spooler", PortState::Spooler, text);
            break;
        case PortCommand::SysAdmin:
            record = Fresh("SysAdmin", PortState::SysAdmin, text);
            break;
        case PortCommand::Poll:
            record = Fresh("Poll", PortState::Poll, text);
            break;
        case PortCommand::Connect:
            // The text is dropped: a fresh connection begins without an activity.
            record = Fresh(">>>CONNECT<<<", PortState::Online, "");
            break;
    }
}

}  // namespace

PortStatRec PortStat_New(std::string_view name, bool hidden) {
    PortStatRec record;
    record.name = name;
    record.since = Date_Now();
    record.inUse = true;
    record.state = PortState::Down;
    record.refusesMessages = true;
    record.refusesChat = true;
    record.hidden = hidden;
    return record;
}

// The state is still Down in the result; PortStat_SetOnline sets it to Online afterwards.
PortStatRec PortStat_FromSession(const PortSession& session) {
    PortStatRec record = PortStat_New(session.userName, session.hidden);
    record.since = session.loginTime;
    record.speed = session.speed;
    record.refusesMessages = !session.acceptsMessages;
    record.refusesChat = !session.acceptsChat;
    return record;
}

void PortStat_Set(const Board& board, int port, PortCommand command, std::string_view text, bool value) {
    PortStat_Change(board, port, [&](PortStatRec& record) { Apply(record, command, text, value); });
}

void PortStat_SetOnline(const Board& board, const PortSession& session, std::string_view activity) {
    // The file is filled with records for all shared ports first, so that writing this one does
    // not leave a gap before it.
    PortStat_EnsureFile(board);
    PortStat_Change(board, kOwnPort, [&](PortStatRec& record) {
        // Replaces the whole record, so activity and state must be set after it.
        record = PortStat_FromSession(session);
        record.activity = activity;
        record.state = PortState::Online;
    });
}

void PortStat_SetActivity(const Board& board, std::string_view text) {
    PortStat_Set(board, kOwnPort, PortCommand::Activity, text);
}

void PortStat_SetLineDropped(const Board& board) {
    PortStat_Change(board, kOwnPort, [](PortStatRec& record) {
        // Touches just a port that is online; a waiting or polling one keeps its state, and the
        // name and activity stay in any case.
        if (record.state == PortState::Online) record.state = PortState::Down;
    });
}

void PortStat_SetActivityMsg(const Board& board, TextId text, std::string_view parameter) {
    // Stores the number of the text rather than its words: text 12 with "X.ZIP" becomes "12
    // X.ZIP", which PortStat_ActivityText turns into words when it is shown.
    PortStat_SetActivity(board, std::to_string(static_cast<int>(text)) + " " + std::string(parameter));
}

std::string PortStat_ActivityText(const PortStatRec& record) {
    const std::string activity = Str_TrimLeft(record.activity);
    const std::string firstWord = Str_ExtractWord(1, activity);
    const std::int32_t number = Str_TextToLong(firstWord);
    // Plain activities such as "Offline" do not begin with a positive number and are returned
    // unchanged.
    if (number <= 0) return record.activity.str();
    // For "12 X.ZIP" the parameter passed on is " X.ZIP", with its leading blank.
    return Lang_Text(static_cast<TextId>(number), std::string_view(activity).substr(firstWord.size()));
}

std::optional<PortStatRec> PortStat_Read(const Board& board, int port) {
    SharedFile file = Dos_Reset(FileName(board), FileAccess::ReadOnly);
    return file ? PortStat_ReadOn(board, file, port) : std::nullopt;
}

bool PortStat_Write(const Board& board, int port, const PortStatRec& record) {
    SharedFile file = PortStat_Open(board);
    return file && PortStat_WriteOn(board, file, port, record);
}

bool PortStat_Change(const Board& board, int port, const std::function<void(PortStatRec&)>& change) {
    const std::int64_t position = PositionOf(board, port);
    // A port below the first would lie before the start of the file, so it is refused before the
    // file is opened or made.
    if (position < 0) return false;
    SharedFile file = PortStat_Open(board);
    // The lock spans reading and writing, so two programs that change the same record do not undo
    // each other's work.
    if (!file || !Dos_LockRecord(file, position / kRecordSize, sizeof(PortStatRec))) return false;
    PortStatRec record = PortStat_New("", false);
    // A record that is not wholly in the file is no failure: the change then starts from the fresh
    // one above. Port 3 needs a file of at least three records to be read.
    const bool stored = position + kRecordSize <= Dos_FileSize(file);
    if (stored && !Share_ReadBlock(file, BytesOf(record), position)) return false;
    change(record);
    return Share_WriteBlock(file, BytesOf(record), position);
}

SharedFile PortStat_Open(const Board& board) { return Dos_ResetNew(FileName(board)); }

std::optional<PortStatRec> PortStat_ReadOn(const Board& board, SharedFile& file, int port) {
    PortStatRec record;
    if (!Share_ReadBlock(file, BytesOf(record), PositionOf(board, port))) return std::nullopt;
    return record;
}

bool PortStat_WriteOn(const Board& board, SharedFile& file, int port, const PortStatRec& record, WriteLock lock) {
    return Share_WriteBlock(file, BytesOf(record), PositionOf(board, port), lock);
}

// The division rounds down, so an incomplete record at the end is not counted.
int PortStat_Count(const Board& board) { return static_cast<int>(Dos_FilesSize(FileName(board)) / kRecordSize); }

bool PortStat_HasCaller(const Board& board, int port, const PortStatRec& status) {
    // A killed program can leave its record online, so the port's lock decides. It is asked last,
    // as it means opening another file.
    return status.inUse && status.state == PortState::Online && PortLock_Runs(board, port);
}

bool PortStat_NotOnline(const Board& board, std::string_view userName) {
    const std::string name = FileName(board);
    CachedRecFile file;
    if (!Dos_FileExists(name) || !file.Open(name, sizeof(PortStatRec), {.readOnly = true})) return true;
    // Converted to the type of the record's field, so that the name is compared in the form in
    // which it would be stored.
    const decltype(PortStatRec::name) wanted = userName;
    PortStatRec record;
    // Ends at the first record that cannot be read, normally the end of the file. The own port is
    // passed over, so the user's present session does not count.
    for (int port = 1; file.ReadRec(BytesOf(record), port - 1); ++port) {
        if (port != board.port && record.name == wanted.view() && PortStat_HasCaller(board, port, record)) return false;
    }
    return true;
}

namespace {

// What a program that works in another's turn found on its port: that one's record, given back at every end.
struct LentPort {
    // A copy, because the exit handler may run when the caller's board no longer exists.
    Board board;
    PortStatRec record;
};

std::optional<LentPort>& Lent() {
    // Must outlive the static objects, as GiveBack reads it from an exit handler.
    static platform::NeverDestroyed<std::optional<LentPort>> lent;
    return *lent;
}

// Does nothing when no record was kept. It can run twice, from PortStat_EndRun and again at exit,
// and then writes the same record once more.
void GiveBack() {
    if (const auto& lent = Lent()) {
        PortStat_Change(lent->board, kOwnPort, [&](PortStatRec& record) { record = lent->record; });
    }
}

}  // namespace

void PortStat_BeginRun(const Board& board) {
    if (!PortLock_InAnothersTurn()) {
        PortStat_Set(board, kOwnPort, PortCommand::Down, {}, true);
        return;
    }
    const std::optional<PortStatRec> found = PortStat_Read(board, kOwnPort);
    // Without a record there is nothing to give back, so Lent stays empty.
    if (!found) return;
    // A run-time error, Program_End and std::exit end the program through its exit handlers.
    [[maybe_unused]] static const int registered = std::atexit(GiveBack);
    // The handler above is registered once however often a run begins, and reads this value when
    // it runs.
    Lent() = LentPort{board, *found};
}

void PortStat_EndRun(const Board& board) {
    if (PortLock_InAnothersTurn()) {
        GiveBack();
    } else {
        PortStat_Set(board, kOwnPort, PortCommand::Down, {}, true);
    }
}

void PortStat_EnsureFile(const Board& board, bool force) {
    // A cheap test without a lock, which spares the usual case from opening and locking the file.
    if (!force && PortStat_Count(board) > 0) return;
    SharedFile file = PortStat_Open(board);
    // Another port may have filled the file, and entered its own record, since the test above.
    if (!file || !Dos_LockFile(file) || (!force && Dos_FileSize(file) >= kRecordSize)) return;
    const PortStatRec down = DownRecord();
    // With `force` the records of all shared ports are overwritten, including those of ports in
    // use.
    for (int port = 1; port <= kSharedPortCount; ++port) {
        if (!PortStat_WriteOn(board, file, port, down)) return;
    }
}

}  // namespace vlm
