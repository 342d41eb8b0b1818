/*
 * Draws two screens for the caller, the table of the latest calls and the facts about the system.
 * BeginScreen opens both: it posts the caller's activity, clears the screen and writes the title.
 * The calls are records of fixed size in a file, read by position from the end so that the newest
 * stands on top, and turned into table rows by CallRow between two lines made by Rule.
 */
#include "session/stats/stats_screens.h"

#include <algorithm>
#include <array>
#include <string>

#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/io/shared_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/call_stats.h"
#include "foundation/startup/system_info.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kLastCallersTitle = TextId{23080};
constexpr auto kLastCallersHeading = TextId{23081};
constexpr auto kViewingLastCallers = TextId{24925};
constexpr auto kViewingSystemInfo = TextId{24926};
constexpr auto kDosVersionLabel = TextId{25080};
constexpr auto kMemoryLabel = TextId{25081};
constexpr auto kProgramLabel = TextId{25084};
constexpr auto kSystemInfoTitle = TextId{25087};
constexpr auto kMultitaskerLabel = TextId{25088};

constexpr int kPromptColumn = 70;
constexpr int kMaxCallers = 15;
// The text widths of CallRow plus the blanks around them: 25 for the name and two blanks are 27.
// The first cell has no blank on its left, so 6 becomes 7. A width changed in one place must
// change in the other, or the lines no longer meet.
constexpr std::array kCellWidths{7, 27, 7, 7, 7, 8, 6};

std::string Rule(char left, char junction, char right) {
    std::string rule(1, left);
    for (const int width : kCellWidths) rule += Str_Repeat('\xC4', width) + junction;
    // The loop puts a junction after the last cell too; the right corner takes its place.
    rule.back() = right;
    return rule;
}

std::string CallRow(const Terminal& terminal, const LastCallRec& call) {
    // Dates and times are cut to their first five characters. The length of the call is the
    // log-off less the login, taken in 64 bits so that the subtraction cannot overflow before it
    // is brought back into range.
    const std::string cells[] = {
        Str_LongToWidth(call.callNumber, 6),
        terminal.Harmless(Str_FixWidth(call.name, 25)),
        Str_Left(Date_SecsToDateText(call.loginTime), 5),
        Str_Left(Date_SecsToTimeText(call.loginTime), 5),
        Str_Left(Date_SecsToTimeText(Saturate32(std::int64_t{call.logoffTime} - call.loginTime)), 5),
        Str_LongToWidth(call.connectSpeed, 6),
        Str_LongToWidth(call.port, 4)};
    return "\xB3" + Str_Join(cells, " \xB3 ") + " \xB3";
}

void BeginScreen(Terminal& terminal, TextId activity, TextId title) {
    PortStat_SetActivityMsg(terminal.board(), activity);
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(title));
    terminal.UseColors(ColorRole::Normal);
}

}  // namespace

void Stats_ShowLastCallers(Terminal& terminal) {
    BeginScreen(terminal, kViewingLastCallers, kLastCallersTitle);
    const std::string path = LastCall_FileName(terminal.board());
    constexpr std::int64_t kSize = sizeof(LastCallRec);
    // The division drops an incomplete record at the end of the file. Without a whole record the
    // screen keeps its title alone, and no key is waited for.
    const std::int64_t count = Dos_FilesSize(path) / kSize;
    if (count == 0) return;

    SharedFile file = Dos_Reset(path, FileAccess::ReadOnly);
    terminal.WriteMsgAt(2, 3, kLastCallersHeading);
    terminal.WriteAt(1, 4, Rule('\xDA', '\xC2', '\xBF'));
    int row = 5;
    LastCallRec call;
    // Of 40 calls, those at index 39 down to 25 are shown; of three, 2 down to 0.
    for (std::int64_t index = count - 1; index >= std::max<std::int64_t>(count - kMaxCallers, 0); --index) {
        // A record that cannot be read takes up no row, so the table closes up and the bottom line
        // follows the last row written.
        if (file && Share_ReadBlock(file, BytesOf(call), index * kSize))
            terminal.WriteAt(1, row++, CallRow(terminal, call));
    }
    terminal.WriteAt(1, row, Rule('\xC0', '\xC1', '\xD9'));
    terminal.WaitKeyPrompt(kPromptColumn, terminal.callerRows() - 1);
}

void Stats_ShowSystemInfo(Terminal& terminal) {
    BeginScreen(terminal, kViewingSystemInfo, kSystemInfoTitle);
    const Version dos = MachineInfo().dosVersion;
    terminal.WriteAt(1, 3, Lang_Text(kMultitaskerLabel) + MTask_Name());
    terminal.WriteAt(1, 4, Lang_Text(kDosVersionLabel) + Str_LongToText(dos.major) + "." + Str_LongToText(dos.minor));
    terminal.WriteAt(1, 5, Lang_Text(kMemoryLabel) + Str_LongToText(Dos_MemAvail()) + " Bytes");
    terminal.WriteAt(1, 9, Lang_Text(kProgramLabel) + "DPMI/Velmora BBS V2.0");
    terminal.WaitKeyPrompt(kPromptColumn, terminal.callerRows() - 1);
}

}  // namespace vlm
