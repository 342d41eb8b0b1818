// A machine for unit tests: an empty drive C:, a clock that never really waits, a silent console.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "platform/faults.h"
#include "platform/file.h"

extern const char* const VLM_SOURCE_DIR;
extern const char* const VLM_BIN_DIR;

namespace vlm::platform {

// Time passes only when the program waits, and then at once.
class FakeClock : public Clock {
public:
    static constexpr std::int64_t kStart = 788292300;  // 24.12.1994 18:05:00

    Millis LocalTime() const override { return start_ + elapsed_; }
    Millis Monotonic() const override { return elapsed_; }
    std::chrono::microseconds Block(Millis span) override {
        Advance(span);
        return {};
    }

    void Advance(Millis span) { elapsed_ += span; }
    void SetLocalSeconds(std::int64_t seconds) { start_ = std::chrono::seconds(seconds) - elapsed_; }

private:
    Millis start_ = std::chrono::seconds(kStart);
    Millis elapsed_{0};
};

class TempDirectory {
public:
    TempDirectory() : path_((std::filesystem::temp_directory_path() / "velmora-XXXXXX").string()) {
        if (mkdtemp(path_.data()) == nullptr) std::abort();
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class MachineTest : public testing::Test {
protected:
    MachineTest() {
        MapDrive('C', driveC.path());
        EXPECT_EQ(ChangeDirectory("C:\\"), DosError::None);
        SetClock(&clock);
        TheConsole().Silence();
        TheConsole().Resize(80, 25);
        while (TheConsole().TakeKey()) {
        }
    }
    ~MachineTest() override {
        InjectFault(Fault::None);
        SetClock(nullptr);
    }

    // For tests in which real processes contend.
    static void UseRealClock() { SetClock(nullptr); }

    // Runs `work` in `count` processes at once, on the real clock, each with its own number from 1.
    // True if it gave true in all of them.
    static bool RunInProcesses(int count, const std::function<bool(int)>& work) {
        std::fflush(nullptr);
        std::vector<pid_t> children;
        for (int number = 1; number <= count; ++number) {
            if (children.emplace_back(fork()) == 0) {
                UseRealClock();
                _exit(work(number) ? 0 : 1);
            }
        }
        bool allSucceeded = true;
        for (const pid_t child : children) {
            int status = 1;
            allSucceeded &= child > 0 && waitpid(child, &status, 0) == child && status == 0;
        }
        return allSucceeded;
    }

    // Runs `work` in a process of its own, which exits with 0 when it gives true.
    template <typename Work>
    static pid_t Spawn(Work work) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) _exit(work() ? 0 : 1);
        return child;
    }

    enum class End { Succeeded, Failed, Killed };

    static End Await(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return End::Killed;
        return status == 0 ? End::Succeeded : End::Failed;
    }

    // Makes the directories on the way too.
    static void PutFile(std::string_view path, std::string_view bytes) {
        std::filesystem::create_directories(std::filesystem::path(*HostPath(path)).parent_path());
        ASSERT_EQ(WriteWholeFile(path, bytes), DosError::None) << path;
    }
    static void PutScript(std::string_view path, std::string_view shellLines) {
        PutFile(path, "#!/bin/sh\n" + std::string(shellLines) + "\n");
        ASSERT_EQ(MakeExecutable(path), DosError::None) << path;
    }
    static void PutDirectory(std::string_view path) { std::filesystem::create_directories(*HostPath(path)); }
    // Empty when there is no such file.
    static std::string GetFile(std::string_view path) { return ReadWholeFile(path).valueOr(""); }
    static bool Exists(std::string_view path) { return static_cast<bool>(Stat(path)); }

    TempDirectory driveC;
    FakeClock clock;
};

}  // namespace vlm::platform
