// The forms that make a new board and a new port.
#include <algorithm>
#include <array>

#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/user_db.h"
#include "foundation/startup/startup.h"
#include "install/board_plan.h"
#include "install/make_board.h"
#include "platform/codepage.h"
#include "platform/drives.h"
#include "setup/forms/record_form.h"
#include "setup/forms/settings_forms.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr TextId kMakingBoardText{36245};
constexpr TextId kBoardMadeText{36248};
constexpr TextId kBoardNotMadeText{36251};

// A port consists of these four files. PortExists looks for them and MakePort removes them after a
// failure, so a file added to a port must be added here as well.
constexpr std::array kPortFiles{DbFileId::Modem, DbFileId::ComPort, DbFileId::Mailer, DbFileId::PortData};

// The form writes straight into the bytes of this struct through Fields. Settings_NewBox fills the
// first four members by position, so their order must match its initializer.
struct NewBoxAnswers {
    PString<64> boxName;
    PString<80> domains;
    PString<80> location;
    PString<35> sysopName;
    PString<20> password;
    Byte lines = 2;

    static const FieldTable& Fields() {
        using Rec = NewBoxAnswers;
        static const FieldTable table{{"Board",
                                       {
                                           VLM_FIELD(boxName, "Box name").Capitals(),
                                           VLM_FIELD(domains, "Mail domains"),
                                           VLM_FIELD(location, "Location"),
                                           VLM_FIELD(sysopName, "Sysop's real name"),
                                           VLM_FIELD(password, "Password of SYSOP").As(FieldKind::Password),
                                           VLM_FIELD(lines, "Lines").Range(1, kMaxLines),
                                       }}};
        return table;
    }

    // Gives the first reason to refuse, or no value when the answers will do.
    Refusal Check() const {
        if (boxName.empty()) return "The box needs a name.";
        if (!User_CheckRealName(sysopName)) return "The sysop needs a real name without accents or round brackets.";
        return password.empty() ? Refusal("The user SYSOP needs a password.") : std::nullopt;
    }

    // Puts the answers into the text form of a record source. Values are converted from code page
    // 437 to UTF-8 on the way. The sysop's name appears twice, for the board and for the user
    // SYSOP; password and line count are handed to Install_MakeBoard separately.
    RecordSource Records() const {
        const auto line = [](std::string name, std::string_view value) {
            return name.append(" = \"").append(platform::Cp437ToUtf8(value)).append("\"\n");
        };
        return {"answers", "[global]\n" + line("boxName", boxName) + line("domains", domains) +
                               line("location", location) + line("sysopName", sysopName) + "[user SYSOP]\n" +
                               line("realName", sysopName)};
    }
};

struct NewPortAnswers {
    Byte port = 1;
    PortKind driver = PortKind::Fossil;
    // Value-initialized to 0, which is the choice "Hayes" below.
    ModemKind modem{};

    static const FieldTable& Fields() {
        using Rec = NewPortAnswers;
        static const FieldTable table{
            {"Port",
             {
                 VLM_FIELD(port, "Port number").Range(1, kSharedPortCount),
                 VLM_FIELD(driver, "Driver").Choices({{2, "FOSSIL"}, {1, "UART"}, {4, "None"}}),
                 VLM_FIELD(modem, "Modem").Choices({{0, "Hayes"}, {1, "None"}}),
             }}};
        return table;
    }
};

// One of the files is enough, so a port that is there only in part counts as taken and is not
// overwritten.
bool PortExists(const Board& board, int port) {
    return std::ranges::any_of(kPortFiles,
                               [&](DbFileId id) { return Dos_FileExists(RecordFile(board, id, port).path()); });
}

