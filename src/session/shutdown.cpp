#include "session/shutdown.h"

#include "comm/terminal/terminal.h"
#include "platform/process.h"

namespace vlm {
namespace {

bool stopRequested = false;
Terminal* callersTerminal = nullptr;

}  // namespace

void Box_CatchSignals() { platform::OnTermination(Box_RequestStop); }

void Box_RequestStop() {
    stopRequested = true;
    if (callersTerminal) callersTerminal->EndSession();
}

bool Box_StopRequested() { return stopRequested; }

EndSessionOnStop::EndSessionOnStop(Terminal& terminal) {
    callersTerminal = &terminal;
    if (stopRequested) terminal.EndSession();
}

EndSessionOnStop::~EndSessionOnStop() { callersTerminal = nullptr; }

}  // namespace vlm
