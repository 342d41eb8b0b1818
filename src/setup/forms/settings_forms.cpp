/*
 * Opens the forms for files that hold one record of settings, and lists the ports. Settings_Edit
 * finds the command in a fixed list, reads the record, lets the form work on a copy and writes the
 * copy back as record 1 after OK. It then reads the board's own records again, so that the running
 * program sees the change. Settings_EditPortAndModem does the same for two files in one form,
 * without that last step.
 */
#include "setup/forms/settings_forms.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/table_recs.h"
#include "install/make_board.h"
#include "setup/commands.h"
#include "setup/forms/record_form.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr int kHighestPort = 99;
// Splits a file of flag names over two commands: one form shows numbers 1 to 64, the other 65 to
// 128.
constexpr int kFlagsPerForm = 64;

// Decides whether the title names the port. The file is opened with the port's number in either
// case.
enum class Scope : bool { Board, Port };

// One entry for each command. The views must point to text that outlives the list, such as
// literals, because the list is static.
struct SettingsForm {
    CommandCode command;
    std::string_view title;
    DbFileId file;
    // A function, so that the table is fetched when a form is opened and not when the list is
    // made.
    const FieldTable& (*fields)();
    Scope scope;
    std::vector<std::string_view> groups;  // none: all
    std::optional<int> firstFlag;          // of a file of flag names, from 0
};

// Taking the file and the fields from the same record type keeps the two from being mismatched in
// the list.
template <typename Rec>
SettingsForm FormOf(CommandCode command, std::string_view title, Scope scope,
                    std::vector<std::string_view> groups = {}) {
    return {command, title, Rec::kFile, Rec::Fields, scope, std::move(groups)};
}

SettingsForm FlagForm(CommandCode command, std::string_view title, DbFileId file, int firstFlag) {
    return {command, title, file, FlagNamesRec::Fields, Scope::Board, {}, firstFlag};
}

// Several commands may open the same file with different groups, as those for PortDataRec do, so
// the command is the key and not the file. The list is made once, and each call returns the same
// one; Settings_Edit relies on that when it compares iterators from separate calls.
const std::vector<SettingsForm>& Forms() {
    static const std::vector<SettingsForm> forms{
        FormOf<GlobDataRec>(cmd::kGlobalSettings, "Board settings", Scope::Board),
        FormOf<NetSortRec>(cmd::kNetSorting, "Routing", Scope::Board),
        FormOf<DomainConfigRec>(cmd::kDomains, "Domains", Scope::Board),
        FormOf<MsgIdRec>(cmd::kMessageIds, "Message ids", Scope::Board),
        FormOf<PortDataRec>(cmd::kPortSettings, "Settings", Scope::Port, {"Port"}),
        FormOf<PortDataRec>(cmd::kBoardDirectories, "Board directories", Scope::Port,
                            {"Database directories", "Board directories"}),
        FormOf<PortDataRec>(cmd::kMailDirectories, "Mail and working directories", Scope::Port,
                            {"Mail directories", "Working directories"}),
        FormOf<PortDataRec>(cmd::kPortCommands, "External commands", Scope::Port, {"Commands"}),
        FormOf<PortDataRec>(cmd::kPortDrives, "Drives", Scope::Port, {"Drives"}),
        FormOf<MailerRec>(cmd::kMailer, "Callers and mailer", Scope::Port),
        FormOf<ComPortRec>(cmd::kComPort, "Serial port", Scope::Port),
        FormOf<ModemProfileRec>(cmd::kModem, "Modem", Scope::Port,
                                {"Modem", "Timing", "Initialisation", "Results", "Commands"}),
        FormOf<ModemProfileRec>(cmd::kConnectStrings, "Connect strings", Scope::Port, {"Connect strings"}),
        FormOf<ModemProfileRec>(cmd::kSpecialResults, "Special results", Scope::Port, {"Special results"}),
        FlagForm(cmd::kLowUserFlags, "Names of the users' flags", DbFileId::UserFlags, 0),
        FlagForm(cmd::kHighUserFlags, "Names of the users' flags", DbFileId::UserFlags, kFlagsPerForm),
        FlagForm(cmd::kLowAreaFlags, "Names of the areas' flags", DbFileId::AreaFlags, 0),
        FlagForm(cmd::kHighAreaFlags, "Names of the areas' flags", DbFileId::AreaFlags, kFlagsPerForm),
    };
    return forms;
}

std::string PortTitle(std::string_view title, int port) {
    return std::string(title) + " - port " + std::to_string(port);
}

// A failed write is shown and not reported to the caller, which carries on.
void Store(Application& app, const RecordFile& file, const RecordEdit& edit, const FieldTable& fields) {
    if (!file.Change(1, edit, fields)) ShowError(app, file.path() + " cannot be written.");
}

