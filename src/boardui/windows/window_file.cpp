/*
 * Builds a menu window from a text file whose lines are comma-separated words, the first being a
 * keyword. WINDOW sets the rows, INIT creates the window or loads it from its cache file, MENU
 * adds an item and START names the selected place. WINDOW must come before INIT, which passes the
 * rows to the constructor, and MENU lines count only after it. A newly built window is saved under
 * its cache name, if it has one.
 */
#include "boardui/windows/window_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr int kLongestLine = 253;
constexpr int kLongestCacheName = 12;
constexpr Byte kLinkReach = 16;

class DefinitionLine {
public:
    explicit DefinitionLine(std::string_view line) : line_(Str_Left(line, kLongestLine)) {}

    // Upper case, so keywords may be written in either case.
    std::string keyword() const { return Str_Upper(Text(1)); }
    std::string Text(int word) const { return Str_ExtractWord(word, line_, ","); }
    int Number(int word) const { return Str_TextToLong(Text(word)); }
    // Takes two words in a row, the column first and then the row.
    MenuPlace Place(int word) const { return {Number(word), Number(word + 1)}; }

private:
    std::string line_;
};

// Empty, after the log has said where it was sought.
std::string Locate(const Board& board, const std::string& name) {
    if (Dos_IsFullPath(name)) {
        if (Dos_FileExists(name)) return name;
        Log_Write("Window-File: \"" + name + "\" not found", 0, LogCategory::Parse);
        return {};
    }
    std::vector<std::string> sought;
    // The first directory that holds the file wins. The name is appended directly, so each
    // directory must end with a separator.
    for (const std::string_view directory :
         {Lang_Record().scriptDir.view(), board.portData.textDir.view(), board.portData.scriptDir.view()}) {
        std::string path = std::string(directory) + name;
        if (Dos_FileExists(path)) return path;
        // Two settings may name the same directory; the log lists it once.
        if (std::ranges::find(sought, directory) == sought.end()) sought.emplace_back(directory);
    }
    Log_Write("Window-File: \"" + name + "\" not found in " + Str_Join(sought, " or "), 0, LogCategory::Parse);
    return {};
}

// "MENU,1,2,5,8,[12] News,N,2,3" puts "[12] News" at grid column 1, row 2 and screen column 5, row
// 8, with command "N" and "12" highlighted. A comma divides words, so it cannot be part of a text
// or command.
void AddMenuLine(MenuWin& window, const DefinitionLine& line) {
    MenuItem item;
    item.searchable = true;
    item.screen = line.Place(4);
    item.text = line.Text(6);
    item.command = line.Text(7);
    item.highlightFirst = static_cast<Byte>(line.Number(8));
    item.highlightLast = static_cast<Byte>(line.Number(9));
    item.isNew = Str_IsTrue(line.Text(10));
    window.AddLinked(line.Place(2), item);
    // Drawn after it is added, because DrawItem looks the item up by its place.
    window.DrawItem(line.Place(2));
}

}  // namespace

std::unique_ptr<MenuWin> Script_OpenWindowFile(Terminal& terminal, WindowFileRequest request) {
    const std::string path = Locate(terminal.board(), request.fileName);
    TextReader file = path.empty() ? TextReader() : OpenTextFile(path);
    if (!file) return nullptr;

    std::unique_ptr<MenuWin> window;
    std::string cacheFile;
    while (const auto text = file.ReadLine()) {
        // Comments and empty lines have no keyword.
        const DefinitionLine line(*text);
        const std::string keyword = line.keyword();
        if (keyword == "WINDOW") {
            // The file's rows replace those of the request, just as START replaces its start
            // place.
            request.top = line.Number(2);
            request.bottom = line.Number(3);
        } else if (keyword == "START") {
            request.start = line.Place(2);
        } else if (keyword == "INIT") {
            window = std::make_unique<OwnMenuWin>(terminal, request.top, request.bottom);
            // A cache name in the request takes precedence over the second word of INIT. Without
            // either, the window is neither loaded nor saved.
            const std::string name =
                Str_Left(request.cacheName.empty() ? line.Text(2) : request.cacheName, kLongestCacheName);
            cacheFile = name.empty() ? "" : terminal.board().portData.tempDir.str() + name;
            // A loaded window keeps its stored selection and is returned without being drawn; the
            // remaining lines are not read.
            if (!cacheFile.empty() && window->LoadFromFile(cacheFile)) return window;
            window->header().linkReach = kLinkReach;
        } else if (keyword == "MENU" && window) {
            AddMenuLine(*window, line);
        }
    }
    if (!window) {
        Log_Write("Window-File: \"" + path + "\" makes no window: it needs an INIT line", 0, LogCategory::Parse);
        return nullptr;
    }
    // Selected before saving, so the start place and any scrolling go into the cache file. START
    // may therefore stand after the MENU lines.
    window->Select(request.start, true);
    if (!cacheFile.empty()) window->SaveToFile(cacheFile);
    return window;
}

}  // namespace vlm
