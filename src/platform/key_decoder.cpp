/*
 * Cuts the byte stream of a terminal into sequences and translates each into a key or a mouse
 * event. Feed collects bytes; Next asks SequenceLength where the first sequence ends, decodes that
 * part and removes it. Escape sequences go through ControlSequence, which sorts them by their last
 * character and their numbers, while plain characters go through code page 437.
 */
#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/codepage.h"

namespace vlm::platform {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kDelete = '\x7F';
constexpr std::size_t kLongestSequence = 32;
constexpr int kShift = 1, kAlt = 2, kControl = 4;

// A key is named by the final letter of its sequence, or by one of two numbers before a "~".
struct CursorKey {
    char letter;
    int number;
    int otherNumber;
    std::uint8_t scan;
    std::uint8_t controlScan;
};

// A letter of '\0' or a number of -1 marks a name that the key does not have.
constexpr std::array kCursorKeys{
    CursorKey{'A', -1, -1, scan::kUp, scan::kUp},
    CursorKey{'B', -1, -1, scan::kDown, scan::kDown},
    CursorKey{'C', -1, -1, scan::kRight, scan::kCtrlRight},
    CursorKey{'D', -1, -1, scan::kLeft, scan::kCtrlLeft},
    CursorKey{'H', 1, 7, scan::kHome, scan::kCtrlHome},
    CursorKey{'F', 4, 8, scan::kEnd, scan::kCtrlEnd},
    CursorKey{'\0', 2, -1, scan::kInsert, scan::kCtrlInsert},
    CursorKey{'\0', 3, -1, scan::kDelete, scan::kCtrlDelete},
    CursorKey{'\0', 5, -1, scan::kPageUp, scan::kCtrlPageUp},
    CursorKey{'\0', 6, -1, scan::kPageDown, scan::kCtrlPageDown},
    CursorKey{'\0', 23, -1, scan::kF11, scan::kF11},
    CursorKey{'\0', 24, -1, scan::kF12, scan::kF12},
};
// The numbers have a gap at 16, so the place in this list counts, not the difference: 17 is at
// index 5, which is F6.
constexpr std::array kFunctionKeyNumbers{11, 12, 13, 14, 15, 17, 18, 19, 20, 21};

// Other characters are skipped and missing numbers are 0, so Esc "[3;5~" gives 3, 5, 0. The limit
// keeps endless digits from overflowing an int.
std::array<int, 3> NumbersOf(std::string_view sequence) {
    constexpr int kLargest = 9999;
    std::array<int, 3> numbers{};
    std::size_t index = 0;
    for (const char c : sequence) {
        if (c == ';' && ++index == numbers.size()) break;
        if (c >= '0' && c <= '9') numbers[index] = std::min(numbers[index] * 10 + (c - '0'), kLargest);
    }
    return numbers;
}

Key FunctionKey(std::ptrdiff_t index, int modifiers) {
    // Only one modifier can choose the row of scan codes: Alt goes before Ctrl, and Ctrl before
    // Shift.
    const int first = (modifiers & kAlt) != 0       ? scan::kAltF1
                      : (modifiers & kControl) != 0 ? scan::kCtrlF1
                      : (modifiers & kShift) != 0   ? scan::kShiftF1
                                                    : scan::kF1;
    return {0, static_cast<std::uint8_t>(first + index)};
}

MouseEvent MouseReport(std::string_view sequence) {
    constexpr int kButtonBits = 3, kMoved = 32, kWheel = 64;
    using enum MouseEvent::Kind;
    const auto [code, column, row] = NumbersOf(sequence);
    // The wheel bit is tested first: 64 is up and 65 is down. Press and release have the same code
    // and differ only in the final "M" or "m".
    const auto kind = (code & kWheel) != 0     ? ((code & 1) != 0 ? WheelDown : WheelUp)
                      : (code & kMoved) != 0   ? Move
                      : sequence.back() == 'M' ? Press
                                               : Release;
    return {kind, code & kButtonBits, column, row};
}

KeyDecoder::Input ControlSequence(std::string_view sequence) {
    if (sequence.starts_with("\x1B[<")) return MouseReport(sequence);
    const char final = sequence.back();
    // The Linux console's F1 to F5.
    if (sequence.starts_with("\x1B[["))
        return final >= 'A' && final <= 'E' ? FunctionKey(final - 'A', 0) : KeyDecoder::Input();

    const auto numbers = NumbersOf(sequence);
    // Without a "~" the number is no key name. The 0 then matches nothing in either table, so only
    // the letter decides.
    const int number = final == '~' ? numbers[0] : 0;
    // Modifiers are sent as their bits plus 1: a 5 becomes 4, which is Ctrl. A missing number is 0
    // and must not become -1, which would set every bit.
    const int modifiers = std::max(numbers[1] - 1, 0);
    if (final == 'Z') return Key{0, scan::kTab};
    if (final >= 'P' && final <= 'S') return FunctionKey(final - 'P', modifiers);
    if (const auto* found = std::ranges::find(kFunctionKeyNumbers, number); found != kFunctionKeyNumbers.end()) {
        return FunctionKey(found - kFunctionKeyNumbers.begin(), modifiers);
    }
    for (const CursorKey& key : kCursorKeys) {
        if (key.letter != final && key.number != number && key.otherNumber != number) continue;
        return Key{0, (modifiers & kControl) != 0 ? key.controlScan : key.scan, (modifiers & kShift) != 0};
    }
    return {};
}

KeyDecoder::Input Decode(std::string_view sequence) {
    // Terminals commonly send 0x7F for the Backspace key.
    const auto typed = [](char c) { return c == kDelete ? '\b' : c; };
    // Three bytes or more after the cut are a control sequence, two are a key with Alt, and a lone
    // Esc falls through to become the Esc key.
    if (sequence[0] == kEscape && sequence.size() > 2) return ControlSequence(sequence);
    if (sequence[0] == kEscape && sequence.size() == 2) return AltKey(typed(sequence[1]));
    const auto character = Utf8ToCp437(sequence);
    if (!character || (*character)[0] == '\0') return {};
    return CharKey(typed((*character)[0]));
}

}  // namespace

