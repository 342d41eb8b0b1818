// One wait for a caller: the console, the port's events and the modem.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/io/screen_saver.h"
#include "foundation/lang/text_id.h"
#include "foundation/records/event_db.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/timer.h"
#include "platform/keys.h"
#include "session/waiting/event_window.h"
#include "session/waiting/waiting_screen.h"

namespace vlm {

struct Board;
class LinePort;

enum class WaitResult {
    End,
    Caller,      // connected on the line
    LocalLogin,  // the sysop wants a session at the console
};

// The wait of a box that is confined to its console. True for a log-in, false to end the box.
[[nodiscard]] bool Wait_LocalLogin(const Board& board);

class WaitBox {
public:
    // The line must be open, and both must outlive the object.
    WaitBox(Board& board, LinePort& line, const MailerRec& mailer);
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;
    ~WaitBox();

    // Opens the events, ends a call that is still up, and initialises the modem.
    [[nodiscard]] bool Wait_Prepare();
    // Only after Wait_Prepare has succeeded.
    [[nodiscard]] WaitResult Wait_AnswerLoop();

private:
    enum class Verdict {
        Accepted,
        TurnedAway,
        Abandoned,
        NoConnection,
        HandedOver,  // to the program of a special result, which has hung up
    };

    std::optional<WaitResult> HandleKey(const platform::Key& key);
    void HookLine();
    void StopSaver() { saver_.Control(ScreenSaver::Command::Stop); }
    void Wait_Redraw();
    void Wait_StartTimers();
    void Wait_ReinitTick();
    void Wait_StatusTick();

    bool Wait_Connect();
    bool InAnswerWindow() const;
    Verdict AwaitConnect();
    Verdict Greet(bool refuse);
    void TurnAway(TextId reason, std::string_view notice, std::string_view file);

    bool KeepEventsOpen();
    void Wait_RunDueEvents();
    void CheckDailyReset();
    void RunEvent();

    Board& board_;
    LinePort& line_;
    MailerRec mailer_;
    EventDb events_;
    EventWindow eventWindow_;
    ScreenSaver saver_;
    TimerRec reinitTimer_;
    TimerRec statusTimer_;
    TimerRec portListTimer_;
    TimerRec eventTimer_;
    TimerRec keepOpenTimer_;
    std::optional<EventRec> dueEvent_;
    bool rescan_ = true;
    NextEvent next_;
};

}  // namespace vlm
