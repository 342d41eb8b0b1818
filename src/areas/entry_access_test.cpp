/*
 * Checks the rules for reading, pricing and marking on real bases with small entries. The fixture
 * opens a file area with two entries, stands on the first and makes Bob the caller; the tests then
 * change flags, balances or senders and ask again. Changes pile up within a test, so its steps
 * can't be reordered freely, and a refusal that is tested earlier hides a later one.
 */
#include "areas/entry_access.h"

#include "areas/areas_fixture.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/caller.h"
#include "foundation/records/mark_list.h"
#include "foundation/records/xfer_totals_db.h"

namespace vlm {
namespace {

class EntryAccessTest : public AreasTest {
protected:
    EntryAccessTest() {
        caller.userRec = bob;
        // Adding comes before Seek(1), so that each test starts on ONE.
        EXPECT_TRUE(Add(*files, "ONE", "12345") && Add(*files, "TWO", "12345") && files->Seek(1));
    }
    DownloadCheck Check() { return Entry_CheckDownload(databases, caller, *files, marks); }

    UserRec bob = AddUser("BOB", "Bob Baker");
    AreaBasePtr files = Open(AddArea("/FILES", AreaType::NativeFiles));
    OfflineCaller caller;
    MarkList marks;
};

TEST_F(EntryAccessTest, AnUnlistedEntryIsForOwnersAndPerhapsItsUploader) {
    EXPECT_TRUE(Entry_MayRead(databases, bob, *files));
    files->SetUnlisted(true);
    EXPECT_TRUE(Entry_MayRead(databases, sysop, *files));
    EXPECT_FALSE(Entry_MayRead(databases, alice, *files));
    // Alice now passes as the sender of the entry. Bob, for whom Check asks, is neither owner nor
    // sender and stays out.
    files->area().ownEntriesReadable = true;
    EXPECT_TRUE(Entry_MayRead(databases, alice, *files));
    EXPECT_EQ(Check(), DownloadCheck::NotReadable);
    // Deletion outranks even the sysop's rights.
    files->MarkDeleted(true);
    EXPECT_FALSE(Entry_MayRead(databases, sysop, *files));
}

TEST_F(EntryAccessTest, NetMailIsForItsSenderItsRecipientAndTheSysop) {
    const AreaBasePtr mail = Open(AddArea("/NETMAIL", AreaType::ZConnect));
    board.globData.netmailArea = "/NETMAIL";
    // Writes one message, steps to it and joins the names of those who may read it, in the order
    // of the list below.
    const auto readers = [&](const char* recipient, const char* sender) {
        mail->InitNew();
        mail->PutHeaderLine("EMP", recipient);
        mail->SetFrom(sender);
        EXPECT_TRUE(mail->WriteNew() && mail->Seek(mail->Count()));
        std::string names;
        for (const UserRec& user : {sysop, alice, bob})
            names += Entry_MayRead(databases, user, *mail) ? user.name.str() : "";
        // The rights check may only peek at the recipient line; it must still be there for GetTo
        // afterwards.
        EXPECT_EQ(mail->GetTo(), recipient);
        return names;
    };
    // Bob has no real name from here on, so the message with an empty recipient below would reach
    // him if empty names matched.
    bob.realName = "";
    EXPECT_EQ(readers("alice archer@2:240/5853", "joe@far.away"), "SYSOPALICE");
    EXPECT_EQ(readers("Sysop@2:240/5853", "BOB@test.example.org (Bob Baker)"), "SYSOPBOB");
    // The same user name at another system doesn't make Bob the sender.
    EXPECT_EQ(readers("@2:240/5853", "BOB@far.away (Bob Baker)"), "SYSOP");
    // A sender without '@' is compared with the user name alone, in any case of letters.
    EXPECT_EQ(readers("Joe@2:240/5853", "bob"), "SYSOPBOB");
}

TEST_F(EntryAccessTest, AWithheldMessageIsForItsLocalAuthor) {
    const AreaBasePtr talk = Open(AddArea("/TALK", AreaType::ZConnect));
    talk->area().ownEntriesReadable = true;
    const auto readers = [&](const std::string& sender) {
        talk->InitNew();
        talk->SetFrom(sender);
        talk->SetEntryBit2(true);
        EXPECT_TRUE(talk->WriteNew() && talk->Seek(talk->Count()));
        std::string names;
        for (const UserRec& user : {alice, bob}) names += Entry_MayRead(databases, user, *talk) ? user.name.str() : "";
        return names;
    };
    EXPECT_EQ(readers(talk->UserAddress(alice, "")), "ALICE");
    EXPECT_EQ(readers("ALICE@far.away (Alice Archer)"), "");
    // However long the comment in brackets is, the address before it must still be recognised.
    EXPECT_EQ(readers("BOB@test.example.org (" + std::string(40, 'B') + ")"), "BOB");
}

TEST_F(EntryAccessTest, WhatIsMarkedCountsAgainstTheNextDownload) {
    files->area().download = {.kind = AccountKind::LocalRatioAccount, .units = 2};
    // The credit of 15 covers either entry by itself but not both, so the mark on the first makes
    // the second fail.
    caller.userRec.credit = 15;
    EXPECT_EQ(Check(), DownloadCheck::Allowed);
    EXPECT_TRUE(Entry_Mark(databases, caller, *files, marks));
    EXPECT_FALSE(Entry_Mark(databases, caller, *files, marks));
    ASSERT_TRUE(files->Seek(2));
    EXPECT_EQ(Check(), DownloadCheck::NoRatio);
    files->SetFree(true);
    EXPECT_EQ(Check(), DownloadCheck::Allowed);

    // The entry is still free, which spares it the ratio but not the cash.
    files->SetCost(100);
    caller.userRec.accountOn = true;
    EXPECT_EQ(Check(), DownloadCheck::NoCash);
    // Cash is still short, but the missing file is found earlier and so becomes the answer.
    Dos_DelFile(files->GetFullFileName());
    EXPECT_EQ(Check(), DownloadCheck::FileMissing);
}

TEST_F(EntryAccessTest, AClosedGroupPaysFromItsOwnAccountWithinTheDailyLimit) {
    files->area().download = {.kind = AccountKind::LocalRatioAccount, .units = 2};
    files->area().ownAccount = true;
    // The credit sits in the member's record for this area; the caller's common credit isn't
    // consulted.
    const XferTotalsRec member{
        .userName = bob.name.view(), .account = files->area().number.view(), .enabled = true, .credit = 15};
    ASSERT_TRUE(databases.xferTotals.Open() && (*databases.xferTotals).Rec_WriteNew(member));
    EXPECT_EQ(Check(), DownloadCheck::Allowed);
    ASSERT_TRUE(Entry_Mark(databases, caller, *files, marks) && files->Seek(2));
    EXPECT_EQ(Check(), DownloadCheck::NoRatio);
    // The ratio still isn't covered, so this also shows that the daily limit is tested before it.
    caller.ratioRec.dailyLimits.fill(10);
    EXPECT_EQ(Check(), DownloadCheck::OverDailyLimit);
}

TEST_F(EntryAccessTest, PrivateMailCostsNothing) {
    const AreaBasePtr mail = Base_OpenUserPM(databases, bob, OpenMode::Single);
    ASSERT_TRUE(Add(*mail, "hi") && mail->Seek(1));
    // This price and the account would end in NoCash in an ordinary area; a private one sets both
    // costs to 0.
    mail->SetCost(100);
    caller.userRec.accountOn = true;
    EXPECT_FALSE(Entry_IsFree(databases, caller, *mail));
    EXPECT_EQ(Entry_CheckDownload(databases, caller, *mail, marks), DownloadCheck::Allowed);
}

}  // namespace
}  // namespace vlm
