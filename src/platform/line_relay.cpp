/*
 * Moves bytes one way, from the line through pending_ into a pipe whose read end is the child's
 * input. AddWatches names the one descriptor worth waiting for, and Serve then moves what it can
 * without blocking. A closed pipeIn_ marks the end of the relay: AddWatches then adds nothing and
 * Serve does nothing. Stop is the last call and hands back what is left over.
 */
#include "platform/line_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace vlm::platform {
namespace {

constexpr std::size_t kChunk = 4096;

}  // namespace

std::unique_ptr<LineRelay> LineRelay::Start(int line, std::string ahead) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    return std::unique_ptr<LineRelay>(new LineRelay(line, Descriptor(ends[0]), Descriptor(ends[1]), std::move(ahead)));
}

LineRelay::LineRelay(int line, Descriptor pipeOut, Descriptor pipeIn, std::string ahead)
    : line_(line), pipeOut_(std::move(pipeOut)), pipeIn_(std::move(pipeIn)), pending_(std::move(ahead)) {}

void LineRelay::AddWatches(std::vector<Watch>& watches) const {
    if (!pipeIn_) return;
    // New input is not awaited while old bytes wait for room in the pipe, so pending_ holds at
    // most the start bytes or one chunk.
    if (pending_.empty()) {
        watches.push_back({.fd = line_, .read = true, .write = false});
    } else {
        watches.push_back({.fd = pipeIn_.get(), .read = false, .write = true});
    }
}

void LineRelay::Serve() {
    while (pipeIn_ && (!pending_.empty() || ReadLine())) {
        // The pipe does not block: a full one gives -1 and the rest stays pending. A short write
        // drops only the bytes that went in.
        const ssize_t count = ::write(pipeIn_.get(), pending_.data(), pending_.size());
        if (count <= 0) return;
        pending_.erase(0, static_cast<std::size_t>(count));
    }
}

bool LineRelay::ReadLine() {
    // The child's output may share the line's mode, and block: the line is read only when it has something.
    pollfd watch{line_, POLLIN, 0};
    if (::poll(&watch, 1, 0) <= 0) return false;
    std::array<char, kChunk> bytes;
    const ssize_t count = ::read(line_, bytes.data(), bytes.size());
    if (count > 0) {
        pending_.assign(bytes.data(), static_cast<std::size_t>(count));
        return true;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    // The line has ended: the child reads what came, and then the end of its input.
    pipeIn_ = Descriptor();
    return false;
}

std::string LineRelay::Stop() {
    pipeIn_ = Descriptor();
    SetBlocking(pipeOut_.get(), false);
    std::string unread;
    std::array<char, kChunk> bytes;
    for (ssize_t count = 0; (count = ::read(pipeOut_.get(), bytes.data(), bytes.size())) > 0;) {
        unread.append(bytes.data(), static_cast<std::size_t>(count));
    }
    // What is still in the pipe is older than pending_: "ab" left there and "cd" pending give
    // "abcd".
    return unread + std::exchange(pending_, {});
}

}  // namespace vlm::platform
