#pragma once

#include <cstdint>

namespace vlm {

// The kinds of terminal that a caller may have, numbered as the user record stores them.
enum class Emulation : std::uint8_t { Plain, Ansi, AnsiMono, Avatar, AvatarMono, Rip };

}  // namespace vlm
