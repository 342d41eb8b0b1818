// The form in which a caller names and describes an uploaded file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/area_rec.h"

namespace vlm {

class FileDupeDb;
class Terminal;
struct UiContext;

struct UploadArea {
    std::string name;  // of the area that the caller chose
    AreaRec store;     // that one, or the one which takes its uploads
};

// Nothing when the caller may not upload there; the reason is the pending error.
[[nodiscard]] std::optional<UploadArea> Upload_CheckArea(UiContext& ui, std::string_view nameOrNumber);

// A plain name of eight and three characters, and none of a device.
[[nodiscard]] bool Upload_IsValidName(std::string_view name);

struct UploadDescription {
    std::string name;
    UploadArea area;
    std::int32_t size = 0;
    std::array<std::string, 5> lines{};
};

// The form's last row, which takes its questions and errors.
inline constexpr int kUploadQuestionRow = 12;

void Upload_ShowHead(Terminal& terminal);
void Upload_DrawForm(Terminal& terminal, const UploadDescription& file);

// True when the caller has accepted it. Its name is then valid and no dupe, or empty. An emptied area field falls
// back on `defaultArea`. The form starts at the name only when the file has none yet.
[[nodiscard]] bool Upload_EditDescription(UiContext& ui, FileDupeDb& dupes, UploadDescription& file,
                                          std::string_view defaultArea);

// Shows the error, if it is one.
[[nodiscard]] bool Upload_RefuseDupe(Terminal& terminal, FileDupeDb& dupes, const UploadDescription& file);

}  // namespace vlm
