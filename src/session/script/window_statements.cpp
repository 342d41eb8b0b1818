// The script's menu window, and the item that it fills before placing it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "boardui/windows/area_windows.h"
#include "boardui/windows/window_file.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {
namespace {

// Selects the class that MakeWindow builds.
enum class WindowKind : std::uint8_t { Tree, Num, Own };

}  // namespace

// Lets the statement functions below take a window kind as a parameter. The word may be written in
// any case, since it is compared in capitals.
template <>
struct ScriptArg<WindowKind> {
    static WindowKind Read(BoxScript& run) {
        const std::string word = Str_Upper(Script_ArgWord(run));
        if (word == "TREE") return WindowKind::Tree;
        if (word == "NUM") return WindowKind::Num;
        // After the error is reported a kind must still be returned, so an unknown word ends as
        // Own like the real one.
        if (word != "OWN") Script_FileError(run, script_error::kUnknownKind);
        return WindowKind::Own;
    }
};

// A window parameter takes no word from the script: it is the run's open window. Without one,
// kNoWindow is reported and the result is null.
template <>
struct ScriptArg<MenuWin&> {
    static MenuWin* Read(BoxScript& run) { return Script_Need(run, run.window, script_error::kNoWindow); }
};

// The item belongs to the run and not to the window, yet it is given out only while a window is
// open. The window's reader reports the error, so item statements need no check of their own.
template <>
struct ScriptArg<MenuItem&> {
    static MenuItem* Read(BoxScript& run) { return ScriptArg<MenuWin&>::Read(run) != nullptr ? &run.item : nullptr; }
};

template <>
struct ScriptArg<MenuPlace> {
    static MenuPlace Read(BoxScript& run) {
        // Braces evaluate from left to right, so the first number in the script becomes the first
        // member. Ordinary call arguments would not promise that order.
        return {ScriptArg<std::int16_t>::Read(run), ScriptArg<std::int16_t>::Read(run)};
    }
};

