/*
 * Waits for text from the other side, or for room to send, under a single time limit. Each
 * operation starts one Deadline and passes all its waiting through it, which leaves the reason for
 * a failure in the status word. Reading goes through the port's buffer when the text is sure to
 * fit and otherwise takes characters one by one. Searching for prompts feeds each character to an
 * AltList. What was moved is echoed to the character hook afterwards, without disturbing the
 * status.
 */
#include "comm/port/timed_io.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "comm/port/async_port.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"

namespace vlm {
namespace {

// Starts its timer once and never again, so however many characters an operation takes, they share
// one time limit.
class Deadline {
public:
    Deadline(AsyncPort& port, std::int32_t ticks) : port_(port) {
        Async_SetStatus(PortStatus::Ok);
        Timer_StartTicks(timer_, ticks);
    }

    // False, with a warning, once the time has run out or the sysop has aborted.
    template <typename Condition>
    bool Await(Condition condition) {
        while (!condition()) {
            if (port_.TimedOut(timer_)) {
                port_.ReportWarning(Async_Status());
                return false;
            }
        }
        return true;
    }

    std::optional<char> TakeChar() {
        char character = 0;
        const auto arrived = [&] {
            // Await tries the condition before it looks at the time, so a peer that always has a
            // character ready would keep the wait alive without this check of the timer.
            if (Timer_Expired(timer_) || !port_.CharReady()) return false;
            character = port_.GetChar();
            // CharReady may be true with nothing to take, so an empty buffer means that the wait
            // goes on.
            return Async_Status() != PortStatus::BufferEmpty;
        };
        return Await(arrived) ? std::optional(character) : std::nullopt;
    }

private:
    AsyncPort& port_;
    TimerRec timer_;
};

std::string ReceiveSingly(AsyncPort& port, std::size_t most, const TerminatorSet& terminators, Deadline& deadline) {
    std::string text;
    while (const auto character = deadline.TakeChar()) {
        const bool terminated = terminators.contains(*character);
        if (!terminated || port.HasOption(kPortKeepTerminator)) text += *character;
        // A limit of 0 is never met, because the text has at least one character once an ordinary
        // one was added.
        if (terminated || text.size() == most) break;
    }
    return text;
}

std::string ReceiveBuffered(AsyncPort& port, std::size_t most, const TerminatorSet& terminators, Deadline& deadline) {
    // Nothing is taken while waiting, so after a time-out without kPortPartialReads the input is
    // still there for the next call.
    if (deadline.Await([&] { return port.HasTerminator(most, terminators); })) {
        return port.ReadStringEx(most, terminators);
    }
    if (!port.HasOption(kPortPartialReads)) return {};
    // ReadStringEx sets a status of its own. The failure of the wait is kept and put back, unless
    // the read itself came up short.
    const PortStatus failure = Async_Status();
    std::string text = port.ReadStringEx(most, terminators);
    if (Async_Status() != PortStatus::TooFewChars && Async_Status() != PortStatus::BufferEmpty) {
        port.ReportWarning(failure);
    }
    return text;
}

AltMatch WaitFor(AsyncPort& port, std::vector<std::string> alternatives, std::int32_t ticks) {
    if (std::ranges::all_of(alternatives, &std::string::empty)) {
        port.ReportWarning(PortStatus::BadArgument);
        return {};
    }
    const bool inCapitals = port.HasOption(kPortIgnoreCase);
    // Both sides are compared in capitals, so the text of a match comes back in capitals too,
    // while the hook gets the characters as they came.
    if (inCapitals) std::ranges::transform(alternatives, alternatives.begin(), Str_Upper);
    AltList list(std::move(alternatives));
    Deadline deadline(port, ticks);
    while (const auto character = deadline.TakeChar()) {
        Async_Echo(port, {&*character, 1});
        const int number = list.Step(inCapitals ? Str_UpCaseChar(*character) : *character);
        if (number > 0) return {number, list.Item(number)};
    }
    return {};
}

}  // namespace

void Async_Echo(const AsyncPort& port, std::string_view text) {
    if (!port.charHook()) return;
    // A hook may use the port itself and leave another status behind.
    const PortStatus status = Async_Status();
    for (const char character : text) port.charHook()(character);
    if (Async_Status() != status) Async_SetStatus(status);
}

std::string Async_ReceiveUntil(AsyncPort& port, std::size_t most, const TerminatorSet& terminators,
                               std::int32_t ticks) {
    if (most == 0 && terminators.empty()) {
        port.ReportWarning(PortStatus::BadArgument);
        return {};
    }
    // Flow control stops the other side well before the buffer is full.
    const bool fits = port.buffered() && most <= (port.InCount() + port.InFree()) / 2;
    Deadline deadline(port, ticks);
    // With InCount and InFree adding up to 64, a limit of 32 is read through the buffer and 33 one
    // by one. A limit of 0 counts as fitting.
    std::string text =
        fits ? ReceiveBuffered(port, most, terminators, deadline) : ReceiveSingly(port, most, terminators, deadline);
    Async_Echo(port, text);
    return text;
}

std::size_t Async_SendBlockWait(AsyncPort& port, std::string_view data, std::int32_t ticks) {
    if (data.empty()) {
        port.ReportWarning(PortStatus::BadArgument);
        return 0;
    }
    const bool inOnePiece = port.buffered() && !port.HasOption(kPortPartialWrites);
    Deadline deadline(port, ticks);
    // A block larger than the whole buffer can never find enough room, so it starts when the
    // buffer is empty and goes out in pieces.
    if (inOnePiece && !deadline.Await([&] { return port.OutFree() >= data.size() || port.OutCount() == 0; })) {
        // Only a time-out becomes BufferFull; another reason for giving up keeps its status.
        if (Async_Status() == PortStatus::Timeout) port.ReportWarning(PortStatus::BufferFull);
        return 0;
    }
    std::size_t sent = 0;
    while (sent < data.size() && deadline.Await([&] { return port.CanSend(); })) {
        sent += port.WriteBlockEx(data.substr(sent, port.buffered() ? port.OutFree() : 1));
        if (!Async_Ok()) break;
    }
    Async_Echo(port, data.substr(0, sent));
    return sent;
}

void Async_SendStringWait(AsyncPort& port, std::string_view text, std::int32_t ticks) {
    if (text.empty()) return Async_SetStatus(PortStatus::Ok);
    Async_SendBlockWait(port, text, ticks);
    // For a string, finding no room in time is an ordinary time-out.
    if (Async_Status() == PortStatus::BufferFull) Async_SetWarning(PortStatus::Timeout);
}

void Async_SendCharWait(AsyncPort& port, char character, std::int32_t ticks) {
    Async_SendStringWait(port, {&character, 1}, ticks);
}

AltList::AltList(std::vector<std::string> alternatives) : alternatives_(std::move(alternatives)) {
    for (const std::string& text : alternatives_) longest_ = std::max(longest_, text.size());
}

int AltList::Step(char character) {
    recent_ += character;
    // Only as many characters are kept as the longest alternative has. After "aaab" with "aab"
    // awaited, "aab" is left and matches, although the text began with one "a" too many.
    if (recent_.size() > longest_) recent_.erase(0, 1);
    for (auto number = static_cast<int>(alternatives_.size()); number > 0; --number) {
        // An empty alternative would match after every character, so it is skipped.
        if (!Item(number).empty() && recent_.ends_with(Item(number))) return number;
    }
    return 0;
}

AltMatch Async_WaitForOneOf(AsyncPort& port, std::string_view list, char separator, std::int32_t ticks) {
    return WaitFor(port, Str_Split(list, separator), ticks);
}

bool Async_WaitForString(AsyncPort& port, std::string_view text, std::int32_t ticks) {
    return WaitFor(port, {std::string(text)}, ticks).number > 0;
}

}  // namespace vlm
