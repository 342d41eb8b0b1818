#include "session/script/variables.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/util/strings.h"
#include "session/script/errors.h"
#include "session/script/expression.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxIndexes = 4;
constexpr std::size_t kMaxVariables = 65536;

// Reads the numbers behind a "[" and the closing "]".
std::vector<std::int32_t> ReadIndexes(ScriptFile& run) {
    std::vector<std::int32_t> indexes;
    while (indexes.size() < kMaxIndexes) {
        indexes.push_back(Script_ArgInt(run));
        if (Script_NextToken(run).kind == ScriptToken::RightBracket) return indexes;
        run.Restore();
    }
    Script_FileError(run, script_error::kTooManyIndexes);
    return indexes;
}

std::optional<int> FieldNumber(const TopicTable& topics, std::string name) {
    int shift = 0;
    if (name.starts_with("USR.") || name.starts_with("BRT.")) {
        name.replace(0, 3, name.front() == 'U' ? "U" : "A");
        shift = kSessionFieldShift;
    }
    const auto topic = topics.find(name);
    if (topic == topics.end()) return std::nullopt;
    return topic->second + shift;
}

// `shown` must outlive the result.
std::optional<ScriptField> FindField(ScriptFile& run, const std::string& key, std::string_view shown) {
    const std::size_t bracket = key.find('[');
    const std::optional<int> number = FieldNumber(run.vocabulary.topics, key.substr(0, bracket));
    if (!number) {
        Script_FileError(run, script_error::kUnknownVariable, shown);
        return std::nullopt;
    }
    if (bracket == std::string::npos) return ScriptField{*number, 1, shown};

    const std::optional<std::int32_t> index = Script_ParseDigits(key.substr(bracket + 1, key.size() - bracket - 2));
    if (!index) {
        Script_FileError(run, script_error::kBadIndex, shown);
        return std::nullopt;
    }
    return ScriptField{*number, std::max(*index, 1), shown};
}

std::optional<ScriptValue> Script_GetField(ScriptFile& run, const VariableName& name) {
    const std::string shown = name.ToText();
    const std::optional<ScriptField> field = FindField(run, name.key, shown);
    return field ? run.ReadField(*field) : std::nullopt;
}

void Script_SetField(ScriptFile& run, const VariableName& name, const ScriptValue& value) {
    const std::string shown = name.ToText();
    if (const std::optional<ScriptField> field = FindField(run, name.key, shown))
        run.WriteField(*field, value.ToText());
}

// `prefix` is the name up to its next index.
void DeclareElements(ScriptFile& run, const std::string& prefix, std::span<const std::int32_t> sizes, ScriptType type) {
    for (std::int32_t index = 1; index <= sizes.front(); ++index) {
        const std::string name = prefix + std::to_string(index);
        if (sizes.size() == 1) {
            run.variables[name + "]"] = {ScriptValue::Empty(type)};
        } else {
            DeclareElements(run, name + ",", sizes.subspan(1), type);
        }
    }
}

}  // namespace

ScriptValue Script_ValueOfFieldText(std::string_view text) {
    if (text == "TRUE" || text == "FALSE") return ScriptValue(text == "TRUE");
    if (const std::optional<std::int32_t> number = Script_ParseDigits(text)) return ScriptValue(*number);
    return ScriptValue(text);
}

VariableName Script_ReadVarName(ScriptFile& run, ScriptToken sign) {
    VariableName name{sign == ScriptToken::Percent, Str_Upper(Script_NextToken(run).text)};
    if (!name.key.ends_with('[')) return name;

    for (const std::int32_t index : ReadIndexes(run)) name.key += std::to_string(index) + ',';
    name.key.back() = ']';
    return name;
}

ScriptVariable* Script_FindOwnVar(ScriptFile& run, const VariableName& name) {
    const auto found = run.variables.find(name.key);
    if (found != run.variables.end()) return &found->second;
    Script_FileError(run, script_error::kUnknownVariable, name.ToText());
    return nullptr;
}

std::optional<ScriptValue> Script_GetVar(ScriptFile& run, const VariableName& name) {
    if (name.isField) return Script_GetField(run, name);
    const ScriptVariable* variable = Script_FindOwnVar(run, name);
    return variable ? std::optional(variable->value) : std::nullopt;
}

void Script_SetVar(ScriptFile& run, const VariableName& name, const ScriptValue& value) {
    if (run.Aborted()) return;
    if (name.isField) {
        Script_SetField(run, name, value);
    } else {
        run.variables[name.key].value = value;
    }
}

void Script_Declare(ScriptFile& run) {
    const std::string name = Script_ArgWord(run);
    std::vector<std::int32_t> sizes;
    if (name.ends_with('[')) {
        sizes = ReadIndexes(run);
        Script_NextToken(run);
    }
    const ScriptType type = Script_TypeOfWord(Script_ArgWord(run));
    if (type == ScriptType::None) Script_FileError(run, script_error::kSyntax);

    std::size_t count = 1;
    for (const std::int32_t size : sizes) {
        if (Script_CheckRange(run, size, INT16_MIN, INT16_MAX)) count *= static_cast<std::size_t>(std::max(size, 0));
    }
    if (run.variables.size() + count > kMaxVariables) Script_FileError(run, script_error::kTooManyVariables, name);
    if (run.Aborted() || count == 0) return;

    if (sizes.empty()) {
        run.variables[name] = {ScriptValue::Empty(type)};
    } else {
        DeclareElements(run, name, sizes, type);
    }
}

}  // namespace vlm