// 0 when the sequence is not complete yet.
std::size_t KeyDecoder::SequenceLength() const {
    if (pending_[0] != kEscape) {
        // The leading one bits give the length of a UTF-8 character: 0xC3 has two. ASCII has none
        // and a stray continuation byte has one; both are taken as a single byte.
        const auto length =
            static_cast<std::size_t>(std::clamp(std::countl_one(static_cast<unsigned char>(pending_[0])), 1, 4));
        return length <= pending_.size() ? length : 0;
    }
    if (pending_.size() < 2) return 0;
    // Esc with a control key right behind it is two keys, not an Alt key.
    if (pending_[1] != '[' && pending_[1] != 'O') return pending_[1] > ' ' ? 2 : 1;
    // The second "[" of the Linux console's form would itself pass for a final character, so the
    // search starts behind it. Past the longest sequence the bytes are cut anyway, so garbage
    // cannot hold up the input for good.
    for (std::size_t i = pending_.starts_with("\x1B[[") ? 3 : 2; i < pending_.size(); ++i) {
        if (pending_[i] >= '@' || i >= kLongestSequence) return i + 1;
    }
    return 0;
}

std::optional<KeyDecoder::Input> KeyDecoder::Next(bool noMoreComing) {
    if (pending_.empty()) return std::nullopt;
    std::size_t length = SequenceLength();
    if (length == 0 && !noMoreComing) return std::nullopt;
    // After a quiet moment everything pending is taken as one sequence, though unfinished.
    if (length == 0) length = pending_.size();
    // Decoding comes before the erase because the view points into pending_. At least one byte
    // goes each time, so a loop over Next comes to an end.
    const Input input = Decode(std::string_view(pending_).substr(0, length));
    pending_.erase(0, length);
    return input;
}

}  // namespace vlm::platform
