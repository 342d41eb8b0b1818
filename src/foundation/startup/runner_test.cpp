/*
 * Runs real scripts on the test board's drive through the runner and checks what they wrote, what
 * was logged and in which order the line and the screen were lent. FakeLine plays both the line
 * and the graphics screen and notes the calls in one string, so their order can be compared.
 * RunnerTest claims the temporary file before each test and gives it back afterwards.
 */
#include "foundation/startup/runner.h"

#include <fcntl.h>

#include <cstdio>

#include "foundation/io/dos_names.h"
#include "foundation/io/port_status.h"
#include "foundation/startup/startup_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::HasSubstr;

// A line whose wire is the file C:\WIRE. It also stands for a terminal that shows graphics.
class FakeLine : public ExecLine, public ExecScreen {
public:
    Facts ExecFacts() const override { return {remote, PortKind::Uart, 2, 14400, 760, 3, 11}; }
    std::optional<platform::ChildLine> SuspendForExec(bool release) override {
        calls += release ? "suspend+release " : "suspend ";
        // The descriptor is kept in a member because ChildLine gets its bare number, which must
        // stay open while the child runs.
        wire_ = platform::Descriptor(open(platform::HostPath("C:\\WIRE")->c_str(), O_RDWR | O_CREAT, 0600));
        return platform::ChildLine{wire_.get(), wire_.get()};
    }
    void ResumeAfterExec(bool release) override { calls += release ? "resume+release " : "resume "; }
    // Written to stderr because the exit tests run in a child process, whose copy of calls is lost
    // with it.
    void CloseForExit(bool drop) override { std::fputs(drop ? "dropped" : "kept up", stderr); }
    // The string is not empty after the addition, so this reports graphics mode each time.
    bool LeaveGraphics() override { return !(calls += "text ").empty(); }
    void ReturnToGraphics() override { calls += "graphics "; }

    bool remote = true;
    std::string calls;

private:
    platform::Descriptor wire_;
};

class RunnerTest : public StartupFixture {
protected:
    RunnerTest() {
        // The script writes each argument in brackets to ARGS in its current directory, which
        // shows where one argument ends and the next begins. Its hello goes to standard output.
        PutScript("C:\\DOOR.BAT", R"(printf '[%s]' "$@" > ARGS; echo hello)");
        PortStat_EnsureFile(board);
        Swap_InitUnit(board);
    }
    ~RunnerTest() override {
        // The pointer to line is taken away here, before the member itself is destroyed.
        Swap_SetScreen(nullptr);
        Swap_ExitProc();
    }

    ExecResult Exec(std::string_view pattern, const ExecOptions& options = {}) {
        return Swap_RunCommand(board, &line, CommandLine(pattern), options);
    }

    FakeLine line;
};

// Filled values are not read again: the %U inside "a b%U" stays, and "a b" stays one word.
// FillTemplate does split, so %Z gives -a and -b. An argument left empty disappears, %U!5 pads
// "me" to five characters, and the second %S remains because Fill replaces one occurrence. The
// appended "%T x" is an argument, not a marker.
TEST(CommandLine, ValuesStayWhole) {
    CommandLine command(" +ZIP %Z -o%D %X %U!5 %S %S");
    command.Fill("%D", "a b%U").FillTemplate("%Z", "-a  -b").Fill("%X", "").Fill("%U", "me").Fill("%S", "+$1");
    command.PrefixDirectory("C:\\MY ARC\\").AppendArgument("").AppendArgument("%T x");
    EXPECT_FALSE(command.Has("%T"));
    EXPECT_THAT(command.Words(), ElementsAre("C:\\MY ARC\\ZIP", "-a", "-b", "-oa b%U", "me   ", "+$1", "%S", "%T x"));
}

// The runner fills the placeholders twice, so of three %P the last one stays. For a local line %C
// is 0, and the other placeholders of the line leave no argument.
TEST_F(RunnerTest, PlaceholdersDescribeARemoteLineOnly) {
    const std::string_view pattern = "+door.bat %P %M %C %B %O %I %V %P %P";
    EXPECT_TRUE(Exec(pattern));
    EXPECT_EQ(GetFile("C:\\ARGS"), "[7][/UART][2][14400][760][3][11][7][%P]");
    EXPECT_THAT(logged, HasSubstr("Dos_SwapExec: OK, ComSpec: door.bat ExecStr: 7 /UART 2 14400"));

    line.remote = false;
    // Asking for suspension has no effect on a local line, so no call is noted.
    EXPECT_TRUE(Exec(pattern, {.suspend = true}));
    EXPECT_EQ(GetFile("C:\\ARGS"), "[7][0][7][%P]");
    EXPECT_EQ(line.calls, "");
}

// The name holds markers, placeholders and shell syntax, yet it must arrive as one unchanged
// argument. The E1 behind %F is joined to it and does not make an exit marker.
TEST_F(RunnerTest, OutsideTextIsOneHarmlessArgument) {
    const std::string name = "A%E1.ZIP %Y %T %P; touch X $(touch X) %" + std::string(200, 'n');
    EXPECT_TRUE(Swap_RunCommand(board, &line, CommandLine("DOOR.BAT %FE1").Fill("%F", name)));
    EXPECT_EQ(GetFile("C:\\ARGS"), '[' + name + "E1]");
    EXPECT_FALSE(Exists("C:\\X"));
    EXPECT_EQ(line.calls, "");
}

