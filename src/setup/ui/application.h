// The screen as a whole: menu bar, desktop with its windows, status line, and the event loop.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "setup/ui/menu.h"
#include "setup/ui/view.h"

namespace vlm::ui {

// What was typed into input lines, the latest first, by the number of the list.
using History = std::map<int, std::vector<std::string>>;

// What the user has chosen, and the desktop file keeps.
struct Preferences {
    Palette palette;
    int colorGroup = 0;  // where the colour dialog was left
    int colorItem = 0;
    History history;
};

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // Until the command kQuit has been served, or no key can come any more.
    void Run();
    // Gives all events to the view until it ends; kCancel when no key can come any more.
    CommandCode Execute(ModalView& view);
    // Shows the view on top while `work` runs, which calls Redraw as it goes along.
    template <typename Work>
    void Display(ModalView& view, Work work) {
        modals_.push_back(&view);
        Redraw();
        work();
        modals_.pop_back();
        dirty_ = true;
    }
    // Served before any key that waits.
    void PutCommand(CommandCode command) { commands_.push_back(command); }
    void Broadcast(CommandCode command);
    void Redraw();

    // In front of the others.
    void Insert(std::unique_ptr<Window> window);
    void BringToFront(const Window& window);
    // Asks every window; closes none.
    [[nodiscard]] bool AllCanClose();
    void RemoveAll() { windows_.clear(); }
    // Back to front.
    const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }
    Window* current() const { return windows_.empty() ? nullptr : windows_.back().get(); }
    ModalView* topModal() const { return modals_.empty() ? nullptr : modals_.back(); }
    bool IsModal(const ModalView& view) const;

    Rect DesktopArea() const;
    Rect Centered(int width, int height) const;

    Preferences& preferences() { return preferences_; }
    std::string& clipboard() { return clipboard_; }
    bool buttonsSwapped() const { return buttonsSwapped_; }
    void SwapButtons(bool swapped) { buttonsSwapped_ = swapped; }

protected:
    // Never waits longer than one Idle. The status line's keys arrive as commands.
    virtual Event GetEvent();
    // True when the event is used up.
    virtual bool HandleEvent(const Event& event);
    virtual void Idle();
    virtual bool InputEnded() const;
    // While it answers true, nothing is drawn.
    virtual bool ScreenCovered() const { return false; }
    // The canvas is the whole screen.
    virtual void DrawBackdrop(const Canvas& /*canvas*/) const {}

    void Invalidate() { dirty_ = true; }
    // After the console's size has changed.
    void FitToScreen();
    MenuBar& menuBar() { return menuBar_; }
    StatusLine& statusLine() { return statusLine_; }

private:
    Event TakeInput();
    Event MouseInput(const platform::MouseEvent& mouse);
    bool GiveToWindow(const Event& event);
    bool ServeCommand(CommandCode command);
    void RunMenu();
    void MoveByKeys(Window& window);
    void Tile();
    void Cascade();

    MenuBar menuBar_;
    StatusLine statusLine_;
    Preferences preferences_;
    std::string clipboard_;
    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<ModalView*> modals_;
    std::deque<CommandCode> commands_;
    Point lastPress_;
    platform::Millis lastPressTime_{};
    bool buttonsSwapped_ = false;
    bool dirty_ = true;
    bool starved_ = false;
    bool quit_ = false;
};

}  // namespace vlm::ui
