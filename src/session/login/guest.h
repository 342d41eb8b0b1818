// Callers without an account get a temporary one, which the port's next log-in removes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm {

struct Board;
class Session;

// What a guest types as his name, and the name of the template of his account.
[[nodiscard]] std::string Guest_Name(const Board& board);
// Whether it is the temporary account of any port.
[[nodiscard]] bool Guest_IsAccountName(const Board& board, std::string_view name);

// Removes this port's temporary account, if there is one.
void Session_DeleteGuest(Session& session);

// Asks the guest about his terminal and makes his account. Gives its name.
[[nodiscard]] std::optional<std::string> Session_Guest(Session& session);

}  // namespace vlm
