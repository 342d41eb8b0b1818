/*
 * Shows entries as one-line rows and moves a cursor over them, a page at a time from newer to
 * older. A page is found by stepping the base down from a start position; the positions drawn are
 * kept in rows_, and the cursor is an index into it. The base itself is left wherever the last
 * search ended, so StepToCursor must come before work on the cursor's entry. MarkKey and CursorKey
 * may replace the last key by another one, which the handler after them then carries out.
 */
#include "boardui/lists/entry_row_list.h"

#include <algorithm>
#include <utility>

#include "areas/entry_template.h"
#include "boardui/archives/archive_listing.h"
#include "boardui/context.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/records/mark_list.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

enum RowKey : KeyCode {
    kKeyRowClick = 199,  // the row's index follows, from 1
    kKeyNextPage = kKeyFirstChoice,
    kKeyPreviousPage,
    kKeyRead,
    kKeyDownload,
    kKeyForward,
    kKeyDisplay,
    kKeyArchive,
    kKeyManage,
};

struct RowTexts {
    TextId row;
    TextId header;
    TextId footer;
    TextId mixedRow;  // among the marks of all areas
};

constexpr RowTexts kPrivateMail{TextId{22501}, TextId{22502}, TextId{22503}, TextId{22530}};
constexpr RowTexts kMessages{TextId{22504}, TextId{22505}, TextId{22506}, TextId{22531}};
constexpr RowTexts kNetMail{TextId{22507}, TextId{22508}, TextId{22509}, TextId{22532}};
constexpr RowTexts kEchoMail{TextId{22510}, TextId{22511}, TextId{22512}, TextId{22533}};
constexpr RowTexts kRaFiles{TextId{22513}, TextId{22514}, TextId{22515}, TextId{22534}};
constexpr RowTexts kFilesBbs{TextId{22516}, TextId{22517}, TextId{22518}, TextId{22535}};
constexpr RowTexts kNativeFiles{TextId{22520}, TextId{22521}, TextId{22522}, TextId{22538}};
constexpr auto kTextMixedHeader = TextId{22536};
constexpr auto kTextMixedFooter = TextId{22537};
constexpr auto kTextThisEntry = TextId{25011};

// Negative area numbers are the mail areas, where the type tells the two kinds apart: -1 with a
// ZConnect base gives the private mail texts, -2 with a Fido base those for net mail. File areas
// are told by their type alone.
const RowTexts& TextsOf(const AreaBase& base) {
    const bool isPrivate = base.areaNumber() < 0;
    switch (base.area().type) {
        case AreaType::NativeFiles:
            return kNativeFiles;
        case AreaType::FilesBbs:
            return kFilesBbs;
        case AreaType::RaFiles:
            return kRaFiles;
        case AreaType::ZConnect:
            return isPrivate ? kPrivateMail : kMessages;
        default:
            return isPrivate ? kNetMail : kEchoMail;
    }
}

void UseRowColors(Terminal& terminal) { terminal.UseColors(ColorRole::ListRow, ColorRole::NormalBack); }

}  // namespace

EntryRowList::EntryRowList(UiContext& ui, ListWindow window, TextId activity)
    : EntryList(ui, window, activity, AccessOp::See) {}

// Marks of several areas may be mixed in one list, which then needs rows that also fit entries
// from different kinds of area.
bool EntryRowList::ShowsAllAreas() const {
    return markSource_ != nullptr && markSource_->selection().mode == SelectionMode::AllMarks;
}

bool EntryRowList::Setup() {
    // A mark source without a single entry to show is refused, but an empty area opens with its
    // frame and no rows. The check stands before PrepareScreen so that a refusal draws nothing.
    if (markSource_ != nullptr && !Step(first_, Search::Upward)) return false;
    PrepareScreen();
    BuildMenu();
    ShowFirstPage();
    return true;
}

void EntryRowList::ShowFirstPage() {
    // Redraw searches downward from here, so the highest position of the range finds the newest
    // visible entry.
    pageStart_ = upperBound_;
    Repaint();
}

void EntryRowList::Repaint() {
    pageNeedsRedraw_ = false;
    terminal_.UseColors(ColorRole::Header);
    terminal_.WriteMsgLineAt(1, window_.top, ShowsAllAreas() ? kTextMixedHeader : TextsOf(*base_).header);
    terminal_.WriteMsgLineAt(1, window_.bottom - 1, ShowsAllAreas() ? kTextMixedFooter : TextsOf(*base_).footer);
    ShowPage(Paging::Redraw);
}

ChoiceMenu EntryRowList::MakeMenu() {
    return Choice_Build(
        terminal_, {.title = TextId{20000}, .items = kMenuTexts, .defaultItem = TextId{26407}, .row = window_.bottom});
}

