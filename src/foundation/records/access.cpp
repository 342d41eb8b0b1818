/*
 * Decides what a user or a system may do with an area, a door or a command, steps through the
 * areas open to a user, and prices transfers. Access_Check joins age, lock, levels, masks, account
 * entry and ownership, while Access_CheckLevels looks at levels and masks alone. The searches walk
 * the area database by key and ask for the right at each stop. Levels count downwards: a holder
 * passes if his level is not above the limit. Tariff costs are worked out in 64 bits, and Signed
 * gives them their final sign and size.
 */
#include "foundation/records/access.h"

#include <algorithm>

#include "foundation/isam/matrices.h"
#include "foundation/records/caller.h"
#include "foundation/records/databases.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Ages are counted in years of 365 days, so 18 years are 6570 days.
constexpr std::int64_t kSecsPerYear = std::int64_t{365} * kSecsPerDay;
constexpr std::int64_t kKilobyte = 1024;

bool IsOwnerOrSysop(const UserRec& user, const AreaRec& area) {
    // Without the test for an empty name, a user without a name would own each area whose owner
    // field is empty.
    return user.sysop || (!user.name.empty() && (Str_EqualNoCase(area.firstOwner, user.name) ||
                                                 Str_EqualNoCase(area.secondOwner, user.name)));
}

// Applies to areas with a CD number whose disc is not active; a number of 0 does not lock.
bool IsLocked(const AreaRec& area) { return area.onCdRom && area.cdNumber > 0 && !area.cdActive; }

bool IsTooYoung(const UserRec& user, const AreaRec& area) {
    // A minimum age of 0 means no limit, and the birth date is then not looked at.
    return area.minAge > 0 && (std::int64_t{Date_Now()} - Date_TextToSecs(user.birthDate)) / kSecsPerYear < area.minAge;
}

// `Holder` is a user or a system.
template <typename Holder>
bool LevelsSuffice(const Holder& holder, const AreaRec& area, AccessOp op) {
    const auto reads = [&](std::int32_t limit) {
        return holder.readLevel <= limit && Access_MasksMatch(holder.readMasks, area.masks);
    };
    const auto writes = [&](std::int32_t limit) {
        return holder.writeLevel <= limit && Access_MasksMatch(holder.writeMasks, area.masks);
    };
    switch (op) {
        case AccessOp::Read:
            return reads(area.readLevel);
        case AccessOp::Any:
            return reads(area.readLevel) || writes(area.writeLevel);
        case AccessOp::Write:
            return writes(area.writeLevel);
        case AccessOp::See:
            // Either pair of level and masks is enough here, each measured against the level for
            // seeing.
            return reads(area.seeLevel) || writes(area.seeLevel);
        case AccessOp::Extra:
            return writes(area.writeLevel) && holder.writeLevel <= area.extraLevel;
        default:
            // Rights not listed above, such as Own, cannot be had by level.
            return false;
    }
}

bool HoldsRight(Databases& databases, const UserRec& user, const AreaRec& area, AccessOp op) {
    // Asked below for Read, Write and See alone, which this function decides without asking
    // further, so the questions cannot go round in a circle.
    const auto allowed = [&](AccessOp other) { return Access_Allowed(databases, user, area, other); };
    switch (op) {
        case AccessOp::Read:
        case AccessOp::Write:
            return LevelsSuffice(user, area, op);
        case AccessOp::Any:
            return allowed(AccessOp::Read) || allowed(AccessOp::Write) || allowed(AccessOp::See);
        case AccessOp::See:
            // The write level gets its turn only when the read level falls short.
            if (user.readLevel <= area.seeLevel) return Access_MasksMatch(user.readMasks, area.masks);
            return user.writeLevel <= area.seeLevel && Access_MasksMatch(user.writeMasks, area.masks);
        case AccessOp::Extra:
            return allowed(AccessOp::Write) && user.writeLevel <= area.extraLevel;
        default:
            // Own ends up here, which leaves it to the owner check at the end of Access_Check.
            return false;
    }
}

