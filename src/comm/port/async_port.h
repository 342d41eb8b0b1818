// The one interface through which the programs talk to a line.
//
// Operations report through the status word (port_status.h) and return a neutral value when they
// fail. Times are timer ticks, 18.2 to the second. Nothing blocks but the operations that take a time.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "comm/port/async_status.h"
#include "comm/port/byte_ring.h"
#include "foundation/records/com_port_rec.h"

namespace vlm {

struct TimerRec;

namespace platform {
class Wire;
}

inline constexpr char kNoChar = '\xFF';
inline constexpr char kXon = '\x11';
inline constexpr char kXoff = '\x13';

using PortOptions = unsigned;
inline constexpr PortOptions kPortPartialReads = 0x01;    // a read returns what is there, complete or not
inline constexpr PortOptions kPortKeepTerminator = 0x02;  // a read returns the terminator too
inline constexpr PortOptions kPortPartialWrites = 0x04;   // a write queues what fits
inline constexpr PortOptions kPortIgnoreCase = 0x08;      // of terminators
inline constexpr PortOptions kPortRestoreOnClose = 0x10;
inline constexpr PortOptions kPortDropLinesOnClose = 0x20;
inline constexpr PortOptions kPortRaiseLinesOnOpen = 0x40;
inline constexpr PortOptions kPortSecondController = 0x1000;  // the UART driver's own

// The lines of hardware flow control. DTR and RTS fall when the input is nearly full, and output
// waits for DSR and CTS.
using FlowLines = unsigned;
inline constexpr FlowLines kFlowDtr = 0x01;
inline constexpr FlowLines kFlowRts = 0x02;
inline constexpr FlowLines kFlowDsr = 0x04;
inline constexpr FlowLines kFlowCts = 0x08;
inline constexpr FlowLines kFlowInvertDtr = 0x10;
inline constexpr FlowLines kFlowInvertRts = 0x20;
inline constexpr FlowLines kFlowInvertDsr = 0x40;
inline constexpr FlowLines kFlowInvertCts = 0x80;

using SwFlowMode = unsigned;
inline constexpr SwFlowMode kSendXonXoff = 0x01;
inline constexpr SwFlowMode kObeyXonXoff = 0x02;

enum class FlowState { Off, Idle, OutputHeld, InputHeld, BothHeld };

// Input is held when this many characters are buffered (high) and released below low.
struct FlowMarks {
    std::size_t high = 0;
    std::size_t low = 0;
};

struct LineSettings {
    std::int32_t speed = 0;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;

    bool operator==(const LineSettings&) const = default;
};

// What a driver needs to open a port.
struct PortSetup {
    int port = 0;  // 0 for COM1
    LineSettings line;
    std::size_t inputSize = 0;
    std::size_t outputSize = 0;
    PortOptions options = 0;
};

struct ModemControl {
    bool dtr = false;
    bool rts = false;
};

struct BufferCounts {
    std::size_t inputFree = 0;
    std::size_t outputFree = 0;
    std::size_t inputUsed = 0;
    std::size_t outputUsed = 0;
};

// The registers of a UART, kept while another program has it.
struct SavedPortState {
    Byte interruptEnable = 0;
    Byte modemControl = 0;
    Byte lineControl = 0;
    Byte divisorLow = 0;
    Byte divisorHigh = 0;
    Byte interruptId = 0;
    std::function<void()> interruptHandler;
};

// Where a UART sits. All 0 for the other kinds of port.
struct PortAddress {
    int base = 0;
    int irq = 0;
    int vector = 0;
};

// The characters that end a read.
class TerminatorSet {
public:
    TerminatorSet() = default;
    explicit TerminatorSet(std::string_view characters) {
        for (const char character : characters) Add(character);
    }

    void Add(char character) { members_.set(static_cast<Byte>(character)); }
    bool contains(char character) const { return members_.test(static_cast<Byte>(character)); }
    bool empty() const { return members_.none(); }

private:
    std::bitset<256> members_;
};

class AsyncPort {
public:
    using ErrorHook = std::function<void(AsyncPort& port, int statusNumber)>;
    using AbortTest = std::function<bool()>;
    using CharHook = std::function<void(char)>;

    AsyncPort(const AsyncPort&) = delete;
    AsyncPort& operator=(const AsyncPort&) = delete;
    virtual ~AsyncPort();

