// Scripts, with all statements and fields of the box.
#include <algorithm>
#include <fstream>
#include <map>

#include "call.h"
#include "foundation/util/strings.h"
#include "session/script/script.h"

namespace vlm::fuzz {
namespace {

constexpr int kPatience = 300;
// Declares the three variables to which AddScriptsOf assigns results, one for each result type.
const std::string kHead = "VAR RESULT:BOOL;VAR I:INTEGER;VAR S:STRING;";

// Creates the record buffers, for the statements and fields that work on them.
const std::string kBuffers = "NEWRECORD(USER);NEWRECORD(AREA);NEWRECORD(SYSTEM);NEWRECORD(EXTERN);NEWRECORD(CDROM);";

// What the statements with `part` in their name need before them, and the bare words that they take.
struct Setting {
    std::string part;
    std::string prelude;
    // One empty word by default, because AddScriptsOf makes one script for each word and an empty
    // list would make none.
    Inputs words{""};
};

// The first entry whose part occurs in the name wins, so the order counts. The last has an empty
// part, which occurs in any name; it must stay last, and it ensures that the search finds
// something.
const std::vector<Setting> kSettings = {
    {"AREA", R"($RESULT:=AREAOPEN("/LOCAL/TALK",READ);)", {"READ"}},
    {"ENTRY", R"($RESULT:=AREAOPEN("/FILES/UPLOAD",READ);$RESULT:=ENTRYSEEK(1);)"},
    {"FORWARD", "$RESULT:=FORWARDOPEN;"},
    {"ITEM", "WINDOWNEW(OWN,2,20);ITEMNEW;ITEMGRIDPOS(1,1);ITEMPLACE;ITEMNEW;"},
    {"WINDOW", R"($RESULT:=WINDOWFROMTEXT("Q",2,20,1,1,"QUICK.WIN");)", {"OWN", "TREE", "NUM"}},
    {"RECORD", kBuffers, {"USER", "AREA", "SYSTEM"}},
    {"TEMPLATE", kBuffers, {"USER", "AREA"}},
    {"MESSAGE", "", {"INFO"}},
    {"LOG", "", {"SCRIPT"}},
    {"", kBuffers + R"($RESULT:=OPENFILE(2,"ANNA",REWRITE);)", {"APPEND"}},
};

// Makes scripts of a row of the manual, such as "| `LEFT(S text, I count)` | STRING | 7130 | |".
void AddScriptsOf(const std::string& row, Inputs& seeds) {
    // Keyed by the manual's result column. A type that is not listed here makes at() throw.
    const std::map<std::string, std::string> assignments = {
        {"", ""}, {"BOOL", "$RESULT:="}, {"INTEGER", "$I:="}, {"STRING", "$S:="}};
    // For the row above, the text behind the closing backtick is " STRING | 7130 | |", of which
    // the first piece, trimmed, is STRING.
    const std::string result = Str_Trim(Str_Split(row.substr(row.find("` |") + 3), '|').front());
    const Inputs form = Str_Split(Str_Split(row, '`').at(1), '(');
    const std::string& name = form.front();
    const Setting& setting = *std::ranges::find_if(
        kSettings, [&](const Setting& candidate) { return name.find(candidate.part) != std::string::npos; });

    for (const std::string& word : setting.words) {
        // The first letter of a parameter chooses its value, so the row for LEFT ends in
        // $S:=LEFT("ANNA",2); and a W takes the current bare word.
        const std::map<char, std::string> values = {
            {'S', "\"ANNA\""}, {'C', "\"N\""}, {'I', "2"}, {'B', "TRUE"}, {'W', word}};
        std::string arguments;
        // The closing bracket is still on the last parameter, which does no harm as only the first
        // letter is read.
        for (const std::string& parameter : form.size() > 1 ? Str_Split(form[1], ',') : Inputs{}) {
            arguments += (arguments.empty() ? "(" : ",") + values.at(Str_Trim(parameter).front());
        }
        // The leading choice is the one that Run takes off again: 1 turns on RIP, which the
        // statements named RIP... get.
        seeds.push_back(Choice(name.starts_with("RIP") ? 1 : 0) + kHead + setting.prelude + assignments.at(result) +
                        name + arguments + (arguments.empty() ? ";" : ");"));
    }
}

// Runs each input as a script file in a sysop's session. Its seeds come mostly from the script
// manual, so a statement added to the tables there gets a seed without a change here.
class Scripts final : public Target {
public:
    Scripts() {
        // The preludes in kSettings open these two areas and seek an entry. The postings must come
        // before Keep, or the first Restore would take them away.
        sandbox_.Post("/LOCAL/TALK", "A message", "Text\r\n");
        sandbox_.Post("/FILES/UPLOAD", "A file", "content", "A.ZIP");
        sandbox_.Keep();
    }

private:
    Inputs Words() override {
        // The edges of the 32, 16 and 8 bit ranges, and the start of two record fields; then the
        // names that the script reader looks up in its tables.
        Inputs words = {"2147483647", "-2147483647", "65535", "255", "%USR.", "%BRT."};
        for (const auto& [name, ident] : idents_) words.push_back(name);
        for (const auto& [name, number] : fields_) words.push_back("%" + name);
        return words;
    }

