// The ways into a chat channel. They leave a refusal as the pending error.
#pragma once

namespace vlm {

struct ChatChannelRec;
class Terminal;

// Lists the channels, and asks on the row whether to join one or to open a new one.
void Chat_ChannelMenu(Terminal& terminal, int row);

// For a caller who has accepted an invitation: it spares him the password, but not the limits on level and guests.
void Chat_FollowInvitation(Terminal& terminal, const ChatChannelRec& channel);

}  // namespace vlm
