// ZConnect and Netcall 3.8 buffers, through their repair tools.
#include <sys/mman.h>

#include <sstream>
#include <utility>

#include "platform/descriptor.h"
#include "repair/bfx/scan.h"
#include "repair/tolvarn/call_repair.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

using namespace repair;

class MemoryFile {
public:
    Sink Rewrite() const { return Sink(Open(platform::OpenMode::Create)); }
    Source Read() const { return Source(Open(platform::OpenMode::Read)); }

private:
    platform::File Open(platform::OpenMode mode) const {
        return std::move(*platform::File::OpenHost("/proc/self/fd/" + std::to_string(memory_.get()), mode));
    }

    platform::Descriptor memory_{memfd_create("buffer", 0)};
};

class Unattended final : public CallRepairUser {
public:
    explicit Unattended(Sink& errors) : errors_(errors) {}

    void ShowHeader(const CallHeader& /*header*/, const CallRepairCounts& /*counts*/) override {}
    void ShowError(const std::string& /*text*/) override {}
    bool WantsAbort() override { return false; }
    Sink& ErrorFile() override { return errors_; }

private:
    Sink& errors_;
};

class Buffers final : public Target {
    Inputs Seeds() override {
        const std::string zconnect =
            "ABS: anna@one.example.org (Anna Berg)\r\nEMP: /NET/TALK\r\nEMP: bert@two.example.org\r\nBET: Hello\r\n"
            "EDA: 19941224180500W+1\r\nMID: 1@one.example.org\r\nROT: one.example.org\r\nBEZ: 0@two.example.org\r\n"
            "KOP: carl@two.example.org\r\nTYP: BIN\r\nFILE: A.ZIP\r\nKOM: 2\r\nX-OWN: 1\r\nLEN: 6\r\n\r\nText\r\n";
        const std::string netcall =
            "/NET/TALK\r\nHello\r\nANNA@ONE.ZER\r\n9412241805\r\nONE!TWO\r\n12.345@ONE\r\nT\r\n6\r\nText\r\n"
            "BERT@TWO.ZER\r\nA.ZIP\r\nANNA@ONE.ZER\r\n9412241806\r\nONE\r\n12.346@ONE\r\nB\r\n2\r\nPK";
        return {Choice(0) + zconnect + zconnect, Choice(7) + zconnect + "noise\n" + zconnect, Choice(0) + netcall,
                Choice(7) + netcall + "noise\n" + netcall};
    }

    void Run(std::string_view input) override {
        const std::size_t switches = TakeChoice(input, 16);
        const auto on = [switches](int bit) { return (switches >> bit & 1) != 0; };
        Sink given = input_.Rewrite();
        given.Write(input);
        given.Flush();

        Source source = input_.Read();
        RepairZConnect(source, {.strict = on(0), .dropFaulty = on(1), .repair = !on(3), .showLines = on(2)});
        RepairNetcall(source, {on(0), on(1), on(2)}, output_);
        // With every option off, each byte goes to the output or to the error file, and a header line that ended in a
        // lone CR gains its LF. (Whether a repaired buffer reads as sound again is measured, not promised: what tells
        // a misread recipient is what the rest of the buffer holds, and the repair took some of that away.)
        RepairNetcall(source, {}, output_);
        Require(output_.Read().size() + errors_.Read().size() >= source.size(), "every byte is kept");
    }

    void RepairZConnect(Source& source, const BfxOptions& options) const {
        Sink output = output_.Rewrite();
        Sink errors = errors_.Rewrite();
        std::ostringstream screen;
        BfxReport report(options, screen, false);
        Bfx_Scan(source, options.repair ? &output : nullptr, options.repair ? &errors : nullptr, options, report);
    }

    CallRepairCounts RepairNetcall(Source& source, const CallRepairOptions& options, const MemoryFile& target) const {
        Sink output = target.Rewrite();
        Sink errors = errors_.Rewrite();
        Unattended user(errors);
        const CallRepairCounts counts = RepairCallBuffer(source, output, options, user);
        output.Flush();
        errors.Flush();
        return counts;
    }

    MemoryFile input_;
    MemoryFile output_;
    MemoryFile errors_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Buffers>(); }

}  // namespace vlm::fuzz
