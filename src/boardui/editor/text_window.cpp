/*
 * Turns the rows on the screen into the wanted ones with few characters. Show first lets
 * ScrollTowards try a scroll by one row, then has ShowRow mend each row that still differs. Both
 * work from shown_, which must match the screen at every step, because a wrong entry would leave a
 * wrong row standing.
 */
#include "boardui/editor/text_window.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string_view>

#include "comm/terminal/terminal.h"

namespace vlm {
namespace {

using Rows = std::vector<std::string>;

// About what a scroll costs on the line.
constexpr std::size_t kScrollCost = 20;

// The characters that it takes to turn one into the other.
std::size_t RedrawCost(const Rows& shown, const Rows& wanted) {
    // Both lists must have the same length, as only the first one's end is checked. An equal row
    // costs nothing, another its length plus one.
    return std::transform_reduce(shown.begin(), shown.end(), wanted.begin(), std::size_t{0}, std::plus<>(),
                                 [](const auto& old, const auto& text) { return old == text ? 0 : text.size() + 1; });
}

// Does to the remembered rows what the scroll does to the screen: one row goes, an empty one
// comes, and the count stays.
Rows Scrolled(Rows rows, std::ptrdiff_t from, ScrollDirection direction) {
    if (direction == ScrollDirection::Up) {
        rows.erase(rows.begin() + from);
        rows.emplace_back();
    } else {
        rows.emplace(rows.begin() + from);
        rows.pop_back();
    }
    return rows;
}

}  // namespace

void TextWindow::Show(const Rows& rows) {
    ScrollTowards(rows);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index] != shown_[index]) ShowRow(firstRow_ + static_cast<int>(index), shown_[index], rows[index]);
    }
    shown_ = rows;
}

// Scrolls by one row, from the first that differs, where that saves writing.
void TextWindow::ScrollTowards(const Rows& rows) {
    const std::ptrdiff_t from = std::ranges::mismatch(shown_, rows).in1 - shown_.begin();
    // Equal lists give the height itself and end here too. When only the last row differs, a
    // scroll can't help.
    if (from >= height() - 1 || terminal_.emulation() == Emulation::Plain) return;
    for (const ScrollDirection direction : {ScrollDirection::Up, ScrollDirection::Down}) {
        Rows scrolled = Scrolled(shown_, from, direction);
        // Up suits a deleted line, Down an inserted one. If 22 rows of 40 characters all differ,
        // writing them costs 902; if a scroll leaves only one to write, it costs 41 + 20.
        if (RedrawCost(scrolled, rows) + kScrollCost >= RedrawCost(shown_, rows)) continue;
        terminal_.ScrollArea(firstRow_ + static_cast<int>(from), firstRow_ + height() - 1, direction);
        shown_ = std::move(scrolled);
        return;
    }
}

// The two texts must differ. Equal ones would leave both tails empty, and substr(1) would throw.
void TextWindow::ShowRow(int row, const std::string& before, const std::string& text) {
    const auto same = static_cast<std::size_t>(std::ranges::mismatch(before, text).in1 - before.begin());
    const std::string_view oldTail = std::string_view(before).substr(same);
    const std::string_view tail = std::string_view(text).substr(same);
    // Only ANSI terminals shift the characters under the cursor without moving it.
    const bool shifts = terminal_.emulation() == Emulation::Ansi || terminal_.emulation() == Emulation::AnsiMono;

    terminal_.GotoXY(static_cast<int>(same) + 1, row);
    // "abc" to "abXc" leaves the tails "c" and "Xc": one shift and one character. A character
    // added at the end needs no shift and goes to the last branch.
    if (shifts && tail.size() > 1 && tail.substr(1) == oldTail) {
        terminal_.InsertChar();
        terminal_.Write(tail.substr(0, 1));
    } else if (shifts && oldTail.size() > 1 && oldTail.substr(1) == tail) {
        terminal_.DeleteChar();
    } else if (oldTail.size() == tail.size() && oldTail.substr(1) == tail.substr(1)) {
        terminal_.Write(tail.substr(0, 1));
    } else {
        // Only a shorter text leaves old characters behind it that must be cleared.
        if (oldTail.size() > tail.size()) terminal_.ClrEol();
        terminal_.Write(tail);
    }
}

}  // namespace vlm
