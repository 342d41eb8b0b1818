/*
 * Tests downloads, uploads and the check for duplicates against a board on a test drive, with a
 * shell script standing in for the transfer protocol. A test posts or marks files, sets the script
 * with Protocol, queues the caller's keys with Type, and then calls the transfer code. What
 * follows is checked in the stored entries, the balances and the text sent to the caller. Keys
 * must be queued before the call that reads them, and many tests end by checking that none are
 * left over.
 */
#include "boardui/transfers/transfers.h"

#include "areas/file_dupes.h"
#include "boardui/dialog_fixture.h"
#include "boardui/entries/walks.h"
#include "boardui/transfers/upload.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::string_view kFiles = "/FILES/UPLOAD";
constexpr std::string_view kList = "/FILES/LIST";
constexpr int kZmodem = 1;
constexpr int kAscii = 2;

// Each download from /FILES/UPLOAD costs 10 credits and each upload earns 7. /FILES/RA is a closed group.
class TransferTest : public MemberTest {
protected:
    // The starting balances matter for the sums below: ANNA has 25 credits of her own, and 100 in
    // the closed group.
    TransferTest()
        : MemberTest(
              "[user ANNA]\nprotocol = 1\ncredit = 25\n"
              "[area /FILES/RA]\nownAccount = yes\n"
              "[member ANNA 03030000]\nenabled = yes\ncredit = 100\n") {
        // This is the same file that the script reaches as DSZ.LOG under the test drive's host
        // path.
        platform::SetEnv("DSZLOG", "C:\\DSZ.LOG");
        for (const std::string_view name : {kFiles, std::string_view("/FILES/RA")}) {
            ChangeArea(name, [](AreaRec& area) {
                area.download = {.kind = AccountKind::LocalEntryAccount, .amount = 10};
                area.upload = {.kind = AccountKind::LocalEntryAccount, .amount = 7};
                area.dupeCheck = DupeCheck::Global;
            });
        }
    }

    // The protocol runs these lines in its directory. "log CODE NAME [CPS]" reports a file.
    void Protocol(const std::string& lines) {
        // Each call of log appends one line, so a script can report several files. It gives 4
        // bytes, which is the length of the bodies \"1234\" and \"data\", and 900 cps when no
        // third argument is there. The tests use a small z for a file sent and a capital Z for one
        // received.
        PutScript(board.portData.programDir.str() + "TRANSFER.BAT",
                  "log() { echo \"$1 4 0 bps ${3:-900} cps 0 errors 0 1024 $2 -1\" >>'" + driveC.path() +
                      "/DSZ.LOG'; }\n" + lines);
    }

    void AddDupe(const char* name, std::int32_t area) {
        ASSERT_TRUE(FileDupe_Open(board)->Rec_WriteNew(FileDupeRec{.area = area, .name = name}));
    }

    bool Upload(DescribeMode describe = DescribeMode::After) {
        return Upload_Process(ui, {.area = std::string(kFiles), .describe = describe});
    }
    // Reads the group's own balance; value() makes the test fail if ANNA has no record there.
    std::int32_t GroupCredit() { return XferTotals_Find(databases, "ANNA", 3030000).value().credit; }
};

TEST_F(TransferTest, TheOfferStopsAtCreditAndTime) {
    for (const std::string name : {"A", "B", "C"}) Post(kFiles, "File " + name, std::string(12000, 'x'), name + ".ZIP");
    Post(kList, "Namesake", "other", "A.ZIP");
    Mark(kFiles, 1, 3);
    Mark(kList, 1, 1);
    const std::string directory = board.portData.downloadDir.str();
    // Empties the directory first, so that files left by one offer do not show up in the next. It
    // calls the walk directly, and no protocol runs.
    const auto offer = [&](int protocol, int seconds) {
        Dos_ClearDir(directory, false);
        return Walk_BatchDownload(ui, marks, WalkChecks::Files, {directory, "C:\\LIST", protocol, 9600, seconds}, 24)
            .bytes;
    };

    // A and B cost 10 each and fit into 25 credits, C would make 30 and is left out. The namesake
    // from the other area is free, so the total is 12000 + 12000 + 5 = 24005.
    EXPECT_EQ(offer(kZmodem, 100), 24005);
    // The second A.ZIP is listed as A~1.ZIP, since the log tells files apart by name alone. Its
    // credit is 0, because that area sets no price.
    EXPECT_EQ(GetFile("C:\\LIST"),
              "000000001 03010000 A.ZIP         00000.0000         10     12000 00000000\r\n"
              "000000002 03010000 B.ZIP         00000.0000         10     12000 00000000\r\n"
              "000000001 03020000 A~1.ZIP       00000.0000          0         5 00000000\r\n");
    // Files that keep their names are sent from where they are stored. The renamed one is listed
    // from the download directory.
    EXPECT_THAT(Str_Words(GetFile(directory + "BATCH.LST"), "\r\n"),
                ElementsAre(testing::EndsWith(".BBS"), Entry(kFiles, 1)->GetFullFileName(),
                            Entry(kFiles, 2)->GetFullFileName(), directory + "A~1.ZIP"));
    // Nineteen seconds at 9600 have room for one file of 12000 bytes and the small one of 5, but
    // not for a second large one.
    EXPECT_EQ(offer(kAscii, 19), 12005);
    // The bare text of a protocol without names would run the descriptions into the first file.
    EXPECT_THAT(platform::FindNames(directory + "*.*"), ElementsAre("A.ZIP", "A~1.ZIP"));
    // The entry's counter goes up with the offer, not with the booking: two offers make 2 although
    // nothing was sent.
    EXPECT_EQ(Entry(kFiles, 1)->GetDownloads(), 2);
}