// What all ports share may have moved since the board was made, so it comes from a port that works.
PortDataRec SharingWith(const PortDataRec& running, PortDataRec port) {
    // Kept because the loop may overwrite singleSpoolDir, which has to stay the new port's own.
    const PortDataRec defaults = port;
    for (const Field& field : PortDataRec::Fields().fields()) {
        // Working directories must differ from port to port, so they keep the defaults made for
        // the new number. The other directories are taken from the running port.
        if (field.kind != FieldKind::Directory || field.group == "Working directories") continue;
        field.SetText(BytesOf(port), field.Text(BytesOf(running)));
    }
    port.singleSpoolDir = defaults.singleSpoolDir;
    port.driveMap = running.driveMap;
    return port;
}

// The steps run in order and stop at the first failure; the port data is written last. After a
// failure the port's four files are deleted, so PortExists does not take the remains for a port.
// Directories already made stay. The caller must have checked that the port is new, or the cleanup
// would delete a working one.
bool MakePort(const Board& board, const NewPortAnswers& answers) {
    PortDefaults port = Install_PortDefaults(answers.port);
    port.portData = SharingWith(board.portData, port.portData);
    port.comPort.kind = answers.driver;
    port.modem.kind = answers.modem;
    const auto write = [&](const auto& record) { return DbFile_Write(board, record, 1, answers.port); };
    if (Install_MakePortDirectories(port.portData) && write(port.modem) && write(port.comPort) && write(port.mailer) &&
        write(port.portData)) {
        return true;
    }
    for (const DbFileId id : kPortFiles) Dos_DelFile(RecordFile(board, id, answers.port).path());
    return false;
}

}  // namespace

std::optional<int> Settings_NewPort(Application& app, const Board& board) {
    NewPortAnswers answers;
    while (answers.port < kSharedPortCount && PortExists(board, answers.port)) ++answers.port;
    // The form edits `answers` in place, so the check sees the number as typed. It is needed even
    // after the search above: that stops at the last port whether or not it is free. With ports 1
    // and 2 present, the form opens with 3.
    const auto check = [&] {
        return PortExists(board, answers.port) ? "Port " + std::to_string(answers.port) + " exists already."
                                               : Refusal();
    };
    if (!Form_Run(app, {"New port", Form_Pages(board, NewPortAnswers::Fields(), BytesOf(answers)), check})) {
        return std::nullopt;
    }
    if (MakePort(board, answers)) return answers.port;
    ShowError(app, "The port's files and directories cannot be made.");
    return std::nullopt;
}

// Asks, makes the board and then starts it up in this process, so that the setup can go on with
// port 1. Returns true only if all of this worked; the refusals and failures are shown here, so
// the caller need not report them.
bool Settings_NewBox(Application& app, Board& board) {
    if (board.port != 0 || Dos_DirExists(kDataDir)) {
        ShowError(app, "There is a board already. A new one needs an empty drive C:.");
        return false;
    }
    const GlobDataRec defaults = Install_GlobalDefaults();
    NewBoxAnswers answers{defaults.boxName, defaults.domains, defaults.location, defaults.sysopName};
    if (!Form_Run(app, {"New board", Form_Pages(board, NewBoxAnswers::Fields(), BytesOf(answers)),
                        [&] { return answers.Check(); }})) {
        return false;
    }
    ShowNote(app, Lang_SysText(kMakingBoardText));
    // A value in `reason` means failure. Without a drive C: the board goes below the current
    // directory.
    const auto reason = Install_MakeBoard(
        {platform::DriveRoot('C').value_or("."), answers.lines, answers.password.str(), {answers.Records()}});
    // Set before Init_Startup, which gets the board with its port and data directory filled in.
    board.port = 1;
    board.dataDir = kDataDir;
    // If making the board failed, startup is not tried. If startup itself fails there is no reason
    // to add, and the general text stands alone.
    if (reason || !Init_Startup(board, StartupMode::Tool)) {
        ShowError(app, Lang_SysText(kBoardNotMadeText) + '\n' + platform::Utf8ToCp437Lossy(reason.value_or("")));
        return false;
    }
    ShowNote(app, Lang_SysText(kBoardMadeText));
    return true;
}

}  // namespace vlm
