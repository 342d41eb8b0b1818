/*
 * Builds the setup program's session on ui::Application: password and language first, then the
 * event loop. GetEvent serves the remote line, lets the screen blanker swallow the event that
 * wakes it, and answers help requests itself. HandleEvent offers the event to Application, passes
 * commands left over to Dispatch, and counts down to the return of the saved desktop. Idle keeps
 * the windows fresh and the remote screen moving while nothing happens.
 */
#include "setup/setup_app.h"

#include <algorithm>
#include <array>

#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "setup/commands.h"
#include "setup/desktop_file.h"
#include "setup/help.h"
#include "setup/menus.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr TextId kPasswordTitle{36236};
constexpr TextId kPasswordPrompt{36239};
constexpr int kLongestPassword = 40;

constexpr std::chrono::seconds kRefreshInterval{5};
constexpr int kRestoringEvent = 3;

constexpr int kStandardVideoMode = 3;
constexpr int kSmallFontRows = 50;
constexpr int kTallVideoMode = 0x26;
constexpr std::array kWideVideoModes{0x21, 0x22, 0x2A};

// Mail domains, the gateway that they go through, and the net's short name.
constexpr int kGatewayHistory = 13;
constexpr std::array kGatewayPresets{
    "gate.example.org ZNETZ", ".zer gate.example.org ZNETZ",        ".zer.sub.org .zer gate.example.org ZNETZ",
    "uucp.example.org UUCP",  ".uucp uucp.example.org UUCP",        ".sub.org .uucp uucp.example.org UUCP",
    "fido.example.org FIDO",  ".fidonet.org fido.example.org FIDO", ".fidonet.org .fido fido.example.org FIDO",
};

}  // namespace

// The order of the members matters here. `options` has been moved from, so the later initialisers
// read options_, which is declared before them. MakeActions runs before videoMode_, editPort_ and
// the members below them have their values, so it must not read those. The blanking time is
// multiplied in 64 bits and then limited to 32, so a large number of minutes cannot overflow.
SetupApp::SetupApp(Board& board, SetupOptions options, AsyncPort* line)
    : board_(board),
      options_(std::move(options)),
      background_(Pattern_Of(options_.pattern)),
      blanker_(Saturate32(std::int64_t{board.globData.screenSaverMinutes} * kSecsPerMinute)),
      actions_(MakeActions()),
      videoMode_(Scr_Rows() >= kSmallFontRows ? kSmallFontMode : kStandardVideoMode),
      eventsBeforeRestore_(options_.installMode ? 0 : kRestoringEvent),
      lastRefresh_(platform::Monotonic()) {
    if (options_.videoMode != 0 || options_.lines != 0) SetVideoMode(options_.videoMode);
    SetEditPort(board.port);
    statusLine().SetItems(Setup_StatusItems());
    // Replaces the whole history list with the nine presets, so they can be picked where this list
    // is offered.
    preferences().history[kGatewayHistory].assign(kGatewayPresets.begin(), kGatewayPresets.end());
    static_cast<void>(heapView_.Update());
    if (line != nullptr)
        remote_.emplace(*line, RemoteScreen::Settings{options_.mono, options_.avatar, options_.updateTicks});
}

void SetupApp::RunSession() {
    // Installation asks for neither password nor language; the command waits in the queue until
    // Run takes it.
    if (options_.installMode) {
        PutCommand(cmd::kNewBox);
    } else if (!CheckPassword()) {
        return;
    } else if (options_.languageNumber == 0) {
        ChooseLanguage();
    }
    Run();
}

bool SetupApp::CheckPassword() {
    const std::string stored = board_.globData.setupPassword.str();
    // The password from the command line is in capitals, so the stored one is raised to match. A
    // typed answer is compared as it stands, letter case included.
    if (stored.empty() || options_.password == Str_Upper(stored)) return true;
    return AskText(*this, {.title = Lang_SysText(kPasswordTitle),
                           .prompt = Lang_SysText(kPasswordPrompt),
                           .maxLength = kLongestPassword,
                           .masked = true}) == stored;
}

