#include "session/box_options.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "foundation/records/board.h"
#include "foundation/startup/arg_list.h"
#include "foundation/startup/startup.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/process.h"
#include "session/doors/drop_files.h"

namespace vlm {
namespace {

constexpr int kMaxArgument = 80;
constexpr int kMaxCommandText = 120;

// The option may stand anywhere in the argument, but its value is cut as if it stood at the start.
std::optional<std::string> ValueOf(std::string_view argument, std::string_view option, int length) {
    if (!Str_Contains(argument, option)) return std::nullopt;
    return Str_Copy(argument, static_cast<int>(option.size()) + 1, length);
}

void Take(std::string_view argument, BoxOptions& options) {
    if (argument == "/VLMINFO") options.fromDoorFile = true;
    if (argument == "/NOLOCALRIP" || argument == "/NR") options.localRip = false;
    if (argument == "/EXECDATA") options.resume = options.online = true;
    if (argument == "/ONLINE") options.online = true;
    if (argument == "/NOMODEM" || argument == "/NM") options.noModem = true;
    if (const auto value = ValueOf(argument, "/BPS:", 6)) options.line.portSpeed = Str_TextToLong(*value);
    if (const auto value = ValueOf(argument, "/COM:", 1)) options.line.comNumber = Str_TextToLong(*value);
    if (const auto value = ValueOf(argument, "/REALBPS:", 6)) options.line.connectSpeed = Str_TextToLong(*value);
    if (const auto value = ValueOf(argument, "/MAXTIME:", 5)) options.maxMinutes = Str_TextToLong(*value);
    if (const auto value = ValueOf(argument, "/PWD:", 20)) options.password = *value;
    if (const auto value = ValueOf(argument, "/GCPWD:", 20)) options.consolePassword = *value;
    if (const auto value = ValueOf(argument, "/USER:", 40)) options.userName = *value;
}

std::string Masked(const std::string& argument) {
    for (const std::string_view option : kSecretBoxOptions) {
        if (const auto value = ValueOf(argument, option, 20)) return std::string(option).append(value->size(), '*');
    }
    return argument;
}

}  // namespace

BoxOptions Box_ReadOptions(std::span<const std::string> arguments) {
    BoxOptions options{.commandText = platform::ProgramPath()};
    for (ArgList list({arguments.begin(), arguments.end()}); list.More();) {
        const std::string argument = Str_Left(Str_Upper(list.Next()), kMaxArgument);
        Take(argument, options);
        options.commandText = Str_Left(options.commandText + " " + Masked(argument), kMaxCommandText);
    }
    options.maxMinutes = std::min(options.maxMinutes, BoxOptions::kWholeDay);
    options.dropSession = !platform::GetEnv(kDropSessionVariable).empty();
    platform::SetEnv(kDropSessionVariable, "");
    return options;
}

void Box_ShowHelp() {
    Init_ShowHelp();
    Init_ShowTexts(TextId{34203}, TextId{34218});
    Init_ShowLine();
    Init_ShowTexts(TextId{34221}, TextId{34227});
    Init_ShowLine();
    Init_ShowTexts(TextId{34230}, TextId{34236});
}

void Box_ReadDoorFile(const Board& board, BoxOptions& options) {
    const DoorCaller caller = Door_ReadVlminfo(board).value_or(DoorCaller{.minutesLeft = BoxOptions::kWholeDay});
    options.userName = caller.userName;
    options.noModem = caller.local;
    options.line = {caller.connectSpeed, caller.portSpeed, caller.comNumber};
    if (options.maxMinutes == BoxOptions::kWholeDay) {
        options.maxMinutes = std::min(caller.minutesLeft, BoxOptions::kWholeDay);
    }
}

bool Box_ConsoleOnly(const Board& board, const BoxOptions& options) {
    const bool lifted = board.portData.consoleException && !options.consolePassword.empty() &&
                        board.globData.consolePassword == options.consolePassword;
    return board.globData.localConsoleOnly && !lifted;
}

std::string Box_ScriptArguments(const BoxOptions& options) {
    // The blank of a real name would end the word; the log-in command puts it back.
    std::string name = options.userName;
    if (const auto blank = Str_Search(name, " ")) name[*blank] = '^';
    return Str_Trim(Str_BoolText(options.resume) + " " + Date_SecsToTimeText(options.maxMinutes * kSecsPerMinute) +
                    " " + name + " " + options.password);
}

}  // namespace vlm
