// A whole program from its start to its end, on a terminal.

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "foundation/io/port_lock.h"
#include "foundation/io/port_status.h"
#include "foundation/io/semaphore.h"
#include "foundation/startup/startup_fixture.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;

// The exit code stays -1 if the probe died by a signal, so it matches no code that a test expects.
struct Outcome {
    int exitCode = -1;
    std::string output;
    bool terminalRestored = false;
};

class ProgramTest : public StartupFixture {
protected:
    // Runs the probe on a terminal of its own and waits for its end. The argument list is taken by
    // value because argv points into its strings: the vector must not grow once the pointers are
    // gathered.
    static Outcome Start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), VLM_BIN_DIR + std::string("/../test/startup_probe"));
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        int master = -1;
        // The child gets the new terminal as its standard input, output and error; the parent
        // reads and writes it through master.
        const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
        // execv returns only if it fails. _exit then ends the forked copy of the test program
        // without running the exit handlers it inherited from the test.
        if (child == 0) _exit(execv(argv[0], argv.data()));
        const platform::Descriptor terminal(master);
        Outcome outcome;
        std::array<char, 4096> buffer{};
        // The output is drained before waitpid, since a probe that fills the terminal's buffer
        // would block and never end. Once the probe's side is closed, Linux reports an error
        // rather than an end of file, and the condition stops the loop on either.
        for (ssize_t count = 0; (count = read(master, buffer.data(), buffer.size())) > 0;) {
            outcome.output.append(buffer.data(), static_cast<std::size_t>(count));
        }
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        // The mode outlives the probe as long as master is open. Line editing and echo must both
        // be on again, which a program that draws on the screen has to switch off and restore.
        termios mode{};
        outcome.terminalRestored = tcgetattr(master, &mode) == 0 && (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
        return outcome;
    }

    // Gives the contents of the one file that fits the mask, or an empty string if there is none
    // or more than one. It deletes the file, so the next round of a loop finds its own report and
    // not this one.
    static std::string TakeLogFile(const std::string& mask) {
        const auto names = platform::FindNames("C:\\LOG\\" + mask);
        if (names.size() != 1) return {};
        std::string bytes = GetFile("C:\\LOG\\" + names.front());
        EXPECT_EQ(platform::DeleteFile("C:\\LOG\\" + names.front()), platform::DosError::None);
        return bytes;
    }
};

// The file named by DSZLOG holds text beforehand, and the start must empty it. No temporary file
// and no screen or stack report may remain after an ordinary end.
TEST_F(ProgramTest, AFirstStartMakesTheSharedFiles) {
    PutFile("C:\\DSZ.LOG", "an old transfer");
    SetEnv("DSZLOG", "C:\\DSZ.LOG");
    const Outcome outcome = Start({});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_THAT(outcome.output, HasSubstr("started C:\\BOX\\ 7 25"));
    EXPECT_EQ(GetFile("C:\\BOX\\SEMAPHOR.DAT").size(), 1960U);
    EXPECT_EQ(GetFile("C:\\BOX\\PORTSTAT.DAT").size(), 4205U);
    EXPECT_EQ(GetFile("C:\\DSZ.LOG"), "");
    EXPECT_THAT(platform::FindNames("C:\\TMP\\*.*"), IsEmpty());
    EXPECT_THAT(platform::FindNames("C:\\LOG\\*.S??"), IsEmpty());
}

