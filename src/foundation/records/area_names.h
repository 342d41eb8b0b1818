// The kinds of areas, and the levels of their names ("/NET/FIDO") and numbers ("01020000").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/records/area_rec.h"

namespace vlm {

// A class of areas, or one AreaType by its own value.
enum class AreaFilter : Byte { Any = 9, Messages = 10, Files = 11, Fido = 12 };

constexpr AreaFilter FilterFor(AreaType type) { return static_cast<AreaFilter>(type); }

[[nodiscard]] bool Area_TypeMatches(const AreaRec& area, AreaFilter filter);
[[nodiscard]] bool Area_IsFileArea(const AreaRec& area);
[[nodiscard]] bool Area_IsMsgArea(const AreaRec& area);
[[nodiscard]] bool Area_IsFidoArea(const AreaRec& area);
// File areas, and ZConnect areas with their binary messages.
[[nodiscard]] bool Area_HoldsFiles(const AreaRec& area);

// The number text as a number; below 0 for the private areas.
[[nodiscard]] std::int32_t Area_Number(const AreaRec& area);
// The other area's account that a closed group books on, else 0.
[[nodiscard]] std::int32_t Area_AccountNr(const AreaRec& area);

[[nodiscard]] bool Area_CheckName(std::string_view name);

// Levels count from 1.
[[nodiscard]] int AreaName_Levels(std::string_view name);
[[nodiscard]] std::string AreaName_Prefix(std::string_view name, int levels);
[[nodiscard]] std::string AreaName_Level(std::string_view name, int level);
// How many levels of `typed`, from the first on, abbreviate those of `name`. Case counts.
[[nodiscard]] int AreaName_MatchLevels(std::string_view typed, std::string_view name);

[[nodiscard]] int AreaNr_Levels(std::string_view number);
[[nodiscard]] std::string AreaNr_Prefix(std::string_view number, int levels);
// "5" as "00000005".
[[nodiscard]] std::string AreaNr_Key(std::string_view number);

}  // namespace vlm
