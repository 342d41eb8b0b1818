// What the UART driver does with a chip that needs none of a port's state.
#pragma once

#include <string_view>

#include "comm/port/async_port.h"

namespace vlm {

namespace platform {
class Uart;
}

enum class UartChip { None, Chip8250, Chip16450, Chip16550, Chip16550A };

std::string_view UartChipName(UartChip chip);

// The full test also makes sure that there is a chip at all.
UartChip Uart_ChipType(platform::Uart& chip, bool fullTest);
void Uart_SetFifo(platform::Uart& chip, bool on, int triggerLevel);

SavedPortState Uart_SaveState(platform::Uart& chip);
void Uart_RestoreState(platform::Uart& chip, const SavedPortState& state);

// The address that external programs are told for a port (0 is COM1): the standard one, with the
// parts that `custom` names in its place. An IRQ implies its vector, and a vector its IRQ.
PortAddress Uart_PortAddress(int port, const PortAddress& custom);

}  // namespace vlm
