// The built-in commands, by the numbers through which the COMMAND database names them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>

#include "session/commands/command_call.h"

namespace vlm {

inline constexpr auto kCannotMark = TextId{24568};

struct BuiltIn {
    bool (*run)(CommandCall& call);
    std::optional<ParamRules> params{};  // none: the command reads its line itself, if at all
    std::optional<RangeRules> range{};
    bool forEveryone = false;
    bool takesSecret = false;  // the log shows nothing but its first word
};

class BuiltInTable {
public:
    void Add(std::initializer_list<std::int32_t> numbers, const BuiltIn& builtIn) {
        for (const std::int32_t number : numbers) builtIns_.emplace(number, builtIn);
    }
    const BuiltIn* Find(std::int32_t number) const {
        const auto found = builtIns_.find(number);
        return found == builtIns_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::int32_t, BuiltIn> builtIns_;
};

const BuiltInTable& Cmd_BuiltIns();

void Cmd_AddAreaCommands(BuiltInTable& table);
void Cmd_AddEntryCommands(BuiltInTable& table);
void Cmd_AddPeopleCommands(BuiltInTable& table);
void Cmd_AddSearchCommands(BuiltInTable& table);
void Cmd_AddSessionCommands(BuiltInTable& table);

}  // namespace vlm
