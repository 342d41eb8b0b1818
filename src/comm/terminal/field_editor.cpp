// Text and number fields, masked input, the check box and the press-a-key prompt.
#include <algorithm>
#include <string>

#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextPressAKey = TextId{20010};
constexpr auto kTextNotAccepted = TextId{20024};
constexpr int kPromptSeconds = 30;

// What most terminals send for Backspace. Before the log-in there is no character set that could translate it.
constexpr KeyCode kKeyRubOut = 127;

bool IsEndKey(KeyCode key) { return key == kKeyEsc || key == kKeyUp || key == kKeyEnter || key == kKeyDown; }

// Enter is reported as Down, so a form moves on to its next field in both cases.
KeyCode ReportedEndKey(KeyCode key) { return key == kKeyEsc || key == kKeyUp ? key : kKeyDown; }

KeyCode Cased(KeyCode key, LetterCase letters) {
    return letters == LetterCase::Upper ? static_cast<KeyCode>(Str_UpCaseChar(static_cast<char>(key))) : key;
}

KeyCode EditingKeyOf(ScanCode scanCode) {
    switch (scanCode) {
        case ScanCode::Insert:
            return kKeyInsert;
        case ScanCode::Delete:
            return kKeyDelete;
        case ScanCode::Home:
            return kKeyHome;
        case ScanCode::End:
            return kKeyEnd;
        default:
            return kKeyNone;
    }
}

// Expects the cursor directly behind the character that is to go, and leaves it where that
// character stood.
void RubOut(Terminal& terminal) {
    terminal.CursorLeft();
    terminal.Write(" ");
    terminal.CursorLeft();
}

// One edit of one field, working directly on the caller's string. The index stays within
// 0..length(), and each change of the text is followed by output that brings screen and cursor
// back in line.
class FieldEditor {
public:
    // A column or row of 0 means the cursor's present one. The text is cut to the field's width
    // while text_ is initialised, and index_ and presetShown_ are declared after it because they
    // read the cut text.
    FieldEditor(Terminal& terminal, int column, int row, std::string& text, int maxLength)
        : terminal_(terminal),
          column_(column == 0 ? terminal.WhereX() : column),
          row_(row == 0 ? terminal.WhereY() : row),
          text_(text = Str_Left(text, maxLength)),
          maxLength_(maxLength),
          index_(length()),
          presetShown_(!text_.empty()) {}

    KeyCode EditField(LetterCase letters) {
        // A preset may come from outside, such as the sender to whom a reply goes.
        terminal_.WriteAt(column_, row_, terminal_.Harmless(Str_PadRight(text_, maxLength_)));
        // The padded text has been written over the whole width, so the cursor has to come back
        // behind the last character.
        PlaceCursor();
        while (true) {
            const KeyCode key = ReadEditingKey(letters);
            // Tested before the key is used, since the read may have returned because the caller
            // is gone.
            if (!terminal_.Online()) break;
            if (!IsEndKey(key)) {
                Apply(key);
            } else if (terminal_.fieldRules().finalCheck(text_)) {
                if (refused_) ShowRefusal(false);
                return ReportedEndKey(key);
            } else {
                ShowRefusal(true);
            }
        }
        // A half-typed value is not handed on when the connection is lost.
        text_.clear();
        return kKeyDown;
    }

private:
    [[nodiscard]] int length() const { return static_cast<int>(text_.size()); }
    [[nodiscard]] bool atEnd() const { return index_ == length(); }
    [[nodiscard]] bool full() const { return length() >= maxLength_; }

    KeyCode ReadEditingKey(LetterCase letters) {
        KeyCode key = Cased(terminal_.ReadKey(), letters);
        terminal_.TranslateKey(key);
        // An extended key comes in two parts; the scan code is read here so that it is not taken
        // for the next key typed.
        return key == kKeyExtended ? EditingKeyOf(ScanCode{terminal_.ReadScanCode()}) : key;
    }

