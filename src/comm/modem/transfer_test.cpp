/*
 * Runs protocol records against a script that stands in for the transfer program, and checks what
 * reached it and what its log is read as. The tests change the shared record, write it to the
 * protocol file and then call the functions under test, which read it back by number; a change
 * that is not written has no effect on them. The runs go over a played modem.
 */
#include "comm/modem/transfer.h"

#include <gmock/gmock.h>

#include "comm/modem/line_fixture.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::Pair;

class TransferTest : public LineTest {
protected:
    // The script writes its working directory and then its arguments, each followed by a bar, so
    // an argument with a space in it still shows as one.
    TransferTest() {
        PutScript("C:\\BIN\\P.BAT", R"(printf '%s|' "$PWD" "$@" > "$VLM_DRIVE_C/RAN")");
        PutFile("C:\\UP\\BATCH.LST", "");
        PutDirectory("C:\\DOWN");
        AttachPlayedModem();
    }

    // The directory and the arguments that the protocol got, or "failed".
    std::string Run(XferKind kind, std::string_view files, std::string_view directory = "") {
        // The record is written before each run, so a test can change a command between two runs.
        EXPECT_TRUE(DbFile_Write(board, protocol));
        if (!Xfer_Run(line, 1, kind, ProtocolFile::Port, files, directory)) return "failed";
        // With the path of the drive taken out, a run in the root of C: has an empty first field,
        // as in "|/-X|".
        return Str_ReplaceAll(GetFile("C:\\RAN"), driveC.path(), "");
    }

    // The two codes differ in case alone, so a log reader that ignored case would mix up the
    // directions.
    TransferRec protocol{.name = "Proto", .receivedCode = "Z", .sentCode = "z"};
};

// The file name holds "%Z" and a space: it must arrive as one argument, with its "%Z" not turned
// into "Proto".
TEST_F(TransferTest, PlaceholdersAreFilledAndFileNamesStayValues) {
    protocol.sendCommand = "P.BAT %FIDO %F %A %X %F %Z %B";
    EXPECT_EQ(Run(XferKind::FidoSend, "C:\\DOWN\\A%E1 %Z"),
              "/DOWN|/FIDO|/DOWN/A%E1 %Z|UPLOAD|/T|/DOWN/A%E1 %Z|Proto|38400|");
    protocol.receiveCommand = "P.BAT %FIDO %F";
    // A plain receive leaves %FIDO out altogether, and a name that begins like a switch or a list
    // gets a path in front.
    EXPECT_EQ(Run(XferKind::Receive, "-X"), "|/-X|");
    EXPECT_EQ(Run(XferKind::Receive, "@X"), "|/@X|");
    EXPECT_EQ(Run(XferKind::BatchSend, "C:\\DOWN\\"), "failed");
    protocol.batchSendCommand = "%T";
    EXPECT_EQ(Run(XferKind::BatchSend, "C:\\DOWN\\"), "failed");
}

// UP holds a BATCH.LST and DOWN does not, so %F or %D becomes "@" and the list when it stands for
// UP, while %U stays as given.
TEST_F(TransferTest, ABothWaysProtocolGetsTheBatchList) {
    protocol.useCommonCommand = protocol.namesFiles = protocol.batch = protocol.bothWays = true;
    protocol.commonCommand = "P.BAT %U %F %D";
    EXPECT_EQ(Run(XferKind::Send, "C:\\UP\\", "C:\\DOWN\\"), "/DOWN|/UP/|@/UP/BATCH.LST|/DOWN/|");
    EXPECT_EQ(Run(XferKind::Send, "C:\\DOWN\\A", "C:\\UP\\"), "/UP|/DOWN/A|/DOWN/A|@/UP/BATCH.LST|");
}

