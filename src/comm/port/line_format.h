#pragma once

#include "comm/port/async_port.h"

namespace vlm {

// Parity, data bits and stop bits as a UART's line control register holds them, and back.
Byte LineControlOf(const LineSettings& line);
LineSettings LineSettingsOf(std::int32_t speed, Byte lineControl);

// Whether a driver can take the port number and the buffer sizes. The status tells why not.
bool CheckPortSetup(const PortSetup& setup);

}  // namespace vlm
