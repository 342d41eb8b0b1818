/*
 * Calls the sysop to the console and leads into the chat when he answers. The caller's right, the
 * hours and the number of pages are checked first, then a reason is found, and the page is counted
 * before the ringing starts. The ringing ends in one of three ways, and just an answer opens the
 * chat.
 */
#include "comm/chat/paging.h"

#include <string>

#include "comm/chat/chat_common.h"
#include "comm/chat/split_chat.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/screen.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr auto kTextAskReason = TextId{23811};
constexpr auto kTextNoReason = TextId{23812};
constexpr auto kTextTooManyPages = TextId{23813};
constexpr auto kTextOutsideHours = TextId{23814};
constexpr auto kActivityWithSysop = TextId{23901};
constexpr auto kLogPaged = TextId{24002};
constexpr auto kLogAnswered = TextId{24003};
constexpr auto kLogNotAnswered = TextId{24004};
constexpr auto kTextTitle = TextId{24300};
constexpr auto kTextCaller = TextId{24301};
constexpr auto kTextSysopPresent = TextId{24302};
constexpr auto kTextSysopAway = TextId{24303};
constexpr auto kTextRinging = TextId{24304};
constexpr auto kTextSilent = TextId{24305};
constexpr auto kTextHowToStop = TextId{24306};
constexpr auto kTextReason = TextId{24307};
constexpr auto kTextNoAnswer = TextId{24308};

constexpr int kMaxReason = 60;
// Each round writes one dot, so the dots stay within one row of 80 columns. At half a second a
// round the sysop has about 39.5 seconds to answer.
constexpr int kRounds = 79;
constexpr int kRoundMilliseconds = 500;
constexpr int kNoAnswerMilliseconds = 4000;

enum class PageOutcome { Answered, Stopped, NoAnswer };

void LogPage(TextId text, std::string_view arguments = "") { Lang_LogText(text, arguments, 1, LogCategory::Bbs); }

void DrawPagingScreen(Terminal& terminal, std::string_view callerName, std::string_view reason) {
    // Looked up once, so that both lines and the file shown agree. Ring looks again in every
    // round, and the bell follows the key if the sysop turns it on or off meanwhile.
    const bool present = ScrollLockOn();
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(kTextTitle));
    terminal.UseColors(ColorRole::Title);
    terminal.WriteMsgLineAt(1, 2, present ? kTextSysopPresent : kTextSysopAway);
    terminal.WriteMsgLineAt(1, 3, present ? kTextRinging : kTextSilent);
    terminal.WriteLineAt(1, 4, Lang_Text(kTextCaller, {Str_Left(callerName, kMaxChatName)}));
    terminal.WriteLineAt(1, 5, Lang_Text(kTextReason).append(reason));
    terminal.ShowMsgNum(MessageKind::Question, kTextHowToStop, "", terminal.callerRows());
    terminal.ShowFile(present ? "CHAT_ON" : "CHAT_OFF");
    terminal.UseColors(ColorRole::Normal);
    // The dots run along the row above the prompt, so the cursor must be put there after the file
    // is shown.
    terminal.GotoXY(1, terminal.callerRows() - 1);
}

PageOutcome Ring(Terminal& terminal) {
    for (int round = 0; round < kRounds; ++round) {
        if (ScrollLockOn()) platform::TheConsole().Bell();
        Timer_Delay(kRoundMilliseconds);
        terminal.Write(".");
        // Comes before the look at the console, so a key pressed there does not open a chat with a
        // caller who is gone.
        if (!terminal.Online()) return PageOutcome::Stopped;
        // The key is taken out of the buffer and does not turn up as the first letter of the chat.
        if (platform::TheConsole().TakeKey()) return PageOutcome::Answered;
        // Any other key of the caller is read and dropped, so it neither stops the page nor waits
        // for the chat.
        if (terminal.RemoteKeyPressed() && terminal.RemoteReadKey() == kKeyEsc) return PageOutcome::Stopped;
    }
    return PageOutcome::NoAnswer;
}