TEST_F(TransferTest, TheLogIsReadByDirectionAndColumns) {
    PutFile("C:\\BOX\\DSZ.LOG",
            "z 1000 38400 bps 3000 cps 1 errors 0 1024 C:\\DOWN\\one.zip -1\r\n"
            "E   10 38400 bps 3000 cps 9 errors 0 1024 BROKEN.ZIP -1\r\n"
            "Z   77 38400 bps  500 cps 0 errors 0 1024 /tmp/in.txt -1\r\n"
            "z  500 38400 bps 1000 cps x errors 0 1024 TWO.ZIP -1\r\n");
    protocol.dszLog = true;
    ASSERT_TRUE(DbFile_Write(board, protocol));
    // Two sent files give 1000 + 500 bytes and a speed of (3000 + 1000) / 2 = 2000, not weighted
    // by size. The "x" counts as no errors, and the E line stays out of the totals.
    EXPECT_THAT(Xfer_ParseLog(board, 1, XferDirection::Sent),
                FieldsAre(2, 1500, 1, 2000, 3000,
                          ElementsAre(Pair("ONE.ZIP", FieldsAre("", 3000, 1000, 1)), testing::Key("TWO.ZIP")), true,
                          ElementsAre(Pair("BROKEN.ZIP", FieldsAre("", 3000, 10, 9)))));

    protocol.dszLog = false;
    protocol.logFile = "C:\\BOX\\DSZ.LOG";
    // Columns are counted from 1: in the Z line the third word is 38400, the fourth "bps", the
    // fifth 500 and the eleventh the path. No errors column is set, so errors stay 0.
    protocol.columns = {.fileName = 11, .remark = 4, .speed = 3, .bytes = 5};
    ASSERT_TRUE(DbFile_Write(board, protocol));
    EXPECT_THAT(Xfer_ParseLog(board, 1, XferDirection::Received).list,
                ElementsAre(Pair("IN.TXT", FieldsAre("bps", 38400, 500, 0))));
    Xfer_DeleteLog(board, 1);
    EXPECT_EQ(Xfer_ParseLog(board, 1, XferDirection::Received).files, 0);
}

TEST_F(TransferTest, APortMayHaveProtocolsOfItsOwn) {
    protocol.name = "ASCII";
    protocol.offered = true;
    ASSERT_TRUE(DbFile_Write(board, protocol, 2, 1));
    EXPECT_EQ(Xfer_FindTextProtocol(board, ProtocolFile::Port), 0);
    board.portData.ownTransfers = true;
    EXPECT_EQ(Xfer_FindTextProtocol(board, ProtocolFile::Port), 2);
    EXPECT_EQ(Xfer_FindTextProtocol(board, ProtocolFile::Global), 0);
    // Number 0 is taken as 1, so it is refused along with it.
    for (const int number : {0, 1, 2, 3})
        EXPECT_EQ(Xfer_ProtocolAllowed(board, number, ProtocolFile::Port), number == 2);
}

TEST_F(TransferTest, KnowsTheTextProtocolByItsNameAloneWhereverItStands) {
    protocol.namesFiles = true;
    ASSERT_TRUE(DbFile_Write(board, protocol));
    EXPECT_EQ(Xfer_FindTextProtocol(board, ProtocolFile::Port), 0);
    EXPECT_TRUE(Xfer_CarriesBinary(board, 1, ProtocolFile::Port));
    // Written as record 2 behind "Proto", so the search has to go past a record that does not
    // match.
    for (const char* name : {"ASCII", "Ascii;7", " ascii "}) {
        protocol.name = name;
        protocol.namesFiles = false;
        ASSERT_TRUE(DbFile_Write(board, protocol, 2));
        EXPECT_EQ(Xfer_FindTextProtocol(board, ProtocolFile::Port), 2) << name;
        EXPECT_FALSE(Xfer_CarriesBinary(board, 2, ProtocolFile::Port)) << name;
    }
    // A record that merely begins like it is another protocol.
    protocol.name = "ASCII-Z";
    ASSERT_TRUE(DbFile_Write(board, protocol, 2));
    EXPECT_EQ(Xfer_FindTextProtocol(board, ProtocolFile::Port), 0);
}

TEST(TransferEstimate, AnUnknownSpeedCountsAsIsdn) {
    // Eight bits to the byte: 300000 * 8 / 2400 = 1000 seconds. Speed 0 is reckoned as 64000,
    // which gives 8 seconds for 64000 bytes.
    EXPECT_EQ(Xfer_EstimateSeconds(2400, 300000), 1000);
    EXPECT_EQ(Xfer_EstimateSeconds(0, 64000), 8);
}

}  // namespace
}  // namespace vlm
