/*
 * Checks where a posted message ends up: in the bases of its target areas and mailboxes, in the
 * queue file for the net, or in the local buffer that stands before the queue. A fixture supplies
 * two areas, a short text and helpers that build a posting, open a target's newest entry and count
 * queued messages. The tests post, then compare the files, the result lists and the log. Several
 * block one station on the way, by a lock, a semaphore, a missing directory or an injected fault,
 * to see what the others keep.
 */
#include "areas/posting.h"

#include "areas/areas_fixture.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::string_view kQueue = "C:\\BOX\\SPOOL\\QUEUE.PUF";

class PostingTest : public AreasTest {
protected:
    // With its CR LF the text is seven bytes long, which is where the LEN: 7 in the expected
    // headers comes from.
    PostingTest() { PutFile("C:\\TEXT.TXT", "Hello\r\n"); }

    Posting To(std::initializer_list<std::string_view> targets) {
        Posting posting{.sender = alice, .subject = "Greetings", .dataFile = "C:\\TEXT.TXT"};
        for (const std::string_view target : targets) posting.targets.Put(target);
        return posting;
    }

    // Entries count from 1, so the number of entries is also the number of the newest one. The
    // target has to be one that opens, since the base is used without a test for null.
    AreaBasePtr Last(std::string_view target) {
        AreaBasePtr base = Base_OpenByName(databases, target, OpenMode::Single);
        EXPECT_TRUE(base->Seek(base->Count()));
        base->OpenText();
        return base;
    }

    // Counts messages by their length line, so it sees only those with a body of seven bytes, such
    // as the fixture's text.
    static int Queued() { return static_cast<int>(std::ranges::count(Str_Words(GetFile(kQueue), "\r\n"), "LEN: 7")); }

    // Members are initialised after AreasTest and before the constructor's body, so the areas
    // exist by the time the text file is written.
    AreaRec net = AddArea("/NET", AreaType::ZConnect);
    AreaRec files = AddArea("/FILES", AreaType::RaFiles);
};

TEST_F(PostingTest, StoresAndQueuesAMessageToAZConnectArea) {
    alice.organisation = "Archery";
    alice.redirect = "alice@home.net";
    // Separates the time of posting from the time of the fixture's set-up.
    clock.Advance(std::chrono::minutes(1));
    ASSERT_TRUE(Post_WriteMessage(databases, To({"01000000"})));

    // The stored and the queued copy must agree in all lines but the recipient. Splitting at the
    // line feed leaves the CR on each line and an empty piece after the last. Of the message id
    // only the tag is compared.
    const auto lines = [](const char* recipient) {
        return ElementsAre("ABS: ALICE@test.example.org (Alice Archer)\r", recipient, "BET: Greetings\r",
                           StartsWith("MID: "), "EDA: 19941224180600W+1\r", "ROT: \r",
                           "MAILER: DPMI/Velmora BBS V2.0\r", "ORG: Archery\r", "ANTWORT-AN: alice@home.net\r",
                           "LEN: 7\r", "\r", "Hello\r", "");
    };
    EXPECT_EQ(GetFile("C:\\NET\\ENTRY.IDX").size(), 139U);
    EXPECT_THAT(Str_Split(GetFile("C:\\NET\\ENTRY.DAT"), '\n'), lines("EMP: 01000000\r"));
    EXPECT_THAT(Str_Split(GetFile(kQueue), '\n'), lines("EMP: /NET\r"));
    EXPECT_FALSE(Exists(Post_LocalBufferName(board)));
    EXPECT_EQ(Area_ReadAny(databases, "/NET")->changed, Date_Now());
}

TEST_F(PostingTest, TheBufferSurvivesUntilTheQueueHasIt) {
    // Without the spool directory the queue cannot be written, yet posting succeeds because the
    // message waits in the local buffer.
    ASSERT_TRUE(DelDir("C:\\BOX\\SPOOL"));
    EXPECT_TRUE(Post_WriteMessage(databases, To({"joe@far.away"})));
    PutDirectory("C:\\BOX\\SPOOL");
    {
        // A second port holds the queue's semaphore. The flush has to fail without losing the
        // buffer, and the semaphore is free again when the block ends.
        const Board spooler = OnPort(2);
        const SemaphoreGuard busy(spooler, kQueueSemaphore, SemaphoreMode::Exclusive);
        EXPECT_FALSE(Post_FlushLocalBuffer(board));
    }
    EXPECT_EQ(Queued(), 0);
    // The second flush finds nothing left to do. It still succeeds and must not queue the message
    // twice.
    EXPECT_TRUE(Post_FlushLocalBuffer(board) && Post_FlushLocalBuffer(board));
    EXPECT_EQ(Queued(), 1);

    board.portData.multiPort = false;
    EXPECT_TRUE(Post_WriteMessage(databases, To({"joe@far.away"})));
    EXPECT_THAT(GetFile("C:\\BOX\\SPOOL1\\QUEUE.PUF"), HasSubstr("EMP: joe@far.away"));
}

