/*
 * Runs a command as a child process and lends it the line and the terminal for just as long as it
 * runs. A run needs a claimed temporary file: ClaimTempFile stores its name, MayRun checks it, and
 * Swap_ExitProc clears it. Swap_RunCommand fills the placeholders, obeys the markers that end the
 * program, and passes the remaining words to the shell or to RunProgram. The two loan classes
 * suspend in their constructors and restore in their destructors, so the order in which they are
 * declared matters.
 */
#include "foundation/startup/runner.h"

#include <array>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/port_status.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/startup/program_end.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr std::string_view kUnit = "VLM_SWAP";
constexpr int kNotRunStatus = 1;
constexpr int kExitCodeDigits = 5;
constexpr int kTempWarningMillis = 2000;
constexpr int kTempNameTries = 100;

// In the order of PortKind.
constexpr std::array kDriverSwitches{"/INT14", "/UART", "/FOSSIL", "/DIGI", "/NONE", "/CAPI"};

// Not owned. Whoever sets it must set it back to null before the object goes.
ExecScreen* execScreen = nullptr;

// Empty unless the runner is initialised.
std::string& TempFile() {
    static std::string name;
    return name;
}

// Names are appended directly to the result, so it must end with a backslash: C:\TMP becomes
// C:\TMP\. Without TEMP it warns, waits two seconds and falls back to C:\.
std::string TempDirectory() {
    std::string directory = platform::GetEnv("TEMP");
    if (directory.empty()) {
        Init_ShowLine(R"( [ERROR]: "SET TEMP=" in AUTOEXEC.BAT need ! Example: SET TEMP=C:\)");
        Timer_Delay(kTempWarningMillis);
        return "C:\\";
    }
    if (!directory.ends_with('\\')) directory += '\\';
    return directory;
}

[[noreturn]] void RefuseTempDirectory(const std::string& file) {
    Init_ShowLine(" [ERROR]: " + file + R"(-init-error. Check "SET TEMP="! Example: SET TEMP=C:\)");
    Program_End(ProgramEnd::Refused, EXIT_FAILURE);
}

void ClaimTempFile(const Board& board, const std::string& directory) {
    // Gives back a file claimed earlier. The call also constructs the static string in TempFile
    // before the handler is registered, so at exit the handler runs before that string is
    // destroyed.
    Swap_ExitProc();
    // A static, so the handler is registered once however often a file is claimed.
    [[maybe_unused]] static const int registered = std::atexit(Swap_ExitProc);
    // Another program may take the name between the choice and the creation. CreateNew then fails
    // with FileExists and a new name is tried; a different error ends the attempts at once.
    for (int tries = 0; tries < kTempNameTries; ++tries) {
        const auto name = Dos_UniqueName(directory, Dos_TimeName(board.port) + ".TMP");
        if (!name) break;
        const auto file = platform::File::Open(directory + *name, platform::OpenMode::CreateNew);
        if (file) {
            // The full path lets the file be deleted later whatever the current directory is by
            // then.
            TempFile() = platform::FullPath(directory + *name);
            return;
        }
        if (file.error() != platform::DosError::FileExists) break;
    }
    RefuseTempDirectory("Tempfile");
}

bool IsRemote(const ExecLine* line) { return line != nullptr && line->ExecFacts().remote; }

// Keeps a remote line's port suspended for its lifetime.
class LineLoan {
public:
    // A null or local line is stored as null, so neither the suspension nor the resumption is
    // called for it.
    LineLoan(ExecLine* line, bool release) : line_(IsRemote(line) ? line : nullptr), release_(release) {
        if (line_ != nullptr) descriptors_ = line_->SuspendForExec(release_);
    }
    LineLoan(const LineLoan&) = delete;
    LineLoan& operator=(const LineLoan&) = delete;
    ~LineLoan() {
        if (line_ != nullptr) line_->ResumeAfterExec(release_);
    }

    const std::optional<platform::ChildLine>& descriptors() const { return descriptors_; }

private:
    ExecLine* line_;
    bool release_;
    std::optional<platform::ChildLine> descriptors_;
};

