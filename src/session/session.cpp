/*
 * Keeps the state of one call and makes sure that another box can take the call over after a
 * run-time error. Session_Open fills the record for a caller and Session_Close puts an empty one
 * back in the same object. Meanwhile PrepareResume keeps the files for a takeover ready, and
 * Session_Save writes the session in full. Both take the record from SavedRecord, which corrects
 * the time for work that was cut off. Session_Resume reads the files back, deletes the record and
 * the log-off stage, and sets up terminal and port again.
 */
#include "session/session.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "areas/factory.h"
#include "boardui/common/dialog.h"
#include "boardui/settings/user_settings.h"
#include "boardui/transfers/transfers.h"
#include "comm/chat/node_message.h"
#include "comm/modem/line_port.h"
#include "comm/modem/transfer.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/port_status.h"
#include "foundation/io/shared_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/cost_db.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/defaults.h"
#include "foundation/records/glob_data_change.h"
#include "foundation/records/table_recs.h"
#include "foundation/startup/crash_report.h"
#include "foundation/startup/runner.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kNodeMessagePollSeconds = 3;

// The name is appended as it stands, so tempDir must already end in a separator.
std::string TempPath(const Board& board, std::string_view name) { return board.portData.tempDir.str().append(name); }

std::string SavedSessionPath(const Board& board) { return TempPath(board, "EXECDATA.TMP"); }

// Only while a log-off is under way: its stage, one byte.
std::string SavedLogoffPath(const Board& board) { return TempPath(board, "LOGOFF.TMP"); }

// The temporary directory also holds a saved session and its marks. A box that is to resume must
// therefore do so before it opens a new session.
void RemoveLeftovers(const Board& board) {
    Dos_Del(NodeMsg_FileName(board, board.portData.portNumber));
    Temp_ClearDir(board);
}

std::string MarksPath(const Board& board) { return TempPath(board, "MARK.DAT"); }

MarkList NewMarkList(const Board& board) {
    return MarkList(MarksPath(board),
                    {.volume = board.globData.markVolumeLimit, .count = board.globData.markCountLimit});
}

// Colours count as unset when the first two are both zero; the others are not looked at.
bool HasColors(const NewUserBlock& display) { return display.colors[0] != 0 || display.colors[1] != 0; }

// The record's size decides how many colours are copied. The terminal's table must have at least
// as many, and any beyond them are neither saved nor changed by GiveColors.
void TakeColors(NewUserBlock& display, const Terminal& terminal) {
    std::copy_n(terminal.settings().colors.begin(), display.colors.size(), display.colors.begin());
}

void GiveColors(const NewUserBlock& display, Terminal& terminal) {
    std::ranges::copy(display.colors, terminal.settings().colors.begin());
}

// The number comes from a stored record and may lie outside the enumeration, so it is checked
// before the cast and falls back to Ansi.
Emulation EmulationOf(const UserRec& user) {
    const bool known = user.emulation >= int(Emulation::Ansi) && user.emulation <= int(Emulation::Rip);
    return known ? static_cast<Emulation>(user.emulation.get()) : Emulation::Ansi;
}

// The old lastLogin is needed twice, for previousLogin and for the change of day, so it is
// overwritten last. Days are whole multiples of kSecsPerDay: a login at second 86400 after one at
// 86399 clears the daily counters, though one second has passed. A clock that was set back clears
// nothing.
void NoteLogin(SessionRec& record, UserRec& user, const Terminal& terminal) {
    record.previousLogin = user.lastLogin;
    if (!HasColors(user.display)) TakeColors(user.display, terminal);
    if (record.loginTime / kSecsPerDay > user.lastLogin / kSecsPerDay) {
        user.minutesToday = 0;
        user.bytesToday = 0;
    }
    user.lastLogin = record.loginTime;
}

