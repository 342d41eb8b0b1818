#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "setup/ui/canvas.h"

namespace vlm::ui {

// A character's own code, or for a key without one its scan code times 256.
using KeyCode = int;

namespace key {
constexpr KeyCode OfScan(int scan) { return scan << 8; }
constexpr KeyCode Ctrl(char capital) { return capital - '@'; }
constexpr KeyCode F(int number) { return OfScan(platform::scan::kF1 + number - 1); }
inline KeyCode Alt(char letter) { return OfScan(platform::AltKey(letter).scan); }

inline constexpr KeyCode kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27;
inline constexpr KeyCode kBackTab = OfScan(platform::scan::kTab);
inline constexpr KeyCode kUp = OfScan(platform::scan::kUp), kDown = OfScan(platform::scan::kDown);
inline constexpr KeyCode kLeft = OfScan(platform::scan::kLeft), kRight = OfScan(platform::scan::kRight);
inline constexpr KeyCode kHome = OfScan(platform::scan::kHome), kEnd = OfScan(platform::scan::kEnd);
inline constexpr KeyCode kPageUp = OfScan(platform::scan::kPageUp), kPageDown = OfScan(platform::scan::kPageDown);
inline constexpr KeyCode kInsert = OfScan(platform::scan::kInsert), kDelete = OfScan(platform::scan::kDelete);
inline constexpr KeyCode kCtrlHome = OfScan(platform::scan::kCtrlHome), kCtrlEnd = OfScan(platform::scan::kCtrlEnd);
inline constexpr KeyCode kShiftF1 = OfScan(platform::scan::kShiftF1);
inline constexpr KeyCode kCtrlF5 = OfScan(platform::scan::kCtrlF1 + 4);
}  // namespace key

using CommandCode = int;

// The commands of the windowing layer. A program's own have other numbers.
namespace cmd {
inline constexpr CommandCode kNone = 0, kQuit = 1, kHelp = 9, kOk = 10, kCancel = 11, kYes = 12, kNo = 13;
inline constexpr CommandCode kMenu = 50, kClose = 51, kZoom = 52, kMove = 53, kNext = 54, kTile = 55, kCascade = 56;
inline constexpr CommandCode kCut = 60, kCopy = 61, kPaste = 62, kUndo = 63, kSave = 64, kSaveAs = 65;
}  // namespace cmd

struct Event {
    // An idle moment is an event of the kind None. A broadcast reaches every view; all others, one.
    enum class Kind : std::uint8_t { None, Key, Press, Drag, Wheel, Command, Broadcast };

    Kind kind = Kind::None;
    KeyCode key = 0;
    bool shift = false;
    Point at;  // of the mouse, from the corner of the view that gets the event
    bool doubleClick = false;
    CommandCode command = cmd::kNone;
    std::int32_t value = 0;  // what a broadcast carries; the wheel's direction

    static Event OfKey(KeyCode code) { return {.kind = Kind::Key, .key = code}; }
    static Event OfCommand(CommandCode code) { return {.kind = Kind::Command, .command = code}; }
    static Event OfBroadcast(CommandCode code, std::int32_t carried = 0) {
        return {.kind = Kind::Broadcast, .command = code, .value = carried};
    }

    bool IsMouse() const { return kind == Kind::Press || kind == Kind::Drag || kind == Kind::Wheel; }
    bool IsCommand(CommandCode code) const { return kind == Kind::Command && command == code; }
    bool IsCharacter() const { return key >= ' ' && key <= 0xFF; }
    Event Within(Rect area) const {
        Event local = *this;
        local.at = {at.x - area.x, at.y - area.y};
        return local;
    }
};

}  // namespace vlm::ui
