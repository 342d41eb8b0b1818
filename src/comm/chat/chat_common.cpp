/*
 * Holds what the chat screens share, above all the way in which one port puts a request to
 * another. Chat_PlaceRequest and Chat_PlaceInvitation hand a writer to TryRequest, which locks
 * both status records, checks the target and then lets the writer change them, so that check and
 * change are one step for the other ports. A refusal ends up as the pending error.
 */
#include "comm/chat/chat_common.h"

#include <algorithm>
#include <functional>

#include "comm/terminal/input_error.h"
#include "comm/terminal/port_list.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/shared_file.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/dates.h"

namespace vlm {
namespace {

constexpr auto kTextTargetInChat = TextId{23817};
constexpr auto kTextTargetAlreadyAsked = TextId{23819};
constexpr auto kTextNobodyThere = TextId{23820};
constexpr auto kTextOwnPort = TextId{23821};
constexpr auto kTextTargetRefuses = TextId{23822};
constexpr auto kTextNoSuchPort = TextId{23824};
constexpr auto kTextPortsBusy = TextId{23825};

using RequestWriter = std::function<void(PortStatRec& target, PortStatRec& own)>;

std::optional<TextId> ReasonNotToAsk(const Terminal& terminal, int port, const PortStatRec& target) {
    // Comes first, so that a hidden caller gives the same answer as an empty port and the later
    // reasons do not betray him.
    if (!Chat_SeesCaller(terminal, port, target)) return kTextNobodyThere;
    if (target.channel != 0 || target.chatRequest == ChatRequest::Asking) return kTextTargetInChat;
    // A sysop passes over this reason, but not over the others.
    if (target.refusesChat && !terminal.session().user().sysop) return kTextTargetRefuses;
    // One open request at a time, since a second would overwrite the number that the first one
    // left.
    if (target.chatPartner != 0 || target.invitedChannel != 0) return kTextTargetAlreadyAsked;
    return std::nullopt;
}

// Gives the reason when the request could not be placed.
std::optional<TextId> TryRequest(const Terminal& terminal, int port, const RequestWriter& write) {
    const Board& board = terminal.board();
    const int ownPort = terminal.portNumber();
    if (port < 1 || port > PortStat_Count(board)) return kTextNoSuchPort;
    // Has to be caught before the locking, which would otherwise lock one record twice.
    if (port == ownPort) return kTextOwnPort;

    // The lower port first, so that two callers who ask each other cannot block each other. Closing unlocks.
    SharedFile file = PortStat_Open(board);
    // Ports count from 1, records from 0: port 3 locks record 2.
    const auto lock = [&](int number) { return Dos_LockRecord(file, number - 1, sizeof(PortStatRec)); };
    if (!file || !lock(std::min(port, ownPort)) || !lock(std::max(port, ownPort))) return kTextPortsBusy;

    // Read after the locking, because an earlier copy could be out of date by the time it is
    // written back.
    auto target = PortStat_ReadOn(board, file, port);
    auto own = PortStat_ReadOn(board, file, ownPort);
    if (!target || !own) return kTextPortsBusy;
    if (const auto reason = ReasonNotToAsk(terminal, port, *target)) return reason;

    write(*target, *own);
    if (!PortStat_WriteOn(board, file, port, *target) || !PortStat_WriteOn(board, file, ownPort, *own)) {
        return kTextPortsBusy;
    }
    return std::nullopt;
}

bool PlaceRequest(const Terminal& terminal, int port, const RequestWriter& write) {
    const auto refusal = TryRequest(terminal, port, write);
    if (refusal) Inp_SetErrorMsg(*refusal);
    return !refusal;
}

}  // namespace

KeyCode Chat_ReadKey(Terminal& terminal) {
    KeyCode key = terminal.ReadKey();
    terminal.TranslateKey(key);
    if (key != kKeyExtended) return key;
    // The scan code is the second part of the key and would otherwise be left for the next reader.
    terminal.ReadScanCode();
    return kKeyNone;
}

int Chat_AskNumber(Terminal& terminal, TextId question, int row) {
    // Two digits, with 0 as the preset. No port or channel has the number 0, so the callers' range
    // checks turn it away or ask again.
    return terminal.AskNumberMsg(question, "", 2, 0, row);
}

void Chat_WriteHeader(Terminal& terminal, int row, int port, std::string_view name) {
    terminal.SetColor(kColorWhite, kColorMagenta);
    terminal.WriteLineAt(1, row,
                         "PORT #" + std::to_string(port) + ":" + terminal.Harmless(Str_Left(name, kMaxChatName)));
}

std::string Chat_ClockText(std::int32_t time) { return Str_Left(Date_SecsToTimeText(time), 5); }

bool Chat_SeesCaller(const Terminal& terminal, int port, const PortStatRec& status) {
    return PortStat_HasCaller(terminal.board(), port, status) && (!status.hidden || terminal.session().user().sysop);
}

std::optional<std::string> Chat_PlaceRequest(Terminal& terminal, int port) {
    std::string name;
    // When port 2 asks port 5, the record of 5 gets partner 2, and that of 2 gets partner 5 and
    // the state Asking. The name comes from the record read under the lock.
    const bool placed = PlaceRequest(terminal, port, [&](PortStatRec& target, PortStatRec& own) {
        name = target.name.str();
        target.chatPartner = static_cast<Byte>(terminal.portNumber());
        own.chatPartner = static_cast<Byte>(port);
        own.chatRequest = ChatRequest::Asking;
    });
    return placed ? std::optional(name) : std::nullopt;
}

bool Chat_PlaceInvitation(Terminal& terminal, int port, int channel) {
    return PlaceRequest(terminal, port, [&](PortStatRec& target, PortStatRec& /*own*/) {
        target.invitedChannel = static_cast<Byte>(channel);
    });
}

}  // namespace vlm
