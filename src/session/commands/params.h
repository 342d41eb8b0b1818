// The parameters of a command line: keywords such as /USER:NAME, a switch, and free words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/area_names.h"
#include "foundation/util/collections.h"
#include "foundation/util/dates.h"

namespace vlm {

class ScriptTextSource;
struct CommandCall;

using KeywordSet = std::uint32_t;

namespace keyword {
inline constexpr KeywordSet kFile = 1 << 0;
inline constexpr KeywordSet kDate = 1 << 1;
inline constexpr KeywordSet kTime = 1 << 2;
inline constexpr KeywordSet kMin = 1 << 3;
inline constexpr KeywordSet kMax = 1 << 4;
inline constexpr KeywordSet kKey = 1 << 5;
inline constexpr KeywordSet kKind = 1 << 6;  // the caller is asked when the line has none
inline constexpr KeywordSet kAll = 1 << 7;
inline constexpr KeywordSet kEntries = 1 << 8;
inline constexpr KeywordSet kWords = 1 << 9;  // without it, free words are ignored
inline constexpr KeywordSet kSubject = 1 << 10;
inline constexpr KeywordSet kSystem = 1 << 11;
inline constexpr KeywordSet kSwitch = 1 << 12;
inline constexpr KeywordSet kCost = 1 << 13;
inline constexpr KeywordSet kWindow = 1 << 14;
inline constexpr KeywordSet kUser = 1 << 15;
inline constexpr KeywordSet kPassword = 1 << 16;
inline constexpr KeywordSet kMode = 1 << 17;
}  // namespace keyword

struct ParamRules {
    KeywordSet keywords = 0;
    std::size_t maxWords = 1;
};

struct CommandParams {
    // Empty when there are fewer.
    std::string word(std::size_t index = 0) const { return index < words.size() ? words[index] : std::string(); }

    std::string fileMask = "*.*";
    Seconds time = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    int key = 0;  // of a database, 1 or 2
    std::optional<AreaFilter> kind;
    bool all = false;
    std::int32_t entries = 0;
    std::vector<std::string> words;
    std::string subject;
    std::string system;
    std::optional<bool> on;  // the switch
    std::int32_t cost = 0;
    int windowTop = 0;
    int windowDepth = 0;
    std::string user;
    std::string password;
    std::optional<bool> allAtOnce;  // in place of one entry after the other
};

// Reads the rest of the line into the call's parameters; without rules it is left unread. False after a refusal.
[[nodiscard]] bool Cmd_ParseParams(CommandCall& call, const std::optional<ParamRules>& rules);
// The valid addresses and area names among the next words.
[[nodiscard]] StrColl Cmd_ParseRecipients(CommandCall& call);
// A text in quotes, or all that stands before the next blank. Nothing at the end of the line.
[[nodiscard]] std::optional<std::string> Cmd_ReadWord(ScriptTextSource& source);

}  // namespace vlm
