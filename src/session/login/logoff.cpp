#include <algorithm>

#include "areas/posting.h"
#include "comm/modem/line_port.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/account.h"
#include "foundation/records/board.h"
#include "foundation/records/call_stats.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/login/login.h"
#include "session/script/script.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kLoggingOff = TextId{23905};
constexpr auto kLogLogoff = TextId{24015};
constexpr auto kLogCallEnded = TextId{24016};

constexpr int kPauseBeforeHangUpMs = 1000;

// Makes the step unless the log-off came past it before, in this box or in one that a run-time error stopped.
template <typename Step>
void Once(Session& session, LogoffStage stage, Step step) {
    if (session.logoffStage() >= stage) return;
    step();
    session.SetLogoffStage(stage);
}

void LastCall_Write(Session& session, std::int32_t minutes) {
    Board& board = session.board();
    SessionRec& record = session.record();
    // A resumed session has a line that was opened without a connect, so its speed is the one saved.
    record.lastCall.connectSpeed = record.connectSpeed;
    record.lastCall.logoffTime = Date_Now();
    if (record.openedAs.empty()) return;

    Once(session, LogoffStage::Counted, [&] { Stats_CountCall(board, record.lastCall); });
    Once(session, LogoffStage::Listed, [&] {
        if (record.user.showDetails && !(record.user.sysop && board.globData.hideSysopsInStats)) {
            LastCall_Append(board, record.lastCall);
        }
    });
    UserDb& users = *session.databases().users;
    users.KeyNum_Set(UserDb::kByName);
    Once(session, LogoffStage::Booked, [&] {
        const auto booked = users.Update(Str_Upper(record.user.name), [&](UserRec& user) {
            user.connectSpeed = record.connectSpeed;
            user.newSince = user.lastLogin = record.loginTime;
            // What the sysop gave or took, and the chats, count for the day as well.
            const std::int32_t granted = record.grantedSecs / kSecsPerMinute;
            user.minutesToday = std::max(0, Saturate32(std::int64_t{user.minutesToday} + minutes - granted));
            user.totalMinutes += minutes;
            user.bytesToday += record.bytesThisCall;
            ++user.calls;
        });
        if (booked) record.user = *booked;
    });
}

}  // namespace

void Session_Logoff(Session& session, LogoffKind kind) {
    Board& board = session.board();
    SessionRec& record = session.record();
    if (record.loggedOff) return;
    PortStat_SetActivityMsg(board, kLoggingOff);
    // A log-off that a run-time error cut is finished without its script, which the caller has seen.
    if (session.logoffStage() == LogoffStage::None) {
        session.SetLogoffStage(LogoffStage::Begun);
        if (kind == LogoffKind::HangUp) Script_Run(session, "LOGOFF.VBB");
    }
    // That script may have logged the caller off itself.
    if (record.loggedOff) return;

    const std::int32_t minutes = User_OnlineSecs(session) / kSecsPerMinute;
    Once(session, LogoffStage::Charged, [&] {
        Account_Charge(*session.databases().users, record.user, record.prices,
                       {.kind = booking::kOnlineTime, .count = minutes});
    });
    Once(session, LogoffStage::Flushed, [&] { Post_FlushLocalBuffer(board); });
    Once(session, LogoffStage::Recorded, [&] { VLM_Hist(board, minutes, record.loginTime); });
    LastCall_Write(session, minutes);
    if (kind == LogoffKind::KeepLine) {
        // The log-in that follows books a call of its own.
        session.SetLogoffStage(LogoffStage::None);
        return;
    }

    Timer_Delay(kPauseBeforeHangUpMs);
    session.line().HangUp();
    record.loggedOff = true;
    session.terminal().EndSession();
    Lang_LogText(kLogLogoff, {record.user.name}, 1, LogCategory::Logoff);
    Lang_LogText(kLogCallEnded, "", 1, LogCategory::Logoff);
    PortStat_Set(board, kOwnPort, PortCommand::Down);
}

}  // namespace vlm
