#include "foundation/startup/startup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/port_lock.h"
#include "foundation/io/port_status.h"
#include "foundation/io/semaphore.h"
#include "foundation/io/shared_file.h"
#include "foundation/isam/isam_db.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/field_table.h"
#include "foundation/startup/crash_report.h"
#include "foundation/startup/program_end.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "platform/codepage.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/never_destroyed.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kDriveText = TextId{35203};
constexpr auto kFreeShareText = TextId{35206};
constexpr auto kDiskFullText = TextId{35209};
constexpr auto kUsageText = TextId{35212};
constexpr auto kUsageOptionsText = TextId{35215};
constexpr auto kFirstOptionText = TextId{35218};
constexpr auto kLastOptionText = TextId{35233};
constexpr auto kNoShareText = TextId{35254};
constexpr auto kOldDosText = TextId{35257};
constexpr auto kNoPortText = TextId{35260};
constexpr auto kNoDataDirText = TextId{35263};
constexpr auto kBadPortText = TextId{35266};
constexpr auto kNoPortDataText = TextId{35269};
constexpr auto kNoEngineText = TextId{35272};
constexpr auto kBadTransferLogText = TextId{35281};
constexpr auto kCheckTransferLogText = TextId{35284};
constexpr auto kDataDirEndText = TextId{35287};
constexpr auto kDosDataDirText = TextId{35290};
constexpr auto kMakePortDirText = TextId{35293};
constexpr auto kNoPortDirText = TextId{35302};
constexpr auto kSetText = TextId{35305};
constexpr auto kSetDataDirText = TextId{35308};
constexpr auto kEnvFileText = TextId{35311};
constexpr auto kSetBoardFolderText = TextId{35314};
constexpr auto kGivenPortText = TextId{35317};
constexpr auto kNoWholeRecordText = TextId{35320};
constexpr auto kNoAccessText = TextId{35323};
constexpr auto kDamagedFieldText = TextId{35326};
constexpr auto kDamagedRecordText = TextId{35329};
constexpr auto kZeroRecordText = TextId{35332};
constexpr auto kNoPortLockText = TextId{35335};
constexpr auto kPortBusyText = TextId{35296};
constexpr auto kPortStillBusyText = TextId{35299};
constexpr int kTextStep = 3;

constexpr int kHighestPort = 99;
constexpr int kPortDigits = 2;
constexpr int kMaxDataDir = 80;
constexpr int kMaxDataDirOption = 40;
constexpr int kVideoModeDigits = 3;
constexpr std::int32_t kMinimumCacheBudget = 50000;
constexpr int kPortPatienceSeconds = 60;
constexpr int kPortTryMillis = 1000;

constexpr std::string_view kBanner =
    "\xDB \xDB \xDB\xDF\xDF \xDB   \xDB\xDC \xDC\xDB \xDB\xDF\xDB \xDB\xDF\xDC \xDC\xDF\xDC\n"
    "\xDB \xDB \xDB\xDF  \xDB   \xDB \xDF \xDB \xDB \xDB \xDB\xDF\xDC \xDB\xDF\xDB\n"
    " \xDF  \xDF\xDF\xDF \xDF\xDF\xDF \xDF   \xDF \xDF\xDF\xDF \xDF \xDF \xDF \xDF V2.x";

constexpr std::array<std::pair<std::string_view, int>, 7> kScreenOptions{{
    {"/VGA", kSmallFontMode},
    {"/100*40", 0x2A},
    {"/132*60", 0x21},
    {"/132*43", 0x22},
    {"/132*28", 0x24},
    {"/80*60", 0x26},
    {"/132*24", 0x23},
}};

struct SharedOptions {
    std::string dataDir;
    std::string port;
    std::string portGiven;  // the setting and its value as the sysop gave them, for a refusal
};

// A key counts at the start of an argument only: further on it may be part of a caller's name.
void ReadOption(std::string_view argument, SharedOptions& options) {
    const std::size_t keyEnd = argument.find(':') + 1;
    const std::string_view key = argument.substr(0, keyEnd);
    const std::string_view value = argument.substr(keyEnd);
    if (key == "/DATA:" || key == "/D:") options.dataDir = Str_Left(value, kMaxDataDirOption);
    if (key == "/PORT:" || key == "/P:") {
        options.port = Str_Left(value, kPortDigits);
        options.portGiven = argument;
    }
    if (key == "/VMODE:") Scr_SetMode(Str_TextToLong(Str_Left(value, kVideoModeDigits)));
    for (const auto& [option, videoMode] : kScreenOptions) {
        if (argument == option) Scr_SetMode(videoMode);
    }
}

