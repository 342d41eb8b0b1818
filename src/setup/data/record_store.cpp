/*
 * Gives each keyed database of the setup its own rules: the columns of its list, the contents of a
 * fresh record, what is checked or filled in before saving, and what else must follow a change.
 * The classes derive from StoreOf and override only what differs; users and areas need the most,
 * because their names also occur in messages and other files. Complete works on the record and may
 * refuse it, Loss words a warning, Convert treats stored messages and Follow updates the data that
 * depend on the record. The classes are local to this file, so a store is obtained through
 * Store_Create.
 */
#include "setup/data/record_store.h"

#include "areas/factory.h"
#include "areas/fido/hudson_recs.h"
#include "areas/hold_maps.h"
#include "areas/native/vlm_msg.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/port_status.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/area_names.h"
#include "foundation/records/board.h"
#include "foundation/records/cost_db.h"
#include "foundation/records/databases.h"
#include "foundation/records/defaults.h"
#include "foundation/records/field_table.h"
#include "foundation/records/glob_data_change.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "setup/data/store_of.h"
#include "setup/data/tables.h"

namespace vlm {
namespace {

// Seven bits, one for each day of the week.
constexpr std::uint32_t kEveryWeekday = 0x7F;
// Taken from the field itself, so that the padding in FreeNumber keeps in step with the record.
constexpr int kAreaNumberDigits = decltype(AreaRec::number)::kCapacity;
// Each level has two digits and 00 marks an unused one, which leaves 1 to 99.
constexpr int kMostSubAreas = 99;

// Having nothing to convert counts as success: a pass-through area, or a directory that does not
// exist. Otherwise the base must be a VLMMsg; for a base of another type, or none, the cast gives
// null and the result is false.
bool Rescramble(const Board& board, const AreaRec& area, std::string_view newName) {
    if (area.passThrough || !Dos_DirExists(Area_Dir(board, area))) return true;
    // Declared before the base that is opened on it, so that it is destroyed after that base.
    Databases databases(board);
    const AreaBasePtr base = Base_Open(databases, area, OpenMode::WriteMany);
    auto* messages = dynamic_cast<VLMMsg*>(base.get());
    return messages != nullptr && messages->Rescramble(newName);
}

// A user's name also stands in the private mail area and in the transfer totals, so a new name has
// to reach both: Convert sees to the mail and Follow to the memberships. A user who is online can
// be neither renamed, moved to another directory nor deleted.
class UserStore final : public StoreOf<UserDb> {
public:
    explicit UserStore(Board& board)
        : StoreOf(board, {"Users",
                          "User",
                          {{"name", "Name", 20},
                           {"realName", "Real name", 23},
                           {"userLevel", "Level", 5},
                           {"active", "Active", 6}},
                          "The user name or the real name belongs to another user.",
                          DbFileId::UserTemplate}) {}

private:
    UserRec Defaults() const override { return InitUserRec(board_); }

    // Clears what belongs to one user alone and sets the dates afresh; all other fields keep what
    // the record brought along. Password, last login and creation get the same moment, that of the
    // fresh defaults.
    void MakeNew(UserRec& user) const override {
        const UserRec today = Defaults();
        user.name = "";
        user.realName = "";
        user.dir = "";
        user.passwordSet = user.lastLogin = user.created = today.created;
        user.newSince = today.newSince;
    }

    std::optional<UserRec> Search(UserDb& db, std::string_view name) const override { return User_Find(db, name); }

    // The session would go on under the old name and directory.
    Refusal RefuseIfOnline(const UserRec& user) const {
        return PortStat_NotOnline(board_, user.name) ? Refusal() : user.name.str() + " is online.";
    }

