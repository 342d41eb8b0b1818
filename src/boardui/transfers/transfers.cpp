/*
 * Runs file transfers between the caller and the port's upload and download directories, and books
 * what went through. A download checks the hours, empties both directories, lets the caller choose
 * a protocol, gathers the marked files and sends them; the download list is then held against the
 * protocol's log to decide what to charge. Receiving takes the same protocol steps and afterwards
 * deletes what did not arrive whole. Choosing a protocol deletes its old log, so that the log read
 * later speaks of this run. Booking comes before the results screen, which waits for a key.
 */
#include "boardui/transfers/transfers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "boardui/common/dialog.h"
#include "boardui/context.h"
#include "boardui/entries/walks.h"
#include "boardui/transfers/download_list.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/account.h"
#include "foundation/records/area_db.h"
#include "foundation/records/caller.h"
#include "foundation/records/databases.h"
#include "foundation/startup/crash_report.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr auto kOutsideDownloadHours = TextId{22284};
constexpr auto kSentTitle = TextId{24660};
constexpr auto kReceivedTitle = TextId{24661};
constexpr auto kDownloadTitle = TextId{24740};
constexpr auto kTransferTitle = TextId{24741};
constexpr auto kLogDownload = TextId{24841};
constexpr auto kNothingOffered = TextId{24842};
constexpr auto kChoosingActivity = TextId{24908};
constexpr auto kSendingActivity = TextId{24928};

constexpr int kResultsPromptRow = 10;
// An average at or above this is shown but not kept as a record: 7999 can become the caller's
// best, 8000 cannot.
constexpr std::int32_t kImplausibleRate = 8000;
constexpr std::int32_t kKilobyte = 1024;

// Which files count as transferred.
class TransferReport {
public:
    // All files count when the board books without a log, or when a protocol that keeps no log
    // succeeded. If such a protocol fails, that blanket cover is missing unless bookWithoutLog is
    // set.
    TransferReport(const Board& board, std::int32_t protocol, XferDirection direction, bool succeeded)
        : log_(Xfer_ParseLog(board, protocol, direction).list),
          all_(board.globData.bookWithoutLog || (succeeded && !Xfer_HasLog(board, protocol))) {}

    // The name is raised to upper case for the lookup, so the case used in the list or the
    // directory makes no difference.
    bool Covers(std::string_view name) const { return all_ || log_.contains(Str_Upper(name)); }

private:
    XferLogList log_;
    bool all_;
};

// Leaves only regular files that arrived whole.
void DropDoubtfulUploads(const Board& board, std::int32_t protocol, bool succeeded) {
    const TransferReport report(board, protocol, XferDirection::Received, succeeded);
    const std::string directory = board.portData.uploadDir.str();
    // After a success every plain file stays, whatever the log says. After a failure a plain file
    // stays if the report covers it. Anything that is not a plain file goes in both cases.
    for (const platform::FileInfo& file : platform::Find(directory + "*.*")) {
        if (!file.isPlainFile() || !(succeeded || report.Covers(file.name))) Dos_DelFile(directory + file.name);
    }
}

bool InDownloadHours(const UiContext& ui) {
    // The day of the week counts from 1 and the arrays from 0, so day 1 reads element 0. Both ends
    // of the hours belong to them.
    const auto day = static_cast<std::size_t>(Date_DayOfWeek(Date_Now()) - 1);
    const Seconds start = ui.board.globData.downloadStart.at(day);
    const Seconds end = ui.board.globData.downloadEnd.at(day);
    const Seconds now = Date_NowTimeOfDay();
    if (ui.user().sysop || (now >= start && now <= end)) return true;
    Inp_SetErrorMsg(kOutsideDownloadHours, Date_SecsToTimeText(start) + " " + Date_SecsToTimeText(end));
    return false;
}

std::optional<std::int32_t> ChooseProtocol(UiContext& ui, ProtocolNeeds needs, TextId title, int row) {
    if (row == 0) Dialog_NewScreen(ui.terminal, title);
    const auto protocol = Choose_Protocol(ui.terminal, needs, row == 0 ? kFirstDialogRow : row);
    // A log left by an earlier transfer would otherwise be taken for this one's, and files would
    // be booked that were not sent now. When no protocol is chosen, nothing is deleted.
    if (protocol) Xfer_DeleteLog(ui.board, *protocol);
    return protocol;
}

