/*
 * Takes uploads from the caller and stores each file as an entry in an area. Upload_Process checks
 * the room and the area and settles two choices: whether files are described before or after the
 * transfer, and whether it runs beside a download. An Upload object then carries the state
 * through: descriptions wait under their file names, the transfer fills the upload directory, and
 * each file found there is described, checked, priced, stored, booked and deleted in turn. A file
 * that fails a step is dropped and the next one follows. Guards keep the received files and the
 * caller's time if a run-time error breaks in.
 */
#include "boardui/transfers/upload.h"

#include <map>
#include <utility>
#include <vector>

#include "areas/file_dupes.h"
#include "areas/filebases/files_bbs.h"
#include "areas/posting.h"
#include "boardui/common/dialog.h"
#include "boardui/common/scopes.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "boardui/transfers/transfers.h"
#include "boardui/transfers/upload_form.h"
#include "comm/modem/line_port.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/input_error.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/account.h"
#include "foundation/records/caller.h"
#include "foundation/records/databases.h"
#include "foundation/startup/runner.h"
#include "foundation/startup/startup.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr auto kStartSending = TextId{22106};
constexpr auto kAskKeep = TextId{24725};
constexpr auto kAskAnother = TextId{24726};
constexpr auto kStoring = TextId{24727};
constexpr auto kDiskFull = TextId{24728};
constexpr auto kNoMoney = TextId{24730};
constexpr auto kAskCost = TextId{24731};
constexpr auto kNoCredit = TextId{24732};
constexpr auto kNotStored = TextId{24734};
constexpr auto kListNotStored = TextId{24735};
constexpr auto kLogListNotStored = TextId{24736};
constexpr auto kChecking = TextId{24742};
constexpr auto kCheckFailed = TextId{24743};
constexpr auto kScanning = TextId{24744};
constexpr auto kScanFailed = TextId{24745};
constexpr auto kAddingBanner = TextId{24746};
constexpr auto kNothingArrived = TextId{24747};
constexpr auto kLogUpload = TextId{24850};
constexpr auto kLogKept = TextId{24851};
constexpr auto kActivity = TextId{24907};

struct TwoWayMenu {
    TextId title;
    TextId first;
    TextId second;
    TextId defaultItem;
};
constexpr TwoWayMenu kDescribeMenu{TextId{24701}, TextId{24702}, TextId{24703}, TextId{26423}};
constexpr TwoWayMenu kModeMenu{TextId{24710}, TextId{24711}, TextId{24712}, TextId{26424}};

constexpr std::string_view kFileList = "FILES.BBS";
// In the log directory.
constexpr std::string_view kKeptUploads = "UPLOADS\\";
// A list above 1048576 bytes is not read, as the whole file would go into memory at once.
constexpr std::int32_t kLargestFileList = 1 << 20;
// Keeps the storing notice on the screen long enough to be noticed.
constexpr int kNoticeMilliseconds = 300;

// Leaves a mode that is not Ask as it is. False after Esc.
template <typename Mode>
bool Settle(Terminal& terminal, Mode& mode, const TwoWayMenu& menu, Mode first, Mode second, int row) {
    if (mode != Mode::Ask) return true;
    const KeyCode choice = Choice_Ask(
        terminal,
        {.title = menu.title, .items = {menu.first, menu.second}, .defaultItem = menu.defaultItem, .row = row});
    Dialog_ClearRows(terminal, row, row);
    // Any key but the first choice selects the second, Esc included, so the caller must look at
    // the result before using the mode.
    mode = choice == kKeyFirstChoice ? first : second;
    return choice != kKeyEsc;
}

std::string SubjectOf(const UploadDescription& file) {
    // Works on a copy, because empty lines are removed before the join: \"Line one\", \"two\" and
    // \"\" become \"Line one two\".
    std::vector<std::string> lines(file.lines.begin(), file.lines.end());
    std::erase(lines, "");
    return Str_Join(lines, " ");
}

