/*
 * Covers the screen with stars that fly out from its middle, and puts the old screen back
 * afterwards. Control is called again and again by a waiting loop: it watches the idle timer,
 * starts the stars when that runs out, and moves them one step whenever the step timer allows. The
 * saved screen doubles as the sign that the saver is running.
 */
#include "foundation/io/screen_saver.h"

#include <string_view>

#include "foundation/io/dos_screen.h"
#include "foundation/util/dates.h"

namespace vlm {
namespace {

constexpr int kFractionBits = 16;
constexpr int kMaxAge = 64;
constexpr int kFlyEverySeconds = 10000;

constexpr int kPictureWidth = 67;
constexpr int kPictureTop = 11;
constexpr std::uint8_t kPictureAttr = 14;
constexpr std::array<std::string_view, 6> kPicture{
    R"( ______________________________                  __                )",
    R"( \                             |                |  \        __|__  )",
    R"(  >     V E L M O R A          |--.__     __.---|   \______/ [] \_|)",
    R"(  >     is waiting for you     |     `---'       \_____  ______  _O)",
    R"( /_____________________________|                      /_/     \_/ |)",
    R"(                                                               o   )",
};

// The colour changes every 8 steps: age 17 falls in class 2 and gives 15. From age 40 on the star
// is drawn in 0.
std::uint8_t ColorOfAge(int age) {
    constexpr std::array<std::uint8_t, 5> kColors{8, 7, 15, 4, 14};
    const auto ageClass = static_cast<std::size_t>(age / 8);
    return ageClass < kColors.size() ? kColors[ageClass] : 0;
}

// Star cells count from 0 and the screen from 1, so x = 40 << 16 lands in column 41.
void DrawStar(std::int32_t x, std::int32_t y, std::uint8_t attr) {
    Scr_WriteAt(".", (y >> kFractionBits) + 1, (x >> kFractionBits) + 1, attr);
}

}  // namespace

ScreenSaver::Command ScreenSaver::Control(Command command) {
    if (idleSeconds_ <= 0) return Command::Start;
    // The idle time counts from the first call after a Stop. As lastCommand_ begins as Stop, the
    // very first call sets the timer too.
    if (lastCommand_ == Command::Stop) Timer_StartSeconds(idleTimer_, idleSeconds_);
    if (command == Command::Stop) {
        Stop();
    } else if (command == Command::Start || (!running() && Timer_Expired(idleTimer_))) {
        Start();
    } else if (running() && Timer_Expired(stepTimer_)) {
        Step();
    }
    return lastCommand_ = command;
}

void ScreenSaver::Start() {
    if (running()) return;
    columns_ = Scr_Columns();
    rows_ = Scr_Rows();
    // The screen must be saved before it is cleared, and from here on running() is true.
    savedScreen_ = Scr_SaveRect({1, 1, columns_, rows_});
    Scr_Clear();
    Timer_StartTicks(stepTimer_, 2);
    for (Star& star : stars_) star = NewPoint();
}

void ScreenSaver::Stop() {
    if (savedScreen_) Scr_RestoreRect(*savedScreen_);
    savedScreen_.reset();
}

void ScreenSaver::Step() {
    if (Date_NowTimeOfDay() % kFlyEverySeconds == 0) Fly();
    for (Star& star : stars_) {
        // The star is wiped at its old place before it moves, or it would leave a trail.
        DrawStar(star.x, star.y, 0);
        MovePoint(star);
        DrawStar(star.x, star.y, ColorOfAge(star.age));
    }
    Timer_StartTicks(stepTimer_, 1);
}

ScreenSaver::Star ScreenSaver::NewPoint() {
    std::uniform_int_distribution<std::int32_t> velocity(-32767, 32767);
    // The speed is at first less than half a cell per step in either direction.
    return {(columns_ / 2) << kFractionBits, (rows_ / 2) << kFractionBits, velocity(random_), velocity(random_)};
}

void ScreenSaver::MovePoint(Star& star) {
    star.x += star.vx;
    star.y += star.vy;
    // Each step adds an eighth, so 800 becomes 900 and the stars seem to come nearer.
    star.vx += star.vx / 8;
    star.vy += star.vy / 8;
    const bool visible =
        star.x >= 0 && star.y >= 0 && (star.x >> kFractionBits) < columns_ && (star.y >> kFractionBits) < rows_;
    // A star that has left the screen or grown too old begins again in the middle, and leaves here
    // with age 1.
    if (!visible || star.age >= kMaxAge) star = NewPoint();
    ++star.age;
}

void ScreenSaver::Fly() {
    const ScrollArea band{1, kPictureTop, Scr_Columns(), kPictureTop + static_cast<int>(kPicture.size()) - 1};
    // The picture enters at the left with its last column first. On 80 columns it takes 80 + 67 =
    // 147 steps until it has left at the right.
    for (int step = 1; step <= Scr_Columns() + kPictureWidth; ++step) {
        if (step > 1) Dos_ScrollColumns(band, 1, 0, ColumnScroll::Right);
        if (step <= kPictureWidth) {
            int row = kPictureTop;
            for (const std::string_view line : kPicture) {
                Scr_WriteAt(line.substr(static_cast<std::size_t>(kPictureWidth - step), 1), row++, 1, kPictureAttr);
            }
        }
        Timer_Delay(50);
    }
}

}  // namespace vlm
