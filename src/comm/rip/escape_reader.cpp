/*
 * Turns a character stream into actions for a text window, one character at a time. Feed moves
 * through the states and collects numbers in parameters_; the final letter goes to Decode, which
 * returns the action. Colour sequences are worked into attribute_ by ApplyColor, so their action
 * only says that the attribute has to be fetched. State survives between calls, so a sequence may
 * arrive in pieces.
 */
#include "comm/rip/escape_reader.h"

#include <cstdint>
#include <limits>

#include "comm/rip/rip_tools.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using enum EscapeAction::Kind;

constexpr std::size_t kMaxParameters = 5;
// Further digits are dropped: 123456 is read as 12345.
constexpr std::size_t kMaxDigits = 5;

enum ColorCode { kReset = 0, kBold = 1, kUnderline = 4, kBlink = 5, kReverse = 7, kInvisible = 8, kReverseOff = 27 };
constexpr int kFirstForeground = 30, kFirstBackground = 40;

// Exchanges foreground and background: 0x17 becomes 0x71.
int SwapNibbles(int attr) { return (attr << 4 | attr >> 4) & 0xFF; }

}  // namespace

EscapeAction EscapeReader::Feed(char character) {
    if (state_ == State::Text) {
        if (character != '\x1B') return {character == '\f' ? ClearWindow : Character};
        state_ = State::Escape;
        return {};
    }
    if (state_ != State::Escape) return FeedParameter(character);
    state_ = character == '[' ? State::Parameters : State::Text;
    // One empty entry is needed at once, since FeedParameter works on the last one.
    parameters_.assign(1, "");
    return {};
}

EscapeAction EscapeReader::FeedParameter(char character) {
    if (Str_IsDigit(character)) {
        if (parameters_.back().size() < kMaxDigits) parameters_.back() += character;
        state_ = State::Parameters;
        return {};
    }
    if (character == ';') {
        // Two separators in a row or a sixth parameter abandon the sequence, and what follows is
        // read as text.
        const bool faulty = state_ == State::Separator || parameters_.size() == kMaxParameters;
        state_ = faulty ? State::Text : State::Separator;
        parameters_.emplace_back();
        return {};
    }
    state_ = State::Text;
    return Decode(character);
}

// A missing or empty parameter counts as 1, except that the first takes emptyFirst. Values above
// 65535 also become 1.
int EscapeReader::Parameter(std::size_t index, int emptyFirst) const {
    if (index >= parameters_.size() || parameters_[index].empty()) return index == 0 ? emptyFirst : 1;
    const int value = RipTool_TextToInt(parameters_[index]);
    return value <= std::numeric_limits<std::uint16_t>::max() ? value : 1;
}

EscapeAction EscapeReader::Decode(char final) {
    const int extent = Parameter(0, 0);
    switch (final) {
        case 'A':
            return {Move, 0, -Parameter(0)};
        case 'B':
            return {Move, 0, Parameter(0)};
        case 'C':
            return {Move, Parameter(0), 0};
        case 'D':
            return {Move, -Parameter(0), 0};
        case 'H':
        case 'f':
            // Row and column arrive counted from 1, row first: 5;10 gives column 9, row 4.
            return {Position, Parameter(1) - 1, Parameter(0) - 1};
        case 'J':
            if (extent > 2) return {Character};
            return {extent == 2 ? ClearWindow : Nothing};
        case 'K':
            if (extent > 2) return {Character};
            if (extent == 1) return {};
            return {extent == 0 ? ClearToEnd : ClearRow};
        case 'm':
            // An empty list still holds one entry, read as 0, so a bare m resets the colours.
            for (std::size_t index = 0; index < parameters_.size(); ++index) ApplyColor(Parameter(index, 0));
            return {Color};
        case 's':
            return {SaveCursor};
        case 'u':
            return {RestoreCursor};
        default:
            return {};
    }
}

void EscapeReader::ApplyColor(int code) {
    int attr = attribute_;
    // Reversal is undone first so that the code acts on the plain colours, and is applied again
    // below.
    if (reverse_) {
        blink_ = (attr & kAttrBlink) != 0;
        bold_ = (attr & kAttrBright) != 0;
        attr = SwapNibbles(attr) & (kAttrBackground | kAttrHue);
    }

    if (code == kReset) {
        attr = kColorLightGray;
        reverse_ = bold_ = blink_ = invisible_ = false;
    } else if (code >= kFirstForeground && code <= kFirstForeground + kAttrHue) {
        // This drops the bright bit; bold_ puts it back at the end.
        attr = (attr & 0xF0) | Term_SwapRedBlue(code - kFirstForeground);
    } else if (code >= kFirstBackground && code <= kFirstBackground + kAttrHue) {
        attr = (attr & 0x0F) | Term_SwapRedBlue(code - kFirstBackground) << 4;
    }
    bold_ = bold_ || code == kBold || code == kUnderline;
    blink_ = blink_ || code == kBlink;
    invisible_ = invisible_ || code == kInvisible;
    reverse_ = (reverse_ || code == kReverse) && code != kReverseOff;

    if (reverse_) attr = SwapNibbles(attr) & ~kAttrBlink;
    if (invisible_) attr = 0;
    attribute_ = static_cast<TextAttr>(attr | (bold_ ? kAttrBright : 0) | (blink_ ? kAttrBlink : 0));
}

}  // namespace vlm