// Lives for one upload. DescribeBeforehand is optional and must come before Run, which looks up
// what it collected.
class Upload {
public:
    // The area is kept twice: givenArea_ stays as it was given, while area_ follows the caller's
    // latest choice.
    Upload(UiContext& ui, FileDupeDb& dupes, const UploadArea& area)
        : ui_(ui),
          terminal_(ui.terminal),
          dupes_(dupes),
          directory_(ui.board.portData.uploadDir.str()),
          givenArea_(area.name),
          area_(area) {}

    void DescribeBeforehand() {
        do {
            // Describing the same name again replaces the earlier text. A form that is left
            // without a description adds nothing, but the question for another file still comes.
            if (const auto file = AskDescription({}, 0)) described_.insert_or_assign(file->name, *file);
        } while (Confirmed(kAskAnother, {}, Answer::No));
        // Moves the transfer dialog down to the question row, away from the rows of the form.
        transferRow_ = kUploadQuestionRow;
    }

    // `downloads` are sent meanwhile, if there are any.
    bool Run(MarkList* downloads) {
        const Seconds start = Date_Now();
        const TimeStop timeStop(terminal_);
        Dos_ClearDir(directory_, false);
        Dialog_ClearRows(terminal_, transferRow_, transferRow_);
        terminal_.ShowMsgNum(MessageKind::Info, kStartSending, {}, transferRow_ - 1);
        // The next box clears this directory before its caller's next transfer.
        const CutWork keep(terminal_.session(), {.putInOrder = [this] { KeepReceived(); }});
        const bool succeeded = [&] {
            // Gives the time back just while the transfer runs. The guard ends with the lambda,
            // since after that the time is granted directly below and would otherwise count twice.
            const CutWork timeBack(terminal_.session(), {.timeBack = [&] { return Refund(start); }});
            return downloads ? Xfer_Download(ui_, *downloads, {.showReceived = true, .row = transferRow_})
                             : Xfer_Receive(ui_, {.row = transferRow_});
        }();
        // DropDoubtfulUploads has already run inside the transfer, so what is found here arrived
        // whole or was reported by the log.
        const std::vector<platform::FileInfo> received = platform::Find(directory_ + "*.*");
        if (received.empty()) {
            // The caller's own program may well have told him that all went through.
            if (downloads == nullptr) Dialog_ShowError(terminal_, kNothingArrived, {}, transferRow_);
            return succeeded;
        }

        // Must come before the loop: Refund looks for files in the directory, and the loop deletes
        // them.
        terminal_.session().GrantTime(Refund(start));
        Upload_ShowHead(terminal_);
        // Read before the first file is processed, so that no form is shown for a file the list
        // describes.
        ReadFileList();
        bool storedAny = false;
        for (const platform::FileInfo& file : received) {
            if (file.name == kFileList) continue;
            // With |= Process runs for each file, also when an earlier one was stored; || in that
            // place would stop calling it.
            storedAny |= Process(file);
            // Stored or not, it is done with: a run-time error from here on keeps only those still to come.
            Dos_DelFile(directory_ + file.name);
        }
        // Removes what the loop passed over, the file list among it.
        Dos_ClearDir(directory_, false);
        // A transfer that broke off still counts as done when at least one of its files was
        // stored.
        return succeeded || storedAny;
    }

private:
    // After a run-time error: what the transfer brought whole and was not yet stored goes where the sysop finds it,
    // under its own name or a free one like it. That is a directory of its own in the log directory, where no
    // caller's file takes the name of a log that a program has yet to begin, or of a crash report.
    void KeepReceived() {
        // The kept files are moved, not copied, so one that was kept is no longer in the upload
        // directory. If the directory cannot be made, nothing is moved.
        const std::string keepDir = ui_.board.portData.logDir.str().append(kKeptUploads);
        if (!MakeDir(keepDir)) return;
        for (const platform::FileInfo& file : platform::Find(directory_ + "*.*")) {
            if (!file.isPlainFile() || file.name == kFileList) continue;
            const std::optional<std::string> kept = Dos_UniqueName(keepDir, file.name);
            // A file without a free name, or one that cannot be moved, is passed over and the rest
            // are still tried.
            if (!kept || !Rename(directory_ + file.name, keepDir + *kept)) continue;
            // Refund needs this, because the moved files no longer show in the directory it
            // searches.
            keptAny_ = true;
            const auto described = described_.find(file.name);
            // A file that was described earlier is logged with the area chosen for it, the others
            // with the area chosen last.
            const UploadArea& area = described != described_.end() ? described->second.area : area_;
            Lang_LogText(
                kLogKept,
                {file.name, ui_.user().name.view(), area.store.name.view(), Str_LongToText(file.size), keepDir + *kept},
                0, LogCategory::Upload);
        }
    }

