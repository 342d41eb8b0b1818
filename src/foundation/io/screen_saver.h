// A field of stars that covers the console after a time without keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "foundation/util/screen.h"
#include "foundation/util/timer.h"

namespace vlm {

class ScreenSaver {
public:
    enum class Command : std::uint8_t { Start, Stop, Tick };

    // An idle time of 0 switches it off.
    explicit ScreenSaver(std::int32_t idleSeconds) : idleSeconds_(idleSeconds) {}
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;
    ~ScreenSaver() { Stop(); }

    // A waiting loop gives Stop for every key and Tick otherwise. Answers the command, or Start when it is off.
    Command Control(Command command);
    // Nothing else may draw on the screen meanwhile.
    bool running() const { return savedScreen_.has_value(); }

    // Moves a picture across the screen, which takes some seconds.
    static void Fly();

private:
    // In 1/65536 cells, counted from 0.
    struct Star {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t vx = 0;
        std::int32_t vy = 0;
        int age = 0;
    };

    void Start();
    void Stop();
    void Step();
    Star NewPoint();
    void MovePoint(Star& star);

    std::int32_t idleSeconds_;
    int columns_ = 0;
    int rows_ = 0;
    std::array<Star, 64> stars_{};
    TimerRec stepTimer_;
    TimerRec idleTimer_;
    Command lastCommand_ = Command::Stop;
    std::optional<SavedRect> savedScreen_;
    std::minstd_rand random_;
};

}  // namespace vlm
