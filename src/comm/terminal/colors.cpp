/*
 * Composes one ANSI colour sequence from the parts in which two attributes differ.
 */
#include "comm/terminal/colors.h"

namespace vlm {

std::string Term_AnsiColorCode(TextAttr from, TextAttr to) {
    if (from == to) return {};

    // ANSI can only switch blinking and brightness off by resetting everything.
    std::string code = "\x1B[";
    if ((from & ~to & (kAttrBlink | kAttrBright)) != 0) code += "0;";
    const bool reset = code.back() == ';';
    const auto switchedOn = [&](TextAttr bit) { return (to & bit) != 0 && (reset || (from & bit) == 0); };
    if (switchedOn(kAttrBlink)) code += "5;";
    if (switchedOn(kAttrBright)) code += "1;";

    const int foreground = to & kAttrHue;
    // A reset already gives light gray on black, so 0Fh to 07h needs just "0", while 0Fh to 04h
    // needs "0;31".
    if (foreground != (from & kAttrHue) || (reset && foreground != kColorLightGray)) {
        code += {'3', Term_AnsiColorDigit(foreground), ';'};
    }
    const int background = Term_AttrBack(to);
    if (background != Term_AttrBack(from) || (reset && background != kColorBlack)) {
        code += {'4', Term_AnsiColorDigit(background), ';'};
    }
    // Unequal attributes add at least one part above, so the character replaced is always a ";".
    code.back() = 'm';
    return code;
}

}  // namespace vlm
