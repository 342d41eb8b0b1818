// tolvarn: copies the sound messages of a Netcall 3.8 buffer, and the damaged ones into an error file.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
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

bool Exists(const std::string& name) {
    std::error_code unknown;
    return std::filesystem::exists(name, unknown);
}

// The output is written under a name of its own beside it and takes its place when the run ends, also where Ctrl-C
// broke it off: a run that fails leaves an earlier output as it was. Its error file then goes too, as it holds nothing
// that the input does not.
class RunFiles {
public:
    explicit RunFiles(const std::string& output) : output_(Resolved(output)), draft_(DraftOf(output_)) {}
    RunFiles(const RunFiles&) = delete;
    RunFiles& operator=(const RunFiles&) = delete;
    ~RunFiles() {
        if (!drafted_ || done_) return;
        std::remove(draft_.c_str());
        std::remove(kCallErrorFile);
    }

    const std::string& draft() const { return draft_; }
    std::optional<File> MakeDraft() {
        auto file = File::OpenHost(draft_, OpenMode::Create);
        if (!file) return std::nullopt;
        drafted_ = true;
        return std::move(*file);
    }
    // With the earlier output's mode, owner and group, as though it had been written over.
    bool PutInPlace() {
        if (Exists(output_)) vlm::platform::CopyHostOwnerAndMode(output_, draft_);
        done_ = std::rename(draft_.c_str(), output_.c_str()) == 0;
        return done_;
    }

private:
    // A link is followed, as writing over it did: the file it leads to is replaced.
    static std::string Resolved(const std::string& name) {
        std::error_code none;
        const bool isLink = std::filesystem::is_symlink(name, none);
        return isLink ? std::filesystem::weakly_canonical(name, none).string() : name;
    }
    static std::string DraftOf(const std::string& name) {
        std::string draft = std::filesystem::path(name).replace_extension(".$$$").string();
        return IsSameFile(draft, name) ? name + ".$$$" : draft;
    }

    std::string output_;
    std::string draft_;
    bool drafted_ = false;
    bool done_ = false;
};

int Repair(const CallRepairJob& job) {
    RunFiles files(job.output);
    for (const auto& [one, other] : {std::pair<std::string, std::string>{job.input, job.output},
                                     {job.input, kCallErrorFile},
                                     {job.output, kCallErrorFile}}) {
        if (IsSameFile(one, other)) {
            return Fail("Eingabedatei, Ausgabedatei und 'TOLVARN.ERR' müssen verschiedene Dateien sein!");
        }
    }
    if (auto tooLarge = TooLargeToRead(job.input, "'" + job.input + "'")) return Fail(*tooLarge);
    auto inputFile = File::OpenHost(job.input, OpenMode::Read);
    if (!inputFile) return Fail("Kann Datei " + job.input + " nicht öffnen");
    Source input(std::move(*inputFile));
    if (IsSameFile(files.draft(), job.input) || IsSameFile(files.draft(), kCallErrorFile)) {
        return Fail("Datei '" + files.draft() + "' würde überschrieben");
    }
    // One that could not be written over is refused as before, though it is replaced rather than written.
    if (Exists(job.output) && !File::OpenHost(job.output, OpenMode::ReadWrite)) {
        return Fail("Kann Datei " + job.output + " nicht öffnen");
    }
    CallRepairScreen screen(job.options.personalOnly);
    auto draft = files.MakeDraft();
    if (!draft) return Fail("Kann Datei " + files.draft() + " nicht öffnen");
    Sink output(std::move(*draft));
    const CallRepairCounts counts = RepairCallBuffer(input, output, job.options, screen);
    input.Close();
    output.Close();
    screen.CloseErrorFile();
    if (!files.PutInPlace()) return Fail("Datei '" + job.output + "' konnte nicht überschrieben werden");
    screen.Finish(counts);
    return counts.aborted ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::cout << kTolvarnBanner << "\n\n";
    if (ShowHelpIfAsked(arguments)) return 0;
    DeleteEarlierErrorFile(arguments);
    const auto job = AskForJob(arguments);
    try {
        return job ? Repair(*job) : 1;
    } catch (const IoFailure& failure) {
        switch (failure.kind) {
            case IoFailure::Kind::Write:
                return Fail("Fehler bei WRITE! ENDE!!!");
            case IoFailure::Kind::Read:
                return Fail("Fehler bei READ! ENDE!!!");
            case IoFailure::Kind::ShortRead:
                return Fail("Fehler bei READ Rest! ENDE!!!");
            case IoFailure::Kind::Close:
                return Fail("Fehler bei CLOSE!");
        }
    }
}
