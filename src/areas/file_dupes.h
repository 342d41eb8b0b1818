// The FDUPE database: the files of all file areas by name. The maintenance utility fills it, and the box refuses
// uploads by it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/isam/isam_table.h"
#include "foundation/isam/types.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

struct Board;

struct FileDupeRec {
    IsamRecHead head;
    Le32 area;
    PString<12> name;
    Le32 size;
    Le32 date;  // of the file
    Le32 entry;
};
VLM_LAYOUT(FileDupeRec, 34, VLM_AT(0, head), VLM_AT(5, area), VLM_AT(9, name), VLM_AT(22, size), VLM_AT(26, date),
           VLM_AT(30, entry));

// Neither key is unique.
class FileDupeDb final : public IsamTable<FileDupeRec> {
public:
    static constexpr int kByName = 1;
    static constexpr int kByArea = 2;

    explicit FileDupeDb(const Board& board);

    std::string KeyText(const FileDupeRec& file, int keyNumber) const override;

protected:
    bool KeySkipped(int keyNumber) const override { return keyNumber == kByName; }
};

using FileDupeDbPtr = std::unique_ptr<FileDupeDb>;

// Null when it cannot be opened. A port must have it open only once.
[[nodiscard]] FileDupeDbPtr FileDupe_Open(const Board& board);
inline void FileDupe_Close(FileDupeDbPtr& db) { db.reset(); }

// The first record at or after the name.
[[nodiscard]] std::optional<FileDupeRec> FileDupe_SeekName(FileDupeDb& db, std::string_view name);

// Whether the file counts as present for an upload into the area. The board's settings say whether extensions count.
[[nodiscard]] bool FileDupe_Find(FileDupeDb& db, std::string_view name, std::int32_t area, DupeCheck mode);

}  // namespace vlm
