/*
 * Runs a full-screen editor on one text file, for a remote caller or the local console. Run draws
 * the fixed parts once, then repeats Refresh and HandleKey until done_ is set or the line is lost.
 * Keys change the text in the buffer, and Refresh compares the new state with what the status line
 * and the window last showed, so that little is sent. topLine_ ties both sides together: it is the
 * text line in the window's first row, and Refresh pulls it to where the cursor can be seen. The
 * window has no rows before Redraw, so that must come ahead of the first Refresh.
 */
#include "boardui/editor/fs_editor.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "boardui/common/scopes.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kHelpLine = TextId{26300};
constexpr std::array kHelpTexts{TextId{26306}, TextId{26307}, TextId{26308}, TextId{26309},
                                TextId{26310}, TextId{26311}, TextId{26312}, TextId{26313}};
constexpr auto kTopOfText = TextId{26314};
constexpr auto kTextFull = TextId{26315};
constexpr auto kNoRoomForLine = TextId{26316};
constexpr auto kBlockTooLarge = TextId{26317};
constexpr auto kAskQuit = TextId{26318};
constexpr auto kAskSave = TextId{26319};
constexpr auto kNotSaved = TextId{26320};
constexpr auto kMaskedNotice = TextId{26606};

constexpr int kStatusRow = 1;
constexpr int kFirstTextRow = 2;
constexpr int kHelpRows = kHelpTexts.size();
// With the help shown, 12 rows leave the status line, two rows of text, the help line and the
// eight help texts. Refresh needs a window of at least one row for its clamp.
constexpr int kFewestRows = kHelpRows + 4;
constexpr int kMessageColumn = 60;
constexpr int kMessageWidth = 19;
// Five buttons with a gap of one column end at column 54, left of the messages at column 60.
constexpr int kButtonWidth = 10;
constexpr KeyCode kKeyRubOut = 127;

// The columns of the status line's values.
constexpr int kInsertColumn = 51;
constexpr int kBlockBeginColumn = 59;
constexpr int kBlockEndColumn = 66;
constexpr int kLineColumn = 77;

// Control keys lie 64 below their letters: 'K' is 75, so Ctrl('K') is 11.
constexpr KeyCode Ctrl(char letter) { return static_cast<KeyCode>(letter - '@'); }

struct Label {
    int column;
    std::string_view text;
};
constexpr std::array<Label, 5> kStatusLabels{
    {{1, "FULLSCREEN EDITOR V2.00"}, {47, "Ins:"}, {56, "KB:"}, {63, "KK:"}, {71, "Line :"}}};

struct Button {
    TextId label;
    std::string_view keys;
};
// The first byte 0x0B is Ctrl-K. RunBlockCommand then gets the second as a letter: 0x13 + 64 is
// 'S', 0x08 + 64 is 'H'.
constexpr std::array<Button, 5> kButtons{{{TextId{26301}, "\x0B\x13"},
                                          {TextId{26302}, "\x0B\x11"},
                                          {TextId{26303}, "\x0B\x12"},
                                          {TextId{26304}, "\x16"},
                                          {TextId{26305}, "\x0B\x08"}}};

// Gives console keys the same codes as the caller's, so that HandleKey needs one case for both.
KeyCode KeyOfScanCode(ScanCode scanCode) {
    switch (scanCode) {
        case ScanCode::Home:
            return kKeyHome;
        case ScanCode::End:
            return kKeyEnd;
        case ScanCode::Insert:
            return kKeyInsert;
        case ScanCode::Delete:
            return kKeyDelete;
        case ScanCode::PageUp:
            return Ctrl('R');
        case ScanCode::PageDown:
            return Ctrl('C');
        default:
            return kKeyNone;
    }
}

// Reads what follows Esc and "[". Terminal programs differ in what they send for the keys of the editing block.
KeyCode KeyOfSequence(Terminal& terminal) {
    // The index is the number before the "~"; place 0 stands for a sequence without one.
    constexpr std::array kNumberedKeys{kKeyNone, kKeyHome, kKeyInsert, kKeyDelete, kKeyEnd, Ctrl('R'), Ctrl('C')};
    std::size_t number = 0;
    KeyCode key = terminal.ReadKey();
    for (; Str_IsDigit(static_cast<char>(key)); key = terminal.ReadKey()) {
        // The cap of 7 is one past the last index. It holds however many digits follow, so "15~"
        // ends as 7 and gives no key, and a long number can't overflow.
        number = std::min(number * 10 + (key - '0'), kNumberedKeys.size());
    }
    if (key == '~') return number < kNumberedKeys.size() ? kNumberedKeys.at(number) : kKeyNone;
    if (key == 'K' || key == 'F') return kKeyEnd;
    return key == 'H' ? kKeyHome : key;
}

}  // namespace

// Raises a small row count to the least that the layout can bear. The window gets its height
// later, in Redraw.
FsEditor::FsEditor(Terminal& terminal, std::string_view path, int rows)
    : terminal_(terminal), path_(path), rows_(std::max(rows, kFewestRows)), window_(terminal, kFirstTextRow) {
    text_.Load(path);
}

