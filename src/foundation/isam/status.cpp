/*
 * Keeps a single status for the whole process, which stays as it is until a call sets, clears or
 * restores it.
 */
#include "foundation/isam/status.h"

namespace vlm {
namespace {

IsamStatus current;

}  // namespace

bool IsamOK() { return current.code == IsamCode::None; }

IsamCode IsamError() { return current.code; }

IsamClass IsamErrorClass() {
    switch (current.code) {
        case IsamCode::None:
            return IsamClass::Success;
        case IsamCode::FileNotFound:
            return IsamClass::NotFound;
        case IsamCode::PathNotFound:
        case IsamCode::DriveNotReady:
        case IsamCode::NoFreeStation:
        case IsamCode::WriteLockRefused:
        case IsamCode::ReadLockRefused:
        case IsamCode::OpenBusy:
        case IsamCode::SharedFileError:
        case IsamCode::AutomaticLockRefused:
            return IsamClass::Busy;
        case IsamCode::AddRecUndone:
        case IsamCode::DeleteRecUndone:
        case IsamCode::AddKeyUndone:
        case IsamCode::DeleteKeyUndone:
            return IsamClass::Undone;
        default:
            // Goes by number: 10200 to 10285 count as not found, ReadAlthoughLocked (10205)
            // included, and a new code placed in that range would join them.
            return current.code >= IsamCode::KeyNotFound && current.code <= IsamCode::NoPositionOfKey
                       ? IsamClass::NotFound
                       : IsamClass::Fatal;
    }
}

void Isam_ClearStatus() { current = {}; }

IsamStatus Isam_SaveStatus() { return current; }

void Isam_RestoreStatus(const IsamStatus& status) { current = status; }

// Leaves dosError and dosFunction alone, so the cause noted by a file call survives when the code
// is replaced.
bool Isam_Fail(IsamCode code) {
    current.code = code;
    return false;
}

bool Isam_ReplaceError(IsamCode from, IsamCode to) { return current.code == from && Isam_Fail(to); }

}  // namespace vlm
