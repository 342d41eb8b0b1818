/*
 * Provides the framed windows, the key loop and the line input that the rest of the editor is
 * built on. Window_Frame, Window_Line and Window_Texts write and return, whereas the help, area
 * and system windows and InputBox put a Popup over the screen, wait for keys and restore the
 * covered cells on leaving. All waiting goes through Window_ReadKey, which answers Esc once the
 * input has ended, so no window can hang on a closed console. Texts are looked up by number, and
 * labels belonging together lie kTextStep apart.
 */
#include "areaedit/windows.h"

#include <array>
#include <cstddef>
#include <vector>

#include "foundation/io/screen_saver.h"
#include "foundation/lang/lang.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/system_rec.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "platform/console.h"

namespace vlm {
namespace {

using platform::TheConsole;

constexpr auto kHelpTitle = TextId{30003};
constexpr auto kAreaTitle = TextId{30069};
constexpr auto kFirstAreaLabel = TextId{30072};
constexpr auto kSystemTitle = TextId{30111};
constexpr auto kFirstSystemLabel = TextId{30114};
constexpr int kTextStep = 3;

constexpr std::uint8_t kFrameAttr = 0x07;
constexpr std::uint8_t kInputAttr = 0x30;
constexpr int kInputRow = 14;
constexpr int kInputWidth = 64;
constexpr int kInfoWidth = 77;
constexpr int kHelpWidth = 62;
constexpr char kEscape = '\x1B';

// A window over the screen, for its lifetime.
class Popup {
public:
    // The cells are saved in the initialiser, before the body draws the frame over them; the other
    // way round the destructor would bring back the frame.
    Popup(const ScreenRect& frame, std::string_view title) : covered_(Scr_SaveRect(frame)) {
        Window_Frame(frame, title);
    }
    // A copy would restore the same cells a second time, possibly over something drawn since.
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;
    ~Popup() { Scr_RestoreRect(covered_); }

private:
    SavedRect covered_;
};

// Hides the cursor while a window is only being read and puts back the shape it found, not a fixed
// one. The end of the input counts as a key here, because Window_ReadKey then returns Esc.
void WaitForAnyKey() {
    const platform::CursorShape shape = TheConsole().cursorShape();
    TheConsole().SetCursorShape(platform::CursorShape::Hidden);
    static_cast<void>(Window_ReadKey());
    TheConsole().SetCursorShape(shape);
}

// The labels of the values are consecutive texts.
void ShowValues(int top, TextId title, TextId label, const std::vector<std::string>& values) {
    // The height follows the number of values plus two border rows: seven values from row 7 give a
    // frame down to row 15.
    const ScreenRect frame{2, top, kInfoWidth + 1, top + static_cast<int>(values.size()) + 1};
    const Popup popup(frame, Lang_SysText(title));
    int row = 0;
    for (const std::string& value : values) {
        Window_Line(frame, ++row, Lang_SysText(label) + value);
        label = label + kTextStep;
    }
    WaitForAnyKey();
}

// The enum's value is the index, so the order of the names is part of the data's meaning. A value
// read from a record may lie beyond the list and then shows as empty; the unsigned index also
// catches negative values.
template <typename Enum, std::size_t N>
std::string NameOf(Enum value, const std::array<const char*, N>& names) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : "";
}

}  // namespace

void Window_Frame(const ScreenRect& frame, std::string_view title) {
    Scr_DrawFrame(frame, kFrameAttr, kTextAttr, title);
}

void Window_Line(const ScreenRect& frame, int row, std::string_view text) {
    Scr_WriteAt(Str_Left(text, frame.width() - 2), frame.top + row, frame.left + 1, kTextAttr);
}

void Window_Texts(const ScreenRect& frame, int row, TextId first, TextId last) {
    for (TextId id = first; id <= last; id = id + kTextStep) Window_Line(frame, row++, Lang_SysText(id));
}

platform::Key Window_ReadKey(ScreenSaver* saver, const std::function<void()>& idle) {
    while (!TheConsole().InputEnded()) {
        const auto key = TheConsole().TakeKey();
        // Must be asked before Control, since Stop ends the saver and the key that woke the screen
        // would then be handed on as a command.
        const bool covered = saver != nullptr && saver->running();
        if (saver != nullptr) saver->Control(key ? ScreenSaver::Command::Stop : ScreenSaver::Command::Tick);
        if (key && !covered) return *key;
        // Runs after each look that returned no key to the caller, a swallowed one included, so it
        // should be short: it delays the next look.
        if (idle) idle();
        MTask_ReleaseSlice();
    }
    return platform::CharKey(kEscape);
}

