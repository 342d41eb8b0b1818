/*
 * Runs the external programs that transfer files over the line and reads the logs they leave.
 * Xfer_Run takes a protocol record, fills its command pattern and lends the line to the program;
 * on a local line it normally opens a shell instead. A mark file links it to Xfer_EndCutTransfer,
 * which stops the remote side if the box broke down during a transfer. Xfer_ParseLog adds up
 * whatever the log holds, so an old log has to be removed with Xfer_DeleteLog before a transfer if
 * only the new files are to count.
 */
#include "comm/modem/transfer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/text_file.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/startup/runner.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "platform/drives.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr std::string_view kBatchList = "BATCH.LST";
constexpr char kListMark = '@';
// Eight characters, a dot and three more: the longest DOS file name.
constexpr int kMaxFileName = 12;
// Positions of words in a DSZ log line, counted from 1; word 1 is the code that Xfer_ParseLog
// compares.
constexpr TransferLogColumns kDszColumns{.fileName = 11, .remark = 0, .speed = 5, .bytes = 2, .errors = 7};

// Left in the port's temporary directory by a run-time error in a transfer.
constexpr std::string_view kCutMark = "XFERCUT.TMP";
// Five CANs end a ZMODEM session, two an XMODEM or YMODEM one; the backspaces wipe them off a terminal.
constexpr std::string_view kCancelSequence = "\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b\b\b";
constexpr int kQuietSeconds = 2;
// A sender that missed the first cancel hears it again.
constexpr int kCancelEverySeconds = 5;
// A line that never falls quiet is no transfer any more.
constexpr int kMostDrainSeconds = 90;
constexpr int kSendSeconds = 5;

struct KindWords {
    // Points to the field of the record that holds the command for this kind, so Xfer_Run needs no
    // switch.
    PString<80> TransferRec::*command;
    std::string_view action;
    std::string_view fidoSwitch;
    std::string_view directionSwitch;
};

// By XferKind.
constexpr std::array<KindWords, 6> kKindWords{{
    {&TransferRec::sendCommand, "UPLOAD", "", "/T"},
    {&TransferRec::receiveCommand, "DOWNLOAD", "", "/R"},
    {&TransferRec::sendCommand, "UPLOAD", "/FIDO", "/T"},
    {&TransferRec::receiveCommand, "DOWNLOAD", "/FIDO", "/R"},
    {&TransferRec::batchSendCommand, "BATCHUPLOAD", "/FIDO", "/T"},
    {&TransferRec::batchSendCommand, "BATCHUPLOAD", "", "/T"},
}};

// Number 0 stands for the common protocol file. A port has a file of its own only if its data say
// so and the caller asks for the port's file.
int SubNumber(const Board& board, ProtocolFile file) {
    return file == ProtocolFile::Port && board.portData.ownTransfers ? board.portData.portNumber.get() : 0;
}

std::string LogFileName(const TransferRec& protocol) {
    if (!protocol.dszLog) return protocol.logFile.str();
    // The DSZ protocols name their log in the environment, not in the record. If the variable is
    // missing, the sysop is told and the empty name makes the callers act as if there were no log.
    std::string name = platform::GetEnv("DSZLOG");
    if (name.empty()) {
        Log_Write(R"( [ERROR]: "SET DSZLOG=" in AUTOEXEC.BAT need ! example: SET DSZLOG=C:\DSZ.LOG)", 0,
                  LogCategory::System);
    }
    return name;
}

// A bare name may be a caller's, and must not pass for an option or a list.
std::string Disarmed(std::string_view path) {
    // "-X.ZIP" and a bare "@NAMES" are turned into full paths, so that their first character no
    // longer means anything. "@C:\OUT\NAMES" has a directory and passes unchanged as a list.
    const bool bare = path.find('\\') == std::string_view::npos;
    return path.starts_with('-') || (bare && path.starts_with(kListMark)) ? platform::FullPath(path)
                                                                          : std::string(path);
}

// A protocol that works in both directions from a list gets the list that lies in the directory.
std::string WithBatchList(const TransferRec& protocol, const std::string& path) {
    const bool takesList = protocol.namesFiles && protocol.batch && protocol.bothWays;
    // The name is simply appended, so a directory must end in a backslash: "C:\OUT\" becomes
    // "@C:\OUT\BATCH.LST" if that file exists. For the path of a single file no such list is
    // found, and it stays as it is.
    const std::string list = path + std::string(kBatchList);
    return takesList && !path.empty() && Dos_FileExists(list) ? kListMark + list : path;
}

