/*
 * Keeps selectable text items in a map ordered by grid place and shows those whose screen row,
 * after the scroll offset, lies within the window's rows. HandleKey first lets HandleMoving use up
 * cursor keys and clicks, then treats the rest as Enter or as typing that searches the item keys.
 * A cursor key follows the link stored in the selected item; at an edge marker, Move hands over to
 * the virtual Scroll, which may add items or rebuild the window. Selection and scroll offset live
 * in header_, which is saved in front of the items.
 */
#include "boardui/windows/menu_win.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/shared_file.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr KeyCode kKeyClick = 250;  // the field's left, top, right and bottom follow
constexpr std::size_t kOwnItemLimit = 100;

// Flips the lowest bit, so the enum must number each direction next to its opposite, the even
// value first.
Direction Opposite(Direction direction) { return static_cast<Direction>(static_cast<int>(direction) ^ 1); }

int Distance(MenuPlace a, MenuPlace b) { return std::abs(a.column - b.column) + std::abs(a.row - b.row); }

// In a linear menu Up and Down act as Left and Right, so they step along a grid row instead of a
// column.
std::optional<Direction> DirectionOf(KeyCode key, bool linear) {
    switch (key) {
        case kKeyUp:
            return linear ? Direction::Left : Direction::Up;
        case kKeyDown:
            return linear ? Direction::Right : Direction::Down;
        case kKeyLeft:
            return Direction::Left;
        case kKeyRight:
            return Direction::Right;
        default:
            return std::nullopt;
    }
}

// The five bytes a mouse field sends back when clicked. HandleMoving recognizes the first one and
// HandleClick reads the other four in this same order, so both ends must change together. Each
// coordinate has to fit into one byte.
std::string ClickCommand(const CellRect& cells) {
    std::string command;
    for (const int value : {int{kKeyClick}, cells.left, cells.top, cells.right, cells.bottom}) {
        command += static_cast<char>(value);
    }
    return command;
}

ColorRole ColorsOf(const MenuItem& item) { return item.isNew ? ColorRole::NewItem : ColorRole::WindowItem; }

int WidthOf(const MenuItem& item) { return static_cast<int>(item.text.size()); }

}  // namespace

MenuWin::MenuWin(Terminal& terminal, int top, int bottom, std::size_t itemLimit)
    : terminal_(terminal), itemLimit_(itemLimit) {
    header_.top = static_cast<Byte>(top);
    // A bottom above the top is raised to it. The window thus has at least one row, without which
    // ScrollIntoView could never finish.
    header_.bottom = static_cast<Byte>(std::max(top, bottom));
}

MenuItem MenuWin::DefaultItem() {
    MenuItem item;
    item.screen = {1, 1};
    item.searchable = true;
    item.hotKey = kNoHotKey;
    item.highlightFirst = item.highlightLast = item.level = 1;
    item.text = "Not init";
    return item;
}

MenuItem MenuWin::EmptyItem(int level, int screenRow) {
    MenuItem item = DefaultItem();
    item.screen.row = static_cast<std::int16_t>(screenRow);
    // Typing must not find this line, and the Scroll methods take an item that is not searchable
    // as no starting point for reading areas.
    item.searchable = false;
    item.level = static_cast<Byte>(level);
    item.text = "[Keine Unterbretter]";
    return item;
}

const MenuItem* MenuWin::ItemAt(MenuPlace place) const {
    const auto found = items_.find(place);
    return found == items_.end() ? nullptr : &found->second;
}

void MenuWin::InitLinks(MenuItem& item) {
    for (const Direction direction : kDirections) SetLinkMode(item, direction, LinkMode::Edge);
}

void MenuWin::SetLink(const MenuItem& to, MenuItem& from, Direction direction) { from.link(direction) = to.grid; }

// Writes the marker in place of a grid place. Move tells the two apart by the column: up to
// kLastLinkColumn it is a real place, above that a marker.
void MenuWin::SetLinkMode(MenuItem& item, Direction direction, LinkMode mode) {
    const int marker = mode == LinkMode::Blocked ? kBlockedLink : EdgeMarker(direction);
    item.link(direction) = {marker, marker};
}