// Port 7 is left with a semaphore and an online caller, as after a crash, while port 8 is locked
// as if it were running. The start on port 7 must clear its own traces and leave those of port 8
// alone.
TEST_F(ProgramTest, ARestartClearsWhatItsOwnPortLeft) {
    Board other = board;
    other.portData.portNumber = other.port = 8;
    const auto running = PortLock::Take(other);
    ASSERT_TRUE(Semaphore_New(board));
    ASSERT_TRUE(Semaphore_Set(board, "OURS", SemaphoreMode::Exclusive));
    ASSERT_TRUE(Semaphore_Set(other, "THEIRS", SemaphoreMode::Exclusive));
    PortStat_EnsureFile(board);
    PortStat_SetOnline(board, {.userName = "ANNA"});

    Start({});
    // A semaphore held exclusively by another port cannot be set. Port 8 getting OURS therefore
    // shows that it was freed, and port 7 failing on THEIRS shows that it was kept.
    EXPECT_TRUE(Semaphore_Set(other, "OURS", SemaphoreMode::Exclusive));
    EXPECT_FALSE(Semaphore_Set(board, "THEIRS", SemaphoreMode::Exclusive));
    EXPECT_EQ(PortStat_Read(board, 7)->state, PortState::Down);
}

// The test itself holds the lock of port 7 and passes the port on in the environment, so the probe
// runs as a guest on a port that already has an owner.
TEST_F(ProgramTest, AProgramInAnothersTurnGivesThePortStatusBackHoweverItEnds) {
    const auto waiting = PortLock::Take(board);
    ASSERT_TRUE(waiting && *waiting);
    SetEnv(std::string(kPortVariable), "7");
    PortStat_EnsureFile(board);
    PortStat_Set(board, kOwnPort, PortCommand::Wait, "for calls");
    // The ways to end are a plain return, a run-time error, a fault caught as one, and an exit
    // marker with code 5. The status is written once, before the loop, so each round also relies
    // on the one before having put it back.
    const std::pair<std::string, int> ends[] = {{"done", 0}, {"error", 10}, {"segfault", 10}, {"marker", 5}};
    for (const auto& [order, code] : ends) {
        SCOPED_TRACE(order);
        EXPECT_EQ(Start({"busy", order}).exitCode, code);
        const auto status = PortStat_Read(board, 7);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->state, PortState::Waiting);
        EXPECT_EQ(status->activity.view(), "for calls");
    }
}

TEST_F(ProgramTest, OptionsOverrideTheEnvironment) {
    SetEnv("MB_DATA", "C:\\ELSE\\");
    SetEnv("MB_PORT", "3");
    PutFile("C:\\OPTIONS", "; remark\r\n\r\n  /USER:John Smith\r\n/P:9\r\n@C:\\OPTIONS\r\n# end\r\n");
    const Outcome outcome = Start({"/port:5", "/p:071", "/d:c:\\box\\", "/132*43", "/USER:X/D:C:\\EVIL\\/P:1",
                                   "@C:\\OPTIONS", "@C:\\MISSING", "last"});
    // Lines of the option file arrive as plain words: "/USER:John Smith" ends at the blank, /P:9
    // leaves the port at 7, and the file's own @ line is not opened again.
    EXPECT_THAT(outcome.output, AllOf(HasSubstr("started C:\\BOX\\ 7 43"), HasSubstr("<last>"),
                                      HasSubstr("</USER:John>\r\n</P:9>\r\n<@C:\\OPTIONS>\r\n<>\r\n")));
}

