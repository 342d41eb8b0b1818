// Dialogues with a machine at the other end of the line. Each operation has one deadline, however much the other
// side sends meanwhile, leaves its outcome in the status word, and shows what it moves to the port's character hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

class AsyncPort;
class TerminatorSet;

// Shows the text to the port's character hook, if it has one. The status stays.
void Async_Echo(const AsyncPort& port, std::string_view text);

// Reads up to a terminator or `most` characters (0: no limit). After a time-out a buffered port gives nothing,
// unless it has kPortPartialReads or the text would not fit into its buffer.
std::string Async_ReceiveUntil(AsyncPort& port, std::size_t most, const TerminatorSet& terminators, std::int32_t ticks);

// Gives the number of bytes queued. A buffered port without kPortPartialWrites takes all of them or none, as far as
// its buffer can hold them.
std::size_t Async_SendBlockWait(AsyncPort& port, std::string_view data, std::int32_t ticks);
void Async_SendStringWait(AsyncPort& port, std::string_view text, std::int32_t ticks);
void Async_SendCharWait(AsyncPort& port, char character, std::int32_t ticks);

// Watches a stream of characters for any of several texts.
class AltList {
public:
    explicit AltList(std::vector<std::string> alternatives);

    // The number, from 1, of the alternative that the character completes; the last listed of several, 0 for none.
    [[nodiscard]] int Step(char character);
    const std::string& Item(int number) const { return alternatives_.at(static_cast<std::size_t>(number) - 1); }

private:
    std::vector<std::string> alternatives_;
    std::size_t longest_ = 0;
    std::string recent_;
};

struct AltMatch {
    int number = 0;  // from 1; 0 when the wait failed
    std::string text;
};

// Both compare in capitals on a port with kPortIgnoreCase.
[[nodiscard]] AltMatch Async_WaitForOneOf(AsyncPort& port, std::string_view list, char separator, std::int32_t ticks);
[[nodiscard]] bool Async_WaitForString(AsyncPort& port, std::string_view text, std::int32_t ticks);

}  // namespace vlm
