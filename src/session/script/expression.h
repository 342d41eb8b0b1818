// Expressions, and the readers through which a statement takes its arguments. After an error each
// reader gives the empty value of its type, and the statement must not act on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/script/script_file.h"

namespace vlm {

// Evaluates one argument, with the "," or ")" that ends it. There is no precedence: an operator takes
// the whole rest of the expression as its right operand.
ScriptValue Script_EvalExpr(ScriptFile& run, ScriptType wanted);

std::string Script_ArgString(ScriptFile& run);
bool Script_ArgBool(ScriptFile& run);
std::int32_t Script_ArgInt(ScriptFile& run);
// Cuts the number into the range.
std::int32_t Script_ArgIntRange(ScriptFile& run, std::int32_t low, std::int32_t high);
char Script_ArgChar(ScriptFile& run);
// A bare name, in capitals, with the punctuation around it.
std::string Script_ArgWord(ScriptFile& run);

// Reports a number outside the range.
bool Script_CheckRange(ScriptFile& run, std::int64_t number, std::int64_t low, std::int64_t high);
// Reports a number that is no INTEGER and then gives 0.
std::int32_t Script_CheckedInt(ScriptFile& run, std::int64_t number);

// The value of a text of digits only, when it is an INTEGER.
std::optional<std::int32_t> Script_ParseDigits(std::string_view text);

}  // namespace vlm