std::string DirectoryOf(std::string_view path) {
    // The list mark is no part of the path and would spoil the directory.
    if (path.starts_with(kListMark)) path.remove_prefix(1);
    return Dos_ExtractDir(path);
}

// In place of a transfer, the sysop copies the files by hand.
bool RunShellIn(LinePort& line, const std::string& directory) {
    // The program relies on its current directory, so it is noted here and set again after the
    // shell, whatever the sysop did there.
    const std::string before = Dos_GetCurDir();
    if (!directory.empty()) ChDir(directory);
    const ExecResult result = Swap_RunShell(line.board(), &line);
    static_cast<void>(platform::ChangeDirectory(before));
    return static_cast<bool>(result);
}

XferLogItem ReadLogItem(const std::string& line, const TransferLogColumns& columns) {
    const auto number = [&line](int column) { return Str_TextToLong(Str_ExtractWord(column, line)); };
    return {.remark = Str_ExtractWord(columns.remark, line),
            .speed = number(columns.speed),
            .bytes = number(columns.bytes),
            .errors = number(columns.errors)};
}

// Protocols of the host write its kind of path.
std::string LoggedName(std::string_view path) {
    // Takes what follows the last slash of either kind, or the whole text without one:
    // "/in/file.zip" gives FILE.ZIP. The upper case makes the names in the log comparable.
    return Str_Left(Str_Upper(path.substr(path.find_last_of("\\/") + 1)), kMaxFileName);
}

}  // namespace

std::int32_t Xfer_ProtocolCount(const Board& board) {
    return DbFile_RecCount(board, TransferRec::kFile, SubNumber(board, ProtocolFile::Port));
}

std::optional<TransferRec> Xfer_ReadProtocol(const Board& board, std::int32_t number, ProtocolFile file) {
    return DbFile_Read<TransferRec>(board, number, SubNumber(board, file));
}

namespace {

constexpr std::string_view kTextProtocol = "ASCII";

}  // namespace

bool Xfer_IsTextProtocol(const TransferRec& protocol) {
    const std::string_view name = protocol.name.view();
    // What follows a semicolon in the name is a remark, so "Ascii ; plain text" is recognized too.
    return Str_EqualNoCase(Str_Trim(name.substr(0, name.find(';'))), kTextProtocol);
}

// Records count from 1, which leaves 0 free for "none". A record that cannot be read is passed
// over.
std::int32_t Xfer_FindTextProtocol(const Board& board, ProtocolFile file) {
    const std::int32_t count = DbFile_RecCount(board, TransferRec::kFile, SubNumber(board, file));
    for (std::int32_t number = 1; number <= count; ++number) {
        const auto protocol = Xfer_ReadProtocol(board, number, file);
        if (protocol && Xfer_IsTextProtocol(*protocol)) return number;
    }
    return 0;
}

bool Xfer_CarriesBinary(const Board& board, std::int32_t number, ProtocolFile file) {
    const auto protocol = Xfer_ReadProtocol(board, number, file);
    // A record that cannot be read counts as not fit for binary files.
    return protocol && !Xfer_IsTextProtocol(*protocol);
}

bool Xfer_ProtocolAllowed(const Board& board, std::int32_t number, ProtocolFile file) {
    // The number may come from a user's choice, so it is checked against the file before anything
    // is read.
    if (number < 1 || number > DbFile_RecCount(board, TransferRec::kFile, SubNumber(board, file))) return false;
    const auto protocol = Xfer_ReadProtocol(board, number, file);
    return protocol && protocol->offered;
}

bool Xfer_ProtocolFlag(const Board& board, std::int32_t number, ProtocolFile file, ProtocolFlag flag) {
    const auto protocol = Xfer_ReadProtocol(board, number, file);
    if (!protocol) return false;
    switch (flag) {
        case ProtocolFlag::Batch:
            return protocol->batch;
        case ProtocolFlag::NamesFiles:
            return protocol->namesFiles;
        case ProtocolFlag::BothWays:
            return protocol->bothWays;
    }
    // Reached only by a value outside the enum.
    return false;
}

