#include "foundation/startup/arg_list.h"

#include <utility>

#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kMaxPath = 80;

}  // namespace

ArgList::ArgList(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

bool ArgList::More() const { return responseFile_ || next_ < arguments_.size(); }

std::string ArgList::Next() {
    while (More()) {
        if (responseFile_) return NextFromFile();
        const std::string& argument = arguments_[next_++];
        if (!argument.starts_with('@')) return argument;
        responseFile_ = OpenTextFile(Str_Copy(argument, 2, kMaxPath));
    }
    return {};
}

std::string ArgList::NextFromFile() {
    std::string argument;
    while (const auto line = responseFile_.ReadLine()) {
        if (line->empty() || line->starts_with(';') || line->starts_with('#')) continue;
        argument = Str_ExtractWord(1, Str_Trim(*line), " \t\b");
        break;
    }
    if (responseFile_.Eof()) responseFile_ = {};
    return argument;
}

}  // namespace vlm
