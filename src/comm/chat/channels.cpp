/*
 * Keeps the records of the chat channels in one file and decides who may see and enter them.
 * Creating, entering and leaving check or rewrite a record while LockedChannels holds the file, so
 * that two ports cannot act on the same old state. Membership is not in the record: it is the
 * channel number in each port's status, and a channel is freed when no port carries its number any
 * more.
 */
#include "comm/chat/channels.h"

#include <algorithm>

#include "comm/chat/chat_common.h"
#include "comm/terminal/port_list.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/shared_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextNoOwner = TextId{25107};
constexpr auto kTextColumnHeads = TextId{25108};
constexpr auto kTextTitle = TextId{25135};

constexpr int kHeadsRow = 3;
// Callers name a channel with two digits.
constexpr int kMaxChannels = 99;

// The channel file, which no other port can read or change meanwhile.
class LockedChannels {
public:
    explicit LockedChannels(const Board& board) {
        if (const auto location = DbFile_Locate(board, ChatChannelRec::kFile)) file_ = Dos_ResetNew(location->path);
        // Without the lock the file is closed, so that Read gives nothing and Write fails. The
        // lock lasts as long as this object.
        if (file_ && !Dos_LockFile(file_)) Dos_Close(file_);
    }

    [[nodiscard]] std::optional<ChatChannelRec> Read(int number) {
        ChatChannelRec channel;
        // The end of a record is the start of the next number's, so a record that is cut off at
        // the end of the file counts as not stored.
        const bool stored = file_ && number >= 1 && OffsetOf(number + 1) <= Dos_FileSize(file_);
        if (!stored || !Share_ReadBlock(file_, BytesOf(channel), OffsetOf(number))) return std::nullopt;
        return channel;
    }

    bool Write(int number, const ChatChannelRec& channel) {
        return file_ && Share_WriteBlock(file_, BytesOf(channel), OffsetOf(number));
    }

private:
    // Numbers start at 1: channel 1 lies at offset 0, channel 3 behind two records.
    static std::int64_t OffsetOf(int number) { return (number - 1) * std::int64_t{sizeof(ChatChannelRec)}; }

    SharedFile file_;
};

// With a name of up to 20 characters the owner starts in column 25, the time in 56, the flags in
// 62 and 68 and the level in 74. The text of the column heads has to agree with this.
std::string ChannelLine(const ChatChannelRec& channel) {
    return Str_LongToZeroText(channel.number, 2) + " " + Str_PadRight(channel.name, 20) + " " +
           Str_FixWidth(channel.owner, 31) + Chat_ClockText(channel.created) + " " +
           Str_PadRight(Str_FlagX(channel.admitsGuests), 6) + Str_PadRight(Str_FlagX(channel.isPrivate), 6) +
           Str_LongToZeroText(channel.level, 2);
}

// They would lead into the next channel with that number, past its password.
void WithdrawInvitations(const Board& board, int number) {
    for (const auto& [port, status] : PortStat_List(board)) {
        if (status.invitedChannel != number) continue;
        PortStat_Change(board, port, [](PortStatRec& invited) { invited.invitedChannel = 0; });
    }
}

}  // namespace

bool Chat_IsGuest(const Terminal& terminal) {
    const std::string_view guestName = terminal.board().globData.guestName;
    // A prefix is enough: with the guest name GUEST, "Guest 2" is a guest as well. An empty guest
    // name has to be ruled out, because every name starts with it.
    return !guestName.empty() && Str_StartsWithNoCase(terminal.session().user().name, guestName);
}

bool Chat_Admits(const Terminal& terminal, const ChatChannelRec& channel) {
    // The level is an upper limit: 20 admits level 20 and refuses 21.
    return channel.inUse && terminal.session().user().userLevel <= channel.level &&
           (channel.admitsGuests || !Chat_IsGuest(terminal));
}

