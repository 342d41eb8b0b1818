// What the chat's screens share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "comm/terminal/keys.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/text_id.h"

namespace vlm {

class Terminal;

inline constexpr auto kTextScreenMasked = TextId{26606};
inline constexpr auto kTextAskChatPort = TextId{23815};
inline constexpr auto kTextMayNotChat = TextId{23823};
inline constexpr auto kTextNoSuchChannel = TextId{25114};
inline constexpr auto kActivityAsking = TextId{23902};

inline constexpr int kMaskNoticeColumn = 60;
inline constexpr int kMaxChatName = 40;

// Waits for a key and folds the cursor keys. The console's other extended keys give kKeyNone.
[[nodiscard]] KeyCode Chat_ReadKey(Terminal& terminal);

// Asks on the row for a port's or a channel's number.
[[nodiscard]] int Chat_AskNumber(Terminal& terminal, TextId question, int row);

// The header of a chatter's part of the screen.
void Chat_WriteHeader(Terminal& terminal, int row, int port, std::string_view name);

// Hours and minutes.
[[nodiscard]] std::string Chat_ClockText(std::int32_t time);

// Whether the caller may know that somebody is on that port.
[[nodiscard]] bool Chat_SeesCaller(const Terminal& terminal, int port, const PortStatRec& status);

// Both ask another port's caller, if he can be asked. Otherwise the reason is left as the pending error.
// A chat request gives his name.
[[nodiscard]] std::optional<std::string> Chat_PlaceRequest(Terminal& terminal, int port);
[[nodiscard]] bool Chat_PlaceInvitation(Terminal& terminal, int port, int channel);

}  // namespace vlm
