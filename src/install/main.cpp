// mkboard [--ports N] [--with FILE]... DIR
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/util/numbers.h"
#include "install/make_board.h"
#include "platform/process.h"
#include "platform/secret.h"

namespace {

using namespace vlm;

// Printed to standard output for --help, and to standard error after wrong arguments.
constexpr std::string_view kUsage =
    "usage: mkboard [--ports N] [--with FILE]... DIR\n"
    "Makes DIR drive C: of a new board.\n"
    "  --ports N    ports with a line, 1 to 28 (default 2); one more serves the tools\n"
    "  --with FILE  adds records to those of the starter board, or changes them\n"
    "The sysop's password is taken from VLM_SYSOP_PASSWORD, or asked for.\n";
// Exit codes: 1 when the work itself fails, 2 when the arguments are wrong and nothing has been
// started.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// Returns the exit code, so that main can report and leave in one statement.
int Fail(std::string_view reason) {
    std::cerr << "mkboard: " << reason << '\n';
    return kFailed;
}

// The extras get their names only. Whatever is wrong with the arguments is said in `wrong`.
std::optional<BoardOrder> ReadOptions(std::span<char*> arguments, std::string& wrong) {
    BoardOrder order;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // An option takes the next argument whatever it looks like, so "--with --ports" names a
        // file called "--ports".
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--ports" || argument == "--with") {
            if (!hasValue) {
                wrong = std::string(argument) + (argument == "--ports" ? " needs a number" : " needs a file");
                return std::nullopt;
            }
            if (argument == "--ports") {
                // Text that is no number becomes 0. The range is not checked here; the value goes
                // on to Install_MakeBoard.
                order.lines = Str_ParseLong(arguments[++i]).value_or(0);
            } else {
                order.extras.push_back({arguments[++i]});
            }
        } else if (argument.starts_with('-')) {
            // A directory whose name begins with a dash has to be written with a path before it,
            // as in "./-box".
            wrong = "unknown option " + std::string(argument);
            return std::nullopt;
        } else if (!order.directory.empty()) {
            wrong = "one directory only, not also " + std::string(argument);
            return std::nullopt;
        } else {
            order.directory = argument;
        }
    }
    // An empty argument counts as no directory, so it ends here too.
    if (order.directory.empty()) wrong = "no directory given";
    return order.directory.empty() ? std::nullopt : std::optional(order);
}

// Reading must have stopped at the end of the file. A file that cannot be opened never gets there
// and gives false, while an empty one gives true. The last line gets its line end even if the file
// lacks it.
bool ReadText(RecordSource& source) {
    std::ifstream file(source.name);
    for (std::string line; std::getline(file, line);) source.text += line + '\n';
    return file.eof() && !file.bad();
}

// An empty variable counts as not set. A password from the environment is not asked for again; a
// typed one must be entered twice the same, and the second question is left out when the first
// gave nothing.
std::optional<std::string> SysopPassword() {
    if (std::string given = platform::GetEnv("VLM_SYSOP_PASSWORD"); !given.empty()) return given;
    const auto password = platform::AskSecret("Password for SYSOP: ");
    return password && platform::AskSecret("Once more: ") == password ? password : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Works only as the sole argument. Beside others, ReadOptions refuses it as an unknown option.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    std::string wrong;
    auto order = ReadOptions(std::span(argv, static_cast<std::size_t>(argc)).subspan(1), wrong);
    if (!order) {
        std::cerr << "mkboard: " << wrong << '\n' << kUsage;
        return kBadUsage;
    }
    // The extras are read before the password is asked for, so that a wrong file name shows up
    // before anyone has typed.
    for (RecordSource& extra : order->extras) {
        if (!ReadText(extra)) return Fail(extra.name + ": cannot be read");
    }
    const auto password = SysopPassword();
    if (!password) return Fail("the sysop needs a password: type the same one twice, or set VLM_SYSOP_PASSWORD");
    order->sysopPassword = *password;

    if (const auto reason = Install_MakeBoard(*order)) return Fail(*reason);
    std::cout << "The board is ready. " << order->directory << "/start 1 runs its first port.\n";
    return 0;
}