// With an empty name the defaults already in the record serve as the user and the database is not
// touched. Otherwise record.loginTime must be set beforehand, since NoteLogin stores it.
bool LoadUser(Session& session, const std::string& name) {
    SessionRec& record = session.record();
    if (name.empty()) {
        NoteLogin(record, record.user, session.terminal());
        return true;
    }
    UserDb& users = *session.databases().users;
    users.KeyNum_Set(UserDb::kByName);
    // The login is noted in the stored record itself, and the session then takes over the result,
    // so that both hold the same dates and counters.
    const std::optional<UserRec> user = users.Update(Str_Upper(name), [&](UserRec& stored) {
        NoteLogin(record, stored, session.terminal());
        UserCmd_MendRecord(session.board(), stored);
    });
    if (user) record.user = *user;
    return user.has_value();
}

// Works from the session's user, who must be loaded first. Opening and resuming share it.
void SetUpTerminal(Session& session) {
    const UserRec& user = session.user();
    TerminalSettings& settings = session.terminal().settings();
    Session_UserColorsToTerminal(session);
    settings.noBlink = !user.allowBlink;
    settings.PlaceFixedRows(user.screenLines);
    session.terminal().SetEmulation(EmulationOf(user));
}

// Without its language the session goes on with texts that name their numbers.
void OpenLanguage(Session& session) { static_cast<void>(Lang_Open(session.board(), session.user().language)); }

bool LoadCharset(Session& session) {
    const std::optional<CharsetRec> charset = DbFile_Read<CharsetRec>(session.board(), session.user().charset);
    if (!charset) return false;
    TerminalSettings& settings = session.terminal().settings();
    std::ranges::copy(charset->input, settings.inputTable.begin());
    std::ranges::copy(charset->output, settings.outputTable.begin());
    return true;
}

// A table that cannot be read becomes a default record, so the session never keeps values from an
// earlier one.
template <typename Rec>
void LoadTable(const Board& board, Rec& record, std::int32_t number) {
    record = DbFile_Read<Rec>(board, number, board.port).value_or(Rec{});
}

void LoadTerms(const Board& board, SessionRec& record) {
    const UserRec& user = record.user;
    // The tariff goes by the first phone number and uses dataPhone only when that is empty.
    record.tariff = Cost_FindSlot(board, user.phone.empty() ? user.dataPhone : user.phone).value_or(CostSlot{});
    LoadTable(board, record.mailExpiry, user.crunchTable);
    LoadTable(board, record.ratio, user.ratioTable);
    LoadTable(board, record.timeLimits, user.timeTable);
    LoadTable(board, record.prices, user.costTable);
}

// The user record says what the caller accepts while the port status says what is refused, hence
// the negations.
void BeginCall(Board& board, SessionRec& record) {
    PortStat_Set(board, kOwnPort, PortCommand::RefuseChat, {}, !record.user.acceptsChat);
    PortStat_Set(board, kOwnPort, PortCommand::RefuseMessages, {}, !record.user.acceptsNodeMessages);
    PortStat_Set(board, kOwnPort, PortCommand::Speed, std::to_string(record.connectSpeed));

    // Read afresh so that the call number below comes from the current count of calls. If the read
    // fails, the values in memory stay.
    board.globData = DbFile_Read<GlobDataRec>(board).value_or(board.globData);
    record.lastCall = {.name = record.openedAs,
                       .logoffTime = record.loginTime,
                       .loginTime = record.loginTime,
                       .port = static_cast<std::int16_t>(board.portData.portNumber),
                       .callNumber = board.globData.totalCalls};
}

}  // namespace

Session::Session(Board& board, Databases& databases, LinePort& line, SessionServices& services)
    : board_(board),
      databases_(databases),
      line_(line),
      services_(services),
      record_{.user = InitUserRec(board)},
      terminal_(line, *this) {
    // The callbacks hold a pointer to this session. The destructor replaces them with empty ones,
    // since a run-time error after that would otherwise reach a dead object.
    Init_SetSessionSaver({
        .writePrepared =
            [this] {
                preparedRecord_.Write();
                preparedLogoff_.Write();
            },
        .save =
            [this] {
                // Without an open session the record is just a set of defaults, which must not be
                // resumed as a call.
                if (open_) static_cast<void>(Session_Save(*this));
            },
        .putInOrder =
            [this] {
                // A copy: the records stay, so that the session saved afterwards still gives their time back.
                const std::vector<CutWorkRecord> cut = cutWork_;
                // Goes from the innermost work outwards, so that a nested work is settled before
                // the one around it. Work without such a step is passed over.
                for (auto work = cut.rbegin(); work != cut.rend(); ++work) {
                    if (work->putInOrder) work->putInOrder();
                }
            },
    });
}

