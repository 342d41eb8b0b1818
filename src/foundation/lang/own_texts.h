// The numbered texts that a program carries, from the source that velmora_program(... TEXTS <file>) builds into it.
#pragma once

#include <string_view>

namespace vlm {

// The source of the texts, for Lang_AddBuiltInTexts.
std::string_view Program_OwnTexts();

}  // namespace vlm
