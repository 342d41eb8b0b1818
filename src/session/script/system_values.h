// The "%" variables that belong to no record: the time, the state of the session, the colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/script/value.h"

namespace vlm {

class BoxScript;

// Nothing for a number that is no system value.
std::optional<ScriptValue> Script_GetSystemValue(BoxScript& run, int number);
// False for a number that is none, or one that cannot be set.
bool Script_SetSystemValue(BoxScript& run, int number, std::string_view text);

}  // namespace vlm
