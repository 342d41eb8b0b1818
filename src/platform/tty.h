/*
 * Declares the event source that feeds a console from a terminal or a pipe and shows its cells.
 * The first CellsChanged takes the screen, and that or WantKeys the keyboard; Release gives back
 * both, and the next such call takes them again.
 */
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/painter.h"

namespace vlm::platform {

// Standard input and output behind the console. It leaves both alone until they are used.
class Tty : public EventSource {
public:
    explicit Tty(Console& console);
    ~Tty() override;

    // The screen can be seen / keys can be typed too.
    bool isVisible() const { return outputIsTerminal_; }
    bool isFullScreen() const { return fullScreen_; }
    bool isInteractive() const { return outputIsTerminal_ && inputIsTerminal_; }
    // Bytes that the decoder still holds may yet become a key, so the end is told only after them.
    bool inputEnded() const { return inputEnded_ && !decoder_.hasPending(); }
    // The bottom right cell.
    static Point Size();

    void PrintLines(std::string_view text, std::uint8_t attribute);
    void Bell() const;
    void CellsChanged();
    void CursorChanged() { dirty_ = fullScreen_; }
    void WantKeys();
    void EnableMouse(bool on);
    void Paint();
    void Release();

    bool Serve() override;
    Millis PrepareWait(std::vector<Watch>& watches) override;

private:
    using Moment = std::chrono::steady_clock::time_point;

    void TakeKeyboard();
    bool IsReading() const;
    void ReadInput();
    bool DecodeInput();

    Console& console_;
    // False also for a terminal whose keys do not count.
    bool inputIsTerminal_;
    bool outputIsTerminal_;

    // Has a value from TakeKeyboard until Release, and so tells whether the keyboard is taken.
    std::optional<termios> savedMode_;
    KeyDecoder decoder_;
    Moment lastInput_;
    bool wantKeys_ = false;
    bool inputEnded_ = false;
    bool afterReturn_ = false;
    bool wantMouse_ = false;
    bool mouseOn_ = false;

    Painter painter_;
    Moment lastPaint_;
    bool fullScreen_ = false;
    bool dirty_ = false;
};

}  // namespace vlm::platform
