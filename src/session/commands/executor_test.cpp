#include "session/commands/executor.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "areas/factory.h"
#include "areas/posting.h"
#include "comm/terminal/input_error.h"
#include "foundation/records/area_db.h"
#include "session/commands/built_ins.h"
#include "session/session_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class ExecutorTest : public SessionTest {
protected:
    ExecutorTest() {
        AddArea("/A", "01000000", AreaType::Menu);
        AddArea("/A/TALK", "01010000");
        AddArea("/A/STAFF", "01020000", AreaType::ZConnect, 5);
        AddArea("/B", "02000000");
        for (const auto& [word, number] : {std::pair{"MARK", 170},
                                           {"UNMARK", 180},
                                           {"GO", 260},
                                           {"SELECT", 265},
                                           {"TREE", 640},
                                           {"RUN", 1050},
                                           {"KEYS", 1060},
                                           {"REM", 220},
                                           {"ODD", 7}}) {
            AddCommand({.word = word, .number = number});
        }
        EXPECT_TRUE(Run("SELECT /A/TALK"));
    }
    ~ExecutorTest() override { Inp_ClearError(); }

    void AddArea(const char* name, const char* number, AreaType type = AreaType::ZConnect, int level = kLowestLevel) {
        AreaRec area = InitAreaRec(board);
        area.name = name;
        area.number = number;
        area.type = type;
        area.readLevel = area.writeLevel = area.seeLevel = level;
        EXPECT_TRUE(Area_Add(*databases->areas, area));
    }

    void AddCommand(CommandRec command, int level = kLowestLevel) {
        command.active = true;
        command.userLevel = level;
        command.minLength = 2;
        EXPECT_TRUE(databases->commands->Rec_WriteNew(command));
    }

    // A minute apart.
    void Post(int count) {
        PutFile("C:\\TEXT.TXT", "Hello\r\n");
        Posting posting{.sender = session->user(), .subject = "Hello", .dataFile = "C:\\TEXT.TXT"};
        posting.targets.Put("/A/TALK");
        for (int number = 0; number < count; ++number) {
            clock.Advance(std::chrono::minutes(1));
            ASSERT_TRUE(Post_WriteMessage(*databases, posting));
        }
    }

    bool Run(std::string_view text, const MarkList* selection = nullptr) {
        return Cmd_Execute(*session, {text, 23, selection});
    }

    // The entries that the line marks, or its refusal.
    std::string Marked(std::string_view text, const MarkList* selection = nullptr) {
        session->marks().Clear();
        if (!Run(text, selection)) return Inp_TakeError();
        std::string numbers;
        session->marks().Select({.mode = SelectionMode::AllMarks});
        for (auto item = session->marks().SeekSel(1); item; item = session->marks().StepSel()) {
            numbers += std::to_string(item->first);
        }
        return numbers;
    }

    std::string Text(int number) { return Lang_Text(TextId{number}, {"/A/TALK"}); }
};

TEST_F(ExecutorTest, ReadsEveryFormOfRange) {
    Post(4);
    session->user().newSince = Date_Now();
    EXPECT_EQ(Marked("MARK >"), Text(22216));
    EXPECT_EQ(Marked("MARK <"), Text(22216));
    Post(2);
    const std::pair<const char*, std::string> cases[] = {
        {"mark 3", "3"},          {"MARK 2-4", "234"},
        {"MARK 5-", "56"},        {"MARK -2", "12"},
        {"MARK 0-99", "123456"},  {"MARK *", "123456"},
        {"MARK >=", "56"},        {"MARK <", "1234"},
        {"MARK 20", Text(22216)}, {"MARK 4-2", Text(22216)},
        {"MARK -", Text(24566)},  {"MARK #", Text(22216)},
        {"MARK +", Text(22217)},  {"MARK 99999999999", Text(22216)},
    };
    for (const auto& [text, marked] : cases) EXPECT_EQ(Marked(text), marked) << text;

    session->terminal().StuffKeys(
        "Mx"
        "R2\r3\r");
    EXPECT_EQ(Marked("MARK"), "23") << "asks again when nothing is marked";
    EXPECT_TRUE(Run("UNMARK #"));
    EXPECT_TRUE(session->marks().empty());
}

