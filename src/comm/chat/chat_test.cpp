/*
 * Plays one caller against the chat code and checks what he sees, what is logged and what ends up
 * in the shared port files. Keys queued with Type are there before the code under test starts.
 * After schedules what happens during its waits, such as the partner's answer, a lost carrier or a
 * key at the console. The partner has no program of his own: a test writes his port record and his
 * files as his port would. Most of the work is therefore in the timing, since an event must fall
 * into the wait it is meant for.
 */
#include <gmock/gmock.h>

#include "comm/chat/channel_menu.h"
#include "comm/chat/channels.h"
#include "comm/chat/chat_room.h"
#include "comm/chat/node_menu.h"
#include "comm/chat/node_message.h"
#include "comm/chat/paging.h"
#include "comm/chat/room_file.h"
#include "comm/chat/split_chat.h"
#include "comm/terminal/terminal_fixture.h"
#include "foundation/lang/lang.h"
#include "foundation/records/db_file.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// ALICE on port 1 is the caller under test; the tests play BOB on port 2 through the shared files.
class ChatTest : public TerminalTest {
protected:
    ChatTest() {
        session.record.mayChat = session.record.maySendNodeMessages = true;
        session.record.userLevel = 50;
        board.globData.guestName = "GUEST";
        PutOnline(1, "ALICE");
        PutOnline(2, "BOB");
    }

    // A caller counts as online only on a port on which a program runs.
    void PutOnline(int number, const std::string& name) {
        OnPort(number);
        const PortStatRec status = PortStat_FromSession(
            {.userName = name, .loginTime = Date_Now(), .speed = 14400, .acceptsMessages = true, .acceptsChat = true});
        // The assignment replaces the whole record, so a hidden flag or a channel set by an
        // earlier step is gone. It has to come before the state, which it would otherwise
        // overwrite.
        Change(number, [&](PortStatRec& record) { (record = status).state = PortState::Online; });
    }
    void Change(int number, const std::function<void(PortStatRec&)>& change) { PortStat_Change(board, number, change); }
    PortStatRec Status(int number) { return PortStat_Read(board, number).value(); }
    ChatChannelRec Channel(int number) { return DbFile_Read<ChatChannelRec>(board, number).value(); }
    // Keeps a view of the keys, not a copy, until they are typed. Pass a literal or text that
    // lives as long as the test.
    void TypeAfter(int seconds, std::string_view keys) {
        After(seconds, [this, keys] { Type(keys); });
    }
    void HangUpAfter(int seconds) {
        After(seconds, [this] { port().SetCarrier(false); });
    }
};

// The first space answers the prompt after "Hello". Then "2" and Enter name the port, the next
// Enter leaves the text empty, and the last space answers the second prompt. The empty text is
// still sent, as the bare line "ALICE: ".
TEST_F(ChatTest, NodeMessagesAreAppendedOrRefused) {
    Type(" 2\r\r ");
    Chat_SendNodeMsg(terminal, 2, "Hello", 24);
    Chat_SendNodeMsg(terminal, 0, "", 24);
    EXPECT_THAT(Row(24), StartsWith("Your message was sent."));

    Change(2, [](PortStatRec& bob) { bob.hidden = true; });
    // A hidden BOB on port 2 gets the same answer as the empty port 3, so the refusal does not
    // give him away. 30 and -1 lie outside the range of ports and get the other text.
    for (const auto& [number, refusal] :
         {std::pair{2, "Nobody"}, {3, "Nobody"}, {30, "There is no"}, {-1, "There is"}}) {
        Chat_SendNodeMsg(terminal, number, "lost", 24);
        EXPECT_THAT(Row(24), StartsWith(refusal));
    }
    // A sysop sees hidden callers, so the same port now takes the message. The file holds three
    // lines because none of the refused texts reached it.
    session.record.sysop = true;
    Chat_SendNodeMsg(terminal, 2, "Found you", 24);
    EXPECT_EQ(GetFile("C:\\BOX\\PORTS\\MSGFILE.2"), "ALICE: Hello\r\nALICE: \r\nALICE: Found you\r\n");
}

TEST_F(ChatTest, ListsWhoIsOnline) {
    PutOnline(3, "EVE");
    // EVE is online but hidden, so port 4 follows BOB directly on row 7 with no gap for port 3.
    // Port 4 has no caller and shows neither name, speed nor time.
    Change(3, [](PortStatRec& eve) { eve.hidden = true; });
    PortStat_Set(board, 4, PortCommand::Wait);
    Type("\x1B");
    Chat_NodeMenu(terminal);
    EXPECT_EQ(Row(3), "No Name                    Speed  Since Activity");
    EXPECT_EQ(Row(5), "01 ALICE                   14400  18:05 Looks who is online");
    EXPECT_THAT(Row(6), StartsWith("02 BOB"));
    EXPECT_EQ(Row(7), "04 Waiting for a call");
}

