#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "routemap/messages.h"

namespace vlm::routemap {

struct Options {
    bool showCost = false;
    bool firstHopCost = false;
    bool lowerCase = false;
    bool terminalDomains = false;
    bool lookUpDomains = false;
    int verbosity = 0;
    std::string localName = "nowhere";
    std::string edgeFile;
    std::string linkFile;
    std::vector<std::string> mapFiles;
};

struct Option {
    char letter;  // "?" for a mistake, which has been reported
    std::string value;
};

// Takes the options off the front of the arguments, one at a time.
class OptionScanner {
public:
    OptionScanner(std::span<const std::string> arguments, const Messages& messages)
        : arguments_(arguments), messages_(messages) {}

    std::optional<Option> RtGetOpt();
    std::vector<std::string> Rest() const { return {arguments_.begin(), arguments_.end()}; }

private:
    std::string TakeArgument();

    std::span<const std::string> arguments_;
    const Messages& messages_;
    std::string group_;  // letters behind one "-" that are still to come
};

// For the options that only change a setting.
void Apply(const Option& option, Options& options);

}  // namespace vlm::routemap
