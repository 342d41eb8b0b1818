// softmodem: Hayes modems on ptys, with TCP in the place of the telephone network.

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/process.h"
#include "softmodem/switchboard.h"

namespace {

using vlm::softmodem::Options;

constexpr const char* kUsage = "usage: softmodem [--listen ADDR:PORT] [--telnet] [--phonebook FILE] DEVICE...\n";

std::optional<Options> ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--telnet") {
            options.telnet = true;
        } else if (argument == "--listen" && i + 1 < argc) {
            options.listen = argv[++i];
        } else if (argument == "--phonebook" && i + 1 < argc) {
            options.phoneBook = argv[++i];
        } else if (argument.starts_with('-')) {
            return std::nullopt;
        } else {
            options.devices.emplace_back(argument);
        }
    }
    if (options.devices.empty()) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ReadOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        vlm::platform::CatchTerminationSignals();
        vlm::softmodem::Switchboard switchboard(*options);
        while (!vlm::platform::TerminationPending()) switchboard.Step();
        return 0;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "softmodem: %s\n", error.what());
        return 1;
    }
}
