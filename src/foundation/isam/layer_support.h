// What the source files of IsamDb share.
#pragma once

#include <string_view>

#include "foundation/log/log.h"

namespace vlm::isam {

inline void LogError(std::string_view text) {
    Log_WriteUnit("VLM_ISAM", text, kKeepPlaceholders, 0, LogCategory::Error);
}

// What the layer does to keep a database whole, which the sysop may want to know but need not act on.
inline void LogNote(std::string_view text) {
    Log_WriteUnit("VLM_ISAM", text, kKeepPlaceholders, 1, LogCategory::System);
}

}  // namespace vlm::isam