TEST_F(ExecutorTest, MarkedEntriesCarryTheirSizes) {
    Post(3);
    ASSERT_EQ(Marked("MARK 2-3"), "23");
    const auto base = Base_OpenByName(*databases, "/A/TALK", OpenMode::ReadMany);
    ASSERT_TRUE(base && base->Seek(2));
    EXPECT_GT(base->GetSize(), 0);
    EXPECT_EQ(session->marks().Total(MarkKind::Any, MarkMeasure::Size), 2 * base->GetSize());
    EXPECT_TRUE(Run("MARK 1"));
    EXPECT_EQ(session->marks().Total(MarkKind::Any, MarkMeasure::Size), 3 * base->GetSize());
}

TEST_F(ExecutorTest, AListBeyondTheEndShowsTheLastEntryAndWhatIsGivenUpFails) {
    for (const auto& [word, number] : {std::pair{"LIST", 110}, {"UPLOAD", 190}, {"SEND", 200}}) {
        AddCommand({.word = word, .number = number});
    }
    Post(2);
    session->terminal().StuffKey(kKeyEsc);
    EXPECT_TRUE(Run("LIST 20"));
    EXPECT_THAT(port->TakeSent(), HasSubstr("Hello"));

    port->SetCarrier(false);
    EXPECT_FALSE(Run("UPLOAD"));
    EXPECT_FALSE(Run("SEND"));
}

TEST_F(ExecutorTest, AnOwnerStaysInHisAreaAlsoWithASelection) {
    AddCommand({.word = "OWN", .number = 170, .forAreaOwner = true}, 0);
    EXPECT_EQ(Marked("OWN 1"), Text(24560));
    session->area().firstOwner = "anna";
    EXPECT_EQ(Marked("OWN +"), Text(24582));

    MarkList listed;
    ASSERT_TRUE(listed.MarkRange(1010000, 7, 8, {}) && listed.MarkNumber(2000000, 9, MarkKind::Message));
    listed.Select({.mode = SelectionMode::AllMarks});
    EXPECT_EQ(Marked("OWN 2", &listed), "8");
    EXPECT_EQ(Marked("OWN 2-", &listed), Text(24582));
    EXPECT_EQ(Marked("MARK 2-", &listed), "89");
}

TEST_F(ExecutorTest, MovesBetweenTheAreasThatTheCallerMayUse) {
    const std::pair<const char*, std::string> steps[] = {
        {">", "/B"},         {">", Text(24571)},        {"<", "/A/TALK"},       {"*02", "/B"},
        {"/a/t", "/A/TALK"}, {"/A/STAFF", Text(24562)}, {"#0102", Text(24562)}, {"/NONE", Text(24561)},
        {"/", Text(24565)},  {"#", Text(24564)},        {"WHAT", Text(24572)},  {"+", Text(24570)},
        {"PM", "ANNA"},
    };
    for (const auto& [step, result] : steps) {
        EXPECT_EQ(Run("SELECT " + std::string(step)) ? session->area().name.str() : Inp_TakeError(), result) << step;
    }
}

TEST_F(ExecutorTest, HandsTheTreeScriptItsNodeAndLevel) {
    PutFile(board.portData.scriptDir.str() + "BAUM.VBB",
            "VAR RESULT : STRING; %SYS.MENU := $STRVALUE; $RESULT := 'OK';");
    const auto node = [this](const char* text) { return Run(text) ? session->currentMenu() : Inp_TakeError(); };
    for (const bool byNumber : {false, true}) {
        ASSERT_TRUE(Run(byNumber ? "GO NUM" : "GO TREE"));
        EXPECT_EQ(Stored("ANNA").areasByNumber, byNumber);
        const std::string root = byNumber ? "00000001 1" : "/ 1";
        const std::string branch = byNumber ? "01000000 2" : "/A/ 2";
        EXPECT_THAT((std::vector{node("TREE /A/TALK"), node("TREE MAIN"), node("/A"), node("TREE /B")}),
                    ElementsAre(branch, root, branch, root));
    }
}

