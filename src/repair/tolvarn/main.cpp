// tolvarn: copies the sound messages of a Netcall 3.8 buffer, and the damaged ones into an error file.

#include <cstdio>
#include <iostream>
#include <vector>

#include "repair/tolvarn/dialogue.h"

namespace {

using namespace vlm::repair;
using vlm::platform::File;
using vlm::platform::OpenMode;

int Fail(const std::string& text) {
    std::cout << '\n' << text << '\n';
    return 1;
}

int Repair(const CallRepairJob& job) {
    if (IsSameFile(job.input, job.output) || IsSameFile(job.input, kCallErrorFile) ||
        IsSameFile(job.output, kCallErrorFile)) {
        return Fail("Eingabedatei, Ausgabedatei und 'TOLVARN.ERR' müssen verschiedene Dateien sein!");
    }
    std::remove(kCallErrorFile);
    auto inputFile = File::OpenHost(job.input, OpenMode::Read);
    if (!inputFile) {
        return Fail("Kann Datei " + job.input + " nicht öffnen\nDatei '" + job.input +
                    "' existiert nicht oder ist nicht zu öffnen!");
    }
    // Before the output is made anew: an input that cannot be read whole leaves an earlier output as it was.
    Source input(std::move(*inputFile));
    auto outputFile = File::OpenHost(job.output, OpenMode::Create);
    if (!outputFile) return Fail("Kann Datei " + job.output + " nicht öffnen");
    Sink output(std::move(*outputFile));
    CallRepairScreen screen(job.options.personalOnly);
    const CallRepairCounts counts = RepairCallBuffer(input, output, job.options, screen);
    output.Flush();
    screen.Finish(counts);
    return counts.aborted ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::cout << kTolvarnBanner << "\n\n";
    if (ShowHelpIfAsked(arguments)) return 0;
    const auto job = AskForJob(arguments);
    try {
        return job ? Repair(*job) : 1;
    } catch (const IoFailure& failure) {
        return Fail(failure.kind == IoFailure::Kind::Write  ? "Fehler bei WRITE! ENDE!!!"
                    : failure.kind == IoFailure::Kind::Read ? "Fehler bei READ! ENDE!!!"
                                                            : "Fehler bei READ Rest! ENDE!!!");
    }
}
