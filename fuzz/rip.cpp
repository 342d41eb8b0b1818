// RIP files and the icons that they load, drawn into the local picture.
#include "call.h"

namespace vlm::fuzz {
namespace {

// Each input is two files joined: the commands first, then the icon. Run puts them where the board
// looks for them and shows the first in a session that has RIP switched on.
class Rip final : public Target {
public:
    // Run begins with a Restore, which needs a kept drive.
    Rip() { sandbox_.Keep(); }

private:
    Inputs Seeds() override {
        Inputs seeds = {
            "!|c0E|=00000003|W01|L0A0A5050|R0A0A5050|X2020|m1010|S020B|B10102020|s0102030405060708\\\r\n0C|F15150E",
            "!|C50500K|A5050005A0K|O5050005A0K0A|V5050005A0K0A|o50500K0A|I5050005A0K|i5050005A0K0A",
            "!|P03101020103030|p03101020103030|l03101020103030|Z10102010303040100A|a0102|v0A0A5050|E|*|#",
            "!|Q000102030405060708090A0B0C0D0E0F|Y01000400|@1010Stroke|Y00010200|TBits \\| \\!",
            "!|w00000K0A11|g0202|>|H|e\r\nText\x1B[1;33m\x1B[5;5H\x1B[K\x1B[2J\tin a window\x1B[!\x1B[1!\x1B[2!\r\n",
            "!|1B0A0A0201DU0300080F080700020407000000|1U10105030410 0<>Label<>^M|1M001010202011000000Go^M|1K",
            "!|1T0A0A505000|1t0Text|1E|1G0A0A50500010|1D00100name:?value|1F000000A.RIP|1R00000000A.RIP",
            "!|1I1010001 0ICON.ICN|1P2020010|1B0A0A0200040300080F080700020407000000|1U10100000000 ICON.ICN<><>A",
        };
        // Each of these seeds gets a closing line break and then the icon as its second file.
        for (std::string& seed : seeds) seed = WithIcon(seed + "\r\n");
        // Added after the loop, so it has neither separator nor icon: SpreadOverFiles writes it
        // whole to SHOWN.RIP and does not touch ICON.ICN.
        seeds.push_back("!|1C00000G040|1W0ICON.ICN|1P2020030\r\n");
        return seeds;
    }

    void Run(std::string_view input) override {
        sandbox_.Restore();
        SpreadOverFiles(input, files_);
        Call call(sandbox_, "ANNA", {});
        call.terminal().SetEmulation(Emulation::Rip);
        // Without local drawing the run would pass without ever reaching the code under test.
        Require(call.terminal().drawsLocalRip(), "the picture is drawn");
        call.terminal().ShowFile("SHOWN.RIP");
    }

    // Eight pixels by two: the last column and row, and four planes for each row.
    std::string WithIcon(std::string_view commands) const {
        PutFile(files_.front(), commands);
        // The length is given because a plain literal would end at its first zero byte. Eight
        // pixels take one byte, so two rows of four planes use the eight letters A to H.
        PutFile(files_.back(), std::string("\x07\0\x01\0", 4) + "ABCDEFGH..");
        return JoinFiles(files_);
    }

    Sandbox sandbox_;
    // Declared after sandbox_, whose board gives the directories. The order is that of the files
    // in an input, and WithIcon relies on it through front() and back().
    Inputs files_{sandbox_.board().portData.displayDir.str() + "SHOWN.RIP",
                  sandbox_.board().portData.ripDir.str() + "ICON.ICN"};
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Rip>(); }

}  // namespace vlm::fuzz
