// The lists of areas, users and net systems that match a name pattern. Each asks on `row` for what it was not
// given (an empty text, a time of 0, a key of 0), and answers whether a list was shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/records/area_names.h"
#include "foundation/util/dates.h"

namespace vlm {

struct UiContext;

struct AreaSearch {
    std::string_view pattern;
    std::optional<AreaFilter> filter;  // without one no list is shown
    int key = 0;                       // 1: by name, 2: by number
};

struct UserSearch {
    std::string_view pattern;
    Seconds since = 0;               // of the account's creation
    std::int32_t lowestLevel = -1;   // asked for when negative
    std::int32_t highestLevel = -1;  // asked for when below the lowest
    int key = 0;                     // 1: by name, 2: by real name
};

// The blank switches the caller's subscription.
bool Search_Areas(UiContext& ui, const AreaSearch& search, int row);
// The blank switches whether the system receives the area.
bool Search_SystemAreas(UiContext& ui, std::string_view system, std::string_view pattern, int row);
bool Search_AreasByDate(UiContext& ui, const AreaSearch& search, Seconds changedAfter, int row);
bool Search_Users(UiContext& ui, const UserSearch& search, int row);
// Key 1: by short name, 2: by net name.
bool Search_Systems(UiContext& ui, std::string_view pattern, int key, int row);

}  // namespace vlm
