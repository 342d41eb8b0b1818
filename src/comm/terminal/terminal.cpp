// The terminal's life, its emulation, and the path on which every byte reaches the caller.
#include "comm/terminal/terminal.h"

#include <utility>

#include "comm/modem/line_port.h"
#include "comm/port/async_port.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

constexpr int kRipTallScreenRows = 25;

// A language with a resource name brings its own picture and icon directories. Otherwise the
// board's one directory serves for both.
RipSetup RipSetupFor(const Board& board, bool localGraphics) {
    const LanguageRec& language = Lang_Record();
    if (!language.resourceName.empty()) return {localGraphics, language.ripDir.str(), language.iconDir.str()};
    return {localGraphics, board.portData.ripDir.str(), board.portData.ripDir.str()};
}

}  // namespace

Terminal::Terminal(LinePort& line, TerminalSession& session) : line_(line), session_(session) {
    Timer_StartSeconds(timeDisplayTimer_, 1);
}

Terminal::~Terminal() = default;

Board& Terminal::board() const { return line_.board(); }

int Terminal::portNumber() const { return board().portData.portNumber; }

bool Terminal::isLocal() const { return line_.localMode(); }

int Terminal::callerRows() const { return session_.user().screenLines; }

bool Terminal::speaksAnsi() const { return emulation_ == Emulation::Ansi || emulation_ == Emulation::AnsiMono; }

bool Terminal::speaksAvatar() const { return emulation_ == Emulation::Avatar || emulation_ == Emulation::AvatarMono; }

void Terminal::SetEmulation(Emulation emulation) {
    if (emulation == emulation_) return;
    // Leaving RIP must drop the display, since a non-null rip_ stands for that emulation and
    // SendRaw feeds it.
    rip_.reset();
    if (emulation != Emulation::Rip) {
        emulation_ = emulation;
        return;
    }

    // Without a factory rip_ stays null and takes the same way out as a factory that fails: ANSI,
    // whatever was set before.
    if (settings_.ripFactory) rip_ = settings_.ripFactory(*this, RipSetupFor(board(), settings_.localRip));
    if (!rip_) {
        Log_Write("Error by init RIP", 0, LogCategory::Rip);
        emulation_ = Emulation::Ansi;
        return;
    }
    emulation_ = Emulation::Rip;
    rip_->ResetWindows();
    rip_->DefaultButtonStyle();
    OpenRipTextWindow(callerRows() < kRipTallScreenRows ? kRipFont25Rows : kRipFont43Rows);
}

void Terminal::OpenRipTextWindow(int fontSize) {
    // Rows count from 0 here, unlike in the rest of the terminal: 42 gives 43 rows and 23 gives
    // 24.
    const int lastRow = fontSize == kRipFont43Rows ? 42 : 23;
    rip_->TextWindow(0, 0, kTerminalColumns - 1, lastRow, false, fontSize);
}

bool Terminal::Online() {
    if (!isLocal() && !(line_.hasPort() && line_.port().Carrier())) {
        // Repeated at every check, so ContinueSession cannot revive a session without a carrier,
        // while the exchange below lets the port status be set only once.
        EndSession();
        // He may be calling again already, on another port, while this one books his call.
        if (!std::exchange(carrierLost_, true)) PortStat_SetLineDropped(board());
    }
    return !sessionEnded_;
}

void Terminal::SendRaw(std::string_view text) {
    // Comes before the checks and gets the untranslated text, so the RIP picture is drawn even
    // when nothing goes out on the line.
    if (rip_) rip_->WriteText(text);
    if (sessionEnded_ || outputSuppressed_ || isLocal() || !line_.hasPort()) return;

    std::string bytes(text);
    Str_Translate(settings_.outputTable, bytes);
    // Sends in pieces as room allows: of 3000 bytes with 2048 free, at most 2048 go first and the
    // rest waits. Testing for an empty rest first avoids a wait after the last byte. If the
    // session ends meanwhile, the rest is dropped.
    for (std::string_view rest = bytes; !rest.empty() && WaitForRoom();) {
        AsyncPort& port = line_.port();
        rest.remove_prefix(port.WriteBlockEx(rest.substr(0, port.OutFree())));
    }
}

bool Terminal::WaitForRoom() {
    AsyncPort& port = line_.port();
    if (port.OutFree() > 0) return true;

    TimerRec patience;
    // Starts anew at each full buffer, so the limit applies to a line that takes nothing, not to
    // the length of the text.
    Timer_StartSeconds(patience, settings_.outputLimit);
    while (port.OutFree() == 0) {
        // Online then returns false even if the carrier is still there, which ends the loop.
        if (Timer_Expired(patience)) EndSession();
        if (!Online()) return false;
        MTask_ReleaseSlice();
    }
    return true;
}

void Terminal::SetLocalMask(bool on) {
    // noPrivacyMask blocks only switching on; a mask already set can still be removed.
    if (isLocal() || (on && session_.user().noPrivacyMask)) return;
    SetMasked(on);
}

}  // namespace vlm
