// The records of the chat channels: who may see one, and how it comes and goes.
#pragma once

#include <optional>
#include <string>

#include "foundation/lang/text_id.h"
#include "foundation/records/table_recs.h"

namespace vlm {

struct Board;
class Terminal;

[[nodiscard]] bool Chat_IsGuest(const Terminal& terminal);
// Whether the channel exists, and admits the caller's level and, if he is one, guests.
[[nodiscard]] bool Chat_Admits(const Terminal& terminal, const ChatChannelRec& channel);

// Fills the caller's screen from row 3 to the last row but one.
void Chat_ListChannels(Terminal& terminal);
// The same on a cleared screen with a title.
void Chat_ShowChannels(Terminal& terminal);

// The file to which a channel's members append what they say.
[[nodiscard]] std::string Chat_RoomFileName(const Board& board, int channel);

struct ChannelWishes {
    std::string name;
    std::string owner;  // only a private channel has one
    std::string password;
    bool hidden = false;
    bool isPrivate = false;
    int level = 99;
    bool admitsGuests = true;
};

// Takes the first free number. Nothing when the record could not be written.
[[nodiscard]] std::optional<ChatChannelRec> Chat_CreateChannel(const Board& board, const ChannelWishes& wishes);

// Makes this port a member. False when the channel has closed since its record was read, even if another one has
// its number by now.
[[nodiscard]] bool Chat_EnterChannel(const Board& board, const ChatChannelRec& channel);

// Takes this port out of the channel. The last member frees it and its open invitations; when the owner goes,
// it opens to all.
void Chat_LeaveChannel(const Board& board, int number);

}  // namespace vlm
