#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

class AsyncPort;

inline constexpr std::int32_t kTicksPerSecond = 18;
inline constexpr std::int32_t kAnswerTicks = 10 * kTicksPerSecond;

enum class Secrecy : bool { Shown, Masked };

// The line during one log-in. Once the carrier is gone or the sysop has aborted, nothing is sent and nothing waits
// for more than has arrived.
class Dialogue {
public:
    explicit Dialogue(AsyncPort& port) : port_(port) {}

    AsyncPort& port() const { return port_; }
    bool aborted() const { return aborted_; }
    [[nodiscard]] bool Alive();

    void Send(std::string_view text, Secrecy secrecy = Secrecy::Shown);

    // The number, from 1, of the text that came, of a list separated by "|"; 0 for none.
    [[nodiscard]] int WaitFor(std::string_view list, std::int32_t ticks);

    // Both give nothing after a time-out. A line comes without its end.
    std::optional<std::string> Read(std::size_t most, std::string_view terminators, std::int32_t ticks);
    [[nodiscard]] std::optional<std::string> ReadLine(std::size_t most, Secrecy secrecy = Secrecy::Shown);

    // Takes the carriage return that is due, lest it pass for the next answer.
    void SkipLineEnd();

private:
    // Whether the last operation succeeded.
    bool Noted();

    AsyncPort& port_;
    bool aborted_ = false;
};

}  // namespace vlm
