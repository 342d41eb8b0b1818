/*
 * Sends a line of text to another port by appending it to that port's message file. The port is
 * checked first, then the text is asked for if none was given, and the confirmation is shown after
 * the line was written. Refusals go through the pending error, which is shown on the same row at
 * the end.
 */
#include "comm/chat/node_message.h"

#include <optional>

#include "comm/chat/chat_common.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

constexpr auto kTextNobodyThere = TextId{24200};
constexpr auto kTextTargetRefuses = TextId{24201};
constexpr auto kTextMayNotSend = TextId{24202};
constexpr auto kTextAskPort = TextId{24203};
constexpr auto kTextAskMessage = TextId{24204};
constexpr auto kTextSent = TextId{24205};
constexpr auto kTextNoSuchPort = TextId{24206};

// What the reader of a message file takes of a line.
constexpr int kMaxLine = 253;

// The range comes first because a record is read just for a port that exists.
std::optional<TextId> ReasonNotToSend(const Terminal& terminal, int port) {
    if (port < 1 || port > PortStat_Count(terminal.board())) return kTextNoSuchPort;
    if (!terminal.session().user().maySendNodeMessages) return kTextMayNotSend;
    const auto target = PortStat_Read(terminal.board(), port);
    if (!target || !Chat_SeesCaller(terminal, port, *target)) return kTextNobodyThere;
    if (target->refusesMessages) return kTextTargetRefuses;
    return std::nullopt;
}

void Send(Terminal& terminal, int port, std::string text, int row) {
    // An empty answer does not call the message off; it is sent with nothing after the name.
    if (text.empty()) text = terminal.AskTextMsg(kTextAskMessage, "", "", kTerminalColumns, LetterCase::AsTyped, row);
    if (terminal.sessionEnded() || !NodeMsg_Append(terminal.board(), terminal.session().user().name, port, text))
        return;
    terminal.ShowMsgNum(MessageKind::Info, kTextSent, "", row);
    terminal.WaitKeyPrompt(terminal.columns(), row);
}

}  // namespace

std::string NodeMsg_FileName(const Board& board, int port) {
    return board.portData.portDir.str() + "MSGFILE." + std::to_string(port);
}

bool NodeMsg_Append(const Board& board, std::string_view sender, int targetPort, std::string_view text) {
    // The line end is added after the cut, so even the longest message ends its line: 253
    // characters and 2 more.
    const std::string line = Str_Left(Str_Left(sender, kMaxChatName).append(": ").append(text), kMaxLine) + "\r\n";
    SharedFile file = Dos_ResetNew(NodeMsg_FileName(board, targetPort));
    // The lock must come before the size is taken. Otherwise another port could append in between,
    // and this line would overwrite its text.
    return file && Dos_LockFile(file) && Share_WriteBlock(file, line, Dos_FileSize(file));
}

void Chat_SendNodeMsg(Terminal& terminal, int port, std::string_view text, int row) {
    if (port == 0) port = Chat_AskNumber(terminal, kTextAskPort, row);
    if (const auto refusal = ReasonNotToSend(terminal, port)) {
        Inp_SetErrorMsg(*refusal);
    } else {
        Send(terminal, port, std::string(text), row);
    }
    terminal.ShowPendingError(row);
}

}  // namespace vlm
