// One entry on the caller's screen: all header lines of a message, or the form of a file with its description.
#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

class AreaBase;
class Terminal;
struct UiContext;

struct DisplayPlace {
    int questionRow = 0;
    int titleRow = 0;  // up to 1: the display takes the whole screen
    int height = 0;    // the rows below the title; 0: all
};

// False, with a pending error, unless the entry holds a file that the caller may read.
[[nodiscard]] bool File_SeekEntry(UiContext& ui, AreaBase& base, std::int32_t number);

// A number below 1 is asked for. An entry that cannot be shown leaves a pending error.
bool Msg_Display(UiContext& ui, AreaBase& base, std::int32_t number, DisplayPlace place);
bool File_Display(UiContext& ui, AreaBase& base, std::int32_t number, DisplayPlace place);

// The others show the current entry, and leave it to their caller to check the right to read it.
void Msg_ShowHeader(Terminal& terminal, AreaBase& base, int top, int height);

inline constexpr int kFileFormRows = 17;

// A message takes two rows from `row` on, a file kFileFormRows.
void Entry_ShowLabels(Terminal& terminal, const AreaBase& base, int row);
void Entry_ShowValues(Terminal& terminal, AreaBase& base, int row);

// Unpacks the member, named in capitals, if the archive has it. Progress is shown on a row above 0.
[[nodiscard]] bool File_ShowIdDiz(Terminal& terminal, std::string_view archive, std::string_view directory,
                                  std::string_view member, int messageRow);

}  // namespace vlm