// Each call needs its EndCutWork, in reverse order, because that one simply drops the last entry.
// The files are prepared again because the innermost work decides how much time is given back.
void Session::BeginCutWork(CutWorkRecord work) {
    cutWork_.push_back(std::move(work));
    PrepareResume();
}

// A session that was closed meanwhile has no work left.
void Session::EndCutWork() {
    if (!cutWork_.empty()) cutWork_.pop_back();
    PrepareResume();
}

// Prepared at once, so that an error right after a booking does not lead the next box to make it
// again.
void Session::SetLogoffStage(LogoffStage stage) {
    logoffStage_ = stage;
    PrepareResume();
}

void Session::PrepareResume() {
    // After a close nothing may be left to write, or an error between two calls would bring back
    // the caller who has gone.
    if (!open_) {
        preparedRecord_.Clear();
        preparedLogoff_.Clear();
        return;
    }
    const SessionRec saved = SavedRecord(*this);
    const char stage = static_cast<char>(logoffStage_);
    // One that cannot be prepared keeps what was; the save after the report writes the session all the same.
    static_cast<void>(preparedRecord_.Prepare(SavedSessionPath(board_), BytesOf(saved)));
    static_cast<void>(preparedLogoff_.Prepare(
        SavedLogoffPath(board_),
        logoffStage_ == LogoffStage::None ? std::nullopt : std::optional(std::span(&stage, 1))));
    // Emptying the temporary directory during the call takes the file along.
    std::string marks = marks_.FileBytes();
    // The marks are written only if they differ from the file or the file has vanished; an empty
    // list needs no file. marksInFile_ changes only after a successful save, so a failed one is
    // tried again next time.
    const bool inFile = marks == marksInFile_ && (marks.empty() || Dos_FileExists(MarksPath(board_)));
    if (!inFile && marks_.Save()) marksInFile_ = std::move(marks);
}

Session::~Session() { Init_SetSessionSaver({}); }

PortSession Session::portSession() const {
    return {.userName = user().name.str(),
            .loginTime = record_.loginTime,
            .speed = record_.connectSpeed,
            .acceptsMessages = user().acceptsNodeMessages,
            .acceptsChat = user().acceptsChat,
            .hidden = user().hidden};
}

CallState Session::callState() const {
    // With the login at the present moment, a closed session shows no time used.
    if (!open_) return {.loginTime = Date_Now()};
    return {record_.loginTime, record_.sessionLimit, record_.bytesThisCall, record_.timeFrozen, record_.grantedSecs};
}

void Session::GrantTime(std::int32_t seconds) {
    // Added in 64 bits and then limited: 2147483000 plus 1000 gives 2147483647 instead of wrapping
    // to a negative number. Negative seconds take time away.
    record_.grantedSecs = Saturate32(std::int64_t{record_.grantedSecs} + seconds);
}

void Session::StopTime() {
    ++boardStops_;
    record_.timeFrozen = true;
}

// Stops are counted: after two of them the first resume leaves the time frozen and the second
// releases it. The count stays at 0 when Session_Close has reset it before the work ends.
void Session::ResumeTime() {
    boardStops_ = std::max(boardStops_ - 1, 0);
    record_.timeFrozen = boardStops_ > 0;
}

