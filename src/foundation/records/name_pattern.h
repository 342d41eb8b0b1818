// Finding the records of a database by a pattern of Str_MatchMask.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/isam/isam_table.h"
#include "foundation/util/strings.h"

namespace vlm {

[[nodiscard]] constexpr bool Str_EndsWithStar(std::string_view text) { return text.ends_with('*'); }

[[nodiscard]] constexpr std::string_view Str_CutTrailingStar(std::string_view text) {
    return text.substr(0, text.size() - (Str_EndsWithStar(text) ? 1 : 0));
}

// The first record whose key matches, or the first behind `previous`. The key must be unique; the database may be used
// for other things between two calls.
template <Stored Rec>
[[nodiscard]] std::optional<Rec> Pattern_Find(IsamTable<Rec>& db, int key, std::string_view pattern,
                                              const std::optional<Rec>& previous = std::nullopt) {
    // Only the matches of such a pattern do not lie side by side.
    const bool scattered = pattern.starts_with('*');
    db.KeyNum_Set(key);
    auto record = previous ? db.Rec_After(db.KeyText(*previous, key))
                           : db.Rec_Search(scattered ? "" : Str_Upper(Str_CutTrailingStar(pattern)));
    while (record && !Str_MatchMask(pattern, db.KeyText(*record, key))) {
        record = scattered ? db.Rec_Next() : std::nullopt;
    }
    return record;
}

// Calls `visit` for every match, in key order. False when there is none.
template <Stored Rec, typename Visit>
bool Pattern_ForEach(IsamTable<Rec>& db, int key, std::string_view pattern, Visit visit) {
    auto record = Pattern_Find(db, key, pattern);
    const bool any = record.has_value();
    for (; record; record = Pattern_Find(db, key, pattern, record)) visit(*record);
    return any;
}

}  // namespace vlm
