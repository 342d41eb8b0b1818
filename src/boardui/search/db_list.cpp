/*
 * Shows database rows page by page, reading them through DbRows as they are needed. Run draws the
 * first page and then, for each key, lets the menu, the derived list and the paging act in turn,
 * all through the terminal's last key. ShowPage fills page_ and calls PageShown, where AreaSelList
 * puts its cursor back to the top. AreaSelList asks for another page by replacing the last key
 * with a paging key.
 */
#include "boardui/search/db_list.h"

#include <algorithm>

#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"

namespace vlm {
namespace {

constexpr auto kTextEscItem = TextId{22204};
constexpr auto kTextNextPage = TextId{23101};
constexpr auto kTextPreviousPage = TextId{23102};
constexpr auto kTextEndOfList = TextId{23114};
constexpr KeyCode kKeyNextPage = kKeyFirstChoice;
constexpr KeyCode kKeyPreviousPage = kKeyFirstChoice + 1;
constexpr int kHeaderRow = 2;

}  // namespace

// With 24 caller rows a page has 21 rows, on screen rows 3 to 23, and the menu has the last. Since
// neighbouring pages share a row, at least two are needed for paging to move on.
DbList::DbList(Terminal& terminal, DbRows& rows)
    : terminal_(terminal),
      rows_(rows),
      menu_(terminal),
      rowsPerPage_(static_cast<std::size_t>(std::max(terminal.callerRows() - kHeaderRow - 1, 2))) {}

int DbList::ScreenRow(std::size_t index) { return kHeaderRow + 1 + static_cast<int>(index); }

void DbList::BuildMenu() {
    // The items are added once; later calls just show the menu again, as after an error message.
    if (menu_.count() == 0) {
        menu_.SetTitle("", terminal_.callerRows());
        menu_.AddItem(1, 0, 0, Lang_Text(kTextNextPage), kKeyNextPage);
        menu_.AddItem(2, 0, 0, Lang_Text(kTextPreviousPage), kKeyPreviousPage);
        menu_.AddItem(3, 0, 0, Lang_Text(kTextEscItem), kKeyEsc);
    }
    menu_.Show();
}

void DbList::ShowRecordError(const DbRow& row) {
    terminal_.ShowMessage(MessageKind::Error, row.text, terminal_.callerRows());
    BuildMenu();
}

// The first row is sought from firstKey on, so that record is included; the others are sought
// after the key of the row before.
void DbList::ShowPage(const std::string& firstKey) {
    std::vector<DbRow> page;
    terminal_.UseColors(ColorRole::Normal);
    while (page.size() < rowsPerPage_) {
        auto row =
            page.empty() ? rows_.Find(firstKey, DbRows::Seek::From) : rows_.Find(page.back().key, DbRows::Seek::After);
        if (!row) break;
        // The rows are stored values, such as the names that callers gave themselves.
        terminal_.WriteLineAt(1, ScreenRow(page.size()), terminal_.Harmless(Str_Left(row->text, kTerminalColumns)));
        page.push_back(std::move(*row));
    }
    // A short page means that the records have run out. The rest of the old page is cleared and
    // the end marker stands right below the last row.
    if (page.size() < rowsPerPage_) {
        terminal_.ClearLines(ScreenRow(page.size()), ScreenRow(rowsPerPage_ - 1));
        terminal_.SetColor(terminal_.color(ColorRole::EndMarker), terminal_.color(ColorRole::NormalBack), true);
        terminal_.WriteMsgAt(1, ScreenRow(page.size()), kTextEndOfList);
    }
    // PageShown is called after page_ has been replaced, so an override works with the new rows.
    page_ = std::move(page);
    PageShown();
}

// Goes back one record less than a page holds, 20 for 21 rows, so the old first row becomes the
// last. Near the start it goes back as far as it can, and on the first record it draws nothing.
void DbList::ShowPageBefore() {
    std::string key = page_.empty() ? "" : page_.front().key;
    std::size_t above = 0;
    for (; above + 1 < rowsPerPage_; ++above) {
        const auto row = rows_.Find(key, DbRows::Seek::Before);
        if (!row) break;
        key = row->key;
    }
    if (above > 0) ShowPage(key);
}

void DbList::Run(TextId title, TextId header) {
    terminal_.ClearScreen();
    terminal_.ShowTimeLines(Lang_Text(title), "");
    terminal_.UseColors(ColorRole::Header);
    terminal_.WriteMsgLineAt(1, kHeaderRow, header);
    BuildMenu();
    ShowPage("");

    do {
        terminal_.GetKey();
        // The order matters: the menu may turn the key into one of its ids, and HandleKey may
        // replace it with a paging key, before the paging below looks at it.
        menu_.HandleKey();
        HandleKey();
        // A page that is not full is the last one. When the records end exactly with a full page,
        // the next shows that last record and the end marker.
        if (terminal_.lastKey() == kKeyNextPage && page_.size() == rowsPerPage_) ShowPage(page_.back().key);
        if (terminal_.lastKey() == kKeyPreviousPage) ShowPageBefore();
    } while (terminal_.lastKey() != kKeyEsc);
    terminal_.SetScreenCleared(true);
}

AreaSelList::AreaSelList(Terminal& terminal, DbRows& rows, Toggle toggle)
    : DbList(terminal, rows), toggle_(std::move(toggle)) {}

void AreaSelList::PageShown() {
    cursor_ = 0;
    terminal_.UseColors(ColorRole::Normal);
    terminal_.WriteAt(1, ScreenRow(cursor_), ">");
}

void AreaSelList::MoveCursor(std::size_t index) {
    terminal_.UseColors(ColorRole::Normal);
    terminal_.WriteAt(1, ScreenRow(cursor_), " ");
    cursor_ = index;
    terminal_.WriteAt(1, ScreenRow(cursor_), ">");
}

void AreaSelList::ToggleRow() {
    // On a short page the cursor can stand below the last record, where there is nothing to
    // switch.
    const auto selected = cursor_ < page_.size() ? toggle_(page_[cursor_].key) : std::nullopt;
    if (!selected) return;
    terminal_.UseColors(ColorRole::Normal);
    // Column 2 is where RowPrefix puts the star, so the row need not be drawn again.
    terminal_.WriteAt(2, ScreenRow(cursor_), *selected ? "*" : " ");
    // HandleKey tests for this key next, so the cursor moves on after a switch.
    terminal_.SetLastKey(kKeyDown);
}

// The test for the blank must come first, because ToggleRow leaves kKeyDown behind. At either edge
// of the page the key becomes a paging key, on which DbList::Run then acts.
void AreaSelList::HandleKey() {
    if (terminal_.lastKey() == ' ') ToggleRow();
    if (terminal_.lastKey() == kKeyDown) {
        cursor_ + 1 < rowsPerPage() ? MoveCursor(cursor_ + 1) : terminal_.SetLastKey(kKeyNextPage);
    } else if (terminal_.lastKey() == kKeyUp) {
        cursor_ > 0 ? MoveCursor(cursor_ - 1) : terminal_.SetLastKey(kKeyPreviousPage);
    }
}

}  // namespace vlm
