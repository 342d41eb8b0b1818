// The status that every call of the ISAM engine leaves behind. It belongs to the process.
#pragma once

#include <cstdint>

namespace vlm {

enum class IsamCode : std::uint16_t {
    None = 0,
    PathNotFound = 9900,
    TooManyOpenFiles = 9901,
    FileNotFound = 9903,
    InvalidHandle = 9904,
    InvalidAccess = 9908,
    TooFewBuffers = 10000,
    AddRecUndone = 10001,
    DeleteRecUndone = 10002,
    AddKeyUndone = 10003,
    DeleteKeyUndone = 10004,
    RebuildNeeded = 10010,
    RecordTooShort = 10020,
    TooManyKeys = 10050,
    BadKeyLength = 10055,
    TooManyKeysInFile = 10060,
    ReadBeyondEnd = 10070,
    DiskFull = 10075,
    NotOpen = 10080,
    DriveNotReady = 10110,
    BadPageSize = 10120,
    BadKeyLengthInFile = 10121,
    KeyTooLong = 10125,
    WriteToHeader = 10130,
    BadRecordNumber = 10135,
    DosError = 10140,
    FlushFailed = 10150,
    CloseFailed = 10160,
    BadKeyNumber = 10164,
    FreeChainDamaged = 10170,
    JournalUnreadable = 10180,
    DosTooOld = 10190,
    HandleCountRefused = 10192,
    KeyNotFound = 10200,
    ReadAlthoughLocked = 10205,
    NoneAtOrAbove = 10210,
    NoSuchEntry = 10220,
    EntryExists = 10230,
    NoneAbove = 10240,
    NoneBelow = 10245,
    NoNext = 10250,
    NoPrevious = 10260,
    NoKeyAtPosition = 10280,
    NoPositionOfKey = 10285,
    NoFreeStation = 10306,
    UnknownLockMode = 10310,
    UnlockAtCloseFailed = 10322,
    WriteLockRefused = 10330,
    ReadLockRefused = 10332,
    UnlockFailed = 10340,
    SlotUnlockFailed = 10341,
    OpenUnlockFailed = 10342,
    OpenBusy = 10355,
    SharedFileError = 10397,
    WriteLockMissing = 10398,
    AutomaticLockRefused = 10399,
    BadPosition = 10420,
    BadScale = 10425,
    RecoveryOnReadOnly = 10430,
    StationFileUnusable = 10440,
    InvalidBlock = 10445,
    AlreadyStarted = 10450,
    NotStarted = 10455,
};

enum class IsamClass : std::uint8_t { Success, NotFound, Busy, Undone, Fatal };

struct IsamStatus {
    IsamCode code = IsamCode::None;
    std::uint16_t dosError = 0;     // of the first file call that failed
    std::uint16_t dosFunction = 0;  // that call's DOS function number, as in register AX
};

[[nodiscard]] bool IsamOK();
[[nodiscard]] IsamCode IsamError();
[[nodiscard]] IsamClass IsamErrorClass();

void Isam_ClearStatus();
[[nodiscard]] IsamStatus Isam_SaveStatus();
void Isam_RestoreStatus(const IsamStatus& status);

// Sets the code and gives false, so that a failing function can return it.
bool Isam_Fail(IsamCode code);
// After a failure: replaces the code when it is `from`. Gives false.
bool Isam_ReplaceError(IsamCode from, IsamCode to);

}  // namespace vlm