    void Apply(KeyCode key) {
        if (key == kKeyNone) return;
        // With "Bob" preset, typing x at once leaves "x", while Left and then x gives "Boxb",
        // because an editing key keeps the preset.
        if (presetShown_ && IsTyped(key)) return ReplacePreset(static_cast<char>(key));
        presetShown_ = false;
        switch (key) {
            case kKeyRight:
                if (atEnd()) return;
                ++index_;
                return terminal_.CursorRight();
            case kKeyLeft:
                if (index_ == 0) return;
                --index_;
                return terminal_.CursorLeft();
            case kKeyHome:
                index_ = 0;
                return PlaceCursor();
            case kKeyEnd:
                index_ = length();
                return PlaceCursor();
            case kKeyDelete:
                if (atEnd()) return;
                text_.erase(text_.begin() + index_);
                // The text is now one shorter, and the blank wipes its old last character from the
                // screen.
                return Redraw(0, " ");
            case kKeyBackspace:
            case kKeyRubOut:
                return DeleteLeft();
            case kKeyInsert:
                // Opens a blank at the cursor without moving it. At the end, or in a full field,
                // the key does nothing.
                if (atEnd() || full()) return;
                text_.insert(text_.begin() + index_, ' ');
                return Redraw(0);
            default:
                return Type(static_cast<char>(key));
        }
    }

    [[nodiscard]] static bool IsTyped(KeyCode key) {
        switch (key) {
            case kKeyRight:
            case kKeyLeft:
            case kKeyHome:
            case kKeyEnd:
            case kKeyDelete:
            case kKeyBackspace:
            case kKeyRubOut:
            case kKeyInsert:
                return false;
            default:
                return true;
        }
    }

    // The caller types over a value that he did not type himself, as in any line editor. A key that the field
    // would not take leaves the value as it is.
    void ReplacePreset(char c) {
        // Asks the filter as if the character were the first in an empty field, because that is
        // where it will stand.
        if (!terminal_.fieldRules().filter({}, c, 1)) return;
        presetShown_ = false;
        const int shown = length();
        text_.clear();
        index_ = 0;
        // The text is already empty, so this writes just blanks over the old value and puts the
        // cursor at the field's start.
        Redraw(0, std::string(static_cast<std::size_t>(shown), ' '));
        Type(c);
    }

    void DeleteLeft() {
        if (index_ == 0) return;
        text_.erase(text_.begin() + --index_);
        // At the right edge the cursor has wrapped, and a step to the left would not bring it back.
        const bool cursorBehindGap = terminal_.WhereX() == column_ + index_ + 1;
        if (atEnd() && cursorBehindGap) {
            RubOut(terminal_);
        } else {
            Redraw(0, " ");
        }
    }

    void Type(char c) {
        // The filter gets the position counted from 1, hence the added one.
        if (full() || !terminal_.fieldRules().filter(text_, c, index_ + 1)) return;
        text_.insert(text_.begin() + index_++, c);
        if (atEnd()) {
            terminal_.Write({&c, 1});
        } else {
            // Everything from the new character on has moved one place to the right and is written
            // again.
            Redraw(index_ - 1);
        }
    }

    void Redraw(int from, std::string_view tail = {}) {
        // Harmless text keeps one character for each byte, so an offset into text_ also fits the
        // shown text. The offset must not exceed the length, or substr throws.
        const std::string shown = terminal_.Harmless(text_).substr(static_cast<std::size_t>(from));
        terminal_.WriteAt(column_ + from, row_, shown + std::string(tail));
        PlaceCursor();
    }

    void PlaceCursor() { terminal_.GotoXY(column_ + index_, row_); }

    // A field that keeps the caller says why.
    void ShowRefusal(bool shown) {
        // The message line lies outside the field, so colour and cursor are both put back before
        // editing goes on.
        terminal_.SaveColor();
        if (shown) {
            terminal_.Bell();
            terminal_.ShowMessageLine(Lang_Text(kTextNotAccepted), false);
        } else {
            terminal_.ClearMessageLine();
        }
        terminal_.RestoreColor();
        PlaceCursor();
        refused_ = shown;
    }

    Terminal& terminal_;
    int column_;
    int row_;
    std::string& text_;
    int maxLength_;
    int index_;         // the characters before the cursor
    bool presetShown_;  // the text is what the field was given, and nothing has been typed yet
    bool refused_ = false;
};

}  // namespace