// Leaves the terminal to a child for its lifetime, then puts the screen back.
class ScreenLoan {
public:
    ScreenLoan() : wasGraphics_(execScreen != nullptr && execScreen->LeaveGraphics()) {
        // The text must be saved before the console is released to the child.
        if (console_.OwnsTerminal()) text_ = Scr_SaveRect({1, 1, Scr_Columns(), Scr_Rows()});
        console_.Release();
    }
    ScreenLoan(const ScreenLoan&) = delete;
    ScreenLoan& operator=(const ScreenLoan&) = delete;
    // Text comes back before graphics, the reverse of the constructor.
    ~ScreenLoan() {
        if (text_) {
            Scr_RestoreRect(*text_);
            console_.MoveCursor(cursor_);
        }
        if (wasGraphics_) execScreen->ReturnToGraphics();
    }

private:
    // Members are initialised in this order, not in that of the constructor's list: graphics mode
    // is left first, and the cursor is read afterwards, in text mode.
    platform::Console& console_ = platform::TheConsole();
    bool wasGraphics_;
    platform::Point cursor_ = console_.cursor();
    std::optional<SavedRect> text_;
};

// The shell starts on an empty screen; the loan puts the old one back afterwards.
void ClearTerminal() {
    platform::Console& console = platform::TheConsole();
    Scr_Clear();
    console.MoveCursor({1, 1});
    // ScreenLoan has released the console already, but clearing used it again.
    console.Release();
}

// A box confined to its console refuses silently, while a missing initialisation is logged.
bool MayRun(const Board& board, bool systemCommand) {
    if (!systemCommand && board.globData.localConsoleOnly && !board.portData.consoleException) return false;
    if (!TempFile().empty()) return true;
    Log_WriteUnit(kUnit, "Dos_SwapExec: Not init for this programm !", {}, 5, LogCategory::System);
    return false;
}

// A program is looked for on the board's drives only, where a sysop may expect the host's PATH.
constexpr std::string_view kNotFound =
    " - not found: name a program on a drive of the board, such as C:\\BOX\\BATCH\\JOB.BAT";
// A batch file copied or written as text lacks the execute bit.
constexpr std::string_view kNotExecutable =
    " - not executable: let the user who runs the board execute it (chmod u+x); a script begins with #!/bin/sh";

// Without an exit code the log shows 1, but the caller still gets the empty result. The text is
// logged with its percent signs as they stand.
ExecResult Logged(std::optional<int> exitCode, const std::string& program, std::span<const std::string> arguments,
                  std::string_view notRun = {}) {
    const std::string run = "ComSpec: " + program + " ExecStr: " + Str_Join(arguments, " ");
    if (exitCode == 0) {
        Log_WriteUnit(kUnit, "Dos_SwapExec: OK, " + run, kKeepPlaceholders, 5, LogCategory::System);
    } else {
        Log_WriteUnit(
            kUnit,
            "Dos_SwapExec: Error:" + Str_LongToText(exitCode.value_or(kNotRunStatus)) + ' ' + run + std::string(notRun),
            kKeepPlaceholders, 0, LogCategory::Error);
    }
    return {exitCode};
}

// An empty word list counts as the shell, so RunProgram, which takes the first word unchecked,
// gets at least one.
bool AsksForShell(const std::vector<std::string>& words) {
    return words.empty() || (words.size() == 1 && Str_EqualNoCase(words.front(), platform::GetEnv("COMSPEC")));
}

ExecResult ShellResult(std::optional<int> exitCode) { return Logged(exitCode, platform::GetEnv("COMSPEC"), {}); }

ExecResult RunProgram(const std::vector<std::string>& words, ExecLine* lentLine, const ExecOptions& options) {
    platform::ChildRequest request{words.front(), {words.begin() + 1, words.end()}, options.directory};
    // Checked before the loans, so a missing program disturbs neither the line nor the screen.
    if (!platform::FindProgram(request.program)) {
        const bool there = Dos_FileExists(request.program);
        return Logged(std::nullopt, request.program, request.arguments, there ? kNotExecutable : kNotFound);
    }
    // The line is lent first and taken back last, after the screen. The result is logged before
    // either loan ends.
    const LineLoan line(lentLine, options.release);
    const ScreenLoan screen;
    request.line = line.descriptors();
    return Logged(platform::RunChild(request), request.program, request.arguments);
}

