/*
 * Runs the utility with message options and looks at what it shows and stores. The tests go from
 * refusals, through the choice of users by pattern, to the options that end up in a file entry or
 * an outgoing message.
 */
#include "maint/maint_fixture.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CommandMessageTest : public MaintTest {
protected:
    CommandMessageTest()
        : MaintTest("[user ANNA]\nrealName = A A\n[user ANNE]\nrealName = A B\n[user JOANNA]\nrealName = J A\n") {
        PutFile("C:\\T.TXT", "Hello\r\n");
    }

    // Complete but for a target. Options that a test appends can replace these, as the second
    // /FROM does.
    const std::string message = "/FROM:sysop /SUBJ:hi /FILEPATH:C:\\T.TXT ";
};

TEST_F(CommandMessageTest, SaysWhyNothingIsSent) {
    // Each case fails at a different point: no subject, no file, an unknown sender, and then two
    // targets that don't accept the message.
    const std::pair<std::string, std::string> cases[] = {
        {"/TO:ANNA", "/SUBJ:"},
        {"/TO:ANNA /SUBJ:X", "/FILEPATH:"},
        {message + "/TO:ANNA /FROM:NOBODY", "/FROM:"},
        {message + "/TO:/NOWHERE", "no target took"},
        {message + "/TO:/FILES/UPLOAD", "no target took"},
    };
    for (const auto& [options, reason] : cases) {
        Run(options);
        EXPECT_THAT(shown, HasSubstr(reason)) << options;
    }
    // The missing file isn't reported, because without a matching user the run ends before that
    // check.
    Run("/SUBJ:X /TOSPEC:Z*");
    EXPECT_EQ(shown, "");
    EXPECT_THAT(Subjects("ANNA"), ElementsAre());
}

TEST_F(CommandMessageTest, PatternsChooseUsers) {
    Run(message + "/TOSPEC:ann*");
    EXPECT_THAT(shown, HasSubstr("To: ANNA\r\nTo: ANNE\r\n"));
    Run(message + "/TOSPEC:*NNA*");
    EXPECT_THAT(shown, HasSubstr("To: ANNA\r\nTo: JOANNA\r\n"));
    Run(message + "/TOSPEC:*");
    // ANNA matches all three patterns, the others two each. The sysop is reached by "*" alone.
    EXPECT_EQ(Subjects("ANNA").size(), 3U);
    EXPECT_EQ(Subjects("ANNE").size(), 2U);
    EXPECT_EQ(Subjects("JOANNA").size(), 2U);
    EXPECT_THAT(Subjects("SYSOP"), ElementsAre("HI"));
}

TEST_F(CommandMessageTest, OptionsReachTheEntry) {
    Run("/FILENAME:other.zip " + message + "/BIN /TO:/FILES/RA /TO:/FILES/RA /COST:1.5 /FREE /NOTIME /PWD:word");
    const AreaBasePtr files = Open("/FILES/RA");
    // The area is named twice as a target but must get a single entry.
    ASSERT_TRUE(files->Count() == 1 && files->Seek(1));
    EXPECT_EQ(files->GetFileName(), "OTHER.ZIP");
    // Costs are kept in ten-thousandths: 1.5 is stored as 15000.
    EXPECT_EQ(files->GetCost(), 15000);
    EXPECT_EQ(files->GetFirstKeyword(), "WORD");
    EXPECT_TRUE(files->IsFree() && files->IsNoTime());

    PutFile("C:\\K.TXT", "Note\r\n");
    Run(message + "/TO:joe@far.away /DIN:/A /DIN:/B /ST:key /ZU:sum /KOM:C:\\K.TXT /PRIO:20 /EB");
    // The last part shows the order of the body: the comment file's text comes before the data
    // file's.
    for (const char* part : {"EMP: JOE@FAR.AWAY\r", "DISKUSSION-IN: /A\r", "DISKUSSION-IN: /B\r", "STICHWORT: KEY\r",
                             "ZUSAMMENFASSUNG: SUM\r", "PRIO: 20\r", "\nEB:", "\r\n\r\nNote\r\nHello\r\n"}) {
        EXPECT_THAT(GetFile("C:\\BOX\\SPOOL\\QUEUE.ZER"), HasSubstr(part));
    }
}

}  // namespace
}  // namespace vlm
