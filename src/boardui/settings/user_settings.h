// The commands with which a caller changes his own account. A setting's id is the number of its command. Questions
// and results appear on `row`; with row 0 no result is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/lang/text_id.h"

namespace vlm {

class Terminal;
struct Board;
struct UiContext;
struct UserRec;

// The screen lines that a caller may choose; with RIP no more than kMostRipScreenLines.
inline constexpr int kFewestScreenLines = 22;
inline constexpr int kMostScreenLines = 50;
inline constexpr int kMostRipScreenLines = 43;

// TextId{} for an id that is no switch.
[[nodiscard]] TextId UserCmd_FlagText(std::int32_t id);

// `on`: true for ON or yes; without a value it is asked. True when the setting was stored.
bool UserCmd_SetFlag(UiContext& ui, std::int32_t id, std::optional<bool> on, int row);

// An empty value is asked. True when the setting was changed, or its list of choices was shown.
bool UserCmd_SetValue(UiContext& ui, std::int32_t id, std::string_view value, int row);

// Mends what a damaged record may hold, each mend logged: a setting with a value that its command would refuse gets
// the value of a new account (the terminal's RIP limit applies to the screen lines), a table number below 1 the
// first table, and a lost or another's subscription row his own.
void UserCmd_MendRecord(const Board& board, UserRec& user);

// Changes the password in `user` only. It takes three rows.
[[nodiscard]] bool UserCmd_ChangePassword(Terminal& terminal, UserRec& user, int row);

}  // namespace vlm
