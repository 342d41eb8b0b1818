// Selectable items placed freely between two screen rows. A window runs nothing: it puts the chosen item's command
// into the terminal's command input line.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "boardui/windows/menu_recs.h"

namespace vlm {

class Terminal;

class MenuWin {
public:
    MenuWin(const MenuWin&) = delete;
    MenuWin& operator=(const MenuWin&) = delete;
    virtual ~MenuWin() = default;

    // Fills and draws the window.
    virtual void Build(std::string_view path, int level) = 0;
    // Applies the terminal's last key. It is kKeyEnter afterwards when the caller has chosen.
    virtual void HandleKey();
    virtual void SaveIfCached() {}

    void Redraw(bool withSelection);
    void DrawItem(MenuPlace place);
    // With `on` the item becomes the selected one, and is scrolled into view.
    void Select(MenuPlace place, bool on);

    static void InitLinks(MenuItem& item);
    // Both replace an item at that place of the grid. AddItem keeps the item's own links.
    void AddLinked(MenuPlace place, MenuItem item);
    void AddItem(MenuPlace place, MenuItem item);
    void DeleteItem(MenuPlace place);
    void DropItems() { items_.clear(); }
    [[nodiscard]] const MenuItem* ItemAt(MenuPlace place) const;
    [[nodiscard]] const MenuItem* selectedItem() const { return ItemAt(header_.selected); }
    [[nodiscard]] std::size_t itemCount() const { return items_.size(); }

    bool SaveToFile(std::string_view name) const;
    // A file made for fewer rows than this window has is refused, and leaves the window without items.
    [[nodiscard]] bool LoadFromFile(std::string_view name);

    MenuWinHeader& header() { return header_; }

protected:
    // Beyond `itemLimit`, the items out of view are dropped when the caller reaches an edge.
    MenuWin(Terminal& terminal, int top, int bottom, std::size_t itemLimit);

    // What typing is compared with.
    [[nodiscard]] virtual std::string ItemKey(const MenuItem& item) const = 0;
    // The caller wants to pass the selected item, which has no neighbour there.
    virtual void Scroll(const MenuItem& /*from*/, Direction) {}

    // Blanks the rows and forgets view and selection; the items stay.
    void Clear(std::string_view path);
    // The line that stands in a window without items.
    [[nodiscard]] static MenuItem EmptyItem(int level, int screenRow);
    [[nodiscard]] static MenuItem DefaultItem();
    // Uses up a cursor key or a click.
    void HandleMoving();
    // Selects the first item whose key begins with the input line and the last key. True when it is the whole key.
    [[nodiscard]] bool TypeAhead();
    // The selected item, unless the caller has typed something that means no item.
    [[nodiscard]] const MenuItem* ChosenItem() const;

    Terminal& terminal_;
    MenuWinHeader header_;

private:
    MenuItem* Nearest(MenuPlace place, Direction direction);
    static void SetLink(const MenuItem& to, MenuItem& from, Direction direction);
    static void SetLinkMode(MenuItem& item, Direction direction, LinkMode mode);
    void Rejoin(MenuItem& item, Direction direction);

    [[nodiscard]] MenuPlace OnScreen(const MenuItem& item) const;
    [[nodiscard]] bool InView(const MenuItem& item) const;
    void ScrollIntoView(const MenuItem& item);
    void DropItemsOutOfView();
    void MoveSelection(MenuPlace to);
    void Move(Direction direction);
    void HandleClick();
    [[nodiscard]] const MenuItem* FindByKey(std::string_view typed) const;

    std::size_t itemLimit_;
    std::map<MenuPlace, MenuItem> items_;
};

// A menu whose items come from a script or a definition file. Typing the second and third character of an item's
// text chooses it.
class OwnMenuWin final : public MenuWin {
public:
    OwnMenuWin(Terminal& terminal, int top, int bottom);

    void Build(std::string_view path, int level) override;

private:
    std::string ItemKey(const MenuItem& item) const override;
};

// Feeds the window and the command input line with keys until Enter, Esc, a cleared screen or the end of the session.
// True after Enter.
bool MenuWin_Select(Terminal& terminal, MenuWin& window);

}  // namespace vlm
