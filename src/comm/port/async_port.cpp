/*
 * Builds timed waits, string and block reads, and writes out of a port's single-character
 * operations and its input and output buffers. Results are told through the shared Async status as
 * well as the return value, and most operations reset it at their start, so a caller must look at
 * it before the next call. Reads first check their limits, then whether enough has come in, and
 * then take characters; waits poll a condition until it holds, time runs out or an abort is asked
 * for.
 */
#include "comm/port/async_port.h"

#include <algorithm>

#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "platform/uart_registers.h"
#include "platform/wire.h"

namespace vlm {
namespace {

namespace lsr = platform::lsr;
namespace mcr = platform::mcr;
namespace msr = platform::msr;

constexpr int kRegistrySlots = 36;
constexpr Byte kKeepAllBits = 0xFF;

int openPorts = 0;

}  // namespace

AsyncPort::AsyncPort(const PortSetup& setup)
    : input_(setup.inputSize),
      output_(setup.outputSize),
      line_(setup.line),
      options_(setup.options & ~kPortSecondController),
      portNumber_(setup.port) {
    ++openPorts;
}

AsyncPort::~AsyncPort() { --openPorts; }

// The constructor counts the port without looking at the limit, so this has to be asked first:
// with 35 ports open it agrees, with 36 it sets NoFreeSlot.
bool AsyncPort::SlotAvailable() {
    Async_SetStatus(openPorts < kRegistrySlots ? PortStatus::Ok : PortStatus::NoFreeSlot);
    return Async_Ok();
}

void AsyncPort::ReportError(PortStatus status) {
    Async_SetStatus(status);
    NotifyErrorHook();
}

void AsyncPort::ReportWarning(PortStatus status) {
    Async_SetWarning(status);
    NotifyErrorHook();
}

// The hook gets the number while a warning is still set as one. The status is read again after the
// hook, so with warningsPlain_ it is whatever the hook left that is stored as a plain status.
void AsyncPort::NotifyErrorHook() {
    if (errorHook_) errorHook_(*this, Async_StatusNumber());
    if (warningsPlain_) Async_SetStatus(Async_Status());
}

// Any char value can also be real data, so callers tell "nothing there" by the status. It is set
// again after the warning to leave a plain BufferEmpty, whatever warningsPlain_ says.
char AsyncPort::ReportNoChar() {
    ReportWarning(PortStatus::BufferEmpty);
    Async_SetStatus(PortStatus::BufferEmpty);
    return kNoChar;
}

void AsyncPort::SetSpeed(std::int32_t speed) {
    LineSettings line = line_;
    line.speed = speed;
    SetLine(line);
}

// Speed 0 keeps the present speed: on a 38400 line, settings with speed 0 change the rest and
// leave 38400. The old speed must be read before line_ is overwritten.
void AsyncPort::StoreLine(const LineSettings& line) {
    const std::int32_t speed = line.speed != 0 ? line.speed : line_.speed;
    line_ = line;
    line_.speed = speed;
}

void AsyncPort::StoreModemControl(ModemControl lines) {
    modemControl_ = (lines.dtr ? mcr::kDtr : 0) | (lines.rts ? mcr::kRts : 0);
}

ModemControl AsyncPort::GetModemControl() {
    ReportWarning(PortStatus::NotSupported);
    return {};
}

void AsyncPort::SendBreak() { ReportWarning(PortStatus::NotSupported); }

void AsyncPort::SetFlowChars(char /*xon*/, char /*xoff*/, bool /*resume*/) { ReportWarning(PortStatus::NotSupported); }

// SetModemControl takes both lines at once, so the other one is filled in from the stored bits; if
// those were out of date, a change of DTR would move RTS too.
void AsyncPort::SetDTR(bool on) { SetModemControl({.dtr = on, .rts = (modemControl_ & mcr::kRts) != 0}); }

void AsyncPort::SetRTS(bool on) { SetModemControl({.dtr = (modemControl_ & mcr::kDtr) != 0, .rts = on}); }

// The caller gets the error bits, but the stored status loses them, so an error already told does
// not come up again from there.
Byte AsyncPort::LineErrorBits() {
    const Byte status = GetLineStatus();
    lineStatus_ = status & ~lsr::kErrors;
    return status;
}

Byte AsyncPort::ModemStatusBits(Byte keepMask) {
    const Byte status = GetModemStatus();
    modemStatus_ = status & keepMask;
    return status;
}

bool AsyncPort::Carrier() { return (ModemStatusBits(kKeepAllBits) & msr::kCarrier) != 0; }

bool AsyncPort::DSR() { return (ModemStatusBits(kKeepAllBits) & msr::kDsr) != 0; }

// Asking uses up the ring bit in the stored status. Carrier and DSR keep all bits, so polling them
// does not lose a ring that this has yet to see.
bool AsyncPort::RingEdge() { return (ModemStatusBits(kKeepAllBits & ~msr::kRingEnded) & msr::kRingEnded) != 0; }

BufferCounts AsyncPort::GetBufferCounts() { return {input_.room(), output_.room(), input_.size(), output_.size()}; }

// More than a test: it may give up the time slice, so it belongs once in each pass of a waiting
// loop. When time is up and an abort is asked for together, Timeout is told.
bool AsyncPort::TimedOut(const TimerRec& timer) {
    if (Timer_Expired(timer)) {
        Async_SetStatus(PortStatus::Timeout);
        return true;
    }
    if (AbortRequested()) {
        Async_SetStatus(PortStatus::Aborted);
        return true;
    }
    // A loop that takes one character in each pass must not sleep while more are buffered.
    const bool inputMoved = std::exchange(inputAtLastWait_, input_.size()) != input_.size();
    if (!inputMoved) MTask_ReleaseSlice();
    return false;
}

// The condition is tried before the timer starts, so what is already true succeeds even with 0
// ticks. On failure the status is Timeout or Aborted, raised as a warning so that the hook hears
// of it.
bool AsyncPort::WaitUntil(const std::function<bool()>& condition, std::int32_t ticks) {
    Async_SetStatus(PortStatus::Ok);
    if (condition()) return true;
    TimerRec timer;
    Timer_StartTicks(timer, ticks);
    while (!condition()) {
        if (TimedOut(timer)) {
            ReportWarning(Async_Status());
            return false;
        }
    }
    return true;
}

// Positions count from 1, the next character to be read. With a capacity of 100 and 3 characters
// in, position 3 gives the last one, 4 is BufferEmpty as it may still come, and 101 is BadArgument
// as it never can.
char AsyncPort::PeekChar(std::size_t position) {
    Async_SetStatus(PortStatus::Ok);
    if (buffered() && (position == 0 || position > input_.capacity())) {
        ReportWarning(PortStatus::BadArgument);
        return kNoChar;
    }
    return position > 0 && position <= InCount() ? input_[position - 1] : ReportNoChar();
}

std::optional<char> AsyncPort::WaitChar(std::int32_t ticks) {
    if (!WaitUntil([this] { return CharReady(); }, ticks)) return std::nullopt;
    const char character = GetChar();
    // Only BufferEmpty means that there was no character; one that came with some other status is
    // still handed over.
    return Async_Status() != PortStatus::BufferEmpty ? std::optional(character) : std::nullopt;
}

// Takes nothing from the buffer: the result is the character at position count, and those before
// it stay to be read. A count of 0 passes the wait at once but gives no character.
std::optional<char> AsyncPort::WaitChars(std::size_t count, std::int32_t ticks) {
    if (!WaitUntil([&] { return InCount() >= count; }, ticks)) return std::nullopt;
    const char character = PeekChar(count);
    return Async_Ok() ? std::optional(character) : std::nullopt;
}

// Pairs lie 32 apart and take in more than letters: "[" and "{" count as one too. The tests look
// at the original set, so a character just added does not bring in a further one.
TerminatorSet AsyncPort::WidenTerminators(const TerminatorSet& terminators) {
    constexpr int kCaseDistance = 'a' - 'A';
    TerminatorSet widened = terminators;
    for (int upper = '@'; upper <= '`'; ++upper) {
        const auto lower = static_cast<char>(upper + kCaseDistance);
        if (terminators.contains(static_cast<char>(upper))) widened.Add(lower);
        if (terminators.contains(lower)) widened.Add(static_cast<char>(upper));
    }
    return widened;
}

TerminatorSet AsyncPort::Effective(const TerminatorSet& terminators) const {
    return HasOption(kPortIgnoreCase) ? WidenTerminators(terminators) : terminators;
}

// Counts from 1, and gives the whole count when there is no terminator: both "AB", CR, "C" and
// "ABC" give 3. A caller who must know which it was has to look at the character there, as
// HasTerminator does.
std::size_t AsyncPort::TerminatorPos(const TerminatorSet& terminators) {
    const TerminatorSet effective = Effective(terminators);
    const std::size_t count = InCount();
    for (std::size_t index = 0; index < count; ++index) {
        if (effective.contains(input_[index])) return index + 1;
    }
    return count;
}

bool AsyncPort::HasTerminator(std::size_t length, const TerminatorSet& terminators) {
    if (!buffered()) {
        ReportWarning(PortStatus::NotBuffered);
        return false;
    }
    // A full length completes a read as well as a terminator does; length 0 means no limit.
    if (length > 0 && InCount() >= length) return true;
    const std::size_t position = terminators.empty() ? 0 : TerminatorPos(terminators);
    return position > 0 && Effective(terminators).contains(input_[position - 1]);
}

// A read with neither a length nor a terminator would have no end, so it is refused.
bool AsyncPort::CheckReadLimits(std::size_t maxLength, const TerminatorSet& terminators) {
    Async_SetStatus(PortStatus::Ok);
    if (maxLength > 0 || !terminators.empty()) return true;
    ReportWarning(PortStatus::BadArgument);
    return false;
}

// Without partial reads, a buffered read that is not yet complete is refused before anything is
// taken, so the caller can try again later with the input whole.
bool AsyncPort::CheckReadable(std::size_t maxLength, const TerminatorSet& terminators) {
    if (!CheckReadLimits(maxLength, terminators)) return false;
    if (HasOption(kPortPartialReads) || !buffered() || HasTerminator(maxLength, terminators)) return true;
    ReportWarning(PortStatus::BufferEmpty);
    return false;
}

std::optional<char> AsyncPort::TakeBuffered() {
    if (!CharReady()) return std::nullopt;
    const char character = GetChar();
    return Async_Ok() ? std::optional(character) : std::nullopt;
}

// With "AB", CR, "C" waiting and a maxLength of 5, text becomes "AB" and "C" stays;
// kPortKeepTerminator keeps the CR in text. With a maxLength of 2 the read ends at "AB" and the CR
// stays in the input.
AsyncPort::ReadEnd AsyncPort::Collect(std::string& text, std::size_t maxLength, std::size_t capacity,
                                      const TerminatorSet& terminators,
                                      const std::function<std::optional<char>()>& next) {
    const TerminatorSet effective = Effective(terminators);
    while (const std::optional<char> character = next()) {
        if (text.size() == capacity) {
            ReportWarning(PortStatus::StringTooLong);
            return ReadEnd::TooLong;
        }
        const bool terminated = effective.contains(*character);
        if (!terminated || HasOption(kPortKeepTerminator)) text += *character;
        // A maxLength of 0 cannot match here, as text holds at least one character unless a
        // terminator has ended the read.
        if (terminated || text.size() == maxLength) return ReadEnd::Complete;
    }
    // The status tells why next gave nothing: TakeBuffered leaves it Ok when the input has merely
    // run out, while a wait that timed out does not.
    return Async_Ok() ? ReadEnd::Exhausted : ReadEnd::Failed;
}

std::string AsyncPort::ReadString(std::size_t maxLength, const TerminatorSet& terminators) {
    std::string text;
    if (!CheckReadable(maxLength, terminators)) return text;
    if (Collect(text, maxLength, kMaxText, terminators, [this] { return TakeBuffered(); }) == ReadEnd::Exhausted) {
        ReportWarning(PortStatus::StringIncomplete);
    }
    return text;
}

std::string AsyncPort::ReadStringTimed(std::size_t maxLength, const TerminatorSet& terminators, std::int32_t ticks) {
    std::string text;
    if (!CheckReadLimits(maxLength, terminators)) return text;
    if (!buffered()) {
        // Here ticks is allowed anew for each character; on a buffered port it covers the wait for
        // the whole string.
        Collect(text, maxLength, kMaxText, terminators, [&] { return WaitChar(ticks); });
        if (Async_Status() == PortStatus::BufferEmpty) ReportWarning(PortStatus::StringIncomplete);
        return text;
    }
    if (WaitUntil([&] { return HasTerminator(maxLength, terminators); }, ticks)) {
        return ReadString(maxLength, terminators);
    }
    if (!HasOption(kPortPartialReads)) return text;
    // ReadString resets the status, so the reason for the failed wait is kept and put back below.
    // It replaces success or StringIncomplete, but a failure such as StringTooLong stands.
    const PortStatus waitFailure = Async_Status();
    text = ReadString(maxLength, terminators);
    if (Async_Ok() || Async_Status() == PortStatus::StringIncomplete) ReportWarning(waitFailure);
    return text;
}

std::string AsyncPort::ReadStringEx(std::size_t maxLength, const TerminatorSet& terminators) {
    std::string text;
    if (!CheckReadable(maxLength, terminators)) return text;
    const ReadEnd end = Collect(text, maxLength, text.max_size(), terminators, [this] { return TakeBuffered(); });
    if (end == ReadEnd::Exhausted) ReportWarning(text.empty() ? PortStatus::BufferEmpty : PortStatus::TooFewChars);
    return text;
}

std::string AsyncPort::ReadBlock(std::size_t maxLength, const TerminatorSet& terminators) {
    if (!buffered()) return ReadStringEx(maxLength, terminators);
    if (!CheckReadable(maxLength, terminators)) return {};
    const std::size_t available = InCount();
    if (available == 0) {
        ReportWarning(PortStatus::BufferEmpty);
        return {};
    }
    std::size_t count = maxLength > 0 ? std::min(available, maxLength) : available;
    if (!terminators.empty()) count = std::min(count, TerminatorPos(terminators));

    std::string block;
    // Oldest may give just a part of what is held, hence the loop. The piece is a view into the
    // buffer and must be copied before Drop frees its place.
    while (block.size() < count) {
        const std::string_view piece = input_.Oldest().substr(0, count - block.size());
        block += piece;
        input_.Drop(piece.size());
    }
    // The characters were dropped without GetChar, so the port is told once, after the whole
    // block.
    InputTaken();
    // The block is not empty here: available is above 0, and each limit put on count is at least
    // 1.
    if (!HasOption(kPortKeepTerminator) && Effective(terminators).contains(block.back())) block.pop_back();
    if (available < maxLength) ReportWarning(PortStatus::TooFewChars);
    return block;
}

// Without partial writes a buffered write goes in whole or not at all: 10 characters with room for
// 6 give BufferFull and nothing is queued. An empty write is refused too.
bool AsyncPort::CheckWritable(std::size_t length) {
    Async_SetStatus(PortStatus::Ok);
    if (length == 0) {
        ReportWarning(PortStatus::BadArgument);
    } else if (buffered() && !HasOption(kPortPartialWrites) && OutFree() < length) {
        ReportWarning(PortStatus::BufferFull);
    }
    return Async_Ok();
}

void AsyncPort::WriteString(std::string_view text) { WriteBlock(text); }

// Stops at the first character that fails, so the result is how many were accepted and the caller
// can go on from there.
std::size_t AsyncPort::WriteBlock(std::string_view data) {
    if (!CheckWritable(data.size())) return 0;
    std::size_t queued = 0;
    for (const char character : data) {
        PutChar(character);
        if (!Async_Ok()) break;
        ++queued;
    }
    return queued;
}

std::size_t AsyncPort::WriteBlockEx(std::string_view data) {
    if (!buffered()) return WriteBlock(data);
    if (!CheckWritable(data.size())) return 0;
    const std::size_t queued = output_.Append(data);
    StartSending();
    return queued;
}

bool AsyncPort::WriteAll(std::string_view data, std::int32_t ticks) {
    Async_SetStatus(PortStatus::Ok);
    while (!data.empty()) {
        if (!WaitUntil([this] { return CanSend(); }, ticks)) return false;
        // Each piece is cut to the room there is, since a longer one could be refused whole. Data
        // of 1000 with room for 256 sends 256 first and waits again for the rest, with ticks
        // starting anew for each piece.
        data.remove_prefix(WriteBlockEx(buffered() ? data.substr(0, output_.room()) : data));
        if (!Async_Ok()) return false;
    }
    return true;
}

void AsyncPort::DrainOutput(std::int32_t ticks) {
    WaitUntil([this] { return OutCount() == 0; }, ticks);
}

// Has no time limit: it goes on as long as each pass shrinks the output, and gives up at the first
// pass that moves nothing.
void AsyncPort::FinishOutput() {
    while (!output_.empty()) {
        const std::size_t waiting = output_.size();
        StartSending();
        wire()->Serve();
        if (output_.size() == waiting) return;
    }
}

void AsyncPort::GiveBackInput() {
    std::string bytes;
    // The bytes are gathered oldest first, so they go back in the order they came. Each piece is
    // copied before it is dropped.
    for (std::string_view piece; !(piece = input_.Oldest()).empty(); input_.Drop(piece.size())) bytes.append(piece);
    if (wire() != nullptr) wire()->GiveBack(bytes);
}

}  // namespace vlm