    // Without an old record the user is new. The name is put in upper case and checked only when
    // it is new or differs, so an unchanged name cannot hold up an edit of other fields; the real
    // name is checked each time.
    Refusal Complete(UserDb& /*db*/, UserRec& user, const UserRec* old) const override {
        const bool newName = old == nullptr || user.name != old->name.view();
        if (newName) user.name = Str_Upper(user.name);
        // A new user has no old value to compare with and keeps the date already in the record.
        if (old != nullptr && user.passwordCheck != old->passwordCheck) user.passwordSet = Date_Now();
        if (newName && !User_CheckName(user.name)) {
            return "A user name begins with a letter, has two characters at least, and holds no blanks, accents, "
                   "quotes, brackets or any of @ / \\ ! %.";
        }
        if (!User_CheckRealName(user.realName)) {
            return "A real name has two characters at least, and holds no accents or round brackets.";
        }
        // Asks for the old record's name, since a running session is known by that one. Changes to
        // other fields are allowed while the user is online.
        return old != nullptr && (newName || user.dir != old->dir.view()) ? RefuseIfOnline(*old) : std::nullopt;
    }

    bool Insert(UserDb& db, UserRec& user) const override { return User_Add(db, user); }

    std::string Loss(const UserRec& changed, const UserRec& old) const override {
        // A directory that differs only in case is the same one and so is not taken. An empty text
        // means that there is nothing to warn of.
        const bool taken = !Str_EqualNoCase(changed.dir, old.dir) && Dos_DirExists(User_Dir(board_, changed));
        return taken ? "The new directory exists, so the private mail stays in the old one." : "";
    }

    // The mail area is made from the old record, because the messages still lie under the old name
    // and directory.
    bool Convert(const UserRec& changed, const UserRec& old) const override {
        return Str_EqualNoCase(changed.name, old.name) ||
               Rescramble(board_, Base_MakePMRecord(board_, old), changed.name);
    }

    bool Follow(UserDb& db, UserRec& changed, const UserRec& old) const override {
        // The result is kept and joined last, so that OnChange runs even when renaming the
        // memberships has failed.
        const bool renamed = Str_EqualNoCase(changed.name, old.name) || RenameMemberships(old.name, changed.name);
        return db.OnChange(changed, old, true) && renamed;
    }

    // Each pass takes a membership still found under the old name and replaces it by a renamed
    // one, until none is left. The names must differ by more than case, or the search would find
    // the new record again and never end; Follow sees to that before it calls.
    bool RenameMemberships(std::string_view oldName, std::string_view newName) const {
        XferTotalsDb totals(board_);
        if (!totals.OpenFile()) return false;
        while (const auto member = totals.ReadKey(XferTotalsDb::kByUser, Str_Upper(oldName))) {
            XferTotalsRec renamed = *member;
            renamed.userName = newName;
            totals.KeyNum_Set(XferTotalsDb::kByAccount);
            // The new record is written before the old one is deleted, so a failure in between
            // leaves the membership under both names and does not lose it.
            if (!totals.Rec_WriteNew(renamed) || !totals.DeleteByKey(*member)) return false;
        }
        return true;
    }

    Refusal Remove(UserDb& db, const UserRec& user) const override {
        if (auto refusal = RefuseIfOnline(user)) return refusal;
        return Written(User_Delete(db, user));
    }
};

// An area has a name of the form /LEVEL/LEVEL and a number with two digits for each level.
// Complete fills in a number or directory that was left empty, and Follow carries a change on to
// the forwarding data, the held systems and the global name of the net mail area.
class AreaStore final : public StoreOf<AreaDb> {
public:
    explicit AreaStore(Board& board)
        : StoreOf(board, {"Areas",
                          "Area",
                          {{"name", "Name", 33}, {"number", "Number", 8}, {"type", "Storage", 14}},
                          "The name or the number belongs to another area.",
                          DbFileId::AreaTemplate}) {}

private:
    AreaRec Defaults() const override { return InitAreaRec(board_); }

    // An empty number and directory make Complete choose free ones, so a record that started as a
    // copy does not share those of its model.
    void MakeNew(AreaRec& area) const override {
        area.name = "";
        area.number = "";
        area.dir = "";
        area.changed = Date_Now();
    }

    std::optional<AreaRec> Search(AreaDb& db, std::string_view name) const override { return Area_Read(db, name); }

