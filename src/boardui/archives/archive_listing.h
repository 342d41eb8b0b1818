// Shows a caller what an archive holds. A refusal is left as the pending error.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

class AreaBase;
struct UiContext;

bool Arc_ListFile(UiContext& ui, std::string_view path);

// The file of an entry, which becomes the current one. A number below 1 is asked for on the row.
bool Arc_ListEntry(UiContext& ui, AreaBase& base, std::int32_t number, int row);

}  // namespace vlm
