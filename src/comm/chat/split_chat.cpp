/*
 * Runs a chat in which each side types into its own half of the screen. SplitChat takes keys in
 * turn from a KeySource and hands them to the Half they belong to, which changes its lines in
 * memory and on the screen alike. The source hides whether the other side is the caller on the
 * line or another port reached through a pair of files. Both halves share one screen cursor, so it
 * has to be moved whenever the typing side changes. The chat ends through a quit key, and lost
 * lines and failed file access are turned into that key as well.
 */
#include "comm/chat/split_chat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "comm/chat/chat_common.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "foundation/startup/crash_report.h"
#include "foundation/util/dates.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr auto kTextHelp = TextId{23802};

// Control keys have the code of their letter less 0x40, so these four are Ctrl-G, Ctrl-L, Ctrl-R
// and Ctrl-Z.
constexpr KeyCode kKeyRing = 0x07;
constexpr KeyCode kKeyClear = 0x0C;
constexpr KeyCode kKeyRedraw = 0x12;
constexpr KeyCode kKeyQuit = 0x1A;

constexpr int kSysopChatRows = 23;
// Reached at 54 screen rows; a higher screen leaves rows unused.
constexpr int kMaxLinesPerHalf = 25;
constexpr int kRingMilliseconds = 100;
// Lets the other port read the last keys and close the file before it goes.
constexpr int kPartingMilliseconds = 2000;

std::string BlankLine() { return Str_Repeat(' ', kTerminalColumns); }

// One chatter's part of the screen.
class Half {
public:
    Half(Terminal& terminal, const ChatParty& party, int headerRow, int lineCount)
        : terminal_(terminal),
          party_(party),
          headerRow_(headerRow),
          lines_(static_cast<std::size_t>(lineCount), BlankLine()) {}

    [[nodiscard]] int lastRow() const { return headerRow_ + lineCount(); }

    void DrawHeader() { Chat_WriteHeader(terminal_, headerRow_, party_.port, party_.name); }

    void DrawLines() {
        int row = headerRow_;
        for (const std::string& text : lines_) terminal_.WriteAt(1, ++row, terminal_.Harmless(Str_TrimRight(text)));
    }

    void PlaceCursor() { terminal_.GotoXY(column_, headerRow_ + line_); }

    // The screen's cursor must stand at this half's.
    void Edit(KeyCode key) {
        // The cursor keys change only line_ and column_, within this half. HandleKey moves the
        // screen's cursor afterwards.
        switch (key) {
            case kKeyUp:
                line_ = std::max(line_ - 1, 1);
                break;
            case kKeyDown:
                line_ = std::min(line_ + 1, lineCount());
                break;
            case kKeyLeft:
                column_ = std::max(column_ - 1, 1);
                break;
            case kKeyRight:
                column_ = std::min(column_ + 1, kTerminalColumns);
                break;
            case kKeyBackspace:
                return RubOut();
            case kKeyClear:
                return Clear();
            case kKeyEnter:
                return StartLine("");
            default:
                if (Term_IsPrintable(key)) Type(static_cast<char>(key));
        }
    }

private:
    [[nodiscard]] int lineCount() const { return static_cast<int>(lines_.size()); }
    std::string& currentLine() { return lines_[static_cast<std::size_t>(line_ - 1)]; }
    char& currentCell() { return currentLine()[static_cast<std::size_t>(column_ - 1)]; }

    void RubOut() {
        // Rubbing out stops at the left edge and does not go back to the line above.
        if (column_ == 1) return;
        --column_;
        currentCell() = ' ';
        terminal_.Backspace();
        terminal_.Write(" ");
        terminal_.Backspace();
    }

    void Clear() {
        std::ranges::fill(lines_, BlankLine());
        column_ = line_ = 1;
        terminal_.ClearLines(headerRow_ + 1, lastRow());
    }

    // The other's keys come from outside. With the cell before, the one typed shows as it does in the whole line.
    void Type(char c) {
        currentCell() = c;
        // At column 5 the cells 4 and 5 go through Harmless together and just the result for cell
        // 5 is written. At column 1 there is no cell before, so one is taken.
        const auto cells = static_cast<std::size_t>(std::min(column_, 2));
        terminal_.Write(terminal_.Harmless(currentLine().substr(static_cast<std::size_t>(column_) - cells, cells))
                            .substr(cells - 1));
        if (column_ < kTerminalColumns) {
            ++column_;
        } else {
            Wrap();
        }
    }

    void Wrap() {
        std::string& text = currentLine();
        const std::size_t blank = text.rfind(' ');
        // A row without a blank cannot be broken. The cursor stays in the last column and the next
        // key replaces that cell.
        if (blank == std::string::npos) return;
        // At 80 columns, with the last blank at index 74, the five characters after it are carried
        // and typing goes on at column 6 of the next line. This must be a copy, because the next
        // statement cuts the row. A blank typed in the last column carries nothing.
        const std::string carried = text.substr(blank + 1);
        text = Str_PadRight(text.substr(0, blank), kTerminalColumns);
        terminal_.WriteLineAt(static_cast<int>(blank) + 1, headerRow_ + line_, "");
        // StartLine may erase the first line and shift the others, so the reference text must not
        // be used after it.
        StartLine(carried);
    }

