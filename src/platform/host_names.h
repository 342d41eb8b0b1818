// Inside the platform layer: finding a name on the host whatever its case, and the host's errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace vlm::platform {

// The host path of the entry of `directory` that has this code page 437 name in any case.
std::optional<std::string> FindIgnoringCase(const std::string& directory, std::string_view name);

// Tells the look-up that this process has added or removed the entry, so that it need not read the
// directory again.
void NoteNameChange(const std::string& hostPath);

// What errno means for an operation on this path.
DosError ErrorAt(const std::string& hostPath);

}  // namespace vlm::platform
