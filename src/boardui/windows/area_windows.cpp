/*
 * Gives the area menus their common base: it keeps visited levels in cache files, reads areas that
 * the user may see, and turns them into placed items. A level is loaded from its cache or, when
 * LoadCached returns false, has to be built; it is saved when the window turns to another level or
 * is destroyed.
 */
#include "boardui/windows/area_windows.h"

#include "boardui/context.h"
#include "foundation/records/access.h"
#include "foundation/records/databases.h"

namespace vlm {

AreaMenuWin::AreaMenuWin(UiContext& ui, int top, int bottom, std::size_t itemLimit, std::string& lastCache)
    : MenuWin(ui.terminal, top, bottom, itemLimit), ui_(ui), lastCache_(lastCache) {}

AreaMenuWin::~AreaMenuWin() { SaveIfCached(); }

void AreaMenuWin::SaveIfCached() {
    // A script may keep its window over a new log-in, and the next caller must not get this one's view.
    if (cacheFile_.empty() || ui_.user().name != builtFor_) return;
    if (SaveToFile(cacheFile_)) lastCache_ = cacheFile_;
}

bool AreaMenuWin::LoadCached(std::string_view path, int level) {
    // The old level must be saved before its items are dropped and cacheFile_ changes. The new
    // file and user are noted even if loading fails, so that the level built instead is saved
    // under them.
    SaveIfCached();
    DropItems();
    Clear(path);
    cacheFile_ = ui_.TempFile(CacheName(path, level));
    builtFor_ = ui_.user().name;
    if (!LoadFromFile(cacheFile_)) return false;
    Redraw(true);
    return true;
}

bool AreaMenuWin::IsVisible(const AreaRec& area) const {
    return !(area.passThrough && ui_.board.globData.hidePassThrough) && area.listedByName &&
           Access_AreaVisible(ui_.databases, ui_.user(), area);
}

AreaDb& AreaMenuWin::Areas(int key) const {
    // The key is set on the shared database and stays set for later reads.
    ui_.databases.areas->KeyNum_Set(key);
    return *ui_.databases.areas;
}

std::optional<AreaRec> AreaMenuWin::ReadExactArea(int key, const std::string& text) const {
    const auto area = Areas(key).ReadByKey(text);
    return area && IsVisible(*area) ? area : std::nullopt;
}

MenuItem AreaMenuWin::AreaItem(const AreaRec& area, int level) {
    MenuItem item = DefaultItem();
    item.command = "*" + area.number.str();
    item.level = static_cast<Byte>(level);
    item.isNew = area.changed > ui_.user().newSince;
    item.subMenu = header_.lastWasSubMenu = area.type == AreaType::Menu;
    return item;
}

void AreaMenuWin::Place(MenuItem item, MenuPlace place, int screenColumn) {
    // Grid rows count from 1: with top at 5, row 3 is drawn on screen row 7.
    item.screen = {screenColumn, header_.top + place.row - 1};
    AddLinked(place, item);
    DrawItem(place);
}

void AreaMenuWin::PlaceEmptyItem(int level) {
    MenuItem item = EmptyItem(level, header_.top);
    item.path = header_.basePath;  // for the way back
    Place(item, {1, 1}, 1);
}

}  // namespace vlm