namespace {

using std::string;
using Row = Cut<1, 255>;

constexpr int kDefaultTop = 3;
// Taken from the caller's rows to get the bottom row: on a screen of 24 rows the window runs from
// row 3 to row 18.
constexpr int kRowsBelowDefaultWindow = 6;
// Limits both the length of a path and the level that RunWindow accepts.
constexpr int kLongestPath = 64;

std::unique_ptr<MenuWin> MakeWindow(Session& session, WindowKind kind, int top, int bottom) {
    string& lastCache = session.scripts().lastWindowCache;
    if (kind == WindowKind::Tree) return std::make_unique<TreeMenuWin>(session.ui(), top, bottom, lastCache);
    if (kind == WindowKind::Num) return std::make_unique<NumMenuWin>(session.ui(), top, bottom, lastCache);
    return std::make_unique<OwnMenuWin>(session.terminal(), top, bottom);
}

// Reports the error when a window is open and leaves that window as it is; the script has to close
// it first.
bool HasNoWindow(BoxScript& run) {
    if (run.window) Script_FileError(run, script_error::kWindowPresent);
    return !run.window;
}

// The item defaults are reset before the check, so they are lost even when the new window is
// refused.
void NewWindow(BoxScript& run, WindowKind kind, Row top, Row bottom) {
    run.itemDefaults = {};
    if (HasNoWindow(run)) run.window = MakeWindow(run.session, kind, top, bottom);
}

void RunWindow(BoxScript& run, WindowKind kind, const string& path, std::int32_t level) {
    run.itemDefaults = {};
    std::unique_ptr<MenuWin> own;
    if (!run.window) {
        own = MakeWindow(run.session, kind, kDefaultTop, run.terminal().callerRows() - kRowsBelowDefaultWindow);
        // The level is forced into range: 0 becomes 1 and 100 becomes 64.
        own->Build(Str_Left(path, kLongestPath), std::clamp(level, 1, kLongestPath));
    }
    MenuWin_Select(run.terminal(), own ? *own : *run.window);
}

// Gives false both when a window is already open and when the file yields none; only the first
// case is reported here. Unlike NewWindow it leaves the item defaults alone.
bool WindowFromFile(BoxScript& run, const string& cacheName, Row top, Row bottom, Byte column, Byte row,
                    const string& file) {
    if (!HasNoWindow(run)) return false;
    run.window = Script_OpenWindowFile(
        run.terminal(),
        {.fileName = file, .cacheName = cacheName, .top = top, .bottom = bottom, .start = {column, row}});
    return run.window != nullptr;
}

void SetLinkReach(BoxScript& run, MenuWin& window, Cut<1, 1024> reach) {
    // The header keeps the reach in one byte. Without this check 300 would be stored as 44.
    if (Script_CheckRange(run, reach, 1, UINT8_MAX)) window.header().linkReach = static_cast<Byte>(reach);
}

// The item is emptied first, because doing so later would wipe the links and places set here. Only
// the four defaults carry over from item to item; text, path, command and level must be given
// again.
void NewItem(BoxScript& run, MenuItem& item) {
    item = {};
    MenuWin::InitLinks(item);
    item.screen = item.grid = {1, 1};
    item.searchable = run.itemDefaults.searchable;
    item.isNew = run.itemDefaults.isNew;
    item.highlightFirst = run.itemDefaults.highlightFirst;
    item.highlightLast = run.itemDefaults.highlightLast;
}

// A script begins an item with ITEMNEW, fills it with the setters and hands it over with ITEMPLACE
// or ITEMPUT. Both pass the grid position that the item has at that moment, so ITEMGRIDPOS must
// come before them.
void AddItemStatements(BoxStatements& table) {
    table.Add(1040, "ITEMNEW", NewItem);
    table.Add(1050, "ITEMPLACE", [](MenuWin& window, MenuItem& item) { window.AddLinked(item.grid, item); });
    table.Add(1055, "ITEMPUT", [](MenuWin& window, MenuItem& item) { window.AddItem(item.grid, item); });
    table.Add(1060, "ITEMSCREENPOS", [](MenuItem& item, MenuPlace place) { item.screen = place; });
    // The unnamed window parameter is there to demand an open window. The defaults are used by the
    // next ITEMNEW; the item being filled does not change.
    table.Add(1061, "ITEMDEFAULTS", [](BoxScript& run, MenuWin&, bool searchable, bool isNew, Byte first, Byte last) {
        run.itemDefaults = {searchable, isNew, first, last};
    });
    table.Add(1070, "ITEMGRIDPOS", [](MenuItem& item, MenuPlace place) { item.grid = place; });
    table.Add(1080, "ITEMLINKUP", [](MenuItem& item, MenuPlace place) { item.link(Direction::Up) = place; });
    table.Add(1090, "ITEMLINKDOWN", [](MenuItem& item, MenuPlace place) { item.link(Direction::Down) = place; });
    table.Add(1100, "ITEMLINKLEFT", [](MenuItem& item, MenuPlace place) { item.link(Direction::Left) = place; });
    table.Add(1110, "ITEMLINKRIGHT", [](MenuItem& item, MenuPlace place) { item.link(Direction::Right) = place; });
    table.Add(1120, "ITEMSEARCHABLE", [](MenuItem& item, bool on) { item.searchable = on; });
    table.Add(1130, "ITEMISNEW", [](MenuItem& item, bool on) { item.isNew = on; });
    table.Add(1140, "ITEMISSUBMENU", [](MenuItem& item, bool on) { item.subMenu = on; });
    table.Add(1150, "ITEMHIGHLIGHTFROM",
              [](MenuItem& item, Cut<1, 40> first) { item.highlightFirst = static_cast<Byte>(first); });
    table.Add(1160, "ITEMHIGHLIGHTTO",
              [](MenuItem& item, Cut<1, 40> last) { item.highlightLast = static_cast<Byte>(last); });
    table.Add(1170, "ITEMLEVEL", [](MenuItem& item, Cut<1, 32> level) { item.level = static_cast<Byte>(level); });
    table.Add(1180, "ITEMTEXT", [](MenuItem& item, const string& text) { item.text = text; });
    table.Add(1190, "ITEMPATH", [](MenuItem& item, const string& path) { item.path = path; });
    table.Add(1200, "ITEMCOMMAND", [](MenuItem& item, const string& command) { item.command = command; });
}

}  // namespace

// The numbers are the codes to which IDENT.DEF binds the script's words. Changing one here cuts
// off the scripts of every box whose IDENT.DEF still has the old number.
void Script_AddWindowStatements(BoxStatements& table) {
    table.Add(1000, "WINDOWNEW", NewWindow);
    table.Add(1005, "WINDOWSELECT", RunWindow);
    table.Add(1010, "WINDOWFILL", [](MenuWin& window, const string& path, Byte level) {
        window.Build(Str_Left(path, kLongestPath), level);
    });
    table.Add(1015, "WINDOWDRAW", [](MenuWin& window, bool withSelection) { window.Redraw(withSelection); });
    table.Add(1020, "WINDOWKEY", [](MenuWin& window) { window.HandleKey(); });
    // The window parameter makes closing without a window an error. The run's item and its
    // defaults outlive the window.
    table.Add(1030, "WINDOWCLOSE", [](BoxScript& run, MenuWin&) { run.window.reset(); });
    table.Add(1053, "WINDOWDRAWCURSOR", [](MenuWin& window, MenuPlace place, bool on) { window.Select(place, on); });
    table.Add(1056, "WINDOWDRAWITEM", [](MenuWin& window, MenuPlace place) { window.DrawItem(place); });
    table.Add(1057, "WINDOWLINKREACH", SetLinkReach);
    table.Add(1058, "WINDOWSAVE", [](MenuWin& window, const string& file) { window.SaveToFile(file); });
    table.Add(1059, "WINDOWLOAD", [](MenuWin& window, const string& file) { return window.LoadFromFile(file); });
    table.Add(1062, "WINDOWSAVECACHE", [](MenuWin& window) { window.SaveIfCached(); });
    table.Add(1210, "WINDOWFROMTEXT", WindowFromFile);
    AddItemStatements(table);
}

}  // namespace vlm
