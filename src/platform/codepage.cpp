/*
 * Converts text between code page 437 and UTF-8 and changes the case of names. One table of 256
 * glyphs, built at compile time, serves both directions: a byte is its index, and a character is
 * searched in it to find its byte. TakeCharacter cuts UTF-8 text into characters, both for
 * building the table and for reading input.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <array>

namespace vlm::platform {
namespace {

constexpr std::string_view kControlGlyphs = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::string_view kDeleteGlyph = "⌂";
constexpr std::string_view kHighGlyphs =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// Paired by position with the capitals below: ü (81) is first here as Ü (9A) is there. Both must
// keep the same length and order.
constexpr std::string_view kSmallLetters = "\x81\x82\x84\x86\x87\x91\x94\xA4";
constexpr std::string_view kCapitalLetters = "\x9A\x90\x8E\x8F\x80\x92\x99\xA5";

constexpr bool IsAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Takes one character, or one stray byte with the continuation bytes behind it, off the text.
constexpr std::string_view TakeCharacter(std::string_view& text) {
    // The text must not be empty. "Ä" is C3 84; 84 has the top bits of a continuation byte, so two
    // bytes are taken.
    std::size_t length = 1;
    while (!IsAscii(text[0]) && length < text.size() && (text[length] & 0xC0) == 0x80) ++length;
    const std::string_view character = text.substr(0, length);
    text.remove_prefix(length);
    return character;
}

// Storage for the one-byte glyphs: the views in kGlyphs point into it, so it has to last as long
// as they do.
constexpr auto kAscii = [] {
    std::array<char, 128> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}();

constexpr auto kGlyphs = [] {
    std::array<std::string_view, 256> glyphs{};
    std::string_view controls = kControlGlyphs;
    std::string_view high = kHighGlyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Takes the glyph strings in order, so a character added or lost there would shift all
        // bytes behind it.
        glyphs[i] = i < 32 ? TakeCharacter(controls) : i < 128 ? std::string_view(&kAscii[i], 1) : TakeCharacter(high);
    }
    // Replaces the plain byte 127 that the loop has put there.
    glyphs[127] = kDeleteGlyph;
    return glyphs;
}();

std::optional<char> ByteOf(std::string_view character) {
    // Must come before the search: a blank is also the glyph of byte 0, which would be found
    // before byte 32.
    if (IsAscii(character[0])) return character[0];
    // A stray or incomplete UTF-8 sequence equals no glyph, so it ends as a character that the
    // code page lacks.
    const auto* const found = std::ranges::find(kGlyphs, character);
    if (found == kGlyphs.end()) return std::nullopt;
    return static_cast<char>(found - kGlyphs.begin());
}

std::string ChangeCase(std::string_view name, char fromA, char toA, std::string_view from, std::string_view to) {
    std::string changed(name);
    for (char& c : changed) {
        // For lower case, 'C' - 'A' + 'a' gives 'c'.
        if (c >= fromA && c < fromA + 26) {
            c = static_cast<char>(c - fromA + toA);
        } else if (!IsAscii(c) && from.find(c) != std::string_view::npos) {
            c = to[from.find(c)];
        }
    }
    return changed;
}

}  // namespace

std::string_view Cp437Glyph(char byte) { return kGlyphs[static_cast<unsigned char>(byte)]; }

std::string Cp437ToUtf8(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (const char c : text) {
        // Also lets control bytes through as they are; the glyph table would turn 1B into an
        // arrow.
        if (IsAscii(c)) {
            converted += c;
        } else {
            converted += Cp437Glyph(c);
        }
    }
    return converted;
}

std::optional<std::string> Utf8ToCp437(std::string_view text) {
    std::string converted;
    while (!text.empty()) {
        const auto byte = ByteOf(TakeCharacter(text));
        // One character without a byte gives up the whole text.
        if (!byte) return std::nullopt;
        converted += *byte;
    }
    return converted;
}

std::string Utf8ToCp437Lossy(std::string_view text) {
    std::string converted;
    while (!text.empty()) converted += ByteOf(TakeCharacter(text)).value_or('?');
    return converted;
}

std::string UpperName(std::string_view name) { return ChangeCase(name, 'a', 'A', kSmallLetters, kCapitalLetters); }

std::string LowerName(std::string_view name) { return ChangeCase(name, 'A', 'a', kCapitalLetters, kSmallLetters); }

}  // namespace vlm::platform
