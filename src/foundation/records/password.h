#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

// The check value that a user record keeps of a password. The password counts as given: the log-in
// upper-cases it first. Only the empty one gives 0.
[[nodiscard]] std::uint32_t User_PasswordValue(std::string_view password);

}  // namespace vlm
