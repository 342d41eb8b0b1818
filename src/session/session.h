// Everything that one call has. The object lives from the connect to the end of the call; within it,
// Session_Open and Session_Close replace the caller in place, so references to its parts stay valid.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boardui/context.h"
#include "comm/terminal/terminal.h"
#include "comm/terminal/terminal_session.h"
#include "foundation/records/board.h"
#include "foundation/records/caller.h"
#include "foundation/records/mark_list.h"
#include "foundation/records/session_rec.h"
#include "platform/file.h"

namespace vlm {

class ForwardDb;
class LinePort;
class Session;
struct Databases;
struct PortSession;
struct ScriptVocabulary;

// What scripts and the terminal ask of the rest of the box.
class SessionServices {
public:
    virtual ~SessionServices() = default;

    // Runs a board command line under the caller's rights, with prompts and messages on the row.
    virtual bool ExecuteCommand(Session& session, std::string_view line, int row) = 0;
    // The same for the entries that were chosen in a list window.
    virtual bool ExecuteOnSelection(Session& session, std::string_view line, MarkList& selection, int row) = 0;
    // Offers waiting node messages and chat requests on the row. True when something was shown.
    virtual bool PollNodeMessages(Session& session, int row) = 0;
};

// What the scripts that are running share.
struct RunningScripts {
    std::weak_ptr<const ScriptVocabulary> vocabulary;  // loaded by the outermost one
    std::shared_ptr<ForwardDb> forwarding;             // until the one that opened it ends
    int depth = 0;
    std::string lastWindowCache;  // the file that a window was last cached in
    int commandFileDepth = 0;
    bool allowEverything = false;  // no command is refused; cleared at the end of every script
};

// How far a log-off has come. A run-time error saves it with the session, and the box that takes the call over
// finishes the log-off from there rather than going back to the prompt: each booking of a call is made once.
enum class LogoffStage : std::uint8_t { None, Begun, Charged, Flushed, Recorded, Counted, Listed, Booked };

class Session final : public TerminalSession, public Caller, public CommandRunner {
public:
    // The arguments must outlive the session, and the line must be open. The user, system, area and
    // command databases must be open from the first Session_Open or Session_Resume on.
    Session(Board& board, Databases& databases, LinePort& line, SessionServices& services);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() override;

    Board& board() const { return board_; }
    Databases& databases() const { return databases_; }
    LinePort& line() const { return line_; }
    SessionServices& services() const { return services_; }
    Terminal& terminal() { return terminal_; }
    MarkList& marks() { return marks_; }
    RunningScripts& scripts() { return scripts_; }
    UiContext& ui() { return ui_; }

    // While no session is open the record holds nothing but a new account's defaults.
    bool isOpen() const { return open_; }
    SessionRec& record() { return record_; }
    const SessionRec& record() const { return record_; }
    UserRec& user() { return record_.user; }
    AreaRec& area() { return record_.area; }
    // What PortStat_SetOnline shows of the caller.
    PortSession portSession() const;
    LogoffStage logoffStage() const { return logoffStage_; }
    void SetLogoffStage(LogoffStage stage);

    const UserRec& user() const override { return record_.user; }
    const UserTimeRec& timeLimits() const override { return record_.timeLimits; }
    const UserRatioRec& ratio() const override { return record_.ratio; }
    const UserCostRec& prices() const override { return record_.prices; }
    const CostSlot& tariff() const override { return record_.tariff; }
    CallState callState() const override;

    std::string currentMenu() const override { return record_.menu.str(); }
    std::int32_t SecsLeft() override { return User_SecsLeft(*this).seconds; }
    std::int32_t SecsOnClock() override { return User_SecsOnClock(*this).seconds; }
    std::int32_t SessionCost() override { return User_SessionCost(*this); }
    void GrantTime(std::int32_t seconds) override;
    void StopTime() override;
    void ResumeTime() override;
    void BeginCutWork(CutWorkRecord work) override;
    void EndCutWork() override;
    void PrepareResume() override;
    std::int32_t pageCount() const override { return record_.pageCount; }
    void CountPage() override { ++record_.pageCount; }
    bool PollNodeMessages(Terminal&, int row) override { return services_.PollNodeMessages(*this, row); }

    bool RunCommand(std::string_view line, MarkList* selection, int row) override {
        return selection ? services_.ExecuteOnSelection(*this, line, *selection, row)
                         : services_.ExecuteCommand(*this, line, row);
    }

private:
    friend bool Session_Open(Session& session, std::string_view name);
    friend bool Session_Resume(Session& session);
    friend void Session_Close(Session& session);
    friend bool Session_Save(Session& session);
    friend SessionRec SavedRecord(const Session& session);

    Board& board_;
    Databases& databases_;
    LinePort& line_;
    SessionServices& services_;
    SessionRec record_;
    MarkList marks_;
    RunningScripts scripts_;
    bool open_ = false;
    // While the caller writes, uploads or chats; a chat in the editor is a stop in a stop. Each ends with its work,
    // so a saved session has none: it goes on at the prompt.
    int boardStops_ = 0;
    // The work under way, innermost last.
    std::vector<CutWorkRecord> cutWork_;
    LogoffStage logoffStage_ = LogoffStage::None;
    // What Session_Save would write, made ready where the box waits for the caller, where cut work begins and ends
    // and where the log-off comes further: after a run-time error they are written before anything else, so that a
    // hang or a second fault in the rest costs the next box nothing. The marks are saved there, when they changed.
    platform::PreparedFile preparedRecord_{sizeof(SessionRec)};
    platform::PreparedFile preparedLogoff_{1};
    std::string marksInFile_;
    Terminal terminal_;
    UiContext ui_{terminal_, board_, databases_, *this, record_, marks_, *this};
};

// Opens the session of a user or, with an empty name, the one before the log-in. It empties the port's
// temporary directory. False, with no session open, when there is no such user.
[[nodiscard]] bool Session_Open(Session& session, std::string_view name);
void Session_Close(Session& session);

// Writes EXECDATA.TMP, the marks and how far a log-off has come. A run-time error does this by itself while a session
// is open, after it wrote what Session::PrepareResume made ready.
[[nodiscard]] bool Session_Save(Session& session);
// Takes the saved session up again, with the terminal's settings and the port's status, and deletes
// EXECDATA.TMP so that no later caller can get it.
[[nodiscard]] bool Session_Resume(Session& session);
// Deletes the saved session, from where the port keeps it, so that a box with /EXECDATA finds none.
void Session_DropSaved(const Board& board);

// Runs the port's log-in command, if it has one.
void Session_RunLoginMacro(Session& session);

// Between the terminal's colours and those of the caller, or those that the box gives to new users.
void Session_UserColorsToTerminal(Session& session);
void Session_SaveUserColors(Session& session);
void Session_BoxColorsToTerminal(Session& session);
void Session_SaveBoxColors(Session& session);

}  // namespace vlm
