/*
 * Shows one level of the area names as a tree, with a line for each parent above it. ReadArea
 * walks the name index in either direction, skips whole branches below the level, and lets
 * ReadBranch pick the area that represents a branch. Build reads only as many areas as fit into
 * the window; ScrollRows adds further lines when the caller moves past an edge. Left and Right
 * rebuild the window one level up or down, and Esc and completed typing are turned into these two
 * keys.
 */
#include <algorithm>
#include <vector>

#include "boardui/context.h"
#include "boardui/windows/area_windows.h"
#include "comm/terminal/terminal.h"
#include "foundation/records/area_db.h"
#include "foundation/util/crc32.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr std::size_t kItemLimit = 60;
constexpr Byte kItemWidth = 40;
constexpr char kFork = '\xC3';
constexpr char kCorner = '\xC0';
constexpr char kLine = '\xC4';
// The character that sorts directly after the slash. "/A/B" followed by it lies behind every name
// that begins with "/A/B/".
constexpr char kBehindSlash = '/' + 1;

// The text of the level's name ends before the closing bracket.
void HighlightName(MenuItem& item, Byte first) {
    item.highlightFirst = first;
    // Positions count from 1, so size minus 1 is the character before the bracket: in "[PM]" the
    // highlight runs from 2 to 3.
    item.highlightLast = static_cast<Byte>(item.text.size() - 1);
}

}  // namespace

TreeMenuWin::TreeMenuWin(UiContext& ui, int top, int bottom, std::string& lastCache)
    : AreaMenuWin(ui, top, bottom, kItemLimit, lastCache) {}

// The leading slash keeps ordinary typing from matching an item; only input such as "/NEWS"
// searches the tree.
std::string TreeMenuWin::ItemKey(const MenuItem& item) const { return "/" + AreaName_Level(item.path, item.level); }

// A path contains slashes, which a file name cannot, so its checksum stands in for it.
std::string TreeMenuWin::CacheName(std::string_view path, int level) const {
    return Str_HexLong(Str_Crc32(path)) + "." + Str_LongToText(level);
}

// The first visible area below the name stands for the branch, unless a menu area of that name does.
std::optional<AreaRec> TreeMenuWin::ReadBranch(const std::string& name) const {
    const auto own = Area_ReadName(Areas(AreaDb::kByName), name);
    // A menu area already has its own line from ReadArea, so the branch gets no second one. An
    // area that the caller may not see hides everything below it.
    if (own && (own->type == AreaType::Menu || !IsVisible(*own))) return std::nullopt;

    std::vector<std::string> hidden;
    for (std::string key = name + "/"; const auto area = Areas(AreaDb::kByName).Rec_After(key);) {
        key = Str_Upper(area->name);
        if (!key.starts_with(name + "/")) break;
        // The same rule holds deeper down. If "/A/B" is hidden, "/A/B/C" is passed over even when
        // it would be visible by itself, and the search goes on to "/A/D".
        if (std::ranges::any_of(hidden, [&](const std::string& branch) { return key.starts_with(branch); })) continue;
        if (IsVisible(*area)) return area;
        hidden.push_back(key + "/");
    }
    return std::nullopt;
}

// The area of the level's item that follows or precedes the one with that path.
std::optional<AreaRec> TreeMenuWin::ReadArea(std::string_view path, int level, bool forward) const {
    std::string key = Str_Upper(path);
    const std::string parent = AreaName_Prefix(key, level - 1) + "/";
    while (true) {
        AreaDb& areas = Areas(AreaDb::kByName);
        std::optional<AreaRec> area;
        // At this level or above, the neighbouring record is enough. From a deeper name, the
        // search leaves the whole branch at once: at level 2, "/A/B/C" continues behind all of
        // "/A/B/" or in front of it.
        if (AreaName_Levels(key) <= level) {
            area = forward ? areas.Rec_After(key) : areas.Rec_Before(key);
        } else {
            const std::string branch = AreaName_Prefix(key, level);
            area = forward ? areas.Rec_Search(branch + kBehindSlash) : areas.Rec_Before(branch + "/");
        }
        if (!area) return std::nullopt;
        key = Str_Upper(area->name);
        if (!key.starts_with(parent)) return std::nullopt;

        if (AreaName_Levels(key) > level) {
            // A backward search enters a branch at its last area, but ReadBranch returns its first
            // visible one, so both directions give the same item.
            if (const auto first = ReadBranch(AreaName_Prefix(key, level))) return first;
        } else if (IsVisible(*area)) {
            return area;
        }
    }
}

