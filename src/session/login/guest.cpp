#include "session/login/guest.h"

#include "boardui/common/choice_lists.h"
#include "boardui/settings/user_settings.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kLogNoTemplate = TextId{24008};
constexpr auto kLogNoAccount = TextId{24009};
constexpr auto kLogGuestName = TextId{24010};
constexpr auto kAskEmulation = TextId{24105};
constexpr auto kAskCharset = TextId{24106};
constexpr auto kNameIntro = TextId{24107};
constexpr auto kAskName = TextId{24108};
constexpr auto kNameTaken = TextId{24109};
constexpr auto kAskLines = TextId{24110};
constexpr auto kAskPhone = TextId{24111};
constexpr auto kAskLanguage = TextId{24112};
constexpr auto kGuestRealName = TextId{25200};

constexpr int kUsualLines = 24;

std::string AccountName(const Board& board) {
    return Guest_Name(board) + "-" + Str_LongToText(board.portData.portNumber);
}

std::optional<UserRec> AccountFromTemplate(const Board& board, UserDb& users) {
    const std::string port = Str_LongToText(board.portData.portNumber);
    std::optional<UserRec> guest = User_Read(users, Guest_Name(board) + port);
    if (!guest) guest = User_Read(users, Guest_Name(board));
    if (!guest) return std::nullopt;

    const std::string realName = Lang_Text(kGuestRealName, {port});
    guest->dir = "";
    guest->name = AccountName(board);
    guest->realName = realName.empty() ? "Guest on Port: " + port : realName;
    guest->newSince = guest->lastLogin = guest->created = Date_Now();
    guest->minutesToday = 0;
    guest->sysop = false;
    return guest;
}

void NewPage(Terminal& terminal) {
    terminal.ClearScreen();
    // Not every terminal takes the cursor home when it clears the screen.
    terminal.GotoXY(1, 1);
    terminal.SetColor(kColorWhite, kColorBlack);
}

// Gives the row on which the list of choices begins.
int Introduce(Terminal& terminal, TextId text) {
    terminal.WriteMsg(text);
    return terminal.WhereY() + 2;
}

void AskTerminal(Terminal& terminal, UserRec& guest) {
    NewPage(terminal);
    if (const auto language = Choose_Language(terminal, Introduce(terminal, kAskLanguage))) {
        guest.language = *language;
        // A language that cannot be opened is logged, and its texts name their numbers.
        if (*language != terminal.board().globData.defaultLanguage)
            static_cast<void>(Lang_Open(terminal.board(), *language));
    }
    terminal.NewLine();
    terminal.NewLine();
    guest.emulation = Choose_Emulation(terminal, Introduce(terminal, kAskEmulation)).value_or(guest.emulation);
    terminal.NewLine();
    NewPage(terminal);
    guest.charset = Choose_Charset(terminal, Introduce(terminal, kAskCharset)).value_or(guest.charset);
}

void AskName(Terminal& terminal, UserDb& users) {
    std::string name;
    terminal.NewLine();
    while (terminal.Online()) {
        terminal.NewLine();
        terminal.WriteMsg(kNameIntro);
        terminal.NewLine();
        terminal.WriteMsg(kAskName);
        name = terminal.InputText(0, 0, decltype(UserRec::realName)::kCapacity, {}, LetterCase::AsTyped);
        if (!User_ExistsRealName(users, name)) break;
        terminal.NewLine();
        terminal.NewLine();
        terminal.WriteMsg(kNameTaken);
    }
    Lang_LogText(kLogGuestName, {name}, 1, LogCategory::Login);
}

// The number that the count-down leaves on the top row is the length of the caller's screen.
void AskScreenLines(Terminal& terminal, UserRec& guest) {
    terminal.NewLine();
    for (int number = kMostScreenLines; number >= 3; --number) {
        terminal.Write(Str_LongToText(number));
        terminal.NewLine();
    }
    terminal.NewLine();
    terminal.WriteMsg(kAskLines);
    const std::int32_t lines = terminal.InputNumber(0, 0, 2, kUsualLines);
    if (lines >= kFewestScreenLines && lines <= kMostScreenLines) guest.screenLines = lines;
    if (guest.emulation == static_cast<int>(Emulation::Rip) && lines > kMostRipScreenLines)
        guest.screenLines = kMostRipScreenLines;
}

// The board's country code takes the place of the leading 0.
void AskPhone(Terminal& terminal, UserRec& guest) {
    constexpr int kLength = decltype(UserRec::dataPhone)::kCapacity;
    terminal.NewLine();
    terminal.WriteMsg(kAskPhone);
    const std::string typed = terminal.InputText(0, 0, kLength, {}, LetterCase::AsTyped);
    const std::string_view prefix = terminal.board().globData.phonePrefix;
    guest.dataPhone = Str_Left(prefix, Str_Pos("-", prefix)) + Str_Copy(typed, 2, kLength);
}

}  // namespace

std::string Guest_Name(const Board& board) {
    return board.globData.guestName.empty() ? "GAST" : Str_Upper(board.globData.guestName);
}

bool Guest_IsAccountName(const Board& board, std::string_view name) {
    const std::string prefix = Guest_Name(board) + "-";
    return Str_StartsWithNoCase(name, prefix) && Str_AllDigits(name.substr(prefix.size()));
}

void Session_DeleteGuest(Session& session) {
    UserDb& users = *session.databases().users;
    // The database logs a failure, and the next guest's log-in tries again.
    if (const auto guest = User_Read(users, AccountName(session.board())))
        static_cast<void>(User_Delete(users, *guest));
}

std::optional<std::string> Session_Guest(Session& session) {
    const Board& board = session.board();
    Terminal& terminal = session.terminal();
    UserDb& users = *session.databases().users;
    // An earlier attempt of this call may have left one.
    Session_DeleteGuest(session);
    std::optional<UserRec> guest = AccountFromTemplate(board, users);
    if (!guest) {
        Lang_LogText(kLogNoTemplate, {Guest_Name(board)}, 0, LogCategory::Login);
        return std::nullopt;
    }
    AskTerminal(terminal, *guest);
    if (board.globData.checkGuestName) AskName(terminal, users);
    AskScreenLines(terminal, *guest);
    AskPhone(terminal, *guest);
    if (!terminal.Online()) return std::nullopt;
    if (User_Add(users, *guest)) return guest->name.str();
    Lang_LogText(kLogNoAccount, {guest->name}, 0, LogCategory::Login);
    return std::nullopt;
}

}  // namespace vlm
