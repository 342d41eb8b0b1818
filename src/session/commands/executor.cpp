#include "session/commands/executor.h"

#include <optional>
#include <span>

#include "comm/modem/line_port.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/strings.h"
#include "session/commands/area_commands.h"
#include "session/commands/built_ins.h"
#include "session/doors/door.h"
#include "session/script/script.h"

namespace vlm {
namespace {

constexpr auto kUnknownNumber = TextId{24573};

constexpr int kMaxRestOfLine = 80;
constexpr std::string_view kLanguageScripts = "%S:";

bool IsBuiltIn(const CommandRec& command) {
    return command.kind != CommandKind::Script && command.kind != CommandKind::Door;
}

const BuiltIn* BuiltInOf(const CommandRec& command) {
    return IsBuiltIn(command) ? Cmd_BuiltIns().Find(command.number) : nullptr;
}

std::optional<CommandRec> LookUp(CommandCall& call) {
    return CmdDb_FindName(call.session.databases(), Script_NextToken(call.source).text);
}

std::string WithoutPasswords(std::string line) {
    constexpr std::string_view kKeyword = "/PWD:";
    for (auto place = line.find(kKeyword); place != std::string::npos; place = line.find(kKeyword, place)) {
        place += kKeyword.size();
        ScriptTextSource value(line.substr(place));
        const std::size_t length = Cmd_ReadWord(value).value_or("").size();
        line.replace(place, value.position(), length, '*');
    }
    return line;
}

void LogCommand(std::string line, bool secret) {
    if (secret) {
        // A number, unlike a word, needs no blank behind it.
        ScriptTextSource source(line);
        Script_NextToken(source);
        for (char& c : std::span(line).subspan(source.position())) c = c == ' ' ? c : '*';
    }
    Log_Write("Command: " + WithoutPasswords(line), 5, LogCategory::Bbs);
}

// Puts the command's own text in the place of the line, and gives the command that it names.
std::optional<CommandRec> Replace(CommandCall& call) {
    std::string line = Str_Upper(call.command.replacement);
    if (line.ends_with('@')) line += " " + Str_Left(Str_Trim(call.source.rest()), kMaxRestOfLine);
    call.source.SetText(line);
    return LookUp(call);
}

// The "@" of a replacement stays in the line, but it is no parameter of a built-in command.
void DropRestMarker(CommandCall& call) {
    const std::string_view replacement = call.typedCommand.replacement;
    if (!replacement.ends_with('@')) return;
    const std::size_t position = call.source.position();
    call.source.SetText(std::string(call.source.text()).replace(replacement.size() - 1, 1, " "));
    call.source.Seek(position);
}

bool RunScript(CommandCall& call) {
    std::string name = call.command.action.str();
    if (name.starts_with(kLanguageScripts)) name.replace(0, kLanguageScripts.size(), Lang_Record().scriptDir);
    const auto result = Script_Execute(call.session, name, ScriptValue(Str_Trim(call.source.rest())));
    return result && result->boolean();
}

bool RunDoor(CommandCall& call) {
    const CommandRec& door = call.command;
    const CommandLine line = Door_FillMacros(call.session, Dos_MapDrive(call.board(), Str_Upper(door.action)));
    call.terminal().SetScreenCleared(true);
    return static_cast<bool>(
        Swap_RunCommandFlags(call.board(), &call.session.line(), line, door.suspendPort, door.releaseInterrupt));
}

bool RunBuiltIn(CommandCall& call) {
    const BuiltIn* const builtIn = BuiltInOf(call.command);
    if (!builtIn) return Cmd_Refuse(kUnknownNumber);
    DropRestMarker(call);
    if (builtIn->range) return Cmd_RunOnEntries(call, *builtIn);
    return Cmd_ParseParams(call, builtIn->params) && builtIn->run(call);
}

}  // namespace

bool Cmd_Execute(Session& session, const CommandRequest& request) {
    const std::string typed = Str_Trim(Str_Upper(request.line));
    CommandCall call{session, request, ScriptTextSource(typed)};
    if (Cmd_AreaFollows(call)) return Cmd_SelectArea(call) && Cmd_EnterArea(call);

    std::optional<CommandRec> command = LookUp(call);
    if (!command) return Cmd_Refuse(kUnknownCommand);
    const BuiltIn* builtIn = BuiltInOf(*command);
    if (!(builtIn && builtIn->forEveryone) && !Cmd_Allowed(session, *command, &session.area())) {
        return Cmd_Refuse(kCommandNotAllowed);
    }

    call.command = *command;
    const bool replaced = !command->replacement.empty();
    if (replaced) command = Replace(call);
    builtIn = command ? BuiltInOf(*command) : nullptr;
    const bool secret = builtIn && builtIn->takesSecret;
    LogCommand(typed, secret);
    if (replaced) LogCommand(std::string(call.source.text()), secret);
    if (!command) return Cmd_Refuse(kUnknownCommand);

    call.typedCommand = call.command;
    call.command = *command;
    if (command->kind == CommandKind::Script) return RunScript(call);
    return command->kind == CommandKind::Door ? RunDoor(call) : RunBuiltIn(call);
}

}  // namespace vlm