// The order matters here. Session_Close resets the record, so loginTime is set after it, and
// LoadUser needs that time. When the user is not found, the session stays closed.
bool Session_Open(Session& session, std::string_view name) {
    Board& board = session.board();
    SessionRec& record = session.record();
    const std::string userName = Str_Left(name, decltype(UserRec::name)::kCapacity);

    RemoveLeftovers(board);
    Session_Close(session);
    record.loginTime = Date_Now();
    if (!LoadUser(session, userName)) return false;
    // Must come before SetUpTerminal, which puts the caller's colours over those of the terminal.
    // Later, this would save one caller's colours as the box's own.
    if (!HasColors(board.globData.newUser)) Session_SaveBoxColors(session);
    SetUpTerminal(session);

    record.connectSpeed = session.line().connectSpeed();
    record.menu = "MENU MAIN";
    record.areasByNumber = record.user.areasByNumber;
    record.area = Base_MakePMRecord(board, record.user, record.mailChanged.get());
    record.openedAs = userName;
    record.amountAtLogin = record.user.spareAmount;
    record.sessionLimit = kSecsPerDay;
    Timer_StartSeconds(record.nodeMessageTimer, kNodeMessagePollSeconds);
    session.marks_ = NewMarkList(board);
    // Set once the basic record is complete, because from here on a run-time error saves the
    // session.
    session.open_ = true;
    // Before the log-in there are no terms to load and no caller to show on the port, and nothing
    // is prepared for a takeover.
    if (userName.empty()) return true;

    LoadTerms(board, record);
    OpenLanguage(session);
    BeginCall(board, record);
    if (LoadCharset(session)) session.terminal().SetLocalMask(false);
    // Comes last, so that the prepared copy includes the terms and the lastCall entry.
    session.PrepareResume();
    return true;
}

// Clearing open_ makes the PrepareResume at the end discard the prepared files. The record is
// overwritten in place, which keeps references to it valid. Closing a closed session does no harm,
// and Session_Open relies on that.
void Session_Close(Session& session) {
    session.open_ = false;
    session.boardStops_ = 0;
    session.cutWork_.clear();
    session.logoffStage_ = LogoffStage::None;
    session.marks_ = MarkList();
    session.marksInFile_.clear();
    session.record_ = {.user = InitUserRec(session.board())};
    session.PrepareResume();
}

// What EXECDATA.TMP holds: the session goes on at the prompt, with the time back of the innermost work that gives any.
// That is reckoned here, not by the box that resumes: the record keeps no field for when the work began, and whether an
// upload gives time back is known only to the work itself. So a prepared session has the time back of its preparing.
SessionRec SavedRecord(const Session& session) {
    SessionRec saved = session.record_;
    // Only the stops counted here are lifted. Time that was frozen without one stays frozen in the
    // saved session.
    if (session.boardStops_ > 0) saved.timeFrozen = false;
    for (auto work = session.cutWork_.rbegin(); work != session.cutWork_.rend(); ++work) {
        // If an outer work would give back 300 seconds and the inner one 60, only the 60 are
        // added. An inner work without timeBack is skipped, and the outer 300 count.
        if (!work->timeBack) continue;
        saved.grantedSecs = Saturate32(std::int64_t{saved.grantedSecs} + work->timeBack());
        break;
    }
    return saved;
}

bool Session_Save(Session& session) {
    const SessionRec saved = SavedRecord(session);
    const std::span<const char> bytes = BytesOf(saved);
    const bool marksSaved = session.marks().Save();
    if (marksSaved) session.marksInFile_ = session.marks().FileBytes();
    const std::string logoff = SavedLogoffPath(session.board());
    // Without a log-off an old stage file has to go, or the next box would skip bookings that this
    // call still needs.
    const bool logoffSaved = session.logoffStage_ == LogoffStage::None
                                 ? Dos_Del(logoff)
                                 : Dos_WriteWholeFile(logoff, std::string(1, static_cast<char>(session.logoffStage_)));
    // The record's write stands first in the chain, so it is tried even if the marks or the stage
    // could not be saved.
    return Dos_WriteWholeFile(SavedSessionPath(session.board()), {bytes.data(), bytes.size()}) && marksSaved &&
           logoffSaved;
}

namespace {

LogoffStage TakeSavedLogoff(const Board& board) {
    const std::string path = SavedLogoffPath(board);
    const std::optional<std::string> saved = Dos_FileExists(path) ? Dos_ReadWholeFile(path) : std::nullopt;
    // Deleted even when its content is unusable, so that a stage is never applied to a later call.
    Dos_DelFile(path);
    if (!saved || saved->size() != 1) return LogoffStage::None;
    const auto stage = static_cast<std::uint8_t>(saved->front());
    // Booked is the last stage, with the value 7; a byte of 8 or more counts as None. A stage
    // added after Booked must take its place in this test.
    return stage <= static_cast<std::uint8_t>(LogoffStage::Booked) ? static_cast<LogoffStage>(stage)
                                                                   : LogoffStage::None;
}

}  // namespace