TEST_F(ExecutorTest, AReplacementLendsItsRightsAndTakesTheRestOfTheLine) {
    Post(3);
    AddCommand({.word = "STAFF", .number = 170}, 0);
    AddCommand({.word = "SHORT", .number = 1, .replacement = "staff @"});
    AddCommand({.word = "FIRST", .number = 2, .replacement = "STAFF 1"});
    EXPECT_EQ(Marked("STAFF 2"), Text(24560));
    EXPECT_EQ(Marked("SH 2-"), "23");
    EXPECT_EQ(Marked("FIRST 2-"), "1");
    EXPECT_EQ(Marked("NONE"), Text(24574));
    EXPECT_EQ(Marked("ODD"), Text(24573));
}

TEST_F(ExecutorTest, KeepsPasswordsOutOfTheLog) {
    AddCommand({.word = "PASSWORD", .number = 540});
    AddCommand({.word = "ALIAS", .number = 1, .replacement = "540 @"});
    session->terminal().EndSession();
    for (const char* text : {"REM /PWD:tulip X /pwd: 'two tulips' Y", "PASSWORD tulip", "ALIAS tulip", "540tulip"})
        Run(text);
    EXPECT_THAT(LogText(), HasSubstr("Command: REM /PWD:***** X /PWD:********** Y"));
    EXPECT_THAT(LogText(), Not(HasSubstr("TULIP")));
}

TEST_F(ExecutorTest, ReadsKeywordsAndRefusesThoseOfOtherCommands) {
    using namespace keyword;
    const CommandRequest request;
    CommandParams params;
    const auto parse = [&](const char* text, ParamRules rules) {
        CommandCall call{*session, request, ScriptTextSource(text)};
        const bool valid = Cmd_ParseParams(call, rules);
        params = call.params;
        return valid ? "" : Inp_TakeError();
    };
    EXPECT_THAT(parse("/T:18:05:00 /D:24.12.1994 /MAX:3 /MIN:7 OFF ON /C:1.5 /USER:A^B^C /K:NUM /A:FIDO 'A B'", {~0U}),
                IsEmpty());
    EXPECT_EQ(params.time, platform::FakeClock::kStart);
    EXPECT_EQ(std::tuple(params.minimum, params.maximum, params.cost, params.key), std::tuple(7, 7, 15000, 2));
    EXPECT_EQ(std::tuple(params.on, params.kind), std::tuple(false, AreaFilter::Fido));
    EXPECT_EQ(params.user, "A B^C");
    EXPECT_THAT(params.words, ElementsAre("A B"));

    session->record().previousLogin = 4711;
    EXPECT_THAT(parse("IGNORED /DATUM:LASTLOG", {kDate}), IsEmpty());
    EXPECT_EQ(params.time, 4711);

    EXPECT_EQ(parse("A B", {kWords}), Text(24575));
    EXPECT_THAT(parse("/PWD:X", {kWords | kUser}), HasSubstr("does not take /PWD:"));
    EXPECT_THAT(parse("/ALL", {kWords}), HasSubstr("does not take /ALL"));
    EXPECT_EQ(parse("/A:ANY", {kKind}), Text(24577));
    EXPECT_EQ(parse("/K:3", {kKey}), Text(24578));
    EXPECT_EQ(parse("/K:X", {kKey}), Text(24579));
}

