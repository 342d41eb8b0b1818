#pragma once

#include "comm/port/async_port.h"

namespace vlm {

// Parity, data bits and stop bits as a UART's line control register holds them, and back.
Byte LineControlOf(const LineSettings& line);
LineSettings LineSettingsOf(std::int32_t speed, Byte lineControl);

// Whether both buffers have a size that a driver accepts. Sets OutOfRange if not.
bool CheckBufferSizes(const PortSetup& setup);

}  // namespace vlm
