#include "comm/terminal/local_screen.h"

#include <algorithm>

#include "platform/console.h"

namespace vlm {
namespace {

using platform::TheConsole;

constexpr int kMaxColumn = 255;
constexpr int kMaxRow = 100;
constexpr int kNowhere = 0;

// A text runs on into the next row, but not beyond `last`.
void PutText(std::string_view text, platform::Point at, platform::Point last, TextAttr attr, bool masked) {
    platform::Console& console = TheConsole();
    for (const char c : text) {
        if (at.row > last.row) return;
        console.Put(at, {masked && c != ' ' ? '.' : c, attr});
        at = at.column < last.column ? platform::Point{at.column + 1, at.row} : platform::Point{1, at.row + 1};
    }
}

platform::Cell BlankLike(platform::Point at) { return {' ', TheConsole().At(at).attribute}; }

}  // namespace

LocalScreen::LocalScreen()
    : screenRows_(TheConsole().rows()), windowRows_(screenRows_), columns_(TheConsole().columns()) {}

bool LocalScreen::CursorInWindow() const { return column_ != kNowhere && column_ <= columns_ && row_ <= windowRows_; }

void LocalScreen::ShowCursor() const {
    if (cursorFollows_ && CursorInWindow()) TheConsole().MoveCursor({column_, row_});
}

void LocalScreen::Write(std::string_view text) {
    if (column_ == kNowhere) return;
    if (CursorInWindow()) PutText(text, {column_, row_}, {columns_, windowRows_}, attribute_, masked_);
    const int next = column_ + static_cast<int>(text.size());
    if (next > columns_) {
        GotoXY(1, row_ + 1);
    } else {
        GotoXY(next, row_);
    }
}

void LocalScreen::WriteAttrAt(std::string_view text, int column, int row, TextAttr attr) const {
    PutText(text, {column, row}, {columns_, screenRows_}, attr, false);
}

void LocalScreen::GotoXY(int column, int row) {
    column_ = std::clamp(column, 1, kMaxColumn);
    row_ = std::clamp(row, 1, kMaxRow);
    ShowCursor();
}

void LocalScreen::Clear() {
    BlankRows(1, windowRows_);
    GotoXY(1, 1);
}

void LocalScreen::SaveCursor() {
    savedColumn_ = column_;
    savedRow_ = row_;
}

void LocalScreen::RestoreCursor() { GotoXY(savedColumn_, savedRow_); }

void LocalScreen::SetCursorFollow(bool follow) {
    cursorFollows_ = follow;
    ShowCursor();
}

void LocalScreen::LoseCursor() { column_ = row_ = kNowhere; }

void LocalScreen::LineFeed() {
    // A full last row leaves the cursor just below the window, from where it must come back.
    if (row_ == windowRows_ || row_ == windowRows_ + 1) {
        TheConsole().Scroll({1, 1, columns_, windowRows_}, 0, -1, BlankLike({1, windowRows_}));
        GotoXY(column_, windowRows_);
    } else {
        GotoXY(column_, row_ + 1);
    }
}

void LocalScreen::StepBack() {
    if (column_ == 1) {
        GotoXY(columns_, row_ - 1);
    } else {
        GotoXY(column_ - 1, row_);
    }
}

void LocalScreen::BlankToEndOfRow() const {
    if (CursorInWindow()) TheConsole().Fill({column_, row_, columns_, row_}, {' ', attribute_});
}

void LocalScreen::BlankRows(int first, int last) const {
    last = std::min(last, windowRows_);
    if (first <= last) TheConsole().Fill({1, first, columns_, last}, {' ', attribute_});
}

void LocalScreen::ScrollRows(int top, int bottom, bool up) const {
    bottom = std::min(bottom, windowRows_);
    if (top > bottom) return;
    TheConsole().Scroll({1, top, columns_, bottom}, 0, up ? -1 : 1, BlankLike({1, up ? bottom : top}));
}

void LocalScreen::ShiftRestOfRow(bool right) const {
    if (!CursorInWindow()) return;
    TheConsole().Scroll({column_, row_, columns_, row_}, right ? 1 : -1, 0,
                        BlankLike({right ? column_ : columns_, row_}));
}

}  // namespace vlm
