/*
 * Turns a request to stop into the end of the caller's session and gives what still runs five
 * seconds. The request stays set, so a terminal that is registered later is ended at once by the
 * constructor of EndSessionOnStop.
 */
#include "session/shutdown.h"

#include "comm/terminal/terminal.h"
#include "foundation/util/timer.h"
#include "platform/process.h"

namespace vlm {
namespace {

// Enough for a session script to come from any statement to its log-off.
constexpr int kStopGraceSeconds = 5;

bool stopRequested = false;
TimerRec stopGrace;
Terminal* callersTerminal = nullptr;

}  // namespace

void Box_CatchSignals() { platform::OnTermination(Box_RequestStop); }

void Box_RequestStop() {
    // A repeated request does not start the grace time anew.
    if (!stopRequested) Timer_StartSeconds(stopGrace, kStopGraceSeconds);
    stopRequested = true;
    if (callersTerminal) callersTerminal->EndSession();
}

bool Box_StopRequested() { return stopRequested; }

bool Box_StopOverdue() { return stopRequested && Timer_Expired(stopGrace); }

EndSessionOnStop::EndSessionOnStop(Terminal& terminal) {
    callersTerminal = &terminal;
    if (stopRequested) terminal.EndSession();
}

EndSessionOnStop::~EndSessionOnStop() { callersTerminal = nullptr; }

}  // namespace vlm
