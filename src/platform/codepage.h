// Code page 437 inside, UTF-8 on the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm::platform {

// Control bytes stay control bytes.
std::string Cp437ToUtf8(std::string_view text);

// As a screen shows the byte: control bytes become their glyphs, 0 a blank.
std::string_view Cp437Glyph(char byte);

// Nothing when the text is not UTF-8 or holds a character that the code page lacks. The glyphs of
// control bytes (such as an arrow) give those bytes.
std::optional<std::string> Utf8ToCp437(std::string_view text);

// The same, with "?" for what cannot be converted.
std::string Utf8ToCp437Lossy(std::string_view text);

// The case of file names: ASCII and those letters that the code page has in both cases.
std::string UpperName(std::string_view name);
std::string LowerName(std::string_view name);

}  // namespace vlm::platform
