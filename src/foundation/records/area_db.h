// The AREAS database. Look-ups take names in any case and numbers without their leading zeros, and log nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/area_names.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/board_db.h"

namespace vlm {

struct Board;

class AreaDb final : public BoardDb<AreaRec> {
public:
    static constexpr int kByName = 1;
    static constexpr int kByNumber = 2;

    explicit AreaDb(const Board& board);

    std::string KeyText(const AreaRec& area, int keyNumber) const override;
    // Renames the area in both matrices, or gives it its places there, and moves its files. An area that becomes
    // pass-through loses them.
    bool OnChange(AreaRec& changed, const AreaRec& old, bool apply) override;
};

[[nodiscard]] bool Area_Exists(AreaDb& db, std::string_view name);
[[nodiscard]] bool Area_ExistsNr(AreaDb& db, std::string_view number);
[[nodiscard]] std::optional<AreaRec> Area_Read(AreaDb& db, std::string_view nameOrNumber);
[[nodiscard]] std::optional<AreaRec> Area_ReadName(AreaDb& db, std::string_view name);
[[nodiscard]] std::optional<AreaRec> Area_ReadNr(AreaDb& db, std::string_view number);
// The first area whose name, or number, is not below the text.
[[nodiscard]] std::optional<AreaRec> Area_Search(AreaDb& db, std::string_view name);
[[nodiscard]] std::optional<AreaRec> Area_SearchNr(AreaDb& db, std::string_view number);

// The area of that name, or else the first in name order of which every level of `path` is an abbreviation.
[[nodiscard]] std::optional<AreaRec> Area_ResolveAbbrev(AreaDb& db, std::string_view path);

// Sets the change time of the area and of those above it, by name and by number. True when the top
// area of its number was written.
bool Area_TouchParents(AreaDb& db, std::string_view nameOrNumber);

// Stores the area with a directory and its places in the matrices, which it enters in `area`; or nothing.
[[nodiscard]] bool Area_Add(AreaDb& db, AreaRec& area);
// An area stored without its places in the matrices, as a crash of an older version could leave it, gets them. The
// caller stores the record. False when it still lacks one.
[[nodiscard]] bool Area_GiveRows(const Board& board, AreaRec& area);
// The area's column of subscriptions; the stored record gets one first if it has none. 0 when it cannot.
[[nodiscard]] int Area_NewsColumn(AreaDb& db, const AreaRec& area);
// Also removes its places and, unless they lie on a CD-ROM or in a Fido-style base, its files.
[[nodiscard]] bool Area_Delete(AreaDb& db, const AreaRec& area);

// As this port reaches it. Of a Squish or JAM area Area_Dir is the base name of its files, and
// Area_DirPath the directory in which they lie.
[[nodiscard]] std::string Area_Dir(const Board& board, const AreaRec& area);
[[nodiscard]] std::string Area_DirPath(const Board& board, const AreaRec& area);
// Gives an area without a directory the name of one.
void Area_MakeDirName(const Board& board, AreaRec& area);

// An area's number as its record holds it, "01010000"; the caller's mail and net mail, which have no number, by
// their ids.
[[nodiscard]] std::string Area_NumberText(std::int32_t id);

}  // namespace vlm
