// An archive that is nothing but its files one behind the other. All paths are the host's.
#pragma once

#include <string>

namespace vlm {

enum class AfterAdding { KeepFiles, DeleteFiles };

// Both report a failure on standard error. A file that could not be added whole stays, and the
// archive is as it was before that file.
[[nodiscard]] bool NullArchiveAdd(const std::string& archive, const std::string& mask, AfterAdding after);
// `target` is a directory, or a file to overwrite.
[[nodiscard]] bool NullArchiveExtract(const std::string& archive, const std::string& target);

}  // namespace vlm