// True when it passes; otherwise shows the refusal.
bool Require(bool condition, TextId refusal, std::string_view detail = {}) {
    if (!condition) Init_ShowLine(Lang_SysText(refusal).append(detail));
    return condition;
}

// Where the drive of the board whose data directory is that host directory lies: its own port record says where the
// port's files are.
std::optional<platform::DriveFit> FitBoardDrive(const std::string& hostDataDir, const PortDataRec& portData) {
    return platform::FitDrive(hostDataDir, portData.portDir.str());
}

// What a sysop sets, then, to reach that board.
std::string BoardAdvice(const std::optional<platform::DriveFit>& fit, const PortDataRec& portData) {
    const std::string variable = std::string("VLM_DRIVE_") + platform::FullPath(portData.portDir.str())[0];
    if (!fit) return Lang_SysText(kSetText) + variable + Lang_SysText(kSetBoardFolderText);
    const std::string envFile = (fit->root == "/" ? "" : fit->root) + "/env";
    return Lang_SysText(kSetText) + variable + '=' + fit->root + Lang_SysText(kSetDataDirText) + fit->directory +
           (platform::File::OpenHost(envFile, platform::OpenMode::Read) ? Lang_SysText(kEnvFileText) + envFile : "");
}

// The data directory is a DOS path, and a prefix of file names. A sysop is likely to give the host's name of the
// directory, and to leave out its final backslash.
std::string PortDataMissing(const Board& board, const std::string& portData) {
    std::string detail = portData + "\" does not exist";
    const std::string& dataDir = board.dataDir;
    if (dataDir.starts_with('/')) {
        const std::string hostDir = dataDir.ends_with('/') ? dataDir : dataDir + '/';
        PortDataRec record;
        const std::string name = "PORTDATA." + Str_LongToZeroText(board.port, kPortDigits);
        const auto file = platform::File::OpenHost(hostDir + name, platform::OpenMode::Read);
        const bool read = file && file->ReadAt(0, BytesOf(record)).valueOr(0) == sizeof record;
        const auto fit = read ? FitBoardDrive(hostDir, record) : std::nullopt;
        std::string example = fit ? fit->directory : platform::DosPath(dataDir).value_or("C:\\BOX");
        if (!example.ends_with('\\')) example += '\\';
        return detail + Lang_SysText(kDosDataDirText) + example + BoardAdvice(fit, record);
    }
    if (!dataDir.ends_with('\\') && !dataDir.ends_with('/')) detail += Lang_SysText(kDataDirEndText) + dataDir + '\\';
    return detail;
}

// Every program needs the port's directory first, for its semaphores. A drive that lies elsewhere than the board's
// records expect it is the likely cause when it is missing. Where no other place of the drive fits, the drive is
// right and the directory itself is gone: the programs make its files anew.
bool CheckPortDirectory(const Board& board, const PortDataRec& portData) {
    const std::string portDir = portData.portDir.str();
    if (portDir.empty() || Dos_DirExists(portDir)) return true;
    const auto hostDataDir = platform::HostPath(board.dataDir);
    const auto hostPortDir = platform::HostPath(portDir);
    const auto fit = hostDataDir ? FitBoardDrive(*hostDataDir, portData) : std::nullopt;
    const bool gone = hostPortDir && !fit;
    Init_ShowLine(Lang_SysText(kNoPortDirText) + portDir + " (" + hostPortDir.valueOr("?") + ")" +
                  (gone ? Lang_SysText(kMakePortDirText) : BoardAdvice(fit, portData)));
    return false;
}

// What makes a configuration record damaged, after its file's name: a file that a crash left filled with zero bytes,
// or a field that no program can have written. Nothing for a sound record.
std::optional<std::string> RecordDamage(std::span<const char> record, const FieldTable& fields) {
    if (std::ranges::all_of(record, [](char byte) { return byte == 0; })) return Lang_SysText(kZeroRecordText);
    if (const auto damaged = fields.Damaged(record)) {
        return Lang_SysText(kDamagedFieldText) + *damaged + Lang_SysText(kDamagedRecordText);
    }
    return std::nullopt;
}