// %Y wins over %E. A speed of 14400 gives exit code 14, and without a line %Y gives 1. Returns if
// neither marker is there.
void ObeyExitMarkers(const Board& board, ExecLine* line, const CommandLine& command) {
    const bool bySpeed = command.Has("%Y");
    const auto number = command.WordAfter("%E");
    if (!bySpeed && !number) return;

    const int speedCode = line != nullptr ? line->ExecFacts().speed / 1000 : EXIT_FAILURE;
    const int exitCode = bySpeed ? speedCode : Str_TextToLong(Str_Left(*number, kExitCodeDigits));
    // The port status and the line are settled here because Program_End does not return.
    PortStat_EndRun(board);
    if (line != nullptr) line->CloseForExit(command.Has("%DROP"));
    if (!bySpeed) Init_ShowLine(Str_LongToText(exitCode));
    Program_End(ProgramEnd::HandOver, exitCode);
}

}  // namespace

void Swap_SetScreen(ExecScreen* screen) { execScreen = screen; }

void Swap_InitUnit(const Board& board) { ClaimTempFile(board, TempDirectory()); }

void Swap_InitUnitDirect(const Board& board) {
    const std::string directory = TempDirectory();
    // Checked apart from the claim, so that a missing directory gets a message of its own.
    if (!platform::Stat(directory)) RefuseTempDirectory("Swapfile");
    ClaimTempFile(board, directory);
}

void Swap_ExitProc() {
    // The name is emptied first, so a second call, such as the one at exit, does nothing, and the
    // runner counts as not initialised.
    const std::string name = std::exchange(TempFile(), {});
    if (!name.empty()) static_cast<void>(platform::DeleteFile(name));
}

void Swap_FillParams(const Board& board, const ExecLine* line, CommandLine& command) {
    // A local or null line yields default facts: %C becomes 0, while the other placeholders of the
    // line become empty.
    const ExecLine::Facts facts = IsRemote(line) ? line->ExecFacts() : ExecLine::Facts{};
    const auto ifRemote = [&facts](std::int32_t value) { return facts.remote ? Str_LongToText(value) : ""; };
    const auto driver = static_cast<std::size_t>(facts.kind);
    command.Fill("%P", Str_LongToText(board.portData.portNumber))
        .Fill("%N", board.dataDir)
        .Fill("%M", facts.remote && driver < kDriverSwitches.size() ? kDriverSwitches[driver] : "")
        .Fill("%C", Str_LongToText(facts.comNumber))
        .Fill("%B", ifRemote(facts.speed))
        .Fill("%O", ifRemote(facts.baseAddress))
        .Fill("%I", ifRemote(facts.irq))
        .Fill("%V", ifRemote(facts.interruptVector));
}

ExecResult Swap_RunCommand(const Board& board, ExecLine* line, CommandLine command, const ExecOptions& options) {
    if (command.empty() && !options.suspend && !options.release) return {};
    // Filled before the markers are obeyed, since an exit code may be a placeholder: %E%P on port
    // 7 ends with 7.
    Swap_FillParams(board, line, command);
    ObeyExitMarkers(board, line, command);
    ExecOptions run = options;
    // Taking the markers out may leave no words at all, and then the command asks for the shell.
    run.suspend |= command.Take("%T");
    run.release |= command.Take("%R");
    // Each placeholder may stand twice.
    Swap_FillParams(board, line, command);

    const std::vector<std::string> words = command.Words();
    // On a remote line the request is logged as failed without touching the line.
    if (AsksForShell(words)) return IsRemote(line) ? ShellResult(std::nullopt) : Swap_RunShell(board, line);
    if (!MayRun(board, run.systemCommand)) return {};
    // Without suspend the line is not passed on, so release alone has no effect.
    return RunProgram(words, run.suspend ? line : nullptr, run);
}

ExecResult Dos_SwapExec(const Board& board, const CommandLine& command) {
    const std::vector<std::string> words = command.Words();
    if (AsksForShell(words)) return Swap_RunShell(board, nullptr);
    return MayRun(board, false) ? RunProgram(words, nullptr, {}) : ExecResult{};
}

ExecResult Swap_RunShell(const Board& board, ExecLine* line) {
    if (!MayRun(board, false)) return {};
    std::optional<int> exitCode;
    // Without a terminal nothing is suspended, and the empty exit code is logged as an error.
    if (platform::TheConsole().HasTerminal()) {
        // The descriptors of this loan are not used, so the shell is not given the wire.
        const LineLoan suspended(line, true);
        const ScreenLoan screen;
        ClearTerminal();
        Init_ShowLine("Type \"exit\" to return to Velmora\n");
        exitCode = platform::RunShell();
    }
    return ShellResult(exitCode);
}

}  // namespace vlm
