/*
 * Converts numbers and texts to and from the forms that RIP commands carry: base 36 digits of
 * fixed width, backslash escapes and caret codes. The functions share no state, and each works
 * from its argument alone. Bad digits and unreadable numbers become 0 instead of an error, so
 * callers get no sign of them.
 */
#include "comm/rip/rip_tools.h"

#include <algorithm>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kBase = 36;
// This is 64, the distance from a control code to its letter: 13 + 64 is M.
constexpr int kCaretOffset = 'A' - 1;

// The result has the asked width even when the value does not fit, so the fields after it in a
// command keep their places. 1296 with two digits would be 100 and becomes two blanks.
std::string MegaNum(int value, int digits) {
    const std::string text = Str_PadLeftChar(Str_LongToBase36(static_cast<std::uint16_t>(value)), '0', digits);
    return static_cast<int>(text.size()) > digits ? Str_Repeat(' ', digits) : text;
}

int MegaVal(std::string_view digits) {
    int value = 0;
    for (const char digit : MsgStr_UpCase(digits)) {
        const std::size_t found = kDigits.find(digit);
        // "1E" gives 1 * 36 + 14 = 50. No digits at all give 0.
        value = value * kBase + (found == std::string_view::npos ? 0 : static_cast<int>(found));
    }
    return value;
}

bool NeedsEscape(char character) { return character == '!' || character == '\\' || character == '|'; }

}  // namespace

std::string RipTool_MegaNum2(int value) { return MegaNum(value, 2); }

std::string RipTool_MegaNum4(int value) { return MegaNum(value, 4); }

int RipTool_MegaVal2(std::string_view text) { return MegaVal(text.substr(0, 2)); }

int RipTool_MegaVal4(std::string_view text) { return MegaVal(text.substr(0, 4)); }

std::string RipTool_IntToStr(std::int32_t value) { return Str_LongToText(value); }

std::int32_t RipTool_TextToInt(std::string_view text) { return Str_ParseLong(text).value_or(0); }

std::string RipTool_Escape(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        if (NeedsEscape(character)) escaped += '\\';
        escaped += character;
    }
    return escaped;
}

std::string RipTool_Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '\\') {
            plain += text[at++];
        } else if (at + 1 < text.size() && NeedsEscape(text[at + 1])) {
            plain += text[at + 1];
            at += 2;
        } else {
            // Steps over the backslash, the character after it and any further line ends. At the
            // end of the text the search returns npos, which ends the loop.
            at = text.find_first_not_of("\r\n", at + 2);
        }
    }
    return plain;
}

std::string RipTool_CaretCodes(std::string_view text) {
    std::string coded;
    for (const char character : text) {
        if (character >= 'A' - kCaretOffset && character <= 'Z' - kCaretOffset) {
            coded += {'^', static_cast<char>(character + kCaretOffset)};
        } else {
            coded += character;
        }
    }
    // The limit applies to the coded text, where a control code takes two places.
    return Str_Left(coded, kMaxText);
}

std::string RipTool_ControlCodes(std::string_view text) {
    const std::string upper = MsgStr_UpCase(text);
    std::string keys;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '^' || at + 1 == text.size()) {
            // The increment below is reached only when a character follows the caret.
            keys += text[at];
        } else if (const char letter = upper[++at]; letter >= 'A' && letter <= 'Z') {
            keys += static_cast<char>(letter - kCaretOffset);
        } else {
            // Taken from the text and not from its upper-case copy, so the character comes out
            // unchanged.
            keys += {'^', text[at]};
        }
    }
    return keys;
}

std::string RipTool_AddBackslash(std::string_view directory) {
    return std::string(directory) + (directory.ends_with('\\') ? "" : "\\");
}

}  // namespace vlm