TEST_F(ChatTest, PagingObeysHoursAndCount) {
    board.globData.maxPages = 1;
    // Index 6 is the fixture's weekday. Its clock stands shortly after 18:00, so hours from 19:00
    // to 20:00 have not begun yet, and a start at midnight further down opens them.
    board.globData.chatStart[6] = 19 * kSecsPerHour;
    board.globData.chatEnd[6] = 20 * kSecsPerHour;
    Chat_CallSysop(terminal, 24);
    EXPECT_EQ(Inp_TakeError(), "The sysop can be paged from 19:00:00 to 20:00:00 today.");

    board.globData.chatStart[6] = 0;
    // This page goes through although one is the limit, because the refusal before it was not
    // counted. It rings to the end, one dot a round for 79 rounds, and uses up the count for the
    // third call.
    Chat_CallSysop(terminal, 24);
    EXPECT_THAT(Row(13), HasSubstr("The sysop does not answer."));
    EXPECT_EQ(Row(23), std::string(79, '.'));
    EXPECT_THAT(LogText(), HasSubstr("The page was not answered"));
    Chat_CallSysop(terminal, 24);
    EXPECT_THAT(Inp_TakeError(), HasSubstr("only 1 times"));
}

TEST_F(ChatTest, WithoutAConsoleAPageIsAnsweredAtOnce) {
    terminal.settings().sysopMayAnswer = false;
    session.record.sysop = true;
    // This key would answer the page if the console were asked. It must still be waiting at the
    // end, which shows that the ringing was skipped and not merely cut short.
    TypeLocally(" ");
    Chat_CallSysop(terminal, 24);
    EXPECT_THAT(Row(13), HasSubstr("The sysop does not answer."));
    EXPECT_THAT(Screen(), AllOf(Not(HasSubstr("console")), Not(HasSubstr("..."))));
    EXPECT_THAT(LogText(), HasSubstr("The page was not answered"));
    EXPECT_TRUE(platform::TheConsole().HasKey()) << "nobody answered";
}

TEST_F(ChatTest, SysopAnswersAndTheTimeIsGivenBack) {
    session.record.sysop = true;
    // The space answers the page and is used up by that, so the chat begins with "Yes?".
    After(2, [] { TypeLocally(" Yes?"); });
    // The caller's own \x1A does not end this chat, as the text after it still arrives. The
    // backspace turns "Helo" into "Hel", \xFF is dropped, and "lo" completes "Hello".
    TypeAfter(5, "\x1AHelo\b\xFFlo");
    After(182, [] { TypeLocally("\x1A"); });
    Chat_CallSysop(terminal, 24);
    EXPECT_EQ(Row(2), "PORT #1:SYSOP");
    EXPECT_EQ(Row(3), "Yes?");
    EXPECT_EQ(Row(12), "PORT #1:ALICE");
    EXPECT_EQ(Row(13), "Hello");
    // The chat lasts about three minutes. Were that time not given back, the rest would miss the
    // hour by some 180 seconds, far beyond the tolerance of 3.
    EXPECT_NEAR(session.SecsLeft(), kSecsPerHour, 3);
    EXPECT_FALSE(session.timeFrozen);
}

TEST_F(ChatTest, AcceptedRequestLeadsToAChatThatWrapsAndScrolls) {
    session.record.noPrivacyMask = true;
    // Nine returns lead to row 23, the last one of BOB's half. There 76 letters, a space and
    // "wrapped" make 84 columns, so the word moves to a new line and the letters scroll up to row
    // 22.
    const std::string words = std::string(9, '\r') + std::string(76, 'x') + " wrapped";
    Type("c2\r");
    After(3, [&] {
        EXPECT_EQ(Status(2).chatPartner, 1);
        // Plays BOB's acceptance: the answer goes into ALICE's record, not his own. His text is in
        // place before her chat opens and has to survive that.
        Change(1, [](PortStatRec& alice) { alice.chatRequest = ChatRequest::Accepted; });
        PutFile("C:\\BOX\\PORTS\\CHATSWAP.2", words);
    });
    // The cursor-left sequence goes into the exchange file as the single byte \x13. The "!" then
    // replaces the "i", which gives "H!" on the screen while the file keeps every key.
    TypeAfter(10, "Hi\x1B[D!");
    After(11, [&] {
        EXPECT_EQ(Row(3), "H!");
        EXPECT_EQ(Row(13), "PORT #2:BOB");
        EXPECT_EQ(Row(22), std::string(76, 'x'));
        EXPECT_EQ(Row(23), "wrapped");
    });
    HangUpAfter(12);
    Chat_NodeMenu(terminal);
    EXPECT_EQ(GetFile("C:\\BOX\\PORTS\\CHATSWAP.1"), "Hi\x13!\x1A");
    EXPECT_FALSE(Exists("C:\\BOX\\PORTS\\CHATSWAP.2"));
    EXPECT_EQ(Status(1).chatRequest, ChatRequest::None);
}