bool RunProtocol(UiContext& ui, std::int32_t protocol, XferKind kind, const std::string& files) {
    ui.terminal.SetScreenCleared(true);
    return Xfer_Run(ui.terminal.line(), protocol, kind, ProtocolFile::Port, files, ui.board.portData.uploadDir);
}

// A protocol that does not name its files sends the bare text, which the caller sees and keeps as it comes: it
// begins at the start of a line of its own, apart from what the screen showed before.
void StartPlainText(Terminal& terminal) {
    terminal.ClearScreen();
    if (terminal.emulation() == Emulation::Plain) {
        terminal.NewLine();
    } else {
        terminal.GotoXY(1, 1);
    }
}

bool SendMarked(UiContext& ui, MarkList& marks, std::int32_t protocol, const DownloadOptions& options) {
    const BatchDownload batch{.directory = ui.board.portData.downloadDir.str(),
                              .listName = options.listName.empty() ? ui.TempFile("DOWNLOAD.LOG") : options.listName,
                              .protocol = protocol,
                              .speed = ui.record.connectSpeed,
                              .secondsLeft = User_SecsLeft(ui.caller).seconds};
    // The walk writes the download list and returns the count and bytes of what is really offered.
    // That can be less than the marks, since credit and time limit it, so the estimate and the
    // messages below use its figures.
    const OfferedFiles offered = Walk_BatchDownload(ui, marks, WalkChecks::Files, batch, ui.terminal.callerRows());
    if (offered.count == 0) {
        Inp_SetErrorMsg(kNothingOffered);
        return false;
    }

    // The sum is made in 64 bits and then held to the 32-bit range, so that a long estimate cannot
    // wrap into the past.
    const Seconds end = Saturate32(std::int64_t{Date_Now()} + Xfer_EstimateSeconds(batch.speed, offered.bytes));
    PortStat_SetActivityMsg(ui.board, kSendingActivity,
                            Str_LongToText(offered.bytes / kKilobyte) + " " + Date_SecsToTimeText(end));
    if (!Xfer_ProtocolFlag(ui.board, protocol, ProtocolFile::Port, ProtocolFlag::NamesFiles))
        StartPlainText(ui.terminal);
    // While the protocol runs, `cut` holds the booking for a run that an error breaks off, and it
    // counts as failed. The lambda ends that guard before the normal booking below, so that the
    // same files are not booked by both.
    const bool succeeded = [&] {
        const CutWorkBooking cut([&] {
            Xfer_BookDownloads(ui, protocol, batch.listName, false);
            if (options.showReceived) DropDoubtfulUploads(ui.board, protocol, false);
        });
        // A batch protocol is given \"@\" and the path of its list of files. The others get the
        // directory itself.
        return Xfer_ProtocolFlag(ui.board, protocol, ProtocolFile::Port, ProtocolFlag::Batch)
                   ? RunProtocol(ui, protocol, XferKind::BatchSend, "@" + batch.directory + std::string(kBatchListName))
                   : RunProtocol(ui, protocol, XferKind::Send, batch.directory);
    }();

    Xfer_BookDownloads(ui, protocol, batch.listName, succeeded);
    if (options.showReceived) {
        DropDoubtfulUploads(ui.board, protocol, succeeded);
        Xfer_ShowResults(ui, protocol, XferDirection::Received);
    }
    Xfer_ShowResults(ui, protocol, XferDirection::Sent);
    return succeeded;
}

// Signs turn round here: a credit of 10 in the list is a charge and becomes a change of -10, so a
// balance of 25 falls to 15. A file of a closed group goes to the group's totals and returns
// early, which skips the caller's own charge, download count and bytes of this call.
void BookDownload(UiContext& ui, const DownloadItem& item) {
    const AccountChange change{.bytesDownloaded = item.size, .credit = Negated32(item.credit)};
    if (item.account > 0) {
        XferTotals_Add(ui.databases, item.account, ui.user(), change);
        return;
    }
    Account_Charge(*ui.databases.users, ui.user(), ui.caller.prices(),
                   {booking::kFileDownload, Negated32(item.cost), item.size, item.name});
    Lang_LogText(kLogDownload,
                 {Area_NumberText(item.area), Str_LongToText(item.entry), item.name, Str_LongToText(item.size),
                  Str_LongToText(change.credit), Str_FixedToText(Negated32(item.cost))},
                 0, LogCategory::Download);
    User_ChangeOwn(ui, [&](UserRec& user) {
        ++user.downloads;
        change.BookOn(user);
    });
    ui.record.bytesThisCall = Saturate32(std::int64_t{ui.record.bytesThisCall} + item.size);
}

}  // namespace

