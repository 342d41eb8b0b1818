/*
 * Shows the areas of one number level in two columns, with area numbers read as groups of two
 * digits, one group per level. Build starts from the parent's number and chains MakeItem calls,
 * each continuing from the path of the item before. Scroll uses the same chain in either direction
 * to bring back a row that is missing. HandleKey opens a deeper level for a submenu, goes back up
 * on Esc, and otherwise puts the item's command into the input line.
 */
#include <algorithm>

#include "boardui/windows/area_windows.h"
#include "comm/terminal/terminal.h"
#include "foundation/records/area_db.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr std::size_t kItemLimit = 100;
constexpr int kTitleWidth = 30;
constexpr int kSecondColumn = 41;
constexpr int kLevels = 4;
constexpr int kDigits = 2 * kLevels;

// The first groups of the number, filled up with a digit.
std::string Groups(std::string_view number, int count, char fill) {
    // With count 1, "01020000" becomes "01999999" when filled with '9' and "01000000" when filled
    // with '0'.
    return Str_PadRightChar(AreaNr_Prefix(number, count), fill, kDigits);
}

// Level 2 takes characters 3 and 4, so "01020000" gives "02".
std::string GroupOf(std::string_view number, int level) { return Str_Copy(number, 2 * level - 1, 2); }

}  // namespace

NumMenuWin::NumMenuWin(UiContext& ui, int top, int bottom, std::string& lastCache)
    : AreaMenuWin(ui, top, bottom, kItemLimit, lastCache) {}

std::string NumMenuWin::ItemKey(const MenuItem& item) const { return GroupOf(item.path, item.level); }

std::string NumMenuWin::CacheName(std::string_view number, int level) const {
    return std::string(number) + ".N" + Str_LongToText(level);
}

// The area of the level that follows or precedes the group of that number.
std::optional<AreaRec> NumMenuWin::ReadArea(std::string_view number, int level, bool forward) const {
    const std::string parent = AreaNr_Prefix(number, level - 1);
    for (std::string key(number);;) {
        AreaDb& areas = Areas(AreaDb::kByNumber);
        // Filling with '9' jumps behind everything inside the group, filling with '0' in front of
        // it. At level 2, going on from "01020000" searches after "01029999".
        const auto next =
            forward ? areas.Rec_After(Groups(key, level, '9')) : areas.Rec_Before(Groups(key, level, '0'));
        // The level ends where the parent's digits change. Group "00" is the parent's own number,
        // which a backward search meets in front of the first group.
        if (!next || !next->number.view().starts_with(parent) || GroupOf(next->number, level) == "00") {
            return std::nullopt;
        }
        key = Groups(next->number, level, '0');
        // A number deeper in the group may be found although no area has the group's own number.
        // The loop then goes on from that group.
        if (const auto area = ReadExactArea(AreaDb::kByNumber, key)) return area;
    }
}

std::optional<MenuItem> NumMenuWin::MakeItem(std::string_view number, int level, bool forward) {
    const auto area = ReadArea(number, level, forward);
    if (!area) return std::nullopt;

    MenuItem item = AreaItem(*area, level);
    // The path is where the next MakeItem call continues, and currentPath follows each item made,
    // not the selection.
    item.path = header_.currentPath = area->number;
    item.text = "[" + GroupOf(area->number, level) + "] " + Str_Left(area->title, kTitleWidth);
    item.highlightFirst = 2;
    item.highlightLast = 3;
    return item;
}

void NumMenuWin::PlaceInColumn(const MenuItem& item, MenuPlace place) {
    Place(item, place, place.column == 1 ? 1 : kSecondColumn);
}

void NumMenuWin::Build(std::string_view number, int level) {
    // Esc on level 1 asks for level 0, which becomes level 1 again.
    level = std::clamp(level, 1, kLevels);
    // Digits from this level on are cleared, so any number of the same branch leads to the same
    // list, and the search starts in front of group "01".
    const std::string parent = Groups(number, level - 1, '0');
    header_.itemWidth = kTitleWidth;
    if (LoadCached(parent, level)) return;

    int count = 0;
    for (auto item = MakeItem(parent, level, true); item; item = MakeItem(item->path, level, true)) {
        // Fills row by row: counts 0, 1 and 2 go to column 1 row 1, column 2 row 1 and column 1
        // row 2.
        PlaceInColumn(*item, {count % 2 + 1, count / 2 + 1});
        ++count;
    }
    if (count == 0) PlaceEmptyItem(level);
    Select(header_.selected, true);
}

void NumMenuWin::Scroll(const MenuItem& from, Direction direction) {
    if (direction == Direction::Left || direction == Direction::Right || !from.searchable) return;
    const bool down = direction == Direction::Down;
    const int row = from.grid.row + (down ? 1 : -1);
    // Reading continues from the outer item of the row: the right one going down, the left one
    // going up. A last row with only a left item has nothing after it, so Down stops there.
    const MenuItem* neighbour = ItemAt({down ? 2 : 1, from.grid.row});
    if (ItemAt({1, row}) != nullptr || neighbour == nullptr) return;

    std::string number = neighbour->path.str();
    // Going up, areas arrive in descending order, so the right column is filled first.
    for (const int column : {down ? 1 : 2, down ? 2 : 1}) {
        const auto item = MakeItem(number, from.level, down);
        if (!item) return;
        number = item->path;
        PlaceInColumn(*item, {column, row});
        // The first item placed takes the selection, and the one in the caller's own column takes
        // it over if it exists.
        if (header_.selected == from.grid || column == from.grid.column) header_.selected = {column, row};
    }
}

// Takes the item by value, because Build may replace the map entry that ChosenItem points to.
void NumMenuWin::Choose(MenuItem item) {
    if (item.subMenu && item.level < kLevels) {
        terminal_.ClearInputState();
        Build(item.path, item.level + 1);
    } else {
        terminal_.SetInputLine(item.command);
    }
}

void NumMenuWin::HandleKey() {
    HandleMoving();
    const KeyCode key = terminal_.lastKey();
    if (key == kKeyEnter) {
        if (const MenuItem* item = ChosenItem()) Choose(*item);
    } else if (key == kKeyEsc && selectedItem() != nullptr) {
        terminal_.SetLastKey(kKeyNone);
        Build(selectedItem()->path.str(), selectedItem()->level - 1);
    } else if (TypeAhead()) {
        // The stuffed Enter chooses the item on the next pass. The typed digits are cleared, so
        // ChosenItem finds an empty line and returns the selected item.
        terminal_.StuffKey(kKeyEnter);
        terminal_.ClearInputState();
    }
}

}  // namespace vlm
