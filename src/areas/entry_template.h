// Text templates with the %-placeholders of an entry.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class AreaBase;

// The line with the first occurrence of each placeholder filled from the current entry. "!n" behind a placeholder
// pads and cuts its value to n characters, "$n" only cuts. Header lines need AreaBase::OpenText.
[[nodiscard]] std::string Entry_FillTemplate(AreaBase& base, std::string_view line);

}  // namespace vlm