TEST_F(PostingTest, HalfAMessageInTheBufferNeverReachesTheQueue) {
    // Adds one whole message to the buffer, or reports that it could not.
    const auto buffer = [&] {
        const AreaBasePtr base = Base_OpenBuffer(board, Post_LocalBufferName(board));
        base->InitNew();
        base->WriteLine("Hello", TextPart::Body);
        return base->WriteNew();
    };
    const std::string message = "LEN: 7\r\n\r\nHello\r\n";
    for (const platform::Fault fault : {platform::Fault::Kill, platform::Fault::DiskFull}) {
        bool done = false;
        // Each fault position is tried twice, since write / 2 is 1 for 2 and 3, then 2 for 4 and
        // 5. The loop ends once a message gets through in spite of the fault, which means that the
        // position lies behind its last write.
        for (long write = 2; !done; ++write) {
            Dos_DelFile(kQueue);
            ASSERT_TRUE(buffer());
            done = RunInProcesses(1, [&](int) {
                platform::InjectFault(fault, write / 2);
                return buffer();
            });
            // Either of them may come next.
            const bool another = write % 2 == 0;
            // In even rounds a whole message is added behind the broken one before the flush, in
            // odd rounds the flush meets the broken one last.
            ASSERT_TRUE((!another || buffer()) && Post_FlushLocalBuffer(board));
            const std::string sure = another ? message + message : message;
            // The message that met the fault may be there whole or not at all. In round 4 that
            // allows two or three messages, in round 5 one or two; once it got through, only the
            // larger number will do.
            ASSERT_THAT(GetFile(kQueue), AnyOf(sure + message, done ? sure + message : sure)) << write;
        }
    }
}

TEST_F(PostingTest, EachCopyNamesTheOtherRecipients) {
    AddArea("/NETMAIL", AreaType::FidoMsg);
    ASSERT_TRUE(Post_WriteMessage(databases, To({"/NET", "SYSOP", "joe@far.away", "Kim@2:1/1"})));
    // Four targets still make a single message in the queue, with the recipients listed in its
    // header.
    EXPECT_EQ(Queued(), 1);
    EXPECT_THAT(GetFile(kQueue), HasSubstr("EMP: /NET\r\nX-VLM-KOP: Kim@2:1/1\r\nEMP: SYSOP\r\nEMP: joe@far.away\r\n"));
    // A stored copy has its own target as EMP and the others as KOP. The Fido address is a plain
    // KOP in the area's copy, but X-VLM-KOP in the mailbox's copy and in the queue.
    EXPECT_THAT(PartOf(*Last("/NET"), TextPart::Header),
                HasSubstr("EMP: /NET\r\nKOP: Kim@2:1/1\r\nKOP: SYSOP\r\nKOP: joe@far.away\r\n"));
    EXPECT_THAT(PartOf(*Last("SYSOP"), TextPart::Header),
                HasSubstr("EMP: SYSOP\r\nKOP: /NET\r\nX-VLM-KOP: Kim@2:1/1\r\nKOP: joe@far.away\r\n"));
}