void ShowNoAnswer(Terminal& terminal) {
    // The plain text at column 30 of row 13 is the substitute when the file cannot be shown.
    if (!terminal.ShowFile("CHAT_NOT")) {
        terminal.SetColor(terminal.color(ColorRole::Emphasis), kColorKeep);
        terminal.WriteMsgAt(30, 13, kTextNoAnswer);
    }
    Timer_Delay(kNoAnswerMilliseconds);
}

// Leaves the reason as the pending error.
bool MayPageNow(const Terminal& terminal) {
    const UserRec& user = terminal.session().user();
    if (!user.mayChat) {
        Inp_SetErrorMsg(kTextMayNotChat);
        return false;
    }
    // The sysop himself is bound by neither hours nor count, but the right to chat is asked of him
    // too.
    if (user.sysop) return true;

    const GlobDataRec& settings = terminal.board().globData;
    // Days count from 1 and the tables from 0: day 7 uses entry 6.
    const auto today = static_cast<std::size_t>(Date_DayOfWeek(Date_Now()) - 1);
    const Seconds start = settings.chatStart[today];
    const Seconds end = settings.chatEnd[today];
    // Both ends belong to the hours. With 19:00 to 20:00, a page at exactly 20:00:00 still rings.
    if (const Seconds now = Date_NowTimeOfDay(); now < start || now > end) {
        Inp_SetErrorMsg(kTextOutsideHours, Date_SecsToTimeText(start) + " " + Date_SecsToTimeText(end));
        return false;
    }
    // Compares the pages made before this one. With a limit of 1 the first call finds 0 and
    // passes, the second finds 1 and is refused.
    if (terminal.session().pageCount() >= settings.maxPages) {
        Inp_SetErrorMsg(kTextTooManyPages, std::to_string(settings.maxPages));
        return false;
    }
    return true;
}

}  // namespace

bool Chat_PageSysop(Terminal& terminal, std::string_view callerName, std::string_view reason) {
    LogPage(kLogPaged, Date_NowTimeText());
    // A box without a console, such as one that serves telnet calls in the background, has nobody to answer.
    const bool mayAnswer = terminal.settings().sysopMayAnswer;
    if (mayAnswer) {
        DrawPagingScreen(terminal, callerName, reason);
    } else {
        terminal.ClearScreen();
        terminal.ShowTimeLine(Lang_Text(kTextTitle));
    }
    const PageOutcome outcome = mayAnswer ? Ring(terminal) : PageOutcome::NoAnswer;
    // A page that the caller stopped is logged as not answered as well, but the notice below is
    // spared him, since he ended it himself.
    LogPage(outcome == PageOutcome::Answered ? kLogAnswered : kLogNotAnswered);
    if (outcome == PageOutcome::NoAnswer) ShowNoAnswer(terminal);
    return outcome == PageOutcome::Answered;
}

void Chat_CallSysop(Terminal& terminal, int row) {
    if (!MayPageNow(terminal)) return;

    const Board& board = terminal.board();
    PortStat_SetActivityMsg(board, kActivityAsking);
    const std::string reason = board.globData.askPageReason
                                   ? terminal.AskTextMsg(kTextAskReason, "", "", kMaxReason, LetterCase::AsTyped, row)
                                   : Lang_Text(kTextNoReason);
    // An empty reason calls the page off before it is logged or counted.
    if (reason.empty()) return;

    // Counted before the ringing, so a page that is stopped with Esc uses up one of the day's
    // allowance or session's limit just as an unanswered one does.
    terminal.session().CountPage();
    PortStat_SetActivityMsg(board, kActivityWithSysop);
    if (Chat_PageSysop(terminal, terminal.session().user().name, reason)) Chat_WithSysop(terminal);
}

}  // namespace vlm