    // The time of a transfer that brought files, where the board gives it back; at its end, or when it was cut off.
    Seconds Refund(Seconds start) const {
        const bool broughtFiles = keptAny_ || !platform::Find(directory_ + "*.*").empty();
        return ui_.board.globData.refundUploadTime && broughtFiles ? Date_Now() - start : 0;
    }

    // Just a Yes confirms; every other answer counts as a no.
    bool Confirmed(TextId question, std::string_view argument, Answer preset) {
        return terminal_.AskChoice3Msg(question, argument, preset, kUploadQuestionRow) == Answer::Yes;
    }

    void Announce(TextId text, std::string_view name) {
        terminal_.ShowMessage(MessageKind::Info, Lang_Text(text, {terminal_.Harmless(name)}), kUploadQuestionRow);
    }

    // Returns false in all cases, so that a check can show its reason and fail in one expression.
    bool Refuse(TextId reason, std::string_view value) {
        Dialog_ShowError(terminal_, reason, {value}, kUploadQuestionRow);
        return false;
    }

    // Gives nothing when the form is left or the name stays empty. The chosen area is then not
    // taken over either; after a success it is what the next form starts with.
    std::optional<UploadDescription> AskDescription(const std::string& name, std::int32_t size) {
        UploadDescription file{name, area_, size};
        Upload_DrawForm(terminal_, file);
        if (!Upload_EditDescription(ui_, dupes_, file, givenArea_) || file.name.empty()) return std::nullopt;
        area_ = file.area;
        return file;
    }

    // The list itself is no file for an area.
    void ReadFileList() {
        const std::string path = directory_ + std::string(kFileList);
        if (!Dos_FileExists(path)) return;
        // The notice and the log entry come before the size is looked at, so the caller also
        // learns of a list that is too large to be read.
        Lang_LogText(kLogListNotStored, {}, 0, LogCategory::Upload);
        Dialog_ShowResult(terminal_, Lang_Text(kListNotStored), kUploadQuestionRow);
        if (Dos_FilesSize(path) > kLargestFileList) return;
        // A list that cannot be read acts like an empty one, and the files are then described by
        // hand.
        FilesBbsList list(Dos_ReadWholeFile(path).value_or(""));
        for (const FilesBbsEntry& entry : list.entries()) {
            if (!Upload_IsValidName(entry.name)) continue;
            // A description typed beforehand keeps its area, and just its text is replaced by that
            // of the list. A name not yet known starts with the area chosen last. When the list
            // has a name twice, the later line wins.
            UploadDescription& file =
                described_.try_emplace(entry.name, UploadDescription{entry.name, area_}).first->second;
            file.lines = {entry.description};
        }
    }

    std::optional<UploadDescription> DescriptionOf(const platform::FileInfo& received) {
        // A file that is already described goes on without a form or a question. Its recorded size
        // may still be 0, which Process corrects from the file itself.
        if (const auto known = described_.find(received.name); known != described_.end()) return known->second;
        auto file = AskDescription(received.name, received.size);
        // Turning down the question drops the file, although its description was completed.
        return file && Confirmed(kAskKeep, file->name, Answer::Yes) ? file : std::nullopt;
    }

