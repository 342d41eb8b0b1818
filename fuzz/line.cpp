/*
 * Plays the remote end of a line from a prepared text. Line attaches a Peer as its port, and the
 * Peer is also the clock and event source, so a wait of the program ends up in Block. There the
 * next burst is delivered, or, once the text is used up, silent waits are counted until the
 * carrier drops. Output is accepted and thrown away.
 */
#include "line.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>

#include "comm/port/memory_port_fixture.h"
#include "platform/codepage.h"
#include "platform/machine_fixture.h"
#include "platform/process.h"

namespace vlm::fuzz {
namespace {

using platform::Millis;

void ShowScreen(const std::string& nextKeys) {
    for (int row = 1; row <= platform::TheConsole().rows(); ++row) {
        const std::string text = platform::TheConsole().RowText(row);
        if (!text.empty()) std::cout << platform::Cp437ToUtf8(text) << '\n';
    }
    std::cout << "======== " << testing::PrintToString(nextKeys) << std::endl;
}

class Peer final : public MemoryPort, private platform::FakeClock, private platform::EventSource {
public:
    Peer(std::string said, int patience) : said_(std::move(said)), patience_(patience) { platform::SetClock(this); }
    // The clock must not outlive the peer it points to.
    ~Peer() override { platform::SetClock(nullptr); }

    bool CanSend() override { return true; }
    void PutChar(char /*character*/) override { Async_SetStatus(PortStatus::Ok); }
    Byte GetModemStatus() override {
        // Starting from 3, the third look drops the carrier.
        if (--patience_ == 0) SetCarrier(false);
        return MemoryPort::GetModemStatus();
    }

private:
    // Pauses in the program's output are no reason to leave.
    static constexpr int kSilentWaits = 5;
    static constexpr std::size_t kLongestBurst = 1000;

    std::chrono::microseconds Block(Millis span) override {
        if (!CharReady() && !said_.empty()) {
            // Counts the CR in: "ab\rcd" gives a burst of 3, "ab\r". With no CR, npos is cut to
            // kLongestBurst and substr stops at the end of the text.
            const std::size_t burst = std::min(said_.find('\r'), kLongestBurst) + 1;
            if (shown_) ShowScreen(said_.substr(0, burst));
            Receive(said_.substr(0, burst));
            said_.erase(0, burst);
            spoke_ = true;
            return {};
        }
        if (!CharReady() && ++silentWaits_ > kSilentWaits) SetCarrier(false);
        return FakeClock::Block(span);
    }
    // Reports a burst once, then is false until Block delivers another.
    bool Serve() override { return std::exchange(spoke_, false); }
    Millis PrepareWait(std::vector<platform::Watch>& /*watches*/) override { return Millis::max(); }

    std::string said_;
    int patience_;
    int silentWaits_ = 0;
    bool spoke_ = false;
    bool shown_ = !platform::GetEnv("VLM_FUZZ_SHOW").empty();
};

}  // namespace

Line::Line(Board& board, std::string said, int patience) : LinePort(board, 0, false) {
    Attach(std::make_unique<Peer>(std::move(said), patience), {.speed = 38400, .kind = PortKind::Fossil});
    SetConnectSpeed(14400);
}

}  // namespace vlm::fuzz
