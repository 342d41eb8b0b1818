// Who may do what in an area, who may run a command or a door, and what transfers cost. Whatever
// reads areas here opens their database for the call when it is closed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "foundation/records/area_names.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/record_types.h"

namespace vlm {

class Caller;
class UserNewsDb;
struct CommandRec;
struct Databases;
struct DoorRec;
struct SystemRec;
struct UserRec;

enum class AccessOp : Byte {
    Read = 0,
    Any = 1,  // read, write or see
    Write = 2,
    See = 3,
    Extra = 4,  // the write right and the area's extra level
    Own = 5,    // owners and sysops, who also hold all other rights
};

enum class AccessResult : Byte {
    Allowed = 0,
    Invisible = 1,  // no member of a closed group that is never shown; also: no such area
    Refused = 2,    // by rights or age
    NoMember = 3,   // of the closed group
    Locked = 4,     // its CD-ROM is not available
};

[[nodiscard]] bool Access_MasksMatch(const AccessMasks& held, const AccessMasks& required);

[[nodiscard]] AccessResult Access_Check(Databases& databases, const UserRec& user, const AreaRec& area, AccessOp op);
[[nodiscard]] inline bool Access_Allowed(Databases& databases, const UserRec& user, const AreaRec& area, AccessOp op) {
    return Access_Check(databases, user, area, op) == AccessResult::Allowed;
}

// Levels and flags alone: no age, owners, lock or membership.
[[nodiscard]] bool Access_CheckLevels(const UserRec& user, const AreaRec& area, AccessOp op);
[[nodiscard]] bool Access_CheckLevels(const SystemRec& system, const AreaRec& area, AccessOp op);

// Whether lists and menus show the area.
[[nodiscard]] bool Access_AreaVisible(Databases& databases, const UserRec& user, const AreaRec& area);

enum class Membership : bool { Enabled, EnabledOrNot };
// True too for an area that is no closed group.
[[nodiscard]] bool Access_AccountEntry(Databases& databases, const UserRec& user, const AreaRec& area,
                                       Membership membership = Membership::Enabled);

struct AreaAccess {
    AccessResult result = AccessResult::Invisible;
    std::optional<AreaRec> area;

    explicit operator bool() const { return result == AccessResult::Allowed; }
};

// `area` is filled whenever it exists.
[[nodiscard]] AreaAccess Access_CheckArea(Databases& databases, const UserRec& user, std::string_view nameOrNumber,
                                          AccessOp op);
// Takes a number, a name or an abbreviated path. From the area that it names, the areas that follow in name order
// and match as many of its levels are tried, until one lets the user in. Without one the result is Invisible.
[[nodiscard]] AreaAccess Access_ResolveArea(Databases& databases, const UserRec& user, std::string_view path,
                                            AccessOp op);

enum class AreaOrder : Byte {
    ByNumber = 0,       // those listed by number
    ByName = 1,         // those listed by name
    ByNameUnlisted = 2  // all
};

struct AreaStep {
    bool forward = true;
    AreaOrder order = AreaOrder::ByName;
    AccessOp op = AccessOp::Read;
};

// The neighbour of `from`, menus aside, in which the user holds the right.
[[nodiscard]] std::optional<AreaRec> Access_NextArea(Databases& databases, const UserRec& user, const AreaRec& from,
                                                     const AreaStep& step);

// The number of the last entry that is not new for the user; below 0 when none is new.
using OldEntryCounter = std::function<std::int32_t(const AreaRec& area, const UserRec& user)>;

struct NewsArea {
    AreaRec area;
    std::int32_t oldEntries = 0;
};

// Likewise among the subscribed areas that changed since the user's `newSince`. With a counter, an area
// must also really hold new entries.
[[nodiscard]] std::optional<NewsArea> Access_NextNewsArea(Databases& databases, UserNewsDb& subscriptions,
                                                          const UserRec& user, const AreaRec& from,
                                                          const AreaStep& step, AreaFilter filter,
                                                          const OldEntryCounter& countOld = {});

[[nodiscard]] bool Access_DoorAllowed(const UserRec& user, const DoorRec& door);

// What the session knows about the circumstances of a command.
struct CommandSetting {
    const AreaRec* area = nullptr;  // the current one, if any
    bool atConsole = false;
    bool allowEverything = false;  // scripts switch it
};

[[nodiscard]] bool Access_CommandAllowed(Databases& databases, const UserRec& user, const CommandRec& command,
                                         const CommandSetting& setting);

enum class TariffDirection : bool { Download, Upload };

// One direction's tariff; the figures of an upload are negated.
struct TariffFields {
    AccountKind kind = AccountKind::NoAccount;
    bool negate = false;
    std::int64_t units = 0;
    std::int64_t amount = 0;
    std::int64_t rate = 0;
};

[[nodiscard]] TariffFields Access_TariffFields(const AreaRec& area, TariffDirection direction);

struct PricedItem {
    std::int32_t size = 0;
    std::int32_t fixedAmount = 0;  // the entry's own price, which takes the place of the tariff
    TariffDirection direction = TariffDirection::Download;
    bool binary = false;  // chooses the caller's price per kilobyte
};

// Money and credit units: positive is a charge. Both saturate.
[[nodiscard]] std::int32_t Access_TransferCost(const Caller& caller, const AreaRec& area, const PricedItem& item);
[[nodiscard]] std::int32_t Access_ItemCost(Databases& databases, const Caller& caller, const AreaRec& area,
                                           const PricedItem& item);

}  // namespace vlm
