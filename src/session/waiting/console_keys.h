// What the windows of the waiting console share: colours, frames and the sysop's keys.
#pragma once

#include <cstdint>

#include "foundation/lang/text_id.h"
#include "foundation/util/screen.h"
#include "platform/keys.h"

namespace vlm {

inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kGray = 7;
inline constexpr std::uint8_t kYellow = 14;

void Wait_DrawFrame(const ScreenRect& rect, TextId title);

// Waits for a key. Gives Esc when none can come any more, or when the box is to stop.
platform::Key Wait_ReadKey();

}  // namespace vlm