TEST_F(TransferTest, OnlyWhatTheLogReportsIsBooked) {
    Post(kFiles, "Sent", "1234", "A.ZIP");
    Post(kFiles, "Broken off", "1234", "B.ZIP");
    Post("/FILES/RA", "The group's", "1234", "C.ZIP");
    Mark(kFiles, 1, 2);
    Mark("/FILES/RA", 1, 1);

    // A failed run without a log books nothing. It shows no results either, so no key is queued.
    Protocol("exit 1");
    EXPECT_FALSE(Xfer_Download(ui, marks));
    EXPECT_EQ(User("ANNA").downloads, 0);

    // The run fails, but the log names two of the three files. The small letters of a.zip must
    // still match A.ZIP.
    Protocol("log z a.zip 7999; log z C.ZIP 7999; exit 1");
    Type(" ");
    EXPECT_FALSE(Xfer_Download(ui, marks));
    const UserRec anna = User("ANNA");
    // A.ZIP alone counts for ANNA: one download, 25 - 10 = 15 credits, 4 bytes. C.ZIP is paid by
    // the group, 100 - 10 = 90, and B.ZIP by nobody.
    EXPECT_THAT((std::array<int, 6>{anna.downloads, anna.credit, anna.bytesDownloaded, record.bytesThisCall,
                                    anna.bestDownloadRate, GroupCredit()}),
                ElementsAre(1, 15, 4, 4, 7999, 90));

    // The log now names a file that was not offered, yet the setting books the offer: 15 - 10 = 5.
    // The rate of 8000 is too high to replace 7999.
    board.globData.bookWithoutLog = true;
    Protocol("log z OTHER 8000");
    Type(" ");
    EXPECT_TRUE(Xfer_Download(ui, marks));
    EXPECT_EQ(User("ANNA").credit, 5);
    EXPECT_EQ(User("ANNA").bestDownloadRate, 7999);
}

TEST_F(TransferTest, AGuardedFileNeedsItsAccessWord) {
    Post("/FILES/RA", "Guarded", "1234", "A.ZIP");
    const AreaBasePtr entry = Entry("/FILES/RA", 1);
    entry->SetFirstKeyword("WORD");
    ASSERT_TRUE(entry->RewriteHeader());
    Mark("/FILES/RA", 1, 1);
    Protocol("");
    // The word in small letters is turned down, so the first call has nothing to send and fails;
    // the exact one lets the second through. The empty script writes no log, so no results screen
    // takes a key.
    Type("word\r WORD\r");
    EXPECT_FALSE(Xfer_Download(ui, marks));
    EXPECT_TRUE(Xfer_Download(ui, marks));
}

TEST_F(TransferTest, OnlyTheSysopDownloadsOutsideTheHours) {
    Post(kFiles, "File", "1234", "A.ZIP");
    Mark(kFiles, 1, 1);
    Protocol("");
    // The hours run from one to two seconds after midnight on all days, and the message must name
    // both times.
    board.globData.downloadStart.fill(1);
    board.globData.downloadEnd.fill(2);
    EXPECT_FALSE(Xfer_Download(ui, marks));
    EXPECT_THAT(Inp_TakeError(), HasSubstr("from 00:00:01 to 00:00:02"));
    record.user.sysop = true;
    EXPECT_TRUE(Xfer_Download(ui, marks));
}