// Removes only the record. That is enough, because Session_Resume gives up without it and never
// looks at the marks or the stage.
void Session_DropSaved(const Board& board) { Dos_DelFile(SavedSessionPath(board)); }

bool Session_Resume(Session& session) {
    Board& board = session.board();
    Xfer_EndCutTransfer(session.line());
    const std::string path = SavedSessionPath(board);
    // The bytes go straight into the record, so the file must come from a box with the same
    // SessionRec layout.
    const bool read = Dos_FileExists(path) && Share_ReadFileBlock(path, BytesOf(session.record()), 0);
    Dos_DelFile(path);
    if (!read) {
        // A failed read may have filled part of the record; closing puts the defaults back.
        Session_Close(session);
        return false;
    }
    session.open_ = true;
    session.logoffStage_ = TakeSavedLogoff(board);
    // The box that resumes took the line over without a CONNECT of its own: the call's speed is the saved one, for
    // the doors' drop files and the commands' %B as for the booking.
    if (session.line().connectSpeed() == 0) session.line().SetConnectSpeed(session.record().connectSpeed);
    session.marks_ = NewMarkList(board);
    // A caller who had marked nothing has no file.
    static_cast<void>(session.marks_.Load());
    // Noted as already in the file, so that the PrepareResume below does not write the same marks
    // again.
    session.marksInFile_ = session.marks_.FileBytes();
    Timer_StartSeconds(session.record().nodeMessageTimer, kNodeMessagePollSeconds);

    // LoadTerms and BeginCall are not repeated: the saved record already holds the terms and the
    // lastCall entry.
    OpenLanguage(session);
    LoadCharset(session);
    SetUpTerminal(session);
    session.terminal().settings().inactivityLimit =
        session.line().isLocal() ? board.globData.localTimeout : board.globData.remoteTimeout;
    PortStat_SetOnline(board, session.portSession());
    // The record and stage files are gone by now, so they are prepared anew in case this box fails
    // too.
    session.PrepareResume();
    Xfer_BookCutDownload(session.ui());
    return true;
}

void Session_RunLoginMacro(Session& session) {
    const Board& board = session.board();
    if (board.portData.loginCommand.empty()) return;

    const UserRec& user = session.user();
    CommandLine command(board.portData.loginCommand);
    // "@CS" has to be filled before "@C", which is its beginning. The other way round, a caller
    // with 42 calls would turn "@CS" into "42S".
    command.Fill("@U", user.name)
        .Fill("@T", std::to_string(session.SecsLeft()))
        .Fill("@RS", std::to_string(user.readLevel))
        .Fill("@WS", std::to_string(user.writeLevel))
        .Fill("@CS", std::to_string(user.userLevel))
        .Fill("@C", std::to_string(user.calls))
        .Fill("@P", User_Dir(board, user));
    Swap_RunCommand(board, &session.line(), command);
}

void Session_UserColorsToTerminal(Session& session) { GiveColors(session.user().display, session.terminal()); }

void Session_SaveUserColors(Session& session) {
    UserDb& users = *session.databases().users;
    users.KeyNum_Set(UserDb::kByName);
    const auto stored = users.Update(Str_Upper(session.user().name),
                                     [&](UserRec& user) { TakeColors(user.display, session.terminal()); });
    // The session takes back the whole stored record, not just the colours. Changes to
    // session.user() that were not stored before are lost.
    if (stored) session.user() = *stored;
}

void Session_BoxColorsToTerminal(Session& session) { GiveColors(session.board().globData.newUser, session.terminal()); }

void Session_SaveBoxColors(Session& session) {
    GlobData_Change(session.board(), [&](GlobDataRec& global) { TakeColors(global.newUser, session.terminal()); });
}

}  // namespace vlm
