// The commands about the call itself: logging in and off, settings, help, doors and automation.
#include <string>
#include <string_view>

#include "boardui/common/pager.h"
#include "boardui/help/hyper_text.h"
#include "boardui/settings/user_settings.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/commands/built_ins.h"
#include "session/commands/command_list.h"
#include "session/doors/door.h"
#include "session/login/login.h"

namespace vlm {
namespace {

constexpr auto kNoHelp = TextId{26200};

// Lets a command number exist and succeed without any effect.
bool Nothing(CommandCall&) { return true; }

bool Login(CommandCall& call) {
    const CommandParams& params = call.params;
    // The old session must end before the new login starts. KeepLine holds the connection, which
    // the login goes on using.
    Session_Logoff(call.session, LogoffKind::KeepLine);
    // The remainder drops the date, and the division gives minutes since midnight: 01:30 is 5400
    // seconds and becomes 90.
    return Session_Login(call.session, {params.user, params.password, params.time % kSecsPerDay / kSecsPerMinute});
}

bool Logoff(CommandCall& call) {
    Session_Logoff(call.session, LogoffKind::HangUp);
    return true;
}

// One function serves many commands, told apart by their number. The switch is empty when the line
// had neither an on nor an off word.
bool SetFlag(CommandCall& call) { return UserCmd_SetFlag(call.ui(), call.command.number, call.params.on, call.row()); }

bool SetValue(CommandCall& call) {
    return UserCmd_SetValue(call.ui(), call.command.number, call.params.word(), call.row());
}

// A number of 0 makes Door_Start ask the caller for one.
bool Door(CommandCall& call) { return Door_Start(call.session, Str_TextToLong(call.params.word()), call.row()); }

bool ListCommands(CommandCall& call) {
    Cmd_ListAllowed(call.session, 0);
    return true;
}

bool ShowManual(CommandCall& call) {
    constexpr int kTopRow = 2;
    const std::string& name = call.params.fileMask;
    // Checked before the name is joined to helpDir. Without /F: the name is still the default
    // "*.*".
    if (!Dos_IsValidName(name)) return Cmd_Refuse(kNoHelp, name);
    return HyperText_Show(call.terminal(), Lang_Record().helpDir.str() + name, call.params.subject, kTopRow,
                          call.row());
}

bool ExplainCommand(CommandCall& call) {
    const auto command = CmdDb_FindName(call.databases(), call.params.word());
    if (!command) return Cmd_Refuse(kUnknownCommand);
    // Help is given only for commands that this caller may use in the current area.
    if (!Cmd_Allowed(call.session, *command, &call.session.area())) return Cmd_Refuse(kCommandNotAllowed);
    // The directory of the language comes first, so its text wins over one of the same name in the
    // port's text directory.
    for (const std::string& directory : {Lang_Record().helpDir.str(), call.board().portData.textDir.str()}) {
        const std::string path = directory + command->helpFile.str();
        // With an empty helpFile the path would be just the directory, so that case must be
        // skipped as well.
        if (command->helpFile.empty() || !Dos_FileExists(path)) continue;
        Pager_ShowTextFile(call.terminal(), path);
        return true;
    }
    return Cmd_Refuse(kNoHelp, command->word);
}

bool CommandFile(CommandCall& call) {
    // A copy, so that the call's own request keeps its line.
    CommandRequest request = call.request;
    request.line = call.source.text();
    // The command is registered without rules, so its line is still unread and the file name is
    // taken off here.
    return Cmd_RunCommandFile(call.session, request, Cmd_ReadWord(call.source).value_or(""));
}

// "#" and three digits stand for the character of that code.
bool TypeKeys(CommandCall& call) {
    constexpr std::size_t kCodeLength = 3;
    const std::string word = call.params.word();
    std::string keys;
    for (std::size_t index = 0; index < word.size(); ++index) {
        const bool isCode = word[index] == '#';
        // For "A#013B" the '#' is at 1, "013" becomes character 13, and the index moves to 4 and
        // then, by the loop, to 5, the B. A '#' at the very end is within bounds too: substr may
        // start at size() and gives an empty text.
        keys += isCode ? static_cast<char>(Str_TextToLong(word.substr(index + 1, kCodeLength))) : word[index];
        if (isCode) index += kCodeLength;
    }
    call.terminal().StuffKeys(keys);
    return true;
}

}  // namespace

// SetFlag and SetValue get their meaning from the command number, so a number added to their lists
// must also be known to UserCmd_SetFlag or UserCmd_SetValue.
void Cmd_AddSessionCommands(BuiltInTable& table) {
    using namespace keyword;
    table.Add({210}, {Logoff});
    table.Add({220, 420}, {Nothing});
    table.Add({340}, {Door, ParamRules{kWords}});
    table.Add({440, 460, 470, 530, 580, 600, 610, 620, 970, 980, 990, 1000, 1010, 1020, 1070},
              {SetFlag, ParamRules{kSwitch}});
    table.Add({450, 480, 490, 500, 510, 520, 560, 570, 590, 950}, {SetValue, ParamRules{kWords}});
    // The same function as above, but the entry is marked because the word typed here is a secret.
    table.Add({540}, {.run = SetValue, .params = ParamRules{kWords}, .takesSecret = true});
    // kTime is here for the minutes that Login passes on.
    table.Add({550}, {Login, ParamRules{kUser | kPassword | kTime}});
    table.Add({910}, {ListCommands});
    table.Add({1030}, {ShowManual, ParamRules{kFile | kSubject}});
    table.Add({1040}, {ExplainCommand, ParamRules{kWords}});
    // Rules here would let Cmd_ParseParams use up the file name before CommandFile reads it.
    table.Add({1050}, {CommandFile});
    table.Add({1060}, {TypeKeys, ParamRules{kWords}});
}

}  // namespace vlm
