/*
 * Runs the import through the utility's own "/TIC:" option and checks the areas, the inbound
 * directory and the log. One test follows tickets that are accepted, with and without deletion
 * afterwards; the other goes through tickets that must leave everything as it was.
 */
#include <unistd.h>

#include "maint/maint_fixture.h"
#include "platform/directory.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TicImportTest : public MaintTest {
protected:
    TicImportTest() {
        // The entries mix upper and lower case and include a line that starts with a semicolon.
        // KEEP has neither a password nor DelSort, and the first area of LOST, 99, does not exist.
        PutFile("C:\\BOX\\TIC.CFG",
                "@nexttic\nTicArea: utils\n;Pwd: no\nTicToBrtNr:   3010000\nTicToBrtNr: 3020000\nPwd: secret\n"
                "DelSort: true\n\n"
                "@NEXTTIC\nTicArea: KEEP\nTicToBrtNr: 3030000\n\n"
                "@NEXTTIC\nTicArea: MENU\nTicToBrtNr: 3000000\nDelSort: TRUE\n\n"
                "@NEXTTIC\nTicArea: LOST\nTicToBrtNr: 99\nTicToBrtNr: 3010000\n\n"
                "@NEXTTIC\nTicArea: CD\nTicToBrtNr: 3010000\nTicToBrtNr: 3020000\nDelSort: TRUE\n");
        PutFile("C:\\IN\\TOOL.ZIP", "content");
    }

    // Every ticket gets the same name, so it replaces one that an earlier import left behind. The
    // relative "IN" also exercises the completion of the path.
    void Import(const std::string& ticket) {
        PutFile("C:\\IN\\1.TIC", ticket);
        Run("/TIC:IN");
    }
    static Texts Inbound() { return platform::FindNames("C:\\IN\\*.*"); }
};

TEST_F(TicImportTest, PostsIntoAllAreasAndDeletesOnRequest) {
    // KEEP asks for no password, so "ANY" does no harm, and without DelSort both files stay.
    Import("Area KEEP\r\nFile TOOL.ZIP\r\nDesc Kept\r\nPw ANY\r\n");
    EXPECT_THAT(Subjects("/FILES/RA"), ElementsAre("Kept"));
    EXPECT_EQ(Inbound().size(), 2U);

    // The second area line replaces OTHER, and "AreaDesc" must not replace it again. TOOL.ZIP is
    // still there from the first import.
    Import("Area OTHER\r\nAREA  UTILS \r\nAreaDesc Tools\r\nfile tool.zip\r\nDesc A Tool\r\nPwd SECRET\r\n");
    for (const char* area : {"/FILES/UPLOAD", "/FILES/LIST"}) {
        EXPECT_THAT(Subjects(area), ElementsAre("A Tool"));
        EXPECT_EQ(GetFile(Area_Dir(board, Area(area)) + "TOOL.ZIP"), "content");
    }
    EXPECT_THAT(Inbound(), ElementsAre());
}

TEST_F(TicImportTest, WhatIsRefusedChangesNothing) {
    PutFile("C:\\USER.DAT", "private");
    // The link lies in the inbound directory but points out of it; it has to be reported as not
    // found.
    ASSERT_EQ(symlink("../USER.DAT", (driveC.path() + "/IN/LINK.ZIP").c_str()), 0);
    const std::string admitted = "Area UTILS\nPw SECRET\nFile ";
    // Each case is a ticket and a part of the log line it must cause. The MENU ticket passes the
    // checks, but its area takes no file, so the inbound files must stay despite DelSort.
    const std::pair<std::string, std::string> cases[] = {
        {"Area utils\nFile TOOL.ZIP\nPw SECRET", "Tic-Area: utils, File: 1.TIC nicht gefunden [Tic]"},
        {"Area LOST\nFile TOOL.ZIP", "Tic-Area: LOST, File: 1.TIC nicht gefunden"},
        {"Area UTILS\nFile TOOL.ZIP\nPw secret", "Tic-Pwd: ***, File: 1.TIC falsch"},
        {admitted + "NONE.ZIP", "Tic-File: NONE.ZIP, File: 1.TIC nicht gefunden"},
        {admitted + "LINK.ZIP", "Tic-File: LINK.ZIP, File: 1.TIC nicht gefunden"},
        {admitted + "..\\USER.DAT", "Tic-File: ..\\USER.DAT, File: 1.TIC ung"},
        {admitted + "../USER.DAT", "Tic-File: ../USER.DAT, File: 1.TIC ung"},
        {admitted + "*.ZIP", "Tic-File: *.ZIP, File: 1.TIC ung"},
        {"Area MENU\nFile TOOL.ZIP", "Bearbeite Area: MENU, File: TOOL.ZIP"},
        // It would keep an entry that refers to the inbound file, which then goes.
        {"Area CD\nFile TOOL.ZIP", "Tic-Brett: 03020000, File: 1.TIC liegt auf CD-ROM"},
    };
    // This is the second area of the echo CD. UPLOAD, the first, must stay empty too, which shows
    // that the check precedes all posting.
    AreaRec onCd = Area("/FILES/LIST");
    onCd.onCdRom = true;
    ASSERT_TRUE(databases.areas->WriteByKey(onCd));
    for (const auto& [ticket, logged] : cases) {
        Import(ticket);
        EXPECT_THAT(BoxLog(), HasSubstr(logged));
        EXPECT_THAT(Inbound(), testing::IsSupersetOf({"1.TIC", "TOOL.ZIP"})) << ticket;
        EXPECT_THAT(Subjects("/FILES/UPLOAD"), ElementsAre()) << ticket;
    }
    EXPECT_EQ(GetFile("C:\\USER.DAT"), "private");
    EXPECT_THAT(BoxLog(), HasSubstr("TicToBrtNr: Brettnummer: 00000099 existiert nicht."));
    // The word stands in TIC.CFG and in one of the tickets, yet must not reach the log.
    EXPECT_THAT(BoxLog(), testing::Not(HasSubstr("secret")));
}

}  // namespace
}  // namespace vlm
