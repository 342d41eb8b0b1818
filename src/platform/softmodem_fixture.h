// A real softmodem on COM1, and callers who reach it over TCP, all served by the test's own thread.
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/machine_fixture.h"
#include "platform/modem_lines.h"

namespace vlm {

// Keeps the line moving until the condition holds. False when that takes too long.
inline bool Eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        platform::WaitForEvent(2ms);
    }
    return true;
}

// Runs a program as a child and owns it: the destructor kills and reaps a child that is still
// running, so that no test leaves one behind.
class HostProcess {
public:
    // A descriptor, if given, becomes the standard input and output.
    explicit HostProcess(std::vector<std::string> words, int line = -1) : id_(fork()) {
        // The parent returns here with the child's number. The child stays in the constructor
        // until execvp replaces it or _exit ends it.
        if (id_ != 0) return;
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        if (line >= 0) dup2(line, STDIN_FILENO), dup2(line, STDOUT_FILENO);
        execvp(arguments[0], arguments.data());
        // Unlike exit, this runs no exit handlers and flushes no buffers that the child copied
        // from the test.
        _exit(EXIT_FAILURE);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess() {
        if (Ended()) return;
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
    }

    // waitpid answers 0 while the child runs, and its number once, on reaping it. The flag then
    // keeps that number from being asked about or killed again, as the system may have given it to
    // another process.
    bool Ended() { return ended_ = ended_ || waitpid(id_, nullptr, WNOHANG) == id_; }

private:
    pid_t id_;
    bool ended_ = false;
};

// The far end of a line.
class Peer {
public:
    explicit Peer(platform::Descriptor socket) : socket_(std::move(socket)) {}

    int fd() const { return socket_.get(); }
    void HangUp() { socket_.Close(); }
    // Sends what the socket takes without waiting, and tells how much that was.
    std::size_t Send(std::string_view bytes) {
        return static_cast<std::size_t>(std::max<ssize_t>(send(fd(), bytes.data(), bytes.size(), MSG_DONTWAIT), 0));
    }
    // All that has arrived so far.
    const std::string& Heard() {
        char bytes[65536];
        ssize_t count = 0;
        while ((count = recv(fd(), bytes, sizeof bytes, MSG_DONTWAIT)) > 0) heard_.append(bytes, count);
        // recv answers 0 when the other end has closed, but -1 when nothing is waiting yet.
        cutOff_ = count == 0;
        return heard_;
    }
    // Searches everything heard since the call began, so a text that came earlier is found at
    // once.
    bool Hears(std::string_view text) {
        return Eventually([&] { return Heard().find(text) != std::string::npos; });
    }
    // Heard must run first, as it brings the flag up to date.
    bool IsCutOff() { return Heard(), cutOff_; }

private:
    platform::Descriptor socket_;
    std::string heard_;
    bool cutOff_ = false;
};

class SoftModem {
public:
    SoftModem() {
        // Another test may take the port between the choice and the start.
        do {
            ChooseFreePort();
            process_ = std::make_unique<HostProcess>(
                std::vector<std::string>{std::string(VLM_BIN_DIR) + "/softmodem", "--listen",
                                         std::to_string(ntohs(address_.sin_port)), device_});
            EXPECT_TRUE(Eventually([this] { return access(device_.c_str(), F_OK) == 0 || process_->Ended(); }));
        } while (process_->Ended() && ++starts_ < 5);
        lines_ = platform::OpenModemLines(device_);
        setenv("VLM_COM1", device_.c_str(), 1);
    }
    SoftModem(const SoftModem&) = delete;
    SoftModem& operator=(const SoftModem&) = delete;
    ~SoftModem() { unsetenv("VLM_COM1"); }

    platform::ModemLines& lines() { return *lines_; }

    Peer Call() {
        platform::Descriptor socket = NewSocket();
        EXPECT_EQ(connect(socket.get(), address(), sizeof address_), 0);
        return Peer(std::move(socket));
    }

private:
    static platform::Descriptor NewSocket() {
        // Closed on exec, or a program started later would hold the connection open after HangUp.
        return platform::Descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    }
    sockaddr* address() { return reinterpret_cast<sockaddr*>(&address_); }

    void ChooseFreePort() {
        const platform::Descriptor probe = NewSocket();
        // Port 0 lets the kernel choose; getsockname then writes the chosen port into address_,
        // for the command line and for Call.
        address_ = {.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address_;
        EXPECT_EQ(bind(probe.get(), address(), size), 0);
        getsockname(probe.get(), address(), &size);
    }

    // Comes before device_, which is built from its path, and before process_, so that the
    // softmodem is ended before the directory's destructor runs.
    platform::TempDirectory directory_;
    std::string device_ = directory_.path() + "/com1";
    sockaddr_in address_{};
    // Counts the starts that failed. It reaches 5 with the fifth, and the loop gives up.
    int starts_ = 0;
    std::unique_ptr<HostProcess> process_;
    std::shared_ptr<platform::ModemLines> lines_;
};

}  // namespace vlm
