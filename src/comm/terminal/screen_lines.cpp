// The rows of the caller's screen that hold messages, questions, the users online, the hot keys and the command line.
#include <algorithm>
#include <array>
#include <string>

#include "comm/terminal/choice_menu.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/port_list.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

// In the order of the Answer values and of kIds in AskChoice3, which uses one index for all three.
constexpr std::array kTextsOfAnswers{TextId{20021}, TextId{20022}, TextId{20023}};
constexpr std::array kTextsOfHotKeys{TextId{25070}, TextId{25071}};
constexpr auto kTextEscButton = TextId{26600};

// Indexed by the value of MessageKind, so the order must follow that type.
constexpr std::array kColorsOfMessageKind{ColorRole::Info,   ColorRole::Question, ColorRole::Error,
                                          ColorRole::Normal, ColorRole::Choice,   ColorRole::Notice};
constexpr int kUserLineSeconds = 10;
constexpr int kMaxInputLine = 80;
constexpr KeyCode kLastAsciiKey = 127;

// Each "[command] meaning" becomes a button that types its command.
void DrawHotKeyButtons(RipDisplay& rip, std::string_view text, int row) {
    int column = 1;
    // The split takes away the opening bracket, which the label gets back below. "[A] Add [Q]
    // Quit" gives "A] Add " and "Q] Quit".
    for (std::string item : Str_Words(text, "[")) {
        // An item without a blank at its end is the last on the row, and its button is stretched
        // to the right edge.
        if (item.back() != ' ') item = Str_PadRight(item, kTerminalColumns - column + 1);
        const int width = static_cast<int>(item.size());
        // With its blanks the label would be wider than the button, and the first one would not be drawn.
        rip.CellButton({column, row, column + width - 1, row}, kKeyNone, "", "[" + Str_TrimRight(item),
                       item.substr(0, item.find(']')) + "\r");
        // The extra column stands for the bracket that the split removed, so buttons start where
        // their text would: "A] Add " covers columns 1 to 7 and the next one starts at 9.
        column += width + 1;
    }
}

}  // namespace

void Terminal::ShowMessage(MessageKind kind, std::string_view text, int row) {
    const auto index = static_cast<std::size_t>(kind);
    // A kind without a colour in the table shows nothing.
    if (index >= kColorsOfMessageKind.size()) return;

    const bool error = kind == MessageKind::Error;
    // An error gets its colour back below, after the key. For Info the colour stays saved when
    // this returns.
    if (error || kind == MessageKind::Info) SaveColor();
    UseColors(kColorsOfMessageKind[index], error);
    WriteLineAt(1, row, text);
    if (error) {
        WaitKeyPrompt(columns(), row);
        RestoreColor();
    }
}

void Terminal::ShowMsgNum(MessageKind kind, TextId text, std::string_view arguments, int row) {
    ShowMessage(kind, Lang_Text(text, arguments), row);
}

void Terminal::ShowMessageLine(std::string_view text, bool blink) {
    UseColors(ColorRole::Error, blink);
    WriteLineAt(1, settings_.messageRow, text);
}

void Terminal::ClearMessageLine() {
    // Only the background changes. The empty text then leaves the whole row in that colour.
    SetColor(kColorKeep, color(ColorRole::ErrorBack));
    WriteLineAt(1, settings_.messageRow, "");
}

void Terminal::ShowPendingError(int row) {
    if (Inp_HasError()) ShowMessage(MessageKind::Error, Inp_TakeError(), row);
}

std::string Terminal::AskTextMsg(TextId question, std::string_view arguments, std::string_view preset, int maxLength,
                                 LetterCase letters, int row) {
    ShowMsgNum(MessageKind::Question, question, arguments, row);
    // The answer starts at the cursor, right behind the question, and is cut to what the row still
    // holds: with the cursor on column 21 of 80, at most 60 characters.
    return InputText(0, 0, std::min(maxLength, columns() - WhereX() + 1), preset, letters);
}

std::int32_t Terminal::AskNumberMsg(TextId question, std::string_view arguments, int width, std::int32_t start,
                                    int row) {
    ShowMsgNum(MessageKind::Question, question, arguments, row);
    return InputNumber(0, 0, width, start);
}

Answer Terminal::AskChoice3Msg(TextId question, std::string_view arguments, Answer preset, int row) {
    ShowMsgNum(MessageKind::Question, question, arguments, row);
    return AskChoice3(0, 0, preset);
}

// Column and row 0 mean the place where the cursor is, which lets AskChoice3Msg put the choices
// behind its question. The position of a key in kIds is the value of the Answer, so Esc gives the
// third one.
Answer Terminal::AskChoice3(int column, int row, Answer preset) {
    constexpr std::array<KeyCode, 3> kIds{kKeyFirstChoice, kKeyFirstChoice + 1, kKeyEsc};
    if (column != 0 && row != 0) GotoXY(column, row);
    ChoiceMenu menu(*this);
    for (std::size_t index = 0; index < kIds.size(); ++index) {
        menu.AddItem(menu.count() + 1, 0, WhereY(), Lang_Text(kTextsOfAnswers[index]), kIds[index]);
    }
    // Menu items count from 1 and Answer values from 0.
    menu.Show({.clearLine = false, .defaultItem = static_cast<int>(preset) + 1});
    return static_cast<Answer>(std::ranges::find(kIds, menu.Run()) - kIds.begin());
}

