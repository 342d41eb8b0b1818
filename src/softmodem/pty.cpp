#include "softmodem/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vlm::softmodem {
namespace {

using platform::Descriptor;

// A running modem holds a lock on its side file; what a killed one left may be replaced.
Descriptor OpenSideFile(const std::string& device) {
    return Descriptor(::open(platform::ModemLinesPath(device).c_str(), O_RDONLY | O_CLOEXEC));
}

void RefuseIfTaken(const std::string& device) {
    const Descriptor sideFile = OpenSideFile(device);
    if (sideFile && ::flock(sideFile.get(), LOCK_EX | LOCK_NB) != 0) {
        throw std::runtime_error(device + " is in use by another modem");
    }
    struct stat status {};
    if (::lstat(device.c_str(), &status) == 0 && !(S_ISLNK(status.st_mode) && sideFile)) {
        throw std::runtime_error(device + " exists already");
    }
}

}  // namespace

Pty::Pty(std::string device) : device_(std::move(device)) {
    const auto require = [&](bool done) {
        if (!done) throw std::runtime_error("cannot make " + device_ + ": " + std::strerror(errno));
    };
    RefuseIfTaken(device_);
    master_ = Descriptor(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    require(master_ && ::grantpt(master()) == 0 && ::unlockpt(master()) == 0);
    slave_ = ::ptsname(master());
    // The mode stays with the pty while its master is open, also when no program has the line.
    const Descriptor slave = OpenSlave();
    termios mode{};
    require(slave && ::tcgetattr(slave.get(), &mode) == 0);
    ::cfmakeraw(&mode);
    require(::tcsetattr(slave.get(), TCSANOW, &mode) == 0);

    // The link comes last: whoever sees it finds the side file too.
    ::unlink(device_.c_str());
    lines_ = platform::CreateModemLines(device_);
    require(lines_ != nullptr);
    claim_ = OpenSideFile(device_);
    require(::flock(claim_.get(), LOCK_EX | LOCK_NB) == 0);
    lines_->dsr = lines_->cts = true;
    require(::symlink(slave_.c_str(), device_.c_str()) == 0);
}

Pty::~Pty() {
    lines_->dcd = lines_->dsr = lines_->cts = false;
    ::unlink(device_.c_str());
    ::unlink(platform::ModemLinesPath(device_).c_str());
}

Descriptor Pty::OpenSlave() const {
    return Descriptor(::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

// The master hangs up while no descriptor of the slave is open.
bool Pty::IsOpen() const {
    pollfd master{master_.get(), 0, 0};
    return ::poll(&master, 1, 0) >= 0 && (master.revents & POLLHUP) == 0;
}

bool Pty::HasUnreadInput() const {
    const Descriptor slave = OpenSlave();
    pollfd input{slave.get(), POLLIN, 0};
    return slave && ::poll(&input, 1, 0) > 0;
}

void Pty::DiscardUnreadInput() const {
    if (const Descriptor slave = OpenSlave()) ::tcflush(slave.get(), TCIFLUSH);
}

}  // namespace vlm::softmodem