// Finds the closest item in the same column or row by walking the map's order away from the place.
// Both bounds leave out the place itself, so it may be empty, just deleted or about to be
// replaced. With items in rows 1 and 4 of a column, asking from row 2 gives row 1 for Up and row 4
// for Down.
MenuItem* MenuWin::Nearest(MenuPlace place, Direction direction) {
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    const auto inLine = [&](const auto& entry) {
        return vertical ? entry.first.column == place.column : entry.first.row == place.row;
    };
    if (direction == Direction::Down || direction == Direction::Right) {
        const auto found = std::find_if(items_.upper_bound(place), items_.end(), inLine);
        return found == items_.end() ? nullptr : &found->second;
    }
    const auto found = std::find_if(std::make_reverse_iterator(items_.lower_bound(place)), items_.rend(), inLine);
    return found == items_.rend() ? nullptr : &found->second;
}

// Ties the item to its closest neighbour in each direction, and that neighbour back to it.
// Directions without a neighbour keep the edge marker from InitLinks, so a later cursor key there
// reaches Scroll.
void MenuWin::AddLinked(MenuPlace place, MenuItem item) {
    item.grid = place;
    InitLinks(item);
    for (const Direction direction : kDirections) {
        if (MenuItem* neighbour = Nearest(place, direction)) {
            SetLink(*neighbour, item, direction);
            SetLink(item, *neighbour, Opposite(direction));
        }
    }
    AddItem(place, item);
}

void MenuWin::AddItem(MenuPlace place, MenuItem item) {
    item.grid = place;
    items_.insert_or_assign(place, item);
}

// The item is erased first, so that the neighbours on both sides look across the gap and find each
// other. Deleting row 2 between rows 1 and 3 makes row 1 search Down and row 3 search Up.
void MenuWin::DeleteItem(MenuPlace place) {
    if (items_.erase(place) == 0) return;
    for (const Direction direction : kDirections) {
        if (MenuItem* neighbour = Nearest(place, direction)) Rejoin(*neighbour, Opposite(direction));
    }
}

// Chooses between a marker and a direct link. With a linkReach of 16, items 16 grid steps apart
// are linked, while at 17 the link becomes the header's farLinks marker.
void MenuWin::Rejoin(MenuItem& item, Direction direction) {
    const MenuItem* next = Nearest(item.grid, direction);
    if (next == nullptr) {
        SetLinkMode(item, direction, header_.edgeLinks);
    } else if (Distance(item.grid, next->grid) > header_.linkReach) {
        SetLinkMode(item, direction, header_.farLinks);
    } else {
        SetLink(*next, item, direction);
    }
}

MenuPlace MenuWin::OnScreen(const MenuItem& item) const {
    return {item.screen.column + header_.offset.column, item.screen.row + header_.offset.row};
}

// Only rows count; an item too far to the right is still in view.
bool MenuWin::InView(const MenuItem& item) const {
    const int row = OnScreen(item).row;
    return row >= header_.top && row <= header_.bottom;
}

void MenuWin::Clear(std::string_view path) {
    terminal_.UseColors(ColorRole::Normal);
    if (!terminal_.screenCleared()) terminal_.ClearLines(header_.top, header_.bottom);
    if (terminal_.rip() != nullptr && header_.ripButtons) terminal_.rip()->KillMouseFields();
    header_.basePath = path;
    header_.currentPath = "";
    header_.lastWasSubMenu = false;
    header_.offset = {};
    header_.selected = {1, 1};
}

void MenuWin::Redraw(bool withSelection) {
    for (const auto& [place, item] : items_) DrawItem(place);
    if (withSelection) Select(header_.selected, true);
}

void MenuWin::DrawItem(MenuPlace place) {
    const MenuItem* item = ItemAt(place);
    if (item == nullptr || !InView(*item)) return;
    const auto [column, row] = OnScreen(*item);
    // Cell ranges include both ends: a text of 5 characters at column 10 covers columns 10 to 14.
    CellRect cells{column, row, column + WidthOf(*item) - 1, row};
    RipDisplay* rip = terminal_.rip();

    if (rip != nullptr && header_.ripButtons) {
        const char hotKey = Str_UpCaseChar(static_cast<char>(item->hotKey));
        const std::string command = item->hotKey == kNoHotKey ? ClickCommand(cells) : std::string(1, hotKey);
        // The command was built before the button grew, so a click still reports the row of the
        // text and HandleClick does not hit the items above or below.
        if (header_.bigButtons) cells = {cells.left, row - 1, cells.right, row + 1};
        rip->CellButton(cells, static_cast<KeyCode>(hotKey), "", item->text, command);
        return;
    }
    terminal_.UseColors(ColorsOf(*item));
    terminal_.WriteAt(column, row, item->text);
    // A field is added only where no region exists yet, so drawing an item again does not pile up
    // fields.
    if (rip != nullptr && rip->RegionAtCell(column, row) == 0) {
        if (header_.itemWidth != 0) cells.right = column + header_.itemWidth - 1;
        rip->CellMouseField(cells, ClickCommand(cells));
    }
}

