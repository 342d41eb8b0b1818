/*
 * Brings the caller what other ports have left for him, and takes him into a chat when he agrees
 * to one. NodeMsg_Poll drives it: once its timer has run out it offers the new lines of the
 * message file, then reads the port's own status record, and by that ends the session, answers a
 * request to chat or answers an invitation to a channel. The session record keeps both the timer
 * and how far the message file has been read. An answered request is cleared from the status
 * record, or the next poll would put the same question again.
 */
#include "session/node_poll.h"

#include <optional>
#include <string>

#include "comm/chat/channel_menu.h"
#include "comm/chat/node_message.h"
#include "comm/chat/split_chat.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/numbers.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kAskChat = TextId{23828};
constexpr auto kChattingWith = TextId{23903};
constexpr auto kAskReadMessages = TextId{24207};

constexpr int kPollSeconds = 3;
constexpr int kDropPauseMs = 5000;

std::string MessageFile(const Session& session) {
    return NodeMsg_FileName(session.board(), session.board().portData.portNumber);
}

bool NodeMsg_Pending(const Session& session) {
    // What lies behind the saved position is unread: with 120 saved and a file of 160 bytes, 40
    // bytes are still to come.
    return Dos_FilesSize(MessageFile(session)) > session.record().nodeMessagePosition;
}

// Saves the position behind the line before anybody sees it, so no line comes up twice. Null when
// nothing is new or the file does not open.
std::optional<std::string> NodeMsg_ReadLine(Session& session) {
    CachedFile file;
    if (!NodeMsg_Pending(session) || !file.Open(MessageFile(session), {.readOnly = true})) return std::nullopt;
    file.C_Seek(session.record().nodeMessagePosition);
    std::optional<std::string> line = file.C_ReadLn();
    session.record().nodeMessagePosition = file.C_GetPos();
    return line;
}

bool OfferMessages(Session& session, int row) {
    if (!NodeMsg_Pending(session)) return false;
    Terminal& terminal = session.terminal();
    const bool wanted = terminal.AskChoice3Msg(kAskReadMessages, {}, Answer::Yes, row) == Answer::Yes;
    // Runs after a refusal too: the lines are then read and dropped, which moves the position past
    // them. Lines that arrive meanwhile are taken along.
    while (terminal.Online()) {
        const std::optional<std::string> line = NodeMsg_ReadLine(session);
        if (!line) break;
        if (!wanted) continue;
        terminal.ShowMessage(MessageKind::Info, terminal.Harmless(*line), row);
        terminal.ReadKey();
    }
    return true;
}

// Gives the port's status unless the caller had to leave.
std::optional<PortStatRec> NodeMsg_CheckDrop(Terminal& terminal) {
    const std::optional<PortStatRec> own = PortStat_Read(terminal.board(), kOwnPort);
    // An empty result therefore means either that the status could not be read or that the session
    // has just been ended; the poll answers no request in both cases.
    if (!own || !own->drop) return own;
    terminal.ShowFile("DROPPORT");
    Timer_Delay(kDropPauseMs);
    terminal.EndSession();
    return std::nullopt;
}

bool AcceptsChat(Terminal& terminal, int number, std::string_view name, int row) {
    const std::string who = Str_LongToText(number) + " " + Log_Group(terminal.Harmless(name));
    return terminal.AskChoice3Msg(kAskChat, who, Answer::Yes, row) == Answer::Yes;
}

// The prompt that the chat interrupted ends, and its screen is drawn anew.
void ReturnFromChat(Terminal& terminal) {
    terminal.SetScreenCleared(true);
    terminal.StuffKey(kKeyEsc);
}

// Clears both kinds of request at once, as zero stands for no partner and no channel. An
// invitation that came along with a request to chat goes with it.
void ClearRequests(const Board& board) {
    PortStat_Change(board, kOwnPort, [](PortStatRec& own) {
        own.invitedChannel = own.channel = own.chatPartner = 0;
        own.chatRequest = ChatRequest::None;
        own.activity = "";
    });
}

void AnswerChatRequest(Session& session, int port, int row) {
    const Board& board = session.board();
    Terminal& terminal = session.terminal();
    const std::optional<PortStatRec> asking = PortStat_Read(board, port);
    if (!asking) return;

    const bool accepted = AcceptsChat(terminal, port, asking->name, row);
    // He may have given up while the question stood, and be asking somebody else by now.
    bool stillAsking = false;
    // The test looks at the record as it is after the question, not at the copy in `asking`, and
    // an answer is written only to a port that still asks for this one.
    const bool answered = PortStat_Change(board, port, [&](PortStatRec& other) {
        stillAsking = other.chatRequest == ChatRequest::Asking && other.chatPartner == terminal.portNumber();
        if (stillAsking) other.chatRequest = accepted ? ChatRequest::Accepted : ChatRequest::Refused;
    });
    if (accepted && answered && stillAsking) {
        PortStat_SetActivityMsg(board, kChattingWith, Log_Group(asking->name));
        Chat_SplitScreen(terminal, {session.user().name.str(), board.portData.portNumber}, {asking->name.str(), port},
                         terminal.callerRows(), ExchangeFiles::DeleteFirst);
    }
    if (accepted) ReturnFromChat(terminal);
    ClearRequests(board);
}

// An invitation to a channel that has no record or no name is dropped without a question, and the
// result is then false.
bool AnswerInvitation(Terminal& terminal, int number, int row) {
    const auto channel = DbFile_Read<ChatChannelRec>(terminal.board(), number);
    const bool exists = channel && !channel->name.empty();
    if (exists && AcceptsChat(terminal, number, channel->name, row)) {
        Chat_FollowInvitation(terminal, *channel);
        ReturnFromChat(terminal);
    }
    ClearRequests(terminal.board());
    return exists;
}

}  // namespace

bool NodeMsg_Poll(Session& session, int row) {
    if (!Timer_Expired(session.record().nodeMessageTimer)) return false;
    bool shown = OfferMessages(session, row);
    if (const std::optional<PortStatRec> own = NodeMsg_CheckDrop(session.terminal())) {
        if (own->chatPartner != 0) {
            AnswerChatRequest(session, own->chatPartner, row);
            shown = true;
        } else if (own->invitedChannel != 0) {
            shown |= AnswerInvitation(session.terminal(), own->invitedChannel, row);
        }
    }
    // Started last, so the three seconds count from the end of a chat or a question and not from
    // its beginning.
    Timer_StartSeconds(session.record().nodeMessageTimer, kPollSeconds);
    return shown;
}

}  // namespace vlm
