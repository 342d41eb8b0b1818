// Text from outside (a message, a subject, a name, a description) on its way to a caller's screen. Only the sysop's
// own screens, texts and menus may steer a terminal; whatever a caller or a peer wrote is shown, never obeyed.
#pragma once

#include <string>
#include <string_view>

#include "comm/terminal/emulation.h"
#include "foundation/util/strings.h"

namespace vlm {

// What a control byte (below a blank, and DEL) is shown as. A tab, CR or LF becomes a blank.
inline constexpr char kControlShownAs = '?';

// The text with nothing left that the terminal kind obeys: every control byte goes (and with it every ANSI escape,
// AVATAR command and repeat, bell, cursor move and line end), and for RIP every "!|" loses its bar to the line glyph
// that looks alike, since a RIP terminal takes "!|" at the start of a line for a command and the text may well land
// there. Each byte stays one character, so fields keep their widths; code page 437 glyphs from 80h up stay as they are.
[[nodiscard]] std::string Term_Harmless(std::string_view text, Emulation emulation);
// For every kind at once: for a text that any caller may read later.
[[nodiscard]] std::string Term_Harmless(std::string_view text);
// For a list that callers download, or read through one of the routines here: the control bytes go, and "!|" stays
// as it was written, since no line of the list begins with text from outside, and a RIP terminal takes "!|" for a
// command only at the start of a line.
[[nodiscard]] std::string Term_WithoutControls(std::string_view text);
// For a caller whose bytes go through the output table of his character set on their way: what the table makes of
// the text is harmless too. A set for plain terminals turns glyphs into ASCII, the line glyph into "|" and an
// inverted "!" into "!"; such a glyph is shown as "?" wherever the table would make it a control or a RIP command.
[[nodiscard]] std::string Term_Harmless(std::string_view text, Emulation emulation, const CharTable& output);

}  // namespace vlm
