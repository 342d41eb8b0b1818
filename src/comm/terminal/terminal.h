// The one object through which a session talks to its caller. Everything is done twice: on the line, in the caller's
// emulation, and on the local copy of the caller's screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "comm/terminal/colors.h"
#include "comm/terminal/emulation.h"
#include "comm/terminal/harmless.h"
#include "comm/terminal/keys.h"
#include "comm/terminal/local_screen.h"
#include "comm/terminal/rip_display.h"
#include "comm/terminal/terminal_session.h"
#include "comm/terminal/validators.h"
#include "foundation/lang/text_id.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"

namespace vlm {

struct Board;
class LinePort;

enum class MessageKind : std::uint8_t {
    Info,
    Question,
    Error,  // blinks and waits for a key
    Normal,
    MenuTitle,
    Notice,
};

// The items of the three-way choice, in their order.
enum class Answer : std::uint8_t { Yes, No, Cancel };

enum class LetterCase : bool { AsTyped, Upper };
enum class ScrollDirection : bool { Down, Up };

constexpr CharTable Term_IdentityTable() {
    CharTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = static_cast<char>(code);
    return table;
}

// The width that the screens of the box are laid out for.
inline constexpr int kTerminalColumns = 80;

// What the box and the session set from their options and the caller's record.
struct TerminalSettings {
    RipFactory ripFactory;
    bool localRip = true;        // a RIP caller's picture is drawn on the console, in place of the text copy
    bool sysopMayAnswer = true;  // someone can see the console and type: a page rings there
    ColorTable colors = kDefaultColors;
    CharTable outputTable = Term_IdentityTable();
    CharTable inputTable = Term_IdentityTable();
    bool noBlink = true;
    bool cursorCache = true;  // GotoXY skips a move to where the cursor is

    bool timingOff = false;              // no time-left check and no inactivity warning
    std::int32_t inactivityLimit = 300;  // seconds without a key until the session ends
    std::int32_t outputLimit = 60;       // seconds that the send buffer may stay full
    bool timeDisplayOn = true;
    std::int32_t timeDisplayInterval = 20;

    int userRow = 21;
    int inputRow = 22;
    int messageRow = 23;
    int hotKeyRow = 24;

    void PlaceFixedRows(int screenLines) {
        userRow = screenLines - 4;
        inputRow = screenLines - 3;
        messageRow = screenLines - 2;
        hotKeyRow = screenLines - 1;
    }
};

// Columns and rows count from 1. Every wait stops once the session has ended, and so must every loop around one.
//
// Its members are defined by theme: each group below names its file in this folder. The first group, the session,
// the emulation and the carrier, lives in terminal.cpp, and so do the private helpers of the line.
class Terminal : public LocalScreen {
public:
    // The arguments must outlive the terminal, and the line stays open that long.
    Terminal(LinePort& line, TerminalSession& session);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    [[nodiscard]] Board& board() const;
    [[nodiscard]] LinePort& line() const { return line_; }
    [[nodiscard]] TerminalSession& session() const { return session_; }
    [[nodiscard]] TerminalSettings& settings() { return settings_; }
    [[nodiscard]] const TerminalSettings& settings() const { return settings_; }
    [[nodiscard]] FieldRules& fieldRules() { return fieldRules_; }
    // The number by which the callers and the other ports know this one.
    [[nodiscard]] int portNumber() const;
    // The caller sits at the console: nothing is sent, and there is no carrier to lose.
    [[nodiscard]] bool isLocal() const;
    // The screen length of the caller's record; screenRows() is the console's.
    [[nodiscard]] int callerRows() const;

    // Falls back to ANSI when the RIP screen cannot be made.
    void SetEmulation(Emulation emulation);
    [[nodiscard]] Emulation emulation() const { return emulation_; }
    // Null unless the emulation is RIP.
    [[nodiscard]] RipDisplay* rip() const { return rip_.get(); }
    [[nodiscard]] bool drawsLocalRip() const { return rip_ && settings_.localRip; }
    // Outside text made safe for this caller's terminal (Term_Harmless): write nothing from outside without it.
    [[nodiscard]] std::string Harmless(std::string_view text) const {
        return Term_Harmless(text, emulation_, settings_.outputTable);
    }
    // Set while codes are replayed on the local copy only.
    [[nodiscard]] bool outputSuppressed() const { return outputSuppressed_; }

    // The caller is gone: lost carrier, a time limit, or the sysop.
    [[nodiscard]] bool sessionEnded() const { return sessionEnded_; }
    void EndSession() { sessionEnded_ = true; }
    // For a farewell after a time limit. Without a carrier the session ends again at the next check.
    void ContinueSession() { sessionEnded_ = false; }
    // Checks the carrier, and tells whether the session goes on.
    bool Online();

    // Set by every clear of the screen, and by whoever else spoils it; reset by whoever has redrawn it.
    [[nodiscard]] bool screenCleared() const { return screenCleared_; }
    void SetScreenCleared(bool cleared) { screenCleared_ = cleared; }

    // Text: output.cpp (SendRaw: terminal.cpp).

