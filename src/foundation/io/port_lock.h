// One program works a port at a time, whoever starts it: the start script, socat, sshd or the sysop. The one that
// works it holds a lock on the port's file PORTLOCK.<nn> in the data directory for as long as it lives, and the system
// lets go of the lock when the program ends, however it ends. That lock is what every question about a port's life
// asks: whether a program runs on it, so that what it holds in the semaphores or shows in the port status is alive.
// What a program runs on its own port (the mailer of an event, the utility in a netcall's command) works in that
// program's turn, as the program waits for it, and leaves its semaphores and port status alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"
#include "platform/result.h"

namespace vlm {

struct Board;

// A port's lock, held for as long as the object lives.
class PortLock {
public:
    // One attempt at the board's port. An empty lock while another program holds it; the file's error when it cannot
    // be opened or made.
    [[nodiscard]] static platform::Result<PortLock> Take(const Board& board);

    explicit operator bool() const { return held_; }
    // The file of the lock, whether it is held or not.
    [[nodiscard]] platform::FileId id() const { return file_.id(); }

private:
    PortLock(platform::File file, bool held) : file_(std::move(file)), held_(held) {}

    platform::File file_;
    bool held_;
};

// Names the port that a program works, for the programs that it runs, which inherit it.
inline constexpr std::string_view kPortVariable = "VLM_PORT_HELD";

enum class PortTake : std::uint8_t { Taken, Busy, InAnothersTurn };

// One attempt to take the board's port for the rest of the process: then it is named in kPortVariable, for the
// programs that this one runs. A program that runs in the turn of the one that holds it takes nothing. The file's
// error when it cannot be opened or made.
[[nodiscard]] platform::Result<PortTake> PortLock_TakeForProcess(const Board& board);

// Whether the program works in the turn of the program that runs it, and so must leave that one's semaphores and
// port status alone.
[[nodiscard]] bool PortLock_InAnothersTurn();

// The entry of the environment (kPortVariable=N) that the programs of this program's port carry, by which the one
// that takes the port's line knows what a killed one left on it. Empty when the program works no port.
[[nodiscard]] std::string PortLock_ProgramsMark();

// The file of the board's port's lock, PORTLOCK.<nn> in the data directory.
[[nodiscard]] std::string PortLock_FileName(const Board& board);

// Whether a program runs on the port: one holds its lock. It counts as running where that cannot be told.
[[nodiscard]] bool PortLock_Runs(const Board& board, int port);

}  // namespace vlm
