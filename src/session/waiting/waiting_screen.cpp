#include "session/waiting/waiting_screen.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/log/log_panels.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/waiting/console_keys.h"

namespace vlm {
namespace {

constexpr auto kLocalLogTitle = TextId{37003};
constexpr auto kLocalStatusTitle = TextId{37006};
constexpr auto kLocalKeys = TextId{37009};
constexpr auto kBoxLabel = TextId{37015};
constexpr auto kPortLabel = TextId{37018};
constexpr auto kPortsHeading = TextId{37021};
constexpr auto kLogTitle = TextId{37024};
constexpr auto kEventsTitle = TextId{37027};
constexpr auto kStatusHeading = TextId{37030};
constexpr std::array kEventLabels{TextId{37033}, TextId{37036}, TextId{37039}};
constexpr std::array kCallLabels{TextId{37042}, TextId{37045}, TextId{37048}, TextId{37051}, TextId{37054}};
constexpr auto kPreparing = TextId{37057};
constexpr auto kHelpTitle = TextId{37060};
constexpr std::array kHelpLines{TextId{37063}, TextId{37066}, TextId{37069}, TextId{37072}, TextId{37075}};
constexpr auto kPortWaits = TextId{37078};
constexpr auto kNoticeSet = TextId{37081};
constexpr auto kNoNotice = TextId{37084};
constexpr auto kModemKeys = TextId{37141};

constexpr std::uint8_t kRedOnGray = 116;
constexpr std::uint8_t kBlackOnGray = 112;

constexpr int kDividerColumn = 51;
constexpr int kDividerRow = 14;
constexpr int kLocalDividerRow = 17;
constexpr int kPortListWidth = 49;
constexpr int kFirstPortRow = 5;
constexpr int kPortRows = 9;
constexpr int kClockRow = 3;
constexpr int kEventRow = 5;
constexpr int kCallsRow = 9;
constexpr int kValueColumn = 68;
constexpr int kValueWidth = 11;

void BeginScreen(const ScreenRect& log, const ScreenRect& status) {
    Log_Panels() = {.upper = {log.left, log.top, log.right, log.bottom},
                    .lower = {status.left, status.top, status.right, status.bottom},
                    .panelMode = true};
    Log_SetHooks({Log_WriteLowerPanel, Log_WriteUpperPanel});
    Scr_FullWindow();
    Scr_Clear();
    Scr_WriteLine(Str_CenterBlank("V E L M O R A   \xFE   Online Box", Scr_Columns()), 1, 1, kRedOnGray);
}

void ShowLastRow(TextId text) { Scr_WriteLine(Lang_SysText(text), Scr_Rows(), 1, kBlackOnGray); }

// Where frames share an edge, their corners become junctions.
void Join(char junction, int column, int row) { Scr_WriteChars({&junction, 1}, row, column); }

void JoinFramesAtRow(int row) {
    Join('\xC6', 1, row);
    Join('\xB5', Scr_Columns(), row);
}

std::string PortLine(int port, const PortStatRec& status) {
    const std::string who = status.state == PortState::Waiting ? Lang_SysText(kPortWaits) : status.name.str();
    return " " + Str_LongToZeroText(port, 2) + " " + Str_FixWidth(who, 17) + " " + PortStat_ActivityText(status);
}

void ShowValues(std::initializer_list<std::string> values, int row) {
    for (const std::string& value : values) Scr_WriteAt(Str_FixWidth(value, kValueWidth), row++, kValueColumn, kCyan);
}

}  // namespace

void Wait_BannerLocal() {
    const ScreenRect log{1, 2, Scr_Columns(), kLocalDividerRow};
    const ScreenRect status{1, kLocalDividerRow, Scr_Columns(), Scr_Rows() - 1};
    BeginScreen(log, status);
    Wait_DrawFrame(log, kLocalLogTitle);
    Wait_DrawFrame(status, kLocalStatusTitle);
    JoinFramesAtRow(kLocalDividerRow);
    ShowLastRow(kLocalKeys);
}

void Wait_BannerModem(const Board& board) {
    const int right = Scr_Columns();
    const int bottom = Scr_Rows() - 1;
    const ScreenRect log{1, kDividerRow, kDividerColumn, bottom};
    BeginScreen(log, log);
    Scr_DrawFrame({1, 2, kDividerColumn, kDividerRow}, kGray, kCyan, {});
    Scr_DrawFrame({kDividerColumn, 2, right, kDividerRow}, kGray, kCyan, {});
    Wait_DrawFrame(log, kLogTitle);
    Wait_DrawFrame({kDividerColumn, kDividerRow, right, bottom}, kEventsTitle);
    JoinFramesAtRow(kDividerRow);
    Join('\xD1', kDividerColumn, 2);
    Join('\xD8', kDividerColumn, kDividerRow);
    Join('\xCF', kDividerColumn, bottom);

    Scr_WriteAt(Lang_SysText(kBoxLabel) + Str_FixWidth(board.globData.boxName, 28) + Lang_SysText(kPortLabel) +
                    Str_LongToText(board.portData.portNumber),
                kClockRow, 2, kYellow);
    Scr_WriteAt(Str_FixWidth(Lang_SysText(kPortsHeading), kPortListWidth), kClockRow + 1, 2, kBlackOnGray);

    const int left = kDividerColumn + 1;
    Scr_WriteAt(Str_FixWidth(Lang_SysText(kStatusHeading), right - left), kClockRow + 1, left, kBlackOnGray);
    for (int row = kEventRow; const TextId label : kEventLabels) Scr_WriteAt(Lang_SysText(label), row++, left, kCyan);
    for (int row = kCallsRow; const TextId label : kCallLabels) Scr_WriteAt(Lang_SysText(label), row++, left, kCyan);
    ShowLastRow(kPreparing);
}

void Wait_ShowKeys() { ShowLastRow(kModemKeys); }

void Wait_ShowHelp() {
    const int left = Scr_Columns() / 2 - 30;
    const SavedRect behind = Scr_SaveRect({left, 9, left + 60, 17});
    Wait_DrawFrame(behind.rect, kHelpTitle);
    int row = behind.rect.top + 2;
    for (const TextId line : kHelpLines) Scr_WriteAt(Lang_SysText(line), row++, left + 3, kYellow);
    Wait_ReadKey();
    Scr_RestoreRect(behind);
}

ScreenRect Wait_EventListRect() { return {kDividerColumn + 1, kDividerRow + 1, Scr_Columns() - 1, Scr_Rows() - 2}; }

void Wait_ShowPorts(const Board& board) {
    SharedFile file = PortStat_Open(board);
    if (!file) return;
    int shown = 0;
    const auto show = [&shown](std::string_view line) {
        Scr_WriteAt(Str_FixWidth(line, kPortListWidth), kFirstPortRow + shown++, 2, kGray);
    };
    const int ports = PortStat_Count(board);
    for (int port = 1; port <= ports && shown < kPortRows; ++port) {
        const auto status = PortStat_ReadOn(board, file, port);
        if (status && status->inUse) show(PortLine(port, *status));
    }
    while (shown < kPortRows) show({});
}

void Wait_ShowStatus(const Board& board, const NextEvent& next) {
    const GlobDataRec& global = board.globData;
    Scr_WriteAt("  " + Date_TodayText() + ", " + Date_NowTimeText(), kClockRow, kDividerColumn + 3, kYellow);
    ShowValues({Str_Left(next.name, 10), Date_SecsToTimeText(next.start),
                Date_SecsToTimeText(next.start - Date_NowTimeOfDay())},
               kEventRow);
    ShowValues({Str_LongToText(global.callsToday), Str_LongToText(global.totalCalls), global.lastCaller.str(),
                Date_SecsToTimeText(global.lastCallTime), Lang_SysText(global.notice ? kNoticeSet : kNoNotice)},
               kCallsRow);
}

}  // namespace vlm
