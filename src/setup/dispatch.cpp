// What each command of the setup does.
#include <algorithm>
#include <utility>

#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/startup/runner.h"
#include "foundation/startup/startup.h"
#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "setup/commands.h"
#include "setup/desktop_file.h"
#include "setup/forms/list_window.h"
#include "setup/forms/settings_forms.h"
#include "setup/forms/table_dialog.h"
#include "setup/forms/upload.h"
#include "setup/menus.h"
#include "setup/setup_app.h"
#include "setup/ui/dialogs.h"
#include "setup/ui/text_editor.h"

namespace vlm {
namespace {

using namespace ui;

constexpr TextId kNoWindowText{36203};
constexpr TextId kShellText{36242};
constexpr TextId kInstalledText{36254};
constexpr TextId kNextStepsText{36257};

constexpr int kSmallFontBit = 0x100;
constexpr int kListWidth = 62;
constexpr int kListHeight = 10;
// OpenList shifts each new list by one cell and starts again at the first place after this many.
constexpr int kListPlaces = 8;

// Brings the first editor that `matches` to the front.
template <typename Matches>
bool RaiseEditor(Application& app, Matches matches) {
    // Returning right after the match matters: raising a window may change the order of the list
    // being walked here.
    for (const auto& window : app.windows()) {
        const auto* editor = dynamic_cast<const EditorWindow*>(window.get());
        if (editor == nullptr || !matches(*editor)) continue;
        app.BringToFront(*editor);
        return true;
    }
    return false;
}

}  // namespace

// Builds the table that Dispatch looks commands up in. The handlers hold `this`, so the table must
// not outlive the application object. They read members such as editPort_ when they run, not when
// the table is built.
SetupApp::Actions SetupApp::MakeActions() {
    Actions actions{
        {cmd::kNewBox, [this] { NewBox(); }},
        {cmd::kPortAndModem, [this] { SetUpPortAndModem(); }},
    };
    // An installation knows just the two commands above; Dispatch ignores the others in this mode.
    if (options_.installMode) return actions;

    actions.insert({
        {cmd::kNewText, [this] { OpenEditor(""); }},
        {cmd::kOpenText,
         [this] {
             if (const auto path = AskFileName(*this, "Open file", "~O~pen")) OpenEditor(*path);
         }},
        {cmd::kLanguage, [this] { ChooseLanguage(); }},
        {cmd::kClipboard, [this] { ShowClipboard(); }},
        {cmd::kMouse, [this] { MouseDialog(*this); }},
        {cmd::kColors, [this] { ColorDialog(*this); }},
        {cmd::kSaveDesktop, [this] { Desktop_Save(*this); }},
        {cmd::kLoadDesktop, [this] { Desktop_Load(*this, board_); }},
        {cmd::kAbout, [this] { ShowAbout(); }},
        {cmd::kChangeDirectory, [this] { ChangeDirectoryDialog(*this); }},
        // The status line must stay on the screen.
        {cmd::kSmallFont,
         [this] {
             // XOR flips the one bit, so the same command switches both ways: mode 0x003 becomes
             // 0x103, and 0x103 becomes 0x003 again.
             if (Scr_ModeFits(videoMode_ ^ kSmallFontBit)) SetVideoMode(videoMode_ ^ kSmallFontBit);
         }},
        {cmd::kShell, [this] { RunShell(); }},
        {cmd::kUploadText, [this] { Setup_UploadTextFile(*this, board_, "", true); }},
        {cmd::kUploadFile, [this] { Setup_UploadTextFile(*this, board_, "", true); }},
        {cmd::kChoosePort, [this] { ChoosePort(); }},
        {cmd::kNewPort, [this] { NewPort(); }},
        {cmd::kMakeDirectories, [this] { Settings_MakeDirectories(*this, board_, editPort_); }},
    });
    // The handlers keep references to the entries, so the table behind Commands_Texts must live as
    // long as the actions. The directory is read when the command runs, so a changed setting
    // counts at once. Directory and file name are joined without a separator; the directory has to
    // end with its own.
    for (const TextCommand& text : Commands_Texts()) {
        actions[text.command] = [this, &text] {
            const PortDataRec& port = board_.portData;
            OpenEditor(
                (text.group == TextGroup::Configuration ? port.configDir : port.textDir).str().append(text.fileName));
        };
    }
    AddStoreActions(actions);
    AddTableActions(actions);
    return actions;
}

// The two helpers are local and may capture by reference, but the handlers they store run later,
// so these take `this` and the id by value. A StoreEditor is made afresh for each command and
// carries no state from one to the next.
void SetupApp::AddStoreActions(Actions& actions) {
    const auto listed = [&](StoreId id, CommandCode list) { actions[list] = [this, id] { OpenList(id); }; };
    const auto named = [&](StoreId id, CommandCode add, CommandCode edit, CommandCode remove) {
        actions[add] = [this, id] { StoreEditor(*this, board_, id).Add(); };
        actions[edit] = [this, id] { StoreEditor(*this, board_, id).EditByName(); };
        actions[remove] = [this, id] { StoreEditor(*this, board_, id).DeleteByName(); };
    };
    listed(StoreId::Areas, cmd::kAreaList);
    listed(StoreId::Users, cmd::kUserList);
    listed(StoreId::Systems, cmd::kSystemList);
    listed(StoreId::Commands, cmd::kCommandList);
    listed(StoreId::Events, cmd::kEventList);
    listed(StoreId::Tariffs, cmd::kTariffList);
    listed(StoreId::XferTotals, cmd::kTotalsList);
    named(StoreId::Areas, cmd::kNewArea, cmd::kEditArea, cmd::kDeleteArea);
    named(StoreId::Users, cmd::kNewUser, cmd::kEditUser, cmd::kDeleteUser);
    named(StoreId::Systems, cmd::kNewSystem, cmd::kEditSystem, cmd::kDeleteSystem);
    actions[cmd::kSystemFromUser] = [this] { Store_SystemFromUser(*this, board_); };
}

void SetupApp::AddTableActions(Actions& actions) {
    for (const TableCommands& table : Commands_Tables()) {
        // PortOf is called inside the handler, so a table command works on the port that is
        // current when the command is given. The entry is held by reference and must outlive the
        // actions.
        const auto doing = [&](TableAction action) {
            return [this, &table, action] { Table_Work(*this, board_, table.file, PortOf(table), action); };
        };
        actions[table.add] = doing(TableAction::Add);
        actions[table.edit] = doing(TableAction::Edit);
        actions[table.copy] = doing(TableAction::Copy);
        actions[table.remove] = doing(TableAction::Delete);
    }
    // These tables belong to no port, hence the fixed 0, and open straight in the edit action.
    const auto listing = [this](DbFileId file) {
        return [this, file] { Table_Work(*this, board_, file, 0, TableAction::Edit); };
    };
    actions[cmd::kCharsets] = listing(DbFileId::Charset);
    actions[cmd::kChannels] = listing(DbFileId::ChatChannel);
    actions[cmd::kFunctionKeys] = listing(DbFileId::FunctionKey);
    actions[cmd::kActivateCd] = [this] { Table_SwitchCdRom(*this, board_, true); };
    actions[cmd::kDeactivateCd] = [this] { Table_SwitchCdRom(*this, board_, false); };
}

// The table goes first. A command it lacks is passed on to Settings_Edit, which gets the code
// itself to tell the forms apart. That is why a new settings form needs no entry here, while an
// entry would hide the form with the same code.
void SetupApp::Dispatch(CommandCode command) {
    if (const auto action = actions_.find(command); action != actions_.end()) {
        action->second();
    } else if (!options_.installMode) {
        Settings_Edit(*this, board_, editPort_, command);
    }
    refreshDone_ = false;
}

// Gives the port number for a table's record file. ChosenPort may yield 0, because ChoosePort
// keeps a 0 in choosePort_; editPort_ serves the remaining owners.
int SetupApp::PortOf(const TableCommands& table) const {
    if (table.owner == TableOwner::Board) return 0;
    return table.owner == TableOwner::ChosenPort ? choosePort_ : editPort_;
}

// Both must change together, as the menus are built for the port being edited. The menus start at
// port 1, so port 0 gets those of port 1 while editPort_ stays 0.
void SetupApp::SetEditPort(int port) {
    editPort_ = port;
    menuBar().SetMenus(Setup_Menus(std::max(port, 1)));
}

// No value means cancelled, and 0 is a valid answer. With the setup on port 2, choosing 0 sets
// choosePort_ to 0 but edits port 2; choosing 3 sets both to 3.
void SetupApp::ChoosePort() {
    const auto port = Settings_ChoosePort(*this, board_, choosePort_);
    if (!port) return;
    choosePort_ = *port;
    SetEditPort(*port != 0 ? *port : board_.port);
}

// Cancelling and picking nothing both end up as 0 and change nothing. The running program takes
// the new number even when it cannot be stored.
void SetupApp::ChooseLanguage() {
    const int number = Table_Pick(*this, board_, DbFileId::Language, "Language", options_.languageNumber).value_or(0);
    if (number == 0) return;
    options_.languageNumber = number;
    if (!Setup_WriteLanguage(number)) ShowError(*this, "The choice cannot be stored.");
}

// newBox_ stays set until SetUpPortAndModem has run, which then ends the setup. A failed or
// cancelled attempt quits in install mode, where nothing else can be done.
void SetupApp::NewBox() {
    newBox_ = Settings_NewBox(*this, board_);
    if (newBox_) {
        SetEditPort(board_.port);
        PutCommand(cmd::kPortAndModem);
    } else if (options_.installMode) {
        PutCommand(cmd::kQuit);
    }
}

void SetupApp::NewPort() {
    const auto port = Settings_NewPort(*this, board_);
    if (!port) return;
    SetEditPort(*port);
    PutCommand(cmd::kPortAndModem);
}

void SetupApp::SetUpPortAndModem() {
    Settings_EditPortAndModem(*this, board_, editPort_);
    // Reads the flag and clears it in one go, so the closing notes and the quit follow just the
    // first visit after a new board.
    if (!std::exchange(newBox_, false)) return;
    ShowNote(*this, Lang_SysText(kInstalledText));
    ShowNote(*this, Lang_SysText(kNextStepsText));
    PutCommand(cmd::kQuit);
}

void SetupApp::OpenList(StoreId id) {
    // The first list gets offset 0 and number 1, the ninth offset 0 again but number 9. A list
    // that fails to open has used up its number too.
    const int offset = windowCount_++ % kListPlaces;
    auto window = ListWindow::Open(*this, board_, id, {offset, DesktopArea().y + offset, kListWidth, kListHeight});
    if (!window) return ShowError(*this, Lang_SysText(kNoWindowText));
    window->SetNumber(windowCount_);
    Insert(std::move(window));
}

void SetupApp::OpenEditor(const std::string& path) {
    // Two windows on one file would overwrite each other's changes.
    const auto sameFile = [&](const EditorWindow& editor) { return Str_EqualNoCase(editor.path(), path); };
    // An empty path stands for a new text, and several of those may be open side by side.
    if (!path.empty() && RaiseEditor(*this, sameFile)) return;
    if (auto window = EditorWindow::Open(*this, path)) Insert(std::move(window));
}

void SetupApp::ShowClipboard() {
    if (!RaiseEditor(*this, [](const EditorWindow& editor) { return editor.isClipboard(); })) {
        Insert(EditorWindow::OnClipboard(*this));
    }
}

void SetupApp::ShowAbout() {
    ShowNote(*this, "Velmora Setup " + std::string(kVersionText) + "\n\nBoard: " + board_.globData.boxName.str() +
                        " in " + board_.dataDir + "\nRuns on port " + std::to_string(board_.port) + " as " +
                        options_.commandLine);
}

void SetupApp::RunShell() {
    if (remote_) return;
    platform::Console& console = platform::TheConsole();
    console.EnableMouse(false);
    console.Resize(console.columns(), console.rows());
    Init_ShowLine(Lang_SysText(kShellText));
    Init_ShowLine();
    Dos_SwapExec(board_);
    console.EnableMouse(true);
}

}  // namespace vlm
