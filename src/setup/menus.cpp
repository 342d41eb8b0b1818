#include "setup/menus.h"

#include <algorithm>

#include "setup/commands.h"

namespace vlm {
namespace {

using namespace ui;

MenuItem Divider() { return {}; }

MenuItem TableMenu(std::string label, DbFileId file) {
    const TableCommands& commands = *std::ranges::find(Commands_Tables(), file, &TableCommands::file);
    return SubMenu(std::move(label), {{"~E~dit...", commands.edit},
                                      {"~N~ew...", commands.add},
                                      {"~C~opy...", commands.copy},
                                      {"~D~elete...", commands.remove}});
}

MenuItem TextMenu(std::string label, TextGroup group) {
    MenuItem menu{std::move(label)};
    for (const TextCommand& text : Commands_Texts()) {
        if (text.group == group) menu.items.push_back({std::string(text.fileName), text.command});
    }
    return menu;
}

MenuItem FileMenu() {
    return SubMenu("~F~ile", {
                                 {"~N~ew text", cmd::kNewText},
                                 {"~O~pen...", cmd::kOpenText, "F3", key::F(3)},
                                 {"~S~ave", cmd::kSave, "F2", key::F(2)},
                                 {"Save ~a~s...", cmd::kSaveAs},
                                 Divider(),
                                 {"Send a ~t~ext as mail...", cmd::kUploadText},
                                 {"Send a ~f~ile as mail...", cmd::kUploadFile},
                                 Divider(),
                                 {"~C~hange directory...", cmd::kChangeDirectory},
                                 {"S~h~ell", cmd::kShell},
                                 {"E~x~it", cmd::kQuit, "Alt-X"},
                             });
}

MenuItem EditMenu() {
    return SubMenu("~E~dit", {
                                 {"~U~ndo", cmd::kUndo, "Ctrl-Z", key::Ctrl('Z')},
                                 {"Cu~t~", cmd::kCut, "Ctrl-X", key::Ctrl('X')},
                                 {"~C~opy", cmd::kCopy, "Ctrl-C", key::Ctrl('C')},
                                 {"~P~aste", cmd::kPaste, "Ctrl-V", key::Ctrl('V')},
                                 Divider(),
                                 {"~S~how clipboard", cmd::kClipboard},
                             });
}

MenuItem BoardMenu() {
    return SubMenu("~B~oard", {
                                  {"~S~ettings...", cmd::kGlobalSettings},
                                  {"~C~ommands", cmd::kCommandList},
                                  {"~E~vents", cmd::kEventList},
                                  Divider(),
                                  TableMenu("~A~rchivers", DbFileId::Packer),
                                  TableMenu("Transfer ~p~rotocols", DbFileId::Transfer),
                                  TableMenu("~D~oors", DbFileId::Door),
                                  TableMenu("~L~anguages", DbFileId::Language),
                                  {"Cha~r~acter sets...", cmd::kCharsets},
                                  {"C~h~at channels...", cmd::kChannels},
                                  {"~F~unction keys...", cmd::kFunctionKeys},
                                  Divider(),
                                  {"~N~ew board...", cmd::kNewBox},
                              });
}

MenuItem PortMenu(int port) {
    return SubMenu("P~o~rt " + std::to_string(port), {
                                                         {"C~h~oose port...", cmd::kChoosePort, "Alt-P"},
                                                         {"~N~ew port...", cmd::kNewPort},
                                                         Divider(),
                                                         {"~S~ettings...", cmd::kPortSettings},
                                                         {"C~a~llers and mailer...", cmd::kMailer},
                                                         {"~B~oard directories...", cmd::kBoardDirectories},
                                                         {"Mail and ~w~orking directories...", cmd::kMailDirectories},
                                                         {"Ma~k~e missing directories", cmd::kMakeDirectories},
                                                         {"E~x~ternal commands...", cmd::kPortCommands},
                                                         {"~D~rives...", cmd::kPortDrives},
                                                         Divider(),
                                                         {"~L~ine and modem...", cmd::kPortAndModem},
                                                         {"Serial ~p~ort...", cmd::kComPort},
                                                         {"~M~odem...", cmd::kModem},
                                                         {"~C~onnect strings...", cmd::kConnectStrings},
                                                         {"Special ~r~esults...", cmd::kSpecialResults},
                                                         TableMenu("~I~SDN rules", DbFileId::IsdnExt),
                                                     });
}

MenuItem AreaMenu() {
    MenuItem cdRoms = TableMenu("~C~D-ROMs", DbFileId::CdRom);
    cdRoms.items.insert(cdRoms.items.end(),
                        {Divider(), {"~A~ctivate...", cmd::kActivateCd}, {"Deacti~v~ate...", cmd::kDeactivateCd}});
    return SubMenu("~A~reas", {
                                  {"~L~ist", cmd::kAreaList, "F7"},
                                  {"~N~ew...", cmd::kNewArea},
                                  {"~E~dit...", cmd::kEditArea},
                                  {"~D~elete...", cmd::kDeleteArea},
                                  Divider(),
                                  TableMenu("~T~emplates", DbFileId::AreaTemplate),
                                  cdRoms,
                                  {"Names of flags ~1~-64...", cmd::kLowAreaFlags},
                                  {"Names of flags ~6~5-128...", cmd::kHighAreaFlags},
                              });
}

MenuItem UserMenu() {
    return SubMenu("~U~sers", {
                                  {"~L~ist", cmd::kUserList, "F8"},
                                  {"~N~ew...", cmd::kNewUser},
                                  {"~E~dit...", cmd::kEditUser},
                                  {"~D~elete...", cmd::kDeleteUser},
                                  {"Transfer t~o~tals", cmd::kTotalsList},
                                  Divider(),
                                  TableMenu("~T~emplates", DbFileId::UserTemplate),
                                  TableMenu("T~i~me limits", DbFileId::UserTime),
                                  TableMenu("~R~atios", DbFileId::UserRatio),
                                  TableMenu("~P~rices", DbFileId::UserCost),
                                  TableMenu("~M~ail expiry", DbFileId::UserCrunch),
                                  {"Names of flags ~1~-64...", cmd::kLowUserFlags},
                                  {"Names of flags ~6~5-128...", cmd::kHighUserFlags},
                              });
}

MenuItem NetMenu() {
    return SubMenu("~N~et", {
                                {"~L~ist of systems", cmd::kSystemList, "F9"},
                                {"~N~ew system...", cmd::kNewSystem},
                                {"New system from a ~u~ser...", cmd::kSystemFromUser},
                                {"~E~dit system...", cmd::kEditSystem},
                                {"~D~elete system...", cmd::kDeleteSystem},
                                Divider(),
                                TableMenu("~T~emplates", DbFileId::SystemTemplate),
                                TableMenu("~P~rices", DbFileId::SysCost),
                                TableMenu("E~x~ternal calls", DbFileId::ExtCall),
                                {"Telephone t~a~riffs", cmd::kTariffList},
                                Divider(),
                                {"~R~outing...", cmd::kNetSorting},
                                {"D~o~mains...", cmd::kDomains},
                                {"~M~essage ids...", cmd::kMessageIds},
                            });
}

MenuItem TextsMenu() {
    return SubMenu("~T~exts", {
                                  TextMenu("~C~onfiguration files", TextGroup::Configuration),
                                  TextMenu("~A~nswers of MAPS", TextGroup::MapAnswers),
                                  TextMenu("~E~rrors of MAPS", TextGroup::MapErrors),
                                  TextMenu("~F~ile server", TextGroup::FileServer),
                                  TextMenu("~R~eturned mail", TextGroup::Refusals),
                                  TextMenu("~H~eader faults", TextGroup::HeaderFaults),
                              });
}

MenuItem WindowMenu() {
    return SubMenu("~W~indow", {
                                   {"~N~ext", cmd::kNext, "F6", key::F(6)},
                                   {"~Z~oom", cmd::kZoom, "F5", key::F(5)},
                                   {"~M~ove or resize", cmd::kMove, "Ctrl-F5", key::kCtrlF5},
                                   {"~C~lose", cmd::kClose, "Esc"},
                                   {"~T~ile", cmd::kTile},
                                   {"C~a~scade", cmd::kCascade},
                                   Divider(),
                                   {"~S~ave desktop", cmd::kSaveDesktop},
                                   {"~R~estore desktop", cmd::kLoadDesktop},
                                   Divider(),
                                   {"C~o~lours...", cmd::kColors},
                                   {"Mo~u~se...", cmd::kMouse},
                                   {"~2~5 or 50 rows", cmd::kSmallFont},
                                   {"~L~anguage...", cmd::kLanguage},
                               });
}

}  // namespace

std::vector<MenuItem> Setup_Menus(int editPort) {
    return {FileMenu(),   EditMenu(),
            BoardMenu(),  PortMenu(editPort),
            AreaMenu(),   UserMenu(),
            NetMenu(),    TextsMenu(),
            WindowMenu(), SubMenu("~H~elp", {{"~I~ndex", cmd::kHelpIndex, "Shift-F1"}, {"~A~bout...", cmd::kAbout}})};
}

std::vector<StatusItem> Setup_StatusItems() {
    return {
        {"~Alt-X~ Ende", key::Alt('X'), cmd::kQuit},
        {"~F1~ Hilfe", key::F(1), cmd::kHelp},
        {"~Alt-P~ Port wechseln", key::Alt('P'), cmd::kChoosePort},
        {"~F7~ Brett", key::F(7), cmd::kAreaList},
        {"~F8~ User", key::F(8), cmd::kUserList},
        {"~F9~ System", key::F(9), cmd::kSystemList},
        {"~F10~ Menu", key::F(10), cmd::kMenu},
    };
}

}  // namespace vlm