std::optional<MenuItem> TreeMenuWin::MakeItem(std::string_view path, int level, bool forward) {
    const auto area = ReadArea(path, level, forward);
    if (!area) return std::nullopt;

    MenuItem item = AreaItem(*area, level);
    // Looking for a further area costs another search, and is needed only going forward: an item
    // reached backward has the starting item below it.
    const bool last = forward && !ReadArea(area->name, level, true);
    const bool opens = item.subMenu || AreaName_Levels(area->name) > level;
    item.screen = {level + 1, 1};
    item.path = header_.currentPath = area->name;
    item.text = std::string{last ? kCorner : kFork, opens ? '+' : kLine, level == 1 ? '<' : '['} +
                AreaName_Level(area->name, level) + (opens ? '>' : ']');
    // Two tree characters and the bracket come first, so the name begins at character 4. "NEWS" is
    // then highlighted from 4 to 7.
    HighlightName(item, 4);
    return item;
}

// The line above the areas of that level.
MenuItem TreeMenuWin::ParentLine(std::string_view path, int level) {
    MenuItem item = DefaultItem();
    item.screen = {level, 1};
    item.searchable = false;
    item.parentLine = true;
    if (level == 1) {
        item.text = "[PM]";
        item.command = "PM";
        HighlightName(item, 2);
    } else {
        item.level = static_cast<Byte>(level - 1);
        item.path = AreaName_Prefix(path, item.level);
        item.text = kCorner + ("<" + AreaName_Level(path, item.level) + "]");
        item.command = "B " + item.path.str();
        HighlightName(item, 3);
    }
    return item;
}

void TreeMenuWin::Build(std::string_view path, int level) {
    level = std::max(level, 1);
    header_.itemWidth = kItemWidth;
    // Recorded before the cache is tried, so a cached level updates it as well.
    ui_.record.menu = "MENU " + std::string(path);
    if (LoadCached(path, level)) return;

    auto item = MakeItem(AreaName_Prefix(path, level - 1) + "/", level, true);
    if (item) {
        // The parents take the grid rows 1 to level, so the first area lands on row level + 1 and
        // becomes the selected one.
        for (int row = 1; row <= level; ++row) Place(ParentLine(item->path, row), {1, row}, row);
        header_.selected = {1, level + 1};
    } else {
        PlaceEmptyItem(level);
    }
    for (int row = level + 1; item; ++row) {
        Place(*item, {1, row}, item->screen.column);
        // Stops reading when the next row would lie below the window; later areas are read while
        // scrolling.
        item = header_.top + row <= header_.bottom ? MakeItem(item->path, level, true) : std::nullopt;
    }
    Select(header_.selected, true);
}

void TreeMenuWin::ScrollRows(const MenuItem& from, bool down) {
    const MenuPlace place{1, from.grid.row + (down ? 1 : -1)};
    // Only areas are searchable, and the line of an empty level has no neighbours.
    if (ItemAt(place) != nullptr || from.path.empty() || (!from.searchable && !from.parentLine)) return;

    // A parent line has no areas to continue with. Going up from the first area, or from another
    // parent line, the next parent line is made from the path and level.
    auto item = from.parentLine ? std::nullopt : MakeItem(from.path, from.level, down);
    if (!item && !down) item = ParentLine(from.path, from.level);
    if (!item) return;
    Place(*item, place, item->screen.column);
    header_.selected = place;
}

void TreeMenuWin::Scroll(const MenuItem& from, Direction direction) {
    if (direction == Direction::Left) {
        // Build lists the areas below the path it gets, so going up one level needs the path two
        // levels shorter.
        if (from.level > 1) Build(AreaName_Prefix(from.path, from.level - 2) + "/", from.level - 1);
    } else if (direction != Direction::Right) {
        ScrollRows(from, direction == Direction::Down);
    } else if (from.subMenu || AreaName_Levels(from.path) > from.level) {
        Build(AreaName_Prefix(from.path, from.level) + "/", from.level + 1);
    } else {
        // HandleMoving returns to HandleKey with this Enter as the last key, so an area without a
        // deeper level is chosen in the same call.
        terminal_.SetLastKey(kKeyEnter);
    }
}

void TreeMenuWin::HandleKey() {
    HandleMoving();
    const KeyCode key = terminal_.lastKey();
    if (key == kKeyEnter) {
        if (const MenuItem* item = ChosenItem()) terminal_.SetInputLine(item->command);
    } else if (key == kKeyEsc) {
        // Goes up a level through the same path as the cursor key, and Esc itself does not reach
        // the caller.
        terminal_.StuffKey(kKeyLeft);
        terminal_.SetLastKey(kKeyNone);
    } else if (key != ' ' && TypeAhead()) {
        // Opens the item, or chooses it if nothing lies below. The input line is cleared so that
        // ChosenItem does not compare it with the items of the next level.
        terminal_.StuffKey(kKeyRight);
        terminal_.ClearInputState();
    }
}

}  // namespace vlm
