// What the source files of IsamDb share.
#pragma once

#include <string_view>

#include "foundation/log/log.h"

namespace vlm::isam {

inline void LogError(std::string_view text) {
    Log_WriteUnit("VLM_ISAM", text, kKeepPlaceholders, 0, LogCategory::Error);
}

}  // namespace vlm::isam
