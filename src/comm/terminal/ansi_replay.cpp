// Replays ANSI and AVATAR text on the local copy of the caller's screen.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "comm/terminal/screen_codes.h"
#include "comm/terminal/terminal.h"

namespace vlm {
namespace {

// An AVATAR pattern of 255 characters with its frame. Anything longer is no code that is worth waiting for.
constexpr std::size_t kLongestCode = 259;
// No complete item has the length 0, so it can stand for one whose end has not arrived.
constexpr std::size_t kIncomplete = 0;

// Bytes above 127 must not turn into negative counts or positions.
int ByteAt(std::string_view text, std::size_t index) { return static_cast<unsigned char>(text[index]); }

// Must name the same characters as the cases of PlayItem. One that is listed here alone would give
// a plain run of length 0, which counts as incomplete and stops the replay.
bool StartsCode(char c) {
    return c == kEscape || c == '\r' || c == '\n' || c == avatar::kClearScreen || c == avatar::kCommand ||
           c == avatar::kRepeat;
}

// The numbers of one escape sequence. Empty ones do not count.
struct Parameters {
    // The cap keeps long digit strings from overflowing: 65535 * 10 + 9 still fits an int, and
    // 99999 becomes 65535.
    static constexpr int kMaxValue = 65535;

    void AddDigit(char digit) {
        pending = std::min(pending * 10 + (digit - '0'), kMaxValue);
        hasDigits = true;
    }
    // Called at each separator and at the final letter. "5;;7" leaves the two values 5 and 7, and
    // values after the tenth are dropped.
    void Close() {
        if (hasDigits && count < values.size()) values[count++] = pending;
        pending = 0;
        hasDigits = false;
    }
    [[nodiscard]] int FirstOr(int fallback) const { return count == 0 ? fallback : values[0]; }

    std::array<int, 10> values{};
    std::size_t count = 0;
    int pending = 0;
    bool hasDigits = false;
};

TextAttr ApplyRendition(TextAttr attr, int parameter) {
    constexpr int kReset = 0, kBright = 1, kBlink = 5, kForegrounds = 30, kBackgrounds = 40, kColors = 8;
    // Replaces the whole attribute, so brightness and blinking end too.
    if (parameter == kReset) return kColorLightGray;
    if (parameter == kBright) return attr | kAttrBright;
    if (parameter == kBlink) return attr | kAttrBlink;
    if (parameter >= kForegrounds && parameter < kForegrounds + kColors) {
        // ANSI counts red as 1 and blue as 4, and the attribute has them the other way round: 31
        // gives 1, which becomes 4.
        return static_cast<TextAttr>((attr & ~kAttrHue) | Term_SwapRedBlue(parameter - kForegrounds));
    }
    if (parameter >= kBackgrounds && parameter < kBackgrounds + kColors) {
        return static_cast<TextAttr>((attr & ~kAttrBackground) | Term_SwapRedBlue(parameter - kBackgrounds) << 4);
    }
    return attr;
}

// The length of the AVATAR command at the start of the text, as far as the text tells.
std::size_t AvatarCommandLength(std::string_view text) {
    // While the text is too short to tell, the result is larger than the text, which PlayAvatar
    // takes as incomplete.
    if (text.size() < 2) return 2;
    switch (text[1]) {
        case avatar::kSetAttribute:
            return 3;
        case avatar::kGoto:
            return 4;
        case avatar::kClearArea:
            return 5;
        case avatar::kFillArea:
            return 6;
        case avatar::kRepeatPattern:
            // Two command bytes, the pattern's length, the pattern and the repeat count: a pattern
            // of 3 characters makes 7 bytes, the longest of 255 makes 259.
            return text.size() < 3 ? 3 : 4 + static_cast<std::size_t>(ByteAt(text, 2));
        // An unknown command is skipped with its two bytes.
        default:
            return 2;
    }
}

}  // namespace

// The Play functions take one item from the start of their text and return its length, or kIncomplete.
class AnsiReplay {
public:
    // While this object lives the terminal draws without sending, since ShowAnsiText sends the
    // same text raw. The destructor turns the output on again.
    explicit AnsiReplay(Terminal& terminal) : terminal_(terminal) { terminal_.outputSuppressed_ = true; }
    ~AnsiReplay() { terminal_.outputSuppressed_ = false; }
    // A copy's destructor would turn the output on while the replay is still running.
    AnsiReplay(const AnsiReplay&) = delete;
    AnsiReplay& operator=(const AnsiReplay&) = delete;

