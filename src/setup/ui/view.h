// Views, and the windows that hold them. A view never asks to be drawn: the application draws
// everything again after each event.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/ui/canvas.h"
#include "setup/ui/event.h"

namespace vlm::ui {

class Application;

class View {
public:
    explicit View(Rect bounds) : bounds_(bounds) {}
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View() = default;

    // The canvas is the view's own area.
    virtual void Draw(const Canvas& canvas, bool focused) const = 0;
    // True when the view has used the event up.
    virtual bool Handle(const Event& /*event*/) { return false; }
    virtual bool TakesFocus() const { return false; }
    // Asked before the focus goes elsewhere.
    virtual bool ReleaseFocus() { return true; }
    // The letter that calls HotKeyPressed, or 0.
    virtual char hotLetter() const { return '\0'; }
    virtual void HotKeyPressed() {}

    // Within its owner.
    Rect bounds() const { return bounds_; }
    virtual void SetBounds(Rect bounds) { bounds_ = bounds; }

private:
    Rect bounds_;
};

// A view that Application::Execute can run until it has an outcome.
class ModalView : public View {
public:
    using View::View;

    void End(CommandCode outcome) { outcome_ = outcome; }
    std::optional<CommandCode> TakeOutcome() { return std::exchange(outcome_, std::nullopt); }
    virtual bool HasShadow() const { return true; }

    int helpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

private:
    std::optional<CommandCode> outcome_;
    int helpContext_ = 0;
};

// A frame with views in it, on the desktop or run modally. Its bounds are screen coordinates.
class Window : public ModalView {
public:
    Window(Application& app, Rect bounds, std::string title, int number = 0);

    template <typename T, typename... Arguments>
    T& Add(Arguments&&... arguments) {
        auto view = std::make_unique<T>(std::forward<Arguments>(arguments)...);
        T& added = *view;
        views_.push_back(std::move(view));
        if (focus_ == nullptr && added.TakesFocus()) focus_ = &added;
        return added;
    }
    bool Focus(View& view);

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    void SetBounds(Rect bounds) override;
    // May ask the user.
    virtual bool CanClose() { return true; }
    void Zoom();

    virtual std::string title() const { return title_; }
    int number() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    Application& app() const { return app_; }

protected:
    virtual Scheme scheme() const { return Scheme::Window; }
    virtual bool Resizable() const { return true; }
    // Places the views after a change of size.
    virtual void Layout() {}
    // A label for the bottom edge.
    virtual std::string Footer() const { return {}; }
    // What Esc and the close box do.
    virtual void RequestClose();
    Rect Inside() const { return {1, 1, bounds().width - 2, bounds().height - 2}; }

private:
    enum class Grip { None, Title, Corner };

    bool HandleKey(const Event& event);
    bool HandleMouse(const Event& event);
    bool PressOnFrame(const Event& event);
    void MoveFocus(int step);

    Application& app_;
    std::string title_;
    int number_;
    std::vector<std::unique_ptr<View>> views_;
    View* focus_ = nullptr;
    Grip grip_ = Grip::None;
    Point gripAt_;
    Rect unzoomed_;
};

}  // namespace vlm::ui
