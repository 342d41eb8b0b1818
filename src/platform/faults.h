// Lets tests break the n-th write of a process. For a whole program: VLM_FAULT=fail:N, full:N or kill:N.
#pragma once

namespace vlm::platform {

enum class Fault {
    None,
    FailOnce,  // the n-th write fails
    DiskFull,  // from the n-th write on, every write fails that would make a file grow
    Kill,      // SIGKILL before the n-th write; truncating, renaming and deleting count too
};

// Counts from 1, from now on.
void InjectFault(Fault fault, long nthWrite = 0);
// False when the count was never reached: a loop over n can stop.
bool FaultStruck();

// For the platform layer itself.
enum class WriteFate { Succeeds, Fails, FailsIfGrowing };
WriteFate NextWrite();
void NextNameChange();

}  // namespace vlm::platform
