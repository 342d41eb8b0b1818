// Whether a caller may read or download the current entry of an area object, and what it costs him.
#pragma once

#include <cstdint>

#include "foundation/records/access.h"
#include "foundation/records/mark_list.h"

namespace vlm {

class AreaBase;
class Caller;
struct Databases;
struct UserRec;

enum class DownloadCheck : std::uint8_t { Allowed, NoCash, NoRatio, OverDailyLimit, NotReadable, FileMissing };

// In the net-mail area everyone, its owners too, reads only what is addressed to him.
[[nodiscard]] bool Entry_MayRead(Databases& databases, const UserRec& user, AreaBase& base,
                                 AccessOp right = AccessOp::Read);

// Credit units and money. Both are 0 in a private area, whose entries are nevertheless not "free".
[[nodiscard]] std::int32_t Entry_RatioCost(Databases& databases, const Caller& caller, AreaBase& base);
[[nodiscard]] std::int32_t Entry_CashCost(const Caller& caller, AreaBase& base);
[[nodiscard]] bool Entry_IsFree(Databases& databases, const Caller& caller, AreaBase& base);

// Whether the entry may be downloaded on top of what is marked.
[[nodiscard]] DownloadCheck Entry_CheckDownload(Databases& databases, const Caller& caller, AreaBase& base,
                                                const MarkList& marks);

// What a mark of the current entry carries: its kind, size and price.
[[nodiscard]] MarkValues Entry_MarkValues(Databases& databases, const Caller& caller, AreaBase& base);

// False when it is marked already, or the list takes no more.
[[nodiscard]] bool Entry_Mark(Databases& databases, const Caller& caller, AreaBase& base, MarkList& marks);

}  // namespace vlm
