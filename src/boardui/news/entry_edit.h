// The dialogue before an area owner's change to entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/lang/text_id.h"

namespace vlm {

class MarkList;
struct UiContext;

// What is left empty is asked for where the function needs it.
struct EntryEditRequest {
    std::int32_t function = 0;  // the command's number, 700 to 810; 0 and 820 let the caller choose
    std::optional<bool> on;
    std::int32_t amount = 0;  // 1/10000 units
    std::string text;
    std::int32_t number = -1;
    std::optional<bool> allAtOnce;  // false: each entry is confirmed
};

// Applies the change to the list's current selection. True when an entry was changed.
bool EntryEdit_Run(UiContext& ui, MarkList& marks, EntryEditRequest request, int row);

}  // namespace vlm
