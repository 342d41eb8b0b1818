// The control codes of the ANSI and AVATAR emulations, for the code that writes them and the code that reads them.
#pragma once

namespace vlm {

inline constexpr char kEscape = '\x1B';

namespace avatar {

inline constexpr char kClearScreen = '\x0C';
inline constexpr char kCommand = '\x16';
inline constexpr char kRepeat = '\x19';  // character, count

// What follows kCommand, and its arguments.
inline constexpr char kSetAttribute = '\x01';  // attribute
inline constexpr char kBlink = '\x02';
inline constexpr char kUp = '\x03';
inline constexpr char kDown = '\x04';
inline constexpr char kLeft = '\x05';
inline constexpr char kRight = '\x06';
inline constexpr char kClearToEnd = '\x07';
inline constexpr char kGoto = '\x08';  // row, column
inline constexpr char kInsertMode = '\x09';
inline constexpr char kScrollUp = '\x0A';    // lines, top, left, bottom, right
inline constexpr char kScrollDown = '\x0B';  // the same
inline constexpr char kClearArea = '\x0C';   // attribute, rows, columns
inline constexpr char kFillArea = '\x0D';    // attribute, character, rows, columns
inline constexpr char kDeleteChar = '\x0E';
inline constexpr char kRepeatPattern = '\x19';  // length, pattern, count

}  // namespace avatar
}  // namespace vlm
