#pragma once

#include <list>
#include <string>
#include <vector>

#include "softmodem/modem.h"

namespace vlm::softmodem {

struct Options {
    std::string listen;
    std::string phoneBook;
    bool telnet = false;
    std::vector<std::string> devices;
};

// Serves all modems in one loop, and puts each incoming connection through to a free one.
class Switchboard {
public:
    // Throws std::runtime_error with the reason when it cannot start.
    explicit Switchboard(const Options& options);

    // Waits a moment for something to do, and does it.
    void Step();

private:
    void PutThrough(platform::Descriptor socket, Moment now);

    Exchange exchange_;
    platform::Descriptor listener_;
    std::list<Modem> modems_;
    std::vector<pollfd> watches_;
};

}  // namespace vlm::softmodem