bool Xfer_Download(UiContext& ui, MarkList& marks, const DownloadOptions& options) {
    // The hours are checked first, so a refusal leaves both directories as they were.
    if (!InDownloadHours(ui)) return false;
    PortStat_SetActivityMsg(ui.board, kChoosingActivity);
    const PortDataRec& port = ui.board.portData;
    Dos_ClearDir(port.downloadDir, false);
    Dos_ClearDir(port.uploadDir, false);

    const auto protocol = ChooseProtocol(ui, {}, kDownloadTitle, options.row);
    const bool succeeded = protocol && SendMarked(ui, marks, *protocol, options);
    Dos_ClearDir(port.downloadDir, false);
    // With showReceived the uploads stay behind for the calling code, which has to process them
    // and empty the directory itself.
    if (!options.showReceived) Dos_ClearDir(port.uploadDir, false);
    return succeeded;
}

bool Xfer_Receive(UiContext& ui, const TransferRequest& request) {
    const PortDataRec& port = ui.board.portData;
    const bool receiving = request.direction == XferDirection::Received;
    if (receiving) Dos_ClearDir(port.uploadDir, false);
    const auto protocol = ChooseProtocol(ui, request.needs, kTransferTitle, request.row);
    if (!protocol) return false;

    std::string files = request.file;
    if (files.empty()) {
        files = (receiving ? port.uploadDir : port.downloadDir).str();
        // A protocol that does not name its files needs a full path instead of a directory, so the
        // data goes under one fixed name.
        if (!Xfer_ProtocolFlag(ui.board, *protocol, ProtocolFile::Port, ProtocolFlag::NamesFiles))
            files += "NONAME.XYZ";
    }
    // The guard covers just the run, as in SendMarked: a cut transfer is treated as failed, and
    // otherwise the line after the lambda does the sorting out with the true result.
    const bool succeeded = [&] {
        const CutWorkBooking cut([&] {
            if (receiving) DropDoubtfulUploads(ui.board, *protocol, false);
        });
        return RunProtocol(ui, *protocol, receiving ? XferKind::Receive : XferKind::Send, files);
    }();
    if (receiving) DropDoubtfulUploads(ui.board, *protocol, succeeded);
    Xfer_ShowResults(ui, *protocol, request.direction);
    return succeeded;
}

void Xfer_ShowResults(UiContext& ui, std::int32_t protocol, XferDirection direction) {
    const XferLog log = Xfer_ParseLog(ui.board, protocol, direction);
    // Without a logged file there is no screen, no wait for a key and no new best rate.
    if (log.files == 0) return;
    const bool sent = direction == XferDirection::Sent;
    Terminal& terminal = ui.terminal;
    Dialog_NewScreen(terminal, sent ? kSentTitle : kReceivedTitle);
    int row = kFirstDialogRow;
    for (const auto& [text, value] : {std::pair{TextId{24662}, log.files}, std::pair{TextId{24663}, log.bytes},
                                      std::pair{TextId{24664}, log.errors}, std::pair{TextId{24665}, log.highestSpeed},
                                      std::pair{TextId{24666}, log.averageSpeed}}) {
        terminal.WriteMsgAt(1, row++, text, Str_LongToText(value));
    }
    terminal.WaitKeyPrompt(kKeyPromptColumn, kResultsPromptRow);

    if (log.averageSpeed >= kImplausibleRate) return;
    User_ChangeOwn(ui, [&](UserRec& user) {
        Le32& best = sent ? user.bestDownloadRate : user.bestUploadRate;
        best = std::max(best.get(), log.averageSpeed);
    });
}

void Xfer_BookDownloads(UiContext& ui, std::int32_t protocol, std::string_view listName, bool succeeded) {
    const TransferReport report(ui.board, protocol, XferDirection::Sent, succeeded);
    TextReader list = OpenTextFile(listName);
    // Each line is decided by its name alone. If the log names A.ZIP and C.ZIP, a line for B.ZIP
    // is passed over and costs nothing.
    while (const auto line = list.ReadLine()) {
        if (const DownloadItem item = DownloadList_Parse(*line); report.Covers(item.name)) BookDownload(ui, item);
    }
}

}  // namespace vlm
