// What is new in the caller's subscribed areas, and the export of entries as one packed text.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/records/area_names.h"

namespace vlm {

class MarkList;
struct UiContext;

enum class ExportForm : std::uint8_t { Templates, Raw, Ask };

// Lists the new entries, area after area. False, with a pending error, when nothing is new.
bool News_ListNew(UiContext& ui, AreaFilter filter, int row);

// Both are true when the caller has received the archive. Export_Marked takes the list's current selection.
bool News_Export(UiContext& ui, AreaFilter filter, ExportForm form, int row);
bool Export_Marked(UiContext& ui, MarkList& marks, ExportForm form, int row);

// Empties the port's download and upload directories, so the file must lie elsewhere.
[[nodiscard]] bool News_PackAndSend(UiContext& ui, std::string_view fileName, bool deleteFile);

}  // namespace vlm