KeyCode Terminal::EditText(int column, int row, std::string& text, int maxLength, LetterCase letters) {
    SetCursorFollow(true);
    // The field is drawn in black on light gray, and the caller's own colours return afterwards.
    const TextAttr before = attribute();
    SetColor(kColorBlack, kColorLightGray);
    const KeyCode endKey = FieldEditor(*this, column, row, text, maxLength).EditField(letters);
    SetAttributeColors(before);
    return endKey;
}

std::string Terminal::InputText(int column, int row, int maxLength, std::string_view preset, LetterCase letters) {
    std::string text(preset);
    EditText(column, row, text, maxLength, letters);
    return text;
}

KeyCode Terminal::InputLong(int column, int row, int width, std::int32_t& value) {
    fieldRules_.filter = Inp_DigitFilter;
    // Zero is offered as an empty field, so the caller need not delete a 0 first.
    std::string text = value == 0 ? "" : Str_LongToText(value);
    const KeyCode endKey = EditText(column, row, text, width, LetterCase::AsTyped);
    value = Str_TextToLong(text);
    fieldRules_.filter = Inp_PrintableFilter;
    return endKey;
}

std::int32_t Terminal::InputNumber(int column, int row, int width, std::int32_t start) {
    InputLong(column, row, width, start);
    return start;
}

std::string Terminal::InputMasked(int maxLength, char mask, LetterCase letters) {
    fieldRules_.filter = Inp_PrintableFilter;
    std::string text;
    while (true) {
        const KeyCode key = Cased(ReadKey(), letters);
        // Esc and a lost session both give an empty text, which the calling code cannot tell from
        // Enter on an empty field.
        if (!Online() || key == kKeyEsc) return {};
        if (key == kKeyEnter) return Str_Trim(text);

        if (key == kKeyBackspace || key == kKeyRubOut) {
            // Without this check, rubbing out would run to the left of the field's start.
            if (text.empty()) continue;
            text.pop_back();
            RubOut(*this);
        } else if (Term_IsPrintable(key) && std::ssize(text) < maxLength) {
            text += static_cast<char>(key);
            // A blank as mask means no masking: the typed character itself is echoed.
            Write(std::string(1, mask == ' ' ? text.back() : mask));
        }
    }
}

KeyCode Terminal::CheckBox(int column, int row, bool& checked) {
    // Both coordinates are needed; if either is 0 the box appears at the cursor.
    if (column != 0 && row != 0) GotoXY(column, row);
    Write("[" + Str_FlagX(checked) + "]");
    // From behind the "]", two steps back put the cursor on the mark, where a toggle overwrites
    // it.
    CursorLeft(2);
    while (true) {
        KeyCode key = ReadKey();
        TranslateKey(key);
        if (sessionEnded_) return kKeyDown;
        if (IsEndKey(key)) return ReportedEndKey(key);
        if (key == ' ') {
            checked = !checked;
            Write(Str_FlagX(checked));
            CursorLeft();
        }
    }
}

void Terminal::WaitKeyPrompt(int column, int row) {
    ClearInputState();
    const std::string prompt = Lang_Text(kTextPressAKey);
    const int width = static_cast<int>(prompt.size());
    if (column == 0) column = WhereX();
    if (row == 0) row = WhereY();
    // Shifts a prompt that would run over the right edge: 20 characters at column 70 of 80 start
    // at 60 instead. One wider than the screen starts at column 1.
    if (column + width - 1 > columns()) column = std::max(columns() - width, 1);

    if (rip_) {
        rip_->CellButton({column, row, column + width - 1, row}, kKeyEnter, "", prompt, "\r");
    } else {
        WriteLineAt(column, row, prompt);
    }
    // Nobody has to answer: after the 30 seconds the program goes on without a key.
    if (WaitForKey(kPromptSeconds)) ReadKey();
}

// Polls without taking the key, so the calling code still has to read it. False means that the
// time ran out or the session ended.
bool Terminal::WaitForKey(int seconds) {
    TimerRec patience;
    Timer_StartSeconds(patience, seconds);
    while (!KeyPressed()) {
        if (sessionEnded_ || Timer_Expired(patience)) return false;
        // Gives the processor away between polls, so that waiting does not keep it busy.
        MTask_ReleaseSlice();
    }
    return true;
}

}  // namespace vlm
