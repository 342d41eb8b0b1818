#include <algorithm>

#include "areas/file_dupes.h"
#include "maint/maint_fixture.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class FileJobsTest : public MaintTest {
protected:
    FileJobsTest()
        : MaintTest(R"(
[area /CD]
number = 00500000
type = Bin-VLM
title = Club
onCdRom = yes
ownAccount = yes
password = WORD
readLevel = 10
masks[1] = -X
[area /NET/ZCONNECT]
inFileLists = yes
[area /FILES/RA]
unlisted = yes
)") {}

    // The names in the entry lines.
    std::string Listed(const std::string& options) {
        Run("/FLST:C:\\ALL.LST " + options);
        Texts names;
        for (const std::string& line : Lines("C:\\ALL.LST")) {
            if (Str_Contains(line, "-94 [")) names.push_back(Str_ExtractWord(1, line));
        }
        return Exists("C:\\ALL.LST") ? Str_Join(names, " ") : "no list";
    }
};

TEST_F(FileJobsTest, ListHasItsColumnsAndSums) {
    PutFile("C:\\BOX\\TEXT\\ALLFILES.HDR", "Welcome\r\n");
    AddFile("/FILES/UPLOAD", "BIG.ZIP", std::string(41, 'a') + " and the rest", 10240, 123);
    AddFile("/FILES/UPLOAD", "SMALL.TXT", "Small", 512, 4);
    clock.Advance(std::chrono::hours(48));
    Run("/FLST:ALL.LST /ASCII /EXTDESC");
    EXPECT_EQ(platform::Cp437ToUtf8(Str_Join(Lines("C:\\ALL.LST"), "\n")), R"(Welcome
+-----------------------------------------------------------------------------+
|>>>>>>>>>>>>>>>>>>>>VELMORA Allfiles - 26.12.1994      <<<<<<<<<<<<<<<<<<<<|
+-----------------------------------------------------------------------------+
| Area #03010000 New uploads , Level: 99                                      |
+- File ----- Size --- Date --- D/ls --- File Description --------------------+
BIG.ZIP          10240 24-12-94 [123] aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
                                     and the rest
SMALL.TXT          512 24-12-94 [04] Small
|-----------------------------------------------------------------------------|
|>>>>>>>>>>>>>>>>>>>>        11 KB in 2 file(s)         <<<<<<<<<<<<<<<<<<<<|
+-----------------------------------------------------------------------------+


+-----------------------------------------------------------------------------+
|>>>>>>>>>>>>>>>>>>>>          Area statistic           <<<<<<<<<<<<<<<<<<<<|
+--Area------------------------+KB-------+Files+DLs--+DL KB-----+φ KB---+φ Day+
|New uploads                   |       11|    2|  127|      1234|      5|    2|
|-----------------------------------------------------------------------------|
|Total:                        |       11|    2|  127|      1234|      5|    2|
+-----------------------------------------------------------------------------+

+-----------------------------------------------------------------------------+
|>>>>>>>>>>>>>>>>>>>>        Topfiles statistic         <<<<<<<<<<<<<<<<<<<<|
+-Filename---+-Area-----+-Desc---------------------------------+-KB------+DLs-+
|SMALL.TXT   |#03010000 |Small                                 |        1|   4|
|BIG.ZIP     |#03010000 |aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|       10| 123|
+-----------------------------------------------------------------------------+

+-----------------------------------------------------------------------------+
|>>>>>>>>>>>>>>>>>>>>      Total-KB : 11 Files : 2      <<<<<<<<<<<<<<<<<<<<|
|                  Created by Velmora 2.0 Filelist-Generator                  |
+-----------------------------------------------------------------------------+
)");
    EXPECT_FALSE(Exists(board.portData.tempDir.str() + "FILESTAT.TMP"));
}

TEST_F(FileJobsTest, DrawnFramesAreAllOfOneWidth) {
    AddFile("/CD", "A.ZIP");
    Run("/FLST:C:\\ALL.LST");
    for (const std::string& line : Lines("C:\\ALL.LST")) {
        EXPECT_TRUE(line.empty() || line.starts_with("A.ZIP") || line.size() == 79) << line;
    }
    EXPECT_THAT(GetFile("C:\\ALL.LST"), testing::AllOf(HasSubstr("\xBA CUG - "), HasSubstr("gesch\x81tztes Brett"),
                                                       HasSubstr("\xC2\xED Day\xB6"), testing::Not(HasSubstr("?"))));
}