    void StartLine(const std::string& carried) {
        if (line_ < lineCount()) {
            ++line_;
        } else {
            // On the last line the oldest one is dropped and the screen scrolls with it, which
            // keeps lines_ and the rows in step.
            lines_.erase(lines_.begin());
            lines_.push_back(BlankLine());
            terminal_.ScrollArea(headerRow_ + 1, lastRow(), ScrollDirection::Up);
        }
        // This overwrites the start of the line. What an earlier pass left further right stays in
        // place.
        currentLine().replace(0, carried.size(), carried);
        column_ = static_cast<int>(carried.size()) + 1;
        if (!carried.empty()) terminal_.WriteAt(1, headerRow_ + line_, terminal_.Harmless(carried));
    }

    Terminal& terminal_;
    ChatParty party_;
    int headerRow_;
    std::vector<std::string> lines_;
    int column_ = 1;
    int line_ = 1;
};

// Where the keys of the two sides come from. Neither call waits for a first key.
class KeySource {
public:
    // An empty result means that no key is there at the moment, not that the side has gone; that
    // is told by kKeyQuit.
    virtual ~KeySource() = default;
    virtual std::optional<KeyCode> LocalKey() = 0;
    virtual std::optional<KeyCode> RemoteKey() = 0;
};

class SplitChat {
public:
    // Four rows go to the time line, two headers and the help. With 25 rows each half gets 10
    // lines: headers on rows 2 and 13, text on 3 to 12 and 14 to 23, help on 24. The members must
    // stay declared in this order, since other_ is placed by own_ and both need linesPerHalf_.
    SplitChat(Terminal& terminal, const ChatParty& own, const ChatParty& other, int screenRows)
        : terminal_(terminal),
          linesPerHalf_(std::clamp((screenRows - 4) / 2, 1, kMaxLinesPerHalf)),
          own_(terminal, own, 2, linesPerHalf_),
          other_(terminal, other, own_.lastRow() + 1, linesPerHalf_) {}

    void Run(KeySource& keys) {
        DrawScreen();
        own_.PlaceCursor();
        while (!ended_) {
            const auto ownKey = keys.LocalKey();
            if (ownKey) HandleKey(*ownKey, own_);
            // HandleKey sets ended_ anew for nearly every key, so another key after the quit key
            // would revive the chat.
            const auto otherKey = ended_ ? std::nullopt : keys.RemoteKey();
            if (otherKey) HandleKey(*otherKey, other_);
            if (!ownKey && !otherKey) MTask_ReleaseSlice();
        }
    }

private:
    // Leaves the cursor away from both halves, so the caller has to place it before more is typed.
    void DrawScreen() {
        terminal_.ClearScreen();
        terminal_.ShowTimeLine("CHAT");
        own_.DrawHeader();
        other_.DrawHeader();
        const int helpRow = other_.lastRow() + 1;
        terminal_.SetColor(kColorWhite, kColorRed);
        terminal_.WriteMsgLineAt(1, helpRow, kTextHelp);
        if (terminal_.LocalMask()) terminal_.WriteMsgAt(kMaskNoticeColumn, helpRow, kTextScreenMasked);
        terminal_.SetColor(kColorWhite, kColorBlack);
        own_.DrawLines();
        other_.DrawLines();
    }

    void HandleKey(KeyCode key, Half& half) {
        // Between calls the cursor stands where the last half left it, so it needs moving only
        // when the other side types. Run sets this up for own_ at the start.
        if (lastWritten_ != &half) half.PlaceCursor();
        lastWritten_ = &half;
        if (key == kKeyRing) {
            platform::TheConsole().Bell();
            Timer_Delay(kRingMilliseconds);
            // Ringing returns early, so it reaches neither the text nor ended_.
            return;
        }
        if (key == kKeyRedraw) DrawScreen();
        ended_ = key == kKeyQuit || key == kKeyEsc;
        half.Edit(key);
        half.PlaceCursor();
    }

    Terminal& terminal_;
    int linesPerHalf_;
    Half own_;
    Half other_;
    const Half* lastWritten_ = &own_;
    bool ended_ = false;
};

// The sysop at the console, and the caller on the line.
class SysopKeys final : public KeySource {
public:
    explicit SysopKeys(Terminal& terminal) : terminal_(terminal) {}

    std::optional<KeyCode> LocalKey() override {
        // Checked on every turn, because a caller who has hung up sends no key that could end the
        // loop.
        if (!terminal_.Online()) return kKeyQuit;
        const auto key = platform::TheConsole().TakeKey();
        if (!key) return std::nullopt;
        return key->ascii == kKeyExtended ? Term_CursorKeyOf(ScanCode{key->scan}) : key->ascii;
    }

