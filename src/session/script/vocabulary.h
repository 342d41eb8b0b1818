// The names of the script language. They are the sysop's data: IDENT.DEF binds names to statement
// codes, TOPIC.DAT binds the names of "%" variables to field numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "session/script/value.h"

namespace vlm {

using StatementCode = std::uint16_t;

struct ScriptIdent {
    ScriptType type = ScriptType::None;
    StatementCode code = 0;
};

// Both are keyed by upper-case names.
using IdentTable = std::unordered_map<std::string, ScriptIdent>;
using TopicTable = std::unordered_map<std::string, std::uint16_t>;

struct ScriptVocabulary {
    IdentTable idents;
    TopicTable topics;
};

// Each reads its file in `directory`, and gives nothing when it cannot be opened or holds no statement
// (IDENT.DEF) or no topic (TOPIC.DAT). A line whose number does not fit 16 bits is passed over.
[[nodiscard]] std::optional<IdentTable> Script_LoadIdentDef(std::string_view directory);
[[nodiscard]] std::optional<TopicTable> Script_LoadTopicDat(std::string_view directory);

}  // namespace vlm