std::string InputBox(std::string_view prompt, std::string answer) {
    // On 80 columns left is 40 - 31 = 9. The 64 input cells cover columns 9 to 72 and the frame 8
    // to 73.
    const int left = Scr_Columns() / 2 - (kInputWidth - 2) / 2;
    const Popup popup({left - 1, kInputRow - 1, left + kInputWidth, kInputRow + 1}, prompt);
    // The suggested answer obeys the same rules as typed text, capitals and at most 64 characters,
    // so the loop can rely on them.
    answer = Str_Upper(Str_Left(answer, kInputWidth));
    for (;;) {
        Scr_WriteAt(Str_PadRight(answer, kInputWidth), kInputRow, left, kInputAttr);
        TheConsole().MoveCursor({left + static_cast<int>(answer.size()), kInputRow});
        const std::uint8_t typed = Window_ReadKey().ascii;
        // Enter on an empty line returns the same empty string as Esc, so callers cannot tell the
        // two apart.
        if (typed == '\r') return answer;
        if (typed == kEscape) return {};
        if (typed == '\b' && !answer.empty()) answer.pop_back();
        // Backspace lies below the blank and is therefore not appended as well. The comparison is
        // unsigned, so characters above 127 are accepted.
        if (typed >= ' ' && answer.size() < kInputWidth) answer += Str_UpCaseChar(static_cast<char>(typed));
    }
}

void Window_ShowHelp() {
    const int left = (Scr_Columns() - kHelpWidth) / 2 + 1;
    const ScreenRect frame{left, 4, left + kHelpWidth - 1, 23};
    const Popup popup(frame, Lang_SysText(kHelpTitle));
    // Texts 30006 to 30024 in steps of three are seven lines, on rows 2 to 8. The next block fills
    // rows 10 to 15, which leaves row 9 empty between them.
    Window_Texts(frame, 2, TextId{30006}, TextId{30024});
    Window_Texts(frame, 10, TextId{30027}, TextId{30042});
    Window_Line(frame, 17, Lang_SysText(TextId{30045}));
    WaitForAnyKey();
}

void Window_ShowArea(const AreaRec& area) {
    constexpr std::array kTypeNames{"SubMenu",     "Bin-VLM",  "Bin-FILES.BBS", "Text-VLM", "Text-QBBS",
                                    "Text-Squish", "Text-Jam", "Text-Fido",     "Bin-RAFB"};
    // The values must stay in the order of their labels: the fifth one, the description, takes
    // text 30072 + 4 * 3 = 30084. A value put in between moves every later label along.
    std::vector<std::string> values{area.name.str(), area.number.str(), NameOf(area.type, kTypeNames), area.drive.str(),
                                    area.description.str()};
    for (const Le32 level : {area.writeLevel, area.readLevel, area.seeLevel, area.extraLevel}) {
        values.push_back(Str_LongToText(level));
    }
    for (const LeU32 mask : area.masks) values.push_back(Flags_ToText(mask));
    ShowValues(6, kAreaTitle, kFirstAreaLabel, values);
}

void Window_ShowSystem(const SystemRec& system) {
    // The empty names keep the later ones at their index; "Fido" must stay at 6 and "RFC" at 8.
    constexpr std::array kFormatNames{"", "ZConnect", "Netcall", "Janus", "", "", "Fido", "", "RFC"};
    std::vector<std::string> values{system.shortName.str(),
                                    system.netName.str(),
                                    system.alias.str(),
                                    system.addresses.str(),
                                    NameOf(system.format, kFormatNames),
                                    Str_LongToText(system.writeLevel),
                                    Str_LongToText(system.readLevel)};
    for (std::size_t word = 0; word < system.readMasks.size(); ++word) {
        // One line for each word, read rights before write rights; both arrays are indexed alike
        // and need the same length.
        values.push_back(Flags_ToText(system.readMasks[word]) + '/' + Flags_ToText(system.writeMasks[word]));
    }
    ShowValues(7, kSystemTitle, kFirstSystemLabel, values);
}

}  // namespace vlm
