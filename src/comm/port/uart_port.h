/*
 * Declares the serial port that is built on a UART chip object, and the state that its interrupt
 * handler shares with the calls of the program. Open is the one way to make a port, because the
 * constructor is private and needs a wire that has already been opened. Suspend and Resume form a
 * pair, with SaveState and RestoreState for the register contents around them.
 */
#pragma once

#include <memory>

#include "comm/port/async_port.h"
#include "comm/port/uart_chip.h"
#include "platform/uart.h"

namespace vlm {

// A port that drives its UART itself. Its interrupt routine fills and drains the buffers and does
// the flow control.
class UartPort final : public AsyncPort {
public:
    // Null, with the status set, when the port cannot be opened. Four can be open at a time.
    static std::unique_ptr<UartPort> Open(const PortSetup& setup, const PortAddress& customAddress = {});
    ~UartPort() override;

    UartChip ChipType() { return Uart_ChipType(chip_, false); }
    void SetFifo(bool on, int triggerLevel) { Uart_SetFifo(chip_, on, triggerLevel); }
    // Stays true from the first break on.
    bool breakReceived() const { return breakReceived_; }

    void SetLine(const LineSettings& line) override;
    LineSettings GetLine(bool fromHardware) override;
    void SetModemControl(ModemControl lines) override;
    ModemControl GetModemControl() override;
    void SendBreak() override;
    Byte GetLineStatus() override;
    // Gives the stored copy, including collected change bits, because a read of the chip would
    // take away the modem status interrupt.
    Byte GetModemStatus() override { return modemStatus_; }

    bool CharReady() override { return !input_.empty(); }
    char GetChar() override;
    bool CanSend() override { return !output_.full(); }
    void PutChar(char character) override;
    void StartSending() override;
    BufferCounts GetBufferCounts() override;
    void FlushBuffers(bool input, bool output) override;

    void SetHwFlow(bool on, FlowMarks marks, FlowLines lines) override;
    FlowState HwFlowState() override;
    void SetSwFlow(bool on, FlowMarks marks, SwFlowMode mode) override;
    FlowState SwFlowState() override;
    void SetFlowChars(char xon, char xoff, bool resume) override;

    SavedPortState SaveState() override { return Uart_SaveState(chip_); }
    void Suspend(bool releaseInterrupt) override;
    void RestoreState(const SavedPortState& state) override;
    void Resume(bool hookInterrupt) override;

    PortAddress address() const override { return address_; }
    platform::Wire* wire() const override { return &chip_.wire(); }

private:
    // Why TxNext last kept a byte back. Only TxNext sets it, so it reflects the last attempt to
    // send.
    enum class Hold { None, Hardware, Xoff };

    struct HardwareFlow {
        FlowMarks marks;
        Byte watched = 0;  // modem status bits, and the levels that let output go
        Byte requiredLevels = 0;
        Byte controlled = 0;  // modem control bits, and the levels that let input come
        Byte assertedLevels = 0;
        // The controlled lines are at the level that stops the peer.
        bool dropped = false;
    };

    struct SoftwareFlow {
        FlowMarks marks;
        SwFlowMode mode = 0;
        bool xoffReceived = false;
        // An XOFF went out and its XON is still owed; InputTaken sends that even after the mode is
        // turned off.
        bool xoffSent = false;
    };

    UartPort(const PortSetup& setup, const PortAddress& address, std::shared_ptr<platform::Wire> wire);

    void ServeInterrupt();
    void ReceiveChars(bool fifoOn);
    bool ObeyFlowChar(char character);
    void HoldInputIfFull();
    void TransmitterEmpty();
    void TxNext();
    void PutByte(char byte);

    void InputTaken() override;
    void ReleaseInputLines();
    PortStatus TakeReceiveError();
    bool CheckMarks(FlowMarks marks);
    void FlowChanged();
    void WriteModemControl(Byte value);
    void ReadStatus();

    // Declared first because stateAtOpen_ and oldChip_ are initialized by reading it.
    platform::Uart chip_;
    PortAddress address_;
    SavedPortState stateAtOpen_;
    // An 8250 skips the step that rearms the interrupt at the end of ServeInterrupt.
    bool oldChip_;

    HardwareFlow hardware_;
    SoftwareFlow software_;
    char xon_ = kXon;
    char xoff_ = kXoff;
    Hold hold_ = Hold::None;
    // False only while a transmit interrupt is expected to continue the output.
    bool transmitterIdle_ = true;
    bool transmitInterruptOn_ = false;
    bool breakReceived_ = false;
    // Set when a character was lost to a full input_, cleared when the loss is reported.
    bool overflowed_ = false;
};

}  // namespace vlm
