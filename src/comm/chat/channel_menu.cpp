/*
 * Leads a caller from the list of channels into a room, by joining a channel or by opening a new
 * one. Both ways gather the answers first and end in Chat_RoomSession, which compares the channel
 * with its stored record once more, since that may have changed while the caller was typing. A
 * refusal sets the pending error and returns.
 */
#include "comm/chat/channel_menu.h"

#include <optional>
#include <string>

#include "comm/chat/channels.h"
#include "comm/chat/chat_common.h"
#include "comm/chat/chat_room.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/records/db_file.h"
#include "foundation/records/user_rec.h"

namespace vlm {
namespace {

constexpr auto kTextAskChannel = TextId{25112};
constexpr auto kTextUnreadable = TextId{25113};
constexpr auto kTextAskPassword = TextId{25115};
constexpr auto kTextWrongPassword = TextId{25116};
constexpr auto kTextNotAdmitted = TextId{25117};
constexpr auto kTextAskGuests = TextId{25120};
constexpr auto kTextAskProtected = TextId{25121};
constexpr auto kTextAskNewPassword = TextId{25122};
constexpr auto kTextAskPrivate = TextId{25123};
constexpr auto kTextAskLevel = TextId{25124};
constexpr auto kTextAskHidden = TextId{25125};
constexpr auto kTextAskName = TextId{25126};
constexpr auto kTextNotOpened = TextId{25127};

// The order follows the items in Chat_ChannelMenu, and kJoinOnly is the bit of the first.
enum MenuItem : KeyCode { kJoin = kKeyFirstChoice, kOpen };
constexpr std::uint32_t kJoinOnly = 1;
constexpr int kAnswerLength = 20;

// As much of it as a channel's record holds.
std::string AskPassword(Terminal& terminal, TextId question, int row) {
    terminal.ShowMsgNum(MessageKind::Question, question, "", row);
    // The password of a new channel and the answer of a caller who joins both pass through the
    // record's field type, so one that is too long is cut the same way on both sides and still
    // matches.
    return decltype(ChatChannelRec::password)(terminal.InputMasked(kAnswerLength, '*', LetterCase::Upper)).str();
}

void Join(Terminal& terminal, int row) {
    const int number = Chat_AskNumber(terminal, kTextAskChannel, row);
    // The preset answer 0 ends here too.
    if (number < 1 || number > DbFile_RecCount(terminal.board(), ChatChannelRec::kFile)) {
        return Inp_SetErrorMsg(kTextNoSuchChannel);
    }
    const auto channel = DbFile_Read<ChatChannelRec>(terminal.board(), number);
    if (!channel) return Inp_SetErrorMsg(kTextUnreadable);
    // Admission comes before the password, so a caller whom the channel refuses is not asked for
    // one.
    if (!Chat_Admits(terminal, *channel)) return Inp_SetErrorMsg(kTextNotAdmitted);
    if (!channel->password.empty() && channel->password != AskPassword(terminal, kTextAskPassword, row)) {
        return Inp_SetErrorMsg(kTextWrongPassword);
    }
    Chat_RoomSession(terminal, *channel);
}

std::optional<ChannelWishes> AskWishes(Terminal& terminal, int row) {
    // False when the caller cancels.
    const auto ask = [&](TextId question, Answer preset, bool& yes) {
        const Answer answer = terminal.AskChoice3Msg(question, "", preset, row);
        yes = answer == Answer::Yes;
        return answer != Answer::Cancel;
    };
    ChannelWishes wishes{.owner = terminal.session().user().name.str()};
    bool withPassword = false;
    // The first Cancel skips the remaining questions and discards the answers so far.
    if (!ask(kTextAskGuests, Answer::Yes, wishes.admitsGuests) || !ask(kTextAskHidden, Answer::No, wishes.hidden) ||
        !ask(kTextAskPrivate, Answer::No, wishes.isPrivate) || !ask(kTextAskProtected, Answer::No, withPassword)) {
        return std::nullopt;
    }
    if (withPassword) wishes.password = AskPassword(terminal, kTextAskNewPassword, row);
    wishes.name = terminal.AskTextMsg(kTextAskName, "", "", kAnswerLength, LetterCase::Upper, row);
    // The preset is the 99 from ChannelWishes, the highest number that two digits can give.
    wishes.level = terminal.AskNumberMsg(kTextAskLevel, "", 2, wishes.level, row);
    // The text and number questions have no Cancel to check, so an ended session is caught here,
    // before a channel is made from half the answers.
    if (terminal.sessionEnded()) return std::nullopt;
    return wishes;
}

void Open(Terminal& terminal, int row) {
    const auto wishes = AskWishes(terminal, row);
    // A cancelled dialogue leaves no error.
    if (!wishes) return;
    const auto channel = Chat_CreateChannel(terminal.board(), *wishes);
    if (!channel) return Inp_SetErrorMsg(kTextNotOpened);
    Chat_RoomSession(terminal, *channel);
}

}  // namespace

void Chat_ChannelMenu(Terminal& terminal, int row) {
    Chat_ListChannels(terminal);
    const KeyCode chosen = Choice_Ask(terminal, {.title = TextId{25109},
                                                 .items = {TextId{25111}, TextId{25110}},
                                                 .itemMask = Chat_IsGuest(terminal) ? kJoinOnly : kAllChoices,
                                                 .defaultItem = TextId{26419},
                                                 .row = row});
    if (chosen == kJoin) Join(terminal, row);
    if (chosen == kOpen) Open(terminal, row);
}

void Chat_FollowInvitation(Terminal& terminal, const ChatChannelRec& channel) {
    if (!Chat_Admits(terminal, channel)) return Inp_SetErrorMsg(kTextNotAdmitted);
    // No password is asked for on this way. Chat_EnterChannel compares the one in the given record
    // with the stored one, not with anything typed.
    Chat_RoomSession(terminal, channel);
}

}  // namespace vlm