    // To the caller only. Ends the session when the carrier is lost or the line takes nothing for too long.
    void SendRaw(std::string_view text);
    void Write(std::string_view text);
    void WriteAt(int column, int row, std::string_view text);
    // Clears the rest of the row first.
    void WriteLineAt(int column, int row, std::string_view text);
    void WriteMsg(TextId text, std::string_view arguments = {});
    void WriteMsgAt(int column, int row, TextId text, std::string_view arguments = {});
    void WriteMsgLineAt(int column, int row, TextId text, std::string_view arguments = {});
    void WriteYesNo(bool yes);
    void NewLine(bool carriageReturn = true, bool lineFeed = true);
    void Backspace();
    void Bell();
    // One column of a bar chart, in half rows.
    void DrawBar(int column, int bottomRow, int halfRows);

    // Cursor: output.cpp.

    void GotoXY(int column, int row);
    void CursorLeft(int count = 1);
    void CursorRight(int count = 1);
    void CursorUp(int count = 1);
    void CursorDown(int count = 1);
    [[nodiscard]] int WhereX() const;
    [[nodiscard]] int WhereY() const;
    void SaveCursor();
    void RestoreCursor();

    // Colour: output.cpp.

    // kColorKeep leaves a colour as it is.
    void SetColor(int foreground, int background, bool blink = false);
    [[nodiscard]] int color(ColorRole role) const;
    // A foreground role on the background role that follows it.
    void UseColors(ColorRole pair, bool blink = false);
    void UseColors(ColorRole foreground, ColorRole background);
    void SaveColor();
    void RestoreColor();

    // Clearing and scrolling: output.cpp (SetLocalMask: terminal.cpp).

    void ClrEol();
    // Sets the normal colours, then erases.
    void ClearScreen();
    void EraseScreen();
    void ClearLines(int firstRow, int lastRow);
    // Move the cursor before writing again.
    void ScrollArea(int top, int bottom, ScrollDirection direction);
    void InsertChar();
    void DeleteChar();

    // The local copy shows dots for text. Ignored on a local session, for a caller who is never masked, and for the
    // sysop.
    void SetLocalMask(bool on);
    [[nodiscard]] bool LocalMask() const { return masked(); }

    // Prepared screens: display_file.cpp; ShowAnsiText: ansi_replay.cpp.

    // Finds the file that suits the caller's language and emulation. False when there is none or it cannot be opened.
    bool ShowFile(std::string_view name, bool waitForKey = false);
    // Sends a block of ANSI or AVATAR text and replays it locally. A code cut by the block's end waits for the next.
    void ShowAnsiText(std::string_view block);
    void ResetAnsiState() { heldText_.clear(); }

    // Keys: key_input.cpp (WaitForKey: field_editor.cpp); the sysop's function keys: sysop_keys.cpp.

    // Waits for a key of the caller or the sysop. kKeyNone when the session ends or a sysop key was used up.
    KeyCode ReadKey();
    KeyCode RemoteReadKey();
    // The console's keyboard, with the sysop's function keys.
    KeyCode LocalReadKey();
    // Folds a cursor key, reading the rest of it, to kKeyUp, kKeyDown, kKeyLeft or kKeyRight. True when it was one.
    bool TranslateKey(KeyCode& key);
    // Reads and folds a key, which becomes the last key.
    KeyCode GetKey();
    // What follows kKeyExtended. A reader that does not ask for it never gets it: a console key without a meaning
    // of its own types nothing at any prompt.
    KeyCode ReadScanCode();
    // Also refreshes the time line, and checks the time left and the carrier.
    [[nodiscard]] bool KeyPressed();
    // Waits that long at most for KeyPressed, and leaves the key unread.
    [[nodiscard]] bool WaitForKey(int seconds);
    // Leaves out the console's keyboard.
    [[nodiscard]] bool RemoteKeyPressed();
    [[nodiscard]] static bool LocalKeyPressed();
    [[nodiscard]] bool MouseKeyReady() const;
    // These keys are read before anything that is typed.
    void StuffKeys(std::string_view keys);
    void StuffKey(KeyCode key);
    void ClearTypeAhead() {
        typeAhead_.clear();
        DropUnreadScanCode();
    }
    [[nodiscard]] KeyCode lastKey() const { return lastKey_; }
    void SetLastKey(KeyCode key) { lastKey_ = key; }
    // Forgets the last key and the command input line.
    void ClearInputState();

    // Fields: field_editor.cpp (AskChoice3: screen_lines.cpp). Column 0 and row 0 mean the cursor's. An end key is
    // kKeyUp, kKeyEsc or, for all others, kKeyDown. A text comes back empty when the session ends.

    KeyCode EditText(int column, int row, std::string& text, int maxLength, LetterCase letters);
    std::string InputText(int column, int row, int maxLength, std::string_view preset, LetterCase letters);
    KeyCode InputLong(int column, int row, int width, std::int32_t& value);
    std::int32_t InputNumber(int column, int row, int width, std::int32_t start);
    // At the cursor. A blank as the mask echoes the keys themselves. Esc gives the empty text.
    std::string InputMasked(int maxLength, char mask, LetterCase letters);
    KeyCode CheckBox(int column, int row, bool& checked);
    // Gives up after 30 seconds.
    void WaitKeyPrompt(int column, int row);
    Answer AskChoice3(int column, int row, Answer preset);

