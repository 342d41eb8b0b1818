#include "session/script/script_file.h"

#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/scrambler.h"
#include "foundation/log/log.h"
#include "foundation/util/strings.h"
#include "session/script/errors.h"
#include "session/script/expression.h"
#include "session/script/statement_table.h"
#include "session/script/variables.h"

namespace vlm {
namespace {

// Asking the line costs more than a statement that only calculates.
constexpr unsigned kStepsPerLineCheck = 256;

// An enciphered script begins with this string, which is also its key, and a line end.
constexpr std::string_view kCipherHeader = R"("Azesbz Ldjsevd-OHDJEZY")";
constexpr std::size_t kCipherStart = kCipherHeader.size() + 2;

bool HasCipherHeader(std::string_view text) {
    ScriptTextSource head(text.substr(0, kCipherStart));
    const ScannedToken first = Script_NextToken(head);
    return first.kind == ScriptToken::String && '"' + first.text + '"' == kCipherHeader;
}

const ScriptIdent* FindIdent(const ScriptFile& run, std::string_view name) {
    const auto found = run.vocabulary.idents.find(Str_Upper(name));
    return found == run.vocabulary.idents.end() ? nullptr : &found->second;
}

void DeclareInitialValue(ScriptFile& run, const ScriptValue& initial) {
    if (initial.type() == ScriptType::Bool) run.variables["BOOLVALUE"] = {initial};
    if (initial.type() == ScriptType::Integer) run.variables["INTVALUE"] = {initial};
    if (initial.type() == ScriptType::String) run.variables["STRVALUE"] = {initial};
}

// The variable's present value decides which type the expression must have.
void Assign(ScriptFile& run, ScriptToken sign) {
    const VariableName name = Script_ReadVarName(run, sign);
    const std::optional<ScriptValue> present = Script_GetVar(run, name);
    if (!present) return;
    if (Script_NextToken(run).kind != ScriptToken::Assign) return Script_FileError(run, script_error::kAssignExpected);
    Script_SetVar(run, name, Script_EvalExpr(run, present->type()));
}

void Label(ScriptFile& run) {
    const ScannedToken name = Script_NextToken(run);
    if (name.kind != ScriptToken::Name) return Script_FileError(run, script_error::kStatementExpected);
    Script_DefineLabel(run, name.text);
}

void Step(ScriptFile& run) {
    const ScannedToken token = Script_NextToken(run);
    switch (token.kind) {
        case ScriptToken::Name:
            Script_DoStatement(run, token.text, ScriptType::None);
            break;
        case ScriptToken::Dollar:
        case ScriptToken::Percent:
            Assign(run, token.kind);
            break;
        case ScriptToken::Colon:
            Label(run);
            break;
        case ScriptToken::Semicolon:
            break;
        case ScriptToken::End:
            run.ended = true;
            break;
        default:
            Script_FileError(run, script_error::kStatementExpected);
    }
}

}  // namespace

const StatementTable<ScriptFile>& Script_LanguageStatements() {
    static const auto statements = [] {
        StatementTable<ScriptFile> table;
        Script_AddControlStatements(table);
        Script_AddTextStatements(table);
        return table;
    }();
    return statements;
}

void ScriptFile::Load(std::string name, std::string text) {
    SetName(std::move(name));
    SetText(std::move(text));
}

ScriptValue ScriptFile::RunStatement(StatementCode code) {
    if (const auto* statement = Script_LanguageStatements().Find(code)) return statement->Call(*this);
    Script_FileError(*this, script_error::kNotAvailable);
    return {};
}

std::optional<ScriptValue> ScriptFile::ReadField(const ScriptField& field) {
    Script_FileError(*this, script_error::kUnknownVariable, field.name);
    return std::nullopt;
}

void ScriptFile::WriteField(const ScriptField& field, std::string_view) {
    Script_FileError(*this, script_error::kUnknownVariable, field.name);
}

bool Script_OpenSource(ScriptFile& run, std::string_view path) {
    const std::string name = Str_Left(path, kMaxScriptName);
    if (!Dos_FileExists(name)) {
        Log_Write("Script-File: \"" + name + "\" konnte nicht gefunden", 0, LogCategory::Parse);
        return false;
    }
    std::optional<std::string> text = Dos_ReadWholeFile(name);
    if (!text) return false;
    if (HasCipherHeader(*text)) {
        text->erase(0, kCipherStart);
        Scrambler(kCipherHeader).Apply(*text, kCipherStart);
    }
    run.Load(name, std::move(*text));
    return true;
}

void Script_FileError(ScriptFile& run, TextId text, std::string_view parameter) {
    // An expression that the loss of the line cut short is no fault of the script.
    if (!run.Aborted()) Script_SourceError(run, run.position(), text, parameter);
}

std::optional<ScriptValue> Script_Interpret(ScriptFile& run, const ScriptValue& initial) {
    DeclareInitialValue(run, initial);
    for (unsigned steps = 1; !run.ended && !run.Aborted(); ++steps) {
        Step(run);
        if (steps % kStepsPerLineCheck == 0) run.CheckLine();
    }
    run.CheckLine();
    if (run.Aborted()) return std::nullopt;
    return Script_GetVar(run, {false, "RESULT"});
}

ScriptValue Script_DoStatement(ScriptFile& run, std::string_view name, ScriptType expected) {
    const ScriptIdent* ident = FindIdent(run, name);
    if (!ident) {
        Script_FileError(run, script_error::kUnknownStatement, name);
    } else if (ident->type != expected) {
        const bool isFunction = ident->type != ScriptType::None;
        Script_FileError(run, isFunction ? script_error::kNotAStatement : script_error::kNotAFunction, name);
    }
    if (!ident || run.Aborted()) return ScriptValue::Empty(expected);

    ScriptValue result = run.RunStatement(ident->code);
    if (result.type() == ScriptType::None) return ScriptValue::Empty(expected);
    return result;
}

bool Script_IdentKnown(const ScriptFile& run, std::string_view name) { return FindIdent(run, name) != nullptr; }

ScriptType Script_IdentType(const ScriptFile& run, std::string_view name) {
    const ScriptIdent* ident = FindIdent(run, name);
    return ident ? ident->type : ScriptType::None;
}

}  // namespace vlm
