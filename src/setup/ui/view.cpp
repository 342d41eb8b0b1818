/*
 * Draws a framed window with its views and shares out the events among them. Broadcasts reach
 * every view, a press goes to the view under it, and keys go to the focused view before the window
 * tries them itself. A press on the frame sets grip_, which decides whether the drags after it
 * move the window, resize it or go to the focused view. Moving, resizing and zooming all pass
 * through SetBounds, which keeps the window on the desktop and then calls Layout.
 */
#include "setup/ui/view.h"

#include <algorithm>

#include "foundation/util/strings.h"
#include "setup/ui/application.h"

namespace vlm::ui {
namespace {

constexpr int kLeastWidth = 20;
constexpr int kLeastHeight = 6;
constexpr Rect kCloseBox{2, 0, 3, 1};

}  // namespace

Window::Window(Application& app, Rect bounds, std::string title, int number)
    : ModalView(bounds), app_(app), title_(std::move(title)), number_(number), unzoomed_(bounds) {}

// The view that has the focus may refuse to give it up; then nothing changes and the result is
// false. Focusing the same view again does not ask it.
bool Window::Focus(View& view) {
    if (focus_ != nullptr && focus_ != &view && !focus_->ReleaseFocus()) return false;
    focus_ = &view;
    return true;
}

void Window::Draw(const Canvas& canvas, bool focused) const {
    const Canvas own = canvas.In(scheme());
    const Attribute frame = own.Color(focused ? Role::Frame : Role::Text);
    own.Clear(own.Color(Role::Text));
    own.Frame(focused, frame);
    // At a width of 40 this leaves 24 characters, which with their blanks fill columns 7 to 32,
    // between the close box at 2 and the number at 34.
    if (const std::string text = Str_Right(title(), own.width() - 16); !text.empty()) {
        own.Text({(own.width() - static_cast<int>(text.size())) / 2 - 1, 0}, ' ' + text + ' ', own.Color(Role::Text));
    }
    if (number_ > 0) own.Text({own.width() - 6, 0}, ' ' + std::to_string(number_) + ' ', frame);
    if (focused) {
        own.Text({kCloseBox.x, kCloseBox.y}, "[\xFE]", frame);
        // Must come before the views are drawn, so that a focused view that sets its own cursor,
        // as TextEditor does, has the last word.
        own.SetCursor({1, 1}, false);
        if (const std::string footer = Footer(); !footer.empty()) {
            own.Part({2, own.height() - 1, own.width() - 4, 1}).Label({}, ' ' + footer + ' ', own.Color(Role::Text));
        }
    }
    for (const auto& view : views_) view->Draw(own.Part(view->bounds()), focused && view.get() == focus_);
}

bool Window::Handle(const Event& event) {
    if (event.kind == Event::Kind::Broadcast) {
        for (const auto& view : views_) view->Handle(event);
        return false;
    }
    if (event.IsMouse()) return HandleMouse(event);
    // The focused view comes first, so a text editor gets Tab and the arrows as input, and they
    // move the focus only when it leaves them unused.
    if (focus_ != nullptr && focus_->Handle(event)) return true;
    return event.kind == Event::Kind::Key && HandleKey(event);
}

bool Window::HandleKey(const Event& event) {
    if (event.key == key::kEscape) {
        RequestClose();
        return true;
    }
    const bool forward = event.key == key::kTab || event.key == key::kDown || event.key == key::kRight;
    if (forward || event.key == key::kBackTab || event.key == key::kUp || event.key == key::kLeft) {
        MoveFocus(forward ? 1 : -1);
        return true;
    }
    // The typed letter is compared as a capital, so hotLetter must return one. The first view with
    // a matching letter wins, and the key is used up even if the focus is not released.
    const char typed = event.IsCharacter() ? Str_UpCaseChar(static_cast<char>(event.key)) : '\0';
    for (const auto& view : views_) {
        const char letter = view->hotLetter();
        if (letter == '\0' || (letter != typed && event.key != key::Alt(letter))) continue;
        if (focus_ == nullptr || focus_->ReleaseFocus()) view->HotKeyPressed();
        return true;
    }
    return false;
}

void Window::MoveFocus(int step) {
    const auto count = std::ssize(views_);
    auto index = std::ranges::find(views_, focus_, &std::unique_ptr<View>::get) - views_.begin();
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the index from going negative: back from 0 of 3 views is (0 - 1 + 3)
        // % 3 = 2. Without views the loop never divides by 0.
        index = (index + step + count) % count;
        if (!views_[index]->TakesFocus()) continue;
        Focus(*views_[index]);
        return;
    }
}

