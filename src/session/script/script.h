// Runs the scripts of the box. A name that is no full path is looked for in the script directory of the
// caller's language, then in the port's. Errors are logged with file, line and position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/script/value.h"

namespace vlm {

class Session;
struct ScriptVocabulary;

// On: the script ends, and fails, as soon as the caller is gone.
enum class CarrierCheck : bool { Off, On };

// Loads IDENT.DEF and TOPIC.DAT for the runs of a session, unless a run holds them already, and logs the file that
// no script can run without. Who holds the result keeps them loaded for every run meanwhile.
[[nodiscard]] std::shared_ptr<const ScriptVocabulary> Script_LoadVocabulary(Session& session);

// The script gets `initial` as $BOOLVALUE, $INTVALUE or $STRVALUE. Gives its $RESULT, or nothing when
// it failed.
std::optional<ScriptValue> Script_Execute(Session& session, std::string_view name, const ScriptValue& initial,
                                          CarrierCheck check = CarrierCheck::On);

// True when the script ran without an error.
bool Script_Run(Session& session, std::string_view name, CarrierCheck check = CarrierCheck::On);

// False, 0 or the empty text when the script failed or its result is of another type.
bool Script_RunBool(Session& session, std::string_view name, bool initial, CarrierCheck check = CarrierCheck::On);
std::int32_t Script_RunInt(Session& session, std::string_view name, std::int32_t initial,
                           CarrierCheck check = CarrierCheck::On);
std::string Script_RunStr(Session& session, std::string_view name, std::string_view argument,
                          CarrierCheck check = CarrierCheck::On);

}  // namespace vlm
