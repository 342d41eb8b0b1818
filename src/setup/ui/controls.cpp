/*
 * Draws the controls that dialogs are made of and lets them react to keys, mouse and broadcasts.
 * Each works in coordinates that start at its own corner, and its Handle answers false for an
 * event it has no use for. Lists share the arithmetic of scrolling: ScrollStep and ScrollTarget
 * turn an event into a step or a row, and ListPosition keeps the selected row valid and in view.
 * Input lines reach the application for their history, and the progress bar is driven by
 * broadcasts alone.
 */
#include "setup/ui/controls.h"

#include <algorithm>

#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "setup/ui/application.h"
#include "setup/ui/dialogs.h"

namespace vlm::ui {
namespace {

constexpr std::size_t kHistoryLength = 20;
// Larger than a list is expected to be, yet small enough to be added to a row without overflow;
// ListPosition::Select then limits the sum to the first or last row.
constexpr int kFarthestStep = 1 << 24;
constexpr int kWheelRows = 3;
constexpr int kBoxWidth = 4;  // "[X] "
constexpr Attribute kProgressColor = 0x0F;
constexpr char kHistoryMark = '\x1F', kProgressOpen = '\xB0', kProgressDone = '\xB2', kSelectionMark = '\xAF';

}  // namespace

void StaticText::Draw(const Canvas& canvas, bool /*focused*/) const {
    canvas.Clear(TextColor(canvas));
    int y = 0;
    for (const std::string& line : WrapText(text_, canvas.width())) canvas.Text({0, y++}, line, TextColor(canvas));
}

void Button::Draw(const Canvas& canvas, bool focused) const {
    const Attribute color = canvas.Color(focused ? Role::Field : Role::Button);
    canvas.Text({}, (focused ? '\xAF' : '[') + Str_Repeat(' ', canvas.width() - 2) + (focused ? '\xAE' : ']'), color);
    // Written over the blanks drawn before. The width leaves out the "~", so "~O~K" on a button 10
    // wide starts at column 4.
    canvas.Label({(canvas.width() - LabelWidth(label_)) / 2, 0}, label_, color);
    if (focused) canvas.SetCursor({1, 0}, false);
}

bool Button::Handle(const Event& event) {
    if (event.kind != Event::Kind::Press && event.key != key::kEnter && event.key != ' ') return false;
    action_();
    return true;
}

void InputLine::SetText(std::string_view text) {
    text_ = Str_Left(text, maxLength_);
    cursor_ = static_cast<int>(text_.size());
    // A marked text is replaced as a whole by the next character typed, while moving the cursor
    // keeps it.
    marked_ = true;
}

void InputLine::UseHistory(Application& app, int list) {
    app_ = &app;
    historyList_ = list;
}

// Masked text never enters the history, nor does an empty one. A text that is already there moves
// to the front instead of appearing twice, and beyond 20 lines the oldest drop out.
void InputLine::Remember() const {
    if (app_ == nullptr || masked_ || text_.empty()) return;
    auto& lines = app_->preferences().history[historyList_];
    std::erase(lines, text_);
    lines.insert(lines.begin(), text_);
    if (lines.size() > kHistoryLength) lines.resize(kHistoryLength);
}

void InputLine::OfferHistory() {
    // A copy, so the index that comes back fits these lines even if the history changes while the
    // list is open. Handle checks app_ before calling.
    const auto lines = app_->preferences().history[historyList_];
    if (lines.empty()) return;
    if (const auto picked = PickFromList(*app_, "History", lines)) SetText(lines[*picked]);
}

// Scrolls just far enough to keep the cursor in the last text column: with 10 columns, cursor 9
// shows from character 0 and cursor 10 from character 1.
int InputLine::FirstShown() const { return std::max(cursor_ - TextWidth() + 1, 0); }

void InputLine::Draw(const Canvas& canvas, bool focused) const {
    canvas.Clear(canvas.Color(Role::Field));
    const std::string shown = masked_ ? std::string(text_.size(), '*') : text_;
    canvas.Text({}, shown.substr(focused ? FirstShown() : 0),
                canvas.Color(marked_ && focused ? Role::Selected : Role::Field));
    // Put after the text, because a long text runs on into this column.
    if (app_ != nullptr) canvas.Put({TextWidth(), 0}, kHistoryMark, canvas.Color(Role::Button));
    if (focused) canvas.SetCursor({cursor_ - FirstShown(), 0}, true);
}

bool InputLine::Handle(const Event& event) {
    const bool pressed = event.kind == Event::Kind::Press;
    if (app_ != nullptr && (event.key == key::kDown || (pressed && event.at.x >= TextWidth()))) {
        OfferHistory();
        return true;
    }
    if (pressed) {
        cursor_ = FirstShown() + event.at.x;
    } else if (!Edit(event)) {
        return false;
    }
    // Edit and the press above may leave the cursor outside the text, for example Left at the
    // start, End, or a press beyond the last character. This brings it back, so Edit can rely on a
    // valid cursor at the next event.
    cursor_ = std::clamp(cursor_, 0, static_cast<int>(text_.size()));
    marked_ = false;
    return true;
}

bool InputLine::Edit(const Event& event) {
    // After clearing, the switch still runs: a character typed over a marked text becomes its only
    // one. Backspace is not among these keys and removes a single character.
    if (event.key == key::Ctrl('Y') || (marked_ && (event.IsCharacter() || event.key == key::kDelete))) {
        text_.clear();
        cursor_ = 0;
    }
    switch (event.key) {
        case key::kLeft:
            --cursor_;
            return true;
        case key::kRight:
            ++cursor_;
            return true;
        case key::kHome:
            cursor_ = 0;
            return true;
        case key::kEnd:
            cursor_ = maxLength_;
            return true;
        case key::kBackspace:
            if (cursor_ > 0) text_.erase(--cursor_, 1);
            return true;
        case key::kDelete:
        case key::Ctrl('Y'):
            // At the end of the text this erases nothing, which also covers a text just cleared
            // above.
            text_.erase(cursor_, 1);
            return true;
        default:
            // When the line is full the character is dropped but still counts as used.
            if (event.IsCharacter() && std::ssize(text_) < maxLength_) {
                text_.insert(cursor_++, 1, static_cast<char>(event.key));
            }
            return event.IsCharacter();
    }
}

// Boxes fill columns from top to bottom. With 3 rows, box 4 belongs to the column that begins with
// box 3 and stands in row 4 % 3 = 1. All boxes of a column get the width of its longest label, so
// the right edge of any box in the previous column tells where this one starts.
Rect CheckBoxes::PlaceOf(int box) const {
    const int rows = bounds().height;
    const int first = box - box % rows;
    int width = 0;
    for (int i = first; i < std::min<int>(first + rows, std::ssize(labels_)); ++i) {
        width = std::max(width, static_cast<int>(labels_[i].size()) + kBoxWidth + 2);
    }
    return {first == 0 ? 0 : PlaceOf(first - 1).right(), box % rows, width, 1};
}

void CheckBoxes::Draw(const Canvas& canvas, bool focused) const {
    for (int box = 0; box < std::ssize(labels_); ++box) {
        const Rect place = PlaceOf(box);
        const bool selected = focused && box == selected_;
        // Box 0 is bit 1 for the flag helpers; Handle has to use the same shift when it flips the
        // bit.
        canvas.Text({place.x, place.y}, '[' + Str_FlagX(Flags_TestBit(value_, box + 1)) + "] " + labels_[box],
                    canvas.Color(selected ? Role::Selected : Role::Text));
        if (selected) canvas.SetCursor({place.x + 1, place.y}, true);
    }
}

bool CheckBoxes::Handle(const Event& event) {
    const auto count = static_cast<int>(labels_.size());
    for (int box = 0; box < count; ++box) {
        const bool pressed = event.kind == Event::Kind::Press && PlaceOf(box).Contains(event.at);
        if (!pressed && (event.key != ' ' || box != selected_)) continue;
        selected_ = box;
        value_ ^= Flags_Bit(box + 1);
        return true;
    }
    // Left and Right move by a whole column: with 3 rows, Right leads from box 1 to box 4. A step
    // that would leave the boxes is ignored, though the key is still used up.
    const int step = int{event.key == key::kDown} - int{event.key == key::kUp} +
                     bounds().height * (int{event.key == key::kRight} - int{event.key == key::kLeft});
    if (selected_ + step >= 0 && selected_ + step < count) selected_ += step;
    return step != 0;
}

// Tells how many rows to move, negative for up, or nothing when the event does not scroll. The top
// and bottom cells of the last column are the scroll bar's arrows.
std::optional<int> ScrollStep(const Event& event, Rect bounds) {
    if (event.kind == Event::Kind::Wheel) return event.value * kWheelRows;
    if (event.kind == Event::Kind::Press && event.at == Point{bounds.width - 1, 0}) return -1;
    if (event.kind == Event::Kind::Press && event.at == Point{bounds.width - 1, bounds.height - 1}) return 1;
    switch (event.key) {
        case key::kUp:
            return -1;
        case key::kDown:
            return 1;
        case key::kPageUp:
            return -bounds.height;
        case key::kPageDown:
            return bounds.height;
        case key::kHome:
            return -kFarthestStep;
        case key::kEnd:
            return kFarthestStep;
        default:
            return std::nullopt;
    }
}

std::optional<int> ScrollTarget(const Event& event, Rect bounds, int last) {
    const Rect track{bounds.width - 1, 1, 1, bounds.height - 2};
    if (!event.IsMouse() || event.kind == Event::Kind::Wheel || !track.Contains(event.at)) return std::nullopt;
    // The reverse of Canvas::ScrollBar: on a track of 8 rows with last 20, the first row gives 0,
    // the fourth 3 * 20 / 7 = 8 and the eighth 20. The limit of 1 avoids a division by zero on a
    // track of one row.
    return (event.at.y - track.y) * last / std::max(track.height - 1, 1);
}

void ListPosition::Select(int row, int count, int height) {
    // An empty list also ends up with row 0, so callers must check for items before using it as an
    // index.
    selected = std::max(std::min(row, count - 1), 0);
    // Scrolls only as far as needed. With 30 items, height 8 and top 0, selecting row 10 moves top
    // to 3; going back to row 5 leaves it there. A list shorter than its box makes count - height
    // negative, and the outer limit brings top back to 0.
    top = std::max(std::min({top, selected, count - height}), std::max(selected - height + 1, 0));
}

bool ListPosition::Handle(const Event& event, int count, Rect bounds) {
    // The bar is drawn only when the items do not fit, so only then can its track be pressed. A
    // step takes precedence, and any other press selects the row under the mouse.
    std::optional<int> row = count > bounds.height ? ScrollTarget(event, bounds, count - 1) : std::nullopt;
    if (const auto step = ScrollStep(event, bounds)) row = selected + *step;
    if (!row && event.kind == Event::Kind::Press) row = top + event.at.y;
    if (row) Select(*row, count, bounds.height);
    return row.has_value();
}

void ListBox::SetItems(std::vector<std::string> items, int selected) {
    items_ = std::move(items);
    Select(selected);
}

void ListBox::Draw(const Canvas& canvas, bool focused) const {
    canvas.Clear(canvas.Color(Role::Field));
    const auto count = static_cast<int>(items_.size());
    for (int item = position_.top, y = 0; item < count && y < canvas.height(); ++item, ++y) {
        const bool selected = item == position_.selected;
        const char mark = selected && !focused ? kSelectionMark : ' ';
        // Padding to the full width makes the highlight cover the whole row. The scroll bar is
        // drawn later, over the last column.
        canvas.Text({0, y}, Str_PadRight(mark + items_[item], canvas.width()),
                    canvas.Color(selected && focused ? Role::Selected : Role::Field));
        if (selected && focused) canvas.SetCursor({0, y}, false);
    }
    if (count > canvas.height()) canvas.ScrollBar(position_.selected, count - 1);
}

bool ListBox::JumpTo(char initial) {
    const auto count = static_cast<int>(items_.size());
    // Starts after the selected item and wraps round to it last, so typing the same letter again
    // visits all items that begin with it.
    for (int step = 1; step <= count; ++step) {
        const int item = (position_.selected + step) % count;
        if (!Str_StartsWithNoCase(Str_TrimLeft(items_[item]), {&initial, 1})) continue;
        Select(item);
        return true;
    }
    return false;
}

bool ListBox::Handle(const Event& event) {
    if (items_.empty()) return false;
    const bool moved = position_.Handle(event, static_cast<int>(items_.size()), bounds()) ||
                       (event.IsCharacter() && JumpTo(static_cast<char>(event.key)));
    if (moved && onMove_) onMove_();
    // By now the selection has moved, so a double click chooses the row it hit. The last column is
    // left out because quick presses there are meant for the scroll bar.
    const bool chosen =
        onChoose_ && (event.key == key::kEnter || (event.doubleClick && event.at.x < bounds().width - 1));
    if (chosen) onChoose_();
    return moved || chosen;
}

// The sum is made in 64 bits, where two 32-bit values cannot overflow, and limited afterwards.
void ProgressBar::AddDone(std::int32_t delta) { SetDone(Saturate32(std::int64_t{done_} + delta)); }

void ProgressBar::Draw(const Canvas& canvas, bool /*focused*/) const {
    // Multiplying in 64 bits matters: 30,000,000 * 100 no longer fits into 32. A total of 0 shows
    // an empty bar instead of dividing by it.
    const std::int64_t percent = total_ == 0 ? 0 : std::clamp<std::int64_t>(std::int64_t{done_} * 100 / total_, 0, 100);
    canvas.Fill({0, 0, canvas.width(), canvas.height()}, kProgressOpen, kProgressColor);
    canvas.Fill({0, 0, static_cast<int>(percent) * canvas.width() / 100, canvas.height()}, kProgressDone,
                kProgressColor);
}

bool ProgressBar::Handle(const Event& event) {
    if (event.kind != Event::Kind::Broadcast) return false;
    if (event.command == kSetDone) SetDone(event.value);
    if (event.command == kAddDone) AddDone(event.value);
    if (event.command == kSetTotal) {
        total_ = event.value;
        SetDone(0);
    }
    // False even after a command was obeyed, so a broadcast never counts as used up here.
    return false;
}

}  // namespace vlm::ui
