/*
 * Replaces the bytes that could steer a terminal, one for one, so the length never changes. The
 * first overload cleans the text itself; the one with a table runs it and then tests what that
 * table would make of each character.
 */
#include "comm/terminal/harmless.h"

#include <algorithm>

namespace vlm {
namespace {

constexpr char kDelete = '\x7F';
constexpr std::string_view kRipCommandStart = "!|";
constexpr char kRipBarShownAs = '\xB3';  // the vertical line of code page 437

bool IsControl(char character) { return static_cast<unsigned char>(character) < ' ' || character == kDelete; }

// Tabs and line ends are white space in a text that is shown on one row.
char Shown(char character) {
    if (character == '\t' || character == '\r' || character == '\n') return ' ';
    return IsControl(character) ? kControlShownAs : character;
}

char Sent(const CharTable& output, char character) { return output.at(static_cast<unsigned char>(character)); }

}  // namespace

std::string Term_Harmless(std::string_view text, Emulation emulation) {
    std::string shown(text.size(), ' ');
    std::ranges::transform(text, shown.begin(), Shown);
    if (emulation != Emulation::Rip) return shown;
    for (std::size_t at = shown.find(kRipCommandStart); at != std::string::npos;
         at = shown.find(kRipCommandStart, at)) {
        // Breaking the bar is enough, and the search can resume at the same place because the pair
        // no longer matches there.
        shown[at + 1] = kRipBarShownAs;
    }
    return shown;
}

// The RIP rules include those for the other kinds.
std::string Term_Harmless(std::string_view text) { return Term_Harmless(text, Emulation::Rip); }

std::string Term_WithoutControls(std::string_view text) { return Term_Harmless(text, Emulation::Plain); }

std::string Term_Harmless(std::string_view text, Emulation emulation, const CharTable& output) {
    std::string shown = Term_Harmless(text, emulation);
    for (char& character : shown) {
        // The table is consulted but not applied: the result is still in the untranslated
        // character set.
        if (IsControl(Sent(output, character))) character = kControlShownAs;
    }
    if (emulation != Emulation::Rip) return shown;
    // Two glyphs may turn into "!|" only through the table, so the pairs are checked again as
    // sent.
    for (std::size_t at = 1; at < shown.size(); ++at) {
        if (Sent(output, shown[at - 1]) == kRipCommandStart[0] && Sent(output, shown[at]) == kRipCommandStart[1]) {
            shown[at] = kControlShownAs;
        }
    }
    return shown;
}

}  // namespace vlm