    // Returns how much of the text was complete.
    std::size_t Run(std::string_view text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const std::size_t length = PlayItem(text.substr(done));
            // The rest stays with the caller of Run, which offers it again from the start of the
            // item.
            if (length == kIncomplete) break;
            done += length;
        }
        return done;
    }

private:
    std::size_t PlayItem(std::string_view text) {
        switch (text[0]) {
            case '\r':
            case '\n':
                // CR and LF are played separately, each passing only its own half of the new line.
                terminal_.NewLine(text[0] == '\r', text[0] == '\n');
                return 1;
            case avatar::kClearScreen:
                terminal_.EraseScreen();
                return 1;
            case kEscape:
                return PlayEscape(text);
            case avatar::kCommand:
                return PlayAvatar(text);
            case avatar::kRepeat:
                // The code, the character and the count. A count of 0 writes nothing but still
                // takes three bytes.
                if (text.size() < 3) return kIncomplete;
                WriteWrapped(std::string(static_cast<std::size_t>(ByteAt(text, 2)), text[1]));
                return 3;
            default: {
                // The run holds at least one character, because the cases above have taken those
                // that start a code.
                const std::string_view plain(text.begin(), std::ranges::find_if(text, StartsCode));
                WriteWrapped(plain);
                return plain.size();
            }
        }
    }

    // Cuts the text at the right edge, so that no single Write goes past it. With 80 columns and
    // the cursor on 71, the first piece has 10 characters.
    void WriteWrapped(std::string_view text) {
        while (!text.empty()) {
            // At least 1, so the loop goes on even when the cursor stands beyond the last column.
            // A room of 0 would never use up the text.
            const int room = std::max(terminal_.columns() - terminal_.WhereX() + 1, 1);
            const std::string_view piece = text.substr(0, static_cast<std::size_t>(room));
            terminal_.Write(piece);
            text.remove_prefix(piece.size());
        }
    }

    std::size_t PlayEscape(std::string_view text) {
        if (text.size() < 2) return kIncomplete;
        // An escape without a bracket is dropped alone, and what follows is played as ordinary
        // text.
        if (text[1] != '[') return 1;

        Parameters parameters;
        for (std::size_t index = 2; index < text.size(); ++index) {
            const char c = text[index];
            if (c >= '0' && c <= '9') {
                parameters.AddDigit(c);
                continue;
            }
            // Reached on a separator as well as on the final character, so the last number is
            // closed before Execute reads it.
            parameters.Close();
            if (c != ';') {
                Execute(c, parameters);
                return index + 1;
            }
        }
        // The numbers read so far are lost with the local variable. The next attempt reads the
        // sequence again from its escape.
        return kIncomplete;
    }

    void Execute(char final, const Parameters& parameters) {
        // A command without a number counts as 1.
        const int count = parameters.FirstOr(1);
        switch (final) {
            case '@':
                // More insertions than columns would change nothing further, and the count can be
                // as high as 65535.
                for (int left = std::min(count, terminal_.columns()); left > 0; --left) terminal_.InsertChar();
                break;
            case 'P':
                for (int left = std::min(count, terminal_.columns()); left > 0; --left) terminal_.DeleteChar();
                break;
            case 'A':
                return terminal_.CursorUp(count);
            case 'B':
                return terminal_.CursorDown(count);
            case 'C':
                return terminal_.CursorRight(count);
            case 'D':
                return terminal_.CursorLeft(count);
            case 'E':
                return terminal_.NewLine();
            case 'H':
            case 'f':
                // The sequence gives the row first and GotoXY takes the column first: ESC[5;10H
                // goes to column 10 of row 5, and ESC[5H to column 1 of row 5. With more than two
                // numbers it is ignored.
                if (parameters.count <= 2) terminal_.GotoXY(parameters.count == 2 ? parameters.values[1] : 1, count);
                break;
            case 'J':
                return EraseDisplay(parameters);
            case 'K':
                // Only erasing to the end of the line is obeyed. The parts 1 and 2 do nothing.
                if (parameters.count <= 1 && parameters.FirstOr(0) == 0) terminal_.ClrEol();
                break;
            case 'm':
                return SetRendition(parameters);
            case 's':
                return terminal_.SaveCursor();
            case 'u':
                return terminal_.RestoreCursor();
            default:
                break;
        }
    }

