// States of the terminal that last for one dialogue.
#pragma once

#include "comm/terminal/terminal.h"

namespace vlm {

// The caller's time does not run out meanwhile.
class [[nodiscard]] TimeStop {
public:
    explicit TimeStop(Terminal& terminal) : session_(terminal.session()) { session_.StopTime(); }
    TimeStop(const TimeStop&) = delete;
    TimeStop& operator=(const TimeStop&) = delete;
    ~TimeStop() { session_.ResumeTime(); }

private:
    TerminalSession& session_;
};

// Hides what is written from the sysop's console, or shows it.
class [[nodiscard]] LocalMaskScope {
public:
    LocalMaskScope(Terminal& terminal, bool masked) : terminal_(terminal), before_(terminal.LocalMask()) {
        terminal.SetLocalMask(masked);
    }
    LocalMaskScope(const LocalMaskScope&) = delete;
    LocalMaskScope& operator=(const LocalMaskScope&) = delete;
    ~LocalMaskScope() { terminal_.SetLocalMask(before_); }

private:
    Terminal& terminal_;
    bool before_;
};

}  // namespace vlm