// Drawing a menu takes all mouse fields away.
void EntryRowList::BuildMenu() {
    // Must come first, or the fields added below would be lost again.
    EntryList::BuildMenu();
    if (terminal_.rip() == nullptr) return;
    for (int index = 1; index <= rowsPerPage(); ++index) {
        const int row = window_.top + index;
        // A click sends two codes, 199 and the index from 1. With the window's top in row 3, the
        // field in row 7 sends index 4.
        terminal_.rip()->CellMouseField({1, row, kTerminalColumns, row},
                                        std::string{static_cast<char>(kKeyRowClick), static_cast<char>(index)});
    }
}

std::string EntryRowList::LineText() {
    const RowTexts& texts = TextsOf(*base_);
    // A Fido message tells its sender's address in its origin line, where the reader finds it too: tossers leave
    // the header's address empty.
    if (Base_IsFidoBase(*base_) && !base_->IsTextOpen()) base_->OpenText();
    const std::string line =
        Entry_FillTemplate(*base_, Lang_Text(ShowsAllAreas() ? texts.mixedRow : texts.row, kKeepPlaceholders),
                           [&](std::string_view value) { return terminal_.Harmless(value); });
    // Column 1 is kept for the cursor and column 2 for the mark sign. The line is cut to the
    // screen's width before its trailing blanks go, so it never wraps.
    return Str_TrimRight(Str_Left((ItemIsMarked() ? " *" : "  ") + line, kTerminalColumns));
}

bool EntryRowList::StepToPage(Paging paging) {
    if (paging == Paging::Forward) return nextPage_ && Step(*nextPage_, Search::Downward);
    // If nothing is left at or below the page's start, for example after deletions, the nearest
    // entry above it is taken.
    if (paging == Paging::Redraw) return Step(pageStart_, Search::Downward) || Step(pageStart_, Search::Upward);
    if (pageStart_ >= upperBound_) return false;
    // Goes up by one page of positions but not beyond the upper bound. Gaps in the numbers are not
    // made up for, so the page may overlap the one just left: with four rows and a start at 6 the
    // search begins at 10, even if 8 is hidden.
    const std::int32_t start = pageStart_ + std::min(rowsPerPage(), upperBound_ - pageStart_);
    return Step(start, Search::Upward) || Step(start, Search::Downward);
}

void EntryRowList::ShowPage(Paging paging) {
    bool found = StepToPage(paging);
    // At either end the page stays as it is. A redraw goes on even without an entry, to clear rows
    // that no longer exist.
    if (!found && paging != Paging::Redraw) return;

    rows_.clear();
    cursor_ = 0;
    if (found) pageStart_ = ItemPosition();
    // StepOn(false) leads to the next older entry. The loop runs one step past a full page, and
    // that entry is where the following page begins.
    for (; found && std::ssize(rows_) < rowsPerPage() && !terminal_.sessionEnded(); found = StepOn(false)) {
        // Made anew for each row, because in a mixed list the entries can come from different
        // areas.
        const PrivacyMask mask(*this);
        std::string text = LineText();
        if (rows_.empty()) {
            ShowMaskNotice();
            text.replace(0, 1, ">");
        }
        UseRowColors(terminal_);
        terminal_.WriteLineAt(1, ScreenRow(rows_.size()), text);
        rows_.push_back(ItemPosition());
    }
    UseRowColors(terminal_);
    terminal_.ClearLines(ScreenRow(rows_.size()), window_.bottom - 2);
    // With entries 11, 10, 9, 7 and 6 visible and room for four rows, this keeps 6. It is empty
    // when the entries ran out first, and then there is no page forward.
    nextPage_ = found ? std::optional(ItemPosition()) : std::nullopt;
}

bool EntryRowList::StepToCursor() { return cursor_ < rows_.size() && Step(rows_[cursor_], Search::Nowhere); }

void EntryRowList::ShowMarkFlag(bool on) {
    UseRowColors(terminal_);
    terminal_.WriteAt(2, ScreenRow(cursor_), on ? "*" : " ");
}

bool EntryRowList::ToggleRowMark(std::size_t index) {
    // Marking works on the cursor's row, and ShowMarkFlag writes its sign there. The cursor is
    // therefore lent to the clicked row and put back whatever the result; an index beyond the rows
    // is refused by StepToCursor.
    const std::size_t cursor = std::exchange(cursor_, index);
    const bool toggled = StepToCursor() && ToggleMark();
    cursor_ = cursor;
    return toggled;
}