TEST_F(ChatTest, PartnerEndsTheChat) {
    // The leftover file ends with the mark that closes a chat. Without DeleteFirst the new chat
    // would read it and be over at once.
    PutFile("C:\\BOX\\PORTS\\CHATSWAP.2", "stale\x1A");
    After(9, [] {
        SharedFile file = Dos_Reset("C:\\BOX\\PORTS\\CHATSWAP.2");
        EXPECT_TRUE(Dos_Write(file, std::string_view("secret\x1A")));
    });
    Chat_SplitScreen(terminal, {"ALICE", 1}, {"BOB", 2}, 24, ExchangeFiles::DeleteFirst);
    // The six letters of "secret" appear as six dots because noPrivacyMask is not set here; the
    // test before sets it to read the text. The mask must be off again after the chat.
    EXPECT_EQ(Row(14), "......");
    EXPECT_FALSE(terminal.sessionEnded() || terminal.LocalMask());
}

TEST_F(ChatTest, RequestIsRefusedOrWithdrawn) {
    PutOnline(3, "CAROL");
    Change(3, [](PortStatRec& carol) { carol.channel = 1; });
    // Four refusals, each followed by a space for its prompt: the caller's own port, CAROL who is
    // in a channel, a port without a caller and a number that is too high. The last request
    // reaches BOB and is withdrawn by Esc.
    Type("c1\r c3\r c4\r c99\r c2\r");
    TypeAfter(3, "\x1B");
    After(5, [&] {
        EXPECT_EQ(Status(2).chatPartner, 0);
        // A second request shows that the withdrawn one left nothing behind. This one is ended by
        // the lost carrier, which must clear BOB's record just as Esc did.
        Type("c2\r");
    });
    After(7, [&] { EXPECT_EQ(Status(2).chatPartner, 1); });
    HangUpAfter(8);
    Chat_NodeMenu(terminal);
    EXPECT_THAT(Sent(), AllOf(HasSubstr("your own port"), HasSubstr("busy chatting"), HasSubstr("Nobody is on"),
                              HasSubstr("no such port"), HasSubstr("Port 1 is calling BOB.")));
    EXPECT_EQ(Status(2).chatPartner, 0);
}

TEST_F(ChatTest, ARequestEndsWhenTheOtherCallerLeaves) {
    Type("c2\r");
    // BOB's port goes back to waiting without an answer. ALICE's menu has to notice that by itself
    // and clear her own request.
    After(3, [&] { PortStat_Set(board, 2, PortCommand::Wait); });
    After(6, [&] { EXPECT_EQ(Status(1).chatRequest, ChatRequest::None); });
    HangUpAfter(7);
    Chat_NodeMenu(terminal);
}

TEST_F(ChatTest, NothingIsConfirmedThatWasNotWritten) {
    // A directory with the name of the message file keeps it from being opened.
    PutDirectory("C:\\BOX\\PORTS\\MSGFILE.2");
    Change(2, [](PortStatRec& bob) { bob.channel = 1; });
    // Declared outside the lambda so that the lock lasts until the session is over. Inside, it
    // would be gone before the typed commands are carried out.
    SharedFile room;
    After(1, [&] {
        room = Dos_Reset("C:\\BOX\\PORTS\\ZADOREV1");
        ASSERT_TRUE(Dos_LockFileSpace(room, 1));
        Type(".o2,lost\r.p2,lost\r.q\r");
    });
    Chat_RoomSession(terminal, *Chat_CreateChannel(board, {.name = "LOBBY"}));
    EXPECT_THAT(Sent(), AllOf(Not(HasSubstr(Lang_Text(TextId{24205}))), Not(HasSubstr(Lang_Text(TextId{25104})))));
}

