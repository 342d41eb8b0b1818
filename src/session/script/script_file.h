// One run of a script: the language itself, which knows nothing of the box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "session/script/source.h"
#include "session/script/value.h"
#include "session/script/vocabulary.h"

namespace vlm {

inline constexpr int kMaxScriptName = 80;
// USR. and BRT. reach the session's own user and area through the field numbers of U. and A.
inline constexpr int kSessionFieldShift = 20000;

struct ScriptVariable {
    ScriptValue value;
    // Of the last FOR loop on this variable: its end value and where its body begins.
    std::int32_t limit = 0;
    std::optional<std::size_t> loopBody;
};

// A field of a record or a system value, as a "%" variable names it.
struct ScriptField {
    int number = 0;
    int index = 1;
    std::string_view name;
};

// The interpreter works on the character stream, so every jump target is a position in the source.
// A descendant adds the statements and fields of its surroundings.
class ScriptFile : public ScriptSource {
public:
    explicit ScriptFile(const ScriptVocabulary& words) : ScriptSource(ScriptMode::Script), vocabulary(words) {}
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    virtual ~ScriptFile() = default;

    // Takes the plain text of the script; `name` stands in its error lines.
    void Load(std::string name, std::string text);

    // Reads the statement's arguments and runs it.
    virtual ScriptValue RunStatement(StatementCode code);
    // Both report their own errors. A field that holds a text reads as a STRING, whatever its characters.
    virtual std::optional<ScriptValue> ReadField(const ScriptField& field);
    virtual void WriteField(const ScriptField& field, std::string_view text);

    // Looks whether the line that the run depends on is still up.
    void CheckLine() { lineLost_ = lineLost_ || !LineUp(); }
    // After an error or the loss of the line nothing more is evaluated, stored or run.
    bool Aborted() const { return ErrorShown() || lineLost_; }

    const ScriptVocabulary& vocabulary;
    std::unordered_map<std::string, ScriptVariable> variables;
    std::unordered_map<std::string, std::size_t> labels;
    std::vector<std::size_t> openWhiles;
    std::vector<std::size_t> openRepeats;
    std::vector<std::size_t> openCalls;
    int expressionDepth = 0;
    bool ended = false;

private:
    virtual bool LineUp() { return true; }

    bool lineLost_ = false;
};

// Loads the script from its file, deciphering an enciphered one. A missing file is logged.
[[nodiscard]] bool Script_OpenSource(ScriptFile& run, std::string_view path);

// Reports an error at the current position.
void Script_FileError(ScriptFile& run, TextId text, std::string_view parameter = {});

// Runs the script to its end. `initial` becomes $BOOLVALUE, $INTVALUE or $STRVALUE by its type. Gives
// $RESULT, or nothing after an error or the loss of the line.
[[nodiscard]] std::optional<ScriptValue> Script_Interpret(ScriptFile& run, const ScriptValue& initial);

// Runs the statement whose name has just been read. `expected` is the result type that the caller takes.
ScriptValue Script_DoStatement(ScriptFile& run, std::string_view name, ScriptType expected);

// Makes the current position a target of jumps. A later definition replaces an earlier one.
void Script_DefineLabel(ScriptFile& run, std::string_view name);

bool Script_IdentKnown(const ScriptFile& run, std::string_view name);
ScriptType Script_IdentType(const ScriptFile& run, std::string_view name);

}  // namespace vlm
