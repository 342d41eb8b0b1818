// The two font files of a RIP directory, in the forms of platform/fonts.h.
#pragma once

#include <string>

#include "platform/fonts.h"

namespace vlm {

// RIZARIV.CHR.
std::string Install_StrokeFontFile();

// RIZARIV.FNT.
std::string Install_GlyphFile();

// The 8 by 8 glyphs of that file.
platform::BitmapFont Install_BitmapFont();

}  // namespace vlm
