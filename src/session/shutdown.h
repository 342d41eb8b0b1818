// The orderly end of the box when it is told to stop: the caller's session ends, his call is booked, the port goes
// down.
#pragma once

namespace vlm {

class Terminal;

// From now on SIGTERM, SIGHUP and SIGINT request the stop.
void Box_CatchSignals();
void Box_RequestStop();
[[nodiscard]] bool Box_StopRequested();
// True some seconds after the request: what still runs then, the caller gone, is cut off.
[[nodiscard]] bool Box_StopOverdue();

// While it lives, a request to stop ends the terminal's session.
class EndSessionOnStop {
public:
    explicit EndSessionOnStop(Terminal& terminal);
    EndSessionOnStop(const EndSessionOnStop&) = delete;
    EndSessionOnStop& operator=(const EndSessionOnStop&) = delete;
    ~EndSessionOnStop();
};

}  // namespace vlm
