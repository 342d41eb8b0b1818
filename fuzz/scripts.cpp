// Scripts, with all statements and fields of the box.
#include <cctype>
#include <fstream>
#include <map>

#include "call.h"
#include "foundation/util/strings.h"
#include "session/script/script.h"

namespace vlm::fuzz {
namespace {

constexpr int kPatience = 300;
const std::string kHead = "VAR RESULT:BOOL;VAR I:INTEGER;VAR S:STRING;";

// What the statements that begin with a key need.
const std::map<std::string, std::string> kPreludes = {
    {"AREA", R"($RESULT:=AREAOPEN("/LOCAL/TALK",READ);)"},
    {"ENTRY", R"($RESULT:=AREAOPEN("/FILES/UPLOAD",READ);$RESULT:=ENTRYSEEK(1);)"},
    {"FORWARD", "$RESULT:=FORWARDOPEN;"},
    {"ITEM", "WINDOWNEW(MENU,2,20);ITEMNEW;"},
    {"WINDOW", R"($RESULT:=WINDOWFROMTEXT("Q",2,20,1,1,"QUICK.WIN");)"},
};

// Makes a script of a row of the manual, such as "| `LEFT(S text, I count)` | STRING | 7130 | |".
std::string ScriptOf(const std::string& row) {
    const std::map<char, std::string> arguments = {
        {'S', "\"ANNA\""}, {'C', "\"N\""}, {'I', "2"}, {'B', "TRUE"}, {'W', "USER"}};
    const std::map<std::string, std::string> assignments = {
        {"", ""}, {"BOOL", "$RESULT:="}, {"INTEGER", "$I:="}, {"STRING", "$S:="}};

    const std::string form = Str_Split(row, '`').at(1);
    const std::size_t bracket = form.find('(');
    std::string statement = form.substr(0, bracket);
    if (bracket != std::string::npos) {
        for (const std::string& parameter : Str_Split(form.substr(bracket + 1), ',')) {
            statement += (statement.size() == bracket ? "(" : ",") + arguments.at(Str_Trim(parameter).front());
        }
        statement += ")";
    }
    std::string script = kHead;
    for (const auto& [start, prelude] : kPreludes) script += statement.starts_with(start) ? prelude : "";
    if (Str_Contains(statement, "RECORD")) script += "NEWRECORD(USER);";
    return script + assignments.at(Str_Trim(Str_Split(row.substr(row.find("` |") + 3), '|').front())) + statement + ";";
}

class Scripts final : public Target {
public:
    Scripts() {
        sandbox_.Post("/LOCAL/TALK", "A message", "Text\r\n");
        sandbox_.Post("/FILES/UPLOAD", "A file", "content", "A.ZIP");
        sandbox_.Keep();
    }

private:
    Inputs Words() override {
        Inputs words = {"2147483647", "-2147483647", "65535", "255", "%USR.", "%BRT.", "%SYS.", "%BOX.", "%PORT."};
        for (const char* file : {"C:\\BOX\\IDENT.DEF", "C:\\BOX\\TOPIC.DAT"}) {
            for (const std::string& line : Str_Split(GetFile(file), '\n')) {
                if (line.starts_with(';')) continue;
                for (const std::string& word : Str_Split(line, ',')) {
                    if (!word.empty() && std::isupper(static_cast<unsigned char>(word.front())) != 0)
                        words.push_back(word);
                }
            }
        }
        return words;
    }

    Inputs Seeds() override {
        Inputs seeds = {
            Choice(0) + kHead +
                "VAR G[3,2]:INTEGER;(* a (* b *) *)FOR $I:=1 TO 3 DO $G[$I,1]:=$I*(2-7)/2;NEXT $I;"
                "WHILE ($I>0) AND NOT $RESULT DO $I:=$I-1;GOSUB A;ENDWHILE;REPEAT $S:=$S+#65;UNTIL $S>='AAA';"
                "IFNOT ($I=1) OR TRUE THEN GOTO B;ELSE END;ENDIF;:A RETURN;:B END;",
            Choice(0) + kHead +
                "NEWRECORD(USER);NEWRECORD(AREA);NEWRECORD(SYSTEM);%U.NAME:=\"BERT\";$S:=%U.READMASKS[2];"
                "%USR.SCREENLINES:=30;$S:=%BRT.NAME+%SYS.TIME+%PORT.TEMPDIR;%COLOR.NORMAL:=3;$I:=%BOX.REMOTETIMEOUT;",
            Choice(0) + kHead +
                "$RESULT:=OPENFILE(1,\"A\",WRITE);$RESULT:=WRITELINE(1,\"a\");CLOSEFILE(1);"
                "$RESULT:=OPENFILE(1,\"A\",READ);$S:=READLINE(1);$RESULT:=EOF(1);",
        };
        std::ifstream manual(VLM_SCRIPT_MANUAL);
        Require(manual.is_open(), "the manual can be read");
        bool pastControlFlow = false;
        for (std::string row; std::getline(manual, row) && !row.starts_with("## Fields");) {
            pastControlFlow |= row.starts_with("### Texts");
            if (pastControlFlow && row.starts_with("| `")) {
                seeds.push_back(Choice(row.starts_with("| `RIP") ? 1 : 0) + ScriptOf(row));
            }
        }
        return seeds;
    }

    void Run(std::string_view input) override {
        sandbox_.Restore();
        const bool rip = TakeChoice(input, 2) == 1;
        const std::string file = "C:\\FUZZED.VBB";
        PutFile(file, input);
        try {
            Call call(sandbox_, "SYSOP", "12\r\x1B[BY\r", kPatience);
            if (rip) call.terminal().SetEmulation(Emulation::Rip);
            Script_RunStr(call.session(), file, "argument");
        } catch (const ProgramEnds&) {
            // A script may end the box.
        }
    }

    Sandbox sandbox_;
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Scripts>(); }

}  // namespace vlm::fuzz
