// Lets tests break the n-th write of a process. For a whole program: VLM_FAULT=fail:N, full:N, kill:N, heap:N or
// close:N.
// With @NAME behind it (kill:3@USERNEWS) the count begins at the first write to a file whose name begins with NAME,
// so that a test can strike inside one change without counting what the program wrote before it.
#pragma once

#include <string_view>

namespace vlm::platform {

enum class Fault {
    None,
    FailOnce,   // the n-th write fails
    DiskFull,   // from the n-th write on, every write fails that would make a file grow
    Kill,       // SIGKILL before the n-th write; truncating, renaming and deleting count too
    BreakHeap,  // before the n-th write, a block is freed twice: the allocator crashes while it holds its lock
    FailClose,  // the n-th close of a file opened for writing fails; writes are not counted
};

// Counts from 1, from now on.
void InjectFault(Fault fault, long nthWrite = 0);
// False when the count was never reached: a loop over n can stop.
bool FaultStruck();

// For the platform layer itself, with the path of the file that is written, renamed or deleted.
enum class WriteFate { Succeeds, Fails, FailsIfGrowing };
WriteFate NextWrite(std::string_view path);
void NextNameChange(std::string_view path);
// True when this close of a file opened for writing is to fail.
bool NextCloseFails(std::string_view path);

}  // namespace vlm::platform