TEST_F(PostingTest, NamesTheTargetsThatDidNotTakeIt) {
    AddArea("/HUDSON", AreaType::Hudson);
    AddArea("/SQUISH", AreaType::Squish);
    // Lines of 96 bytes are added until 20000 is reached, which takes 209 of them or 20064 bytes.
    // That is more than the 16320 expected as the limit of the Hudson area.
    std::string text;
    while (text.size() < 20000) text += std::string(94, 'x') + "\r\n";
    PutFile("C:\\LONG.TXT", text);
    Posting posting = To({"/NET", "/HUDSON", "/SQUISH", "joe@far.away"});
    posting.dataFile = "C:\\LONG.TXT";

    // Trying stores nothing anywhere.
    const auto rooms = Post_CheckRoom(databases, posting);
    ASSERT_EQ(rooms.size(), 1U);
    EXPECT_EQ(rooms[0].target, "/HUDSON");
    EXPECT_EQ(rooms[0].longest, 16320);
    EXPECT_GT(rooms[0].length, 20000);
    EXPECT_EQ(Open(net)->Count(), 0);
    EXPECT_FALSE(Exists(kQueue));

    // One target that refuses does not stop the others, and the result tells them apart.
    const PostResult result = Post_WriteMessage(databases, posting);
    EXPECT_THAT(Texts(result.stored.begin(), result.stored.end()), ElementsAre("/NET", "/SQUISH", "joe@far.away"));
    EXPECT_THAT(Texts(result.failed.begin(), result.failed.end()), ElementsAre("/HUDSON"));
    EXPECT_EQ(Base_OpenByName(databases, "/HUDSON", OpenMode::Single)->Count(), 0);
    EXPECT_THAT(LogText(), HasSubstr("The message to /HUDSON was not stored."));
    // Nor does it get there by the net.
    EXPECT_THAT(GetFile(kQueue), HasSubstr("EMP: /NET\r\nEMP: /SQUISH\r\nEMP: joe@far.away\r\nBET"));

    // A ZConnect area that cannot take it sends nothing out either.
    const AreaBasePtr locked = Open(net);
    ASSERT_TRUE(locked->Lock());
    // The queue still holds the message posted above. It has to go first, or its presence would
    // say nothing about the next posting.
    ASSERT_TRUE(Dos_DelFile(std::string(kQueue)));
    const PostResult none = Post_WriteMessage(databases, To({"/NET"}));
    EXPECT_FALSE(none);
    EXPECT_THAT(Texts(none.failed.begin(), none.failed.end()), ElementsAre("/NET"));
    EXPECT_FALSE(Exists(kQueue));
}

TEST_F(PostingTest, AnAreaWhoseCopyForTheNetCannotBeWrittenIsNamed) {
    AddArea("/LOCAL", AreaType::Hudson);
    // The buffer cannot be made where a directory stands.
    PutDirectory(Post_LocalBufferName(board));
    const PostResult result = Post_WriteMessage(databases, To({"/NET", "/LOCAL", "joe@far.away"}));
    // The area /NET has its entry and so counts as stored, with the lost net copy reported in
    // notQueued. The remote address had only the net copy, so for it the posting failed.
    EXPECT_THAT(Texts(result.stored.begin(), result.stored.end()), ElementsAre("/LOCAL", "/NET"));
    EXPECT_THAT(Texts(result.failed.begin(), result.failed.end()), ElementsAre("joe@far.away"));
    EXPECT_THAT(Texts(result.notQueued.begin(), result.notQueued.end()), ElementsAre("/NET"));
    EXPECT_THAT(LogText(), HasSubstr("The message to /NET was stored, but its copy for the net could not be written."));
    EXPECT_FALSE(Exists(kQueue));
}

TEST_F(PostingTest, AnAnswerContinuesTheChainOfReferences) {
    Posting posting = To({"/NET"});
    posting.summary = "In short";
    Texts ids;
    // Each round answers the entry of the round before: entry 2 refers to entry 1, and entry 3 to
    // entry 2. Only the first posting carries a summary of its own.
    for (int entry = 1; entry <= 3; ++entry) {
        ASSERT_TRUE(Post_WriteMessage(databases, posting));
        ids.push_back(Last("/NET")->GetMsgId());
        posting.replyTo = {"/NET", entry};
        posting.summary.clear();
    }
    const AreaBasePtr answer = Last("/NET");
    // Each call of GetReplyId moves on to the next reference, oldest first, and an empty text ends
    // them. The braces guarantee evaluation from left to right.
    EXPECT_THAT((Texts{answer->GetReplyId(), answer->GetReplyId(), answer->GetReplyId()}),
                ElementsAre(ids[0], ids[1], ""));
    // The third posting had no summary, so this one was taken over along the chain.
    EXPECT_EQ(answer->GetSummary(), "In short");
}