TEST_F(ExecutorTest, RunsCommandFilesOfPlainNamesToALimitedDepth) {
    const std::string directory = board.portData.scriptDir.str();
    PutFile(directory + "TYPE.VLM", "# comment\r\nKEYS %3\r\n; comment\r\n  KEYS #%4 \r\n");
    PutFile(directory + "LOOP.VLM", "RUN LOOP\n");
    EXPECT_TRUE(Run("run type x#013 065"));
    for (const KeyCode key : {'X', '\r', 'A'}) EXPECT_EQ(session->terminal().ReadKey(), key);

    EXPECT_TRUE(Run("RUN LOOP"));
    EXPECT_EQ(Inp_TakeError(), Text(26503));
    EXPECT_FALSE(session->record().inCommandFile);
    EXPECT_FALSE(Run("RUN ..\\SCRIPTS\\TYPE"));
    EXPECT_FALSE(Run("RUN T*"));

    EXPECT_EQ(Cmd_FillArgs("A B", "X %2 %1"), "X B A");
    EXPECT_EQ(Cmd_FillArgs("A", "X %2 %1 5% %1Y"), "X A 5% %1Y");
    EXPECT_EQ(Cmd_FillArgs("%1", "%1 Z"), "%1 Z");
}

TEST_F(ExecutorTest, AHelpThatCannotBeGivenIsAFailure) {
    AddCommand({.word = "EXPLAIN", .number = 1040});
    AddCommand({.word = "MANUAL", .number = 1030});
    AddCommand({.word = "STAFF", .number = 170}, 0);
    PutFile("C:\\A.HLP", "Not for callers\r\n");
    const std::pair<const char*, std::string> cases[] = {{"EXPLAIN NONE", Text(24574)},
                                                         {"EXPLAIN STAFF", Text(24560)},
                                                         {"EXPLAIN REM", "no explanation of REM"},
                                                         {"MANUAL /F:C:\\A.HLP", "no explanation"}};
    for (const auto& [text, refusal] : cases) EXPECT_THAT(Marked(text), HasSubstr(refusal)) << text;
}

TEST_F(ExecutorTest, ACommandMayBeADoor) {
    PutScript("C:\\BOX\\GAME.BAT", "printf '[%s]' \"$@\" > " + driveC.path() + "/SEEN");
    CommandRec game{.word = "GAME", .number = 1};
    game.kind = CommandKind::Door;
    game.action = "c:\\box\\game.bat %usr";
    AddCommand(game);
    EXPECT_TRUE(Run("GAME %E5"));
    EXPECT_EQ(GetFile("C:\\SEEN"), "[ANNA]");
    EXPECT_TRUE(Exists(TempFile("DORINFO1.DEF")));
}

TEST_F(ExecutorTest, TheTopTenAreRankedAsNumbersAndLeaveOutTheHidden) {
    AddCommand({.word = "TOP", .number = 310});
    for (const auto& [name, calls] : {std::pair{"MANY", 999999999}, {"MOST", 1000000000}, {"SHY", 2000000000}}) {
        UserRec user = InitUserRec(board);
        user.name = name;
        user.realName = name;
        user.calls = calls;
        user.hidden = user.name == "SHY";
        ASSERT_TRUE(User_Add(*databases->users, user));
    }
    port->Receive(" ");
    EXPECT_TRUE(Run("TOP 1"));
    EXPECT_THAT(port->TakeSent(), AllOf(testing::ContainsRegex("MOST.* 1000000000.*MANY"), Not(HasSubstr("SHY"))));
}

TEST(StarterCommands, NameEveryBuiltInAndNoOtherNumberOfTheirRange) {
    constexpr int kFirstOwnNumber = 2000;
    std::set<int> named;
    std::ifstream records(std::string(VLM_SOURCE_DIR) + "/board/records/commands.txt");
    for (std::string line; std::getline(records, line);) {
        if (line.starts_with("number = ")) named.insert(std::stoi(line.substr(line.find('=') + 1)));
    }
    named.erase(named.lower_bound(kFirstOwnNumber), named.end());
    std::set<int> bound;
    for (int number = 0; number < kFirstOwnNumber; ++number) {
        if (Cmd_BuiltIns().Find(number) != nullptr) bound.insert(number);
    }
    EXPECT_THAT(bound, testing::ContainerEq(named));
}

}  // namespace
}  // namespace vlm
