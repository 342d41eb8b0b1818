/*
 * Checks who may enter areas, run commands and open doors, how stepping and path lookup choose an
 * area, and what transfers cost. The rights tests change one user and one area in memory step by
 * step, so an expectation rests on the assignments above it. Tests of stepping, news and
 * membership first store records through the fixture, because those calls look them up in the
 * databases. Throughout, a lower level number is the stronger one.
 */
#include "foundation/records/access.h"

#include "foundation/records/caller.h"
#include "foundation/records/databases_fixture.h"
#include "foundation/records/table_recs.h"

namespace vlm {
namespace {

using enum AccessResult;

// GoogleTest builds a new fixture object for each test, so changes to `user` and `area` do not
// reach the next test.
class AccessTest : public DatabasesTest {
protected:
    AccessResult Check(AccessOp op = AccessOp::Read) { return Access_Check(databases, user, area, op); }
    // A failed ASSERT leaves only this helper; the calling test runs on.
    void AddMember(const XferTotalsRec& member) { ASSERT_TRUE(Opened(databases.xferTotals).Rec_WriteNew(member)); }

    UserRec user = NewUser("Anna");
    AreaRec area = NewArea("/A", "01000000");
};

TEST_F(AccessTest, LevelsAndFlags) {
    // A level suffices when the user's number is not above the area's: 50 passes against 50. The
    // user's untouched write level is weaker than 10, so Write is refused, while Any is content
    // with the read right.
    user.readLevel = area.readLevel = 50;
    area.writeLevel = area.seeLevel = 10;
    EXPECT_EQ(Check(), Allowed);
    EXPECT_EQ(Check(AccessOp::Any), Allowed);
    EXPECT_EQ(Check(AccessOp::Write), Refused);
    EXPECT_EQ(Check(AccessOp::See), Refused);
    // The write level of 10 now meets seeLevel 10, although the read level of 50 would not. It
    // fails against extraLevel 9, because 10 is the weaker number.
    user.writeLevel = 10;
    area.extraLevel = 9;
    EXPECT_EQ(Check(AccessOp::See), Allowed);
    EXPECT_EQ(Check(AccessOp::Extra), Refused);
    EXPECT_EQ(Check(AccessOp::Own), Refused);

    // All bits that the area requires must be held. The read flags lack the lowest bit and fail;
    // the write flags have both, and their surplus bit 0x2 does no harm.
    area.masks[1] = 0x80000001;
    user.readMasks[1] = 0x80000000;
    user.writeMasks[1] = 0x80000003;
    EXPECT_EQ(Check(), Refused);
    EXPECT_EQ(Check(AccessOp::Write), Allowed);
}

TEST_F(AccessTest, OwnersLocksAndAge) {
    area.onCdRom = true;
    area.cdNumber = 1;
    EXPECT_EQ(Check(), Locked);
    // Owner names are compared without regard to case, and an owner passes the lock that has just
    // stopped the same user.
    area.secondOwner = "anna";
    EXPECT_EQ(Check(), Allowed);

    // The minimum age holds for owners too.
    area.minAge = 30;
    user.birthDate = "01.01.1990";
    EXPECT_EQ(Check(), Refused);
    user.birthDate = "01.01.1920";
    EXPECT_EQ(Check(), Allowed);

    // An empty name makes nobody an owner, even where an owner field is empty. The lock therefore
    // applies again, and it is reported ahead of the missing Own right.
    user.name = "";
    area.visibility = AreaVisibility::Never;
    EXPECT_EQ(Check(AccessOp::Own), Locked) << "the first owner is empty too";
    EXPECT_FALSE(Access_AreaVisible(databases, user, area));
}

TEST_F(AccessTest, ClosedGroupsKeepAnAccountPerMember) {
    // With `ownAccount` the area is a closed group. The entry for 01000000 is not enabled, so it
    // counts only when EnabledOrNot is asked for.
    area.ownAccount = true;
    AddMember({.userName = "ANNA", .account = "01000000", .credit = 5});
    AddMember({.userName = "ANNA", .account = "02000000", .enabled = true, .credit = 10, .uploadRate = 3});
    EXPECT_EQ(Check(), NoMember);
    EXPECT_TRUE(Access_AccountEntry(databases, user, area, Membership::EnabledOrNot));
    area.visibility = AreaVisibility::Never;
    EXPECT_EQ(Check(), Invisible);
    // `accountArea` sends the membership check to the entry of another area, here the enabled one
    // of 02000000.
    area.accountArea = "02000000";
    EXPECT_EQ(Check(), Allowed);

    // The credit goes from 10 to 9, which is above 8 but not above 9. Adding to an area in which
    // the user has no entry fails, and the entry of 01000000 keeps its 5.
    EXPECT_TRUE(XferTotals_Add(databases, 2000000, user, {.bytesDownloaded = 100, .credit = -1}));
    EXPECT_FALSE(XferTotals_Add(databases, 3000000, user, {.credit = 1}));
    EXPECT_TRUE(XferTotals_Above(databases, user, area, 8));
    EXPECT_FALSE(XferTotals_Above(databases, user, area, 9));
    EXPECT_EQ(XferTotals_Find(databases, "anna", 1000000).value().credit, 5);

    OfflineCaller caller;
    caller.userRec = user;
    // The rate comes from the member's entry, found through `accountArea`: 10 bytes at 3 make 30,
    // negated for an upload.
    area.upload.kind = AccountKind::LocalCugRatio;
    EXPECT_EQ(Access_ItemCost(databases, caller, area, {.size = 10, .direction = TariffDirection::Upload}), -30);
}

TEST_F(AccessTest, AConsoleCommandStaysAtTheConsoleEvenForOwners) {
    CommandRec command{.sysopLevel = 0, .userLevel = 0, .localOnly = true, .active = true, .forAreaOwner = true};
    const auto allowed = [&](const CommandSetting& setting) {
        return Access_CommandAllowed(databases, user, command, setting);
    };
    // Ownership of the current area gets the user past level 0, but not past `localOnly`. Without
    // an area there is no ownership, and the level decides alone.
    area.firstOwner = "ANNA";
    EXPECT_FALSE(allowed({.area = &area}));
    EXPECT_TRUE(allowed({.area = &area, .atConsole = true}));
    EXPECT_FALSE(allowed({.atConsole = true}));
    command.userLevel = 99;
    EXPECT_TRUE(allowed({.atConsole = true}));
    // For a sysop `sysopLevel` takes the place of `userLevel`, so the 99 that has just let the
    // user in no longer counts.
    user.sysop = true;
    EXPECT_FALSE(allowed({.atConsole = true}));
    // `allowEverything` outweighs the inactive command, the level and the console rule together.
    command.active = false;
    EXPECT_TRUE(allowed({.allowEverything = true}));
}

TEST_F(AccessTest, SteppingAndResolvingPassOverForbiddenAreas) {
    const AreaRec menu = Add(NewArea("/N", "01000000", AreaType::Menu));
    AreaRec secret = NewArea("/N/FAX", "01030000");
    secret.readLevel = 0;
    Add(secret);
    Add(NewArea("/N/FAX/SUB", "01030100"));
    const AreaRec fun = Add(NewArea("/N/FUN", "01010000"));

    // By name /N/FAX comes next but is forbidden, so the step goes on to its subarea. By number
    // 01010000 precedes 01030000, which makes /N/FUN the neighbour. Backwards from /N/FAX only the
    // menu is left, and menus do not count.
    EXPECT_EQ(Access_NextArea(databases, user, menu, {}).value().name, "/N/FAX/SUB");
    EXPECT_EQ(Access_NextArea(databases, user, menu, {.order = AreaOrder::ByNumber}).value().name, "/N/FUN");
    EXPECT_FALSE(Access_NextArea(databases, user, secret, {.forward = false}));
    EXPECT_FALSE(Access_NextArea(databases, user, fun, {}));

    // From the area that a path names, on in name order while the next one matches as many of its levels.
    const auto resolve = [&](std::string_view path) {
        const AreaAccess access = Access_ResolveArea(databases, user, path, AccessOp::Read);
        // A refused area is reported as Invisible, not Refused, and without its record.
        EXPECT_EQ(access.result, access.area ? Allowed : Invisible) << path;
        return access.area.value_or(AreaRec{}).name.str();
    };
    // /n/f first names the forbidden /N/FAX, and /N/FAX/SUB still matches both typed levels. A
    // number names one area alone, so 1030000 finds no substitute.
    for (const auto& [path, found] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"/n/f", "/N/FAX/SUB"}, {"/N/FAX", "/N/FAX/SUB"}, {"1010000", "/N/FUN"}, {"1030000", ""}, {"/X", ""}}) {
        EXPECT_EQ(resolve(path), found) << path;
    }
    // With the subarea closed too, /n/f moves on to /N/FUN. For /n/fax/s no further area matches
    // three levels.
    AreaRec sub = Area_ReadName(*databases.areas, "/N/FAX/SUB").value();
    sub.readLevel = 0;
    ASSERT_TRUE(databases.areas->WriteByKey(sub));
    EXPECT_EQ(resolve("/n/f"), "/N/FUN");
    EXPECT_EQ(resolve("/n/fax/s"), "");
}