    // The first that is free below the area's menu, or at the top if it has none.
    static std::string FreeNumber(AreaDb& db, std::string_view name) {
        // The menu of /A/B is /A. If no area has that name, the stem stays empty and the number is
        // one of the top level.
        const int levels = AreaName_Levels(name);
        const auto menu = levels > 1 ? Area_ReadName(db, AreaName_Prefix(name, levels - 1)) : std::nullopt;
        const std::string stem = menu ? AreaNr_Prefix(menu->number, AreaNr_Levels(menu->number)) : "";
        // With room for eight digits, a menu 01020000 has the stem 0102; place 3 gives 010203,
        // padded to 01020300. The loop does not run at all when the stem already fills the number,
        // and then, as when all 99 places are taken, the result is empty.
        for (int place = 1; place <= kMostSubAreas && std::ssize(stem) < kAreaNumberDigits; ++place) {
            std::string number = Str_PadRightChar(stem + Str_LongToZeroText(place, 2), '0', kAreaNumberDigits);
            if (!Area_ExistsNr(db, number)) return number;
        }
        return {};
    }

    // The directory of a free number may still be that of an area which has got another number since.
    std::string FreeDirectory(AreaRec area, const AreaRec* old) const {
        // Works on a copy of the area, so the caller's record gets its directory only when
        // Complete stores it.
        Area_MakeDirName(board_, area);
        const auto isTaken = [&](const std::string& directory) {
            const std::string path = Dos_MapDrive(board_, directory);
            // The area's own directory does not count as taken, so it can be given back when the
            // sysop empties the field.
            return Dos_DirExists(path) && (old == nullptr || !Str_EqualNoCase(path, Area_DirPath(board_, *old)));
        };
        std::string directory = area.dir.str();
        for (int counter = 1; isTaken(directory); ++counter) {
            directory = std::string(Dos_StripBackslash(area.dir)) + '.' + std::to_string(counter) + '\\';
        }
        return directory;
    }

    // The steps build on one another: the name must be valid before FreeNumber splits it into
    // levels, and the number must be settled before FreeDirectory makes a directory for it.
    Refusal Complete(AreaDb& db, AreaRec& area, const AreaRec* old) const override {
        if (old == nullptr || area.name != old->name.view()) area.name = Str_Upper(area.name);
        if (!Area_CheckName(area.name)) return "An area's name has the form /LEVEL/LEVEL, without blanks.";
        if (area.number.empty()) area.number = FreeNumber(db, area.name);
        if (!Str_AllDigits(area.number) || Str_TextToLong(area.number) == 0) {
            return "An area's number is above 0 and has two digits for each level, as in 01020000.";
        }
        area.number = AreaNr_Key(area.number);
        if (area.type == AreaType::Hudson && (area.baseNumber < 1 || area.baseNumber > kHudsonBoards)) {
            return "An area in a Hudson base needs a board number from 1 to 200.";
        }
        // With storage and directory unchanged, the path is neither completed nor measured again.
        if (old != nullptr && area.type == old->type && area.dir == old->dir.view()) return std::nullopt;

        std::string path = area.dir.empty() ? FreeDirectory(area, old) : area.dir.str();
        // Squish and JAM keep several files under one base name, so their path ends in a file
        // name; that of the other types ends in a backslash.
        const bool namesBase = area.type == AreaType::Squish || area.type == AreaType::Jam;
        if (namesBase == path.ends_with('\\')) path += namesBase ? "BASE" : "\\";
        // Measured after the ending was added and before the path goes into the field, which holds
        // no more than its capacity.
        if (path.size() > area.dir.kCapacity) return "The name of the directory is too long.";
        area.dir = path;
        return std::nullopt;
    }

    // Only one text is returned; when an area becomes pass-through and changes its storage as
    // well, the loss of all entries is the one named.
    std::string Loss(const AreaRec& changed, const AreaRec& old) const override {
        if (changed.passThrough && !old.passThrough) return "A pass-through area loses all its entries.";
        return changed.type != old.type ? "Its entries are not converted to the new storage." : "";
    }

    bool Insert(AreaDb& db, AreaRec& area) const override { return Area_Add(db, area); }