    Inputs Seeds() override {
        // Written by hand, since the rows taken from the manual give single statements and neither
        // loops, jumps nor nested comments.
        Inputs seeds = {
            Choice(0) + kHead +
                "VAR G[3,2]:INTEGER;(* a (* b *) *)FOR $I:=1 TO 3 DO $G[$I,1]:=$I*(2-7)/2;NEXT $I;"
                "WHILE ($I>0) AND NOT $RESULT DO $I:=$I-1;GOSUB A;ENDWHILE;REPEAT $S:=$S+#65;UNTIL $S>='AAA';"
                "IFNOT ($I=1) OR TRUE THEN GOTO B;ELSE END;ENDIF;:A RETURN;:B END;",
            Choice(0) + kHead + kBuffers +
                "%U.NAME:=\"BERT\";$S:=%U.READMASKS[2];"
                "%USR.SCREENLINES:=30;$S:=%BRT.NAME+%SYS.TIME+%PORT.TEMPDIR;%COLOR.NORMAL:=3;$I:=%BOX.REMOTETIMEOUT;",
            Choice(0) + kHead +
                "$RESULT:=OPENFILE(1,\"A\",REWRITE);$RESULT:=WRITELINE(1,\"a\");CLOSEFILE(1);"
                "$RESULT:=OPENFILE(1,\"A\",RESET);$S:=READLINE(1);$RESULT:=EOF(1);",
        };
        std::ifstream manual(VLM_SCRIPT_MANUAL);
        // With no manual the loop would read nothing, and most seeds would be missing without a
        // word.
        Require(manual.is_open(), "the manual can be read");
        bool pastControlFlow = false;
        for (std::string row; std::getline(manual, row) && !row.starts_with("## Fields");) {
            // Stays true once set, so the rows before the heading of the texts are passed over,
            // and those from there to the heading of the fields are used.
            pastControlFlow |= row.starts_with("### Texts");
            if (pastControlFlow && row.starts_with("| `")) AddScriptsOf(row, seeds);
        }
        for (const auto& [name, number] : fields_) {
            // Assigning a field to itself reads and writes it with a value whose type must fit,
            // whatever that type is.
            seeds.push_back(Choice(0) + kHead + kBuffers + "%" + name + ":=%" + name + ";");
        }
        return seeds;
    }

    void Run(std::string_view input) override {
        sandbox_.Restore();
        // Has to come before PutFile, as it takes the choice byte off the input and leaves the
        // script alone.
        const bool rip = TakeChoice(input, 2) == 1;
        const std::string file = "C:\\FUZZED.VBB";
        PutFile(file, input);
        // The Call lives inside the try, so it is gone before the next Restore. An exception other
        // than ProgramEnds leaves Run and shows up as a finding.
        try {
            Call call(sandbox_, "SYSOP", "12\r\x1B[BY\r", kPatience);
            if (rip) call.terminal().SetEmulation(Emulation::Rip);
            Script_RunStr(call.session(), file, "argument");
        } catch (const ProgramEnds&) {
            // A script may end the box.
        }
    }

    Sandbox sandbox_;
    // Both tables are read from the sandbox's drive, so they must stay declared after it. They are
    // loaded once and serve only Words and Seeds.
    IdentTable idents_ = Script_LoadIdentDef(sandbox_.board().portData.configDir).value();
    TopicTable fields_ = Script_LoadTopicDat(sandbox_.board().portData.configDir).value();
};

}  // namespace

std::unique_ptr<Target> MakeTarget() { return std::make_unique<Scripts>(); }

}  // namespace vlm::fuzz
