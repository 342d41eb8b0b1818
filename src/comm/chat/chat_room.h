#pragma once

namespace vlm {

struct ChatChannelRec;
class Terminal;

// The caller's whole stay in a channel, with his port's status kept up to date. It does not ask whether he may enter;
// channel_menu.h has the ways that do. A channel that has closed meanwhile is refused with a pending error.
void Chat_RoomSession(Terminal& terminal, const ChatChannelRec& channel);

}  // namespace vlm
