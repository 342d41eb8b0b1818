/*
 * Runs the forwarding editor on the sysop's screen. Run draws the table, waits for a key and hands
 * it to OnCharacter or OnExtendedKey, which passes what it does not know to OnAltKey. The table
 * holds the rows and the cursor and the view draws them, so most commands only change the one and
 * leave drawing to the next round. Commands that change the databases past the table end with a
 * Reload. During the wait for a key, KeepDatabasesOpen gives way to other ports that need the
 * databases.
 */
#include "areaedit/fwd_editor.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "areaedit/windows.h"
#include "areas/hold_maps.h"
#include "foundation/isam/matrices.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/access.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/name_pattern.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/console.h"

namespace vlm {
namespace {

namespace scan = platform::scan;

constexpr auto kDoneText = TextId{30048};
constexpr auto kFailedText = TextId{30051};
constexpr auto kNotAllowedText = TextId{30054};
constexpr auto kNoAccessText = TextId{30057};
constexpr auto kNoMatchText = TextId{30060};
constexpr auto kDeleteAreaPrompt = TextId{30177};
constexpr auto kDeleteSystemPrompt = TextId{30186};
constexpr auto kHoldOnPrompt = TextId{30195};
constexpr auto kHoldOffPrompt = TextId{30198};
constexpr auto kFormatPrompt = TextId{30201};

// The texts before and behind a name.
struct Complaint {
    TextId before;
    TextId behind;
};
constexpr Complaint kNoSystemForSpec{TextId{30063}, TextId{30066}};
constexpr Complaint kAreaNotDeleted{TextId{30180}, TextId{30183}};
constexpr Complaint kSystemNotDeleted{TextId{30189}, TextId{30192}};
constexpr Complaint kUnknownFormat{TextId{30204}, TextId{30207}};
constexpr Complaint kNoSystem{TextId{30210}, TextId{30213}};
constexpr Complaint kNotForwarding{TextId{30231}, TextId{30234}};

// A control key gives its letter's place in the alphabet: A is 1 and S is 19, hexadecimal 13.
constexpr char kCtrlA = '\x01';
constexpr char kCtrlS = '\x13';
constexpr char kEscape = '\x1B';

// The name goes in with no blanks added, so the two texts must bring their own.
void Complain(const Complaint& complaint, const std::string& name) {
    Log_ShowLine(Lang_SysText(complaint.before) + name + Lang_SysText(complaint.behind));
}

// Looks at the scan code alone, so the caller must already know that the key has no character.
bool IsAlt(std::uint8_t scanCode, char letter) { return scanCode == platform::AltKey(letter).scan; }

// On a PC keyboard the plain X has the same scan code as Alt-X. Without the test for character 0,
// typing an X would end the editor instead of jumping to that letter.
bool EndsEditor(platform::Key key) { return key.ascii == kEscape || (key.ascii == 0 && IsAlt(key.scan, 'X')); }

// Two of the names stand for the same format, and EMSI is understood although the prompt of
// ChangeFormat does not list it. An unknown name gives nothing.
std::optional<NetcallFormat> FormatNamed(std::string_view name) {
    using Named = std::pair<std::string_view, NetcallFormat>;
    constexpr std::array<Named, 5> kFormats{{{"ZCONNECT", NetcallFormat::ZConnect},
                                             {"RIVURIR", NetcallFormat::Netcall},
                                             {"NETCALL", NetcallFormat::Netcall},
                                             {"JANUS", NetcallFormat::Janus},
                                             {"EMSI", NetcallFormat::Fido}}};
    const auto found = std::ranges::find(kFormats, name, &Named::first);
    return found == kFormats.end() ? std::nullopt : std::optional(found->second);
}

// Text that fits no area comes back unchanged, so JumpToArea can still use it as a key and land on
// the first name that is not below it.
std::string Area_ResolveToName(AreaDb& areas, const std::string& text) {
    const auto area = Area_ResolveAbbrev(areas, text);
    return area ? area->name.str() : text;
}

// How often the editor looks whether another port asks it to let go of its databases, and how long it waits for
// the rebuild: as long as an opener waits for one.
constexpr int kKeepOpenSeconds = 1;
constexpr int kRebuildWaitSeconds = 300;

}  // namespace

// The table takes its size from the view, so view_ must stay declared before table_ in the class.
// The minutes are multiplied in 64 bits and then limited to 32, so a large setting cannot
// overflow.
FwdEditor::FwdEditor(Databases& databases, ForwardDb& forward, int nameWidth)
    : areas_(*databases.areas),
      systems_(*databases.systems),
      forward_(forward),
      view_(nameWidth),
      table_(areas_, forward, view_.visibleRows(), view_.visibleSystems()),
      saver_(Saturate32(std::int64_t{databases.board.globData.screenSaverMinutes} * kSecsPerMinute)) {}

void FwdEditor::Run() {
    // The empty key loads from the first net area.
    table_.LoadRows("");
    for (;;) {
        view_.Draw(table_, checkMode_);
        // The callback runs while the editor waits, and may reload and redraw the table before a
        // key arrives.
        const platform::Key key = Window_ReadKey(&saver_, [this] { KeepDatabasesOpen(); });
        // Tested before the key is used, since no command may touch the databases once they are
        // lost.
        if (lostDatabases_ || EndsEditor(key)) return;
        // Character 0 marks an extended key, which is told by its scan code.
        if (key.ascii == 0) {
            OnExtendedKey(key.scan);
        } else {
            OnCharacter(static_cast<char>(key.ascii));
        }
    }
}

// While the sysop looks at the table, another port may have to rebuild the areas or the systems: the editor lets
// go of them for that time, and then reads the table anew, since a rebuild may have moved the records. A rebuild
// that does not end in the time that any opener waits for one ends the editor.
void FwdEditor::KeepDatabasesOpen() {
    // The callback may run far more often than the databases need asking, so the timer limits it
    // to once a second. After a loss it does nothing more.
    if (lostDatabases_ || !Timer_Expired(keepOpenTimer_)) return;
    Timer_StartSeconds(keepOpenTimer_, kKeepOpenSeconds);
    // Counts the seconds spent waiting. If the databases are back after three delays, waited is 3
    // and the loop breaks off to the reload below.
    for (int waited = 0;; waited += kKeepOpenSeconds) {
        // Both are asked each time, so that each lets go of its own.
        const bool areasOpen = areas_.KeepOpen();
        const bool systemsOpen = systems_.KeepOpen();
        if (areasOpen && systemsOpen) {
            // Open on the first try means that nothing was let go, so the rows still hold and need
            // no reload.
            if (waited == 0) return;
            break;
        }
        // Gives up after 300 delays of a second, or at once when the input has ended and nobody is
        // left to wait for.
        if (waited >= kRebuildWaitSeconds || platform::TheConsole().InputEnded()) {
            Log_Write("The forwarding editor ends: its databases are being rebuilt", 0, LogCategory::Error);
            lostDatabases_ = true;
            return;
        }
        Timer_Delay(kKeepOpenSeconds * 1000);
    }
    table_.Reload();
    // Run is still inside Window_ReadKey and will not draw until a key comes, so the fresh rows
    // are drawn here.
    view_.Draw(table_, checkMode_);
}

void FwdEditor::OnCharacter(char typed) {
    switch (typed) {
        case ' ':
            return ToggleCell();
        case '\t':
            return CycleAdvance();
        case '+':
        case '-':
            return AskAddDel(typed == '+');
        case '<':
            return view_.ShiftNames(1);
        case '>':
            return view_.ShiftNames(-1);
        case kCtrlA:
            return DeleteArea();
        case kCtrlS:
            return DeleteSystem();
        default:
            // A k jumps to the key /K, and so to the first net area whose name is not below it; if
            // none begins with /K, that is a later one. Other characters are ignored.
            if (const auto letter = MsgStr_UpCase({&typed, 1}); letter >= "A" && letter <= "Z")
                table_.JumpTo('/' + letter);
    }
}

void FwdEditor::OnExtendedKey(std::uint8_t scanCode) {
    switch (scanCode) {
        case scan::kUp:
            return table_.Up();
        case scan::kDown:
            return table_.Down();
        case scan::kPageUp:
            return table_.PageUp();
        case scan::kPageDown:
            return table_.PageDown();
        case scan::kLeft:
            return table_.Left();
        case scan::kRight:
            return table_.Right();
        case scan::kHome:
            return table_.Home();
        case scan::kInsert:
        case scan::kDelete:
            // Insert turns the check on and Delete turns it off. Of the commands here only
            // AddDelArea obeys it; toggling a cell does not ask.
            checkMode_ = scanCode == scan::kInsert;
            return;
        case scan::kF1:
            return Window_ShowHelp();
        default:
            return OnAltKey(scanCode);
    }
}

void FwdEditor::OnAltKey(std::uint8_t scanCode) {
    // The letters have different scan codes, so at most one of these commands runs, and an unknown
    // key falls through all of them.
    if (IsAlt(scanCode, 'A')) ShowArea();
    if (IsAlt(scanCode, 'C')) ChangeFormat();
    if (IsAlt(scanCode, 'H')) Hold(true);
    if (IsAlt(scanCode, 'J')) JumpToArea();
    if (IsAlt(scanCode, 'M')) view_.ToggleNameView();
    if (IsAlt(scanCode, 'O')) Hold(false);
    if (IsAlt(scanCode, 'S')) ShowSystem();
}

void FwdEditor::ToggleCell() {
    // The cursor stays where it is when there was no cell to change, such as in a column without a
    // system.
    if (!table_.Toggle()) return;
    if (advance_ == Advance::Down) table_.Down();
    if (advance_ == Advance::Right) table_.Right();
}

void FwdEditor::CycleAdvance() {
    // Each Tab goes one step on: none, down, right, and back to none.
    advance_ = advance_ == Advance::None ? Advance::Down : advance_ == Advance::Down ? Advance::Right : Advance::None;
}

void FwdEditor::AskAddDel(bool add) {
    const std::string pattern = InputBox(" Add/del for areaspec: ");
    // An empty pattern skips the second question, so an empty answer to either one cancels.
    const std::string systemName = pattern.empty() ? "" : InputBox(" System: ");
    if (systemName.empty()) return;
    AddDelForSpec(systemName, pattern, add);
    // AddDelForSpec writes to the matrix directly, so the loaded rows may be out of date.
    table_.Reload();
}

void FwdEditor::AddDelForSpec(const std::string& systemName, const std::string& pattern, bool add) {
    const auto system = Sys_Read(systems_, systemName);
    if (!system) return Complain(kNoSystemForSpec, systemName);
    // A system that takes no part in forwarding has no column, so no area could store it.
    const int column = forward_.FindSystem(system->shortName);
    if (column <= 0) return Complain(kNotForwarding, system->shortName.str());
    // The callback returns nothing, so areas that it passes over because they have no row in the
    // matrix are not reported, one by one or as a missing match.
    const bool matched = Pattern_ForEach(areas_, AreaDb::kByName, pattern, [&](const AreaRec& area) {
        if (Forward_IsNetArea(area))
            Log_ShowLine(Lang_SysText(AddDelArea(*system, column, area, add)) + area.name.str());
    });
    if (!matched) Log_ShowLine(Lang_SysText(kNoMatchText) + pattern);
}

// Gives the text that tells the outcome.
TextId FwdEditor::AddDelArea(const SystemRec& system, int column, const AreaRec& area, bool add) {
    // Levels are looked at first, so a system without access gets that answer even where the area
    // also forbids the change. With the check off, both tests are skipped.
    if (checkMode_ && !Access_CheckLevels(system, area, AccessOp::Read)) return kNoAccessText;
    if (checkMode_ && !(add ? area.systemsMayAdd : area.systemsMayRemove)) return kNotAllowedText;
    // A refusal by B_Set is not final. The row is read again, and if the cell already has the
    // wanted value, as when adding a system that is already there, the outcome still counts as
    // done.
    const bool isSo = forward_.B_Set(area.forwardRow, column, add) ||
                      (forward_.B_ReadXBitMask(area.forwardRow) && forward_.B_IfOnXBitMask(column) == add);
    return isSo ? kDoneText : kFailedText;
}

void FwdEditor::DeleteArea() {
    // The area at the cursor is offered as the answer, but another name may be given; the table is
    // therefore not asked which record to delete.
    const std::string name = InputBox(Lang_SysText(kDeleteAreaPrompt), table_.AreaAtCursor());
    if (name.empty()) return;
    const auto area = Area_ReadName(areas_, name);
    // An unknown name and a failed deletion give the same complaint, and the table is reloaded in
    // either case.
    if (!area || !Area_Delete(areas_, *area)) Complain(kAreaNotDeleted, name);
    table_.Reload();
}

void FwdEditor::DeleteSystem() {
    const std::string name = InputBox(Lang_SysText(kDeleteSystemPrompt), table_.SystemAtCursor());
    if (name.empty()) return;
    const auto system = Sys_Read(systems_, name);
    // The record is looked up first because Sys_Delete takes the record and not the name.
    if (!system || !Sys_Delete(systems_, *system)) Complain(kSystemNotDeleted, name);
    table_.Reload();
}

// Nothing comes back both when the question is cancelled, which is silent, and when the system is
// unknown, which has been reported by then. Callers can simply stop.
std::optional<SystemRec> FwdEditor::AskSystem(TextId prompt) {
    const std::string name = InputBox(Lang_SysText(prompt), table_.SystemAtCursor());
    if (name.empty()) return std::nullopt;
    const auto system = Sys_Read(systems_, name);
    if (!system) Complain(kNoSystem, name);
    return system;
}

void FwdEditor::Hold(bool on) {
    const auto system = AskSystem(on ? kHoldOnPrompt : kHoldOffPrompt);
    if (!system) return;
    if (on) {
        MapsHoldOn(*system, areas_, systems_, forward_);
    } else {
        MapsHoldOff(*system, areas_, systems_, forward_);
    }
    // Both calls are given the areas and the matrix to work on, so what the table loaded earlier
    // may no longer hold.
    table_.Reload();
}

void FwdEditor::ChangeFormat() {
    const auto system = AskSystem(kFormatPrompt);
    // Without a system the format is not asked for, and the empty answer ends the command in the
    // same way as a cancelled question.
    const std::string answer = system ? InputBox(" Format: ZConnect, Janus, Netcall ") : "";
    if (answer.empty()) return;
    const auto format = FormatNamed(answer);
    if (!format) return Complain(kUnknownFormat, answer);

    // Changes only the format in the stored record and gives back the record as stored, which the
    // next step relies on.
    const auto stored =
        systems_.Update(Str_Upper(system->shortName), [&](SystemRec& record) { record.format = *format; });
    // Only a system with a column has something to bring into line in the matrix, which is told
    // whether the format is now Netcall. If the update failed, the matrix is left alone.
    if (stored && stored->forwardColumn > 0) {
        forward_.ChangeSystem(stored->shortName, stored->shortName, format == NetcallFormat::Netcall);
    }
    table_.Reload();
}

void FwdEditor::JumpToArea() {
    const std::string path = InputBox(" Jump to area: ", "/");
    // An abbreviation is resolved to the full name first, because JumpTo compares whole names.
    if (!path.empty()) table_.JumpTo(Area_ResolveToName(areas_, path));
}

void FwdEditor::ShowArea() {
    // Reads the record afresh instead of using the row, which holds only a few of its fields. If
    // none is found, no window opens.
    if (const auto area = Area_ReadName(areas_, table_.AreaAtCursor())) Window_ShowArea(*area);
}

void FwdEditor::ShowSystem() {
    // In the pass-through column and in a free one the name is empty.
    if (const auto system = Sys_Read(systems_, table_.SystemAtCursor())) Window_ShowSystem(*system);
}

}  // namespace vlm