void Chat_ListChannels(Terminal& terminal) {
    terminal.UseColors(ColorRole::Title);
    terminal.WriteMsgLineAt(1, kHeadsRow, kTextColumnHeads);
    terminal.UseColors(ColorRole::Normal);

    const int lastRow = terminal.callerRows() - 1;
    const int count = DbFile_RecCount(terminal.board(), ChatChannelRec::kFile);
    int row = kHeadsRow + 1;
    // On a screen of 24 rows the lines fill rows 4 to 22, so at most 19 channels are shown. A
    // channel that is passed over takes no row.
    for (int number = 1; number <= count && row < lastRow; ++number) {
        const auto channel = DbFile_Read<ChatChannelRec>(terminal.board(), number);
        if (channel && Chat_Admits(terminal, *channel) && (!channel->hidden || terminal.session().user().sysop)) {
            terminal.WriteLineAt(1, row++, terminal.Harmless(ChannelLine(*channel)));
        }
    }
    terminal.ClearLines(row, lastRow);
}

void Chat_ShowChannels(Terminal& terminal) {
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(kTextTitle));
    Chat_ListChannels(terminal);
}

std::string Chat_RoomFileName(const Board& board, int channel) {
    return board.portData.portDir.str() + "ZADOREV" + std::to_string(channel);
}

std::optional<ChatChannelRec> Chat_CreateChannel(const Board& board, const ChannelWishes& wishes) {
    LockedChannels channels(board);
    // A number past the end reads as nothing and counts as free, so the search stops at the first
    // closed channel or behind the last record. With 1 and 2 open and 3 closed it finds 3.
    int number = 1;
    while (channels.Read(number).value_or(ChatChannelRec{}).inUse) ++number;

    const ChatChannelRec channel{
        .inUse = true,
        .name = wishes.name,
        .number = static_cast<Byte>(number),
        .owner = wishes.isPrivate ? wishes.owner : Lang_Text(kTextNoOwner),
        .ownerPort = static_cast<Byte>(wishes.isPrivate ? board.portData.portNumber.get() : 0),
        .isPrivate = wishes.isPrivate,
        .password = wishes.password,
        .created = Date_Now(),
        .hidden = wishes.hidden,
        .level = static_cast<Byte>(wishes.level),
        .admitsGuests = wishes.admitsGuests,
    };
    if (number > kMaxChannels || !channels.Write(number, channel)) return std::nullopt;
    // The lock still keeps others from entering, so no member of the new channel reads what was
    // said under this number before.
    Dos_Del(Chat_RoomFileName(board, number));
    return channel;
}

bool Chat_EnterChannel(const Board& board, const ChatChannelRec& channel) {
    LockedChannels channels(board);
    const auto stored = channels.Read(channel.number);
    // Time, name and password tell this channel from a later one that took its number.
    const bool same = stored && stored->inUse && stored->created == channel.created &&
                      stored->name == channel.name.view() && stored->password == channel.password.view();
    // Still under the lock: a last member who leaves at the same moment either counts this port or
    // has freed the channel before the check above.
    return same && PortStat_Change(board, kOwnPort, [&](PortStatRec& own) { own.channel = channel.number; });
}

void Chat_LeaveChannel(const Board& board, int number) {
    // First, or two members who leave at once would each see the other stay.
    PortStat_Change(board, kOwnPort, [](PortStatRec& own) { own.channel = 0; });

    LockedChannels channels(board);
    auto channel = channels.Read(number);
    if (!channel) return;
    const auto isMember = [number](const ListedPort& other) { return other.status.channel == number; };
    if (std::ranges::none_of(PortStat_List(board), isMember)) {
        channel->inUse = false;
        WithdrawInvitations(board, number);
    } else if (channel->ownerPort == board.portData.portNumber) {
        // The owner leaves others behind. The channel loses its owner, its privacy and its hiding,
        // but keeps the password, the level and the rule on guests.
        channel->owner = Lang_Text(kTextNoOwner);
        channel->ownerPort = 0;
        channel->isPrivate = false;
        channel->hidden = false;
    }
    channels.Write(number, *channel);
}

}  // namespace vlm
