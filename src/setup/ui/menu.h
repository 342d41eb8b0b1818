// The menu bar and the status line.
#pragma once

#include <string>
#include <vector>

#include "setup/ui/view.h"

namespace vlm::ui {

// An item without a label is a dividing line; one with items opens them.
struct MenuItem {
    std::string label;
    CommandCode command = cmd::kNone;
    std::string keyName;
    KeyCode key = 0;
    std::vector<MenuItem> items;
};

inline MenuItem SubMenu(std::string label, std::vector<MenuItem> items) {
    return {.label = std::move(label), .items = std::move(items)};
}

// Covers the screen. Its outcome is the command that was chosen, or kCancel.
class MenuBar : public ModalView {
public:
    MenuBar() : ModalView(Rect{}) {}

    void SetMenus(std::vector<MenuItem> menus) { menus_ = std::move(menus); }
    // Whether the event opens a menu. The bar must then be executed.
    [[nodiscard]] bool OpenOn(const Event& event);
    void Close() { path_.clear(); }
    CommandCode CommandOfKey(KeyCode code) const;

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    bool HasShadow() const override { return false; }

private:
    // Level 0 is the bar, and each open box a further one.
    int innermost() const { return static_cast<int>(path_.size()) - 1; }
    const std::vector<MenuItem>& ItemsAt(int level) const;
    Rect TitleArea(int menu) const;
    Rect BoxAt(int level) const;
    void DrawBox(const Canvas& canvas, int level) const;
    void OpenMenu(int menu);
    void Step(int direction);
    void Choose();
    void HandleKey(const Event& event);
    void HandlePress(Point at);

    std::vector<MenuItem> menus_;
    std::vector<int> path_;  // the selected item of each level
};

struct StatusItem {
    std::string label;
    KeyCode key = 0;
    CommandCode command = cmd::kNone;
};

class StatusLine : public View {
public:
    StatusLine() : View({}) {}

    void SetItems(std::vector<StatusItem> items) { items_ = std::move(items); }
    // For a key, or a press in screen coordinates.
    CommandCode CommandOf(const Event& event) const;
    void Draw(const Canvas& canvas, bool focused) const override;

private:
    int Gap() const;

    std::vector<StatusItem> items_;
};

}  // namespace vlm::ui