void FsEditor::Run() {
    // The clock would write into the status line.
    const bool clockShown = std::exchange(terminal_.settings().timeDisplayOn, false);
    Redraw();
    // After Redraw, whose help line would wipe the notice out.
    if (terminal_.LocalMask()) ShowMessage(Lang_Text(kMaskedNotice));
    while (!done_ && terminal_.Online()) {
        Refresh();
        HandleKey(ReadEditorKey());
    }
    // Quitting sets done_ but not saved_, and a lost line sets neither, so both end here with the
    // file deleted.
    if (!saved_) Dos_DelFile(path_);
    terminal_.settings().timeDisplayOn = clockShown;
    terminal_.ClearScreen();
}

// The row of the help line, which is also the row of messages and questions. The text ends one row
// above it.
int FsEditor::bottomRow() const { return helpShown_ ? rows_ - kHelpRows : rows_; }

KeyCode FsEditor::ReadEditorKey() {
    KeyCode key = terminal_.GetKey();
    if (key == kKeyExtended) return KeyOfScanCode(ScanCode{terminal_.ReadScanCode()});
    // At the console Esc is a key of its own. From a remote caller it may start a sequence, so it
    // counts only when more has arrived, and a lone Esc is dropped.
    if (key != kKeyEsc || terminal_.isLocal()) return key;
    if (!terminal_.RemoteKeyPressed()) return kKeyNone;
    // Esc before something other than "[" is skipped and the key itself counts; a second Esc gives
    // nothing.
    if (key = terminal_.ReadKey(); key != '[') return key == kKeyEsc ? kKeyNone : key;
    return KeyOfSequence(terminal_);
}

void FsEditor::HandleKey(KeyCode key) {
    // Leaves before the message is wiped, so a message stays until a real key comes.
    if (key == kKeyNone) return;
    if (messageShown_) ShowMessage({});
    switch (key) {
        case kKeyHome:
            return text_.Home();
        case kKeyEnd:
            return text_.End();
        case kKeyLeft:
            return text_.Left();
        case kKeyRight:
            return text_.Right();
        case kKeyUp:
            return Report(text_.Up(), kTopOfText);
        case kKeyDown:
            return Report(text_.Down(), kTextFull);
        case Ctrl('R'):
            return Page(-window_.height());
        case Ctrl('C'):
            return Page(window_.height());
        case Ctrl('I'):
            return text_.Tab();
        case kKeyEnter:
            return Report(text_.Enter(), kTextFull);
        case kKeyBackspace:
            // Lines may be joined only when the line above is in the window too, which is so from
            // window row 2 on.
            return text_.Backspace(windowRow() > 1);
        case kKeyDelete:
            return text_.DeleteChar();
        case Ctrl('N'):
            return Report(text_.InsertLine(), kNoRoomForLine);
        case Ctrl('Y'):
            return text_.DeleteLine();
        case kKeyInsert:
        case kKeyRubOut:
            return text_.ToggleInsert();
        case Ctrl('K'):
            return HandleBlockKey();
        case Ctrl('Z'):
            return SaveAndEnd();
        case kKeyEsc:
            if (Ask(kAskSave)) SaveAndEnd();
            return;
        default:
            if (Term_IsPrintable(key)) Report(text_.Type(static_cast<char>(key)), kTextFull);
    }
}

void FsEditor::HandleBlockKey() {
    ShowMessage("^K");
    const KeyCode key = ReadEditorKey();
    // Cleared before the command runs, or the failure that the command reports would be wiped at
    // once.
    ShowMessage({});
    // Ctrl-B, "B" and "b" all become 'B': 2 + 64 is 66.
    RunBlockCommand(key < ' ' ? static_cast<char>(key + '@') : Str_UpCaseChar(static_cast<char>(key)));
    FillView();
}

// A block command may leave the cursor far from where the view stood, and the view must then show text.
void FsEditor::FillView() { topLine_ = std::min(topLine_, std::max(text_.lineCount() - window_.height() + 1, 1)); }

void FsEditor::RunBlockCommand(char command) {
    switch (command) {
        case 'B':
            blockWindowRow_ = windowRow();
            return text_.MarkBlockBegin();
        case 'K':
            return text_.MarkBlockEnd();
        case 'C':
            return Report(text_.CopyBlock(), kBlockTooLarge);
        case 'V':
            return Report(text_.MoveBlock(), kBlockTooLarge);
        case 'Y':
            if (text_.hasBlock()) topLine_ = std::max(text_.blockBegin() - blockWindowRow_ + 1, 1);
            return text_.DeleteBlock();
        case 'H':
            helpShown_ = !helpShown_;
            // The help moves the bottom row, so the window needs its new height and all must be
            // drawn again.
            return Redraw();
        case 'R':
            return Redraw();
        case 'Q':
            done_ = Ask(kAskQuit);
            return;
        case 'S':
        case 'X':
        case 'Z':
            return SaveAndEnd();
        default:
            return;
    }
}