TEST_F(PostingTest, StoresAFileWithItsAttributesAndQueuesNothing) {
    board.globData.storeFileCrc = true;
    Posting posting = To({"/FILES"});
    EXPECT_FALSE(Post_WriteMessage(databases, posting)) << "a text has no place in a file area";
    posting.binary = posting.free = true;
    posting.fileName = "HELLO.TXT";
    posting.accessWord = "OPEN";
    posting.keywordList = "a!b!c!d!e!f";
    ASSERT_TRUE(Post_WriteMessage(databases, posting));
    const AreaBasePtr entry = Last("/FILES");
    // The access word comes out as the first keyword, while GetKeyword counts through the list
    // from 1, so that 5 gives "e".
    EXPECT_THAT((Texts{entry->GetFirstKeyword(), entry->GetKeyword(1), entry->GetKeyword(5), entry->GetFrom(true)}),
                ElementsAre("OPEN", "a", "e", "ALICE"));
    EXPECT_EQ(static_cast<std::uint32_t>(entry->GetExtraLong()), FileCrc32("C:\\FILES\\HELLO.TXT"));
    EXPECT_TRUE(entry->IsFree());
    EXPECT_FALSE(Exists(kQueue));

    ASSERT_TRUE(entry->Lock());
    EXPECT_FALSE(Post_WriteMessage(databases, posting));
    // The lock is still held here, so only the log text tells this refusal from the one before.
    posting.dataFile = "C:\\MISSING";
    EXPECT_FALSE(Post_WriteMessage(databases, posting));
    EXPECT_THAT(LogText(), HasSubstr("C:\\MISSINGHELLO.TXT"));
}

TEST_F(PostingTest, SendsToAListOfUsersOnceEach) {
    // Alice is named twice, by name and by address, with an empty piece between the bars. The
    // first attempt fails because the sender is unknown.
    ListPosting posting{"NOBODY", "alice|| ALICE@test.example.org joe@far.away", "Hi", false, "", "C:\\TEXT.TXT"};
    EXPECT_FALSE(Post_SendToList(databases, posting));
    posting.senderName = "sysop";
    ASSERT_TRUE(Post_SendToList(databases, posting));
    // A single entry shows both that the refused attempt stored nothing and that the two names led
    // to one copy.
    EXPECT_EQ(Last("ALICE")->Count(), 1);
    EXPECT_THAT(GetFile(kQueue), HasSubstr("Sysop)\r\nEMP: ALICE@test.example.org\r\nEMP: joe@far.away\r\nBET"));
}

TEST_F(PostingTest, OnlyAReaderLearnsWhereAnAnswerGoes) {
    Posting posting = To({"/NET", "SYSOP"});
    posting.discussionAreas.Put("/TALK");
    ASSERT_TRUE(Post_WriteMessage(databases, posting));
    StrColl recipients;
    // A successful read has to replace what the collection held, so this entry must be gone
    // afterwards.
    recipients.Put("earlier");
    EXPECT_EQ(Base_ReadEntryText(databases, alice, "SYSOP", 1, recipients), std::nullopt);
    EXPECT_EQ(Base_ReadEntryText(databases, sysop, "-1", 1, recipients), "Greetings");
    EXPECT_THAT(Texts(recipients.begin(), recipients.end()), ElementsAre("/TALK"));

    EXPECT_EQ(Base_ReadEntryText(databases, alice, "/NET", 1, recipients), "Greetings");
    // The same entry that she has just read is withheld once her read level is 100.
    alice.readLevel = 100;
    EXPECT_EQ(Base_ReadEntryText(databases, alice, "/NET", 1, recipients), std::nullopt);
}

TEST_F(PostingTest, OpensNothingForMenusPassThroughAreasAndStrangers) {
    AddArea("/MENU", AreaType::Menu);
    for (const char* target : {"/MENU", "/NONE", "NOBODY", "joe@far.away", "-1", "-2", ""}) {
        EXPECT_EQ(Base_OpenByName(databases, target, OpenMode::Single), nullptr) << target;
    }
    // This test adds no area /NETMAIL, and the log has to name it.
    EXPECT_THAT(LogText(), HasSubstr("net-mail area /NETMAIL"));
    // Passing through keeps the ZConnect area from opening but makes no difference to the file
    // area.
    net.passThrough = files.passThrough = true;
    EXPECT_EQ(Open(net), nullptr);
    EXPECT_NE(Open(files), nullptr);
}

}  // namespace
}  // namespace vlm
