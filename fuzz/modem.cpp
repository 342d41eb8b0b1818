// What the soft modem reads: AT commands from the computer, and telnet from the network.
#include "softmodem/at_commands.h"
#include "softmodem/telnet.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

using namespace softmodem;
using namespace std::string_literals;

void TypeCommands(std::string_view input) {
    // Outlives the single command, so an early command can change how later ones are read and
    // answered.
    Settings settings;
    CommandLine line;
    for (const char key : input) {
        if (const auto commands = line.Feed(key, settings)) {
            settings.Render(ResultCode::Connect, Execute(*commands, settings).number);
        }
    }
}

std::string Decode(std::string_view input, std::size_t blockSize) {
    Telnet telnet;
    std::string replies = telnet.Open(true);
    std::string data;
    // A block size of 0 would never advance. Run passes 0 for an empty input, but then the loop is
    // not entered. The last block may be shorter, as substr stops at the end.
    for (std::size_t at = 0; at < input.size(); at += blockSize) {
        telnet.Decode(input.substr(at, blockSize), data, replies);
    }
    return data + replies;
}

class Modem final : public Target {
    Inputs Seeds() override {
        // The last seed contains NULs and needs its s suffix; as a plain literal it would end
        // after two bytes.
        return {"ATZ\rAT&F E0 V1 Q0 &D2 &C1 X4 S0=1 S7=60\rATS0?\rA/ATI3\r", "atdt 0123-45,6\rATH0\rATA\rATO\rATX\b\r",
                "\xFF\xFD\x00\xFF\xFB\x00\xFF\xFD\x03\xFF\xFA\x18\x00vt\xFF\xF0text\r\0\xFF\xFF"s};
    }

    void Run(std::string_view input) override {
        TypeCommands(input);
        // Compares one byte at a time with all at once, replies included.
        Require(Decode(input, 1) == Decode(input, input.size()), "telnet does not depend on where packets end");
    }
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Modem>(); }

}  // namespace vlm::fuzz