    // The caller may give the entry another name, but its data is always the file that was received.
    bool Process(const platform::FileInfo& received) {
        const std::string path = directory_ + received.name;
        Dialog_ClearRows(terminal_, kFirstDialogRow, kUploadQuestionRow);
        auto file = DescriptionOf(received);
        // The order saves work: a duplicate is refused before a batch file is run on it. The
        // checks come last here because they may change the file.
        if (!file || Upload_RefuseDupe(terminal_, dupes_, *file) || !PassesChecks(*file, path)) return false;
        // The checks may have repacked it, or taken it away.
        const auto checked = platform::Stat(path);
        if (!checked || !checked->isPlainFile()) return Refuse(kNotStored, file->name);
        // Price and booking rest on this size, not on the received one. In the tests \"good\" has
        // grown to \"good scanned banner\" by now.
        file->size = checked->size;

        // The terms are worked out for the file's own area, which may differ from the one the
        // upload began with.
        const TargetTerms terms = Target_CheckUpload(ui_, file->area.store.name, file->size);
        if (!Affords(terms) || !Store(*file, path)) return false;
        // Booked last, so a file that could not be stored neither costs nor earns anything.
        Book(*file, terms);
        return true;
    }

    // True also when the sysop has no such batch file.
    bool RunBatch(std::string_view batchName, TextId notice, const UploadDescription& file, const std::string& path) {
        const std::string batch = ui_.board.portData.batchDir.str().append(batchName);
        if (!Dos_FileExists(batch)) return true;
        Announce(notice, file.name);
        CommandLine command(batch);
        // The batch file gets two arguments: the path under the received name, and the extension
        // of the name in the description. For A.ZIP renamed to NEW.ZIP these are the path of A.ZIP
        // and ZIP.
        command.AppendArgument(path).AppendArgument(Dos_ExtractExt(file.name));
        return static_cast<bool>(Swap_RunCommand(ui_.board, &terminal_.line(), command, {.systemCommand = true}));
    }

    bool PassesChecks(const UploadDescription& file, const std::string& path) {
        const AreaRec& area = file.area.store;
        // Both checks can refuse the file, and the virus scan is not started once the first has
        // failed. An area without the setting skips the check.
        if (area.runCheck && !RunBatch("CHECK.BAT", kChecking, file, path)) return Refuse(kCheckFailed, file.name);
        if (area.runVirusScan && !RunBatch("VIRUS.BAT", kScanning, file, path)) return Refuse(kScanFailed, file.name);
        if (area.runBanner) {
            Announce(kAddingBanner, file.name);
            // The result is dropped on purpose: a file without its banner is still a good upload.
            RunBatch("BANNER.BAT", kAddingBanner, file, path);
        }
        return true;
    }

    bool Affords(const TargetTerms& terms) {
        if (!User_CreditAllows(ui_.caller, terms.credit)) return Refuse(kNoCredit, Str_LongToText(terms.credit));
        if (!User_RatioAllows(ui_.caller, terms.cost)) return Refuse(kNoMoney, Dialog_AmountText(terms.cost));
        // A price above 0 needs a Yes, and No is preset. An upload that is free or earns money
        // passes without a question.
        return terms.cost <= 0 || Confirmed(kAskCost, Dialog_AmountText(terms.cost), Answer::No);
    }

    bool Store(const UploadDescription& file, const std::string& path) {
        Announce(kStoring, file.name);
        Timer_Delay(kNoticeMilliseconds);
        // The data comes from the received file at `path`, while the entry takes its name from the
        // description. It is withheld when the area's extra level lies below the user's write
        // level.
        Posting posting{.sender = ui_.user(),
                        .subject = SubjectOf(file),
                        .binary = true,
                        .fileName = file.name,
                        .dataFile = path,
                        .withheld = file.area.store.extraLevel < ui_.user().writeLevel};
        posting.targets.Put(file.area.store.name);
        return Post_WriteMessage(ui_.databases, posting) || Refuse(kNotStored, file.name);
    }

