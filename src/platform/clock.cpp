/*
 * Tells the time and runs the loop in which a program waits. Clock, event sources and flags live
 * in one shared Loop. WaitForEvent and Sleep compute a deadline on the current clock and call
 * Block until it has passed; Block sleeps in ppoll on the descriptors of the sources and then
 * pumps. Pump serves the sources and notes in eventPending that something came, which WaitForEvent
 * takes and clears.
 */
#include "platform/clock.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/never_destroyed.h"
#include "platform/process.h"

namespace vlm::platform {
namespace {

using namespace std::chrono;

// A missing, unreadable, zero or negative number gives `otherwise`, so speed_ stays above zero and
// HostClock::Block can divide by it.
double NumberFromEnvironment(const char* name, double otherwise) {
    const char* const text = std::getenv(name);
    const double value = text != nullptr ? std::strtod(text, nullptr) : 0;
    return value > 0 ? value : otherwise;
}

class HostClock : public Clock {
public:
    HostClock() {
        std::tm start{};
        const char* const text = std::getenv("VLM_CLOCK_START");
        // timegm reads the fields as if they were UTC, which is how LocalTime counts. A text that
        // does not match leaves start_ at 0, which stands for no set start.
        if (text != nullptr && ::strptime(text, "%Y-%m-%d %H:%M:%S", &start) != nullptr) start_ = ::timegm(&start);
    }

    Millis LocalTime() const override {
        // With a speed of 60, two real seconds after the origin count as 120.
        const Millis elapsed = duration_cast<Millis>(duration<double>((UnixNow() - origin_) * speed_));
        if (start_ != 0) return seconds(start_) + elapsed;
        const Millis now = duration_cast<Millis>(duration<double>(origin_)) + elapsed;
        // The time zone is applied to whole seconds; the milliseconds are cut off before and added
        // again after.
        return seconds(UnixToLocal(now / 1s)) + now % 1s;
    }
    Millis Monotonic() const override { return duration_cast<Millis>(steady_clock::now().time_since_epoch() * speed_); }
    // Rounded up, so that a short span at a high speed does not become a timeout of zero: 1 ms at
    // speed 3000 is a third of a microsecond, and waits one.
    microseconds Block(Millis span) override { return ceil<microseconds>(span / speed_); }

private:
    static double UnixNow() { return duration<double>(system_clock::now().time_since_epoch()).count(); }

    double speed_ = NumberFromEnvironment("VLM_CLOCK_SPEED", 1);
    double origin_ = NumberFromEnvironment("VLM_CLOCK_ORIGIN", UnixNow());
    std::int64_t start_ = 0;
};

struct Loop {
    HostClock hostClock;
    Clock* clock = &hostClock;
    std::vector<EventSource*> sources;
    steady_clock::time_point lastPump;
    bool pumping = false;
    bool eventPending = false;
};

Loop& TheLoop() {
    static NeverDestroyed<Loop> loop;
    return *loop;
}

void Block(Millis span) {
    Loop& loop = TheLoop();
    // A wait cut to an hour does no harm, as both callers look at their deadline again and come
    // back.
    microseconds timeout = loop.clock->Block(std::min<Millis>(span, 1h));
    std::vector<Watch> watches;
    // A wait inside an event source can serve none of them, so none may wake it either.
    for (std::size_t i = 0; !loop.pumping && i < loop.sources.size(); ++i) {
        // The limit comes before the conversion: Millis::max() in microseconds would overflow.
        // These answers are real time already, so they do not go through the clock.
        timeout = std::min<microseconds>(timeout, std::min<Millis>(loop.sources[i]->PrepareWait(watches), 1h));
    }
    std::vector<pollfd> fds;
    fds.reserve(watches.size());
    for (const Watch& watch : watches) {
        fds.push_back({watch.fd, static_cast<short>((watch.read ? POLLIN : 0) | (watch.write ? POLLOUT : 0)), 0});
    }
    const timespec limit{timeout / 1s, nanoseconds(timeout % 1s).count()};
    ::ppoll(fds.data(), fds.size(), &limit, nullptr);
    Pump();
}

}  // namespace

void SetClock(Clock* clock) { TheLoop().clock = clock != nullptr ? clock : &TheLoop().hostClock; }

Millis LocalTime() { return TheLoop().clock->LocalTime(); }

std::int64_t LocalSeconds() { return floor<seconds>(LocalTime()).count(); }

Millis Monotonic() {
    PumpIfDue();
    return TheLoop().clock->Monotonic();
}

std::int64_t UnixToLocal(std::int64_t unixSeconds) {
    const std::time_t time = unixSeconds;
    std::tm local{};
    // When the host cannot break the time down, it is returned unchanged.
    return ::localtime_r(&time, &local) != nullptr ? unixSeconds + local.tm_gmtoff : unixSeconds;
}

std::int64_t LocalToUnix(std::int64_t localSeconds) {
    const std::time_t time = localSeconds;
    std::tm local{};
    if (::gmtime_r(&time, &local) == nullptr) return localSeconds;
    // gmtime_r has set this to 0, which would mean winter time; -1 lets mktime find out whether
    // summer time holds on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void WaitForEvent(Millis limit) {
    Loop& loop = TheLoop();
    // The cap keeps the sum from overflowing for a huge limit; it also means that a longer wait
    // returns after a day.
    const Millis end = loop.clock->Monotonic() + std::min<Millis>(limit, 24h);
    Pump();
    // The flag is tested before the deadline, so an event that came in the first Pump counts even
    // with a limit of zero.
    while (!std::exchange(loop.eventPending, false) && loop.clock->Monotonic() < end) {
        Block(std::max(end - loop.clock->Monotonic(), 0ms));
    }
}

// Leaves eventPending as it is, so an event that comes during the sleep still ends the next
// WaitForEvent at once.
void Sleep(Millis span) {
    const Clock& clock = *TheLoop().clock;
    const Millis end = clock.Monotonic() + span;
    for (Millis left = span; left > 0ms; left = end - clock.Monotonic()) Block(left);
}

void Pump() {
    Loop& loop = TheLoop();
    if (std::exchange(loop.pumping, true)) return;
    loop.lastPump = steady_clock::now();
    // By index: a source may add or remove another.
    for (std::size_t i = 0; i < loop.sources.size(); ++i) {
        if (loop.sources[i]->Serve()) loop.eventPending = true;
    }
    loop.pumping = false;
    // Comes after the guard is lifted, so a pump begun from within it is not refused.
    if (DeliverTermination()) loop.eventPending = true;
}

void PumpIfDue() {
    if (steady_clock::now() - TheLoop().lastPump >= 1ms) Pump();
}

EventSource::EventSource() { TheLoop().sources.push_back(this); }

EventSource::~EventSource() { std::erase(TheLoop().sources, this); }

}  // namespace vlm::platform
