#include "comm/terminal/harmless.h"

#include <algorithm>

namespace vlm {
namespace {

constexpr char kDelete = '\x7F';
constexpr std::string_view kRipCommandStart = "!|";
constexpr char kRipBarShownAs = '\xB3';  // the vertical line of code page 437

// Tabs and line ends are white space in a text that is shown on one row.
char Shown(char character) {
    if (character == '\t' || character == '\r' || character == '\n') return ' ';
    const bool control = static_cast<unsigned char>(character) < ' ' || character == kDelete;
    return control ? kControlShownAs : character;
}

}  // namespace

std::string Term_Harmless(std::string_view text, Emulation emulation) {
    std::string shown(text.size(), ' ');
    std::ranges::transform(text, shown.begin(), Shown);
    if (emulation != Emulation::Rip) return shown;
    for (std::size_t at = shown.find(kRipCommandStart); at != std::string::npos;
         at = shown.find(kRipCommandStart, at)) {
        shown[at + 1] = kRipBarShownAs;
    }
    return shown;
}

std::string Term_Harmless(std::string_view text) { return Term_Harmless(text, Emulation::Rip); }

}  // namespace vlm
