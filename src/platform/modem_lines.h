// A pty has no modem lines. softmodem keeps them in the side file "<device>.lines", which it and
// the program on the pty both map. Nothing wakes the other side: each looks when it is served.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace vlm::platform {

struct ModemLines {
    // Set by the computer.
    std::atomic<bool> dtr;
    std::atomic<bool> rts;
    std::atomic<std::uint32_t> dtrDrops;  // so that the modem misses no short drop
    std::atomic<std::uint32_t> speed;     // as last set; it slows nothing down

    // Set by the modem.
    std::atomic<bool> dcd;
    std::atomic<bool> dsr;
    std::atomic<bool> cts;
    std::atomic<std::uint32_t> rings;

    void SetDtr(bool on) {
        if (dtr.exchange(on) && !on) ++dtrDrops;
    }
};

// Null when the device has no side file, or one cannot be made. `device` is a host path.
std::shared_ptr<ModemLines> OpenModemLines(const std::string& device);
std::shared_ptr<ModemLines> CreateModemLines(const std::string& device);
std::string ModemLinesPath(const std::string& device);

}  // namespace vlm::platform
