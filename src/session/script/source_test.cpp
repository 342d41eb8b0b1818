#include "session/script/source.h"

#include <string>
#include <vector>

#include "foundation/foundation_fixture.h"
#include "session/script/script_file.h"

namespace vlm {
namespace {

using enum ScriptToken;
using testing::ElementsAre;
using testing::FieldsAre;

std::vector<ScannedToken> Tokens(ScriptSource& source) {
    std::vector<ScannedToken> tokens;
    while (Script_PeekToken(source).kind != End) tokens.push_back(Script_NextToken(source));
    return tokens;
}

class ScannerTest : public FoundationTest {
protected:
    ScriptFile& Script(const std::string& text) {
        script.emplace(noWords).Load("T.VBB", text);
        return *script;
    }

    ScriptVocabulary noWords;
    std::optional<ScriptFile> script;
};

TEST_F(ScannerTest, NamesTakeTheirBracketAndStringsHaveNoEscapes) {
    EXPECT_THAT(
        Tokens(Script("$a[1,2]:=not x.y Write('it''s\"')(* a (* b *) *)<>1.5 last")),
        ElementsAre(FieldsAre(Dollar, "$"), FieldsAre(Name, "a["), FieldsAre(Number, "1"), FieldsAre(Comma, ","),
                    FieldsAre(Number, "2"), FieldsAre(RightBracket, "]"), FieldsAre(Assign, ":="),
                    FieldsAre(Not, "NOT"), FieldsAre(Name, "X.Y"), FieldsAre(Name, "Write("), FieldsAre(String, "it"),
                    FieldsAre(String, "s\""), FieldsAre(RightParen, ")"), FieldsAre(NotEqual, "<>"),
                    FieldsAre(Number, "1"), FieldsAre(Dot, "."), FieldsAre(Number, "5"), FieldsAre(Name, "last")));
    EXPECT_FALSE(script->ErrorShown());
}

TEST_F(ScannerTest, ParametersEndAfterAColonAndReportNothing) {
    ScriptTextSource line("/t:12:30 /s:a*b,and ?x 'open");
    EXPECT_THAT(Tokens(line),
                ElementsAre(FieldsAre(Slash, "/"), FieldsAre(Name, "t:"), FieldsAre(Number, "12:30"),
                            FieldsAre(Slash, "/"), FieldsAre(Name, "s:"), FieldsAre(Name, "A*B"), FieldsAre(Comma, ","),
                            FieldsAre(Name, "AND"), FieldsAre(Name, "?X"), FieldsAre(String, "")));
    EXPECT_FALSE(line.ErrorShown());
}

TEST_F(ScannerTest, ReportsWhatIsTooLongOrNotClosed) {
    const auto quoted = [](std::size_t length) { return '"' + std::string(length, 'x') + '"'; };
    const std::pair<std::string, int> cases[] = {
        {std::string(64, 'n'), 0}, {std::string(65, 'n'), 19055},
        {std::string(20, '1'), 0}, {std::string(21, '1'), 19056},
        {quoted(253), 0},          {quoted(254), 19053},
        {"'a\r\n'", 19054},        {"a ? b", 19050},
        {"a *)", 19051},           {"(* (* *)", 19052},
    };
    for (const auto& [text, error] : cases) {
        Tokens(Script(text + " "));
        EXPECT_EQ(script->error() ? static_cast<int>(script->error()->text) : 0, error) << text;
    }
}

}  // namespace
}  // namespace vlm