// Scrolls one row at a time until the item is inside. With the bottom at row 20, an item on row 22
// takes two passes and lowers the offset by 2.
void MenuWin::ScrollIntoView(const MenuItem& item) {
    while (!InView(item)) {
        const bool below = OnScreen(item).row > header_.bottom;
        terminal_.UseColors(ColorRole::Normal);
        terminal_.ScrollArea(header_.top, header_.bottom, below ? ScrollDirection::Up : ScrollDirection::Down);
        header_.offset.row += below ? -1 : 1;
        // The terminal has moved the other rows itself, so only items on the row that was just
        // uncovered are drawn.
        for (const auto& [place, other] : items_) {
            if (OnScreen(other).row == (below ? header_.bottom : header_.top)) DrawItem(place);
        }
    }
}

// Recolours just the highlighted part of the text, counted from 1. For "[12] News" with first 2
// and last 3, it rewrites "12" one column right of the item's start. Switching off leaves
// header_.selected as it is.
void MenuWin::Select(MenuPlace place, bool on) {
    const MenuItem* item = ItemAt(place);
    if (item == nullptr) return;
    if (on) {
        header_.selected = place;
        ScrollIntoView(*item);
    }
    if (!InView(*item)) return;
    const auto [column, row] = OnScreen(*item);
    const int first = std::max<int>(item->highlightFirst, 1);
    terminal_.UseColors(on ? ColorRole::SelectedItem : ColorsOf(*item));
    terminal_.WriteAt(column + first - 1, row, Str_Copy(item->text, first, item->highlightLast - first + 1));
}

void MenuWin::MoveSelection(MenuPlace to) {
    // Checked before the old item loses its highlight, so a link to a missing item changes
    // nothing.
    if (ItemAt(to) == nullptr) return;
    Select(header_.selected, false);
    Select(to, true);
}

void MenuWin::DropItemsOutOfView() {
    // Places are gathered first, because DeleteItem erases from the map that the loop walks.
    std::vector<MenuPlace> hidden;
    for (const auto& [place, item] : items_) {
        if (!InView(item)) hidden.push_back(place);
    }
    for (const MenuPlace place : hidden) DeleteItem(place);
}

void MenuWin::Move(Direction direction) {
    if (selectedItem() == nullptr) return;
    // A copy, because dropping items or a Scroll that rebuilds the window can destroy the
    // original.
    const MenuItem from = *selectedItem();
    const MenuPlace link = from.link(direction);
    if (link.column <= kLastLinkColumn) return MoveSelection(link);

    // A blocked link matches no edge marker and ends the move here.
    const auto edge = std::ranges::find(kDirections, int{link.column}, EdgeMarker);
    if (edge == kDirections.end()) return;
    if (items_.size() > itemLimit_) DropItemsOutOfView();
    // The old highlight goes before Scroll runs, since Scroll may set header_.selected to another
    // place. If it does not, the last Select highlights the same item again.
    Select(from.grid, false);
    Scroll(from, *edge);
    Select(header_.selected, true);
}

void MenuWin::HandleClick() {
    // Braces read the four bytes in their order.
    const CellRect field{terminal_.ReadKey(), terminal_.ReadKey(), terminal_.ReadKey(), terminal_.ReadKey()};
    // Takes the first item in map order that shares a cell with the field. A wide field therefore
    // still finds its item, although the field may reach beyond the text.
    for (const auto& [place, item] : items_) {
        const auto [column, row] = OnScreen(item);
        if (row < field.top || row > field.bottom || column > field.right || column + WidthOf(item) <= field.left) {
            continue;
        }
        // The Enter that follows may take the selected item in place of the input line.
        MoveSelection(place);
        terminal_.SetInputLine(item.command);
        terminal_.StuffKey(kKeyEnter);
        return;
    }
}

void MenuWin::HandleMoving() {
    const KeyCode key = terminal_.lastKey();
    if (key == kKeyClick) {
        terminal_.SetLastKey(kKeyNone);
        HandleClick();
    } else if (const auto direction = DirectionOf(key, header_.linear)) {
        // The key is used up before Move, not after, because a Scroll may set a new last key, as
        // TreeMenuWin does with Enter.
        terminal_.SetLastKey(kKeyNone);
        Move(*direction);
    }
}

