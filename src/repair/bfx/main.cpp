// bfx: checks a ZConnect buffer message by message, and repairs it on request.

#include <iostream>
#include <vector>

#include "platform/process.h"
#include "repair/bfx/files.h"
#include "repair/bfx/scan.h"

namespace {

using namespace vlm::repair;

constexpr int kAllSound = 0;
constexpr int kSomeFaulty = 1;
constexpr int kFailed = 2;

int Bfx_Main(BfxOptions& options, BfxReport& report) {
    vlm::platform::CatchTerminationSignals();
    Bfx_CheckFiles(options);
    BfxFiles files;
    files.Bfx_OpenFiles(options, [&] {
        if (options.keepLog) report.OpenLog();
    });
    Bfx_Scan(files.source(), files.output(), files.errorFile(), options, report);
    files.Bfx_Finish(options);
    report.CloseLog();
    report.Bfx_Statistics();
    return report.counts.faulty > 0 ? kSomeFaulty : kAllSound;
}

}  // namespace

int main(int argc, char** argv) {
    std::cout << "\nBFX - ZCONNECT(R)-Pufferreparierer\nVersion 2.0      \n\n";
    BfxOptions options;
    BfxReport report(options, std::cout, vlm::platform::OutputIsTerminal());
    try {
        const auto given = Bfx_ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (!given) return kFailed;
        options = *given;
        return Bfx_Main(options, report);
    } catch (const BfxFatal& fatal) {
        report.Bfx_Fatal(fatal.text);
    } catch (const IoFailure& failure) {
        report.Bfx_Fatal(Bfx_DosErrorText(failure));
    } catch (const std::exception& error) {
        // The files are closed and the unfinished output is gone by now, as after any fatal error.
        report.Bfx_Fatal(error.what());
    }
    return kFailed;
}
