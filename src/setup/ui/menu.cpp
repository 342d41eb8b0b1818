/*
 * Draws and steers a menu bar with nested boxes, and a status line whose items answer to keys and
 * presses. The state of the open menus is path_: entry 0 is the menu in the bar, each later entry
 * the selected row in the box of that level, and an empty path means that all are closed. Drawing
 * and mouse handling both derive their places from it through TitleArea and BoxAt, so they agree
 * without stored coordinates. Choosing a plain item ends the menu with its command.
 */
#include "setup/ui/menu.h"

#include <algorithm>

#include "foundation/util/strings.h"

namespace vlm::ui {
namespace {

constexpr char kSubMenuMark = '\xAF';

// Searches depth first, so of two items with the same key the one met first wins, even inside a
// submenu.
CommandCode FindKey(const std::vector<MenuItem>& items, KeyCode code) {
    for (const MenuItem& item : items) {
        if (item.key == code) return item.command;
        if (const CommandCode command = FindKey(item.items, code); command != cmd::kNone) return command;
    }
    return cmd::kNone;
}

std::string RightText(const MenuItem& item) { return item.items.empty() ? item.keyName : std::string(1, kSubMenuMark); }

}  // namespace

// Events without a key carry code 0, which must not match an item whose key is 0.
CommandCode MenuBar::CommandOfKey(KeyCode code) const { return code == 0 ? cmd::kNone : FindKey(menus_, code); }

// Level 0 is the bar itself and level 1 the box below it. The path must hold at least `level`
// entries.
const std::vector<MenuItem>& MenuBar::ItemsAt(int level) const {
    return level == 0 ? menus_ : ItemsAt(level - 1)[path_[level - 1]].items;
}

Rect MenuBar::TitleArea(int menu) const {
    return {menu == 0 ? 0 : TitleArea(menu - 1).right(), 0, LabelWidth(menus_[menu].label) + 2, 1};
}

Rect MenuBar::BoxAt(int level) const {
    Rect box{.height = static_cast<int>(ItemsAt(level).size()) + 2};
    for (const MenuItem& item : ItemsAt(level)) {
        const int right = LabelWidth(RightText(item));
        // Two columns separate the label from the text on the right, and four go to frame and
        // margins. A label of 4 with a key name of 2 needs 4 + 2 + 2 + 4 = 12.
        box.width = std::max(box.width, LabelWidth(item.label) + (right > 0 ? right + 2 : 0) + 4);
    }
    const Rect parent = level == 1 ? TitleArea(path_[0]) : BoxAt(level - 1);
    // A submenu overlaps its parent's right edge by two columns, and moves left where it would
    // leave the area.
    box.x = std::min(level == 1 ? parent.x : parent.right() - 2, bounds().width - box.width);
    // A submenu's top edge lies level with the item that opened it, unless it has to move up to
    // fit; one that is too tall starts at row 0.
    box.y = std::max(std::min(level == 1 ? 1 : parent.y + path_[level - 1] + 1, bounds().height - box.height), 0);
    return box;
}

void MenuBar::Draw(const Canvas& canvas, bool /*focused*/) const {
    const Canvas own = canvas.In(Scheme::Menu);
    for (int menu = 0; menu < std::ssize(menus_); ++menu) {
        const bool open = !path_.empty() && path_[0] == menu;
        own.Label({TitleArea(menu).x, 0}, ' ' + menus_[menu].label + ' ',
                  own.Color(open ? Role::Selected : Role::Text));
    }
    // From the outermost box inwards, so that each submenu covers its parent.
    for (int level = 1; level <= innermost(); ++level) {
        own.Shadow(BoxAt(level));
        DrawBox(own.Part(BoxAt(level)), level);
    }
}

void MenuBar::DrawBox(const Canvas& canvas, int level) const {
    const Attribute plain = canvas.Color(Role::Text);
    canvas.Frame(false, plain);
    int y = 0;
    for (const MenuItem& item : ItemsAt(level)) {
        // The comparison uses the index from 0; afterwards y is the item's row, counted from 1
        // below the frame. In an outer box the marked item is the one that leads to the next box.
        const Attribute color = path_[level] == y++ ? canvas.Color(Role::Selected) : plain;
        if (item.label.empty()) {
            canvas.Text({0, y}, '\xC3' + Str_Repeat('\xC4', canvas.width() - 2) + '\xB4', plain);
            continue;
        }
        canvas.Fill({1, y, canvas.width() - 2, 1}, ' ', color);
        canvas.Label({2, y}, item.label, color);
        canvas.Text({canvas.width() - 2 - LabelWidth(RightText(item)), y}, RightText(item), color);
    }
    canvas.SetCursor({1, path_[level] + 1}, false);
}

void MenuBar::OpenMenu(int menu) {
    const auto count = static_cast<int>(menus_.size());
    // Adding the count makes -1 wrap to the last menu: with five menus, (-1 + 5) % 5 = 4. The new
    // path also drops any open submenu.
    path_ = {(menu + count) % count, 0};
}

bool MenuBar::OpenOn(const Event& event) {
    for (int menu = 0; menu < std::ssize(menus_); ++menu) {
        const bool pressed = event.kind == Event::Kind::Press && TitleArea(menu).Contains(event.at);
        const bool typed = event.kind == Event::Kind::Key && event.key == key::Alt(HotLetter(menus_[menu].label));
        // The command fits no particular title, so it opens the first menu in the first round.
        if (pressed || typed || event.IsCommand(cmd::kMenu)) {
            OpenMenu(menu);
            return true;
        }
    }
    return false;
}

// Passes over separators, which have an empty label, and wraps at both ends. The box must hold at
// least one labelled item, or the loop would not end.
void MenuBar::Step(int direction) {
    const auto& items = ItemsAt(innermost());
    const auto count = static_cast<int>(items.size());
    do {
        path_.back() = (path_.back() + direction + count) % count;
    } while (items[path_.back()].label.empty());
}

void MenuBar::Choose() {
    const MenuItem& item = ItemsAt(innermost())[path_.back()];
    if (!item.items.empty()) {
        path_.push_back(0);
    } else if (!item.label.empty()) {
        End(item.command);
    }
}

bool MenuBar::Handle(const Event& event) {
    // Comes first so that another title or its Alt key switches menus while one is open. The
    // handlers below read path_ and need an open menu.
    if (OpenOn(event)) return true;
    if (event.kind == Event::Kind::Key) HandleKey(event);
    if (event.kind == Event::Kind::Press) HandlePress(event.at);
    return true;
}

void MenuBar::HandleKey(const Event& event) {
    const auto& items = ItemsAt(innermost());
    const bool nested = innermost() > 1;
    switch (event.key) {
        case key::kUp:
            return Step(-1);
        case key::kDown:
            return Step(1);
        case key::kLeft:
            return nested ? path_.pop_back() : OpenMenu(path_[0] - 1);
        case key::kRight:
            // Right opens a submenu if the item has one; otherwise it moves on to the next menu of
            // the bar, even from a nested box.
            return items[path_.back()].items.empty() ? OpenMenu(path_[0] + 1) : Choose();
        case key::kEnter:
            return Choose();
        case key::kEscape:
            return nested ? path_.pop_back() : End(cmd::kCancel);
        default:
            break;
    }
    if (!event.IsCharacter()) return;
    const auto item = std::ranges::find(items, Str_UpCaseChar(static_cast<char>(event.key)),
                                        [](const MenuItem& each) { return HotLetter(each.label); });
    if (item == items.end()) return;
    // Choose reads the selection from the path, so it has to be set first.
    path_.back() = static_cast<int>(item - items.begin());
    Choose();
}

void MenuBar::HandlePress(Point at) {
    // Innermost first, since that box lies on top where two overlap.
    for (int level = innermost(); level > 0; --level) {
        const Rect box = BoxAt(level);
        if (!box.Contains(at)) continue;
        if (at.y == box.y || at.y == box.bottom() - 1) return;
        // Drops the boxes below the pressed one. In a box at y 1, a press at y 3 selects row 3 - 1
        // - 1 = 1, the second item.
        path_.resize(level + 1);
        path_.back() = at.y - box.y - 1;
        return Choose();
    }
    End(cmd::kCancel);
}

// Narrows the gaps to one column when the labels with two each do not fit. Six labels of 12 need
// 84 columns, too many for a line of 80.
int StatusLine::Gap() const {
    int width = 0;
    for (const StatusItem& item : items_) width += LabelWidth(item.label) + 2;
    return width <= bounds().width ? 2 : 1;
}

CommandCode StatusLine::CommandOf(const Event& event) const {
    // Starts at column 1 and advances exactly as Draw does, or presses would hit the wrong item.
    // The row is that of bounds(), so the position has to be in the same coordinates as those.
    Rect place{1, bounds().y, 0, 1};
    for (const StatusItem& item : items_) {
        place.width = LabelWidth(item.label);
        if (event.kind == Event::Kind::Key && event.key == item.key) return item.command;
        if (event.kind == Event::Kind::Press && place.Contains(event.at)) return item.command;
        place.x += place.width + Gap();
    }
    return cmd::kNone;
}

void StatusLine::Draw(const Canvas& canvas, bool /*focused*/) const {
    const Canvas own = canvas.In(Scheme::Menu);
    own.Clear(own.Color(Role::Text));
    int x = 1;
    for (const StatusItem& item : items_) {
        own.Label({x, 0}, item.label, own.Color(Role::Text));
        x += LabelWidth(item.label) + Gap();
    }
}

}  // namespace vlm::ui
