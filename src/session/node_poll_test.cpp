/*
 * Polls for the caller of port 1 while the tests play the other side, by appending messages as
 * port 2 or by changing the status records directly. Each case feeds the caller's keys in first,
 * then checks both what he was sent and what the poll left in the records.
 */
#include "session/node_poll.h"

#include "comm/chat/node_message.h"
#include "foundation/io/port_status.h"
#include "foundation/records/table_recs.h"
#include "session/session_fixture.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class NodePollTest : public SessionTest {
protected:
    NodePollTest() { PortStat_SetOnline(board, session->portSession()); }

    // What the caller is shown when he answers with these keys.
    std::string Poll(std::string_view keys) {
        // Four seconds are past the three that the poll waits between two looks.
        clock.Advance(std::chrono::seconds(4));
        port->Receive(keys);
        const bool asked = NodeMsg_Poll(*session, 22);
        return asked ? port->TakeSent() : "nothing";
    }
    PortStatRec Status(int number) { return PortStat_Read(board, number).value(); }
};

TEST_F(NodePollTest, SkippedMessagesNeverComeBack) {
    ASSERT_TRUE(NodeMsg_Append(OnPort(2), "BERT", 1, "stale"));
    EXPECT_FALSE(NodeMsg_Poll(*session, 22)) << "too early";
    EXPECT_THAT(Poll("n"), Not(HasSubstr("stale")));
    // The refusal has moved the read position to the end of the file, so nothing is left to offer.
    EXPECT_EQ(Poll(""), "nothing");

    ASSERT_TRUE(NodeMsg_Append(OnPort(2), "BERT", 1, "first") && NodeMsg_Append(OnPort(2), "BERT", 1, "second"));
    EXPECT_THAT(Poll("y  "), AllOf(HasSubstr("first"), HasSubstr("second"), Not(HasSubstr("stale"))));
}

TEST_F(NodePollTest, RequestsAreAnsweredOnceAndOnlyWhileTheyStand) {
    // In the second round port 2 no longer asks: a yes must neither open the chat nor change its
    // status.
    for (const ChatRequest standing : {ChatRequest::Asking, ChatRequest::None}) {
        PortStat_Change(board, 2, [&](PortStatRec& asking) {
            asking.chatRequest = standing;
            asking.chatPartner = 1;
        });
        PortStat_Change(board, 1, [](PortStatRec& own) { own.chatPartner = 2; });
        const bool stands = standing == ChatRequest::Asking;
        EXPECT_THAT(Poll(stands ? "n" : "y"), Not(HasSubstr("Esc End")));
        EXPECT_EQ(Status(2).chatRequest, stands ? ChatRequest::Refused : ChatRequest::None);
        EXPECT_EQ(Status(1).chatPartner, 0);
    }
    // The yes of the second round stuffed an Esc key, which would otherwise answer the next
    // question.
    session->terminal().ClearTypeAhead();

    ASSERT_TRUE(DbFile_Write(board, ChatChannelRec{.inUse = true, .name = "Tea room", .number = 2}, 2));
    // Only channel 2 was written. The invitation to channel 1 shows nothing, yet it has to be
    // cleared as well.
    for (const Byte channel : {1, 2}) {
        PortStat_Change(board, 1, [&](PortStatRec& own) { own.invitedChannel = channel; });
        EXPECT_THAT(Poll(channel == 1 ? "" : "n"), HasSubstr(channel == 1 ? "nothing" : "2, Tea room"));
        EXPECT_EQ(Status(1).invitedChannel, 0);
    }
}

}  // namespace
}  // namespace vlm