TEST_F(TransferTest, AProtocolWithoutNamesReceivesUnderAFixedOne) {
    record.user.protocol = session.record.protocol = kAscii;
    // The third argument of the script is the path to receive into, which the code completes with
    // the fixed name.
    Protocol("echo text >\"$3\"");
    EXPECT_TRUE(Xfer_Receive(ui, {}));
    EXPECT_EQ(GetFile(board.portData.uploadDir.str() + "NONAME.XYZ"), "text\n");
}

TEST_F(TransferTest, DupesAreFoundByModeAndBaseName) {
    AddDupe("game.zip", 5);
    AddDupe("GAME.ZIP", 7);
    AddDupe("GAME-2.ZIP", 6);
    const FileDupeDbPtr dupes = FileDupe_Open(board);
    // Local looks in the given area alone, so area 6 does not see the GAME.ZIP of areas 5 and 7.
    // None finds nothing even where the name is on record.
    EXPECT_TRUE(FileDupe_Find(*dupes, "Game.Zip", 7, DupeCheck::Local));
    EXPECT_FALSE(FileDupe_Find(*dupes, "GAME.ZIP", 6, DupeCheck::Local));
    EXPECT_FALSE(FileDupe_Find(*dupes, "GAME.ZIP", 5, DupeCheck::None));
    EXPECT_FALSE(FileDupe_Find(*dupes, "GAME.ARJ", 5, DupeCheck::Global));
    // The base name now decides, so GAME.ARJ meets GAME.ZIP. It must match as a whole: GAM is no
    // duplicate of GAME.
    board.globData.dupeIgnoresExtension = true;
    EXPECT_TRUE(FileDupe_Find(*dupes, "GAME.ARJ", 5, DupeCheck::Global));
    EXPECT_FALSE(FileDupe_Find(*dupes, "GAM.ZIP", 5, DupeCheck::Global));
}

TEST_F(TransferTest, ATypedNameOnlyNamesTheReceivedFile) {
    AddDupe("OLD.ZIP", 1);
    // The link is no plain file and is dropped before anything is asked, so just one form appears.
    Protocol("printf data >A.ZIP; ln -s /etc/passwd LINK.TXT");
    // Twelve backspaces clear the longest DOS name, eight characters, a dot and three more, before
    // the new one is typed.
    const auto retype = [](const char* name) { return std::string(12, '\b') + name + "\r"; };
    Type("\x05\x05" + retype("..\\USER.DAT") + " " + retype("old.zip") + " " + retype("new.zip") +
         "\rLine one\rtwo\r\rYY");
    EXPECT_TRUE(Upload());
    EXPECT_TRUE(TookAllKeys());
    EXPECT_THAT(Subjects(kFiles), ElementsAre("Line one two"));
    // The entry bears the typed name, while its body is that of the received A.ZIP.
    EXPECT_EQ(Entry(kFiles, 1)->GetFileName() + Body(kFiles, 1), "NEW.ZIPdata");
    EXPECT_EQ(User("ANNA").credit, 32);
    EXPECT_THAT(platform::FindNames(board.portData.uploadDir.str() + "*.*"), IsEmpty());
}

TEST_F(TransferTest, AReceivedFileIsDescribedFirst) {
    Protocol("printf data >A.ZIP");
    Type("About A\r\rYY");
    EXPECT_TRUE(Upload());
    EXPECT_TRUE(TookAllKeys());
    EXPECT_THAT(Subjects(kFiles), ElementsAre("About A"));
    EXPECT_EQ(Entry(kFiles, 1)->GetFileName(), "A.ZIP");
    // The form shows which file it is about.
    const std::string sent = Sent();
    // The name has to reach the screen before the text that is typed for it.
    EXPECT_LT(sent.find("A.ZIP"), sent.find("About A"));
}

TEST_F(TransferTest, AFailedUploadKeepsOnlyWholeFilesEachInItsArea) {
    // The run fails with A and B in the log, so C.ZIP is deleted as incomplete although it was
    // described.
    Protocol("for f in A B C; do printf data >$f.ZIP; done; log Z A.ZIP; log Z B.ZIP; exit 1");
    // Six backspaces remove UPLOAD, the area offered for B, and \"ra\" takes its place. The N at
    // the end says that no further file follows.
    Type(
        "A.ZIP\r\rFirst\r\rYY"
        "B.ZIP\r" +
        std::string(6, '\b') +
        "ra\r\rSecond\r\rYY"
        "C.ZIP\r\rCut off\r\rYN ");
    EXPECT_TRUE(Upload(DescribeMode::Before));
    EXPECT_TRUE(TookAllKeys());
    EXPECT_THAT(Subjects(kFiles), ElementsAre("First"));
    EXPECT_THAT(Subjects("/FILES/RA"), ElementsAre("Second"));
    // Both files count as uploads of ANNA, but the credit is split: 25 + 7 = 32 for her and 100 +
    // 7 = 107 for the group.
    EXPECT_THAT((std::array<int, 3>{User("ANNA").uploads, User("ANNA").credit, GroupCredit()}),
                ElementsAre(2, 32, 107));
}