    // Questions and messages, each on a row of its own: screen_lines.cpp.

    // Nothing is shown for a value that is no MessageKind.
    void ShowMessage(MessageKind kind, std::string_view text, int row);
    void ShowMsgNum(MessageKind kind, TextId text, std::string_view arguments, int row);
    void ShowMessageLine(std::string_view text, bool blink);
    void ClearMessageLine();
    void ShowPendingError(int row);
    std::string AskTextMsg(TextId question, std::string_view arguments, std::string_view preset, int maxLength,
                           LetterCase letters, int row);
    std::int32_t AskNumberMsg(TextId question, std::string_view arguments, int width, std::int32_t start, int row);
    Answer AskChoice3Msg(TextId question, std::string_view arguments, Answer preset, int row);

    // The fixed lines of the caller's screen: the time line, the time left and the inactivity check in
    // session_timing.cpp, the user and hot-key lines in screen_lines.cpp.

    void ShowTimeLine(std::string_view text);
    void ShowTimeLines(std::string_view text, std::string_view secondRow);
    void TimeLeft();
    void InactivityCheck();
    void UpdateUserLine();
    // For a new caller: the next update does not wait for its time.
    void ExpireUserLine() { userLineTimer_ = {}; }
    void ShowUserLine();
    void ShowHotKeyLine();

    // The command input line, through which the windows hand a command to the script: screen_lines.cpp.

    [[nodiscard]] const std::string& inputLine() const { return inputLine_; }
    // Cut to 80 characters.
    void SetInputLine(std::string_view text);
    void SetPrompt(std::string_view prompt);
    void ShowInputLine();
    void ClearInputLine();
    // Applies the last key to the line, then polls for node messages.
    void EditInputLine();

private:
    friend class AnsiReplay;
    class Interruption;

    enum class StatusMode : std::uint8_t { Off, Machine, Caller, Account };

    [[nodiscard]] bool speaksAnsi() const;
    [[nodiscard]] bool speaksAvatar() const;
    [[nodiscard]] bool WaitForRoom();
    void MoveCursor(int count, int columnStep, int rowStep, char ansiFinal, char avatarCommand);
    void SetAttributeColors(TextAttr attr);
    void OpenRipTextWindow(int fontSize);
    [[nodiscard]] std::string FindDisplayFile(std::string_view name) const;
    [[nodiscard]] bool SendDisplayFile(const std::string& path);

    [[nodiscard]] std::optional<KeyCode> TakeTypeAhead();
    [[nodiscard]] KeyCode NoKey();
    void UnreadKey(KeyCode key);
    // Of a console key that the reader gets as kKeyExtended.
    void UnreadScanCode(KeyCode scanCode);
    // The reader went on without asking for the scan code of a console key. Whether there was one.
    bool DropUnreadScanCode();
    [[nodiscard]] bool LineCharReady() const;
    [[nodiscard]] bool PollMouse();
    [[nodiscard]] bool TranslateScanCode(KeyCode& key);
    [[nodiscard]] bool TranslateEscape(KeyCode& key);
    void WriteWarning(TextId text);
    void StartInactivityTimer();
    [[nodiscard]] bool InactivityLimitReached();

    [[nodiscard]] int inputColumn() const;
    void ApplyKeyToInputLine();

    [[nodiscard]] KeyCode HandleSysopKey(KeyCode scanCode);
    void SetStatusMode(StatusMode mode, int rows);
    void GrantMinutes(int minutes);
    void ShowStatusLines();
    void ShowStatusRow(int rowsAboveBottom, std::string_view text) const;

    LinePort& line_;
    TerminalSession& session_;
    TerminalSettings settings_;
    FieldRules fieldRules_;

    Emulation emulation_ = Emulation::Ansi;
    bool sessionEnded_ = false;
    bool carrierLost_ = false;
    bool outputSuppressed_ = false;
    bool screenCleared_ = false;
    int keptColumn_ = 1;
    int keptRow_ = 1;
    TextAttr keptAttribute_ = 0;
    std::string heldText_;

    std::string typeAhead_;
    // The scan code of the console key that was just read as kKeyExtended. It goes before the type-ahead to the
    // reader who asks for it at once (ReadScanCode), and is dropped at any other read.
    std::optional<KeyCode> consoleScanCode_;
    KeyCode lastKey_ = kKeyNone;
    int noKeysAfterEnd_ = 0;
    TimerRec inactivityTimer_;
    bool inactivityWarningDue_ = false;
    TimerRec timeDisplayTimer_;

    std::string prompt_ = ">>:";
    std::string inputLine_;
    std::string shownInputLine_;
    std::string userLine_;
    TimerRec userLineTimer_;
    StatusMode statusMode_ = StatusMode::Off;
    TimerRec statusTimer_;

    // Last, because it may still use the terminal while it is destroyed.
    std::unique_ptr<RipDisplay> rip_;
};

}  // namespace vlm