    // The terms count charges as positive, so their signs are turned here: an upload that earns 7
    // has a credit of -7, and the balance goes from 25 to 32.
    void Book(const UploadDescription& file, const TargetTerms& terms) {
        const AreaRec& area = file.area.store;
        const AccountChange change{.bytesUploaded = file.size, .credit = Negated32(terms.credit)};
        // Comes before the look at the account, so files for a closed group raise the caller's
        // upload count too. A download for a group does not raise the download count.
        User_ChangeOwn(ui_, [](UserRec& user) { ++user.uploads; });
        if (const std::int32_t account = XferTotals_AccountOf(area)) {
            XferTotals_Add(ui_.databases, account, ui_.user(), change);
            // The group's totals take the bytes and the credit; going on would book them to the
            // caller a second time.
            return;
        }
        Lang_LogText(kLogUpload,
                     {area.number.view(), file.name, Str_LongToText(file.size), Str_LongToText(change.credit),
                      Str_FixedToText(Negated32(terms.cost))},
                     0, LogCategory::Upload);
        Account_Charge(*ui_.databases.users, ui_.user(), ui_.caller.prices(),
                       {booking::kFileUpload, Negated32(terms.cost), file.size, file.name});
        User_AddAccount(*ui_.databases.users, ui_.user(), change);
    }

    UiContext& ui_;
    Terminal& terminal_;
    FileDupeDb& dupes_;
    // Ends in a backslash, as file names are appended to it directly.
    std::string directory_;
    std::string givenArea_;
    UploadArea area_;  // the one last chosen
    // The key is the name a file is expected to arrive under. A name changed in the form after the
    // transfer does not alter it.
    std::map<std::string, UploadDescription> described_;
    int transferRow_ = kFirstDialogRow;
    // Set by KeepReceived and read by Refund, both for a session that an error cut off.
    bool keptAny_ = false;
};

}  // namespace

bool Upload_Process(UiContext& ui, const UploadRequest& request) {
    const FileDupeDbPtr dupes = FileDupe_Open(ui.board);
    if (!dupes) return false;
    // Checked before the caller is asked anything, so that nobody describes files for which there
    // is no room.
    if (!Init_CheckDiskSpace(ui.board, DiskCheck::Upload, false)) {
        Inp_SetErrorMsg(kDiskFull);
        return false;
    }
    const auto area = Upload_CheckArea(ui, request.area);
    if (!area) return false;
    PortStat_SetActivityMsg(ui.board, kActivity);
    Upload_ShowHead(ui.terminal);

    const int row = request.row > 0 ? request.row : kFirstDialogRow;
    DescribeMode describe = request.describe;
    // Without marked files there is nothing to send meanwhile, so the mode is fixed and the second
    // menu does not appear.
    UploadMode mode = request.downloads ? request.mode : UploadMode::UploadOnly;
    // Esc in either menu ends the upload here, before a directory is emptied or a protocol chosen.
    if (!Settle(ui.terminal, describe, kDescribeMenu, DescribeMode::After, DescribeMode::Before, row) ||
        !Settle(ui.terminal, mode, kModeMenu, UploadMode::UploadOnly, UploadMode::DuringDownload, row)) {
        return false;
    }
    // Holds references to `ui` and the duplicate database, so `dupes` must stay open until the
    // object is gone.
    Upload upload(ui, *dupes, *area);
    if (describe == DescribeMode::Before) upload.DescribeBeforehand();
    // The caller may have hung up while describing, and then no transfer is started.
    return ui.terminal.Online() && upload.Run(mode == UploadMode::DuringDownload ? request.downloads : nullptr);
}

}  // namespace vlm