bool Window::HandleMouse(const Event& event) {
    const Rect now = bounds();
    if (event.kind == Event::Kind::Press) {
        grip_ = Grip::None;
        for (const auto& view : views_) {
            if (view->TakesFocus() && view->bounds().Contains(event.at)) {
                return Focus(*view) && view->Handle(event.Within(view->bounds()));
            }
        }
        return PressOnFrame(event);
    }
    if (event.kind == Event::Kind::Drag && grip_ == Grip::Title) {
        // event.at counts from the window's corner, so a window at x 10, gripped in column 4 and
        // dragged to column 7, moves to 13. The title is row 0, so y needs no grip offset.
        SetBounds({now.x + event.at.x - gripAt_.x, now.y + event.at.y, now.width, now.height});
    } else if (event.kind == Event::Kind::Drag && grip_ == Grip::Corner) {
        SetBounds({now.x, now.y, event.at.x + 1, event.at.y + 1});
    } else if (focus_ != nullptr) {
        focus_->Handle(event.Within(focus_->bounds()));
    }
    return true;
}

bool Window::PressOnFrame(const Event& event) {
    const Rect title{0, 0, bounds().width, 1};
    const Rect corner{bounds().width - 2, bounds().height - 1, 2, 1};
    // The close box lies in the title row and so must be tested before it, as must the double
    // click before the plain grip.
    if (kCloseBox.Contains(event.at)) {
        RequestClose();
    } else if (title.Contains(event.at) && event.doubleClick) {
        Zoom();
    } else if (title.Contains(event.at)) {
        grip_ = Grip::Title;
    } else if (corner.Contains(event.at) && Resizable()) {
        grip_ = Grip::Corner;
    }
    gripAt_ = event.at;
    return true;
}

void Window::SetBounds(Rect bounds) {
    const Rect desktop = app_.DesktopArea();
    if (Resizable()) {
        bounds.width = std::min(std::max(bounds.width, kLeastWidth), desktop.width);
        bounds.height = std::min(std::max(bounds.height, kLeastHeight), desktop.height);
    }
    // The size is settled first, as the furthest position depends on it. The desktop's left and
    // top edges are applied last, so a window too large for the desktop keeps its title in reach.
    bounds.x = std::max(std::min(bounds.x, desktop.right() - bounds.width), desktop.x);
    bounds.y = std::max(std::min(bounds.y, desktop.bottom() - bounds.height), desktop.y);
    View::SetBounds(bounds);
    Layout();
}

void Window::Zoom() {
    if (!Resizable()) return;
    const Rect desktop = app_.DesktopArea();
    // No flag is kept: a window is zoomed when it fills the desktop, however it came to do so.
    const bool zoomed = bounds() == desktop;
    if (!zoomed) unzoomed_ = bounds();
    SetBounds(zoomed ? unzoomed_ : desktop);
}

void Window::RequestClose() {
    // Only a modal window has someone waiting for its outcome; one on the desktop asks for its
    // closing by a command.
    if (app_.IsModal(*this)) {
        End(cmd::kCancel);
    } else {
        app_.PutCommand(cmd::kClose);
    }
}

}  // namespace vlm::ui
