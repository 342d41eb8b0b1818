/*
 * Drives the outbox and the inbox on real files in the port's directories, with no protocol run in
 * between. A test lays out files by name, calls ChooseBuffers or Prepare, hands Settle a
 * Transferred made by hand to play the result of a transfer, and then compares directory listings.
 * Two tests read from the content where a file has ended up under a new name.
 */
#include <vector>

#include "foundation/io/semaphore.h"
#include "foundation/util/strings.h"
#include "mailer/inbox.h"
#include "mailer/mailer_fixture.h"
#include "mailer/outbox.h"

namespace vlm {
namespace {

class NetcallFilesTest : public MailerTest {
protected:
    // The expected lists are in alphabetical order, so the comparisons rely on FindNames returning
    // names sorted, whatever the order in which Put made the files.
    static std::string Names(const std::string& directory) {
        return Str_Join(platform::FindNames(directory + "*.*"), " ");
    }

    // Each file contains its own name, so that it can still be recognised after it has been
    // renamed.
    void Put(const std::string& directory, std::string_view names) {
        for (const std::string& name : Str_Words(names)) PutFile(directory + name, name);
    }

    SystemRec system = System("BOX");
    const std::string systemDir = SystemFile("BOX", "");
    const std::string spoolDir = board.portData.spoolDir.str();
    const std::string inboundDir = board.portData.fidoInboundDir.str();
};

TEST_F(NetcallFilesTest, ThePollAndTheFormatChooseWhatIsSent) {
    using enum NetcallFormat;
    system.preArc = true;
    Put(systemDir, "NP000000.ZIP PP000001.ZIP EP000000.ZIP A.TRA B.REQ C.PKT D.WE3");
    const struct {
        NetcallFormat format;
        PollKind poll;
        Side side;
        const char* sent;  // null: refused
    } cases[] = {
        {Janus, PollKind::Mail, Side::Calling, "CALLER.ZIP"},
        {JanusPlus, PollKind::Mail, Side::Calling, "A.TRA B.REQ EP000000.ZIP NP000000.ZIP PP000001.ZIP"},
        {JanusPlus, PollKind::SendPrivate, Side::Answering, "PP000001.ZIP"},
        {JanusPlus, PollKind::ReceiveMail, Side::Calling, "CALLER.ZIP"},
        {JanusPlus, PollKind::DirectMail, Side::Answering, "CALLED.ZIP"},
        {JanusPlus, PollKind::DirectMail, Side::Calling, nullptr},
        {JanusPlus, PollKind::Dos, Side::Calling, nullptr},
        {FidoFts, PollKind::Private, Side::Answering, "A.TRA C.PKT D.WE3"},
        {FidoFts, PollKind::ExpressMail, Side::Calling, nullptr},
        {Rfc, PollKind::Mail, Side::Calling, nullptr},
    };
    // Each row gets a new Outbox that is not settled. The files in systemDir have to survive
    // ChooseBuffers, as later rows choose among them again: PP000001.ZIP is sent in the second row
    // and in the third.
    for (const auto& [format, poll, side, sent] : cases) {
        system.format = format;
        EXPECT_EQ(Outbox(mailer, system, side).ChooseBuffers(poll), sent != nullptr);
        EXPECT_EQ(Names(sendDir), sent ? sent : "");
        // Without this the CALLER.ZIP of the first row would turn up in the listing of the second.
        for (const std::string& name : platform::FindNames(sendDir + "*.*")) {
            ASSERT_EQ(platform::DeleteFile(sendDir + name), platform::DosError::None);
        }
    }
}

TEST_F(NetcallFilesTest, OnlyWhatWasSentIsDeleted) {
    system.keepSentCopies = true;
    system.copySettings.fill(1);
    Put(systemDir, "PUFFER PP000000 A.TRA");
    Put(sendDir, "EP000007.ZIP");
    Outbox outbox(mailer, system, Side::Calling);
    ASSERT_TRUE(outbox.ChooseBuffers(PollKind::Mail));
    EXPECT_EQ(GetFile(systemDir + "NP000000"), "PUFFER");
    // One name is reported as sent. NP000000 and its archive go and one copy is kept, while
    // PP000000 stays along with its archive, and EP000007.ZIP, which lay in the send directory
    // from the start, moves to the system's directory.
    outbox.Settle({.named = {{"NP000000.ZIP", {}}}});
    EXPECT_EQ(Names(systemDir), "A.TRA EP000007.ZIP PP000000 PP000000.ZIP");
    EXPECT_EQ(Names(board.portData.sentCopyDir.str()), "BOX.000");
}

// A name counts as taken even if just the part before the extension matches: EP000000 keeps
// EP000000.ZIP out of the system's directory as surely as DP000000.ZIP keeps out its exact
// namesake.
TEST_F(NetcallFilesTest, TheSysopsUnsentMailIsSetAsideWhenItsNameIsTaken) {
    Put(systemDir, "EP000000 DP000000.ZIP");
    Put(sendDir, "EP000000.ZIP DP000000.ZIP");
    Outbox outbox(mailer, system, Side::Calling);
    ASSERT_TRUE(outbox.ChooseBuffers(PollKind::News));
    outbox.Settle({});
    EXPECT_EQ(Names(systemDir), "DP000000.ZIP EP000000");
    EXPECT_EQ(Names(board.portData.packerErrorDir.str()), "BOX.000 BOX.001");
}

TEST_F(NetcallFilesTest, AFidoFileTakesNoNamesakeWithIt) {
    system.format = NetcallFormat::FidoFts;
    Put(systemDir, "00000000.MO1 00000000.REQ");
    Outbox outbox(mailer, system, Side::Answering);
    ASSERT_TRUE(outbox.ChooseBuffers(PollKind::Mail));
    // Even with everything reported as sent, the .REQ must stay: it was not chosen, and shares
    // just the base name with the .MO1.
    outbox.Settle({.all = true});
    EXPECT_EQ(Names(systemDir), "00000000.REQ");
}

TEST_F(NetcallFilesTest, ReceivedFilesOverwriteNothingAndLinksAreDropped) {
    Put(spoolDir, "BOX.000");
    Put(inboundDir, "NEWS.TXT");
    Put(receiveDir, "NP000000.ZIP PP000000.ZIP NEWS.TXT");
    // The link points at a file in the spool directory. BOX.000 must still be there afterwards, so
    // it is the link that is deleted and not its target.
    std::filesystem::create_symlink(*platform::HostPath(spoolDir + "BOX.000"),
                                    *platform::HostPath(receiveDir + "LINK"));
    EXPECT_TRUE(Inbox(mailer).Settle(system, {.all = true}));
    EXPECT_EQ(Names(spoolDir), "BOX.000 BOX.001 BOX.002");
    EXPECT_EQ(Names(inboundDir), "NEWS.TX0 NEWS.TXT");
    EXPECT_EQ(Names(receiveDir), "");
}

// Another port holds both semaphores, so Settle has to report failure. Prepare still succeeds
// while they are held, because the waiting files are out of the receive directory's way and
// nothing is lost.
TEST_F(NetcallFilesTest, WithoutTheSemaphoreFilesWaitForTheNextNetcall) {
    Board other = board;
    other.port = 2;
    SemaphoreGuard queue(other, kQueueSemaphore, SemaphoreMode::Exclusive);
    SemaphoreGuard inbound(other, kFidoInboundSemaphore, SemaphoreMode::Exclusive);
    Put(receiveDir, "NP000000.ZIP NEWS.TXT");
    EXPECT_FALSE(Inbox(mailer).Settle(system, {.all = true}));
    EXPECT_TRUE(Inbox(mailer).Prepare());
    EXPECT_EQ(Names(spoolDir) + Names(inboundDir), "");

    ASSERT_TRUE(queue.Release() && inbound.Release());
    EXPECT_TRUE(Inbox(mailer).Prepare());
    // The buffer was renamed after the system when it was put to wait, so its content is what
    // proves that this is NP000000.ZIP.
    EXPECT_EQ(GetFile(spoolDir + "BOX.000"), "NP000000.ZIP");
    EXPECT_EQ(Names(inboundDir), "NEWS.TXT");
}

TEST_F(NetcallFilesTest, WhatNoTransferOfOursLeftIsSetAside) {
    Put(receiveDir, "NP000000.ZIP NEWS.TXT");
    EXPECT_TRUE(Inbox(mailer).Prepare());
    EXPECT_EQ(Names(board.portData.packerErrorDir.str()), "NEWS.TXT NP000000.ZIP");
    EXPECT_EQ(Names(receiveDir), "");
}

TEST_F(NetcallFilesTest, OfAKilledTransferOnlyWholeFilesAreMovedOn) {
    // This inbox is never settled, which leaves its note on the disk as a killed mailer would.
    Inbox killed(mailer);
    ASSERT_TRUE(killed.NoteBegun(system, 1));
    Put(receiveDir, "NP000000.ZIP NP000001.ZIP");
    {
        const Inbox::DurableLog log(killed);
        PutFile(platform::GetEnv("DSZLOG"), "Z 12 0 bps 0 cps 0 errors 0 1024 NP000000.ZIP -1\r\n");
    }
    // Empties the usual log, so that recovery can succeed only from the durable one. That one
    // lists NP000000.ZIP alone, hence the single file in the spooler.
    PutFile(platform::GetEnv("DSZLOG"), "");
    EXPECT_TRUE(Inbox(mailer).Prepare());
    EXPECT_EQ(Names(spoolDir), "BOX.000");
    EXPECT_EQ(Names(receiveDir), "");
}

}  // namespace
}  // namespace vlm
