// The variables of a script: its own ("$") and the fields of records ("%").
#pragma once

#include <optional>
#include <string>

#include "session/script/script_file.h"

namespace vlm {

struct VariableName {
    bool isField = false;
    // In capitals, without its sign and with its indexes: A[2,3].
    std::string key;

    std::string ToText() const { return (isField ? "%" : "$") + key; }
};

// Reads the name and the indexes that follow a "$" or "%" token.
VariableName Script_ReadVarName(ScriptFile& run, ScriptToken sign);

// These report a variable that does not exist and then give nothing.
std::optional<ScriptValue> Script_GetVar(ScriptFile& run, const VariableName& name);
ScriptVariable* Script_FindOwnVar(ScriptFile& run, const VariableName& name);

// Stores nothing once the run is aborted.
void Script_SetVar(ScriptFile& run, const VariableName& name, const ScriptValue& value);

// The value of a field that holds a number or a flag, from its text: "TRUE" and "FALSE" are a BOOL, decimal
// digits an INTEGER, and anything else a STRING.
ScriptValue Script_ValueOfFieldText(std::string_view text);

// The VAR statement.
void Script_Declare(ScriptFile& run);

}  // namespace vlm