    // A speed of 0 keeps the speed.
    virtual void SetLine(const LineSettings& line) = 0;
    virtual LineSettings GetLine(bool fromHardware) = 0;
    void SetSpeed(std::int32_t speed);
    std::int32_t speed() const { return line_.speed; }

    virtual void SetModemControl(ModemControl lines) = 0;
    virtual ModemControl GetModemControl();
    void SetDTR(bool on);
    void SetRTS(bool on);
    virtual void SendBreak();

    // The bits of these five are those of the UART's registers (platform/uart_registers.h).
    virtual Byte GetLineStatus() = 0;
    virtual Byte GetModemStatus() = 0;
    Byte ModemControlBits() const { return modemControl_; }
    Byte GetLineControl() const { return lineControl_; }
    Byte LineErrorBits();
    // The modem status. The bits outside the mask are then forgotten.
    Byte ModemStatusBits(Byte keepMask);
    bool Carrier();
    bool DSR();
    // True once for each ring that has ended.
    bool RingEdge();

    // A port without hardware always answers true here, and GetChar() then finds nothing.
    virtual bool CharReady() = 0;
    // Both give kNoChar and BufferEmpty when there is none. The position counts from 1.
    virtual char GetChar() = 0;
    virtual char PeekChar(std::size_t position);
    std::optional<char> WaitChar(std::int32_t ticks);
    // Waits until `count` characters are buffered and shows the last of them without taking it.
    std::optional<char> WaitChars(std::size_t count, std::int32_t ticks);

    // A read ends at a terminator or after `maxLength` characters (0: no limit). Only ReadStringTimed
    // waits. It and ReadString stop at 255 characters, and ReadBlock is the fast one.
    std::string ReadString(std::size_t maxLength, const TerminatorSet& terminators);
    std::string ReadStringTimed(std::size_t maxLength, const TerminatorSet& terminators, std::int32_t ticks);
    std::string ReadStringEx(std::size_t maxLength, const TerminatorSet& terminators);
    std::string ReadBlock(std::size_t maxLength, const TerminatorSet& terminators);
    // Whether such a read would be complete.
    bool HasTerminator(std::size_t length, const TerminatorSet& terminators);
    // The position of the first buffered terminator, from 1, or the number of buffered characters.
    std::size_t TerminatorPos(const TerminatorSet& terminators);
    // Adds the other case of each letter.
    static TerminatorSet WidenTerminators(const TerminatorSet& terminators);

    virtual bool CanSend() = 0;
    virtual void PutChar(char character) = 0;
    virtual void StartSending() {}
    // Writes never wait: they queue what fits, or without kPortPartialWrites all or nothing. The
    // blocks tell how much they queued, and WriteBlockEx is the fast one.
    void WriteString(std::string_view text);
    std::size_t WriteBlock(std::string_view data);
    std::size_t WriteBlockEx(std::string_view data);
    // Queues all of the data, waiting up to `ticks` each time the buffer is full. False when such a
    // wait ran out or was aborted.
    [[nodiscard]] bool WriteAll(std::string_view data, std::int32_t ticks);
    // Waits until everything is sent.
    void DrainOutput(std::int32_t ticks);

    virtual BufferCounts GetBufferCounts();
    std::size_t InCount() { return GetBufferCounts().inputUsed; }
    std::size_t OutCount() { return GetBufferCounts().outputUsed; }
    std::size_t InFree() { return GetBufferCounts().inputFree; }
    std::size_t OutFree() { return GetBufferCounts().outputFree; }
    virtual void FlushBuffers(bool input, bool output) = 0;
    void FlushInput() { FlushBuffers(true, false); }
    void FlushOutput() { FlushBuffers(false, true); }

    virtual void SetHwFlow(bool on, FlowMarks marks, FlowLines lines) = 0;
    virtual FlowState HwFlowState() = 0;
    void HwFlowOn(FlowMarks marks, FlowLines lines) { SetHwFlow(true, marks, lines); }
    void HwFlowOff() { SetHwFlow(false, {}, 0); }
    bool HwFlowIsOn() { return HwFlowState() != FlowState::Off; }

