#include "session/waiting/event_window.h"

#include <algorithm>
#include <utility>

#include "foundation/lang/lang.h"
#include "foundation/records/event_db.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/waiting/console_keys.h"

namespace vlm {
namespace {

constexpr auto kDetailsTitle = TextId{37375};
constexpr auto kDialogKeys = TextId{37510};
constexpr auto kDone = TextId{37513};
constexpr auto kNext = TextId{37516};
constexpr auto kSkipped = TextId{37519};
constexpr auto kDue = TextId{37522};
constexpr auto kNotToday = TextId{37525};
constexpr auto kOtherPort = TextId{37528};
constexpr auto kInactive = TextId{37531};

constexpr std::uint8_t kSelectedAttr = 79;
constexpr std::uint8_t kNextAttr = 112;
constexpr int kRowsBelowNext = 4;
constexpr int kDetailsTop = 5;

TextId StateOf(const Board& board, const EventRec& event, bool isNext) {
    if (!event.active) return kInactive;
    if (event.done) return kDone;
    if (!Event_IsDue(board, event)) return Event_ForThisPort(board, event) ? kNotToday : kOtherPort;
    if (isNext) return kNext;
    return event.skip ? kSkipped : kDue;
}

}  // namespace

void EventWindow::Load() {
    events_.clear();
    nextName_.clear();
    // While another port rebuilds the events, the list stays empty.
    if (db_.fileBlock() != nullptr) {
        const auto next = Event_FindDue(db_);
        nextName_ = next ? next->name.str() : "";
        for (auto event = db_.SearchKey(EventDb::kByStart, "0"); event; event = db_.Rec_Next())
            events_.push_back(*event);
    }
    top_ = std::clamp(top_, 0, std::max(count() - rect_.height(), 0));
}

void EventWindow::Refresh() {
    Load();
    const auto next = std::ranges::find_if(events_, [this](const EventRec& event) { return event.name == nextName_; });
    if (next != events_.end()) {
        const int lastWanted = std::min(static_cast<int>(next - events_.begin()) + kRowsBelowNext, count() - 1);
        top_ = std::max(lastWanted - rect_.height() + 1, 0);
    }
    Draw();
}

void EventWindow::Draw() const {
    for (int line = 0; line < rect_.height(); ++line) {
        const int index = top_ + line;
        if (index < count()) {
            DrawLine(events_[index], rect_.top + line, index == selected_);
        } else {
            Scr_WriteAt(Str_Repeat(' ', rect_.width()), rect_.top + line, rect_.left, kCyan);
        }
    }
}

void EventWindow::DrawLine(const EventRec& event, int row, bool selected) const {
    const TextId state = StateOf(db_.board(), event, event.name == nextName_);
    const std::string text =
        " " + Str_FixWidth(event.name, 8) + " " + Date_SecsToTimeText(event.start) + " " + Lang_SysText(state);
    const std::uint8_t attr = state == kNext ? kNextAttr : kCyan;
    Scr_WriteAt(Str_FixWidth(text, rect_.width()), row, rect_.left, selected ? kSelectedAttr : attr);
}

void EventWindow::StepForward() {
    if (top_ + rect_.height() < count()) ++top_;
    Draw();
}

void EventWindow::StepBack() {
    if (top_ > 0) --top_;
    Draw();
}

void EventWindow::HandleKey(const platform::Key& key) {
    if (key.ascii != 0) return;
    if (key.scan == platform::scan::kUp && selected_ > 0 && --selected_ < top_) StepBack();
    if (key.scan == platform::scan::kDown && selected_ + 1 < count() && ++selected_ >= top_ + rect_.height()) {
        StepForward();
    }
}

bool EventWindow::Act(char key, EventRec event) {
    if (key == 'V') Event_ShowDetails(kDetailsTop, event);
    if (key == 'A') Event_Reset(db_, event.name);
    if (key == 'D') Event_MarkDone(db_, event.name);
    if (key == 'K') Event_Delete(db_, event);
    return key != 'K';
}

void EventWindow::Run() {
    StatusLine_Show(Lang_SysText(kDialogKeys));
    selected_ = top_;
    for (;;) {
        Load();
        selected_ = std::min(selected_, count() - 1);
        Draw();
        const platform::Key key = Wait_ReadKey();
        const char letter = Str_UpCaseChar(static_cast<char>(key.ascii));
        if (letter == '\x1B' || (selected_ != kNoSelection && !Act(letter, events_[selected_]))) break;
        HandleKey(key);
    }
    selected_ = kNoSelection;
    Refresh();
}

void Event_ShowDetails(int topRow, const EventRec& event) {
    const std::pair<TextId, std::string> fields[] = {
        {TextId{37378}, event.name.str()},
        {TextId{37381}, std::string(Event_KindName(event.kind))},
        {TextId{37384}, event.text.str()},
        {TextId{37387}, Date_SecsToDateText(event.lastDone) + " " + Date_SecsToTimeText(event.lastDone)},
        {TextId{37390}, Date_SecsToDateText(event.date)},
        {TextId{37393}, Date_SecsToTimeText(event.start)},
        {TextId{37396}, Date_SecsToTimeText(event.end)},
        {TextId{37399}, event.command.str()},
        {TextId{37402}, Str_LongToText(event.port)},
        {TextId{37405}, Str_BoolText(event.once)},
        {TextId{37408}, Str_BoolText(event.marked)},
        {TextId{37411}, Str_BoolText(event.skip)},
        {TextId{37414}, Str_BoolText(event.active)},
        {TextId{37417}, Str_BoolText(event.done)},
    };
    const int left = Scr_Columns() / 2 - 38;
    const SavedRect behind = Scr_SaveRect({left, topRow, left + 77, topRow + 15});
    Wait_DrawFrame(behind.rect, kDetailsTitle);
    for (int row = topRow + 1; const auto& [label, value] : fields) {
        Scr_WriteAt(Str_Left(Lang_SysText(label) + value, behind.rect.width() - 4), row++, left + 2, kYellow);
    }
    Wait_ReadKey();
    Scr_RestoreRect(behind);
}

}  // namespace vlm