TEST_F(AccessTest, NewsAreasAreSubscribedChangedAndNotEmpty) {
    user = AddUser("ANNA");
    const auto subscriptions = UserNews_Open(board);
    // The user is chosen first, since SetOn below is given only a column.
    subscriptions->SetUser(user.newsRow);
    for (const std::string name : {"/1OLD", "/2UNSUBSCRIBED", "/3EMPTY", "/4NEWS"}) {
        AreaRec added = NewArea(name, name.substr(1, 1));
        // A change at exactly `newSince` is not news; it must be later.
        if (name == "/1OLD") added.changed = user.newSince;
        // The column is taken from the record that Add returns, not from `added`.
        subscriptions->SetOn(Add(added).newsColumn, name != "/2UNSUBSCRIBED");
    }
    const auto next = [&](AreaFilter filter, const OldEntryCounter& counter) {
        return Access_NextNewsArea(databases, *subscriptions, user, {}, {}, filter, counter).value_or(NewsArea{});
    };
    // The count of -1 means that nothing is new, so /3EMPTY is passed over once the counter is
    // used.
    const auto counter = [](const AreaRec& counted, const UserRec&) { return counted.name == "/4NEWS" ? 7 : -1; };
    EXPECT_EQ(next(AreaFilter::Any, {}).area.name, "/3EMPTY");
    EXPECT_EQ(next(AreaFilter::Messages, counter).oldEntries, 7);
    EXPECT_EQ(next(AreaFilter::Files, {}).area.name, "");
}

