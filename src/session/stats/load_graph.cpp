/*
 * Shows a port's load as a bar graph and lets the caller step to the period before or after, or to
 * a date. Stats_ShowLoadGraph settles the period and the port, then LoadGraph draws the frame once
 * and stays in a loop of questions. Each move goes through GoTo, which reads the history of the
 * year, has the figures worked out and redraws bars and numbers. The start of the period on screen
 * is kept in shown_, from which the next step is counted.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "comm/terminal/choice_menu.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/stats/load_figures.h"

namespace vlm {
namespace {

constexpr auto kTitle = TextId{23040};
constexpr auto kAskDate = TextId{23070};
constexpr auto kDateItem = TextId{23071};
constexpr auto kBeforeFirstCall = TextId{23072};
constexpr auto kNoFigures = TextId{23073};
constexpr auto kPeriodTitle = TextId{23600};
constexpr auto kAskPort = TextId{23604};
constexpr auto kViewingLoad = TextId{24917};

constexpr int kTopRow = 3;
constexpr int kBaseRow = 12;
// Rows 3 to 12 are ten, of two halves each; it has to change together with the two rows above.
constexpr int kFullBar = 20;  // half rows

struct Axis {
    int firstNumber;
    int bars;
    int spacing;
    int labelStep;
    int dateLength;  // how much of the end of "DD.MM.YYYY" names the period
    TextId previous;
    TextId next;

    int ColumnOf(int bar) const { return 6 + spacing * bar; }
};

// In the order of LoadPeriod, which begins at 1. The number of bars must agree with what
// Stats_LoadFigures returns, as DrawBars takes its count from here.
constexpr Axis kAxes[] = {
    {0, 24, 3, 1, 10, TextId{23060}, TextId{23065}},
    {1, 31, 2, 2, 7, TextId{23061}, TextId{23066}},
    {1, 12, 6, 1, 4, TextId{23062}, TextId{23067}},
};

struct Label {
    TextId text;
    int column;
    int row;
};

constexpr Label kLabels[] = {{TextId{23043}, 1, 17},  {TextId{23047}, 1, 19},  {TextId{23048}, 1, 20},
                             {TextId{23049}, 1, 21},  {TextId{23050}, 40, 19}, {TextId{23051}, 40, 20},
                             {TextId{23052}, 40, 21}, {TextId{23053}, 66, 19}};

std::string Percent(std::int32_t value) { return Str_LongToWidth(value, 3) + "%"; }

class LoadGraph {
public:
    LoadGraph(Terminal& terminal, LoadPeriod period, int port, int row)
        : terminal_(terminal), period_(period), port_(port), row_(row) {}

    void Run() {
        Stats_DrawGraphFrame();
        GoTo(shown_);
        while (terminal_.Online()) {
            // Less the first choice's key, the answer is 0 for the period before, 1 for the next
            // and 2 for a date; a lower key, such as Esc, leaves the graph.
            const int choice =
                Choice_Ask(terminal_,
                           {.title = kPeriodTitle, .items = {axis_.previous, axis_.next, kDateItem}, .row = row_}) -
                kKeyFirstChoice;
            if (choice < 0) return;
            if (choice < 2) {
                GoTo(Neighbour(choice == 1));
                continue;
            }
            const std::string date = terminal_.AskTextMsg(kAskDate, {}, {}, 10, LetterCase::AsTyped, row_);
            if (Date_IsValidText(date)) GoTo(PeriodStart(Date_TextToSecs(date)));
        }
    }

private:
    // Cuts a time down to the first day of its period, so that two times in one period compare as
    // equal.
    Seconds PeriodStart(Seconds time) const {
        const DateTime date = Date_Decode(time);
        return Date_Encode(
            {date.year, period_ == LoadPeriod::Year ? 1 : date.month, period_ == LoadPeriod::Day ? date.day : 1});
    }

    Seconds Neighbour(bool later) const {
        // Counted from the first day, the longest length reaches the next period even from a short
        // one: 1 February plus 31 days is early March, which PeriodStart cuts to 1 March. One day
        // back is enough for the period before.
        const int longestPeriod = period_ == LoadPeriod::Day ? 1 : period_ == LoadPeriod::Month ? 31 : 366;
        return PeriodStart(Date_AddDays(shown_, later ? longestPeriod : -1));
    }

    // A period without figures is refused, and the one that is shown stays.
    void GoTo(Seconds start) {
        // A start in the future is refused without reading the file.
        const auto history =
            start <= Date_Now() ? Hist_Read(terminal_.board(), port_, Date_YearOf(start)) : std::nullopt;
        // The first call's date is cut to its period as well. With a first call on 15 March the
        // month view still accepts March, whose start lies before that day.
        if (!history) {
            terminal_.ShowMsgNum(MessageKind::Error, kNoFigures, {}, row_);
        } else if (start < PeriodStart(Date_TextToSecs(history->firstDate))) {
            terminal_.ShowMsgNum(MessageKind::Error, kBeforeFirstCall, history->firstDate, row_);
        } else {
            // Set before ShowFigures, which prints the date from it.
            shown_ = start;
            const LoadFigures figures = Stats_LoadFigures(*history, period_, Date_Decode(start));
            DrawBars(figures);
            ShowFigures(figures);
        }
    }

    void Stats_DrawGraphFrame() {
        terminal_.ClearScreen();
        terminal_.ShowTimeLine(Lang_Text(kTitle));
        terminal_.UseColors(ColorRole::Normal);
        for (int row = kTopRow; row <= kBaseRow; ++row) {
            // A bar of 50 percent is ten half rows high and fills rows 8 to 12, so its label
            // stands at row 8.
            const std::string scale = row == kTopRow ? "100%" : row == kBaseRow ? "0%" : row == 8 ? "50%" : "";
            terminal_.WriteAt(1, row, Str_PadLeft(scale, 4) + '\xB3');
        }
        terminal_.WriteAt(5, kBaseRow + 1, '\xC0' + Str_Repeat('\xC4', 72));
        // In the month view the bars are two columns apart, too close for two-digit numbers, so
        // every second day is labelled.
        for (int bar = 0; bar < axis_.bars; bar += axis_.labelStep) {
            terminal_.WriteAt(axis_.ColumnOf(bar), kBaseRow + 2, Str_LongToText(axis_.firstNumber + bar));
        }
        for (const Label& label : kLabels) terminal_.WriteMsgAt(label.column, label.row, label.text);
    }

    void DrawBars(const LoadFigures& figures) {
        terminal_.UseColors(ColorRole::Emphasis, ColorRole::NormalBack);
        // Clears the old bars from the first bar's column on, which spares the scale to the left;
        // a shorter new bar would otherwise leave the top of the old one standing.
        for (int row = kTopRow; row <= kBaseRow; ++row) terminal_.WriteLineAt(axis_.ColumnOf(0), row, {});
        for (int bar = 0; bar < axis_.bars; ++bar) {
            // Multiplied before the division, or a part-filled bar would come to 0: 30 minutes of
            // 60 give 30 * 20 / 60 = 10 half rows.
            const int height = figures.bars[bar] * kFullBar / figures.barMinutes;
            terminal_.DrawBar(axis_.ColumnOf(bar), kBaseRow, std::min(height, kFullBar));
        }
    }

    void ShowFigures(const LoadFigures& figures) {
        terminal_.WriteAt(8, 17, Str_Right(Date_SecsToDateText(shown_), axis_.dateLength));
        terminal_.WriteAt(20, 19, Percent(figures.percent));
        terminal_.WriteAt(20, 20, Percent(figures.dayPercent));
        terminal_.WriteAt(20, 21, Percent(figures.eveningPercent));
        // The blanks on the right wipe out the digits of a longer total shown before.
        terminal_.WriteAt(58, 19, Str_PadRight(Str_LongToWidth(figures.total, 4), 7));
        const auto& bars = figures.bars;
        // The lowest bar goes to row 20 and the highest to row 21, with load and number. Among
        // equal bars the first is named, so in a period without calls both rows name the first
        // bar.
        for (int row = 20; const auto bar : {std::ranges::min_element(bars), std::ranges::max_element(bars)}) {
            terminal_.WriteAt(58, row, Percent(*bar * 100 / figures.barMinutes));
            terminal_.WriteAt(66, row++, Str_LongToWidth(axis_.firstNumber + (bar - bars.begin()), 2));
        }
    }

    Terminal& terminal_;
    LoadPeriod period_;
    int port_;
    int row_;
    // Must stay below period_, as must shown_: members are initialized in the order of their
    // declaration, and both need the period.
    const Axis& axis_ = kAxes[static_cast<int>(period_) - 1];
    Seconds shown_ = PeriodStart(Date_Now());
};

}  // namespace

void Stats_ShowLoadGraph(Terminal& terminal, std::int32_t period, std::int32_t port, int row) {
    PortStat_SetActivityMsg(terminal.board(), kViewingLoad);
    if (period < 1 || period > std::ssize(kAxes)) {
        const KeyCode choice = Choice_Ask(
            terminal, {.title = kPeriodTitle, .items = {TextId{23601}, TextId{23602}, TextId{23603}}, .row = row});
        if (choice == kKeyEsc) return;
        period = choice - kKeyFirstChoice + 1;
    }
    if (port <= 0) port = terminal.AskNumberMsg(kAskPort, {}, 2, terminal.board().port, row);
    // The frame clears the screen, so further questions go to the caller's last row and not to the
    // row of the first ones.
    LoadGraph(terminal, static_cast<LoadPeriod>(period), port, terminal.callerRows()).Run();
}

}  // namespace vlm
