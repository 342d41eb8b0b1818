/*
 * Runs a serial port straight on its UART, with an interrupt handler at one end of two buffers and
 * the caller at the other. Received bytes go from ServeInterrupt into input_, where GetChar takes
 * them; PutChar fills output_, which TxNext empties a byte at a time as transmit interrupts
 * arrive. Flow control sits in these paths: a filling input_ throttles the peer, InputTaken lets
 * it go, and TxNext sends nothing while a hold applies. Status registers are mirrored in members,
 * because reading them clears part of what they report. Suspend hands the chip over and Resume
 * takes it back.
 */
#include "comm/port/uart_port.h"

#include <algorithm>
#include <utility>

#include "comm/port/line_format.h"

namespace vlm {
namespace {

using platform::UartRegister;
namespace ier = platform::ier;
namespace iir = platform::iir;
namespace lcr = platform::lcr;
namespace lsr = platform::lsr;
namespace mcr = platform::mcr;
namespace msr = platform::msr;

constexpr int kInterruptEntries = 4;
constexpr std::int32_t kLowestSpeed = 110;
constexpr std::size_t kLowestMark = 10;
constexpr int kFirstIrqOfSecondController = 8;
// The transmit interrupt is absent on purpose: TxNext enables it when there is a byte to send, and
// TransmitterEmpty turns it off again.
constexpr Byte kIdleInterrupts = ier::kReceive | ier::kLineStatus | ier::kModemStatus;

// Raised in the constructor and lowered in the destructor, so a port that Open gives up halfway
// returns its entry too.
int entriesInUse = 0;

FlowState FlowStateOf(bool on, bool outputHeld, bool inputHeld) {
    if (!on) return FlowState::Off;
    if (outputHeld) return inputHeld ? FlowState::BothHeld : FlowState::OutputHeld;
    return inputHeld ? FlowState::InputHeld : FlowState::Idle;
}

}  // namespace

std::unique_ptr<UartPort> UartPort::Open(const PortSetup& setup, const PortAddress& customAddress) {
    if (!CheckPortSetup(setup) || !SlotAvailable()) return nullptr;
    std::shared_ptr<platform::Wire> wire = platform::Wire::Open(setup.port);
    if (!wire || entriesInUse == kInterruptEntries) {
        Async_SetStatus(wire ? PortStatus::NoFreeSlot : PortStatus::NoUart);
        return nullptr;
    }

    // The options come last: a port that fails to open must leave the lines alone.
    PortSetup plain = setup;
    plain.options = 0;
    std::unique_ptr<UartPort> port(new UartPort(plain, Uart_PortAddress(setup.port, customAddress), std::move(wire)));
    port->SetLine(setup.line);
    // A speed that SetLine refuses, such as 50, ends here. The port is destroyed on return, with
    // no options set yet.
    if (!Async_Ok()) return nullptr;
    port->SetOptions(setup.options);
    if (port->HasOption(kPortRaiseLinesOnOpen)) port->SetModemControl({.dtr = true, .rts = true});
    return port;
}

// chip_ has to be ready before the members that read it. The state is saved ahead of the chip test
// and of Resume, so the destructor can put back what the port found. The two Get calls load the
// line settings and modem control from the registers before Resume changes them.
UartPort::UartPort(const PortSetup& setup, const PortAddress& address, std::shared_ptr<platform::Wire> wire)
    : AsyncPort(setup),
      chip_(std::move(wire), [this] { return input_.room(); }),
      address_(address),
      stateAtOpen_(Uart_SaveState(chip_)),
      oldChip_(Uart_ChipType(chip_, true) == UartChip::Chip8250) {
    ++entriesInUse;
    GetLine(true);
    GetModemControl();
    Resume(true);
}

UartPort::~UartPort() {
    // The next program on this wire must not find the peer throttled.
    input_.Clear();
    InputTaken();
    // No new input is taken while the remaining output drains.
    chip_.Write(UartRegister::InterruptEnable, chip_.Read(UartRegister::InterruptEnable) & ~ier::kReceive);
    // Must precede Suspend, which masks the interrupt that empties output_.
    FinishOutput();
    Suspend(true);
    if (HasOption(kPortRestoreOnClose)) Uart_RestoreState(chip_, stateAtOpen_);
    // Comes after the restore, which could otherwise raise the lines again.
    if (HasOption(kPortDropLinesOnClose)) WriteModemControl(0);
    --entriesInUse;
}

// A speed of 0 keeps the divisor and changes only the format. A refused speed leaves the registers
// and the stored settings as they were.
void UartPort::SetLine(const LineSettings& line) {
    Async_SetStatus(PortStatus::Ok);
    if (line.speed != 0) {
        // The upper bound keeps the divisor at 1 or more.
        if (line.speed < kLowestSpeed || line.speed > platform::kUartClock) return ReportWarning(PortStatus::BadSpeed);
        const std::int32_t divisor = platform::kUartClock / line.speed;
        // While the divisor latch is open, the data and interrupt enable registers stand for the
        // low and high byte of the divisor.
        chip_.Write(UartRegister::LineControl, lcr::kDivisorLatch);
        chip_.Write(UartRegister::Data, static_cast<Byte>(divisor));
        chip_.Write(UartRegister::InterruptEnable, static_cast<Byte>(divisor >> 8));
    }
    lineControl_ = LineControlOf(line);
    chip_.Write(UartRegister::LineControl, lineControl_);
    StoreLine(line);
    // Errors collected before the speed change are dropped, since ReadStatus overwrites
    // lineStatus_.
    if (line.speed != 0) ReadStatus();
}

LineSettings UartPort::GetLine(bool fromHardware) {
    if (fromHardware) {
        const SavedPortState state = Uart_SaveState(chip_);
        // High byte 1 and low byte 0x80 give 384. A divisor of 0 is taken as 1 below, to avoid
        // dividing by zero.
        const int divisor = state.divisorHigh << 8 | state.divisorLow;
        line_ = LineSettingsOf(platform::kUartClock / std::max(divisor, 1), state.lineControl);
    }
    return line_;
}

// Modem control is written here so that modemControl_ keeps matching the register; the flow
// control code computes new values from that copy.
void UartPort::WriteModemControl(Byte value) {
    modemControl_ = value;
    chip_.Write(UartRegister::ModemControl, value);
}

void UartPort::SetModemControl(ModemControl lines) {
    StoreModemControl(lines);
    // On a PC, OUT2 connects the UART's interrupt to the bus, so it has to stay set while the port
    // is in use.
    WriteModemControl(modemControl_ | mcr::kOut2);
}

ModemControl UartPort::GetModemControl() {
    modemControl_ = chip_.Read(UartRegister::ModemControl);
    return {.dtr = (modemControl_ & mcr::kDtr) != 0, .rts = (modemControl_ & mcr::kRts) != 0};
}

void UartPort::SendBreak() {
    chip_.Write(UartRegister::LineControl, lineControl_ | lcr::kBreak);
    chip_.Write(UartRegister::LineControl, lineControl_);
}

// Assigns rather than merges: errors that the interrupt handler had collected are replaced by what
// the chip reports now.
Byte UartPort::GetLineStatus() { return lineStatus_ = chip_.Read(UartRegister::LineStatus); }

// Reading the modem status takes its interrupt away, so output that waited for a line is started here.
void UartPort::ReadStatus() {
    GetLineStatus();
    modemStatus_ = chip_.Read(UartRegister::ModemStatus);
    StartSending();
}

// The interrupt is silenced at OUT2, in the chip and at the controller before the old handler
// returns, so that handler gets no interrupt meant for this port.
void UartPort::Suspend(bool releaseInterrupt) {
    GiveBackInput();
    // With its input gone, the port must not hold the peer back from the program that gets the line.
    InputTaken();
    WriteModemControl(chip_.Read(UartRegister::ModemControl) & ~mcr::kOut2);
    chip_.Write(UartRegister::InterruptEnable, 0);
    chip_.MaskInterrupt(true);
    if (releaseInterrupt) chip_.SetInterruptHandler(stateAtOpen_.interruptHandler);
}

void UartPort::RestoreState(const SavedPortState& state) {
    Uart_RestoreState(chip_, state);
    // The lines that held the peer back were released when the port gave its input away.
    if (!hardware_.dropped) WriteModemControl((state.modemControl & ~hardware_.controlled) | hardware_.assertedLevels);
    ReadStatus();
}

void UartPort::Resume(bool hookInterrupt) {
    chip_.Write(UartRegister::InterruptEnable, kIdleInterrupts);
    // Recomputed from the address: IRQ 4 clears the option, IRQ 10 sets it.
    options_ &= ~kPortSecondController;
    if (address_.irq >= kFirstIrqOfSecondController) options_ |= kPortSecondController;
    // The handler must be in place before the interrupt is unmasked and OUT2 is set.
    if (hookInterrupt) chip_.SetInterruptHandler([this] { ServeInterrupt(); });
    chip_.MaskInterrupt(false);
    WriteModemControl(chip_.Read(UartRegister::ModemControl) | mcr::kOut2);
    // Both flags match the interrupt enable value written above. With the transmitter marked idle,
    // ReadStatus at the end restarts output that was still waiting in output_.
    transmitterIdle_ = true;
    transmitInterruptOn_ = false;
    // The XON that ended it went to the program that had the line.
    software_.xoffReceived = false;
    ReadStatus();
}

// Serves sources until the chip reports none pending, so one interrupt can cover several events.
void UartPort::ServeInterrupt() {
    for (Byte id = chip_.Read(UartRegister::InterruptId); (id & iir::kNonePending) == 0;
         id = chip_.Read(UartRegister::InterruptId)) {
        switch (id & iir::kSourceMask) {
            case iir::kLineStatus:
                // Reading clears the errors in the chip, so they are gathered here until
                // TakeReceiveError collects them.
                lineStatus_ |= chip_.Read(UartRegister::LineStatus);
                if ((lineStatus_ & lsr::kBreak) != 0) breakReceived_ = true;
                break;
            case iir::kReceive:
                ReceiveChars((id & iir::kFifoOn) != 0);
                break;
            case iir::kTransmit:
                TransmitterEmpty();
                break;
            default:
                // The levels are fresh, while change bits from earlier interrupts are kept, except
                // the one for the end of a ring.
                modemStatus_ =
                    chip_.Read(UartRegister::ModemStatus) | (modemStatus_ & msr::kChanges & ~msr::kRingEnded);
                TxNext();
                break;
        }
    }
    if (oldChip_) return;
    // Gives a source that became pending meanwhile a new edge.
    const Byte enabled = chip_.Read(UartRegister::InterruptEnable);
    chip_.Write(UartRegister::InterruptEnable, 0);
    chip_.Write(UartRegister::InterruptEnable, enabled);
}

// Without a FIFO one character is read per interrupt, as status stays 0. With one, reading goes on
// while the line status shows more data.
void UartPort::ReceiveChars(bool fifoOn) {
    Byte status = 0;
    do {
        const auto character = static_cast<char>(chip_.Read(UartRegister::Data));
        if (!ObeyFlowChar(character)) {
            // Checked before the character is stored: with a high mark of 100, the 101st character
            // triggers the hold.
            HoldInputIfFull();
            if (input_.full()) {
                // The character just read is lost; GetChar reports BufferFull for it later.
                overflowed_ = true;
                return;
            }
            input_.Push(character);
        }
        status = fifoOn ? chip_.Read(UartRegister::LineStatus) : 0;
        lineStatus_ |= status;
    } while ((status & lsr::kDataReady) != 0);
}

// Returns true for a flow character, which is then kept out of input_. Unless the mode obeys XON
// and XOFF, both pass through as data.
bool UartPort::ObeyFlowChar(char character) {
    if ((software_.mode & kObeyXonXoff) == 0 || (character != xon_ && character != xoff_)) return false;
    software_.xoffReceived = character == xoff_;
    if (!software_.xoffReceived) TxNext();
    return true;
}

void UartPort::HoldInputIfFull() {
    if ((software_.mode & kSendXonXoff) != 0 && input_.size() >= software_.marks.high && !software_.xoffSent) {
        software_.xoffSent = true;
        // Goes straight to the chip, ahead of whatever waits in output_ and regardless of a hold
        // on output.
        PutByte(xoff_);
    }
    if (hardware_.controlled != 0 && input_.size() >= hardware_.marks.high && !hardware_.dropped) {
        // The flag also stops a second call from flipping the lines back.
        hardware_.dropped = true;
        WriteModemControl(modemControl_ ^ hardware_.controlled);
    }
}

void UartPort::TransmitterEmpty() {
    transmitterIdle_ = true;
    if (!output_.empty() && hold_ == Hold::None) return TxNext();
    // Nothing can go out now, so the interrupt is turned off. transmitterIdle_ stays true, which
    // lets the next StartSending begin again.
    chip_.Write(UartRegister::InterruptEnable, chip_.Read(UartRegister::InterruptEnable) & ~ier::kTransmit);
    transmitInterruptOn_ = false;
}

void UartPort::TxNext() {
    if (output_.empty()) return;
    // The XOR marks lines at the wrong level. With CTS required high, a low CTS holds output; with
    // CTS inverted, a high one does.
    if (((modemStatus_ ^ hardware_.requiredLevels) & hardware_.watched) != 0) {
        hold_ = Hold::Hardware;
    } else if ((software_.mode & kObeyXonXoff) != 0 && software_.xoffReceived) {
        hold_ = Hold::Xoff;
    } else {
        hold_ = Hold::None;
        // Has to happen before PutByte, which marks the transmitter busy only when an interrupt
        // will report it empty.
        if (!std::exchange(transmitInterruptOn_, true)) {
            chip_.Write(UartRegister::InterruptEnable, chip_.Read(UartRegister::InterruptEnable) | ier::kTransmit);
        }
        PutByte(output_.Pop());
    }
}

void UartPort::PutByte(char byte) {
    // With the interrupt off nothing would set the flag back, and an XOFF sent from an idle port
    // would block later output.
    if (transmitInterruptOn_) transmitterIdle_ = false;
    chip_.Write(UartRegister::Data, static_cast<Byte>(byte));
}

char UartPort::GetChar() {
    Async_SetStatus(PortStatus::Ok);
    if (input_.empty()) return ReportNoChar();
    const char character = input_.Pop();
    // An error becomes the status, but the character is still returned.
    if (const PortStatus error = TakeReceiveError(); error != PortStatus::Ok) ReportWarning(error);
    InputTaken();
    return character;
}

// Reports one error and clears the line errors together: overrun with parity gives Overrun, and
// the parity error is forgotten. overflowed_ waits for a call that finds no line error.
PortStatus UartPort::TakeReceiveError() {
    const Byte status = std::exchange(lineStatus_, lineStatus_ & ~lsr::kErrors);
    if ((status & lsr::kOverrun) != 0) return PortStatus::Overrun;
    if ((status & lsr::kParityError) != 0) return PortStatus::ParityError;
    if ((status & lsr::kFramingError) != 0) return PortStatus::FramingError;
    return std::exchange(overflowed_, false) ? PortStatus::BufferFull : PortStatus::Ok;
}

// The peer is released only below the low mark, not just under the high one, which keeps it from
// being stopped and started at every character. With a low mark of 10, that is at 9 characters
// left.
void UartPort::InputTaken() {
    if (input_.size() < hardware_.marks.low) ReleaseInputLines();
    if (software_.xoffSent && input_.size() < software_.marks.low) {
        software_.xoffSent = false;
        PutByte(xon_);
    }
}

void UartPort::ReleaseInputLines() {
    if (!std::exchange(hardware_.dropped, false)) return;
    WriteModemControl((modemControl_ & ~hardware_.controlled) | hardware_.assertedLevels);
}

void UartPort::PutChar(char character) {
    Async_SetStatus(PortStatus::Ok);
    if (output_.full()) return ReportWarning(PortStatus::BufferFull);
    output_.Push(character);
    StartSending();
}

void UartPort::StartSending() {
    // If the transmitter is busy, its interrupt carries on with the buffer.
    if (transmitterIdle_) TxNext();
}

BufferCounts UartPort::GetBufferCounts() {
    BufferCounts counts = AsyncPort::GetBufferCounts();
    counts.outputUsed += chip_.wire().PendingOutput();
    return counts;
}

void UartPort::FlushBuffers(bool input, bool output) {
    if (output) {
        output_.Clear();
        chip_.wire().DiscardOutput();
    }
    if (input) {
        chip_.wire().Serve();
        input_.Clear();
        // An empty buffer must release a peer that was held back.
        InputTaken();
    }
}

bool UartPort::CheckMarks(FlowMarks marks) {
    if (marks.low >= kLowestMark && marks.low <= marks.high && marks.high <= input_.capacity()) return true;
    ReportWarning(PortStatus::OutOfRange);
    return false;
}

void UartPort::SetHwFlow(bool on, FlowMarks marks, FlowLines lines) {
    Async_SetStatus(PortStatus::Ok);
    if (on && lines == 0) return ReportWarning(PortStatus::BadArgument);
    // The marks matter only for DTR and RTS, which throttle input; DSR and CTS just gate output.
    if (on && (lines & (kFlowDtr | kFlowRts)) != 0 && !CheckMarks(marks)) return;

    // Yields 0 for every line when flow control is turned off, which clears the masks below.
    const auto bitIf = [&](FlowLines line, Byte bit) -> Byte { return on && (lines & line) != 0 ? bit : 0; };
    // Must run before the masks change, as it restores the lines by the old ones.
    ReleaseInputLines();
    hardware_.marks = marks;
    hardware_.watched = bitIf(kFlowDsr, msr::kDsr) | bitIf(kFlowCts, msr::kCts);
    // Watching DSR and CTS with DSR inverted requires CTS high and DSR low.
    hardware_.requiredLevels =
        hardware_.watched & ~(bitIf(kFlowInvertDsr, msr::kDsr) | bitIf(kFlowInvertCts, msr::kCts));
    hardware_.controlled = bitIf(kFlowDtr, mcr::kDtr) | bitIf(kFlowRts, mcr::kRts);
    hardware_.assertedLevels =
        hardware_.controlled & ~(bitIf(kFlowInvertDtr, mcr::kDtr) | bitIf(kFlowInvertRts, mcr::kRts));
    FlowChanged();
}

FlowState UartPort::HwFlowState() {
    return FlowStateOf((hardware_.watched | hardware_.controlled) != 0, hold_ == Hold::Hardware, hardware_.dropped);
}

void UartPort::SetSwFlow(bool on, FlowMarks marks, SwFlowMode mode) {
    Async_SetStatus(PortStatus::Ok);
    if (!on) {
        software_.mode = 0;
    } else if ((mode & kSendXonXoff) == 0 || CheckMarks(marks)) {
        // Replacing the whole struct also forgets a received XOFF, so FlowChanged can restart the
        // output.
        software_ = {.marks = marks, .mode = mode};
    }
    FlowChanged();
}

FlowState UartPort::SwFlowState() {
    return FlowStateOf(software_.mode != 0, software_.xoffReceived, software_.xoffSent);
}

void UartPort::SetFlowChars(char xon, char xoff, bool resume) {
    if (resume) software_.xoffReceived = false;
    // Equal characters could not be told apart, so they leave the current pair in force; resume
    // still takes effect.
    if (xon != xoff) {
        xon_ = xon;
        xoff_ = xoff;
    }
    FlowChanged();
}

void UartPort::FlowChanged() {
    // The device is asked to obey XOFF only while the standard characters are in use.
    const bool obeysXoff = (software_.mode & kObeyXonXoff) != 0 && xon_ == kXon && xoff_ == kXoff;
    chip_.wire().device().ObeyFlowControl((hardware_.requiredLevels & msr::kCts) != 0, obeysXoff);
    StartSending();
}

}  // namespace vlm
