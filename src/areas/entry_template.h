// Text templates with the %-placeholders of an entry.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vlm {

class AreaBase;

// What a value of the entry becomes before it is put into the template (for a screen: made harmless).
using TemplateValue = std::function<std::string(std::string_view)>;

// The line with the first occurrence of each placeholder filled from the current entry. "!n" behind a placeholder
// pads and cuts its value to n characters, "$n" only cuts. Header lines need AreaBase::OpenText.
[[nodiscard]] std::string Entry_FillTemplate(AreaBase& base, std::string_view line, const TemplateValue& shown = {});

}  // namespace vlm
