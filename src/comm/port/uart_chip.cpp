/*
 * Finds out which UART answers, switches its FIFO, and saves and restores its registers around a
 * driver's use of it. The tests work by writing to registers and reading them back, and put back
 * what they disturb, except that a FIFO found on is left with a trigger level of 14. Saving and
 * restoring both ask for the chip type, because only a 16550A has its FIFO state recorded and set
 * again. The last function works out a port's address, IRQ and vector from a table and the
 * caller's own values.
 */
#include "comm/port/uart_chip.h"

#include <array>

#include "platform/uart.h"

namespace vlm {
namespace {

using platform::UartRegister;
namespace fcr = platform::fcr;
namespace iir = platform::iir;
namespace lcr = platform::lcr;

bool Probe(platform::Uart& chip) {
    const Byte enabled = chip.Read(UartRegister::InterruptEnable);
    // Bits that a UART leaves at zero must read as zero. An address where nothing answers commonly
    // reads as all ones and fails here, before anything is written.
    if ((enabled & platform::ier::kUnused) != 0 || (chip.Read(UartRegister::InterruptId) & iir::kUnused) != 0 ||
        (chip.Read(UartRegister::ModemControl) & platform::mcr::kUnused) != 0) {
        return false;
    }
    chip.Write(UartRegister::InterruptEnable, 0);
    const bool followed = chip.Read(UartRegister::InterruptEnable) == 0;
    // The interrupts that were enabled are put back whatever the outcome.
    chip.Write(UartRegister::InterruptEnable, enabled);
    return followed;
}

// The 8250 has no scratch register, so a pattern written there does not come back.
bool HasScratchRegister(platform::Uart& chip) {
    constexpr Byte kPattern = 0xF0;
    const Byte before = chip.Read(UartRegister::Scratch);
    chip.Write(UartRegister::Scratch, kPattern);
    const bool kept = chip.Read(UartRegister::Scratch) == kPattern;
    chip.Write(UartRegister::Scratch, before);
    return kept;
}

Byte FifoBits(Byte interruptId) { return interruptId & iir::kFifoOn; }

Byte TriggerBits(int level) {
    // A level is rounded down to one the chip has: 5 gives a trigger of 4, and 13 gives 8. Below 4
    // no trigger bits are set, which means a single byte.
    if (level < 4) return 0;
    if (level < 8) return fcr::kTrigger4;
    return level < 14 ? fcr::kTrigger8 : fcr::kTrigger14;
}

}  // namespace

std::string_view UartChipName(UartChip chip) {
    constexpr std::array<std::string_view, 5> kNames{"No UART", "8250B", "8250A/16450", "16550", "16550A"};
    return kNames[static_cast<std::size_t>(chip)];
}

UartChip Uart_ChipType(platform::Uart& chip, bool fullTest) {
    if (fullTest && !Probe(chip)) return UartChip::None;
    if (!HasScratchRegister(chip)) return UartChip::Chip8250;

    // This has to be read before the next write, which turns the FIFO on to see how the chip
    // reports it.
    const bool wasOn = FifoBits(chip.Read(UartRegister::InterruptId)) == iir::kFifoOn;
    chip.Write(UartRegister::FifoControl, fcr::kEnable | fcr::kTrigger14);
    const Byte answer = FifoBits(chip.Read(UartRegister::InterruptId));
    // Must follow the reading of the answer, which would otherwise show the FIFO off.
    if (!wasOn) Uart_SetFifo(chip, false, 0);
    switch (answer) {
        case 0:
            return UartChip::Chip16450;
        case iir::kFifoFaulty:
            return UartChip::Chip16550;
        case iir::kFifoOn:
            return UartChip::Chip16550A;
        default:
            return UartChip::None;
    }
}

void Uart_SetFifo(platform::Uart& chip, bool on, int triggerLevel) {
    // With the FIFO enabled first, a 0 in the second write is a real change of the enable bit, and
    // that change empties the FIFOs.
    chip.Write(UartRegister::FifoControl, fcr::kEnable);
    chip.Write(UartRegister::FifoControl, on ? fcr::kEnable | TriggerBits(triggerLevel) : 0);
}

SavedPortState Uart_SaveState(platform::Uart& chip) {
    SavedPortState state{.interruptEnable = chip.Read(UartRegister::InterruptEnable),
                         .modemControl = chip.Read(UartRegister::ModemControl),
                         .lineControl = chip.Read(UartRegister::LineControl),
                         .interruptHandler = chip.interruptHandler()};
    // While the divisor latch bit is set, the data and interrupt enable addresses hold the speed
    // divisor. The interrupt enable register therefore had to be read before this, and the bit is
    // cleared again before anything else is touched.
    chip.Write(UartRegister::LineControl, state.lineControl | lcr::kDivisorLatch);
    state.divisorLow = chip.Read(UartRegister::Data);
    state.divisorHigh = chip.Read(UartRegister::InterruptEnable);
    chip.Write(UartRegister::LineControl, state.lineControl);
    if (Uart_ChipType(chip, false) == UartChip::Chip16550A) state.interruptId = chip.Read(UartRegister::InterruptId);
    return state;
}

void Uart_RestoreState(platform::Uart& chip, const SavedPortState& state) {
    // The FIFO control register cannot be read back, so the earlier trigger level is unknown and a
    // fixed one is used.
    constexpr int kRestoredTrigger = 8;
    chip.Write(UartRegister::InterruptEnable, state.interruptEnable);
    chip.Write(UartRegister::ModemControl, state.modemControl);
    chip.Write(UartRegister::LineControl, state.lineControl | lcr::kDivisorLatch);
    chip.Write(UartRegister::Data, state.divisorLow);
    chip.Write(UartRegister::InterruptEnable, state.divisorHigh);
    chip.Write(UartRegister::LineControl, state.lineControl);
    if (Uart_ChipType(chip, false) == UartChip::Chip16550A) {
        Uart_SetFifo(chip, FifoBits(state.interruptId) == iir::kFifoOn, kRestoredTrigger);
    }
    chip.SetInterruptHandler(state.interruptHandler);
}

PortAddress Uart_PortAddress(int port, const PortAddress& custom) {
    constexpr std::array<PortAddress, platform::kComPortCount> kStandard{{{0x3F8, 4, 0x0C},
                                                                          {0x2F8, 3, 0x0B},
                                                                          {0x3E8, 4, 0x0C},
                                                                          {0x2E8, 3, 0x0B},
                                                                          {0x4220, 3, 0x0B},
                                                                          {0x4228, 3, 0x0B},
                                                                          {0x5220, 3, 0x0B},
                                                                          {0x5228, 3, 0x0B}}};
    // What is added to an IRQ to get its vector, on the first and on the second interrupt controller.
    constexpr int kFirstOffset = 8;
    constexpr int kSecondOffset = 104;

    // A port number outside the table throws std::out_of_range.
    PortAddress address = kStandard.at(port);
    if (custom.base != 0) address.base = custom.base;
    if (custom.irq != 0) {
        address.irq = custom.irq;
        // IRQ 5 gives vector 13, and IRQ 10 gives vector 114.
        address.vector = custom.irq + (custom.irq < 8 ? kFirstOffset : kSecondOffset);
    }
    if (custom.vector != 0) {
        address.vector = custom.vector;
        // The same sum backwards, for a caller who gave only a vector: 11 gives IRQ 3. If both
        // were given, both stand as they are.
        if (custom.irq == 0) address.irq = custom.vector - (custom.vector < 16 ? kFirstOffset : kSecondOffset);
    }
    return address;
}

}  // namespace vlm
