#include "session/script/value.h"

namespace vlm {

ScriptValue ScriptValue::Empty(ScriptType type) {
    switch (type) {
        case ScriptType::Bool:
            return ScriptValue(false);
        case ScriptType::Integer:
            return ScriptValue(0);
        case ScriptType::String:
            return ScriptValue("");
        case ScriptType::None:
            break;
    }
    return {};
}

std::string ScriptValue::ToText() const {
    if (type() == ScriptType::Bool) return boolean() ? "TRUE" : "FALSE";
    if (type() == ScriptType::Integer) return std::to_string(integer());
    return std::string(text());
}

ScriptType Script_TypeOfWord(std::string_view word) {
    if (word == "BOOL") return ScriptType::Bool;
    if (word == "INTEGER") return ScriptType::Integer;
    if (word == "STRING") return ScriptType::String;
    return ScriptType::None;
}

}  // namespace vlm
