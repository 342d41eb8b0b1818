// How the waiting box runs the timed events of its port.
#include <utility>

#include "comm/modem/line_port.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "session/waiting/wait_box.h"

namespace vlm {
namespace {

constexpr auto kDailyReset = TextId{37126};
constexpr auto kDailyResetDone = TextId{37129};
constexpr auto kEventStarts = TextId{37132};
constexpr auto kMailEvent = TextId{37135};

constexpr int kScanSeconds = 60;
constexpr int kKeepOpenSeconds = 1;
// For events that could not be opened, and not because another port rebuilds them: each try logs why.
constexpr int kDamagedRetrySeconds = 300;

}  // namespace

// Other ports may have to rebuild the events, which every waiting port keeps open.
bool WaitBox::KeepEventsOpen() {
    const bool wasOpen = events_.fileBlock() != nullptr;
    if (!Timer_Expired(keepOpenTimer_)) return wasOpen;
    const bool open = events_.KeepOpen();
    Timer_StartSeconds(keepOpenTimer_, open || events_.busy() ? kKeepOpenSeconds : kDamagedRetrySeconds);
    if (open == wasOpen) return open;
    dueEvent_.reset();
    rescan_ = true;
    eventWindow_.Refresh();
    return open;
}

void WaitBox::Wait_RunDueEvents() {
    if (!KeepEventsOpen()) return;
    CheckDailyReset();
    if (std::exchange(rescan_, false) || (!dueEvent_ && Timer_Expired(eventTimer_))) {
        dueEvent_ = Event_FindDue(events_);
        Timer_StartSeconds(eventTimer_, kScanSeconds);
    }
    if (!dueEvent_) {
        next_ = {"!REORG!", kSecsPerDay - 1};
        return;
    }
    next_ = {dueEvent_->name.str(), dueEvent_->start};
    if (Date_NowTimeOfDay() >= dueEvent_->start) RunEvent();
}

void WaitBox::CheckDailyReset() {
    const Seconds now = Date_Now();
    const auto dayPassed = [now](const MailerRec& mailer) { return now - kSecsPerDay >= mailer.lastDailyReset; };
    const bool clockSetBack = now < mailer_.lastDailyReset;
    bool reset = dayPassed(mailer_);
    if (!reset && !clockSetBack) return;

    mailer_.lastDailyReset = now - now % kSecsPerDay;
    DbFile_Change<MailerRec>(
        board_,
        [&](MailerRec& stored) {
            reset = dayPassed(stored);
            stored.lastDailyReset = mailer_.lastDailyReset;
        },
        board_.port);
    if (!reset) return;

    StopSaver();
    Log_Write(Lang_SysText(kDailyReset), 0, LogCategory::Mailer);
    Event_ResetPort(events_, board_.port);
    Wait_Redraw();
    rescan_ = true;
    Log_ShowLine(Lang_SysText(kDailyResetDone));
}

void WaitBox::RunEvent() {
    // The sysop may have changed or removed it since the scan.
    const std::optional<EventRec> event = Event_Read(events_, dueEvent_->name);
    dueEvent_.reset();
    rescan_ = true;
    if (!event || event->skip || !Event_IsDue(board_, *event) || Date_NowTimeOfDay() < event->start) return;

    StopSaver();
    Log_Write(Lang_SysText(kEventStarts) + event->name.str(), 0, LogCategory::Mailer);
    // An event that cannot be marked would run again and again, so it waits for the next scan.
    rescan_ = Event_MarkStarted(events_, event->name);
    if (!rescan_) return;
    const bool mail = Event_IsMailKind(event->kind);
    if (mail) Log_ShowLine(Lang_SysText(kMailEvent));
    if (event->kind == EventKind::Dos) {
        Swap_RunCommand(board_, &line_, CommandLine(event->command));
    }
    // One that is left done by a crash goes at the next daily reset.
    if (event->once) (void)Event_MarkDone(events_, event->name);
    mail ? eventWindow_.Refresh() : Wait_Redraw();
}

}  // namespace vlm
