// The sysop's function keys and status lines.
#include <cstdint>
#include <string>

#include "comm/chat/split_chat.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "foundation/startup/runner.h"
#include "foundation/startup/system_info.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "platform/console.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr TextAttr kStatusAttr = 0x1F;
constexpr int kMinutesPerKey = 5;

// What stands between two fields of a status line.
constexpr char kBar[] = " \xB3 ";

// The free memory is read once and shown under two labels. The stack figure is the address of the
// parameter itself, cut to its low 16 bits, so it lies between 0 and 65535.
std::string MachineLine(std::string_view menu) {
    const auto stackPointer = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(&menu));
    const std::string memory = Str_LongToText(Dos_MemAvail());
    return "Heap:" + memory + kBar + "Stack:" + Str_LongToText(stackPointer) + kBar + "Mem:" + memory + kBar +
           "Fh:" + Str_LongToText(Dos_FreeHandles()) + kBar + "MenCmd:" + std::string(menu);
}

// Both name labels have 10 characters and both detail labels 6, which keeps the bars of the two
// rows in line. The detail starts at column 65, so 16 of its characters fit before ShowStatusRow
// cuts the row at 80.
std::string CallerLine(std::string_view nameLabel, std::string_view name, std::string_view detailLabel,
                       std::string_view detail) {
    return std::string(nameLabel) + Str_FixWidth(name, 45) + kBar + std::string(detailLabel) + Str_FixWidth(detail, 34);
}

// Narrow enough to leave the level at the end of the line room on the screen.
std::string AccountField(std::string_view label, std::string_view value) {
    // The 25 columns include the label. Two fields with their bars take 56, and a level label of
    // 16 leaves 8 for the number.
    return Str_FixWidth(std::string(label).append(value), 25) + kBar;
}

}  // namespace

// The result tells the reader what became of the key: kKeyNone when it was used up here, kKeyEsc
// after a chat, and kKeyExtended for a key without a meaning here.
KeyCode Terminal::HandleSysopKey(KeyCode scanCode) {
    statusTimer_ = {};
    switch (ScanCode{scanCode}) {
        case ScanCode::CtrlF1:
            EndSession();
            break;
        case ScanCode::F1:
            SetStatusMode(StatusMode::Off, 0);
            break;
        case ScanCode::F2:
            // From any mode but Caller this leads to Caller, so Account takes a second press. Both
            // need two rows.
            SetStatusMode(statusMode_ == StatusMode::Caller ? StatusMode::Account : StatusMode::Caller, 2);
            break;
        case ScanCode::F3:
            SetStatusMode(StatusMode::Machine, 1);
            break;
        case ScanCode::F4:
            Chat_WithSysop(*this);
            // The chat has drawn over the screen, so whoever owns it must redraw.
            screenCleared_ = true;
            return kKeyEsc;
        case ScanCode::F5:
            GrantMinutes(kMinutesPerKey);
            break;
        case ScanCode::F6:
            GrantMinutes(-kMinutesPerKey);
            break;
        case ScanCode::F9:
            // SetLocalMask can still refuse, as it does on a local session.
            if (platform::GetEnv("MB_DEBUG") == "ON") SetLocalMask(!LocalMask());
            break;
        case ScanCode::F10:
            if (!board().globData.localConsoleOnly) Dos_SwapExec(board());
            break;
        default:
            // Kept for a reader that calls ReadScanCode next; any other read drops it.
            UnreadScanCode(scanCode);
            return kKeyExtended;
    }
    return kKeyNone;
}

void Terminal::GrantMinutes(int minutes) {
    session_.GrantTime(minutes * kSecsPerMinute);
    timeDisplayTimer_ = {};  // the time line shows the new minutes at the next look at the keys
    // A negative number brings its own sign, so only the plus is added: "+5", but "-5".
    ShowStatusRow(0, (minutes > 0 ? "User-Time: +" : "User-Time: ") + Str_LongToText(minutes) + " Min.");
}

void Terminal::SetStatusMode(StatusMode mode, int rows) {
    // Must be read before ReserveStatusRows changes the window. Going from two rows to none on a
    // 25-row screen, it is 24, and rows 24 and 25 are blanked. Going from none to two, it is 26,
    // past the last row, and ShowStatusLines fills the new rows by itself.
    const int firstOldRow = windowRows() + 1;
    statusMode_ = mode;
    ReserveStatusRows(rows);
    BlankRows(firstOldRow, screenRows());
    ShowStatusLines();
}

void Terminal::ShowStatusLines() {
    Timer_StartSeconds(statusTimer_, 1);
    const UserRec& user = session_.user();
    switch (statusMode_) {
        case StatusMode::Off:
            break;
        case StatusMode::Machine:
            ShowStatusRow(0, MachineLine(session_.currentMenu()));
            break;
        case StatusMode::Caller:
            ShowStatusRow(1, CallerLine("Username: ", user.name, "Tel.: ", user.phone));
            ShowStatusRow(
                0, CallerLine("Realname: ", user.realName, "Ort : ", user.postalCode.str() + " " + user.city.str()));
            break;
        case StatusMode::Account:
            ShowStatusRow(1, AccountField("Upload : ", Str_LongToText(user.bytesUploaded)) +
                                 AccountField("Download: ", Str_LongToText(user.bytesDownloaded)) +
                                 "Lese-Status   : " + Str_LongToText(user.readLevel));
            ShowStatusRow(0, AccountField("Account: ", Str_LongToText(user.credit)) +
                                 AccountField("Konto   : ", Str_FixedToText(user.accountBalance)) +
                                 "Schreib-Status: " + Str_LongToText(user.writeLevel));
            break;
    }
}

void Terminal::ShowStatusRow(int rowsAboveBottom, std::string_view text) const {
    // Padding to the full width wipes what a longer text left behind. With 25 rows, 0 means row 25
    // and 1 means row 24.
    WriteAttrAt(Str_FixWidth(text, kTerminalColumns), 1, screenRows() - rowsAboveBottom, kStatusAttr);
}

}  // namespace vlm