TEST_F(ProgramTest, RefusalsSayWhy) {
    // Refusals over options and settings end with 0 here, those over DSZLOG and TEMP with 1. With
    // /DATA:C:\BOX the file name is joined on without a separator, which gives C:\BOXPORTDATA.07.
    const struct {
        std::vector<std::string> arguments;
        std::string variable, value, output;
        int exitCode;
    } cases[] = {
        {{"/P:", "/D:"}, "", "", "give /PORT:nn.\r\nNo data directory", 0},
        {{"/P:xy"}, "", "", "1 and 99. Given: /P:XY\r\n", 0},
        {{}, "MB_PORT", "3 ", "1 and 99. Given: MB_PORT=\"3 \"\r\n", 0},
        {{}, "MB_PORT", "abc", "1 and 99. Given: MB_PORT=\"abc\"\r\n", 0},
        {{"/DATA:C:\\BOX"}, "", "", "\"C:\\BOXPORTDATA.07\" does not exist", 0},
        {{}, "DSZLOG", "C:\\NONE\\DSZ.LOG", "emptied. Check the path in DSZLOG.", 1},
        {{}, "TEMP", "C:\\NONE", "Tempfile-init-error", 1},
        {{"/h"}, "", "", "Usage: STARTUP_PROBE.EXE [options]", 0},
        {{"/version"}, "", "", " V2.x  [DPMI/Velmora V2.0]\r\n", 0},
    };
    for (const auto& c : cases) {
        // The old value is put back after the case, so each case starts from the fixture's
        // settings. An empty variable name means that the case changes none.
        const std::string before = platform::GetEnv(c.variable);
        if (!c.variable.empty()) SetEnv(c.variable, c.value);
        const Outcome outcome = Start(c.arguments);
        EXPECT_THAT(outcome.output, AllOf(HasSubstr(c.output), Not(HasSubstr("started"))));
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.output;
        if (!c.variable.empty()) SetEnv(c.variable, before);
    }
    // A port outside the range has no file to look for.
    EXPECT_EQ(Start({"/P:xy"}).output, "The port number must lie between 1 and 99. Given: /P:XY\r\n");

    // The changed record must be written to disk, because the probe is a separate process and does
    // not see this board. With these budgets the engine is expected not to start.
    board.portData.cacheBudgets.fill(1);
    ASSERT_TRUE(DbFile_Write(board, board.portData, 1, board.port));
    const Outcome noEngine = Start({});
    EXPECT_EQ(noEngine.exitCode, 1);
    EXPECT_THAT(noEngine.output, HasSubstr("VLM_INIT: "));

    // The bad budgets still stand in the port's record, yet the missing GLOBDATA.DAT is what must
    // be reported.
    ASSERT_EQ(platform::DeleteFile("C:\\BOX\\GLOBDATA.DAT"), platform::DosError::None);
    EXPECT_THAT(Start({}).output, AllOf(HasSubstr("C:\\BOX\\GLOBDATA.DAT is missing or holds no whole record"),
                                        Not(HasSubstr("started"))));
}

// The board's own records tell where its drive lies, whatever the folder the program was started from.
TEST_F(ProgramTest, ADriveThatDoesNotFitTheBoardIsRefusedWithSettingsThatDo) {
    // The host directory behind drive C. The expected messages are built from it, since they show
    // DOS paths and host paths side by side.
    const std::string root = *platform::DriveRoot('C');
    PutFile("C:\\env", "");
    const std::string advice =
        "; set VLM_DRIVE_C=" + root + " and MB_DATA=C:\\BOX\\, as the board's env file does: . " + root + "/env\r\n";
    const std::string noPortDir = "The directory of the port's files does not exist: C:\\BOX\\ (";
    const std::string hostPath = "\" does not exist; MB_DATA is a DOS path, such as C:\\BOX\\";
    const struct {
        std::string drive, dataDir, output;
    } cases[] = {
        {root + "/BOX", "C:\\", noPortDir + root + "/BOX/BOX)" + advice},
        {"/", root + "/BOX/", noPortDir + "/BOX)" + advice},
        {root + "/LOG", root + "/BOX", "This port is not set up: \"" + root + "/BOXPORTDATA.07" + hostPath + advice},
        {root, "C:\\BOX\\", "started C:\\BOX\\ 7"},
    };
    const std::string drive = platform::GetEnv("VLM_DRIVE_C");
    for (const auto& c : cases) {
        platform::SetEnv("VLM_DRIVE_C", c.drive);
        SetEnv("MB_DATA", c.dataDir);
        const Outcome outcome = Start({});
        EXPECT_THAT(outcome.output, HasSubstr(c.output)) << c.drive;
        // The refused starts end with 0 just as the good one does, so the output alone tells them
        // apart.
        EXPECT_EQ(outcome.exitCode, 0);
    }
    // The record and the directory below are made through drive C, so it must be the right one
    // again. MB_DATA already is, from the last case.
    platform::SetEnv("VLM_DRIVE_C", drive);

    // Where the drive is right, the directory itself is gone, and making it again is enough.
    board.portData.portDir = "C:\\BOX\\GONE\\";
    ASSERT_TRUE(DbFile_Write(board, board.portData, 1, board.port));
    EXPECT_THAT(Start({}).output, HasSubstr("C:\\BOX\\GONE\\ (" + root + "/BOX/GONE); make that directory again"));
    ASSERT_EQ(platform::MakeDirectory("C:\\BOX\\GONE"), platform::DosError::None);
    EXPECT_THAT(Start({}).output, HasSubstr("started C:\\BOX\\ 7"));
}

