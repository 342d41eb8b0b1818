// What a command line says about a yes/no setting.
#pragma once

#include <cstdint>

namespace vlm {

enum class Switch : std::uint8_t { On, Off, Ask };

}  // namespace vlm