// A port outside the range has no file to look for.
bool CheckPort(const Board& board, const SharedOptions& options, bool checkPortData) {
    const bool inRange = board.port >= 1 && board.port <= kHighestPort;
    if (!Require(inRange, kBadPortText, Lang_SysText(kGivenPortText) + options.portGiven)) return false;
    const std::string portData = board.dataDir + "PORTDATA." + Str_LongToZeroText(board.port, kPortDigits);
    if (!checkPortData) return true;
    const auto found = platform::Stat(portData);
    // A board that this program may not read is there all the same.
    if (!found && found.error() == platform::DosError::AccessDenied) Init_RefuseAccess(portData);
    if (!Require(Dos_FileExists(portData), kNoPortDataText, PortDataMissing(board, portData))) return false;
    // Quietly: the start-up proper reads it again and says what fails, a damaged record too.
    PortDataRec record;
    const auto file = platform::File::Open(portData, platform::OpenMode::Read);
    const bool read = file && file->ReadAt(0, BytesOf(record)).valueOr(0) == sizeof record &&
                      !RecordDamage(BytesOf(record), PortDataRec::Fields());
    return !read || CheckPortDirectory(board, record);
}

std::string PortText(const Board& board, TextId text) { return Lang_SysText(text) + Str_LongToText(board.port); }

// Before the program touches any file of the port. A port that another program works is waited for up to a minute;
// after that, or when the port's lock cannot be opened at all, the program ends with exit code 1 and a line that says
// so.
void WaitForPort(const Board& board) {
    auto take = PortLock_TakeForProcess(board);
    if (take && *take == PortTake::Busy) Init_ShowLine(PortText(board, kPortBusyText));
    for (int second = 0; take && *take == PortTake::Busy && second < kPortPatienceSeconds; ++second) {
        Timer_Delay(kPortTryMillis);
        take = PortLock_TakeForProcess(board);
    }
    if (take && *take != PortTake::Busy) return;
    const std::string name = PortLock_FileName(board);
    if (!take && take.error() == platform::DosError::AccessDenied) Init_RefuseAccess(name);
    Init_ShowLine(take ? PortText(board, kPortStillBusyText)
                       : Lang_SysText(kNoPortLockText) + name + " (" + Str_LongToText(static_cast<int>(take.error())) +
                             ')');
    Program_End(ProgramEnd::Refused, EXIT_FAILURE);
}

void EmptyTransferLog() {
    const std::string name = platform::GetEnv("DSZLOG");
    if (name.empty()) return;
    const auto emptied = platform::File::Open(name, platform::OpenMode::Create);
    if (emptied) return;
    // A path that is right, in a directory of the board that may not be written.
    if (emptied.error() == platform::DosError::AccessDenied) Init_RefuseAccess(name);
    Init_ShowLine(Lang_SysText(kBadTransferLogText) + Lang_SysText(kCheckTransferLogText));
    Program_End(ProgramEnd::Refused, EXIT_FAILURE);
}

// The sysop mends it on the host.
std::string AccessRefusal(std::string_view path) {
    const auto host = platform::HostPath(path);
    return std::string(path) + (host ? " (" + *host + ")" : std::string()) + Lang_SysText(kNoAccessText);
}

// Unlike DbFile_ReadRec, this reports a record that cannot be read, with what mends it: the program cannot start
// without it. Gives the refusal.
std::optional<std::string> ReadConfigRecord(const Board& board, DbFileId id, std::span<char> record,
                                            const FieldTable& fields) {
    const auto file = DbFile_Locate(board, id, board.port);
    if (!file) return std::string("?");
    if (DbFile_RecCount(board, id, board.port) < 1) return file->path + Lang_SysText(kNoWholeRecordText);
    if (!Share_ReadFileBlock(file->path, record, 0)) return AccessRefusal(file->path);
    // Junk would be taken for settings, and a caller might meet a board that never answers; a port record of zeros
    // would put the port's databases and logs into the root of the drive.
    if (const auto damage = RecordDamage(record, fields)) return file->path + *damage;
    return std::nullopt;
}

