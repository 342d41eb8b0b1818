/*
 * Shows a text file page by page with a menu below it. RowReader cuts the lines into pieces of a
 * row's width and keeps what is left over, so a long line can run on to the next page. The loop
 * shows a page, asks, and ends on Esc, at the end of the text or with the session.
 */
#include "boardui/common/pager.h"

#include <algorithm>
#include <string>

#include "comm/terminal/choice_menu.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/lang/lang.h"

namespace vlm {
namespace {

constexpr auto kHeadLine = TextId{24550};
constexpr auto kMenuTitle = TextId{20000};
constexpr auto kGoOn = TextId{24551};
constexpr auto kStartOver = TextId{24552};
constexpr auto kDefaultItem = TextId{26411};
// Start over is the second item of the menu, so this must change if the items change places.
constexpr KeyCode kKeyStartOver = kKeyFirstChoice + 1;
constexpr int kFirstRow = 2;

// A text file in pieces that fit a row.
class RowReader {
public:
    bool Open(std::string_view path) {
        return Dos_FileExists(path) && file_.Open(path, {.cacheSize = 1024, .readOnly = true, .acceptBareLf = true});
    }
    bool AtEnd() const { return rest_.empty() && file_.C_Eof(); }

    std::string NextRow() {
        // A line of 84 characters gives rows of 80 and 4. One of exactly 80 leaves nothing over,
        // so no empty row follows it.
        if (rest_.empty()) rest_ = file_.C_ReadLn().value_or("");
        std::string row = rest_.substr(0, kTerminalColumns);
        rest_.erase(0, row.size());
        return row;
    }

    void Rewind() {
        file_.C_Seek(0);
        // Otherwise the rest of a cut line would appear above the first line.
        rest_.clear();
    }

private:
    CachedFile file_;
    std::string rest_;
};

void ShowPage(Terminal& terminal, RowReader& text, PagedText kind) {
    // The last row belongs to the menu. At least one row is always shown, so each page moves the
    // text on.
    const int lastRow = std::max(terminal.callerRows() - 1, kFirstRow);
    terminal.UseColors(ColorRole::Normal);
    int row = kFirstRow;
    for (; row <= lastRow && !text.AtEnd(); ++row) {
        const std::string shown = text.NextRow();
        terminal.WriteLineAt(1, row, kind == PagedText::Outside ? terminal.Harmless(shown) : shown);
    }
    if (row <= lastRow) terminal.ClearLines(row, lastRow);
}

}  // namespace

void Pager_ShowTextFile(Terminal& terminal, std::string_view path, PagedText kind) {
    RowReader text;
    if (!text.Open(path)) return;

    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(kHeadLine));
    ChoiceMenu menu = Choice_Build(
        terminal,
        {.title = kMenuTitle, .items = {kGoOn, kStartOver}, .defaultItem = kDefaultItem, .row = terminal.callerRows()});
    KeyCode answer = kKeyNone;
    do {
        ShowPage(terminal, text, kind);
        answer = menu.Run();
        // Must happen before the condition is tested: on the last page the text is at its end, and
        // the loop would stop instead of starting over.
        if (answer == kKeyStartOver) text.Rewind();
    } while (answer != kKeyEsc && !text.AtEnd() && terminal.Online());
}

}  // namespace vlm