const MenuItem* MenuWin::FindByKey(std::string_view typed) const {
    for (const auto& [place, item] : items_) {
        if (item.searchable && Str_StartsWithNoCase(ItemKey(item), typed)) return &item;
    }
    return nullptr;
}

// Selects on a partial match too. With the key "12", typing "1" moves the selection and returns
// false, and a following "2" returns true. The last key is left in place, so the input line can
// still take the character.
bool MenuWin::TypeAhead() {
    if (!header_.typeAhead || !Term_IsPrintable(terminal_.lastKey())) return false;
    const std::string typed = terminal_.inputLine() + static_cast<char>(terminal_.lastKey());
    const MenuItem* item = FindByKey(typed);
    if (item == nullptr) return false;
    MoveSelection(item->grid);
    return ItemKey(*item).size() == typed.size();
}

const MenuItem* MenuWin::ChosenItem() const {
    const std::string& typed = terminal_.inputLine();
    // FindByKey only tells whether the typed text means an item; the selected one is returned,
    // since TypeAhead has already moved the selection.
    return typed.empty() || FindByKey(typed) != nullptr ? selectedItem() : nullptr;
}

// If no item is chosen on Enter, the typed line and the key stay untouched and reach the caller as
// an ordinary command.
void MenuWin::HandleKey() {
    HandleMoving();
    const MenuItem* chosen = terminal_.lastKey() == kKeyEnter ? ChosenItem() : TypeAhead() ? selectedItem() : nullptr;
    if (chosen == nullptr) return;
    terminal_.SetInputLine(chosen->command);
    terminal_.SetLastKey(kKeyEnter);
}

// Writes the header and then the item records as they lie in memory, without a count. Both types
// must therefore hold their data within themselves, and changing their layout makes existing files
// unreadable.
bool MenuWin::SaveToFile(std::string_view name) const {
    std::string bytes(BytesOf(header_).data(), sizeof header_);
    for (const auto& [place, item] : items_) bytes.append(BytesOf(item).data(), sizeof item);
    SharedFile file = Dos_Rewrite(name);
    return file && Dos_Write(file, bytes);
}

bool MenuWin::LoadFromFile(std::string_view name) {
    SharedFile file = Dos_FileExists(name) ? Dos_Reset(name, FileAccess::ReadOnly) : SharedFile();
    if (!file) return false;
    // Reached only once the file is open, so a missing file leaves the present items alone.
    DropItems();

    const auto size = static_cast<std::size_t>(Dos_FileSize(file));
    MenuWinHeader stored;
    if (size < sizeof stored || !Dos_Read(file, BytesOf(stored))) return false;
    // The stored rows must enclose this window's: a file for rows 3 to 20 suits a window of 5 to
    // 18, one for 6 to 18 does not. The window then keeps its own rows, and header_ is replaced
    // only after all checks.
    if (stored.top > header_.top || stored.bottom < header_.bottom) return false;
    stored.top = header_.top;
    stored.bottom = header_.bottom;
    header_ = stored;

    MenuItem item;
    // The number of items follows from the file size. AddItem is used instead of AddLinked because
    // the records bring their links along.
    for (std::size_t left = (size - sizeof stored) / sizeof item; left > 0 && Dos_Read(file, BytesOf(item)); --left) {
        AddItem(item.grid, item);
    }
    return true;
}

OwnMenuWin::OwnMenuWin(Terminal& terminal, int top, int bottom) : MenuWin(terminal, top, bottom, kOwnItemLimit) {}

void OwnMenuWin::Build(std::string_view path, int level) {
    Clear(path);
    // Clear leaves the items, so the line for an empty menu is added only when nothing was filled
    // in before. It sits at the place that Clear selects.
    if (itemCount() == 0) AddLinked({1, 1}, EmptyItem(level, header_.top + 1));
    Redraw(true);
}

// "[12] News" gives "12".
std::string OwnMenuWin::ItemKey(const MenuItem& item) const { return Str_Copy(item.text, 2, 2); }

bool MenuWin_Select(Terminal& terminal, MenuWin& window) {
    do {
        terminal.GetKey();
        // The window sees the key before the input line does, and can use it up or replace the
        // line.
        window.HandleKey();
        terminal.EditInputLine();
    } while (terminal.lastKey() != kKeyEnter && terminal.lastKey() != kKeyEsc && !terminal.sessionEnded() &&
             !terminal.screenCleared());
    return terminal.lastKey() == kKeyEnter;
}

}  // namespace vlm