    std::optional<KeyCode> RemoteKey() override {
        if (!terminal_.RemoteKeyPressed()) return std::nullopt;
        KeyCode key = terminal_.RemoteReadKey();
        // Cursor keys of a remote terminal arrive as sequences that begin with Esc, so the rest
        // has to be looked at first.
        if (key == kKeyEsc) terminal_.TranslateKey(key);
        return key == kKeyQuit && !terminal_.board().globData.callerMayEndChat ? kKeyNone : key;
    }

private:
    Terminal& terminal_;
};

// Each of two ports appends its caller's keys to a file of its own, and reads the other's.
class PortKeys final : public KeySource {
public:
    PortKeys(Terminal& terminal, const std::string& ownName, const std::string& otherName)
        : terminal_(terminal), otherFile_(Dos_ResetNew(otherName)), ownFile_(Dos_ResetNew(ownName)) {}

    [[nodiscard]] bool isOpen() const { return otherFile_ && ownFile_; }

    // What a lost carrier sends, which ends the other side's chat too.
    void Part() { static_cast<void>(Dos_Write(ownFile_, BytesOf(kKeyQuit))); }

    std::optional<KeyCode> LocalKey() override {
        KeyCode key = terminal_.KeyPressed() ? Chat_ReadKey(terminal_) : kKeyNone;
        // A session that has ended counts as the quit key, which is then written below like any
        // other key.
        if (terminal_.sessionEnded()) key = kKeyQuit;
        if (key == kKeyNone) return std::nullopt;
        // The key goes to the file before this side acts on it, so the partner also gets the one
        // that ends the chat. If it cannot be written, this side leaves.
        return Dos_Write(ownFile_, BytesOf(key)) ? key : kKeyQuit;
    }

    std::optional<KeyCode> RemoteKey() override {
        // The partner's file grows with its typing; a position at the end means that nothing new
        // has come.
        if (otherFile_.position() >= Dos_FileSize(otherFile_)) return std::nullopt;
        KeyCode key = kKeyNone;
        return Dos_Read(otherFile_, BytesOf(key)) ? key : kKeyQuit;
    }

private:
    Terminal& terminal_;
    SharedFile otherFile_;
    SharedFile ownFile_;
};

std::string ExchangeFileName(const Board& board, int port) {
    // Port 3 writes to CHATSWAP.3. Nothing is put between directory and name, so portDir has to
    // bring its own closing backslash, and both ports must arrive at the same directory.
    return board.portData.portDir.str() + "CHATSWAP." + std::to_string(port);
}

void RunSysopChat(Terminal& terminal, SplitChat& chat) {
    terminal.SetLocalMask(false);
    const Seconds start = Date_Now();
    terminal.session().SetTimeFrozen(true);
    SysopKeys keys(terminal);
    {
        // The time is worked out when the guard asks for it, not here. The block ends the guard
        // before the ordinary grant below.
        const TimeBackOnResume timeBack(terminal.session(), [start] { return Date_Now() - start; });
        chat.Run(keys);
    }
    // Counted from before the freeze: a chat from second 100 to second 400 gives back 300.
    terminal.session().GrantTime(Date_Now() - start);
    terminal.session().SetTimeFrozen(false);
}

void RunPortChat(Terminal& terminal, SplitChat& chat, int ownPort, int otherPort, ExchangeFiles files) {
    // Set before Run, because DrawScreen shows the notice according to the mask.
    terminal.SetLocalMask(true);
    const std::string ownName = ExchangeFileName(terminal.board(), ownPort);
    const std::string otherName = ExchangeFileName(terminal.board(), otherPort);
    if (files == ExchangeFiles::DeleteFirst) {
        // Old keys would otherwise be read as the partner's typing, and an old quit key would end
        // the chat at once.
        Dos_Del(otherName);
        Dos_Del(ownName);
    }
    {
        // The block closes both files before the wait and the deletion. Inside it, parting is
        // declared after keys and so goes first, while the object it refers to still exists.
        PortKeys keys(terminal, ownName, otherName);
        if (!keys.isOpen()) return;
        // The session goes on at the prompt after a run-time error, so the other side must leave the chat as well.
        const CutWorkBooking parting([&keys] { keys.Part(); });
        chat.Run(keys);
    }
    Timer_Delay(kPartingMilliseconds);
    // Only the file this side has read is deleted. The partner still needs the other one and
    // removes it in the same way.
    Dos_Del(otherName);
}

}  // namespace

void Chat_SplitScreen(Terminal& terminal, const ChatParty& own, const ChatParty& other, int screenRows,
                      ExchangeFiles files) {
    SplitChat chat(terminal, own, other, screenRows);
    if (own.port == other.port) {
        RunSysopChat(terminal, chat);
    } else {
        RunPortChat(terminal, chat, own.port, other.port, files);
    }
    // Undoes the mask of a port chat, also when its files could not be opened.
    terminal.SetLocalMask(false);
}

void Chat_WithSysop(Terminal& terminal) {
    const int port = terminal.portNumber();
    // Giving both parties the same port is what selects the sysop's chat, where the files play no
    // part. The 23 rows make 9 lines per half.
    Chat_SplitScreen(terminal, {"SYSOP", port}, {terminal.session().user().name.str(), port}, kSysopChatRows,
                     ExchangeFiles::Keep);
}

}  // namespace vlm