    // Only ZConnect areas are forwarded.
    bool FollowStorage(AreaRec& area) const {
        // Nothing to do when both sides agree: a ZConnect area with a row, or another type without
        // one. An area that goes from ZConnect to JAM with row 12 has that row deleted, and one
        // that becomes ZConnect gets a new row.
        if ((area.type == AreaType::ZConnect) == (area.forwardRow > 0)) return true;
        const auto forward = Forward_Open(board_);
        if (!forward) return false;
        // The record's row is set to 0 before the deletion, so it does not point to a deleted row,
        // whatever the deletion returns.
        if (area.forwardRow > 0) return forward->DeleteArea(std::exchange(area.forwardRow, 0));
        area.forwardRow = forward->NewArea(area.name);
        return area.forwardRow > 0;
    }

    bool RenamesNetmail(const AreaRec& changed, const AreaRec& old) const {
        // Holds only as long as the global data still have the old name, which Follow replaces in
        // its last step.
        return !Str_EqualNoCase(changed.name, old.name) && Str_EqualNoCase(old.name, board_.globData.netmailArea);
    }

    // Net mail in the native storage is scrambled like private mail.
    bool Convert(const AreaRec& changed, const AreaRec& old) const override {
        // Goes by the old type, since the messages still lie in the old storage; where none are
        // scrambled there is nothing to do and the result is true.
        return !RenamesNetmail(changed, old) || old.type != AreaType::ZConnect || Rescramble(board_, old, changed.name);
    }

    // A held system gets the area back under its new name when it is released.
    bool FollowHolds(const AreaRec& changed, const AreaRec& old) const {
        if (Str_EqualNoCase(changed.name, old.name)) return true;
        SystemDb systems(board_);
        return systems.OpenFile() && Hold_RenameArea(board_, systems, old.name, changed.name);
    }

    bool Follow(AreaDb& db, AreaRec& changed, const AreaRec& old) const override {
        // The results are joined with &=, which does not stop at the first failure as && would, so
        // each later step still runs and one failure is enough to make the whole false.
        bool followed = db.OnChange(changed, old, true);
        // May set or clear forwardRow, which is why the changed record is passed by reference.
        followed &= FollowStorage(changed);
        followed &= FollowHolds(changed, old);
        if (RenamesNetmail(changed, old)) {
            followed &= GlobData_Change(board_, [&](GlobDataRec& global) { global.netmailArea = changed.name; });
        }
        return followed;
    }

    Refusal Remove(AreaDb& db, const AreaRec& area) const override { return Written(Area_Delete(db, area)); }
};

// A system answers to two names, a short one and a net name, and both must be free of clashes with
// other systems.
class SystemStore final : public StoreOf<SystemDb> {
public:
    explicit SystemStore(Board& board)
        : StoreOf(board, {"Net systems",
                          "System",
                          {{"shortName", "Name", 8},
                           {"netName", "Net name", 16},
                           {"format", "Format", 9},
                           {"lastNetcall", "Last netcall", 19}},
                          "The short name or the net name belongs to another system.",
                          DbFileId::SystemTemplate}) {}

private:
    SystemRec Defaults() const override { return Record_As<SystemRec>(Table_Kind(SystemRec::kFile).fresh(board_)); }

    void MakeNew(SystemRec& system) const override {
        system.shortName = "";
        system.netName = "";
    }

    std::optional<SystemRec> Search(SystemDb& db, std::string_view name) const override {
        // The short name goes first: if the text is one system's short name and another's net
        // name, the former is found.
        const auto system = Sys_Read(db, name);
        return system ? system : Sys_ReadNetName(db, name);
    }

    Refusal Complete(SystemDb& /*db*/, SystemRec& system, const SystemRec* old) const override {
        if (old == nullptr || system.shortName != old->shortName.view()) system.shortName = Str_Upper(system.shortName);
        // Comes after the upper-casing, so that a new system entered as box1 without a net name
        // gets BOX1 for both. A net name that was entered keeps its case.
        if (system.netName.empty()) system.netName = system.shortName;
        if (Sys_CheckName(system.shortName) && Sys_CheckName(system.netName)) return std::nullopt;
        return "A system's short name and net name are made of letters, digits and hyphens.";
    }