TEST_F(FileJobsTest, OptionsChooseAreasAndFiles) {
    AddFile("/CD", "CD");
    AddFile("/FILES/RA", "UNLISTED");
    AddFile("/LOCAL/TALK", "TALK");
    AddFile("/NET/ZCONNECT", "NET");
    clock.Advance(std::chrono::hours(72));
    AddFile("/FILES/UPLOAD", "NEW");
    const std::pair<std::string, std::string> cases[] = {
        {"", "CD NEW NET"},          {"/USENR", "CD NET NEW"},       {"/NOCD", "NEW NET"},
        {"/NONORMAL", "CD"},         {"/NOCD /NONORMAL", "no list"}, {"/ACTIVECD", "NEW NET"},
        {"/LEVEL:10", "CD NEW NET"}, {"/LEVEL:11", "NEW NET"},       {"/FLAG:X-X", "NEW NET"},
        {"/NEW /DAYS:3", "NEW"},     {"/NEW /DAYS:0", "no list"},    {"/FROMBRT:/F /TOBRT:/L*", "NEW"},
    };
    for (const auto& [options, expected] : cases) EXPECT_EQ(Listed(options), expected) << options;
    EXPECT_EQ(Listed("/NOSTAT /NAME:/CD"), "CD");
    EXPECT_THAT(GetFile("C:\\ALL.LST"), testing::Not(HasSubstr("statistic")));
}

TEST_F(FileJobsTest, TopTableHoldsFiftyAndKeepsEqualCounts) {
    for (int number = 0; number < 54; ++number)
        AddFile("/FILES/UPLOAD", "F" + std::to_string(number), "", 1, number / 2);
    Run("/FLST:C:\\ALL.LST /ASCII");
    Texts top = Lines("C:\\ALL.LST");
    std::erase_if(top, [](const std::string& line) { return !line.starts_with("|F"); });
    ASSERT_EQ(top.size(), 50U);
    EXPECT_THAT(top.front(), testing::StartsWith("|F4 "));
    EXPECT_THAT(top.back(), testing::StartsWith("|F53 "));
}

TEST_F(FileJobsTest, SearchListNamesTheOfferedFilesByPosition) {
    for (const EntryFlag flag : {EntryFlag::Deleted, EntryFlag::Unlisted, EntryFlag::NotAvail}) {
        const AreaBasePtr base = AddFile("/FILES/UPLOAD", "HIDDEN.ZIP");
        base->SetFlag(flag, true);
        ASSERT_TRUE(base->RewriteHeader());
    }
    AddFile("/FILES/UPLOAD", "12345678.ZIP", std::string(100, 'd'));
    AddFile("/LOCAL/TALK", "TALK.ZIP");
    Run("/FROM:SYSOP /TO:/NET/ZCONNECT /SUBJ:TEXT /FILEPATH:C:\\SOURCE.BIN");
    AddFile("/NET/ZCONNECT", "NET.ZIP");
    Run("/FILESEARCH:!");
    EXPECT_THAT(Lines("C:\\BOX\\LISTS\\SEARCH.LST"),
                ElementsAre("", "@NextSearchArea", "00500000", "", "@NextSearchArea", "02010000",
                            "000000002 24.12.1994 NET.ZIP      A file", "", "@NextSearchArea", "03010000",
                            "000000004 24.12.1994 12345678.ZIP " + std::string(100, 'd'), "", "@NextSearchArea",
                            "03020000", "", "@NextSearchArea", "03030000", ""));
}

TEST_F(FileJobsTest, DupeDatabaseKnowsEachFileOnce) {
    AddFile("/FILES/UPLOAD", "A.ZIP", "", 77);
    AddFile("/FILES/LIST", "A.ZIP");
    AddFile("/NET/ZCONNECT", "NET.ZIP");
    Run("/BF");
    AddFile("/FILES/RA", "B.ZIP");
    PutFile(Area_Dir(board, Area("/FILES/LIST")) + "A.ZIP", "grown to 17 bytes");
    Run("/BUILDFILEDUPE");

    const FileDupeDbPtr dupes = FileDupe_Open(board);
    Texts known;
    for (auto file = FileDupe_SeekName(*dupes, ""); file; file = dupes->Rec_Next()) {
        known.push_back(file->name.str() + ' ' + std::to_string(file->area) + ' ' + std::to_string(file->size));
    }
    EXPECT_THAT(known, ElementsAre("A.ZIP 3010000 77", "A.ZIP 3020000 17", "B.ZIP 3030000 10"));
    EXPECT_TRUE(FileDupe_Find(*dupes, "b.zip", 3010000, DupeCheck::Global));
}

}  // namespace
}  // namespace vlm