// Both copies of the text file are deleted, so these messages cannot come from it. Empty variables
// count as missing, and both gaps are named in one start.
TEST_F(ProgramTest, WithoutItsTextFileARefusalStillSaysWhatIsMissing) {
    for (const char* file : {"C:\\BOX\\VELMORA.REZ", "C:\\BIN\\VELMORA.REZ"}) {
        ASSERT_EQ(platform::DeleteFile(file), platform::DosError::None);
    }
    SetEnv("MB_DATA", "");
    SetEnv("MB_PORT", "");
    EXPECT_EQ(Start({}).output,
              "No port number: set MB_PORT (a board's env file does) or give /PORT:nn.\r\n"
              "No data directory: set MB_DATA (a board's env file does) or give /DATA:dir.\r\n");
    // The whole output is compared, so nothing else may be printed. The hint about the backslash
    // names the directory as it should be given.
    EXPECT_EQ(Start({"/P:7", "/D:C:\\BOX"}).output,
              "This port is not set up: \"C:\\BOXPORTDATA.07\" does not exist; the data directory must end with a "
              "backslash: C:\\BOX\\\r\n");
}

// Each round draws on the screen, opens a session and then fails in its own way. The files of a
// round are taken away at its end, so leftovers cannot make the next one pass.
TEST_F(ProgramTest, EveryKindOfErrorLeavesAReport) {
    SetEnv("MB_CONTACT", "Tell Anna");
    const std::pair<std::string, std::string> cases[] = {
        {"error", "211"}, {"segfault", "216"}, {"range", "201"}, {"divide", "200"}, {"memory", "203"}};
    for (const auto& [order, code] : cases) {
        SCOPED_TRACE(order);
        const Outcome outcome = Start({"draw", "session", order});
        EXPECT_EQ(outcome.exitCode, 10);
        EXPECT_TRUE(outcome.terminalRestored);
        EXPECT_THAT(TakeLogFile("*.SCR"), AllOf(HasSubstr("last words"), HasSubstr("Error: " + code + " at: ")));

        const std::string head = "\r\nRuntime error " + code + " at\r\n";
        const std::string dump = TakeLogFile("*.STK");
        // The whole dump must consist of the heading and at least two addresses. This is an
        // assertion because the first address is cut out of the dump below.
        ASSERT_THAT(dump, MatchesRegex(head + "([0-9A-F]{4}:[0-9A-F]{4}\r\n){2,}"));
        // The address in the log must be the first of the dump: nine characters, four digits, a
        // colon and four digits, right after the heading.
        EXPECT_THAT(TakeLogFile("ERROR.07"),
                    AllOf(HasSubstr("### RUNTIME-ERROR - PROGRAMM HALT"), HasSubstr("### Tell Anna"),
                          HasSubstr("### ErrorAddr :" + dump.substr(head.size(), 9)),
                          HasSubstr("### ExitCode  :" + code), ContainsRegex("### StackDump :C:.LOG.[0-9A-F]{8}.STK")));
        // The delete succeeds only if the session was saved, and it clears the way for the next
        // round.
        EXPECT_EQ(platform::DeleteFile("C:\\SAVED"), platform::DosError::None);
        EXPECT_THAT(platform::FindNames("C:\\TMP\\*.*"), IsEmpty());
    }
}