    bool Insert(SystemDb& db, SystemRec& system) const override { return Sys_Add(db, system); }
    Refusal Remove(SystemDb& db, const SystemRec& system) const override { return Written(Sys_Delete(db, system)); }
};

class CommandStore final : public StoreOf<CommandDb> {
public:
    explicit CommandStore(Board& board)
        : StoreOf(board, {"Commands",
                          "Command",
                          {{"word", "Word", 16},
                           {"number", "Number", 6},
                           {"kind", "Kind", 7},
                           {"userLevel", "Level", 5},
                           {"action", "Script or door", 19}},
                          "A command needs a word that no other has."}) {}

private:
    CommandRec Defaults() const override {
        // Members that are not named keep their own defaults. Those that are named must stand in
        // the order in which CommandRec declares them.
        return {.minLength = 1, .sysopLevel = kLowestLevel, .userLevel = kLowestLevel, .active = true};
    }
};

// Events, like tariffs, switch keyIgnoresCase off; the other stores leave it at its default.
class EventStore final : public StoreOf<EventDb> {
public:
    explicit EventStore(Board& board)
        : StoreOf(board, {.title = "Events",
                          .noun = "Event",
                          .columns = {{"name", "Name", 20},
                                      {"port", "Port", 4},
                                      {"start", "Start", 8},
                                      {"kind", "Kind", 15},
                                      {"active", "Active", 6}},
                          .keyRule = "An event needs a name and a start time that no other has.",
                          .keyIgnoresCase = false}) {}

private:
    EventRec Defaults() const override {
        // A new event is thus active on port 1 every day until the sysop narrows it down.
        return {.port = 1, .days = kEveryWeekday, .active = true, .kind = EventKind::Dos};
    }
};

// Overrides nothing: apart from the columns and the wording, all behaviour comes from StoreOf.
class TariffStore final : public StoreOf<CostDb> {
public:
    explicit TariffStore(Board& board)
        : StoreOf(board, {.title = "Telephone tariffs",
                          .noun = "Tariff",
                          .columns = {{"prefix", "Prefix", 20}, {"name", "Name", 20}, {"dialText", "Dialled as", 15}},
                          .keyRule = "A tariff needs a prefix and a name that no other has.",
                          .keyIgnoresCase = false}) {}
};

// One record is one user in one account, so a user can have several; that is why renaming a user
// has to loop over them.
class XferTotalsStore final : public StoreOf<XferTotalsDb> {
public:
    explicit XferTotalsStore(Board& board)
        : StoreOf(board, {"Transfer totals",
                          "Member",
                          {{"userName", "User", 28},
                           {"account", "Account", 8},
                           {"credit", "Credit", 11},
                           {"enabled", "Enabled", 7}},
                          "The user is a member of that account already."}) {}

private:
    XferTotalsRec Defaults() const override { return {.enabled = true}; }

    Refusal Complete(XferTotalsDb& /*db*/, XferTotalsRec& member, const XferTotalsRec* /*old*/) const override {
        if (member.userName.empty() || !Str_AllDigits(member.account)) {
            return "A member needs a user name, and the number of an area as the account.";
        }
        // The same form that AreaStore gives to an area's own number, so that account and area can
        // be matched.
        member.account = AreaNr_Key(member.account);
        return std::nullopt;
    }
};

}  // namespace

// The first column of a store must therefore be the one that names its records, and its field must
// exist in the field table, as the result of Find is used at once.
std::string RecordStore::NameOf(std::string_view record) const {
    return fields().Find(info().columns.front().field)->Show(record);
}

std::unique_ptr<RecordStore> Store_Create(Board& board, StoreId id) {
    // There is no default, so a compiler can warn when a new StoreId has no case here. XferTotals
    // leaves the switch and gets its store from the last line, which gives the function a return
    // on each path.
    switch (id) {
        case StoreId::Areas:
            return std::make_unique<AreaStore>(board);
        case StoreId::Users:
            return std::make_unique<UserStore>(board);
        case StoreId::Systems:
            return std::make_unique<SystemStore>(board);
        case StoreId::Commands:
            return std::make_unique<CommandStore>(board);
        case StoreId::Events:
            return std::make_unique<EventStore>(board);
        case StoreId::Tariffs:
            return std::make_unique<TariffStore>(board);
        case StoreId::XferTotals:
            break;
    }
    return std::make_unique<XferTotalsStore>(board);
}

}  // namespace vlm
