#include <map>
#include <set>
#include <string>

#include "comm/rip/term_rip.h"
#include "foundation/io/scrambler.h"
#include "foundation/records/field_table.h"
#include "session/script/box_script.h"
#include "session/script/script.h"
#include "session/session_fixture.h"

namespace vlm {
namespace {

using testing::HasSubstr;
using testing::Not;

// A script body, and its $RESULT or the number of its error.
struct Case {
    const char* script;
    const char* outcome;
};

class ScriptTest : public SessionTest {
protected:
    std::string Outcome(const std::string& body) {
        const ScriptVocabulary words = Words();
        BoxScript run(*session, words, CarrierCheck::On);
        run.Load("T.VBB", "VAR RESULT : STRING; VAR I : INTEGER; VAR B : BOOL;\r\n" + body);
        const std::optional<ScriptValue> result = Script_Interpret(run, {});
        if (run.error()) return std::to_string(static_cast<int>(run.error()->text));
        return result ? result->ToText() : "line lost";
    }

    void Check(std::initializer_list<Case> cases) {
        for (const Case& row : cases) EXPECT_EQ(Outcome(row.script), row.outcome) << row.script;
    }

    // The cases are expressions of the variable's type.
    void CheckExpressions(const std::string& variable, std::initializer_list<Case> cases) {
        const std::string show =
            variable == "$B" ? "IF $B THEN $RESULT := 'yes' ELSE $RESULT := 'no' ENDIF" : "$RESULT := " + variable;
        for (const Case& row : cases) {
            EXPECT_EQ(Outcome(variable + " := " + row.script + "; " + show), row.outcome) << row.script;
        }
    }