TEST_F(ChatTest, AClosedChannelDoesNotLeadIntoItsSuccessor) {
    const auto closed = Chat_CreateChannel(board, {.name = "OPEN"});
    Chat_LeaveChannel(board, 1);
    // The successor has the same number and the same name, so neither tells the two apart. The
    // invitation carries the old record and must not lead past the new password.
    ASSERT_EQ(Chat_CreateChannel(board, {.name = "OPEN", .password = "SECRET"})->number, 1);
    Chat_FollowInvitation(terminal, *closed);
    EXPECT_EQ(Inp_TakeError(), "There is no such channel.");
}

TEST_F(ChatTest, OpenedChannelIsFreedByItsLastMember) {
    PutFile("C:\\BOX\\PORTS\\ZADOREV1", "old talk");
    // The password is cut to ten letters and stored in capitals, and it is not echoed. The \xFF
    // inside "hi" does not reach the room file.
    Type(
        "oynyylongpassword\rlobby\r\r"
        "h\xFFi\r.c2\r");
    After(1, [&] {
        EXPECT_EQ(PortStat_ActivityText(Status(1)), "In channel 1, LOBBY");
        EXPECT_EQ(Status(2).invitedChannel, 1);
        Type(".q\r");
    });
    Chat_ChannelMenu(terminal, 24);
    EXPECT_THAT(Sent(), Not(HasSubstr("LONG")));
    // "old talk" is gone, so a new channel does not show the lines of an earlier one with its
    // number.
    EXPECT_EQ(GetFile("C:\\BOX\\PORTS\\ZADOREV1"),
              "\x01\x01\xA0*** ALICE #1 has entered the channel.\x01\r\n\x01\x01\xA0"
              "ALICE #1: hi\x01\r\n\x01\x01\xA0*** ALICE #1 has left the channel.\x01\r\n");
    EXPECT_EQ(Status(2).invitedChannel, 0);
    EXPECT_EQ(Channel(1).password, "LONGPASSWO");
    EXPECT_EQ(Channel(1).owner, "ALICE");
    // Leaving frees the record but does not wipe it: password and owner can still be read. The
    // next channel takes number 1 again, and the one after it gets number 2.
    EXPECT_FALSE(Channel(1).inUse);
    EXPECT_EQ(Chat_CreateChannel(board, {.name = "NEXT"})->number, 1);
    EXPECT_EQ(Chat_CreateChannel(board, {.name = "MORE"})->number, 2);
}

TEST_F(ChatTest, ChannelsKeepOutThoseTheyDoNotAdmit) {
    ASSERT_TRUE(Chat_CreateChannel(board, {.name = "LOCKED", .password = "LONGPASSWORD"}));
    // The caller's level of 50 does not get him into a channel of level 10, nor does the list show
    // it to him. MEMBERS is listed, as he is no guest yet.
    const auto staff = Chat_CreateChannel(board, {.name = "STAFF", .level = 10});
    const auto members = Chat_CreateChannel(board, {.name = "MEMBERS", .admitsGuests = false});
    const std::pair<const char*, const char*> cases[] = {{"j1\rwrong\r", "That password is wrong."},
                                                         {"j2\r", "That channel is not open to you."},
                                                         {"j4\r", "There is no such channel."},
                                                         {"j1\rlongpassword\r.q\r", ""}};
    for (const auto& [keys, refusal] : cases) {
        Type(keys);
        Chat_ChannelMenu(terminal, 24);
        EXPECT_EQ(Inp_TakeError(), refusal);
    }
    EXPECT_THAT(Sent(), AllOf(HasSubstr("03 MEMBERS"), Not(HasSubstr("STAFF"))));

    // The name only begins with the board's guest name and still counts as a guest. An invitation
    // lifts neither the level nor the ban on guests.
    session.record.name = "GUEST-1";
    for (const auto& channel : {*staff, *members}) {
        Chat_FollowInvitation(terminal, channel);
        EXPECT_EQ(Inp_TakeError(), "That channel is not open to you.");
    }
}

