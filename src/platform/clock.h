// Time, and the one loop in which a program waits.
//
// End-to-end tests set VLM_CLOCK_SPEED (a factor) and VLM_CLOCK_START ("1994-12-24 18:05:00"), which
// holds at the Unix time VLM_CLOCK_ORIGIN, or else when the process starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace vlm::platform {

using Millis = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    // Local time since 01.01.1970, counted as if it were UTC.
    virtual Millis LocalTime() const = 0;
    virtual Millis Monotonic() const = 0;
    // Called when a program would block for `span`: answers how long it really does.
    virtual std::chrono::microseconds Block(Millis span) = 0;
};

// Null gives the host's clock back.
void SetClock(Clock* clock);

Millis LocalTime();
std::int64_t LocalSeconds();
// Also pumps, so that a loop which only watches the time keeps the line and the console alive.
Millis Monotonic();

std::int64_t UnixToLocal(std::int64_t unixSeconds);
std::int64_t LocalToUnix(std::int64_t localSeconds);

// Blocks until a key, a byte or any other event has come, at most for `limit`. Returns at once
// when one came since the last call, so "test, then wait" misses nothing.
void WaitForEvent(Millis limit);
// Lets all of `span` pass, pumping meanwhile.
void Sleep(Millis span);
// Serves all event sources once. Does nothing when called from within one of them.
void Pump();
// For busy loops: a pump costs system calls, so this one comes at most every millisecond.
void PumpIfDue();

struct Watch {
    int fd;
    bool read;
    bool write;
};

// Something that must be served while the program waits. It is registered for its lifetime.
class EventSource {
public:
    EventSource();
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    virtual ~EventSource();

    // Does what can be done without blocking. True when a waiting caller should look again.
    virtual bool Serve() = 0;
    // Before the program blocks: adds the descriptors that should wake it, and answers after how
    // much real time it wants to be served anyway (Millis::max() for never).
    virtual Millis PrepareWait(std::vector<Watch>& watches) = 0;
};

}  // namespace vlm::platform
