/*
 * Moves bytes between one non-blocking socket and two string buffers. Watch turns the state of the
 * buffers into a poll request, and Serve acts on the answer: it notes that the connection stands
 * or that the peer has gone, then reads through Receive and writes through Flush. With telnet,
 * bytes are decoded on their way into received_ and encoded on their way into outgoing_. After
 * HangUp, input is read only to be thrown away, until IsOver says that the call may be dropped.
 */
#include "softmodem/call.h"

#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace vlm::softmodem {
namespace {

using namespace std::chrono_literals;

constexpr auto kLinger = 10s;
// A peer that asks for telnet options without reading the answers gets no more of them.
constexpr std::size_t kReplyLimit = 8 * kBufferLimit;

}  // namespace

// An accepted socket is connected from the start; a dialled one counts as established only when
// Serve finds it writable.
Call::Call(platform::Descriptor socket, Side side, bool telnet)
    : socket_(std::move(socket)), established_(side == Side::Answering) {
    if (telnet) outgoing_ = telnet_.emplace().Open(side == Side::Answering);
}

pollfd Call::Watch() const {
    const bool reading = !drained_ && received_.size() < kBufferLimit;
    // The hang-up of a departed peer stays raised, so poll would return at once every time. With
    // nothing to read, -1 makes poll skip this entry.
    if (peerLeft_ && !reading) return {-1, 0, 0};
    // Before the connection stands, POLLOUT is wanted even with nothing to send, since becoming
    // writable is how a non-blocking connect reports its end.
    const bool writing = !peerLeft_ && (!established_ || !outgoing_.empty());
    return {socket_.get(), static_cast<short>(POLLRDHUP | (reading ? POLLIN : 0) | (writing ? POLLOUT : 0)), 0};
}

void Call::Serve(short events) {
    // A failed connect raises POLLOUT as well, but together with POLLERR or POLLHUP, so only a
    // POLLOUT without them proves a connection.
    if ((events & (POLLERR | POLLHUP)) == 0 && (events & POLLOUT) != 0) established_ = true;
    if ((events & (POLLERR | POLLHUP | POLLRDHUP)) != 0) peerLeft_ = true;
    // Hang-ups and errors lead to a read too, because recv still hands out queued bytes before it
    // reports the end. The limit is checked only before reading: without telnet, 65535 bytes held
    // plus 65536 read can make 131071.
    if (events != 0 && events != POLLOUT && received_.size() < kBufferLimit) Receive();
    // Emptying the buffer also keeps the reads above going; a full one would stop them short of
    // the peer's end.
    if (hungUpAt_) received_.clear();
    Flush();
}

void Call::Receive() {
    // One buffer serves all calls, as its content is used up before Receive returns. Calls must
    // therefore be served from a single thread.
    static std::array<char, kBufferLimit> buffer;
    const ssize_t count = ::recv(socket_.get(), buffer.data(), buffer.size(), 0);
    if (count <= 0) {
        // EAGAIN only means that nothing has arrived yet. Zero is the peer's end of stream.
        if (count == 0 || errno != EAGAIN) drained_ = peerLeft_ = true;
        return;
    }
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
    if (telnet_) {
        std::string replies;
        telnet_->Decode(bytes, received_, replies);
        if (outgoing_.size() < kReplyLimit) outgoing_ += replies;
    } else {
        received_ += bytes;
    }
}

// Takes data of any length, so it is for the caller to ask hasRoom first. What the socket does not
// accept at once waits for the next POLLOUT.
void Call::Send(std::string_view data) {
    if (telnet_) {
        Telnet::Encode(data, outgoing_);
    } else {
        outgoing_ += data;
    }
    Flush();
}

void Call::Flush() {
    if (peerLeft_) outgoing_.clear();
    if (established_ && !outgoing_.empty()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error; SIGPIPE would by
        // default end the process with all its modems.
        const ssize_t count = ::send(socket_.get(), outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
        if (count > 0) outgoing_.erase(0, static_cast<std::size_t>(count));
    }
    // Waits for the last byte of outgoing_ and closes our direction only, so the peer's own close
    // can still be read.
    if (hungUpAt_ && outgoing_.empty()) ::shutdown(socket_.get(), SHUT_WR);
}

void Call::HangUp(Moment now) {
    hungUpAt_ = now;
    received_.clear();
    Flush();
}

// Meant for calls already hung up: one that is still connecting counts as over too, having nothing
// left to deliver.
bool Call::IsOver(Moment now) const { return drained_ || !established_ || (hungUpAt_ && now - *hungUpAt_ > kLinger); }

}  // namespace vlm::softmodem
