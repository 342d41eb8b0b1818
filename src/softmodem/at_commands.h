// The Hayes command language, apart from any line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlm::softmodem {

enum class ResultCode { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4, Busy = 7, NoAnswer = 8 };

enum SRegister : std::uint8_t {
    kAnswerOnRing = 0,
    kRingCount = 1,
    kEscapeCharacter = 2,
    kLineEnd = 3,
    kLineFeed = 4,
    kBackspace = 5,
    kCarrierWaitSeconds = 7,
    kGuardFiftieths = 12,
};

struct Settings {
    bool echo = true;
    bool verbose = true;
    bool quiet = false;
    bool dtrHangsUp = true;
    std::array<std::uint8_t, 256> registers{0, 0, '+', '\r', '\n', '\b', 2, 30, 2, 6, 7, 70, 50};

    // `detail` follows the verbal form only.
    std::string Render(ResultCode code, std::string_view detail = {}) const;
    std::string Framed(std::string_view text) const;
};

// Gathers typed characters into command lines. Whatever comes before "AT" is noise.
class CommandLine {
public:
    // What stands behind "AT", once the line is complete. "A/" repeats the last one.
    std::optional<std::string> Feed(char c, const Settings& settings);
    bool isTyping() const { return !typed_.empty(); }

private:
    std::string typed_;
    std::string last_;
};

// What is left to do on the line after a command has changed the settings.
struct Request {
    enum class Action { None, Error, Answer, Dial, HangUp, GoOnline };
    Action action = Action::None;
    std::string number;  // as dialled
    std::string report;  // framed, to be sent before the result
};

Request Execute(std::string_view commands, Settings& settings);

}  // namespace vlm::softmodem
