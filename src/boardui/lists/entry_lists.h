// The windows in which a caller browses entries: as rows, newest first, or one at a time in the reader.
#pragma once

#include <cstdint>

namespace vlm {

class MarkList;
struct UiContext;

enum class ListStyle : bool { Rows, Reader };

struct EntryListRequest {
    ListStyle style = ListStyle::Rows;
    // With a mark source its current selection is browsed, and the area and its range are not looked at.
    MarkList* markSource = nullptr;
    std::int32_t area = 0;   // -1: the caller's private mail; -2: the net-mail area
    std::int32_t first = 0;  // 0: from the first entry
    std::int32_t last = 0;   // 0: to the last one
    int topRow = 0;          // 0: the list takes the whole screen
    int bottomRow = 0;       // of the menu; 0: the caller's last row
};

// Runs the list until Esc or the end of the session. False when there was nothing that it could show.
// The area that it opens becomes the session's current one.
bool EntryList_Run(UiContext& ui, const EntryListRequest& request);

}  // namespace vlm
