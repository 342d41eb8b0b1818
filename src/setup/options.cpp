/*
 * Turns the command line into a SetupOptions record and keeps the language number in the program's
 * .INI file. The arguments are read one after another into the same record, so a later one
 * overrides an earlier one, and the command line that the program keeps is rebuilt in the same
 * loop. Values are taken from fixed places and cut to fixed lengths.
 */
#include "setup/options.h"

#include <algorithm>
#include <optional>

#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/process.h"
#include "setup/helpers.h"

namespace vlm {
namespace {

constexpr int kFewestLines = 23;
constexpr int kMostLines = 60;
constexpr int kHighestLanguage = 255;
constexpr int kLanguageDigits = 12;
constexpr std::string_view kPasswordKey = kSecretSetupOptions[0];

// The value stands where it would if the key began the argument.
std::optional<std::string> ValueOf(std::string_view argument, std::string_view key, int length) {
    if (!Str_Contains(argument, key)) return std::nullopt;
    // What exceeds `length` is dropped: "/COM:23" with length 1 gives "2", and "/BPS:1152009" with
    // length 6 gives "115200".
    return Str_Copy(argument, static_cast<int>(key.size()) + 1, length);
}

// The argument must come in capitals, because the keys are compared as they are written here; that
// is why the password ends up in capitals too.
void ReadOption(std::string_view argument, SetupOptions& options) {
    if (const auto text = ValueOf(argument, kPasswordKey, 30)) options.password = *text;
    if (const auto text = ValueOf(argument, "/BPS:", 6)) options.bps = Str_TextToLong(*text);
    if (const auto text = ValueOf(argument, "/COM:", 1)) options.com = Str_TextToLong(*text);
    if (const auto text = ValueOf(argument, "/UPDTICS:", 3)) options.updateTicks = Str_TextToLong(*text);
    if (const auto text = ValueOf(argument, "/LINES:", 2)) {
        options.lines = std::clamp(Str_TextToLong(*text), kFewestLines, kMostLines);
    }
    if (const auto text = ValueOf(argument, "/VMODE:", 2)) options.videoMode = std::max(Str_TextToLong(*text), 0);
    if (argument == "/USEMODEM") options.localRun = false;
    if (argument == "/USEAVT") options.avatar = true;
    if (argument == "/USEMONO") options.mono = true;
    if (argument == "/NODROP") options.drop = false;
    if (argument == "/FISH") options.pattern = PatternKind::Fish;
    if (argument == "/VLMLOGO") options.pattern = PatternKind::Logo;
    if (argument == "/CLEAN") options.pattern = PatternKind::Clean;
}

}  // namespace

SetupOptions Setup_ReadOptions(std::span<const std::string> arguments) {
    SetupOptions options{.commandLine = platform::ProgramPath()};
    // Only the first argument can choose installation mode. Further on, "/INSTALL" matches nothing
    // in ReadOption and just stays in the command line.
    if (!arguments.empty() && arguments.front().starts_with("/INSTALL")) {
        options.installMode = true;
        options.pattern = PatternKind::Install;
        return options;
    }
    for (const std::string& argument : arguments) {
        ReadOption(Str_Upper(argument), options);
        // The whole argument gives way to the mask, in whatever case its key was typed; the others
        // keep their own spelling.
        options.commandLine += ' ' + (Str_ContainsNoCase(argument, kPasswordKey) ? "/PWD:***" : argument);
    }
    options.commandLine = Str_Left(options.commandLine, kMaxText);
    return options;
}

int Setup_ReadLanguage() {
    const std::string path = ProgramFile("INI");
    if (!Dos_FileExists(path)) return 0;
    const int number = Str_TextToLong(Str_Left(OpenTextFile(path).ReadLine().value_or(""), kLanguageDigits));
    // A number out of range counts as 0, which SetupOptions takes as not chosen yet: 255 is kept,
    // 256 becomes 0.
    return number >= 0 && number <= kHighestLanguage ? number : 0;
}

bool Setup_WriteLanguage(int number) { return WriteProgramFile("INI", std::to_string(number) + "\r\n"); }

}  // namespace vlm