void EntryRowList::MarkKey() {
    // A successful mark turns into a Down key, so repeated blanks mark one entry after another. A
    // refused one leaves the cursor where it is.
    if (terminal_.lastKey() == ' ') terminal_.SetLastKey(ToggleRowMark(cursor_) ? kKeyDown : kKeyNone);
}

void EntryRowList::MoveCursor(std::size_t index) {
    terminal_.SetLastKey(kKeyNone);
    UseRowColors(terminal_);
    // The old sign has to be wiped before cursor_ changes, since the row is worked out from it.
    terminal_.WriteAt(1, ScreenRow(cursor_), " ");
    cursor_ = index;
    terminal_.WriteAt(1, ScreenRow(cursor_), ">");
}

void EntryRowList::CursorKey() {
    if (terminal_.lastKey() == kKeyDown) {
        // At the edge of the page the arrow becomes a page key, left for HandleKey. After the page
        // turns, the cursor is on its top row, also when moving up.
        cursor_ + 1 < rows_.size() ? MoveCursor(cursor_ + 1) : terminal_.SetLastKey(kKeyNextPage);
    } else if (terminal_.lastKey() == kKeyUp) {
        cursor_ > 0 ? MoveCursor(cursor_ - 1) : terminal_.SetLastKey(kKeyPreviousPage);
    }
}

std::optional<std::string> EntryRowList::AskTarget(TextId title) {
    enum : KeyCode { kFromHere = kKeyFirstChoice, kMarked, kThisOne, kOthers };
    const KeyCode answer =
        Choice_Ask(terminal_, {.title = title,
                               .items = {TextId{25012}, TextId{25014}, kTextThisEntry, TextId{25013}},
                               .defaultItem = TextId{26406},
                               .row = window_.bottom});
    // This also turns to the area whose marks are meant.
    const bool onEntry = StepToCursor();
    // Marked and typed targets need no entry under the cursor, so they are answered before onEntry
    // is looked at.
    if (answer == kMarked) return "#";
    if (answer == kOthers) return "";
    if (answer == kKeyEsc || !onEntry) return std::nullopt;
    // "5" means just that entry, "5-" the range that begins with it.
    return Str_LongToText(ItemPosition()) + (answer == kFromHere ? "-" : "");
}

// 0 when the caller wants to type the number.
std::optional<std::int32_t> EntryRowList::AskEntry(TextId title, TextId defaultItem) {
    const KeyCode answer = Choice_Ask(
        terminal_,
        {.title = title, .items = {kTextThisEntry, TextId{22211}}, .defaultItem = defaultItem, .row = window_.bottom});
    const bool onEntry = StepToCursor();
    if (answer == kKeyEsc) return std::nullopt;
    // The answer is also 0 when the cursor's entry can no longer be reached.
    return answer == kKeyFirstChoice && onEntry ? ItemNumber() : 0;
}

void EntryRowList::CmdRead() {
    // The question is skipped when the caller has moved down to a row and the area has no marks
    // that could be meant instead. A cursor above 0 also proves that rows_ has an element there.
    const bool atOnce =
        markSource_ == nullptr && cursor_ > 0 && ui_.marks.SumKind(ItemArea(), MarkKind::Any, MarkMeasure::Count) == 0;
    const auto target = atOnce ? Str_LongToText(rows_[cursor_]) + "-" : AskTarget(kTextRead);
    if (target) RunCommand("LESEN", *target);
}

void EntryRowList::CmdArchive() {
    if (const auto number = AskEntry(TextId{22270}, TextId{26404})) Arc_ListEntry(ui_, *base_, *number, window_.bottom);
}

void EntryRowList::HandleKey() {
    switch (terminal_.lastKey()) {
        case kKeyRowClick:
            // The second code of a click is read here. 0 is dropped because the subtraction would
            // wrap around; too high an index is refused by ToggleRowMark.
            if (const KeyCode index = terminal_.ReadKey(); index > 0) ToggleRowMark(index - 1U);
            // Clicks and page keys return at once, since they do not cover the menu; the commands
            // below fall through to MenuWasCovered.
            return;
        case kKeyNextPage:
            return ShowPage(Paging::Forward);
        case kKeyPreviousPage:
            return ShowPage(Paging::Back);
        case kKeyRead:
            CmdRead();
            break;
        case kKeyDownload:
            CmdDownload();
            break;
        case kKeyForward:
            CmdForward();
            break;
        case kKeyDisplay:
            if (const auto number = AskEntry(TextId{22401}, TextId{26403})) CmdDisplay(*number);
            break;
        case kKeyArchive:
            CmdArchive();
            break;
        case kKeyManage:
            CmdManage();
            break;
        default:
            return;
    }
    MenuWasCovered();
}

}  // namespace vlm
