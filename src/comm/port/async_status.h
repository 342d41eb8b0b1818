// The status word through which every operation of a port or a modem reports.
#pragma once

namespace vlm {

enum class PortStatus {
    Ok = 0,
    OutOfMemory = 8,
    NoFreeSlot = 2900,
    Overrun = 2901,
    ParityError = 2902,
    FramingError = 2903,
    TooFewChars = 2920,
    BufferFull = 2921,
    BufferEmpty = 2922,
    Timeout = 2923,
    StringIncomplete = 2924,
    StringTooLong = 2925,
    Aborted = 2926,
    TableFull = 2930,
    UnknownCommand = 2931,
    NoFossil = 2950,
    BadPort = 8900,
    OutOfRange = 8901,
    BadSpeed = 8903,
    BadArgument = 8904,
    NoDriver = 8905,
    NoUart = 8906,
    BadParity = 8907,
    NotBuffered = 8910,
    NotSupported = 8911,
    UnknownResult = 9940,
    Connect = 9941,
    Ring = 9942,
    NoCarrier = 9943,
    NoDialTone = 9944,
    Busy = 9945,
    NoAnswer = 9947,
    ModemError = 9950,
};

// The last status, whether it came as a warning or not.
PortStatus Async_Status();

// The last status as the log shows it: a warning is its code plus 10000.
int Async_StatusNumber();

inline bool Async_Ok() { return Async_Status() == PortStatus::Ok; }

void Async_SetStatus(PortStatus status);

// A warning means that the operation did what it could, and what it returned is valid.
void Async_SetWarning(PortStatus status);

}  // namespace vlm