    virtual void SetSwFlow(bool on, FlowMarks marks, SwFlowMode mode) = 0;
    virtual FlowState SwFlowState() = 0;
    // Equal characters leave both as they are. `resume` forgets a received XOFF.
    virtual void SetFlowChars(char xon, char xoff, bool resume);
    void SwFlowOn(FlowMarks marks) { SetSwFlow(true, marks, kSendXonXoff | kObeyXonXoff); }
    void SwFlowOnEx(FlowMarks marks, SwFlowMode mode) { SetSwFlow(true, marks, mode); }
    void SwFlowOff() { SetSwFlow(false, {}, 0); }
    bool SwFlowIsOn() { return SwFlowState() != FlowState::Off; }
    void SwFlowResume() { SetFlowChars(' ', ' ', true); }
    void SwFlowChars(char xon, char xoff) { SetFlowChars(xon, xoff, false); }

    // An external program has the line between SaveState, Suspend and RestoreState, Resume.
    virtual SavedPortState SaveState() { return {}; }
    virtual void Suspend(bool releaseInterrupt) = 0;
    virtual void RestoreState(const SavedPortState& /*state*/) {}
    virtual void Resume(bool hookInterrupt) = 0;

    // The test of a loop that waits for the line: true, with the status Timeout or Aborted, when the
    // wait is over. Otherwise it sleeps a moment, or until something happens on the line.
    bool TimedOut(const TimerRec& timer);
    bool AbortRequested() const { return abortTest_ && abortTest_(); }
    bool CheckAbort() const { return AbortRequested(); }

    // Both set the status and show it to the error hook.
    void ReportError(PortStatus status);
    void ReportWarning(PortStatus status);

    // An empty hook does nothing, and an empty test never aborts.
    void SetErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }
    void SetAbortTest(AbortTest test) { abortTest_ = std::move(test); }
    // The port only keeps this hook, for those who take characters from it.
    void SetCharHook(CharHook hook) { charHook_ = std::move(hook); }
    const CharHook& charHook() const { return charHook_; }

    void SetOptions(PortOptions options) { options_ |= options & ~kPortSecondController; }
    void ClearOptions(PortOptions options) { options_ &= ~options | kPortSecondController; }
    bool HasOption(PortOptions option) const { return (options_ & option) != 0; }
    // Whether warnings lose their 10000 once the error hook has seen them.
    void SetWarningsPlain(bool plain) { warningsPlain_ = plain; }
    bool WarningsPlain() const { return warningsPlain_; }

    int portNumber() const { return portNumber_; }
    bool buffered() const { return input_.capacity() > 0; }
    virtual PortAddress address() const { return {}; }
    int BaseAddress() const { return address().base; }
    // What a child program gets when it gets the line. Null without hardware.
    virtual platform::Wire* wire() const { return nullptr; }

protected:
    // Buffer sizes of 0 make an unbuffered port.
    explicit AsyncPort(const PortSetup& setup);

    // Whether the registry of open ports has room for another. Sets NoFreeSlot if not.
    static bool SlotAvailable();
    // Called when characters have left the input ring.
    virtual void InputTaken() {}
    char ReportNoChar();
    // Gives waiting output its chance to leave before the port is closed.
    void FinishOutput();
    // Hands what the input holds to the wire, for the program that gets the line or for the port when it resumes.
    void GiveBackInput();
    void StoreLine(const LineSettings& line);
    void StoreModemControl(ModemControl lines);

    ByteRing input_;
    ByteRing output_;
    LineSettings line_;
    PortOptions options_ = 0;
    Byte modemStatus_ = 0;
    Byte modemControl_ = 0;
    Byte lineStatus_ = 0;
    Byte lineControl_ = 0;

private:
    enum class ReadEnd { Complete, Exhausted, TooLong, Failed };

    void NotifyErrorHook();
    bool CheckReadLimits(std::size_t maxLength, const TerminatorSet& terminators);
    bool CheckReadable(std::size_t maxLength, const TerminatorSet& terminators);
    bool CheckWritable(std::size_t length);
    TerminatorSet Effective(const TerminatorSet& terminators) const;
    ReadEnd Collect(std::string& text, std::size_t maxLength, std::size_t capacity, const TerminatorSet& terminators,
                    const std::function<std::optional<char>()>& next);
    std::optional<char> TakeBuffered();
    bool WaitUntil(const std::function<bool()>& condition, std::int32_t ticks);

    int portNumber_;
    bool warningsPlain_ = false;
    std::size_t inputAtLastWait_ = 0;
    ErrorHook errorHook_;
    AbortTest abortTest_;
    CharHook charHook_;
};

}  // namespace vlm