bool IsListed(const AreaRec& area, AreaOrder order) {
    // Menus are passed over in every order, even the one that ignores the listing flags.
    if (area.type == AreaType::Menu) return false;
    return order == AreaOrder::ByNameUnlisted ||
           (order == AreaOrder::ByNumber ? area.listedByNumber : area.listedByName);
}

// Goes on from each area by its key, since `wanted` may use the database itself.
std::optional<AreaRec> StepTo(Databases& databases, const AreaRec& from, const AreaStep& step,
                              const std::function<bool(const AreaRec&)>& wanted) {
    const DbUse areas(databases.areas);
    if (!areas) return std::nullopt;
    const int key = step.order == AreaOrder::ByNumber ? AreaDb::kByNumber : AreaDb::kByName;
    std::optional<AreaRec> area = from;
    do {
        const std::string text = areas->KeyText(*area, key);
        // Set anew on each turn, because `wanted` may have left the database on another key. The
        // text comes from the record in hand, so the walk needs no position kept in the database.
        areas->KeyNum_Set(key);
        area = step.forward ? areas->Rec_After(text) : areas->Rec_Before(text);
    } while (area && !(IsListed(*area, step.order) && wanted(*area)));
    return area;
}

// The sign is turned while the cost still has 64 bits, before it is fitted into 32.
std::int32_t Signed(std::int64_t cost, const TariffFields& tariff) { return Saturate32(tariff.negate ? -cost : cost); }

}  // namespace

bool Access_MasksMatch(const AccessMasks& held, const AccessMasks& required) {
    return std::ranges::equal(held, required,
                              [](std::uint32_t has, std::uint32_t needs) { return (has & needs) == needs; });
}

AccessResult Access_Check(Databases& databases, const UserRec& user, const AreaRec& area, AccessOp op) {
    // Stands before the owner check, so the minimum age binds owners and the sysop too.
    if (IsTooYoung(user, area)) return AccessResult::Refused;
    if (!IsLocked(area) && HoldsRight(databases, user, area, op)) {
        // The right alone is not enough in an area with accounts of its own: without an enabled
        // entry the user is told that he is no member, or that the area is invisible if it is
        // never shown.
        if (Access_AccountEntry(databases, user, area)) return AccessResult::Allowed;
        return area.visibility == AreaVisibility::Never ? AccessResult::Invisible : AccessResult::NoMember;
    }
    // Reached when the area is locked or the right is missing; owner and sysop pass in both cases.
    if (IsOwnerOrSysop(user, area)) return AccessResult::Allowed;
    return IsLocked(area) ? AccessResult::Locked : AccessResult::Refused;
}

bool Access_CheckLevels(const UserRec& user, const AreaRec& area, AccessOp op) { return LevelsSuffice(user, area, op); }

bool Access_CheckLevels(const SystemRec& system, const AreaRec& area, AccessOp op) {
    return LevelsSuffice(system, area, op);
}

bool Access_AreaVisible(Databases& databases, const UserRec& user, const AreaRec& area) {
    switch (area.visibility) {
        case AreaVisibility::Ever:
            return true;
        case AreaVisibility::Never:
            return IsOwnerOrSysop(user, area);
        case AreaVisibility::Access:
            return Access_Allowed(databases, user, area, AccessOp::See);
    }
    // For a value outside the enumeration, which a stored record could hold: such an area stays
    // hidden.
    return false;
}

bool Access_AccountEntry(Databases& databases, const UserRec& user, const AreaRec& area, Membership membership) {
    // An area without accounts of its own asks for no entry, so everyone passes this test.
    if (!area.ownAccount) return true;
    const auto entry = XferTotals_OfArea(databases, user, area);
    return entry && (entry->enabled || membership == Membership::EnabledOrNot);
}

