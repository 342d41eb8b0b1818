/*
 * Puts a console on standard input and output. Text goes out as lines until the first cell
 * changes; after that, changes only mark the screen dirty, and Serve and PrepareWait paint it at
 * intervals. Input runs from ReadInput through the decoder into the console's queue. The keyboard
 * is taken on first need with its mode saved, and Release hands back screen, mode and mouse.
 */
#include "platform/tty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/codepage.h"
#include "platform/descriptor.h"
#include "platform/process.h"

namespace vlm::platform {
namespace {

using namespace std::chrono_literals;

constexpr auto kEscapeWait = 40ms;
constexpr auto kPaintInterval = 20ms;
constexpr std::size_t kMostQueuedKeys = 256;

volatile std::sig_atomic_t windowChanged = 0;

auto Now() { return std::chrono::steady_clock::now(); }
void Send(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

// A job in the background would be stopped for touching its terminal's keyboard.
bool OwnsKeyboard() {
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    return foreground <= 0 || foreground == ::getpgrp();
}

}  // namespace

Tty::Tty(Console& console)
    : console_(console),
      inputIsTerminal_(::isatty(STDIN_FILENO) != 0),
      outputIsTerminal_(::isatty(STDOUT_FILENO) != 0) {
    // Nobody should type blind, so a terminal's keys count only when its screen is ours too.
    inputEnded_ = inputIsTerminal_ && (!outputIsTerminal_ || !OwnsKeyboard());
    // A terminal whose keys do not count is treated as an ended input, and TakeKeyboard leaves its
    // mode alone. Piped input still counts without a visible screen.
    if (inputEnded_) inputIsTerminal_ = false;
}

Tty::~Tty() { Release(); }

Point Tty::Size() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {80, 25};
    return {size.ws_col, size.ws_row};
}

void Tty::PrintLines(std::string_view text, std::uint8_t attribute) {
    if (fullScreen_) return CursorChanged();
    std::string out;
    for (const char c : text) {
        // In a redirected output these are dropped, so "A\r\n" becomes "A\n".
        const bool movesBack = c == '\r' || c == '\b';
        if (c == '\n' || c == '\t' || (movesBack && outputIsTerminal_)) {
            out += c;
        } else if (!movesBack && c != '\a') {
            out += Cp437Glyph(c);
        }
    }
    const bool coloured = outputIsTerminal_ && attribute != kPlainAttribute;
    Send(coloured ? AttributeSequence(attribute) + out + "\x1B[0m" : out);
}

void Tty::Bell() const {
    if (outputIsTerminal_) Send("\a");
}

void Tty::CellsChanged() {
    if (!outputIsTerminal_) return;
    dirty_ = true;
    if (std::exchange(fullScreen_, true)) return;
    CatchTerminationSignals();
    std::signal(SIGWINCH, [](int) { windowChanged = 1; });
    painter_.Reset(Size());
    TakeKeyboard();
}

void Tty::WantKeys() {
    wantKeys_ = true;
    TakeKeyboard();
}

void Tty::TakeKeyboard() {
    termios mode{};
    // Taking the keyboard twice would save the raw mode as the one to restore.
    if (savedMode_ || !inputIsTerminal_ || ::tcgetattr(STDIN_FILENO, &mode) != 0) return;
    // Must precede the change of mode, as a signal that killed the program outright would leave
    // the terminal raw.
    CatchTerminationSignals();
    savedMode_ = mode;
    // Ctrl-C, Ctrl-S and Ctrl-Q are keys like any other.
    mode.c_iflag &= ~tcflag_t{IXON | ICRNL | INLCR | IGNCR | ISTRIP};
    mode.c_lflag &= ~tcflag_t{ICANON | ECHO | ISIG | IEXTEN};
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    EnableMouse(wantMouse_);
}

void Tty::EnableMouse(bool on) {
    wantMouse_ = on;
    // Reports are asked for only while the keyboard is taken. The wish is kept, so that
    // TakeKeyboard can send it later.
    const bool reports = on && savedMode_;
    if (std::exchange(mouseOn_, reports) != reports)
        Send(reports ? "\x1B[?1002h\x1B[?1006h" : "\x1B[?1006l\x1B[?1002l");
}

void Tty::Paint() {
    if (!std::exchange(dirty_, false)) return;
    Send(painter_.Paint(console_));
    lastPaint_ = Now();
}

void Tty::Release() {
    if (std::exchange(fullScreen_, false)) Send(painter_.Leave(console_));
    dirty_ = false;
    wantKeys_ = false;
    if (savedMode_) ::tcsetattr(STDIN_FILENO, TCSANOW, &*savedMode_);
    savedMode_.reset();
    // With savedMode_ empty this turns the reports off, while wantMouse_ keeps the wish for the
    // next TakeKeyboard.
    EnableMouse(wantMouse_);
}

bool Tty::IsReading() const { return wantKeys_ && !inputEnded_ && console_.keys_.size() < kMostQueuedKeys; }

void Tty::ReadInput() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (!IsReading() || ::poll(&input, 1, 0) <= 0) return;
    std::array<char, kMostQueuedKeys> bytes{};
    const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count <= 0) {
        inputEnded_ = count == 0 || (errno != EAGAIN && errno != EINTR);
        return;
    }
    lastInput_ = Now();
    for (const char c : std::string_view(bytes.data(), static_cast<std::size_t>(count))) {
        // In piped input, each kind of line end is one Enter.
        const bool afterReturn = std::exchange(afterReturn_, c == '\r');
        if (c != '\n' || inputIsTerminal_) {
            decoder_.Feed({&c, 1});
        } else if (!afterReturn) {
            // In "\r\n" the "\r" has already given the Enter. The member remembers that even when
            // the pair is split between two reads.
            decoder_.Feed("\r");
        }
    }
}

bool Tty::DecodeInput() {
    bool any = false;
    // An Escape may be a key or begin a sequence; a silence of kEscapeWait tells the decoder to
    // wait no longer.
    while (const auto input = decoder_.Next(Now() - lastInput_ >= kEscapeWait)) {
        if (const auto* key = std::get_if<Key>(&*input)) console_.PushKey(*key);
        if (const auto* event = std::get_if<MouseEvent>(&*input)) console_.PushMouseEvent(*event);
        any = true;
    }
    return any;
}

bool Tty::Serve() {
    if (windowChanged != 0 && fullScreen_) {
        // Cleared before the size is read, so that a change meanwhile sets it again and is not
        // lost.
        windowChanged = 0;
        painter_.Reset(Size());
        dirty_ = true;
    }
    if (dirty_ && Now() - lastPaint_ >= kPaintInterval) Paint();
    const bool hadEnded = inputEnded_;
    ReadInput();
    return DecodeInput() || hadEnded != inputEnded_;
}

Millis Tty::PrepareWait(std::vector<Watch>& watches) {
    if (dirty_ && Now() - lastPaint_ >= kPaintInterval) Paint();
    if (IsReading()) watches.push_back({STDIN_FILENO, true, false});
    // Wakes after 10 ms while a paint or an unfinished sequence waits for time to pass, since no
    // descriptor would announce it.
    return dirty_ || decoder_.hasPending() ? kPaintInterval / 2 : Millis::max();
}

}  // namespace vlm::platform