// Both halves start out equal. The form changes `after`, and `before` keeps what was read.
RecordEdit Unchanged(const std::string& record) { return {record, record}; }

}  // namespace

bool Settings_Edit(Application& app, Board& board, int editPort, CommandCode command) {
    const auto form = std::ranges::find(Forms(), command, &SettingsForm::command);
    if (form == Forms().end()) return false;
    const RecordFile file(board, form->file, editPort);
    const auto record = file.Read();
    // Flag names may start from a blank record; any other form needs a stored one. The result is
    // still true, since the command was one of these.
    if (!record && !form->firstFlag) return true;

    RecordEdit edit = Unchanged(record.value_or(file.Blank()));
    // The rows write into edit.after, so `edit` has to outlive the form.
    auto pages = Form_Pages(board, form->fields(), edit.after, form->groups);
    if (const auto first = form->firstFlag) {
        std::erase_if(pages.front().rows,
                      [&](const FormRow& row) { return row.index <= *first || row.index > *first + kFlagsPerForm; });
    }
    const std::string title = form->scope == Scope::Port ? PortTitle(form->title, editPort) : std::string(form->title);
    if (!Form_Run(app, {title, std::move(pages)})) return true;

    Store(app, file, edit, form->fields());
    // This reads the port that the program itself runs on, which need not be the one just edited.
    // If a read fails, the copy in memory stays.
    board.portData = DbFile_Read<PortDataRec>(board, 1, board.port).value_or(board.portData);
    board.globData = DbFile_Read<GlobDataRec>(board).value_or(board.globData);
    return true;
}

void Settings_EditPortAndModem(Application& app, const Board& board, int editPort) {
    constexpr std::array<std::string_view, 4> kGroups{"Line", "Flow control", "Modem", "Initialisation"};
    const PortDefaults defaults = Install_PortDefaults(1);
    const RecordFile lineFile(board, DbFileId::ComPort, editPort);
    const RecordFile modemFile(board, DbFileId::Modem, editPort);
    // Each file has an edit of its own, and both must live until the form is done, as the joined
    // pages write into them.
    RecordEdit line = Unchanged(lineFile.Read().value_or(Record_Bytes(defaults.comPort)));
    RecordEdit modem = Unchanged(modemFile.Read().value_or(Record_Bytes(defaults.modem)));

    auto pages = Form_Pages(board, ComPortRec::Fields(), line.after, kGroups);
    // The modem's pages follow those of the line, so one OK or Cancel covers both records.
    std::ranges::move(Form_Pages(board, ModemProfileRec::Fields(), modem.after, kGroups), std::back_inserter(pages));
    if (!Form_Run(app, {PortTitle("Line and modem", editPort), std::move(pages)})) return;
    // The two writes are independent: if the first fails, its error is shown and the second is
    // still tried.
    Store(app, lineFile, line, ComPortRec::Fields());
    Store(app, modemFile, modem, ModemProfileRec::Fields());
}

void Settings_MakeDirectories(Application& app, const Board& board, int editPort) {
    const auto port = DbFile_Read<PortDataRec>(board, 1, editPort);
    // A port without a record and a directory that cannot be made lead to the same message.
    if (port && Install_MakePortDirectories(*port)) {
        ShowNote(app, "All directories that port " + std::to_string(editPort) + " has on drive C: are there now.");
    } else {
        ShowError(app, "A directory of port " + std::to_string(editPort) + " cannot be made.");
    }
}

std::optional<int> Settings_ChoosePort(Application& app, const Board& board, int chosen) {
    // The two lists run in parallel, and a position in one is valid in the other. With ports 0, 1
    // and 3, picking the third item gives port 3.
    std::vector<int> ports{0};
    std::vector<std::string> items{"0  This program's port, and the tables that all share"};
    for (int port = 1; port <= kHighestPort; ++port) {
        // A port exists if its file of port data has a record; gaps in the numbering are passed
        // over.
        if (DbFile_RecCount(board, DbFileId::PortData, port) == 0) continue;
        const auto line = DbFile_Read<ComPortRec>(board, 1, port);
        // A missing line record is shown like a port that is set to have no line.
        const bool hasLine = line && line->kind != PortKind::None;
        ports.push_back(port);
        items.push_back(
            std::to_string(port) + "  " +
            (hasLine ? "COM" + std::to_string(line->comNumber) + ", " + std::to_string(line->speed.get()) + " bps"
                     : "No line"));
    }
    const auto picked = PickFromList(app, "Choose port", items, int(std::ranges::find(ports, chosen) - ports.begin()));
    // Cancelling gives no value, which differs from the 0 of the first item.
    return picked ? std::optional(ports[*picked]) : std::nullopt;
}

}  // namespace vlm