AreaAccess Access_CheckArea(Databases& databases, const UserRec& user, std::string_view nameOrNumber, AccessOp op) {
    const auto area = Area_ReadAny(databases, nameOrNumber);
    // A refusal still carries the area, so that the caller can name it; the empty result means
    // that no such area was found.
    return area ? AreaAccess{Access_Check(databases, user, *area, op), area} : AreaAccess{};
}

AreaAccess Access_ResolveArea(Databases& databases, const UserRec& user, std::string_view path, AccessOp op) {
    if (Str_ParseLong(path)) {
        AreaAccess access = Access_CheckArea(databases, user, path, op);
        // Here a refusal gives up the area and the reason, so a number that is refused looks the
        // same as one that does not exist.
        return access ? access : AreaAccess{};
    }
    const DbUse areas(databases.areas);
    if (!areas) return {};

    const std::string typed = Str_Upper(path);
    std::optional<AreaRec> area = Area_ResolveAbbrev(*areas, typed);
    // The number of levels matched by the first hit is the mark that later candidates must reach.
    const int matched = area ? AreaName_MatchLevels(typed, area->name) : 0;
    // What follows in name order as long as it matches as many levels is named by the path as well.
    while (area && !Access_Allowed(databases, user, *area, op)) {
        // The right was asked for in between and may have changed the key, so it is set before
        // each step.
        areas->KeyNum_Set(AreaDb::kByName);
        area = areas->Rec_After(areas->KeyText(*area, AreaDb::kByName));
        // If the first hit matched two levels, a neighbour that also matches two is tried, and one
        // that matches a single level ends the search.
        if (area && AreaName_MatchLevels(typed, area->name) < matched) area.reset();
    }
    return area ? AreaAccess{AccessResult::Allowed, area} : AreaAccess{};
}

std::optional<AreaRec> Access_NextArea(Databases& databases, const UserRec& user, const AreaRec& from,
                                       const AreaStep& step) {
    return StepTo(databases, from, step,
                  [&](const AreaRec& area) { return Access_Allowed(databases, user, area, step.op); });
}

std::optional<NewsArea> Access_NextNewsArea(Databases& databases, UserNewsDb& subscriptions, const UserRec& user,
                                            const AreaRec& from, const AreaStep& step, AreaFilter filter,
                                            const OldEntryCounter& countOld) {
    // A user without a row in the news matrix has no subscriptions to look up.
    if (user.newsRow <= 0) return std::nullopt;
    // Must come before the walk, as IfOn below asks about the user who is set here.
    subscriptions.SetUser(user.newsRow);

    std::int32_t oldEntries = 0;
    const auto found = StepTo(databases, from, step, [&](const AreaRec& area) {
        const bool carriesNews = Area_IsMsgArea(area) || (Area_IsFileArea(area) && area.filesInNews);
        // These tests need just the records in hand, so they come before the subscription and the
        // access check. An area unchanged since the user's date drops out here.
        if (!carriesNews || area.changed <= user.newSince || !Area_TypeMatches(area, filter)) return false;
        // The area database may be used here because StepTo calls this only after it has checked
        // its own hold on it.
        if (!subscriptions.IfOn(Area_NewsColumn(*databases.areas, area)) ||
            !Access_Allowed(databases, user, area, step.op)) {
            return false;
        }
        // Counted last, for areas that passed all else. A negative count passes the area over, and
        // without a counter it is 0.
        oldEntries = countOld ? countOld(area, user) : 0;
        return oldEntries >= 0;
    });
    // The walk stops at the first area accepted, so oldEntries still holds the count for that one.
    return found ? std::optional(NewsArea{*found, oldEntries}) : std::nullopt;
}

bool Access_DoorAllowed(const UserRec& user, const DoorRec& door) {
    return door.enabled && user.userLevel <= door.level && Access_MasksMatch(user.commandMasks, door.masks);
}

