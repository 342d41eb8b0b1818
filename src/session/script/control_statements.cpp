// Conditions, loops, jumps and declarations.
#include <vector>

#include "foundation/util/strings.h"
#include "session/script/errors.h"
#include "session/script/expression.h"
#include "session/script/statement_table.h"
#include "session/script/variables.h"

namespace vlm {
namespace {

// Of each kind. A jump out of a loop leaves it open for the rest of the run.
constexpr std::size_t kMaxOpenBlocks = 65536;

// Reads nothing once the run is aborted, so an error in the expression before the word is not
// followed by a second one.
void ExpectWord(ScriptFile& run, std::string_view word, TextId missing) {
    if (!run.Aborted() && Script_ArgWord(run) != word) Script_FileError(run, missing);
}

void OpenBlock(ScriptFile& run, std::vector<std::size_t>& blocks) {
    if (blocks.size() == kMaxOpenBlocks) Script_FileError(run, script_error::kNestedTooDeeply);
    // For REPEAT this is the start of the body, for WHILE the start of the condition, and for
    // GOSUB the place behind the label, where RETURN goes on.
    blocks.push_back(run.position());
}

// Goes on behind the block word of this nesting level. The search for ELSE also ends at ENDIF.
void Script_SkipBlock(ScriptFile& run, std::string_view blockWord) {
    const std::size_t start = run.position();
    int level = 0;
    for (ScannedToken token; token.kind != ScriptToken::End;) {
        // Looks at the token before the new one: a name behind a dollar or percent sign is a
        // variable, so one called IF opens no block.
        const bool isVariable = token.kind == ScriptToken::Dollar || token.kind == ScriptToken::Percent;
        token = Script_NextToken(run);
        if (token.kind != ScriptToken::Name || isVariable) continue;

        const std::string word = Str_Upper(token.text);
        if (word == "WHILE" || word == "IF" || word == "IFNOT") {
            ++level;
        } else if (level > 0) {
            // One counter serves both kinds of block. In a skipped IF that contains a whole IF,
            // the inner IF makes the level 1, its ELSE is passed over, its ENDIF makes it 0 again,
            // and only then does the outer ELSE count.
            if (word == "ENDWHILE" || word == "ENDIF") --level;
        } else if (word == blockWord || (blockWord == "ELSE" && word == "ENDIF")) {
            return;
        }
    }
    Script_SourceError(run, start, script_error::kBlockEndNotFound, blockWord);
}

// Jumps at once to a label that is known already; otherwise it scans ahead from here and records
// each label it passes. The name must be in capitals, as Script_DefineLabel stores it.
void Script_GotoLabel(ScriptFile& run, const std::string& name) {
    while (!run.labels.contains(name)) {
        const ScriptToken kind = Script_NextToken(run).kind;
        if (kind == ScriptToken::End) return Script_FileError(run, script_error::kLabelNotFound, name);
        // Only peeks behind the colon, so a token that is not a name is still there for the next
        // turn of the loop.
        if (kind == ScriptToken::Colon && Script_PeekToken(run).kind == ScriptToken::Name) {
            Script_DefineLabel(run, Script_NextToken(run).text);
        }
    }
    run.Seek(run.labels.at(name));
}

void If(ScriptFile& run, bool condition) {
    if (condition) {
        ExpectWord(run, "THEN", script_error::kThenExpected);
    } else {
        // Goes on behind ELSE, or behind ENDIF when there is no ELSE. THEN is passed over
        // unchecked with the rest.
        Script_SkipBlock(run, "ELSE");
    }
}

void Gosub(ScriptFile& run, const ScriptWord& label) {
    // Must come before the jump, which moves the position that RETURN needs.
    OpenBlock(run, run.openCalls);
    Script_GotoLabel(run, label.text);
}

void Return(ScriptFile& run) {
    if (run.openCalls.empty()) return Script_FileError(run, script_error::kReturnWithoutCall);
    run.Seek(run.openCalls.back());
    run.openCalls.pop_back();
}

void Until(ScriptFile& run, bool done) {
    if (run.openRepeats.empty()) return Script_FileError(run, script_error::kUntilWithoutRepeat);
    if (done) {
        run.openRepeats.pop_back();
    } else {
        // The entry stays on the stack while the loop goes on, and UNTIL takes it off only when
        // the condition holds.
        run.Seek(run.openRepeats.back());
    }
}

// Expects the position at the condition and the loop on the stack, as both WHILE and ENDWHILE
// leave them.
void TestWhileCondition(ScriptFile& run) {
    if (Script_ArgBool(run)) return ExpectWord(run, "DO", script_error::kDoExpected);
    // A condition that failed with an error also arrives here; the block must not be searched for
    // then.
    if (run.Aborted()) return;
    run.openWhiles.pop_back();
    Script_SkipBlock(run, "ENDWHILE");
}

void While(ScriptFile& run) {
    OpenBlock(run, run.openWhiles);
    TestWhileCondition(run);
}

void EndWhile(ScriptFile& run) {
    if (run.openWhiles.empty()) return Script_FileError(run, script_error::kEndWhileWithoutWhile);
    run.Seek(run.openWhiles.back());
    TestWhileCondition(run);
}

ScriptVariable* ReadLoopVariable(ScriptFile& run) {
    if (Script_NextToken(run).kind != ScriptToken::Dollar) {
        Script_FileError(run, script_error::kVariableExpected);
        return nullptr;
    }
    ScriptVariable* variable = Script_FindOwnVar(run, Script_ReadVarName(run, ScriptToken::Dollar));
    if (variable && variable->value.type() != ScriptType::Integer)
        Script_FileError(run, script_error::kIntegerMismatch);
    // A variable of the wrong type has been reported by now, and null keeps FOR and NEXT from
    // using it.
    return run.Aborted() ? nullptr : variable;
}

// The end value is tested only at NEXT, so the body runs at least once.
void For(ScriptFile& run) {
    ScriptVariable* counter = ReadLoopVariable(run);
    if (!counter) return;
    if (Script_NextToken(run).kind != ScriptToken::Assign) return Script_FileError(run, script_error::kAssignExpected);
    const std::int32_t first = Script_ArgInt(run);
    ExpectWord(run, "TO", script_error::kToExpected);
    // The end value and the start of the body are kept in the variable itself, so NEXT finds its
    // loop by the variable's name and FOR needs no stack.
    const std::int32_t last = Script_ArgInt(run);
    ExpectWord(run, "DO", script_error::kDoExpected);
    *counter = {ScriptValue(first), last, run.position()};
}

void Next(ScriptFile& run) {
    ScriptVariable* counter = ReadLoopVariable(run);
    if (!counter) return;
    // Adds in 64 bits, so 2147483647 reaches the check as 2147483648 instead of overflowing. In a
    // loop from 1 to 3 the counter goes back with 2 and 3 and leaves with 4, the value it then
    // keeps.
    counter->value = ScriptValue(Script_CheckedInt(run, std::int64_t{counter->value.integer()} + 1));
    if (counter->value.integer() > counter->limit) return;
    if (!counter->loopBody) return Script_FileError(run, script_error::kLabelNotFound, "_FOR");
    run.Seek(*counter->loopBody);
}

}  // namespace

// To be called when the label's name has just been read, since the position behind it becomes the
// target. A name defined again replaces the earlier place.
void Script_DefineLabel(ScriptFile& run, std::string_view name) { run.labels[Str_Upper(name)] = run.position(); }

void Script_AddControlStatements(StatementTable<ScriptFile>& table) {
    table.Add(5000, "IF", If);
    table.Add(5010, "IFNOT", [](ScriptFile& run, bool condition) { If(run, !condition); });
    // ELSE is run only at the end of a THEN branch, because a false IF goes on behind it; so the
    // rest up to ENDIF is skipped.
    table.Add(5020, "ELSE", [](ScriptFile& run) { Script_SkipBlock(run, "ENDIF"); });
    // IF puts nothing on a stack, so there is nothing to close.
    table.Add(5030, "ENDIF", [] {});
    table.Add(5040, "GOTO", [](ScriptFile& run, const ScriptWord& label) { Script_GotoLabel(run, label.text); });
    table.Add(5050, "GOSUB", Gosub);
    table.Add(5060, "RETURN", Return);
    table.Add(5070, "REPEAT", [](ScriptFile& run) { OpenBlock(run, run.openRepeats); });
    table.Add(5080, "UNTIL", Until);
    table.Add(5090, "WHILE", While);
    table.Add(5100, "ENDWHILE", EndWhile);
    table.Add(5110, "FOR", For);
    table.Add(5120, "NEXT", Next);
    table.Add(6030, "VAR", Script_Declare);
    table.Add(6035, "VAREXISTS", [](ScriptFile& run, const std::string& name) { return run.variables.contains(name); });
    table.Add(10000, "END", [](ScriptFile& run) { run.ended = true; });
}

}  // namespace vlm