// Returns false if the record cannot be read or has no command for this kind. Otherwise the result
// tells about the run of the program; what became of the files is in its log.
bool Xfer_Run(LinePort& line, std::int32_t number, XferKind kind, ProtocolFile file, std::string_view files,
              std::string_view directory) {
    const Board& board = line.board();
    const auto protocol = Xfer_ReadProtocol(board, number, file);
    if (!protocol) return false;

    const std::string plainFiles = Disarmed(files);
    // The list takes the place of the files only in this argument and the directory's; "%U" below
    // gets the files without it.
    const std::string fileArgument = WithBatchList(*protocol, plainFiles);
    const std::string directoryArgument = WithBatchList(*protocol, Disarmed(directory));
    // A protocol that works both ways runs in the given directory, the others in that of the files
    // they send.
    const std::string workingDirectory =
        DirectoryOf(protocol->bothWays && !directory.empty() ? directoryArgument : fileArgument);

    // Where the sysop is confined to the local console there must be no shell, so the protocol's
    // command runs even on a local line.
    const bool confined = board.globData.localConsoleOnly && !board.portData.consoleException;
    if (line.localMode() && !confined) return RunShellIn(line, workingDirectory);

    // The value of the kind is the index, so the rows of the table must keep the order of the
    // enum.
    const KindWords& words = kKindWords.at(static_cast<std::size_t>(kind));
    const std::string pattern =
        Str_Trim(protocol->useCommonCommand ? protocol->commonCommand : *protocol.*words.command);
    // Leaves before the mark is written, so no mark is left for a transfer that never began.
    if (pattern.empty()) return false;
    CommandLine command(pattern);
    // "%FIDO" has to be filled before "%F", which is its beginning and would otherwise be found
    // inside it.
    command.Fill("%A", words.action)
        .Fill("%FIDO", words.fidoSwitch)
        .Fill("%X", words.directionSwitch)
        .Fill("%U", plainFiles)
        .Fill("%F", fileArgument)
        .Fill("%F", fileArgument)
        .Fill("%D", directoryArgument)
        .Fill("%Z", protocol->name)
        .PrefixDirectory(protocol->useCommonCommand ? board.portData.batchDir : board.portData.programDir);
    // A protocol cannot work without the line, so it gets it whatever its record says.
    const ExecOptions options{
        .suspend = true, .release = protocol->releaseInterrupt, .systemCommand = true, .directory = workingDirectory};
    // Should the box break meanwhile, the one that resumes the session finds the mark and ends the transfer.
    const std::string mark = board.portData.tempDir.str().append(kCutMark);
    // A mark that cannot be written is no reason to refuse the transfer.
    static_cast<void>(Dos_WriteWholeFile(mark, ""));
    const bool ran = static_cast<bool>(Swap_RunCommand(board, &line, std::move(command), options));
    // Reached whenever the run returns, even if it failed. Only a breakdown in between leaves the
    // mark behind.
    Dos_DelFile(mark);
    return ran;
}

void Xfer_EndCutTransfer(LinePort& line) {
    const std::string mark = line.board().portData.tempDir.str().append(kCutMark);
    if (!Dos_FileExists(mark)) return;
    // Removed before anything is sent, so that a second breakdown here cannot lead to the same
    // cancel at every start.
    Dos_DelFile(mark);
    // On a local line there is no remote side to cancel.
    if (!line.hasPort() || line.isLocal()) return;

    AsyncPort& port = line.port();
    TimerRec whole;
    TimerRec again;
    // Limits the whole loop, while the second timer only spaces out the cancels.
    Timer_StartSeconds(whole, kMostDrainSeconds);
    bool cancelDue = true;
    // Repeats until the line is quiet for two seconds, the carrier is lost or the 90 seconds are
    // over. The first pass always sends the cancel, and this also starts the second timer before
    // it is read.
    do {
        if (cancelDue) {
            static_cast<void>(port.WriteAll(kCancelSequence, Timer_SecsToTicks(kSendSeconds)));
            Timer_StartSeconds(again, kCancelEverySeconds);
        }
        // The remains of the transfer are of no use and would otherwise end the next wait at once.
        port.FlushInput();
        cancelDue = Timer_Expired(again);
    } while (port.Carrier() && !Timer_Expired(whole) && port.WaitChar(Timer_SecsToTicks(kQuietSeconds)));
    // Whatever is left must not reach the resumed session as typed keys.
    port.FlushInput();
}