bool Access_CommandAllowed(Databases& databases, const UserRec& user, const CommandRec& command,
                           const CommandSetting& setting) {
    // Comes first, so it lets even inactive and console-only commands through.
    if (setting.allowEverything) return true;
    if (!command.active || (command.localOnly && !setting.atConsole)) return false;
    if (command.forAreaOwner && setting.area != nullptr && Area_Number(*setting.area) != kNoArea) {
        // With a current area, ownership decides alone and the command's level and masks are not
        // consulted; without one the ordinary check below applies.
        return Access_Allowed(databases, user, *setting.area, AccessOp::Own);
    }
    return user.userLevel <= (user.sysop ? command.sysopLevel : command.userLevel) &&
           Access_MasksMatch(user.commandMasks, command.masks);
}

TariffFields Access_TariffFields(const AreaRec& area, TariffDirection direction) {
    const AreaTariff& tariff = direction == TariffDirection::Upload ? area.upload : area.download;
    // An upload earns what a download costs: units of 3 become -3 for an upload, and Signed may
    // turn that round again.
    const std::int64_t sign = direction == TariffDirection::Upload ? -1 : 1;
    return {tariff.kind, tariff.negate, sign * tariff.units, sign * tariff.amount, sign * tariff.rate};
}

std::int32_t Access_TransferCost(const Caller& caller, const AreaRec& area, const PricedItem& item) {
    // A fixed amount above 0 replaces the tariff; with 0 or less the tariff applies.
    if (item.fixedAmount > 0) return item.fixedAmount;
    const TariffFields tariff = Access_TariffFields(area, item.direction);
    switch (tariff.kind) {
        case AccountKind::UserVolumeCash: {
            // Rounded up to whole kilobytes: 1024 bytes count as 1, 1025 as 2, and an empty item
            // as 0.
            const std::int64_t kilobytes = (item.size + kKilobyte - 1) / kKilobyte;
            const std::int64_t cost =
                kilobytes * (item.binary ? caller.prices().perBinaryKb : caller.prices().perTextKb);
            // These prices come from the caller and not from the tariff fields, so they have no
            // sign yet and the upload gets its own here.
            return Signed(item.direction == TariffDirection::Upload ? -cost : cost, tariff);
        }
        case AccountKind::LocalVolumeCash:
            // The rate is per megabyte. Multiplying first keeps the fraction: 524288 bytes at a
            // rate of 100 cost 50, while dividing first would give 0.
            return Signed(item.size * tariff.rate / (kKilobyte * kKilobyte), tariff);
        case AccountKind::LocalEntryCash:
            return Signed(tariff.rate, tariff);
        default:
            // The kinds priced in Access_ItemCost give 0 here and the other way round, so without
            // a fixed amount at most one of the two functions yields a cost.
            return 0;
    }
}

std::int32_t Access_ItemCost(Databases& databases, const Caller& caller, const AreaRec& area, const PricedItem& item) {
    // Any amount but 0 counts here, a negative one included.
    if (item.fixedAmount != 0) return item.fixedAmount;
    const TariffFields tariff = Access_TariffFields(area, item.direction);
    const bool upload = item.direction == TariffDirection::Upload;
    const std::int64_t size = item.size;
    switch (tariff.kind) {
        case AccountKind::GlobalRatioAccount:
            // The rates are the caller's own and carry no sign, so the upload's minus is set here.
            return Signed(upload ? -size * caller.ratio().uploadRate : size * caller.ratio().downloadRate, tariff);
        case AccountKind::LocalEntryAccount:
            return Signed(tariff.amount, tariff);
        case AccountKind::LocalRatioAccount:
            return Signed(size * tariff.units, tariff);
        case AccountKind::LocalCugRatio: {
            // Looked up for uploads alone; a download is priced by the tariff's units.
            const auto member = upload ? XferTotals_OfArea(databases, caller.user(), area) : std::nullopt;
            // The member's rate takes the place of the tariff: 1000 bytes at a member rate of 2
            // give -2000. Without an entry, units of 3 arrive as -3 for an upload and give -3000,
            // so no further minus is needed.
            return Signed(member ? -size * member->uploadRate : size * tariff.units, tariff);
        }
        default:
            return 0;
    }
}

}  // namespace vlm
