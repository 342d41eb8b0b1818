/*
 * Rebuilds one area by copying what stays into a new base, which takes the place of the old one at
 * the very end. Base_Crunch opens the base and decides whether a rebuild is due. For private mail
 * the owner's limits are first written into the base's own area record, where Rebuild and KeepFrom
 * then find them. An expired file has to reach its overflow area before it may go, and a copy that
 * fails ends the rebuild with the old base still in use.
 */
#include "boardui/entries/crunch.h"

#include <vector>

#include "areas/factory.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/user_table_recs.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kLogCrunch = TextId{21702};
constexpr int kLogLevel = 3;

constexpr UserCrunchRec kDefaultMailLimits{.maxAgeDays = 30, .maxUnreadDays = 90};
constexpr std::int32_t kMostPrivateMails = 999999;

// Gives how long locked mail may lie unread.
std::int32_t TakeOwnersLimits(Databases& databases, AreaRec& area) {
    const Board& board = databases.board;
    const DbUse users(databases.users);
    const auto owner = users ? User_Find(*users, area.name) : std::nullopt;
    // An owner whose table cannot be read gets 30 and 90 days. When there is no such user, or the
    // user database does not open, a default-made record is used instead.
    const UserCrunchRec limits =
        owner ? DbFile_Read<UserCrunchRec>(board, owner->crunchTable, board.port).value_or(kDefaultMailLimits)
              : UserCrunchRec{};
    area.maxEntries = kMostPrivateMails;
    area.dropBeyondMax = area.minEntries = 0;
    area.maxAgeDays = limits.maxAgeDays;
    return limits.maxUnreadDays;
}

// Messages with a smaller number go.
std::int32_t KeepFrom(const AreaRec& area, std::int64_t count) {
    // With 10 messages, a maximum of 10 and 3 to drop, first becomes 4 and 7 messages stay. A
    // minimum of 8 then pulls first back to 2, so that 9 stay. The minimum is applied last and so
    // wins over both other limits.
    std::int64_t first = 1;
    if (!Area_IsMsgArea(area)) return 1;
    if (count >= area.maxEntries) first += area.dropBeyondMax;
    if (count - first > area.maxEntries) first = count - area.maxEntries;
    if (count - first < area.minEntries) first = count - area.minEntries;
    return Saturate32(first);
}

// False when the entry should have been saved there, and was not.
bool SaveToOverflow(Databases& databases, const UserRec& user, AreaBase& base) {
    const std::int32_t number = Str_TextToLong(base.area().overflowArea);
    if (!Base_IsFileBase(base) || number <= 0) return true;
    // An area that names itself as overflow would be copied into while it is being rebuilt; its
    // expired files stay instead.
    if (number == base.areaNumber()) return false;
    const AreaBasePtr overflow = Base_OpenByName(databases, Str_LongToText(number), OpenMode::Single);
    return overflow && overflow->InitNew() && overflow->CopyFrom({.source = base, .user = user}) &&
           overflow->WriteNew();
}

// Nothing is deleted before all that stays is in the new base. Without PackEnd the old one stays.
void Rebuild(Databases& databases, const UserRec& user, AreaBase& base, std::int32_t unreadDays) {
    if (!base.PackBegin()) return;
    const std::int32_t count = base.Count();
    const std::int32_t keepFrom = KeepFrom(base.area(), count);
    std::vector<std::int32_t> going;
    bool whole = true;
    for (std::int32_t number = 1; number <= count && whole; ++number) {
        // Multiplied in 64 bits, because number * 100 leaves the 32-bit range above entry
        // 21474836.
        Log_Show("Crunching..... " + Str_LongToText(std::int64_t{number} * 100 / count) + "%\r");
        if (!base.Seek(number)) {
            whole = false;
        } else if (base.IsGone() || (base.IsExpired(keepFrom, unreadDays) && SaveToOverflow(databases, user, base))) {
            going.push_back(number);
        } else {
            // An expired file that the overflow area did not take also comes here, so it is kept
            // for a later crunch.
            whole = base.PackCopy();
        }
    }
    if (count > 0) Log_ShowLine("");
    if (!whole) return;

    for (const std::int32_t number : going) {
        // The name of a deleted entry's file may have been given to a newer one.
        if (base.Seek(number) && !(Base_IsFileBase(base) && base.IsDeleted())) base.DeleteEntry();
    }
    static_cast<void>(base.PackEnd());
}

}  // namespace

void Base_Crunch(Databases& databases, const UserRec& user, std::string_view areaName, bool force) {
    const AreaBasePtr base = Base_OpenByName(databases, areaName, OpenMode::WriteMany, &user);
    if (!base || base->area().onCdRom || Area_IsFidoArea(base->area())) return;
    AreaRec& area = base->area();
    const std::int32_t count = base->Count();
    if (count > 0) Lang_LogText(kLogCrunch, {area.name.view()}, kLogLevel, LogCategory::Crunch);

    const bool isPrivate = base->areaNumber() == kPrivateMailArea;
    const std::int32_t unreadDays = isPrivate ? TakeOwnersLimits(databases, area) : 0;
    // Private mail has a maxEntries of 999999 by now, so it needs its own test here: the count
    // would hardly ever start the rebuild.
    if (force || isPrivate || count >= area.maxEntries || Area_IsFileArea(area)) {
        Rebuild(databases, user, *base, unreadDays);
    }
}

}  // namespace vlm
