/*
 * Sorts areas into kinds by their type and takes names and numbers apart into levels. Names are
 * cut at their slashes, which SlashOf finds for both AreaName_Prefix and AreaName_Level; numbers
 * are cut into pairs of digits. The functions keep no state and leave the case of names alone.
 */
#include "foundation/records/area_names.h"

#include <algorithm>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxName = decltype(AreaRec::name)::kCapacity;
constexpr int kNumberDigits = 8;
constexpr int kDigitsPerLevel = 2;

// Where the "/" in front of that level stands; the end of the name when it has no such level.
std::size_t SlashOf(std::string_view name, int level) {
    for (std::size_t at = 0; at < name.size(); ++at) {
        // Level 2 of "/NET/FIDO" gives 4. A level of 0 or less gives the first slash, so
        // AreaName_Level has to rule that out itself.
        if (name[at] == '/' && --level <= 0) return at;
    }
    return name.size();
}

}  // namespace

bool Area_IsFileArea(const AreaRec& area) {
    return area.type == AreaType::NativeFiles || area.type == AreaType::FilesBbs || area.type == AreaType::RaFiles;
}

// Relies on the order of AreaType: a type put between Hudson and FidoMsg would count as Fido too.
bool Area_IsFidoArea(const AreaRec& area) { return area.type >= AreaType::Hudson && area.type <= AreaType::FidoMsg; }

bool Area_IsMsgArea(const AreaRec& area) { return area.type == AreaType::ZConnect || Area_IsFidoArea(area); }

bool Area_HoldsFiles(const AreaRec& area) { return area.type == AreaType::ZConnect || Area_IsFileArea(area); }

bool Area_TypeMatches(const AreaRec& area, AreaFilter filter) {
    switch (filter) {
        case AreaFilter::Any:
            return true;
        case AreaFilter::Messages:
            return Area_IsMsgArea(area);
        case AreaFilter::Files:
            return Area_IsFileArea(area);
        case AreaFilter::Fido:
            return Area_IsFidoArea(area);
    }
    // Any other filter is a single type cast by FilterFor. The types end at 8, below Any at 9; a
    // further type would collide with it.
    return filter == FilterFor(area.type);
}

std::int32_t Area_Number(const AreaRec& area) { return Str_TextToLong(area.number); }

std::int32_t Area_AccountNr(const AreaRec& area) {
    return area.ownAccount ? std::max(Str_TextToLong(area.accountArea), 0) : 0;
}

bool Area_CheckName(std::string_view name) {
    // Byte keeps letters above 127 positive, so they pass the test against the space.
    return name.size() >= 2 && name.size() <= kMaxName && name.starts_with('/') && !name.ends_with('/') &&
           !Str_Contains(name, "//") && std::ranges::all_of(name, [](Byte c) { return c > ' '; });
}

int AreaName_Levels(std::string_view name) { return static_cast<int>(std::ranges::count(name, '/')); }

std::string AreaName_Prefix(std::string_view name, int levels) {
    return std::string(name.substr(0, SlashOf(name, levels + 1)));
}

std::string AreaName_Level(std::string_view name, int level) {
    const std::size_t slash = SlashOf(name, level);
    if (level < 1 || slash == name.size()) return {};
    const std::string_view rest = name.substr(slash + 1);
    return std::string(rest.substr(0, rest.find('/')));
}

int AreaName_MatchLevels(std::string_view typed, std::string_view name) {
    const int levels = AreaName_Levels(typed);
    int matched = 0;
    // Past the last level of `name` AreaName_Level returns "", which only an empty typed level can
    // match.
    while (matched < levels && AreaName_Level(name, matched + 1).starts_with(AreaName_Level(typed, matched + 1))) {
        ++matched;
    }
    return matched;
}

int AreaNr_Levels(std::string_view number) {
    int levels = 0;
    number = number.substr(0, kNumberDigits);
    // The first "00" ends the count, whatever follows: "10000300" has one level. A single digit
    // left over is not counted.
    for (; number.size() >= kDigitsPerLevel && !number.starts_with("00"); number.remove_prefix(kDigitsPerLevel)) {
        ++levels;
    }
    return levels;
}

std::string AreaNr_Prefix(std::string_view number, int levels) { return Str_Left(number, kDigitsPerLevel * levels); }

std::string AreaNr_Key(std::string_view number) {
    // Only the first eight characters count; "5" and "00005" both become "00000005".
    return Str_LongToZeroText(Str_TextToLong(number.substr(0, kNumberDigits)), kNumberDigits);
}

}  // namespace vlm
