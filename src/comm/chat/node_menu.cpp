/*
 * Lists the ports and runs the menu by which a caller pages the sysop, chats with a port, enters
 * channels or sends a message. The menu loop draws the frame, waits for a choice while the list is
 * refreshed, carries the choice out and then shows the error it may have left pending. A request
 * to chat lives in two shared records: the asker's port number stands in the partner's
 * chatPartner, and the answer arrives in the asker's own chatRequest. Whoever asks must clear both
 * sides, whatever the outcome.
 */
#include "comm/chat/node_menu.h"

#include <string>

#include "comm/chat/channel_menu.h"
#include "comm/chat/chat_common.h"
#include "comm/chat/node_message.h"
#include "comm/chat/paging.h"
#include "comm/chat/split_chat.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/port_list.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/shared_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"

namespace vlm {
namespace {

constexpr auto kTextTitle = TextId{23801};
constexpr auto kTextColumnHeads = TextId{23807};
constexpr auto kTextSysopPresent = TextId{23808};
constexpr auto kTextSysopAway = TextId{23809};
constexpr auto kTextWaitingPort = TextId{23810};
constexpr auto kTextAsking = TextId{23816};
constexpr auto kTextDeclined = TextId{23818};
constexpr auto kActivityNodeMenu = TextId{23900};
constexpr auto kActivityChatting = TextId{23903};

// The codes follow the order of the items in Choose, starting at kKeyFirstChoice. An item that is
// added or moved there has to be added or moved here as well.
enum MenuItem : KeyCode { kPageSysop = kKeyFirstChoice, kChatWithPort, kChannels, kNodeMessage };

constexpr int kHeadsRow = 3;
constexpr int kSysopRow = 4;
constexpr int kListRefreshSeconds = 5;
// Lets the port that accepted clear the exchange files first.
constexpr int kAcceptedMilliseconds = 2000;

// The widths match the column heads: name at column 4, speed at 28, time at 35 and activity at 41.
// A waiting port has no caller, so its text runs on without columns. The line is cut to one row,
// as a longer one would spill into the next port's.
std::string PortLine(int port, const PortStatRec& status) {
    std::string line = Str_LongToZeroText(port, 2) + " ";
    if (status.state == PortState::Waiting) {
        line += Lang_Text(kTextWaitingPort) + " ";
    } else {
        line += Str_FixWidth(status.name, 23) + " " + Str_PadRight(Str_LongToText(status.speed), 7) +
                Chat_ClockText(status.since) + " ";
    }
    return Str_Left(line + PortStat_ActivityText(status), kTerminalColumns);
}

// A request that is gone without an answer, as when that caller has left, counts as refused.
ChatRequest AnswerOf(const Terminal& terminal, int port) {
    // In this order, because he answers before he clears the request.
    const auto target = PortStat_Read(terminal.board(), port);
    const auto own = PortStat_Read(terminal.board(), kOwnPort);
    // A record that cannot be read at the moment is no answer. The next look comes within a
    // second.
    if (!target || !own) return ChatRequest::Asking;
    const bool gone =
        !PortStat_HasCaller(terminal.board(), port, *target) || target->chatPartner != terminal.portNumber();
    // An answer already given stands even if the partner has cleared chatPartner since: Accepted
    // stays Accepted, and just an open Asking turns into Refused.
    return gone && own->chatRequest == ChatRequest::Asking ? ChatRequest::Refused : own->chatRequest;
}

// Stays Asking when the caller gives up or is gone.
ChatRequest AwaitAnswer(Terminal& terminal, int port) {
    while (true) {
        // The wait of one second also sets the pace of the loop. The answer is read once more
        // after Esc, so an acceptance that came in the same second still leads to the chat.
        const bool givenUp = (terminal.WaitForKey(1) && Chat_ReadKey(terminal) == kKeyEsc) || terminal.sessionEnded();
        const ChatRequest answer = AnswerOf(terminal, port);
        if (givenUp || answer != ChatRequest::Asking) return answer;
        Chat_ShowPorts(terminal);
    }
}

void WithdrawRequest(const Terminal& terminal, int port) {
    const int ownPort = terminal.portNumber();
    PortStat_Change(terminal.board(), port, [ownPort](PortStatRec& target) {
        // Another port may have placed its own request there meanwhile, and that one must stay.
        if (target.chatPartner == ownPort) target.chatPartner = 0;
    });
}

void ChatWithPort(Terminal& terminal, int row) {
    const UserRec& user = terminal.session().user();
    if (!user.mayChat) return Inp_SetErrorMsg(kTextMayNotChat);
    const int port = Chat_AskNumber(terminal, kTextAskChatPort, row);
    const auto partner = Chat_PlaceRequest(terminal, port);
    if (!partner) return;

    const Board& board = terminal.board();
    terminal.ShowMessage(MessageKind::Info, Lang_Text(kTextAsking, {std::to_string(terminal.portNumber()), *partner}),
                         row);
    PortStat_SetActivityMsg(board, kActivityAsking);
    const ChatRequest answer = AwaitAnswer(terminal, port);
    // Asking can come back here just when the caller gave up or is gone. The partner still has the
    // request in his record then, and it must be taken out.
    if (answer == ChatRequest::Asking) {
        WithdrawRequest(terminal, port);
    } else if (answer == ChatRequest::Accepted) {
        PortStat_SetActivityMsg(board, kActivityChatting, Log_Group(*partner));
        Timer_Delay(kAcceptedMilliseconds);
        Chat_SplitScreen(terminal, {user.name.str(), terminal.portNumber()}, {*partner, port}, terminal.callerRows(),
                         ExchangeFiles::Keep);
    } else {
        Inp_SetErrorMsg(kTextDeclined);
    }
    // Reached after all three outcomes, and it has to stay that way. A return placed above it
    // would leave an old answer in the record, and the port would look engaged.
    PortStat_Change(board, kOwnPort, [](PortStatRec& own) {
        own.chatPartner = 0;
        own.chatRequest = ChatRequest::None;
        own.activity = "";
    });
}

// Keeps the list of ports fresh until an item is chosen.
KeyCode Choose(Terminal& terminal, int row) {
    ChoiceMenu menu = Choice_Build(terminal, {.title = TextId{20000},
                                              .items = {TextId{23803}, TextId{23804}, TextId{23805}, TextId{23806}},
                                              .defaultItem = TextId{26418},
                                              .row = row});
    TimerRec refresh;
    while (!terminal.sessionEnded()) {
        // The timer has not been started on the first pass and counts as expired, so the list
        // appears at once.
        if (Timer_Expired(refresh)) {
            Chat_ShowPorts(terminal);
            Timer_StartSeconds(refresh, kListRefreshSeconds);
        }
        if (!terminal.WaitForKey(1)) continue;
        // HandleKey is given no key, so the key must be fetched first. The same key is then the
        // result, and the menu compares it with the MenuItem codes.
        terminal.GetKey();
        if (menu.HandleKey()) return terminal.lastKey();
    }
    // A lost session looks like Esc, so the menu ends without starting anything.
    return kKeyEsc;
}

}  // namespace

void Chat_DrawPortsFrame(Terminal& terminal, TextId title) {
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(title));
    terminal.UseColors(ColorRole::Title);
    terminal.WriteMsgLineAt(1, kHeadsRow, kTextColumnHeads);
}

