// The online box on one port.
#pragma once

#include <span>
#include <string>

namespace vlm {

// The whole program. Gives its exit code, unless a netcall, an event or an error ends it first.
[[nodiscard]] int Box_Main(std::span<const std::string> arguments);

}  // namespace vlm