    // Erasing a part of the screen leaves the caller's cursor where it is, so ours stays too.
    void EraseDisplay(const Parameters& parameters) {
        constexpr int kBelow = 0, kAbove = 1, kAll = 2;
        const int part = parameters.FirstOr(kBelow);
        const int row = terminal_.WhereY();
        if (part == kBelow && parameters.count <= 1) terminal_.BlankRows(row, terminal_.windowRows());
        if (part == kAbove) terminal_.BlankRows(1, row);
        if (part == kAll) terminal_.EraseScreen();
    }

    void SetRendition(const Parameters& parameters) {
        TextAttr attr = terminal_.attribute();
        // Applied from left to right, so a 0 cancels only what stands before it: in "1;0;31" the
        // brightness is gone and the red stays.
        for (std::size_t index = 0; index < parameters.count; ++index) {
            attr = ApplyRendition(attr, parameters.values[index]);
        }
        terminal_.SetAttributeColors(attr);
    }

    std::size_t PlayAvatar(std::string_view text) {
        const std::size_t length = AvatarCommandLength(text);
        // For a pattern the needed length is known only from the third byte, so it can grow
        // between two attempts.
        if (text.size() < length) return kIncomplete;
        // The arguments begin after the two command bytes, and the length check guarantees that
        // those read in ExecuteAvatar are there.
        ExecuteAvatar(text[1], text.substr(2, length - 2));
        return length;
    }

    void ExecuteAvatar(char command, std::string_view arguments) {
        switch (command) {
            case avatar::kSetAttribute:
                return SetAvatarColor(arguments[0]);
            case avatar::kBlink:
                return terminal_.SetColor(kColorKeep, kColorKeep, true);
            case avatar::kUp:
                return terminal_.CursorUp();
            case avatar::kDown:
                return terminal_.CursorDown();
            case avatar::kLeft:
                return terminal_.CursorLeft();
            case avatar::kRight:
                return terminal_.CursorRight();
            case avatar::kClearToEnd:
                return terminal_.ClrEol();
            case avatar::kGoto:
                // AVATAR sends the row before the column.
                return terminal_.GotoXY(ByteAt(arguments, 1), ByteAt(arguments, 0));
            case avatar::kClearArea:
                SetAvatarColor(arguments[0]);
                // The arguments are the attribute, the rows and the columns. kFillArea has the
                // filler as well, after the attribute.
                return FillArea(' ', ByteAt(arguments, 1), ByteAt(arguments, 2));
            case avatar::kFillArea:
                SetAvatarColor(arguments[0]);
                return FillArea(arguments[1], ByteAt(arguments, 2), ByteAt(arguments, 3));
            case avatar::kDeleteChar:
                return terminal_.DeleteChar();
            case avatar::kRepeatPattern:
                // The first argument is the pattern's length and the last the repeat count. For
                // "ab" three times they are 2, a, b and 3, and the pattern is the part between.
                for (int left = ByteAt(arguments, arguments.size() - 1); left > 0; --left) {
                    WriteWrapped(arguments.substr(1, arguments.size() - 2));
                }
                break;
            default:
                break;
        }
    }

    // The blink bit is masked out, so blinking comes from the command of its own.
    void SetAvatarColor(char attr) { terminal_.SetAttributeColors(static_cast<TextAttr>(attr & ~kAttrBlink)); }

    void FillArea(char filler, int rows, int columns) {
        LocalScreen& screen = terminal_;
        const int left = screen.WhereX();
        const int top = screen.WhereY();
        const std::string line(static_cast<std::size_t>(columns), filler);
        for (int row = top; row < top + rows; ++row) {
            screen.GotoXY(left, row);
            screen.Write(line);
        }
        // The cursor ends where it was, on the upper left corner of the area.
        screen.GotoXY(left, top);
    }

    Terminal& terminal_;
};

void Terminal::ShowAnsiText(std::string_view block) {
    // A code may be split between two blocks, so the new text joins what was left over from the
    // last one.
    heldText_ += block;
    // The replay object is a temporary that is gone at the end of this statement. The output is
    // therefore no longer suppressed when SendRaw is called.
    std::size_t complete = AnsiReplay(*this).Run(heldText_);
    // A rest of up to 259 bytes may still become a complete code and waits. A longer one is given
    // up: it is sent to the caller but not drawn here.
    if (heldText_.size() - complete > kLongestCode) complete = heldText_.size();
    SendRaw(std::string_view(heldText_).substr(0, complete));
    // Must come after the sending, which reads from this same string.
    heldText_.erase(0, complete);
}

}  // namespace vlm