void FsEditor::Page(int lines) {
    const int row = windowRow();
    text_.MoveLines(lines);
    topLine_ = std::max(text_.line() - row + 1, 1);
}

void FsEditor::Report(bool done, TextId failure) {
    if (!done) ShowMessage(Lang_Text(failure));
}

// Any answer but Yes counts as no. The question takes the bottom row, so the help line must be
// drawn again afterwards.
bool FsEditor::Ask(TextId question) {
    const LocalMaskScope readable(terminal_, false);
    const bool yes = terminal_.AskChoice3Msg(question, {}, Answer::No, bottomRow()) == Answer::Yes;
    ShowHelpLine();
    return yes;
}

void FsEditor::SaveAndEnd() {
    // A failed save leaves done_ false, and the caller stays in the editor with the text intact.
    done_ = saved_ = text_.Save(path_);
    Report(saved_, kNotSaved);
}

void FsEditor::Redraw() {
    const LocalMaskScope readable(terminal_, false);
    terminal_.ClearScreen();
    // Reset takes the rows for empty, which holds only right after the screen was cleared. With 24
    // rows and no help the height is 22, for rows 2 to 23.
    window_.Reset(bottomRow() - kFirstTextRow);
    if (helpShown_) {
        terminal_.UseColors(ColorRole::Normal);
        int row = bottomRow();
        for (const TextId text : kHelpTexts) terminal_.WriteMsgAt(1, ++row, text);
    }
    ShowHelpLine();

    terminal_.SetColor(kColorWhite, kColorRed);
    terminal_.WriteLineAt(1, kStatusRow, {});
    for (const Label& label : kStatusLabels) terminal_.WriteAt(label.column, kStatusRow, label.text);
    // Values that can't match: the mode is reversed, and the numbers fall back to 0 while lines
    // count from 1. So the next ShowStatus writes all four.
    shownStatus_ = {.inserting = !text_.inserting()};
}

void FsEditor::Refresh() {
    topLine_ = std::clamp(topLine_, text_.line() - window_.height() + 1, text_.line());
    ShowStatus();
    // A quote holds what another wrote.
    std::vector<std::string> rows;
    for (int row = 0; row < window_.height(); ++row) {
        // Trimmed last, since the window compares rows without blanks at their ends.
        rows.push_back(Str_TrimRight(terminal_.Harmless(text_.Line(topLine_ + row))));
    }
    terminal_.UseColors(ColorRole::Normal);
    window_.Show(rows);
    // Comes last because both the status line and the window leave the cursor elsewhere.
    terminal_.GotoXY(text_.column(), kFirstTextRow + windowRow() - 1);
}

void FsEditor::ShowStatus() {
    const LocalMaskScope readable(terminal_, false);
    const auto show = [&](int column, std::string_view value) {
        terminal_.SetColor(kColorWhite, kColorRed);
        terminal_.WriteAt(column, kStatusRow, value);
    };
    const auto showNumber = [&](int column, int& shown, int value) {
        // Stores the new value and compares the old one in a single step. Three digits are enough
        // for 800 lines and cover the former number entirely.
        if (std::exchange(shown, value) != value) show(column, Str_LongToZeroText(value, 3));
    };
    if (std::exchange(shownStatus_.inserting, text_.inserting()) != text_.inserting()) {
        show(kInsertColumn, text_.inserting() ? "ON " : "OFF");
    }
    showNumber(kBlockBeginColumn, shownStatus_.blockBegin, text_.blockBegin());
    showNumber(kBlockEndColumn, shownStatus_.blockEnd, text_.blockEnd());
    showNumber(kLineColumn, shownStatus_.line, text_.line());
}

void FsEditor::ShowHelpLine() {
    const int row = bottomRow();
    RipDisplay* rip = terminal_.rip();
    terminal_.SetColor(kColorWhite, kColorRed);
    terminal_.WriteLineAt(1, row, rip ? "" : Lang_Text(kHelpLine));
    messageShown_ = false;
    if (rip == nullptr) return;

    // Removes the fields of the last drawing, which may have stood on another row before the help
    // was switched.
    rip->KillMouseFields();
    int column = 1;
    for (const Button& button : kButtons) {
        rip->CellButton({column, row, column + kButtonWidth - 1, row}, kKeyNone, "", Lang_Text(button.label),
                        button.keys);
        column += kButtonWidth + 1;
    }
}

// An empty text takes the message away.
void FsEditor::ShowMessage(std::string_view text) {
    const LocalMaskScope readable(terminal_, false);
    // HandleKey reads this flag to wipe a message only when there is one.
    messageShown_ = !text.empty();
    terminal_.SetColor(kColorWhite, kColorRed, messageShown_);
    terminal_.WriteLineAt(kMessageColumn, bottomRow(), Str_Left(text, kMessageWidth));
}

}  // namespace vlm