void Chat_ShowPorts(Terminal& terminal) {
    const bool seesHidden = terminal.session().user().sysop;
    const int lastRow = terminal.callerRows() - 1;
    terminal.UseColors(ColorRole::Normal);
    // Scroll Lock on the local keyboard is the sysop's sign that he is there.
    terminal.WriteMsgLineAt(1, kSysopRow, ScrollLockOn() ? kTextSysopPresent : kTextSysopAway);
    int row = kSysopRow + 1;
    for (const auto& [port, status] : PortStat_List(terminal.board())) {
        // Ports beyond the last row are left out. With 24 rows the list runs from row 5 to 23,
        // which is room for 19 ports.
        if (status.inUse && (seesHidden || !status.hidden) && row <= lastRow) {
            // Names and activities come from other callers, so the whole line goes through
            // Harmless before it is shown.
            terminal.WriteLineAt(1, row++, terminal.Harmless(PortLine(port, status)));
        }
    }
    // The list may have been longer at the last refresh; its old lines would otherwise stay below
    // the new ones.
    terminal.ClearLines(row, lastRow);
}

void Chat_NodeMenu(Terminal& terminal) {
    if (!PortStat_Open(terminal.board())) return;

    const int row = terminal.callerRows();
    while (!terminal.sessionEnded()) {
        // Set again in each round, because the items put their own activity in its place.
        PortStat_SetActivityMsg(terminal.board(), kActivityNodeMenu);
        Chat_DrawPortsFrame(terminal, kTextTitle);
        switch (Choose(terminal, row)) {
            case kPageSysop:
                Chat_CallSysop(terminal, row);
                break;
            case kChatWithPort:
                ChatWithPort(terminal, row);
                break;
            case kChannels:
                Chat_ChannelMenu(terminal, row);
                break;
            case kNodeMessage:
                Chat_SendNodeMsg(terminal, 0, "", row);
                break;
            default:
                return;
        }
        terminal.ShowPendingError(row);
    }
}

}  // namespace vlm
