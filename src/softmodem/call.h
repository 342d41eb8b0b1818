#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "softmodem/telnet.h"

namespace vlm::softmodem {

using Moment = std::chrono::steady_clock::time_point;

// No buffer is filled further once it holds this much, so a stalled reader slows only its own sender.
inline constexpr std::size_t kBufferLimit = std::size_t{64} * 1024;

// One TCP connection with its two buffers. Nothing in it blocks.
class Call {
public:
    enum class Side { Answering, Dialling };
    Call(platform::Descriptor socket, Side side, bool telnet);

    pollfd Watch() const;
    // `events` is what poll answered for Watch.
    void Serve(short events);
    void Send(std::string_view data);

    bool isEstablished() const { return established_; }
    bool peerHasLeft() const { return peerLeft_; }
    bool isDrained() const { return drained_; }
    bool hasReceived() const { return !received_.empty(); }
    bool hasRoom() const { return outgoing_.size() < kBufferLimit; }
    // The modem takes from the front what it has delivered.
    std::string& received() { return received_; }

    // From now on it only sends its rest and waits for the peer to close: closing with unread input
    // would reset the connection, and the peer would lose our last words.
    void HangUp(Moment now);
    bool IsOver(Moment now) const;

private:
    void Receive();
    void Flush();

    platform::Descriptor socket_;
    std::optional<Telnet> telnet_;
    std::string received_;
    std::string outgoing_;
    bool established_;
    bool peerLeft_ = false;
    bool drained_ = false;
    std::optional<Moment> hungUpAt_;
};

}  // namespace vlm::softmodem