// Reads the status file again only when the timer has run out, so frequent redraws cost nothing in
// between. The caller's own name comes first and the own port is skipped in the list, since it
// would appear twice. Hidden callers and ports without a caller are left out.
void Terminal::UpdateUserLine() {
    if (!Timer_Expired(userLineTimer_)) return;
    userLine_ = session_.user().name.str();
    for (const auto& [port, status] : PortStat_List(board())) {
        if (port != portNumber() && !status.hidden && PortStat_HasCaller(board(), port, status)) {
            userLine_ += "/" + status.name.str();
        }
    }
    Timer_StartSeconds(userLineTimer_, kUserLineSeconds);
}

void Terminal::ShowUserLine() {
    constexpr int kButtonColumn = 69;
    constexpr int kLastColumn = kTerminalColumns - 1;
    UpdateUserLine();
    UseColors(ColorRole::InputLine);
    const int row = settings_.userRow;
    WriteLineAt(1, row, Str_Left("USER: " + Harmless(userLine_), kLastColumn));
    // Drawn after the text because it covers the end of the same row. A click on it types Esc.
    if (rip_) rip_->CellButton({kButtonColumn, row, kLastColumn, row}, kKeyEsc, "", Lang_Text(kTextEscButton), "\x1B");
}

void Terminal::ShowHotKeyLine() {
    if (!session_.user().showHotKeys) return;
    int row = settings_.hotKeyRow;
    if (rip_) {
        rip_->DefaultButtonStyle();
        // Both rows are cleared before the first button is drawn, or the fill would wipe the
        // buttons out.
        rip_->FillCells({1, row, kTerminalColumns, row + 1}, color(ColorRole::HotKeysBack));
        for (const TextId text : kTextsOfHotKeys) DrawHotKeyButtons(*rip_, Lang_Text(text), row++);
    } else {
        UseColors(ColorRole::HotKeys);
        for (const TextId text : kTextsOfHotKeys) WriteMsgLineAt(1, row++, text);
    }
}

void Terminal::SetInputLine(std::string_view text) { inputLine_ = Str_Left(text, kMaxInputLine); }

void Terminal::SetPrompt(std::string_view prompt) { prompt_ = prompt; }

// The first column behind the prompt: a prompt of 5 characters puts the input at column 6.
int Terminal::inputColumn() const { return static_cast<int>(prompt_.size()) + 1; }

void Terminal::ShowInputLine() {
    UseColors(ColorRole::InputLine);
    WriteLineAt(1, settings_.inputRow, prompt_ + inputLine_);
}

void Terminal::ClearInputLine() {
    UseColors(ColorRole::InputLine);
    WriteLineAt(inputColumn(), settings_.inputRow, "");
}

// Handles one key for the command line. Typed characters are echoed one by one, and the whole text
// is written only when something else has changed it since the last call.
void Terminal::EditInputLine() {
    const int row = settings_.inputRow;
    UseColors(ColorRole::InputLine);
    // Must come before the key is applied, which works out its echo position from a row that
    // already shows the current text.
    if (inputLine_ != shownInputLine_) WriteLineAt(inputColumn(), row, inputLine_);
    ApplyKeyToInputLine();
    // Messages may have overwritten the row, so it is drawn again with its prompt, unless the
    // screen was cleared.
    if (session_.PollNodeMessages(*this, row) && !screenCleared_) ShowInputLine();
    // Taken after the key, so that a character just echoed does not cause a full redraw next time.
    shownInputLine_ = inputLine_;
}

// What no longer fits on the row is taken without an echo.
void Terminal::ApplyKeyToInputLine() {
    const int row = settings_.inputRow;
    // The column behind the last character: a prompt of 5 and a text of 3 give 9.
    const int end = inputColumn() + static_cast<int>(inputLine_.size());
    if (lastKey_ == kKeyBackspace) {
        if (!inputLine_.empty() && end <= columns()) {
            WriteAt(end - 1, row, " ");
            // Writing the blank has moved the cursor on, so it goes back to the freed column.
            GotoXY(end - 1, row);
        }
        inputLine_ = Str_DropRight(inputLine_, 1);
    } else if (lastKey_ >= ' ' && lastKey_ <= kLastAsciiKey) {
        const std::string typed(1, static_cast<char>(lastKey_));
        // SetInputLine cuts the text at kMaxInputLine, so further characters are dropped.
        SetInputLine(inputLine_ + typed);
        if (end < columns() - 1) WriteAt(end, row, typed);
    } else if (lastKey_ != kKeyExtended || !DropUnreadScanCode()) {
        // Any other key is left for its reader. A console key is taken: it has no meaning here, and its scan code
        // is no character.
        return;
    }
    // Marks the key as used, so that no later reader acts on it again.
    lastKey_ = kKeyNone;
}

}  // namespace vlm