bool Xfer_HasLog(const Board& board, std::int32_t number) {
    const auto protocol = Xfer_ReadProtocol(board, number, ProtocolFile::Port);
    // Goes by the record alone; whether DSZLOG is set or the log exists is not looked at.
    return protocol && (protocol->dszLog || !protocol->logFile.empty());
}

void Xfer_DeleteLog(const Board& board, std::int32_t number) {
    const auto protocol = Xfer_ReadProtocol(board, number, ProtocolFile::Port);
    // An empty name means that there is no log to delete.
    if (const std::string name = protocol ? LogFileName(*protocol) : ""; !name.empty()) Dos_Del(name);
}

XferLog Xfer_ParseLog(const Board& board, std::int32_t number, XferDirection direction) {
    const auto protocol = Xfer_ReadProtocol(board, number, ProtocolFile::Port);
    const std::string logName = protocol ? LogFileName(*protocol) : "";
    // No log gives an empty result, the same as a log without matching lines.
    if (logName.empty() || !Dos_FileExists(logName)) return {};

    const std::string_view code = direction == XferDirection::Received ? protocol->receivedCode : protocol->sentCode;
    const TransferLogColumns& columns = protocol->dszLog ? kDszColumns : protocol->columns;
    XferLog log;
    std::int64_t speedSum = 0;
    TextReader reader = OpenTextFile(logName);
    while (const std::optional<std::string> line = reader.ReadLine()) {
        const std::string lineCode = Str_ExtractWord(1, *line);
        // DSZ marks a transfer that ended in an error with E and one that lost its carrier with L.
        // Other protocols have no such codes here.
        const bool unfinished = protocol->dszLog && (Str_EqualNoCase(lineCode, "E") || Str_EqualNoCase(lineCode, "L"));
        // Set even if the line names no file, so the break is known in any case.
        log.brokenOff |= unfinished;
        if (unfinished) {
            if (std::string name = LoggedName(Str_ExtractWord(columns.fileName, *line)); !name.empty()) {
                // A later line for the same file replaces the earlier one.
                log.unfinished.insert_or_assign(std::move(name), ReadLogItem(*line, columns));
            }
        }
        // The comparison minds the case, so a code "S" does not count lines marked "s". Without a
        // code in the record nothing is counted.
        if (code.empty() || lineCode != code) continue;
        XferLogItem item = ReadLogItem(*line, columns);
        ++log.files;
        // Added in 64 bits and then limited, so a long log stops at the highest 32-bit value
        // instead of turning negative.
        log.bytes = Saturate32(std::int64_t{log.bytes} + item.bytes);
        log.errors = Saturate32(std::int64_t{log.errors} + item.errors);
        log.highestSpeed = std::max(log.highestSpeed, item.speed);
        speedSum += item.speed;
        const std::string name = LoggedName(Str_ExtractWord(columns.fileName, *line));
        // A file that was sent twice has one entry here but counts twice in the totals, so `files`
        // can exceed the size of the list.
        if (!name.empty()) log.list.insert_or_assign(name, std::move(item));
    }
    // The mean over the files, not weighted by size: one at 1000 and one at 3000 give 2000.
    // Without files it is not worked out, which avoids a division by zero.
    if (log.files > 0) log.averageSpeed = static_cast<std::int32_t>(speedSum / log.files);
    return log;
}

std::int32_t Xfer_EstimateSeconds(std::int32_t bitsPerSecond, std::int32_t bytes) {
    constexpr std::int32_t kBitsPerByte = 8;
    constexpr std::int32_t kAssumedSpeed = 64000;
    // At 2400 bits per second 90000 bytes take 90000 / 300 = 300 seconds; fractions are dropped. A
    // speed below 8 would make the divisor 0, so 64000 is assumed, which is 8000 bytes per second.
    return bytes / ((bitsPerSecond < kBitsPerByte ? kAssumedSpeed : bitsPerSecond) / kBitsPerByte);
}

}  // namespace vlm
