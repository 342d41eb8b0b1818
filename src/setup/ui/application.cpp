/*
 * Runs the text screen by taking one event at a time from the command queue or the console,
 * routing it, and repainting the whole picture before the next one if something may have changed.
 * Run passes events to HandleEvent, while Execute runs a nested loop that gives them to one modal
 * view; both get them from GetEvent, so drawing, idling and the end of input work alike in either.
 * The order of windows_ is the stacking order, with the current window last, and modals_ holds the
 * views stacked above them.
 */
#include "setup/ui/application.h"

#include <algorithm>
#include <chrono>

#include "foundation/util/timer.h"

namespace vlm::ui {
namespace {

using platform::TheConsole;

constexpr std::chrono::milliseconds kDoubleClickTime{400};
constexpr int kLeftButton = 0;
constexpr int kRightButton = 2;
constexpr int kMostWindowsInColumn = 3;
constexpr char kRubOut = '\x7F';

// Takes the status line's place while the arrow keys move a window.
class WindowMover : public ModalView {
public:
    WindowMover(Rect statusRow, Window& window) : ModalView(statusRow), window_(window) {}

    bool HasShadow() const override { return false; }
    void Draw(const Canvas& canvas, bool /*focused*/) const override {
        const Canvas own = canvas.In(Scheme::Menu);
        own.Clear(own.Color(Role::Text));
        own.Label({1, 0}, "~Arrows~ Move  ~Shift-Arrows~ Resize  ~Enter~ Done  ~Esc~ Cancel", own.Color(Role::Text));
    }
    bool Handle(const Event& event) override {
        if (event.key == key::kEnter || event.key == key::kEscape)
            End(event.key == key::kEnter ? cmd::kOk : cmd::kCancel);
        // The window itself changes at every key, so cancelling relies on MoveByKeys to put the
        // old bounds back. Each difference of two comparisons is 1, -1 or 0: Right gives x + 1,
        // Left x - 1, and with Shift the same step goes to the width instead.
        Rect area = window_.bounds();
        (event.shift ? area.width : area.x) += int{event.key == key::kRight} - int{event.key == key::kLeft};
        (event.shift ? area.height : area.y) += int{event.key == key::kDown} - int{event.key == key::kUp};
        if (area != window_.bounds()) window_.SetBounds(area);
        return true;
    }

private:
    Window& window_;
};

}  // namespace

Application::Application() {
    TheConsole().EnableMouse(true);
    FitToScreen();
}

Application::~Application() {
    platform::Console& console = TheConsole();
    console.EnableMouse(false);
    console.Fill({1, 1, console.columns(), console.rows()}, {});
    console.MoveCursor({});
    console.SetCursorShape(platform::CursorShape::Line);
}

// Leaves out the first row for the menu bar and the last for the status line: on 25 rows the
// desktop has rows 1 to 23, and bottom() is 24, the status line's own row.
Rect Application::DesktopArea() const { return {0, 1, TheConsole().columns(), TheConsole().rows() - 2}; }

// A box of 71 by 16 on an 80 by 25 screen lands at column 4, row 1 + 7 / 2 = 4. One taller than
// the desktop starts at the desktop's first row, so that its top is never hidden behind the menu
// bar.
Rect Application::Centered(int width, int height) const {
    const Rect desktop = DesktopArea();
    return {(desktop.width - width) / 2, desktop.y + std::max(desktop.height - height, 0) / 2, width, height};
}

void Application::FitToScreen() {
    const Rect desktop = DesktopArea();
    // The menu bar's bounds are the whole screen and not just its row, so its canvas is not cut
    // off below the first line.
    menuBar_.SetBounds({0, 0, desktop.width, desktop.bottom() + 1});
    statusLine_.SetBounds({0, desktop.bottom(), desktop.width, 1});
    for (const auto& window : windows_) window->SetBounds(window->bounds());
    dirty_ = true;
}

// Paints from back to front onto a fresh surface, since whatever is drawn later covers what was
// there. The console sees nothing until Show, so half-finished layers never appear.
void Application::Redraw() {
    Surface surface(TheConsole().columns(), TheConsole().rows());
    const Canvas screen(surface, preferences_.palette);
    const auto draw = [&](const ModalView& view, bool focused) {
        // The part ends above the status line, which keeps shadows off it. A shadow has to fall
        // before its own view is drawn but after everything beneath.
        if (view.HasShadow()) screen.Part({0, 0, screen.width(), DesktopArea().bottom()}).Shadow(view.bounds());
        view.Draw(screen.Part(view.bounds()), focused);
    };
    screen.Fill({0, 0, screen.width(), 1}, ' ', screen.In(Scheme::Menu).Color(Role::Text));
    DrawBackdrop(screen);
    for (const auto& window : windows_) draw(*window, window.get() == current() && modals_.empty());
    statusLine_.Draw(screen.Part(statusLine_.bounds()), false);
    // While a menu is open the bar is in modals_ and gets drawn by the loop below, at its place in
    // the stack.
    if (!IsModal(menuBar_)) draw(menuBar_, false);
    for (const ModalView* view : modals_) draw(*view, view == topModal());
    surface.Show();
    dirty_ = false;
}

Event Application::MouseInput(const platform::MouseEvent& mouse) {
    using Action = platform::MouseEvent::Kind;
    // The console counts columns and rows from 1, views from 0.
    Event event{.at = {mouse.column - 1, mouse.row - 1}};
    if (mouse.kind == Action::WheelUp || mouse.kind == Action::WheelDown) {
        event.kind = Event::Kind::Wheel;
        event.value = mouse.kind == Action::WheelUp ? -1 : 1;
    } else if (mouse.button != (buttonsSwapped_ ? kRightButton : kLeftButton) || mouse.kind == Action::Release) {
        // A None event; TakeInput passes over it and looks at the next mouse event.
        return {};
    } else if (mouse.kind == Action::Move) {
        event.kind = Event::Kind::Drag;
    } else {
        event.kind = Event::Kind::Press;
        event.doubleClick = event.at == lastPress_ && platform::Monotonic() - lastPressTime_ < kDoubleClickTime;
        // Forgetting the place after a double click keeps a third quick press from counting as
        // another one: presses on one cell at 0, 200 and 300 ms give single, double, single.
        lastPress_ = event.doubleClick ? Point{-1, -1} : event.at;
        lastPressTime_ = platform::Monotonic();
    }
    return event;
}

Event Application::TakeInput() {
    if (const auto typed = TheConsole().TakeKey()) {
        // Backspace may arrive as the character 0x7F, which is turned into the one key code that
        // views test for. A key without a character (0) is named by its scan code instead.
        const KeyCode character = typed->ascii == kRubOut ? key::kBackspace : typed->ascii;
        return {.kind = Event::Kind::Key,
                .key = character != 0 ? character : key::OfScan(typed->scan),
                .shift = typed->shift};
    }
    // Drains mouse events that come to nothing, so a row of releases does not cost an idle turn
    // each.
    while (const auto mouse = TheConsole().TakeMouseEvent()) {
        if (const Event event = MouseInput(*mouse); event.kind != Event::Kind::None) return event;
    }
    return {};
}

Event Application::GetEvent() {
    if (dirty_ && !ScreenCovered()) Redraw();
    Event event;
    // A command that waits is meant for the application, not for a dialog that came in between.
    if (!commands_.empty() && modals_.empty()) {
        event = Event::OfCommand(commands_.front());
        commands_.pop_front();
    } else {
        event = TakeInput();
        const CommandCode command = statusLine_.CommandOf(event);
        // With a modal view open only the help key becomes a command; the other status line keys
        // reach the view as plain keys.
        if (command == cmd::kHelp || (command != cmd::kNone && modals_.empty())) event = Event::OfCommand(command);
    }
    if (event.kind != Event::Kind::None) {
        // Any event may change what is shown, so the next call redraws without the handlers having
        // to ask for it.
        dirty_ = true;
    } else if (InputEnded()) {
        starved_ = true;
    } else {
        // Gives the processor away between polls; without it the loops would spin while nobody
        // types.
        Idle();
    }
    return event;
}

void Application::Idle() { MTask_ReleaseSlice(); }

bool Application::InputEnded() const { return TheConsole().InputEnded(); }

void Application::Run() {
    while (!quit_ && !starved_) HandleEvent(GetEvent());
}

// The outcome is fetched on every round, even one without an event. Once input has ended starved_
// stays set, so this loop and those around it finish, and a later Execute returns kCancel at once.
CommandCode Application::Execute(ModalView& view) {
    std::optional<CommandCode> outcome;
    Display(view, [&] {
        while (!outcome && !starved_) {
            if (const Event event = GetEvent(); event.kind != Event::Kind::None)
                view.Handle(event.Within(view.bounds()));
            outcome = view.TakeOutcome();
        }
    });
    return outcome.value_or(cmd::kCancel);
}

bool Application::IsModal(const ModalView& view) const { return std::ranges::count(modals_, &view) > 0; }

void Application::Broadcast(CommandCode command) {
    for (const auto& window : windows_) window->Handle(Event::OfBroadcast(command));
    dirty_ = dirty_ || !windows_.empty();
}

// The order decides who wins: opening the menu, then the menu's shortcut keys, then the window,
// and last the built-in commands. A window can therefore take a command such as kClose for itself.
bool Application::HandleEvent(const Event& event) {
    if (event.kind == Event::Kind::None) return false;
    if (menuBar_.OpenOn(event)) {
        RunMenu();
        return true;
    }
    if (const CommandCode command = menuBar_.CommandOfKey(event.key); command != cmd::kNone) {
        PutCommand(command);
        return true;
    }
    return GiveToWindow(event) || (event.kind == Event::Kind::Command && ServeCommand(event.command));
}

void Application::RunMenu() {
    const CommandCode chosen = Execute(menuBar_);
    menuBar_.Close();
    // Queued and not served here, so that it comes back through GetEvent as an ordinary command
    // event.
    if (chosen != cmd::kCancel) PutCommand(chosen);
}

bool Application::GiveToWindow(const Event& event) {
    if (event.kind == Event::Kind::Press) {
        // Searches from the front, because where windows overlap the press belongs to the
        // uppermost. A press on the bare desktop goes to no window; events other than presses go
        // to the current one wherever they happened.
        const auto hit = std::find_if(windows_.rbegin(), windows_.rend(),
                                      [&](const auto& window) { return window->bounds().Contains(event.at); });
        if (hit == windows_.rend()) return false;
        BringToFront(**hit);
    }
    return current() != nullptr && current()->Handle(event.Within(current()->bounds()));
}

bool Application::ServeCommand(CommandCode command) {
    if (command == cmd::kQuit) {
        // One window that refuses keeps the program running, yet the command counts as served.
        quit_ = AllCanClose();
        return true;
    }
    Window* window = current();
    // The commands below need a window. This also keeps Tile from dividing by zero, as no windows
    // would mean no columns.
    if (window == nullptr) return false;
    switch (command) {
        case cmd::kClose:
            // Erasing destroys the window, so the pointer must not be used afterwards.
            if (window->CanClose()) std::erase_if(windows_, [&](const auto& each) { return each.get() == window; });
            return true;
        case cmd::kZoom:
            window->Zoom();
            return true;
        case cmd::kMove:
            MoveByKeys(*window);
            return true;
        case cmd::kNext:
            // Brings up the rearmost window, so repeating the command goes round them all: A B C
            // becomes B C A, then C A B.
            BringToFront(*windows_.front());
            return true;
        case cmd::kTile:
            Tile();
            return true;
        case cmd::kCascade:
            Cascade();
            return true;
        default:
            return false;
    }
}

void Application::MoveByKeys(Window& window) {
    const Rect before = window.bounds();
    WindowMover mover(statusLine_.bounds(), window);
    if (Execute(mover) != cmd::kOk) window.SetBounds(before);
}

void Application::Tile() {
    const Rect desktop = DesktopArea();
    const auto count = static_cast<int>(windows_.size());
    // Both divisions round up. Five windows give 7 / 3 = 2 columns and 6 / 2 = 3 rows, filled
    // column by column, with the last place left empty.
    const int columns = (count + kMostWindowsInColumn - 1) / kMostWindowsInColumn;
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int x = i / rows * desktop.width / columns;
        const int y = i % rows * desktop.height / rows;
        // The size is the distance to the next edge, so rounding leaves no gaps: three columns on
        // 80 start at 0, 26 and 53 and are 26, 27 and 27 wide.
        windows_[i]->SetBounds({x, desktop.y + y, (i / rows + 1) * desktop.width / columns - x,
                                (i % rows + 1) * desktop.height / rows - y});
    }
}

void Application::Cascade() {
    Rect area = DesktopArea();
    for (const auto& window : windows_) {
        window->SetBounds(area);
        // The lower right corner stays put while the upper left moves in, leaving the top row and
        // left column of each window behind visible.
        area = {area.x + 1, area.y + 1, area.width - 1, area.height - 1};
    }
}

void Application::Insert(std::unique_ptr<Window> window) {
    window->SetBounds(window->bounds());
    windows_.push_back(std::move(window));
    dirty_ = true;
}

void Application::BringToFront(const Window& window) {
    const auto place = std::ranges::find(windows_, &window, &std::unique_ptr<Window>::get);
    // Moves the window to the end and keeps the others in order: bringing up B turns A B C D into
    // A C D B. Only the owning pointers move, so references to windows stay valid.
    if (place != windows_.end()) std::rotate(place, place + 1, windows_.end());
    dirty_ = true;
}

bool Application::AllCanClose() {
    // Stops at the first window that refuses; those in front of it are not asked.
    return std::ranges::all_of(windows_, [](const auto& window) { return window->CanClose(); });
}

}  // namespace vlm::ui
