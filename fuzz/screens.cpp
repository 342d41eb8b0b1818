// ANSI and AVATAR codes in display files and messages, as the local copy of each emulation replays them.
#include "call.h"

namespace vlm::fuzz {
namespace {

using namespace std::string_literals;

// The first byte of an input picks the emulation, and the rest is shown three ways: as a display
// file, in small blocks, and in one write. Each run builds its own Line and Terminal and
// overwrites the file; only the session of call_ is shared between runs.
class Screens final : public Target {
    // Counts the values below Rip, so it holds only while Rip stands behind the others in an enum
    // that starts at 0.
    static constexpr std::size_t kEmulations = static_cast<std::size_t>(Emulation::Rip);  // all before RIP;

    Inputs Seeds() override {
        const std::string ansi =
            "\x1B[2J\x1B[0;1;5;7;33;44mText\tTab\b\r\n\x1B[10;20H\x1B[s\x1B[3A\x1B[2B\x1B[70C\x1B[D\x1B[K\x1B[u\x1B[5;"
            "5f"
            "\x1B[6n\x1B[?7h\x1B[2L\x1B[M\x1B[@\x1B[P\a\x1A";
        const std::string avatar =
            "\f\x16\x01\x1FText\x16\x02\x16\x03\x16\x04\x16\x05\x16\x06\x16\x07\x16\x08\x05\x0A\x19-\x50\x16\x09"
            "\x16\x0A\x01\x02\x02\x10\x20\x16\x0B\x01\x02\x02\x10\x20\x16\x0C\x07\x02\x02\x16\x0E\x16\x19\x02+-\x03"s;
        Inputs seeds;
        for (std::size_t emulation = 0; emulation < kEmulations; ++emulation) {
            // Both texts go to each emulation, so each one also meets codes that are not its own.
            seeds.push_back(Choice(emulation) + ansi);
            seeds.push_back(Choice(emulation) + avatar);
        }
        return seeds;
    }

    void Run(std::string_view input) override {
        Line line(sandbox_.board(), {});
        Terminal terminal(line, call_.session());
        terminal.EraseScreen();
        terminal.SetEmulation(static_cast<Emulation>(TakeChoice(input, kEmulations)));

        const std::string file = sandbox_.board().portData.displayDir.str() + "SHOWN.ANS";
        PutFile(file, input);
        terminal.ShowFile("SHOWN.ANS");
        // In blocks that cut the codes.
        constexpr std::size_t kBlock = 7;
        // The cursor code ESC[10;20H has eight bytes, so it never fits into one block and the
        // reader must carry its state over. A rest of 20 bytes goes out as 7, 7 and 6.
        for (std::size_t at = 0; at < input.size(); at += kBlock) terminal.ShowAnsiText(input.substr(at, kBlock));
        terminal.Write(input);
    }

    Sandbox sandbox_;
    // Needs the sandbox, so it must stay declared after it.
    Call call_{sandbox_, "ANNA", {}};
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Screens>(); }

}  // namespace vlm::fuzz