// The files that every program changes at its start. Opened without waiting: a file that this program may not
// write would otherwise hold it up for half a minute at each access, before it failed anyway.
void RequireWritable(const Board& board) {
    for (const std::string name : {"SEMAPHOR.DAT", "PORTSTAT.DAT"}) {
        const std::string path = board.portData.portDir.str() + name;
        const auto file = platform::File::Open(path, platform::OpenMode::ReadWrite);
        if (!file && file.error() == platform::DosError::AccessDenied) Init_RefuseAccess(path);
    }
}

IsamLockMode LockModeFor(ShareMode mode) {
    switch (mode) {
        case ShareMode::None:
        case ShareMode::Dos:
            return IsamLockMode::Dos;
        case ShareMode::NetWare:
            return IsamLockMode::NetWare;
    }
    return IsamLockMode::SingleUser;
}

std::int32_t CacheBudget(const PortDataRec& portData, StartupMode mode) {
    if (mode < StartupMode::SmallCache) return 0;
    return portData.cacheBudgets[static_cast<std::size_t>(mode) - static_cast<std::size_t>(StartupMode::SmallCache)];
}

void LogFreeSpace(const std::string& drive, std::int32_t free) {
    const std::int32_t size = Dos_DiskSize(drive);
    if (size <= 100) return;
    Log_Write(Lang_SysText(kDriveText) + drive + ": " + Init_MegabyteText(free) + " of " + Init_MegabyteText(size) +
                  Lang_SysText(kFreeShareText) + Str_LongToText(free / (size / 100)) + '%',
              6, LogCategory::System);
}

}  // namespace

Board& Init_InitUnit() {
    static platform::NeverDestroyed<Board> board;
    Log_Init();
    platform::CatchTerminationSignals();
    Crash_InitUnit(*board);
    Lang_OpenSystem();
    return *board;
}

bool Init_HelpWanted(std::span<const std::string> arguments) {
    const std::string first = arguments.empty() ? "" : Str_Upper(arguments.front());
    if (first == "/VERSION") {
        Init_ShowLine(std::string(kBanner).append("  ").append(kVersionText));
        Program_End(ProgramEnd::Finished, EXIT_SUCCESS);
    }
    return first == "?" || first == "/?" || first == "/H" || first == "/HELP";
}

void Init_ShowHelp() {
    Init_ShowLine();
    Init_ShowLine(Lang_SysText(kUsageText) + Dos_ExtractName(platform::ProgramPath()) +
                  Lang_SysText(kUsageOptionsText));
    Init_ShowLine();
    Init_ShowTexts(kFirstOptionText, kLastOptionText);
    Init_ShowLine();
}

void Init_ShowLine(std::string_view text) {
    const std::string line = std::string(text) + '\n';
    platform::Console& console = platform::TheConsole();
    // With a caller on the standard streams, who started the program reads it on the error stream.
    if (console.isSilent()) std::fputs(platform::Cp437ToUtf8(line).c_str(), stderr);
    console.Print(line);
}

void Init_RefuseAccess(std::string_view path) {
    Init_ShowLine(AccessRefusal(path));
    Program_End(ProgramEnd::Refused, EXIT_FAILURE);
}

void Init_ShowTexts(TextId first, TextId last) {
    for (TextId id = first; id <= last; id = id + kTextStep) Init_ShowLine(Lang_SysText(id));
}

bool Init_CheckDos(const MachineInfo& machine) {
    const bool shares =
        machine.shareLoaded || platform::GetEnv("MB_SHARE") == "OFF" || platform::GetEnv("MB_NOSHARE") == "ON";
    const bool recent = machine.dosVersion >= Version{3, 3} || platform::GetEnv("MB_NODOS") == "ON";
    Require(shares, kNoShareText);
    return Require(recent, kOldDosText) && shares;
}

bool Init_TakePort(Board& board, std::span<const std::string> arguments, bool checkPortData) {
    const std::string portVariable = platform::GetEnv("MB_PORT");
    // In quotes, for blanks that the sysop cannot see.
    SharedOptions options{Str_Left(platform::GetEnv("MB_DATA"), kMaxDataDir), Str_Left(portVariable, kPortDigits),
                          "MB_PORT=\"" + portVariable + '"'};
    if (platform::GetEnv("MB_VGA") == "ON") Scr_SetMode(kSmallFontMode);
    for (const std::string& argument : arguments) ReadOption(Str_Upper(argument), options);

    board.port = Str_TextToLong(options.port);
    board.dataDir = options.dataDir;
    const bool hasPort = Require(!options.port.empty(), kNoPortText);
    const bool hasDataDir = Require(!options.dataDir.empty(), kNoDataDirText);
    // A start that is refused already needs no transfer log, and the port's directories may well be missing too.
    const bool ok = hasPort && hasDataDir && CheckPort(board, options, checkPortData);
    if (ok) {
        WaitForPort(board);
        // A box that takes a session over books from it what a transfer that a run-time error cut off has sent.
        const bool resumes = std::ranges::any_of(
            arguments, [](const std::string& argument) { return Str_Upper(argument) == "/EXECDATA"; });
        if (!resumes) EmptyTransferLog();
    }
    return ok;
}