    ScriptVocabulary Words() {
        return {Script_LoadIdentDef(board.dataDir).value(), Script_LoadTopicDat(board.dataDir).value()};
    }
    void PutVbb(const std::string& name, const std::string& text) {
        PutFile(board.portData.scriptDir.str() + name, text);
    }
};

TEST_F(ScriptTest, BuildsAndRunsAMenuWindow) {
    const std::string menu =
        "WINDOWNEW(OWN, 3, 9); FOR $I := 1 TO 2 DO ITEMNEW; ITEMGRIDPOS(1, $I); ITEMSCREENPOS(5, 3 + $I); "
        "ITEMTEXT('item'); ITEMCOMMAND('GO ' + STR($I)); ITEMPLACE; NEXT $I; %SYS.REDRAW := FALSE; ";
    port->Receive("\x18\r");
    EXPECT_EQ(Outcome(menu + "WINDOWFILL('', 1); WINDOWSELECT(OWN, '', 1); $RESULT := %SYS.INPUTLINE"), "GO 2");
    EXPECT_EQ(Outcome(menu + "WINDOWNEW(TREE, 3, 9)"), "19026");
    EXPECT_EQ(Outcome(menu + "WINDOWCLOSE; ITEMNEW"), "19027");
    EXPECT_EQ(Outcome("WINDOWNEW(ROUND, 3, 9)"), "19031");
    EXPECT_EQ(Outcome("WINDOWNEW(NUM, 3, 9); WINDOWFILL('', 1); WINDOWSAVECACHE"), "");
    EXPECT_EQ(session->scripts().lastWindowCache, TempFile("00000000.N1"));
}

TEST_F(ScriptTest, OperatorsGroupFromTheRight) {
    CheckExpressions("$I", {{"10 - 4 - 3", "9"},
                            {"2 * 3 + 4", "14"},
                            {"(1 + 2) * 3", "9"},
                            {"1 + (2) * 3", "9"},
                            {"-1 + 2", "-3"},
                            {"(-7) / 2", "-3"},
                            {"1 2", "2"},
                            {"", "0"},
                            {"LENGTH('abc') * LENGTH('ab')", "6"},
                            {"1 / 0", "19040"},
                            {"2147483647 + 1", "19041"},
                            {"2147483648", "19041"},
                            {"ABS(0 + ((-2147483647) - 1))", "19041"},
                            {"'1'", "19006"},
                            {"$RESULT", "19004"},
                            {"TRUE", "19007"},
                            {"1 = 1", "19011"},
                            {"* 2", "19006"},
                            {"7 MOD 2", "19025"},
                            {"NOSUCH", "19036"},
                            {"$NOSUCH", "19000"}});
    CheckExpressions("$B", {{"NOT FALSE AND FALSE", "yes"},
                            {"(1 < 2) AND ('b' >= 'a')", "yes"},
                            {"FALSE OR (1 <> 1)", "no"},
                            {"FALSE < TRUE", "yes"},
                            {"#(200) > 'z'", "yes"},
                            {"ODD(-3)", "yes"},
                            {"1 = 1 AND TRUE", "19007"},
                            {"= 1", "19009"},
                            {"1", "19012"},
                            {"TRUE + 1", "19004"}});
    EXPECT_EQ(Outcome("$I := " + std::string(1000, '(') + "1"), "19044");
}

TEST_F(ScriptTest, TextFunctions) {
    CheckExpressions("$RESULT", {{"'n' + $I + #33", "n0!"},
                                 {"'n' + 1", "19004"},
                                 {"COPY('abcdef', 2, 3)", "bcd"},
                                 {"COPY('abc', -5, 999)", "abc"},
                                 {"INSERT('X', 'abc', 2) + INSERT('Y', 'a', 9)", "aXbcaY"},
                                 {"DELETE('abcdef', 2, 3) + DELETE('x', 0, 1) + DELETE('y', 2, 1)", "aefxy"},
                                 {"LEFT('abc', 2) + RIGHT('abc', 9)", "ababc"},
                                 {"PADLEFT(STR(7), '0', 3)", "007"},
                                 {"WORD(2, 'a,,b,c', ',') + WORDCOUNT('a b', ' ') + POS('c', 'abc')", "b23"},
                                 {"LENGTH(PAD('', 255) + 'x')", "128"},
                                 {"UPPER(TRIM(' a ')) + ORD(CHR(300))", "A255"},
                                 {"MONEYTOTEXT(TEXTTOMONEY('1.5'))", "00001.5000"},
                                 {"TEXTTOFLAGS('X-X') + RANDOM(1)", "50"},
                                 {"DATETOTEXT(TEXTTODATE('24.12.1994', '18:05:00'))", "24.12.1994"},
                                 {"ORD('ab')", "19005"},
                                 {"PAD('a', 256)", "19042"},
                                 {"LEFT('a', 40000)", "19042"}});
}

TEST_F(ScriptTest, ControlFlow) {
    Check({
        {"FOR $I := 1 TO 3 DO $RESULT := $RESULT + $I; NEXT $I", "123"},
        {"FOR $I := 5 TO 1 DO $RESULT := $I; NEXT $I; $RESULT := $RESULT + $I", "56"},
        {"FOR $I := 1 TO 6 DO $RESULT := $RESULT + $I; $I := $I + 1; NEXT $I", "135"},
        {"VAR J : INTEGER; WHILE $I < 2 DO $I := $I + 1; $J := 0;\n WHILE $J < $I DO $J := $J + 1; $RESULT := $RESULT "
         "+ $J; ENDWHILE ENDWHILE",
         "112"},
        {"REPEAT $I := $I + 1; REPEAT $RESULT := $RESULT + $I; UNTIL TRUE; UNTIL $I = 2", "12"},
        {"IF FALSE THEN IF TRUE THEN ELSE ENDIF WHILE TRUE DO ENDWHILE ELSE $RESULT := 'e'; ENDIF", "e"},
        {"IFNOT FALSE THEN $RESULT := 't'; ELSE $RESULT := 'e'; ENDIF", "t"},
        {"IF FALSE THEN WRITE(' IF '); (* ELSE *) $ELSE;\r\n\tendif $RESULT := 'ok'", "ok"},
        {"GOTO ON\r\n:ON\r\n$RESULT := 'on'", "on"},
        {"GOSUB A; $RESULT := $RESULT + 'm'; END; :A GOSUB C; $RESULT := $RESULT + 'a'; RETURN :C $RESULT := 'c'; "
         "RETURN",
         "cam"},
        {"VAR A[2,3] : INTEGER; $I := 2; $A[$I,3] := 7; $RESULT := $A[2,$I + 1] + $A[1,1]", "70"},
        {"$I := 4; VAR I : INTEGER; IF VAREXISTS('I') AND NOT VAREXISTS('i') THEN $RESULT := $I ENDIF", "0"},
        {"$B := TRUE", ""},
    });
}

TEST_F(ScriptTest, ErrorsOfTheLanguage) {
    Check({
        {"GOTO NOWHERE", "19001"},
        {"IF FALSE THEN", "19002"},
        {"VAR X : REAL", "19003"},
        {"GOTO 1", "19008"},
        {"RETURN", "19013"},
        {"$I = 1", "19014"},
        {"LENGTH('a')", "19017"},
        {"UNTIL TRUE", "19018"},
        {"ENDWHILE", "19019"},
        {"WHILE TRUE THEN", "19020"},
        {"IF TRUE DO", "19021"},
        {"FOR $I := 1 DO", "19022"},
        {"NEXT I", "19023"},
        {"FOR $B := 1 TO 2 DO", "19006"},
        {"NOSUCH", "19024"},
        {"WRITENUMBER((1 + 2) * 3)", "19025"},
        {"WRITENUMBER(1 + (2))", ""},
        {"VAR A[1,1,1,1,1] : BOOL", "19032"},
        {"VAR A[9999,9999] : BOOL", "19033"},
        {"VAR A[40000] : BOOL", "19042"},
        {"VAR A[2] : BOOL; $A[3] := TRUE", "19000"},
        {":A GOSUB A", "19044"},
        {"THEN", "19038"},
        {"MESSAGE(LOUD, 'a', 1)", "19031"},
        {"WINDOWKEY", "19027"},
        {"WINDOWNEW(OWN, 3, 9); WINDOWLINKREACH(256)", "19042"},
        {"$B := CHANGEPASSWORD(256)", "19042"},
        {"$B := SENDFILE(FALSE, 'A', -1)", "19042"},
        {"ENTRYOPENTEXT", "19034"},
    });
}

TEST_F(ScriptTest, FieldsTakeTheTypeOfWhatTheyHold) {
    board.portData.diskSpace[1].drive = '\0';
    session->user().postalCode = "0042";
    session->user().city = "TRUE";
    session->user().country = "0049";
    session->user().credit = -5;
    Check({
        {"$RESULT := %USR.POSTALCODE + %usr.city + %USR.COUNTRY + %USR.CREDIT + %SYS.USERNAME", "0042TRUE0049-5ANNA"},
        {"%USR.COUNTRY := 'x'; $RESULT := %USR.COUNTRY", "x"},
        {"%USR.FREETEXT := 1", "19004"},
        {"%USR.READLEVEL := 'x'", "19006"},
        {"NEWRECORD(SYSTEM); %S.PHONESNUMBER[9] := '0999'; %S.PHONESNUMBER[1] := %S.PHONESNUMBER[9];"
         "$RESULT := %S.PHONESNUMBER[1]",
         "0999"},
        {"NEWRECORD(USER); $RESULT := %U.PASSWORDCHECK", "00000000"},
        {"NEWRECORD(USER); %U.PASSWORDCHECK := '1A2B'; $RESULT := %U.PASSWORDCHECK", "00001A2B"},
        {"NEWRECORD(USER); %U.PASSWORDCHECK := '1234'; %U.PASSWORDCHECK := 'ABCD'; $RESULT := %U.PASSWORDCHECK",
         "0000ABCD"},
        {"$RESULT := '<' + %PORT.DISKSPACEDRIVE[2] + '>'", "<2: >"},
        {"%SYS.MENU := '0100'; $RESULT := %SYS.MENU", "0100"},
        {"%USR.READLEVEL := 55; %USR.HIDDEN := TRUE; IF %USR.HIDDEN THEN $RESULT := %USR.READLEVEL ENDIF", "55"},
        {"%USR.READMASKS[2] := '2: X-X'; $RESULT := LEFT(%USR.READMASKS[2], 4)", "X-X-"},
        {"%BRT.TYPE := 'text-squish'; %BRT.TYPE := 'other'; $RESULT := %BRT.TYPE", "Text-Squish"},
        {"NEWRECORD(SYSTEM); %S.NETNAME := 'box'; $RESULT := %S.FORMAT; %S.FORMAT := 'netcall';"
         "$RESULT := $RESULT + %S.NETNAME + %S.FORMAT",
         "BOXNetcall"},
        {"$RESULT := %PORT.DRIVEMAP[3]; %BOX.SHAREMODE := 'ms'; $RESULT := $RESULT + %BOX.SHAREMODE", "3: CMs"},
        {"%BOX.NEWUSERCOLORS := '0A0B0C'; %USR.COLORS := '01'; $RESULT := LEFT(%USR.COLORS, 8)", "010B0C00"},
        {"%SYS.INPUTLINE := '007'; %COLOR.ERROR := 9; $RESULT := %SYS.INPUTLINE + %COLOR.ERROR", "0079"},
        {"$RESULT := %U.NAME", "19038"},
        {"$RESULT := %U.NOSUCH", "19000"},
        {"%SYS.TIME := 'x'", "19000"},
        {"NEWRECORD(EXTERN); %DOOR.NAME := 'x'", "19000"},
        {"$RESULT := %USR.READMASKS[5]", "19043"},
        {"$RESULT := %USR.READMASKS[-1]", "19043"},
        {"%BOX.MAXPAGES := 256", "19042"},
        {"%COLOR.ERROR := 256", "19042"},
        {"%USR.SPAREMASK := PADLEFT('X', '-', 17)", "19042"},
        {"%USR.READLEVEL := 1 / 0", "19040"},
    });
    EXPECT_EQ(session->user().readMasks[1], 5U);
    EXPECT_EQ(session->user().readLevel, 55);
}

TEST_F(ScriptTest, Files) {
    Check({
        {"$B := OPENFILE(3, 'C:\\A.TXT', REWRITE) AND WRITELINE(3, 'one'); CLOSEFILE(3);"
         "$B := OPENFILE(3, 'C:\\A.TXT', APPEND) AND WRITELINE(3, 'two')",
         ""},
        {"$B := OPENFILE(1, 'C:\\A.TXT', RESET); WHILE NOT EOF(1) DO $RESULT := $RESULT + READLINE(1); ENDWHILE",
         "onetwo"},
        {"$B := COPYFILE('C:\\A.TXT', 'C:\\B.TXT'); $RESULT := FINDFIRST('C:\\*.TXT') + FINDNEXT + %SYS.FINDRESULT + "
         "FINDNEXT +"
         "%SYS.FINDRESULT",
         "A.TXTB.TXT0B.TXT18"},
        {"IFNOT OPENFILE(1, 'C:\\NONE', RESET) THEN CLOSEFILE(1) ENDIF", "19029"},
        {"$B := OPENFILE(1, 'C:\\A.TXT', RESET) AND OPENFILE(1, 'C:\\A.TXT', REWRITE)", "19028"},
        {"$B := OPENFILE(1, 'C:\\A.TXT', READ)", "19037"},
        {"CLEARDIR('C:\\' + $NOSUCH, FALSE)", "19000"},
        // CHANGEDIR goes to the directory part of its path.
        {"MAKEDIR('C:\\TD\\SUB'); IF CHANGEDIR('C:\\TD\\SUB') THEN $RESULT := CURRENTDIR ENDIF", "C:\\TD"},
        {"IF CHANGEDIR('C:\\TD\\SUB\\') THEN $RESULT := CURRENTDIR ENDIF", "C:\\TD\\SUB"},
        {"IF CHANGEDIR('C:\\NOPE') THEN $RESULT := CURRENTDIR ENDIF", "C:\\"},
        {"IF NOT CHANGEDIR('C:\\NOPE\\X') THEN $RESULT := CURRENTDIR ENDIF", "C:\\"},
    });
    EXPECT_EQ(GetFile("C:\\A.TXT"), "one\r\ntwo\r\n");
}

TEST_F(ScriptTest, RecordsAreasAndForwarding) {
    Check({
        {"NEWRECORD(USER); $B := READRECORD(USER, 'anna maria berg', 1); NEWRECORD(USER); %U.CITY := 'Kiel';"
         "IF WRITERECORD(USER) THEN $RESULT := CONCAT(RECORDDIR(USER), %U.NAME) ENDIF",
         "C:\\BOX\\USERS\\ANNA\\ANNA"},
        {"NEWRECORD(USER); %U.NAME := 'BOB'; %U.REALNAME := 'Bob'; $B := ADDRECORD(USER); $B := SEARCHRECORD(USER, '', "
         "1);"
         "WHILE $B DO $RESULT := $RESULT + %U.NAME; $B := NEXTRECORD(USER); ENDWHILE",
         "ANNABOB"},
        {"NEWRECORD(USER); IF READRECORD(USER, 'BOB', 1) AND DELETERECORD(USER) AND NOT RECORDEXISTS(USER, 'BOB', 1) "
         "THEN $RESULT := 'gone' ENDIF",
         "gone"},
        {"$B := NEXTRECORD(AREA)", "19038"},
        {"$B := READDOOR(1)", "19038"},
        {"$I := FORWARDSYSTEMCOUNT", "19038"},
        {"NEWRECORD(AREA); %A.NAME := '/NET'; %A.NUMBER := '01000000'; %A.TYPE := 'TEXT'; $B := ADDRECORD(AREA);"
         "NEWRECORD(SYSTEM); %S.SHORTNAME := 'HUB'; %S.NETNAME := 'HUB'; %S.FORWARDS := TRUE; $B := ADDRECORD(SYSTEM);"
         "%A.SPARENETFLAG := TRUE; %A.SPAREAREA := 'HUB'; $B := FORWARDOPEN AND FORWARDSET(%A.FORWARDROW, 'HUB', TRUE);"
         "IF FORWARDONLYSERVER THEN $RESULT := FORWARDSYSTEMNAME(1); ENDIF %A.SPAREAREA := 'ELSE';"
         "IF FORWARDONLYSERVER THEN $RESULT := 'wrong' ENDIF",
         "HUB"},
        {"IF AREAOPEN('/NET', READ) THEN $RESULT := AREANAME + AREACOUNT; AREACLOSE; ENDIF", "/NET0"},
        {"$B := SENDMAIL('ANNA', '/NET', 'Hi', FALSE, '', '') AND AREAOPEN('/NET', READ);"
         "$RESULT := '' + AREALASTBEFORE(0, 2000000000) + AREALASTBEFORE(2000000000, 0)",
         "10"},
        {"$B := AREAOPEN('/NET', READ) AND AREAOPEN('/NET', READ)", "19035"},
    });
    EXPECT_EQ(Stored("ANNA").city, "Kiel");
}

TEST_F(ScriptTest, TalksToTheCallerUntilTheLineIsLost) {
    port->Receive("xNab\r");
    EXPECT_EQ(Outcome("WRITE('Hello'); $RESULT := WAITKEY('JN') + INPUTTEXT(1, 2, 9, '', TRUE) + WAITKEY('JN');"
                      "$B := COMMAND('HELP', 3)"),
              "NABJ");
    EXPECT_THAT(port->TakeSent(), HasSubstr("Hello"));
    EXPECT_THAT(commands, testing::ElementsAre("HELP"));

    port->SetCarrier(false);
    EXPECT_EQ(Outcome(":SPIN GOTO SPIN"), "line lost");
    EXPECT_EQ(Outcome("$B := COMMAND(WAITANYKEY, 0)"), "line lost");
    EXPECT_EQ(commands.size(), 1U);
    PutVbb("LAST.VBB", "VAR RESULT : STRING; GETKEY; $RESULT := 'booked'");
    EXPECT_EQ(Script_RunStr(*session, "LAST.VBB", "", CarrierCheck::Off), "booked");
}

TEST_F(ScriptTest, CanSayFarewellAfterTheSessionHasEnded) {
    PutVbb("BYE.VBB", "VAR RESULT : BOOL; %SYS.ENDED := TRUE; WRITE('lost'); %SYS.ENDED := FALSE; WRITE('bye')");
    EXPECT_TRUE(Script_Run(*session, "BYE.VBB", CarrierCheck::Off));
    EXPECT_EQ(port->TakeSent(), "bye");
}

TEST_F(ScriptTest, KeepsTheColoursOfTheUserAndOfTheBoxApart) {
    EXPECT_EQ(Outcome("%COLOR.NORMAL := 3; SAVEUSERCOLORS; %COLOR.NORMAL := 4; SAVEBOXCOLORS; LOADUSERCOLORS;"
                      "$RESULT := %COLOR.NORMAL; LOADBOXCOLORS; $RESULT := $RESULT + %COLOR.NORMAL"),
              "34");
    EXPECT_EQ(Stored("ANNA").display.colors[0], 3);
    EXPECT_EQ(DbFile_Read<GlobDataRec>(board).value().newUser.colors[0], 4);
}

TEST_F(ScriptTest, ScriptsCallScripts) {
    PutVbb("TWICE.VBB", "VAR RESULT : INTEGER; %SYS.ALLOWEVERYTHING := TRUE; $RESULT := $INTVALUE * 2");
    PutVbb("OUTER.VBB", "VAR RESULT : STRING; $RESULT := $STRVALUE + RUNINT('TWICE.VBB', 21, TRUE)");
    EXPECT_EQ(Script_RunStr(*session, "OUTER.VBB", "is "), "is 42");
    EXPECT_FALSE(session->scripts().allowEverything);
    PutVbb("COUNT.VBB", "VAR RESULT : INTEGER; $RESULT := 7 + FORWARDSYSTEMCOUNT");
    EXPECT_EQ(Outcome("$B := FORWARDOPEN; $RESULT := RUNINT('COUNT.VBB', 0, TRUE) + FORWARDSYSTEMCOUNT"), "70");
    EXPECT_THAT(LogText(), Not(HasSubstr("[Parse]")));
    EXPECT_EQ(Outcome("$I := FORWARDSYSTEMCOUNT"), "19038") << "closed with the script that opened it";

    PutVbb("SELF.VBB", "VAR RESULT : INTEGER; $RESULT := 1 + RUNINT('SELF.VBB', 0, TRUE)");
    EXPECT_EQ(Script_RunInt(*session, "SELF.VBB", 0), 16);
    PutVbb("NORESULT.VBB", "BELL");
    EXPECT_FALSE(Script_Run(*session, "NORESULT.VBB"));
    EXPECT_FALSE(Script_Run(*session, "NONE.VBB"));
    EXPECT_THAT(LogText(), HasSubstr("Script-File: \"NONE.VBB\" konnte nicht gefunden"));
}

TEST_F(ScriptTest, AnErrorIsLoggedOnceWithItsPlace) {
    PutVbb("BAD.VBB", "BELL;\r\nGOTO ON;\r\n:ON FROB ? ?");
    EXPECT_FALSE(Script_Run(*session, "BAD.VBB"));
    EXPECT_THAT(LogText(), HasSubstr("File:C:\\BOX\\SCRIPTS\\BAD.VBB ,Line:3 ,Pos:9 Unknown statement FROB"));
    EXPECT_EQ(LogText().find("[Parse]"), LogText().rfind("[Parse]"));
}

TEST_F(ScriptTest, TheLogKeepsWhatAScriptSaysAsItStands) {
    EXPECT_EQ(Outcome("LOG('50%s off', 0, SCRIPT)"), "");
    EXPECT_EQ(Outcome("%SYS.TIME := 'x'"), "19000");
    EXPECT_THAT(LogText(), HasSubstr(" 50%s off [Script]"));
    EXPECT_THAT(LogText(), HasSubstr("Unknown variable %SYS.TIME, or one that cannot be set [Parse]"));
}

TEST_F(ScriptTest, ReadsAnEncipheredScript) {
    const std::string header = "\"Azesbz Ldjsevd-OHDJEZY\"";
    std::string body = "VAR RESULT : STRING; $RESULT := " + header;
    Scrambler(header).Apply(body, 26);
    PutVbb("SECRET.VBB", header + "\r\n" + body);
    EXPECT_EQ(Script_RunStr(*session, "SECRET.VBB", ""), header.substr(1, 22));
}

// The word beside each code in the tables is the starter board's name of that statement.
TEST_F(ScriptTest, EveryStatementHasANameOfItsTypeAndEveryNameAStatement) {
    std::map<StatementCode, std::pair<std::string, ScriptType>> named;
    const ScriptVocabulary words = Words();
    for (const auto& [name, ident] : words.idents) {
        named[ident.code] = {name.ends_with('(') ? name.substr(0, name.size() - 1) : name, ident.type};
    }
    named.erase(0);  // THEN, DO and TO
    std::map<StatementCode, std::pair<std::string, ScriptType>> bound;
    for (StatementCode code = 1; code < 20000; ++code) {
        if (const auto* statement = Script_LanguageStatements().Find(code)) {
            bound[code] = {std::string(statement->word), statement->result};
        }
        if (const auto* statement = Script_BoxStatements().Find(code)) {
            bound[code] = {std::string(statement->word), statement->result};
        }
    }
    EXPECT_THAT(bound, testing::ContainerEq(named));
}

TEST_F(ScriptTest, EveryFieldHasANameAndEveryNameCanBeRead) {
    constexpr int kFirstSystemValue = 9000;
    std::set<int> named;
    std::string script = "NEWRECORD(USER); NEWRECORD(AREA); NEWRECORD(SYSTEM); NEWRECORD(EXTERN); NEWRECORD(CDROM);";
    const ScriptVocabulary words = Words();
    for (const auto& [name, number] : words.topics) {
        if (number < kFirstSystemValue) named.insert(number);
        script += "$B := %" + name + " = %" + name + ";\n";
    }
    EXPECT_EQ(Outcome(script), "") << LogText();

    std::set<int> bound;
    for (const auto table : {UserRec::Fields, AreaRec::Fields, SystemRec::Fields, PortDataRec::Fields,
                             GlobDataRec::Fields, DoorRec::Fields, CdRomRec::Fields}) {
        for (const Field& field : table().fields())
            bound.insert(field.scriptNumbers.begin(), field.scriptNumbers.end());
    }
    EXPECT_THAT(bound, testing::ContainerEq(named));
}

TEST_F(ScriptTest, RipStatementsReachRipCallersOnly) {
    const std::string script =
        "RIPOVAL(1, 2, 3, 4, 5, 6); RIPHOME; RIPBUTTON(1, 2, 3, 4, 65, 7, 'I', 'L', 'C'); $RESULT := 'done'";
    EXPECT_EQ(Outcome(script), "done");
    EXPECT_EQ(port->TakeSent(), "");

    session->terminal().settings().localRip = false;
    session->terminal().settings().ripFactory = TermRip::Create;
    session->terminal().SetEmulation(Emulation::Rip);
    port->TakeSent();
    EXPECT_EQ(Outcome(script), "done");
    EXPECT_EQ(Outcome("RIPCOLOR(256)"), "19042");
    EXPECT_EQ(port->TakeSent(), "\r!|O010203040506\r\n\r!|H\r\n\r!|1U010203041T00I<>L<>C\r\n");
}

}  // namespace
}  // namespace vlm
