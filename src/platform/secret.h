#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm::platform {

// For plain command-line tools: prompts on standard error and reads a line of standard input, which a
// terminal does not echo. The answer is in code page 437; nothing at the end of the input.
std::optional<std::string> AskSecret(std::string_view prompt);

}  // namespace vlm::platform
