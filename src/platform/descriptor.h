#pragma once

#include <string_view>
#include <utility>

namespace vlm::platform {

// Owns a host file descriptor.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() { Close(); }

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // False when the host reports a fault: for a written file, bytes that it had not stored yet may be lost.
    bool Close();

private:
    int fd_ = -1;
};

void SetBlocking(int fd, bool blocking);

// Writes all of the bytes, waiting for room if it must. False when the other end is gone.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace vlm::platform
