// softmodem: Hayes modems on ptys, with TCP in the place of the telephone network.

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "softmodem/switchboard.h"

namespace {

using vlm::softmodem::Options;

constexpr const char* kUsage = "usage: softmodem [--listen ADDR:PORT] [--telnet] [--phonebook FILE] DEVICE...\n";
constexpr const char* kHelp =
    "Makes a Hayes modem on a pty for each DEVICE (a link at that path).\n"
    "  --listen ADDR:PORT  a TCP connection there rings the first free modem; without a host, from this machine only\n"
    "  --telnet            speaks telnet, so that an ordinary client can call and transfer files\n"
    "  --phonebook FILE    ATD dials only what this file has, in lines of NUMBER HOST:PORT\n";
// Differs from the 1 that main returns for failures at run time.
constexpr int kBadUsage = 2;

// Whatever is wrong with the arguments is said in `wrong`.
std::optional<Options> ReadOptions(int argc, char** argv, std::string& wrong) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool takesValue = argument == "--listen" || argument == "--phonebook";
        // Checked before argv[++i] is read, since a trailing "--listen" would otherwise reach the
        // null pointer that ends argv. Any word that follows is taken as the value, even one that
        // starts with '-'.
        if (takesValue && i + 1 >= argc) {
            wrong = std::string(argument) + " needs a value";
            return std::nullopt;
        }
        if (argument == "--telnet") {
            options.telnet = true;
        } else if (argument == "--listen") {
            // The increment keeps the value from being read as a device on the next round. If the
            // option is repeated, the last value stays.
            options.listen = argv[++i];
        } else if (argument == "--phonebook") {
            options.phoneBook = argv[++i];
        } else if (argument.starts_with('-')) {
            // A device whose relative path starts with '-' ends up here as well; written as
            // "./-name" it is accepted.
            wrong = "unknown option " + std::string(argument);
            return std::nullopt;
        } else {
            options.devices.emplace_back(argument);
        }
    }
    if (options.devices.empty()) {
        wrong = "no device given";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    // Only a lone --help is honoured. In "--help /tmp/modem" it reaches ReadOptions, which rejects
    // it as unknown.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    std::string wrong;
    const auto options = ReadOptions(argc, argv, wrong);
    if (!options) {
        std::fprintf(stderr, "softmodem: %s\n%s", wrong.c_str(), kUsage);
        return kBadUsage;
    }
    try {
        // Comes before the switchboard is built: a signal that killed the process would skip its
        // destructor, while a caught one ends the loop and leaves the block in the normal way.
        vlm::platform::CatchTerminationSignals();
        vlm::softmodem::Switchboard switchboard(*options);
        while (!vlm::platform::TerminationPending()) switchboard.Step();
        return 0;
    } catch (const std::runtime_error& error) {
        // The errors thrown by Resolve, Listen, PhoneBook and Pty already name the address, file
        // or device, so the text needs only the program's name in front.
        std::fprintf(stderr, "softmodem: %s\n", error.what());
        return 1;
    }
}