TEST_F(RunnerTest, TheLineAndTheScreenAreLentAndTakenBack) {
    Swap_SetScreen(&line);
    EXPECT_TRUE(Exec("DOOR.BAT %T x %R", {.directory = "C:\\LOG\\"}));
    // The line is suspended first and resumed last, with the screen's calls in between.
    EXPECT_EQ(line.calls, "suspend+release text graphics resume+release ");
    EXPECT_EQ(GetFile("C:\\WIRE"), "hello\n");
    EXPECT_EQ(GetFile("C:\\LOG\\ARGS"), "[x]");
}

TEST_F(RunnerTest, Failures) {
    PutScript("C:\\FAILS.BAT", "exit 3");
    PutScript("C:\\DIES.BAT", "kill -9 $$");
    EXPECT_EQ(Exec("FAILS.BAT %S").exitCode, 3);
    EXPECT_THAT(logged, HasSubstr("Dos_SwapExec: Error:3 ComSpec: FAILS.BAT ExecStr: %S"));
    // Killed by a signal, not found, empty, and nothing but markers: none gives an exit code. The
    // last asks for the shell, which the remote line is refused.
    for (const auto* pattern : {"DIES.BAT", "MISSING.EXE", "", "%T %R"}) {
        EXPECT_EQ(Exec(pattern).exitCode, std::nullopt) << pattern;
    }
    EXPECT_THAT(logged, HasSubstr("Dos_SwapExec: Error:1 ComSpec: DIES.BAT ExecStr: \r\n"));
    // A host program is not on the board's drives.
    EXPECT_EQ(Exec("touch RAN").exitCode, std::nullopt);
    EXPECT_THAT(logged, HasSubstr("Dos_SwapExec: Error:1 ComSpec: touch ExecStr: RAN - not found: name a program on"));
    EXPECT_FALSE(Exists("C:\\RAN"));
    // One that is there, but written as text.
    PutFile("C:\\NIGHT.BAT", "touch RAN\n");
    EXPECT_EQ(Exec("C:\\NIGHT.BAT").exitCode, std::nullopt);
    EXPECT_THAT(logged, HasSubstr("ComSpec: C:\\NIGHT.BAT ExecStr:  - not executable: let the user"));
    EXPECT_FALSE(Exists("C:\\RAN"));

    SetEnv("COMSPEC", "C:\\DOOR.BAT");
    // The command equals COMSPEC once %T is taken out, so it counts as a request for the shell and
    // is refused before the line is suspended.
    EXPECT_FALSE(Exec("C:\\DOOR.BAT %T"));
    EXPECT_EQ(line.calls, "");

    // Giving the temporary file back makes the runner refuse every further run.
    Swap_ExitProc();
    EXPECT_FALSE(Exec("DOOR.BAT"));
    EXPECT_THAT(logged, HasSubstr("Not init"));
}

TEST_F(RunnerTest, ALocalConsoleRunsOnlySystemCommands) {
    board.globData.localConsoleOnly = true;
    EXPECT_FALSE(Exec("DOOR.BAT"));
    EXPECT_FALSE(Dos_SwapExec(board, CommandLine("DOOR.BAT")));
    EXPECT_TRUE(Exec("DOOR.BAT", {.systemCommand = true}));
    board.portData.consoleException = true;
    EXPECT_TRUE(Dos_SwapExec(board, CommandLine("DOOR.BAT")));
}

TEST_F(RunnerTest, MarkersEndTheProgram) {
    PortStat_SetOnline(board, {.userName = "ANNA"});
    EXPECT_EXIT(Exec("DOOR.BAT %E3"), ExitedWithCode(3), "kept up");
    // The exit test ran in a child process, but the port status lies in a file, so its change is
    // visible here.
    EXPECT_EQ(PortStat_Read(board, 7)->state, PortState::Down);
    // %P is filled first, which makes this %E7. Below, %Y beats %E2 and turns 14400 into 14, and
    // without a line it gives 1.
    EXPECT_EXIT(Exec("%E%P %DROP"), ExitedWithCode(7), "dropped");
    EXPECT_EXIT(Exec("%E2 %Y"), ExitedWithCode(14), "kept up");
    EXPECT_EXIT(Swap_RunCommand(board, nullptr, CommandLine("%Y")), ExitedWithCode(1), "");
    EXPECT_FALSE(Exists("C:\\ARGS"));
}

TEST_F(RunnerTest, TheTemporaryFileNeverTakesAnothersPlace) {
    Swap_ExitProc();
    const std::string taken = "C:\\TMP\\" + Dos_TimeName(board.port) + ".TMP";
    PutFile(taken, "theirs");
    Swap_InitUnitDirect(board);
    // The file already there and the runner's own: the claim took another name instead of opening
    // the existing file.
    EXPECT_EQ(platform::FindNames("C:\\TMP\\*.*").size(), 2U);
    Swap_ExitProc();
    EXPECT_EQ(GetFile(taken), "theirs");

    SetEnv("TEMP", "C:\\NONE");
    EXPECT_EXIT(Swap_InitUnitDirect(board), ExitedWithCode(1), "");
    // An empty TEMP is not refused: after a warning and a wait of two seconds the file is made in
    // C:\.
    SetEnv("TEMP", "");
    Swap_InitUnit(board);
    EXPECT_EQ(platform::FindNames("C:\\*.TMP").size(), 1U);
}

}  // namespace
}  // namespace vlm
