// The .REZ format: a list of texts by 16-bit number, stored under a key that names the version.
//
//   "VREZ", the key as string[15], the number of texts (32 bits),
//   then for each text its number and its length (16 bits each) and its bytes in code page 437.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"

namespace vlm {

using TextList = std::map<TextId, std::string>;

inline constexpr int kMaxTextNumber = 0xFFFF;
inline constexpr std::size_t kMaxTextLength = 0xFFFF;

// The bytes of a .REZ file. Numbers and lengths must lie within the limits above.
std::string Resource_Encode(const TextList& texts);

enum class ResourceFault { None = 0, NoStringList = -2, CutShort = -3 };

struct DecodedResource {
    TextList texts;  // those in front of the fault, if there is one
    ResourceFault fault = ResourceFault::None;
    std::size_t faultPosition = 0;
};

DecodedResource Resource_Decode(std::string_view bytes);

}  // namespace vlm