TEST_F(ChatTest, MemberSeesOnlyWhatIsMeantForHim) {
    const auto channel = Chat_CreateChannel(board, {.name = "LOBBY"});
    Change(2, [](PortStatRec& bob) { bob.channel = 1; });
    RoomFile bobs("C:\\BOX\\PORTS\\ZADOREV1");
    bobs.Post({.text = "BOB #2: before"});
    Type(".p3,no\r .k2\r .p 2,psst\r");
    After(2, [&] {
        SharedFile file = Dos_Reset("C:\\BOX\\PORTS\\ZADOREV1");
        // Neither the text without a frame nor the frame cut short may stop the reader: the lines
        // posted after them still have to arrive.
        EXPECT_TRUE(Share_WriteBlock(file, std::string_view("damaged\r\n\x01\r\n"), Dos_FileSize(file)));
        // Ports 13 and 10 are written as the bytes of a carriage return and a line feed. The
        // reader must not take them for the end of a line.
        bobs.Post({RoomLine::Kind::Whisper, 13, "not yours"});
        bobs.Post({RoomLine::Kind::SendOut, 10, "nor this"});
        bobs.Post({RoomLine::Kind::Whisper, 1, "yours"});
        bobs.Post({.text = "BOB #2: " + std::string(80, 'x')});
        // No key ends this session; the line that sends port 1 out does. BOB is still a member, so
        // the channel stays in use.
        bobs.Post({RoomLine::Kind::SendOut, 1, "out"});
    });
    Chat_RoomSession(terminal, *channel);
    EXPECT_THAT(Screen(), HasSubstr("\n*** ALICE #1 has entered the channel.\nyours\nBOB #2: " + std::string(72, 'x') +
                                    "\nxxxxxxxx\nout\n\n"));
    EXPECT_THAT(Sent(), AllOf(HasSubstr("not in this channel"), HasSubstr("Only the owner")));
    EXPECT_THAT(GetFile("C:\\BOX\\PORTS\\ZADOREV1"), HasSubstr("\x01\x02\x02"
                                                               "ALICE #1: psst\x01\r\n"));
    EXPECT_FALSE(terminal.sessionEnded());
    EXPECT_TRUE(Channel(1).inUse);
    EXPECT_EQ(Status(1).channel, 0);
}

TEST_F(ChatTest, RoomCommandsShowTheirScreensAndComeBack) {
    PutFile("C:\\BOX\\TEXT\\ZADOREV.HLP", "first help\nsecond help\n");
    Type("hello\r.u\r .t\r .o2,outside\r .i\r.q\r");
    Chat_RoomSession(terminal, *Chat_CreateChannel(board, {.name = "LOBBY"}));
    EXPECT_THAT(Sent(), AllOf(HasSubstr("02 BOB"), HasSubstr("01 LOBBY")));
    EXPECT_EQ(GetFile("C:\\BOX\\PORTS\\MSGFILE.2"), "ALICE: outside\r\n");
    // Other screens came up between the talk and the help, yet the talk stands above the help
    // again.
    EXPECT_THAT(Screen(), HasSubstr("\nALICE #1: hello\nfirst help\nsecond help\n"));
}

TEST_F(ChatTest, PortsThatOpenChannelsAndPostAtOnceLoseNothing) {
    constexpr int kPorts = 4, kEach = 20;
    RoomFile reader("C:\\ROOM");
    ASSERT_TRUE(RunInProcesses(kPorts, [&](int number) {
        RoomFile room("C:\\ROOM");
        for (int round = 0; round < kEach; ++round) {
            // Each process opens its own handles, so just the locks in the files keep the writers
            // apart. Four times 20 rounds must leave 80 room lines, 80 channel records and 80
            // messages of 6 bytes, or 480 bytes.
            const bool done = Chat_CreateChannel(OnPort(number), {}) && room.Post({.text = "line"}) &&
                              NodeMsg_Append(board, "A", 9, "b");
            if (!done) return false;
        }
        return true;
    }));
    int lines = 0;
    while (reader.Next()) ++lines;
    EXPECT_EQ(lines, kPorts * kEach);
    EXPECT_EQ(DbFile_RecCount(board, ChatChannelRec::kFile), kPorts * kEach);
    EXPECT_EQ(GetFile(NodeMsg_FileName(board, 9)).size(), std::string("A: b\r\n").size() * kPorts * kEach);
}

TEST_F(ChatTest, FullRoomScrollsOrStartsAfresh) {
    for (const bool scroll : {true, false}) {
        session.record.scrollText = scroll;
        for (int number = 1; number <= 14; ++number) Type(std::to_string(number) + "\r");
        Type(".q\r");
        Chat_RoomSession(terminal, *Chat_CreateChannel(board, {.name = "LOBBY"}));
        EXPECT_EQ(Row(2), scroll ? "ALICE #1: 5" : "ALICE #1: 14");
        EXPECT_EQ(Row(11), scroll ? "ALICE #1: 14" : "");
    }
}

}  // namespace
}  // namespace vlm
