/*
 * Turns the mailer's command line into MailerOptions and prints the help. Mailer_ReadOptions hands
 * each argument in capitals to ReadOption, which sets the fields it knows and leaves the others at
 * their defaults. Of two arguments for the same field, the later one wins.
 */
#include "mailer/options.h"

#include <utility>

#include "foundation/startup/arg_list.h"
#include "foundation/startup/startup.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/process.h"

namespace vlm {
namespace {

// The first and the last text of each paragraph.
constexpr std::pair<TextId, TextId> kHelp[] = {
    {TextId{33542}, TextId{33566}}, {TextId{33569}, TextId{33575}}, {TextId{33578}, TextId{33581}},
    {TextId{33584}, TextId{33590}}, {TextId{33593}, TextId{33599}},
};

void ReadOption(const std::string& argument, MailerOptions& options) {
    NetcallOptions& netcall = options.netcall;
    if (argument == "/CALLER") options.calling = true;
    if (argument == "/CALLED") options.answering = true;
    if (argument == "/NORMAL") netcall.pollKind = PollKind::Mail;
    if (argument == "/DIRECT") netcall.pollKind = PollKind::DirectMail;
    if (argument == "/EIL") netcall.pollKind = PollKind::ExpressMail;

    // /TRYS:5 splits into /TRYS: and 5. Without a colon find gives npos, adding 1 wraps it to 0,
    // and the empty key matches none of the names below.
    const std::string key = argument.substr(0, argument.find(':') + 1);
    const std::string value = argument.substr(key.size());
    // Characters past the limit are dropped, not refused: /TRYS:1234 is read as 123.
    const auto number = [&value](int digits) { return Str_TextToLong(Str_Left(value, digits)); };
    if (key == "/SYSTEM:") netcall.system = Str_Left(value, 64);
    if (key == "/USERNAME:") options.loginName = Str_Left(value, 8);
    if (key == "/POLL:") netcall.phoneMask = static_cast<std::uint8_t>(Flags_FromText(Str_Left(value, 8)));
    if (key == "/DELAY:") netcall.delaySeconds = number(3);
    if (key == "/TRYS:") netcall.tries = number(3);
    if (key == "/BAD:") netcall.mostFailures = number(3);
    if (key == "/BPS:") options.line.portSpeed = number(6);
    if (key == "/REALBPS:") options.line.connectSpeed = number(6);
    if (key == "/COM:") options.line.comNumber = number(1);
}

}  // namespace

MailerOptions Mailer_ReadOptions(const std::vector<std::string>& arguments) {
    MailerOptions options{.commandLine = platform::ProgramPath()};
    for (ArgList list(arguments); list.More();) {
        const std::string argument = list.Next();
        // The log gets the argument as it was typed; only ReadOption sees it in capitals.
        options.commandLine += ' ' + argument;
        ReadOption(Str_Upper(argument), options);
    }
    return options;
}

void Mailer_ShowHelp() {
    Init_ShowHelp();
    for (const auto& [first, last] : kHelp) {
        // Sets the paragraphs apart. The first one is known by its first text, so the first texts
        // must differ.
        if (first != kHelp[0].first) Init_ShowLine();
        Init_ShowTexts(first, last);
    }
}

}  // namespace vlm