void Init_RequirePortRecord(const Board& board, DbFileId id) {
    // Only their length and their zeros tell that these are damaged.
    static const FieldTable kNoFields({});
    const auto file = DbFile_Locate(board, id, board.port);
    if (!file) return;
    std::string record(file->recordSize, '\0');
    const auto refusal = ReadConfigRecord(board, id, record, kNoFields);
    if (!refusal) return;
    Log_Write(*refusal, 0, LogCategory::Error);
    Program_End(ProgramEnd::Refused, EXIT_FAILURE);
}

bool Init_LoadConfig(Board& board, bool raiseHandles, LogKind log) {
    if (const auto refusal =
            ReadConfigRecord(board, PortDataRec::kFile, BytesOf(board.portData), PortDataRec::Fields())) {
        Init_ShowLine(*refusal);
        return false;
    }
    if (const auto refusal =
            ReadConfigRecord(board, GlobDataRec::kFile, BytesOf(board.globData), GlobDataRec::Fields())) {
        // The port's record names the log, which takes the line without the global settings.
        board.globData = {};
        Log_Open(board, log);
        Log_WriteFile("", *refusal, kKeepPlaceholders, 0, LogCategory::Error);
        Log_Exit();
        Init_ShowLine(*refusal);
        return false;
    }
    RequireWritable(board);
    // A program that holds the port's lock is the only one on the port, so what the port holds was left by one that
    // died; one that works in another's turn leaves that one's semaphores alone.
    if (Semaphore_New(board) && !PortLock_InAnothersTurn()) Semaphore_SetPortNone(board);
    PortStat_EnsureFile(board);
    PortStat_BeginRun(board);
    if (raiseHandles) Dos_SetHandleCount(board.portData.handleCount);
    return true;
}

bool Init_Startup(Board& board, StartupMode mode, LogKind log) {
    if (!Init_LoadConfig(board, true, log)) return false;
    const std::int32_t budget = CacheBudget(board.portData, mode);
    const bool minimum = budget == 0;
    if (IsamLayer_Start(LockModeFor(board.globData.shareMode), minimum ? kMinimumCacheBudget : budget, minimum)) {
        return true;
    }
    Log_WriteUnit("VLM_INIT", Lang_SysText(kNoEngineText), {}, 0, LogCategory::Error);
    Program_End(ProgramEnd::Refused, EXIT_FAILURE);
}

bool Init_CheckDiskSpace(const Board& board, DiskCheck kind, bool verbose) {
    const bool ok = std::ranges::all_of(board.portData.diskSpace, [&](const DiskSpaceLimit& limit) {
        const std::string drive = MsgStr_UpCase({&limit.drive, 1});
        if (drive < "C" || drive > "Z") return true;
        const std::int32_t free = Dos_DiskFree(drive);
        if (verbose) LogFreeSpace(drive, free);
        const std::int32_t minimum = limit.minFree[static_cast<std::size_t>(kind)];
        return minimum <= 0 || free >= minimum;
    });
    if (verbose && !ok) Log_Write(Lang_SysText(kDiskFullText), 1, LogCategory::System);
    return ok;
}

std::string Init_MegabyteText(std::int32_t bytes) {
    const std::int32_t tenths = std::max(bytes, 0) / 100000;
    return (tenths >= 10 ? Str_LongToText(tenths / 10) : "") + '.' + Str_LongToText(tenths % 10);
}

std::string MailDomain(const Board& board, std::string_view domains) {
    if (domains.empty()) domains = board.globData.domains;
    return Str_Lower(board.globData.boxName.str() + '.' + Str_ExtractWord(1, domains));
}

}  // namespace vlm
