/*
 * Drives the port status calls against a real PORTSTAT.DAT on the fixture's simulated disk and
 * reads the records back to see what other ports would find there. The cases cover the size of the
 * file, the commands that start a record afresh, the view that one port has of another's caller,
 * and changes made by several processes at once. The fixture's own board works as port 1.
 */
#include "foundation/io/port_status.h"

#include "foundation/foundation_fixture.h"
#include "foundation/io/semaphore.h"

namespace vlm {
namespace {

class PortStatusTest : public FoundationTest {
protected:
    PortStatRec Read(int port) const { return PortStat_Read(board, port).value(); }
};

TEST_F(PortStatusTest, TheFileHolds29PortsAndGrowsForMore) {
    // 29 records of 145 bytes make 4205.
    EXPECT_EQ(GetFile("C:\\BOX\\PORTS\\PORTSTAT.DAT").size(), 4205U);
    EXPECT_EQ(Read(29).activity, "Offline");
    EXPECT_TRUE(Read(29).drop && !Read(29).inUse);
    // Port 31 lies beyond the end of the file, so there is no record to read until something is
    // written for it.
    EXPECT_FALSE(PortStat_Read(board, 31));
    PortStat_Set(board, 31, PortCommand::Activity, "Late");
    PortStat_EnsureFile(board);
    // Writing port 31 brings port 30 into the count as well, and a call without `force` leaves the
    // longer file alone.
    EXPECT_EQ(PortStat_Count(board), 31);
    EXPECT_EQ(Read(31).activity, "Late");
}

TEST_F(PortStatusTest, StateCommandsStartAFreshRecord) {
    struct Case {
        PortCommand command;
        std::string_view name, activity;
        PortState state;
    };
    for (const Case& c : {Case{PortCommand::Wait, "Wait", "text", PortState::Waiting},
                          Case{PortCommand::Down, "Down", "Offline", PortState::Down},
                          Case{PortCommand::Spooler, "Spooler", "text", PortState::Spooler},
                          Case{PortCommand::SysAdmin, "SysAdmin", "text", PortState::SysAdmin},
                          Case{PortCommand::Poll, "Poll", "text", PortState::Poll},
                          Case{PortCommand::Connect, ">>>CONNECT<<<", "", PortState::Online}}) {
        // The speed is set before each command, so the 0 found afterwards proves that the old
        // record was replaced and not changed in place.
        PortStat_Set(board, kOwnPort, PortCommand::Speed, "9600");
        PortStat_Set(board, kOwnPort, c.command, "text");
        const PortStatRec record = Read(1);
        EXPECT_EQ(record.name.view(), c.name);
        EXPECT_EQ(record.activity.view(), c.activity);
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(record.speed, 0);
    }
}

TEST_F(PortStatusTest, ACallerIsShownToTheOtherPorts) {
    const Board second = AsSeenOn(2);
    PortStat_SetOnline(second, {.userName = "ANNA", .loginTime = 5, .acceptsChat = true}, "Login");
    PortStat_Set(second, kOwnPort, PortCommand::Speed, "14400");
    PortStat_Set(board, 2, PortCommand::Drop);
    const PortStatRec record = Read(2);
    // The session left acceptsMessages at false, which the record holds the other way round as
    // refusesMessages.
    EXPECT_TRUE(record.drop && record.refusesMessages && !record.refusesChat);
    EXPECT_EQ(record.speed, 14400);
    EXPECT_EQ(PortStat_ActivityText(record), "Login");

    // Only while a program runs on his port: one that died left its record behind.
    EXPECT_TRUE(PortStat_NotOnline(board, "ANNA"));
    (void)OnPort(2);
    ASSERT_TRUE(Semaphore_New(second) && Semaphore_Set(second, "I-USER", SemaphoreMode::Shared));
    EXPECT_FALSE(PortStat_NotOnline(board, "ANNA"));
    // Port 2 is the asker's own here, and only other ports count.
    EXPECT_TRUE(PortStat_NotOnline(second, "ANNA"));
    EXPECT_TRUE(PortStat_NotOnline(board, "Down"));

    PutFile("C:\\BOX\\ENGLISH.REZ", Resource_Encode({{TextId{7}, "Reads %S."}}));
    ASSERT_TRUE(Lang_Open(board, 0));
    PortStat_SetActivityMsg(second, TextId{7}, "/TALK");
    EXPECT_EQ(PortStat_ActivityText(Read(2)), "Reads /TALK.");
}

TEST_F(PortStatusTest, NoChangeIsLostWhenPortsWriteOneRecord) {
    ASSERT_TRUE(RunInProcesses(4, [&](int) {
        for (int round = 0; round < 200; ++round) {
            if (!PortStat_Change(board, 5, [](PortStatRec& record) { ++record.speed; })) return false;
            PortStat_Set(board, 5, PortCommand::RefuseChat);
        }
        return true;
    }));
    // 4 processes of 200 rounds give 800. A RefuseChat that wrote back an old copy of the record
    // would take some of the counts with it.
    EXPECT_EQ(Read(5).speed, 800);
}

}  // namespace
}  // namespace vlm