TEST_F(AccessTest, Tariffs) {
    using enum AccountKind;
    constexpr auto kUpload = TariffDirection::Upload;
    OfflineCaller caller;
    caller.costRec = {.perTextKb = 3, .perBinaryKb = 5};
    caller.ratioRec = {.uploadRate = 4, .downloadRate = 2};
    struct Case {
        AreaTariff tariff;
        PricedItem item;
        std::int32_t money, credit;
    };
    // Cash kinds yield money, the others credit. 1025 bytes count as 2 KB: 2 * 3 = 6 for text, 2 *
    // 5 = 10 for binary. A fixed price of 10 replaces the tariff in both figures. LocalVolumeCash
    // counts megabytes, so 3 << 20 bytes cost 3 * 10000. An upload with `negate` changes sign
    // twice and stays at 7. 2000000000 * 2 saturates.
    for (const Case& c : std::initializer_list<Case>{
             {{UserVolumeCash}, {1025}, 6, 0},
             {{UserVolumeCash}, {1025, 0, kUpload, true}, -10, 0},
             {{UserVolumeCash, true}, {1025, 10}, 10, 10},
             {{.kind = LocalVolumeCash, .rate = 10000}, {3 << 20}, 30000, 0},
             {{.kind = LocalEntryCash, .negate = true, .rate = 7}, {1, 0, kUpload}, 7, 0},
             {{GlobalRatioAccount}, {100, 0, kUpload}, 0, -400},
             {{GlobalRatioAccount}, {2000000000}, 0, 2147483647},
             {{.kind = LocalEntryAccount, .amount = 9}, {100}, 0, 9},
             {{.kind = LocalRatioAccount, .units = 200}, {100, 0, kUpload}, 0, -20000},
         }) {
        // Both tariffs are cleared and only the item's direction is filled, so a price taken from
        // the wrong direction would show.
        area.download = area.upload = {};
        (c.item.direction == kUpload ? area.upload : area.download) = c.tariff;
        EXPECT_EQ(Access_TransferCost(caller, area, c.item), c.money);
        EXPECT_EQ(Access_ItemCost(databases, caller, area, c.item), c.credit);
    }
}

TEST_F(AccessTest, ADoorNeedsItsSwitchTheLevelAndTheFlags) {
    DoorRec door;
    door.level = user.userLevel = 50;
    EXPECT_FALSE(Access_DoorAllowed(user, door));
    door.enabled = true;
    EXPECT_TRUE(Access_DoorAllowed(user, door));
    // Door flags are held against `commandMasks`; the same bit in `readMasks` does not help.
    door.masks[3] = user.readMasks[3] = 4;
    EXPECT_FALSE(Access_DoorAllowed(user, door));
    user.commandMasks[3] = 4;
    EXPECT_TRUE(Access_DoorAllowed(user, door));
    // The user's 50 is weaker than the required 49.
    door.level = 49;
    EXPECT_FALSE(Access_DoorAllowed(user, door));
}

}  // namespace
}  // namespace vlm
