// What tolvarn asks and shows.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>

#include "repair/tolvarn/call_repair.h"

namespace vlm::repair {

inline constexpr const char* kCallErrorFile = "TOLVARN.ERR";
inline constexpr const char* kTolvarnBanner = "Tolvarn+ - Tolvarnik V2.0";

struct CallRepairJob {
    std::string input;
    std::string output;
    CallRepairOptions options;
};

// Shows the syntax if one of the arguments asks for it.
bool ShowHelpIfAsked(std::span<const std::string> arguments);
// The error file of an earlier run, unless the command line names it as a buffer (which is refused later).
void DeleteEarlierErrorFile(std::span<const std::string> arguments);
// Confirms the switches and asks for what they leave open. Nothing after an empty file name.
std::optional<CallRepairJob> AskForJob(std::span<const std::string> arguments);

// Progress at fixed rows of a terminal; without one, only the errors, as lines.
class CallRepairScreen : public CallRepairUser {
public:
    explicit CallRepairScreen(bool countPersonal);

    void ShowHeader(const CallHeader& header, const CallRepairCounts& counts) override;
    void ShowError(const std::string& text) override;
    bool WantsAbort() override;
    Sink& ErrorFile() override;
    // Throws IoFailure.
    void CloseErrorFile();
    void Finish(const CallRepairCounts& counts);

private:
    // The header last read, as far as the screen shows it.
    struct Shown {
        std::array<std::string, CallHeader::kLineCount> lines;
        CallRepairCounts counts;
        bool personal = false;
        bool drawn = true;
    };
    void DrawHeader();

    bool countPersonal_;
    bool onTerminal_;
    std::chrono::steady_clock::time_point nextShow_;
    std::optional<Sink> errorFile_;
    Shown shown_;
};

}  // namespace vlm::repair
