// The time line, the time limit and the inactivity limit.
#include <algorithm>
#include <string>

#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextTimeRunsOut = TextId{26601};
constexpr auto kTextInactive = TextId{26602};
constexpr auto kTextCostLabel = TextId{26603};
constexpr auto kTextMinutesLabel = TextId{26604};
constexpr auto kTextClockLabel = TextId{26605};

// TimeLeft writes only the three values, at these fixed columns, over the row that ShowTimeLine
// wrote in one piece. The labels must therefore keep their widths: 9 characters for the cost label
// (34 to 42), 14 for the minutes label (48 to 61) and 11 for the clock label (65 to 75).
constexpr int kTimeRow = 1;
constexpr int kLabelsColumn = 34;
constexpr int kCostColumn = 43;
constexpr int kMinutesColumn = 62;
constexpr int kClockColumn = 76;

constexpr std::int32_t kWarningSecsLeft = 6 * kSecsPerMinute;
constexpr std::int32_t kInactivityWarningSecs = 30;

// Two digits on each side of the point.
std::string CostField(std::int32_t cost) { return Str_Copy(Str_FixedToText(cost), 4, 5); }

std::string MinutesField(std::int32_t secsLeft) {
    // Started minutes do not count, so 119 seconds show as 1. Below zero shows 0, and the upper
    // limit keeps the number within its three columns.
    return Str_FixWidth(Str_LongToText(std::clamp(secsLeft / kSecsPerMinute, 0, 999)), 3);
}

std::string ClockField() { return Str_Left(Date_NowTimeText(), 5); }

}  // namespace

// Puts cursor and colour back after a notice that came unasked. What the interrupted code has saved stays saved.
class Terminal::Interruption {
public:
    explicit Interruption(Terminal& terminal)
        : terminal_(terminal), column_(terminal.WhereX()), row_(terminal.WhereY()), attribute_(terminal.attribute()) {}
    // A copy would put cursor and colour back a second time, at the wrong moment.
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;
    // Runs when the block ends, after the last write of the notice. The object must therefore be
    // made before the first write.
    ~Interruption() {
        terminal_.SetAttributeColors(attribute_);
        terminal_.GotoXY(column_, row_);
    }

private:
    Terminal& terminal_;
    int column_;
    int row_;
    TextAttr attribute_;
};

void Terminal::ShowTimeLine(std::string_view text) {
    UseColors(ColorRole::TimeLine);
    const std::int32_t secsLeft = session_.SecsLeft();
    // The warning takes the place of the text. The end of the session is checked only in here,
    // which is enough because zero lies below the warning limit.
    if (secsLeft < kWarningSecsLeft) {
        WriteMsgLineAt(1, kTimeRow, kTextTimeRunsOut);
        Bell();
        if (secsLeft <= 0) EndSession();
    } else {
        WriteLineAt(1, kTimeRow, text);
    }
    // Starts the interval anew, so TimeLeft does not rewrite the values just shown.
    Timer_StartSeconds(timeDisplayTimer_, settings_.timeDisplayInterval);
    WriteAt(kLabelsColumn, kTimeRow,
            Lang_Text(kTextCostLabel) + CostField(session_.SessionCost()) + Lang_Text(kTextMinutesLabel) +
                MinutesField(session_.SecsOnClock()) + Lang_Text(kTextClockLabel) + ClockField());
}

void Terminal::ShowTimeLines(std::string_view text, std::string_view secondRow) {
    ShowTimeLine(text);
    WriteLineAt(1, kTimeRow + 1, secondRow);
}

// Ends the session when the time is used up, even if the time display is off. With timing off,
// neither the limit nor the display is handled.
void Terminal::TimeLeft() {
    if (settings_.timingOff) return;
    const std::int32_t secsLeft = session_.SecsLeft();
    if (secsLeft <= 0) EndSession();
    if (!settings_.timeDisplayOn || !Timer_Expired(timeDisplayTimer_)) return;

    Timer_StartSeconds(timeDisplayTimer_, settings_.timeDisplayInterval);
    const Interruption interruption(*this);
    UseColors(ColorRole::TimeLine);
    WriteAt(kCostColumn, kTimeRow, CostField(session_.SessionCost()));
    WriteAt(kMinutesColumn, kTimeRow, MinutesField(session_.SecsOnClock()));
    WriteAt(kClockColumn, kTimeRow, ClockField());
    // Repeated at each refresh while the time is short, not just once.
    if (secsLeft < kWarningSecsLeft) WriteWarning(kTextTimeRunsOut);
}

void Terminal::StartInactivityTimer() {
    Timer_StartSeconds(inactivityTimer_, settings_.inactivityLimit);
    // A limit shorter than the warning time gets no warning, since it would be due at once.
    inactivityWarningDue_ = settings_.inactivityLimit >= kInactivityWarningSecs;
}

bool Terminal::InactivityLimitReached() {
    if (!Timer_Expired(inactivityTimer_)) return false;
    EndSession();
    return true;
}

// Warns once for each start of the timer. With a limit of 300 seconds the notice comes after 270.
// Ending the session is left to InactivityLimitReached.
void Terminal::InactivityCheck() {
    if (settings_.timingOff || !inactivityWarningDue_ || Timer_SecsLeft(inactivityTimer_) > kInactivityWarningSecs) {
        return;
    }
    inactivityWarningDue_ = false;
    const Interruption interruption(*this);
    WriteWarning(kTextInactive);
}

// Changes colour and cursor without putting them back, so callers hold an Interruption around it.
void Terminal::WriteWarning(TextId text) {
    UseColors(ColorRole::TimeLine, true);
    WriteMsgAt(1, kTimeRow, text);
    Bell();
}

}  // namespace vlm