// The clock starts at a fixed time and almost stands still, so both errors fall in the same
// second. The name is that time in seconds since 1970, in hexadecimal: 18:05:00 on that day is
// 788292300, or 2EFC62CC. The second report finds the name taken and gets the next number.
TEST_F(ProgramTest, ReportsOfTheSameSecondKeepFilesOfTheirOwn) {
    SetEnv("VLM_CLOCK_START", "1994-12-24 18:05:00");
    SetEnv("VLM_CLOCK_SPEED", "0.000001");
    for (const std::string order : {"error", "segfault"}) EXPECT_EQ(Start({order}).exitCode, 10);
    EXPECT_THAT(platform::FindNames("C:\\LOG\\*.STK"), testing::ElementsAre("2EFC62CC.STK", "2EFC62CD.STK"));
    EXPECT_THAT(GetFile("C:\\LOG\\2EFC62CC.STK"), HasSubstr("Runtime error 211 at"));
    EXPECT_THAT(GetFile("C:\\LOG\\2EFC62CD.STK"), HasSubstr("Runtime error 216 at"));
    EXPECT_EQ(platform::FindNames("C:\\LOG\\*.SCR").size(), 2U);
}

// Here a second error strikes while the first is being reported. Just the exit code and the
// terminal are checked, not the contents of a report.
TEST_F(ProgramTest, AnErrorWithinTheReportStillEndsCleanly) {
    const Outcome outcome = Start({"draw", "broken-session", "segfault"});
    EXPECT_EQ(outcome.exitCode, 10);
    EXPECT_TRUE(outcome.terminalRestored);
}

TEST_F(ProgramTest, AFaultInsideTheAllocatorStillEndsWithTheCodeOfARunTimeError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator reports the broken heap itself";
#endif
    // Start has no time limit of its own, so the duration is checked after the probe has ended.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Start({"session", "heap"}).exitCode, 10);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST_F(ProgramTest, TheShellGetsTheTerminalAndGivesTheScreenBack) {
    // stty prints -icanon while line editing is off, and grep then succeeds. The echo therefore
    // runs only if the shell was given a terminal in its ordinary mode. The -- keeps grep from
    // taking the pattern for an option.
    PutScript("C:\\SHELL.BAT", "stty -a | grep -q -- -icanon || echo in the shell");
    SetEnv("COMSPEC", "C:\\SHELL.BAT");
    const std::string output = Start({"draw", "shell"}).output;
    const std::size_t shell = output.find("Type \"exit\" to return to Velmora\r\n\r\nin the shell\r\n");
    ASSERT_NE(shell, std::string::npos) << output;
    // Looks for the first clearing of the screen after the last drawing before the shell. If
    // either is missing the result is npos, which is larger than any position and fails the
    // comparison.
    const std::size_t cleared = output.find("\x1B[2J", output.rfind("last words", shell));
    EXPECT_LT(cleared, shell) << "the shell does not start on an empty screen";
    // The drawn words must appear once more after the shell's output, which shows that the screen
    // was put back.
    EXPECT_NE(output.find("last words", shell), std::string::npos) << output;
}

TEST_F(ProgramTest, ClosedStandardStreamsAndNohupDoNoHarm) {
    const std::string probe = VLM_BIN_DIR + std::string("/../test/startup_probe");
    // This goes through a host shell because Start would give the probe a terminal. An ignored HUP
    // is inherited across exec, the three redirections close the standard streams, and exec makes
    // the status that of the probe itself.
    EXPECT_EQ(std::system(("trap '' HUP; exec '" + probe + "' hang-up words <&- >&- 2>&-").c_str()), 0);
    EXPECT_EQ(GetFile("C:\\LOG\\ERROR.07"), "");
}

}  // namespace
}  // namespace vlm