void SetupApp::SetVideoMode(int mode) {
    // A wide mode goes before a number of lines: with /VMODE:34, which is 0x22, /LINES has no
    // effect. With an ordinary mode, /LINES resizes the console and videoMode_ keeps its value.
    if (std::ranges::count(kWideVideoModes, mode) > 0 || options_.videoMode == kTallVideoMode) {
        videoMode_ = static_cast<Byte>(mode);
        Scr_SetMode(videoMode_);
    } else if (options_.lines != 0) {
        platform::TheConsole().Resize(Scr_Columns(), options_.lines);
    } else {
        videoMode_ = mode;
        Scr_SetMode(videoMode_);
    }
    FitToScreen();
}

void SetupApp::DrawBackdrop(const Canvas& canvas) const {
    background_.Draw(canvas.Part(DesktopArea()), false);
    heapView_.Draw(canvas.Part({canvas.width() - HeapView::kWidth, 0, HeapView::kWidth, 1}), false);
}

void SetupApp::UpdateRemote() {
    if (remote_) remote_->Update();
}

Event SetupApp::GetEvent() {
    // Keys typed on the line must be in the console before Application looks for an event.
    UpdateRemote();
    Event event = Application::GetEvent();
    WatchForIdleness(event);
    if (event.IsCommand(cmd::kHelp) || event.IsCommand(cmd::kHelpIndex) || event.key == key::kShiftF1) {
        ShowHelp(event.IsCommand(cmd::kHelp) ? HelpContext() : HelpWindow::kIndex);
        // The request has been met here, so an empty event goes on in its place.
        event = {};
    }
    UpdateRemote();
    return event;
}

// What wakes the screen was done blind, and does nothing else.
void SetupApp::WatchForIdleness(Event& event) {
    const bool idle = event.kind == Event::Kind::None;
    // Must look at running() before Control stops the blanker, or the waking key would also act on
    // a window.
    if (!idle && blanker_.running()) event = {};
    blanker_.Control(idle ? ScreenSaver::Command::Tick : ScreenSaver::Command::Stop);
}

void SetupApp::Idle() {
    if (heapView_.Update()) Invalidate();
    if (const auto now = platform::Monotonic(); !refreshDone_ || now >= lastRefresh_ + kRefreshInterval) {
        refreshDone_ = true;
        lastRefresh_ = now;
        // With a dialog open or no window the broadcast is left out, yet the five seconds start
        // again.
        if (current() != nullptr && topModal() == nullptr) Broadcast(cmd::kRefresh);
    }
    UpdateRemote();
    Application::Idle();
}

bool SetupApp::HandleEvent(const Event& event) {
    if (!Application::HandleEvent(event) && event.kind == Event::Kind::Command) Dispatch(event.command);
    RestoreDesktopWhenDue();
    return true;
}

void SetupApp::RestoreDesktopWhenDue() {
    // Starting from 3, the first two events only count down and the third one loads. The counter
    // then rests at 0, where the first test ends the matter, so the desktop is restored at most
    // once.
    if (eventsBeforeRestore_ == 0 || --eventsBeforeRestore_ > 0 || !Desktop_IsSaved()) return;
    Desktop_Load(*this, board_);
    Invalidate();
}

int SetupApp::HelpContext() const {
    if (topModal() != nullptr) return topModal()->helpContext();
    return current() != nullptr ? current()->helpContext() : 0;
}

void SetupApp::ShowHelp(int context) {
    if (helpBusy_) return;
    // Behind a dialog, a window on the desktop could not be read.
    const bool onDesktop = context > 0 && context <= HelpWindow::kIndex && topModal() == nullptr;
    for (const auto& window : windows()) {
        if (auto* help = dynamic_cast<HelpWindow*>(window.get()); help != nullptr && onDesktop) {
            help->Show(context);
            return BringToFront(*help);
        }
    }
    // The help window may run its own event loop, where Shift+F1 leads here again; the flag makes
    // such a nested request return at once.
    helpBusy_ = true;
    auto window = HelpWindow::Open(*this, context);
    // One failure is remembered for the rest of the session, and no newly opened help window is
    // shown after it.
    helpFailed_ = helpFailed_ || !window;
    if (!helpFailed_ && onDesktop) {
        Insert(std::move(window));
    } else if (!helpFailed_) {
        Execute(*window);
    }
    helpBusy_ = false;
}

}  // namespace vlm
