/*
 * Takes the lock on a port's file and answers whether a program holds it. PortLock_TakeForProcess
 * stores a lock it wins for the rest of the process and names the port in the environment, by
 * which programs started from here recognise that they work in its turn.
 */
#include "foundation/io/port_lock.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "platform/never_destroyed.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr int kPortDigits = 2;

std::string FileName(const Board& board, int port) {
    return board.dataDir + "PORTLOCK." + Str_LongToZeroText(port, kPortDigits);
}

// The port of this program, for as long as it lives: the lock with it.
std::optional<PortLock>& HeldPort() {
    // Without a destructor run at exit, the port stays locked while exit handlers still work on
    // its records.
    static platform::NeverDestroyed<std::optional<PortLock>> held;
    return *held;
}

bool& InAnothersTurn() {
    static bool lent = false;
    return lent;
}

}  // namespace

platform::Result<PortLock> PortLock::Take(const Board& board) {
    auto file = platform::File::Open(PortLock_FileName(board), platform::OpenMode::OpenOrCreate);
    if (!file) return file.error();
    // A refused lock is no error: the result is a PortLock that tests false.
    const bool held = file->Lock(0, 1) == platform::DosError::None;
    return PortLock(std::move(*file), held);
}

platform::Result<PortTake> PortLock_TakeForProcess(const Board& board) {
    auto lock = PortLock::Take(board);
    if (!lock) return lock.error();
    std::optional<PortLock>& held = HeldPort();
    // A repeated call for the port already held is recognised by the file, whatever its second
    // attempt to lock gave.
    if (held && held->id() == lock->id()) return PortTake::Taken;
    // Both must hold: the port is locked, and the inherited variable names this very port.
    InAnothersTurn() = !*lock && platform::GetEnv(kPortVariable) == Str_LongToText(board.port);
    if (InAnothersTurn()) return PortTake::InAnothersTurn;
    if (!*lock) return PortTake::Busy;
    held = std::move(*lock);
    platform::SetEnv(kPortVariable, Str_LongToText(board.port));
    return PortTake::Taken;
}

std::string PortLock_FileName(const Board& board) { return FileName(board, board.port); }

bool PortLock_InAnothersTurn() { return InAnothersTurn(); }

std::string PortLock_ProgramsMark() {
    const std::string port = platform::GetEnv(kPortVariable);
    return port.empty() ? "" : std::string(kPortVariable) + '=' + port;
}

bool PortLock_Runs(const Board& board, int port) {
    const auto file = platform::File::Open(FileName(board, port), platform::OpenMode::Read);
    // No program has taken a port whose file was never made.
    if (!file) return file.error() != platform::DosError::FileNotFound;
    return file->IsLockedElsewhere(0, 1);
}

}  // namespace vlm
