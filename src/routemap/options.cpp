#include "routemap/options.h"

#include <string_view>
#include <utility>

namespace vlm::routemap {
namespace {

constexpr std::string_view kOptionText = "cd:Dfg:iIl:s:t:v";

}  // namespace

std::string OptionScanner::TakeArgument() {
    std::string first = arguments_.front();
    arguments_ = arguments_.subspan(1);
    return first;
}

std::optional<Option> OptionScanner::RtGetOpt() {
    if (group_.empty()) {
        if (arguments_.empty() || !arguments_[0].starts_with('-') || arguments_[0] == "-") return std::nullopt;
        group_ = TakeArgument().substr(1);
        if (group_ == "-") return std::nullopt;
    }
    const char letter = group_[0];
    group_.erase(0, 1);
    const auto mistake = [&](const char* text) {
        messages_.out << messages_.program << text << letter << '\n';
        return Option{'?'};
    };
    const std::size_t place = kOptionText.find(letter);
    if (letter == ':' || place == std::string_view::npos) return mistake(": illegal option -- ");
    if (!kOptionText.substr(place + 1).starts_with(':')) return Option{letter};
    if (!group_.empty()) return Option{letter, std::exchange(group_, {})};
    if (arguments_.empty()) return mistake(": option requires an argument -- ");
    return Option{letter, TakeArgument()};
}

void Apply(const Option& option, Options& options) {
    const char letter = option.letter;
    if (letter == 'c' || letter == 'f') options.showCost = true;
    if (letter == 'f') options.firstHopCost = true;
    if (letter == 'i') options.lowerCase = true;
    if (letter == 'D') options.terminalDomains = true;
    if (letter == 'I') options.lookUpDomains = true;
    if (letter == 'v') ++options.verbosity;
    if (letter == 'l') options.localName = option.value;
    if (letter == 'g') options.edgeFile = option.value;
    if (letter == 's') options.linkFile = option.value;
}

}  // namespace vlm::routemap