TEST_F(TransferTest, OthersUploadsGoThroughTheUploadAreaAndItsChecks) {
    // Uploads to the first area now land in /FILES/LIST, and it is the checks of that area that
    // must run.
    ChangeArea(kFiles, [](AreaRec& area) { area.uploadArea = "03020000"; });
    ChangeArea(kList, [](AreaRec& area) { area.runCheck = area.runVirusScan = area.runBanner = true; });
    const std::string batches = board.portData.batchDir.str();
    // CHECK.BAT turns away C.EXE by its extension and VIRUS.BAT turns away B.ZIP by its content.
    // BANNER.BAT fails on purpose: its result must not stop A.ZIP, whose body shows that both
    // later batches ran on it.
    PutScript(batches + "CHECK.BAT", "test \"$2\" = ZIP");
    PutScript(batches + "VIRUS.BAT", "printf ' scanned' >>\"$1\"; ! grep -q virus \"$1\"");
    PutScript(batches + "BANNER.BAT", "printf ' banner' >>\"$1\"; exit 1");
    const std::string description = std::string(60, 'x') + " unbroken words";
    Protocol("printf good >A.ZIP; echo virus >B.ZIP; echo >C.EXE\nprintf 'A.ZIP " + description +
             "\\nB.ZIP b\\nC.EXE c\\n' >FILES.BBS");
    Type("   ");
    EXPECT_TRUE(Upload());
    EXPECT_TRUE(TookAllKeys());
    // The caller learns why his FILES.BBS is not among them.
    EXPECT_THAT(Sent(), HasSubstr("FILES.BBS describes your files"));
    EXPECT_THAT(BoxLog(), HasSubstr("The uploaded FILES.BBS gave the descriptions"));
    EXPECT_THAT(Subjects(kList), ElementsAre(description));
    EXPECT_EQ(Body(kList, 1), "good scanned banner");
    EXPECT_EQ(User("ANNA").uploads, 1);
}

TEST_F(TransferTest, AnExchangeBooksBothDirections) {
    Post(kFiles, "Outgoing", "1234", "A.ZIP");
    Mark(kFiles, 1, 1);
    // Dropping the drive letter and turning the slashes gives the host path. The script has to
    // change there itself, because in an exchange it does not start in the upload directory.
    std::string directory = board.portData.uploadDir.str().substr(2);
    std::ranges::replace(directory, '\\', '/');
    Protocol("cd '" + driveC.path() + directory +
             "'; printf data >B.ZIP; echo B.ZIP Incoming >FILES.BBS; log z A.ZIP; log Z B.ZIP");
    Type("D  ");
    EXPECT_TRUE(Upload_Process(
        ui,
        {.area = std::string(kFiles), .downloads = &marks, .mode = UploadMode::Ask, .describe = DescribeMode::After}));
    EXPECT_TRUE(TookAllKeys());
    EXPECT_THAT(Subjects(kFiles), ElementsAre("Outgoing", "Incoming"));
    EXPECT_EQ(User("ANNA").credit, 25 - 10 + 7);
}

TEST_F(TransferTest, AnUploadNeedsRoomAndMayHaveToWaitForTheOwner) {
    Protocol("printf data >A.ZIP; echo A.ZIP Waiting >FILES.BBS");
    ChangeArea(kFiles, [](AreaRec& area) { area.extraLevel = 49; });
    EXPECT_TRUE(Upload());
    // The area's level of 49 lies below ANNA's write level, so her entry is stored but held back.
    EXPECT_TRUE(Entry(kFiles, 1)->HasEntryBit2());

    // The free space asked for on drive Q cannot be met, so the upload is refused before a
    // transfer starts.
    board.portData.diskSpace[0].drive = 'Q';
    board.portData.diskSpace[0].minFree.fill(1);
    EXPECT_FALSE(Upload());
    EXPECT_THAT(Inp_TakeError(), HasSubstr("no room"));
}

}  // namespace
}  // namespace vlm
