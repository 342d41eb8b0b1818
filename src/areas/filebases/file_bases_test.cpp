/*
 * Tests the file bases through the common area interface: the text list, the native base and the
 * RA database. Most tests put raw files or records in place, act on an opened base and then
 * compare the files left on the disk, so they pin the stored formats as well as the behaviour.
 * Expected positions and counts follow from the exact bytes written before them.
 */
#include "areas/areas_fixture.h"
#include "areas/filebases/file_recs.h"
#include "areas/filebases/files_bbs.h"
#include "foundation/util/crc32.h"
#include "platform/directory.h"

namespace vlm {
namespace {

using testing::ElementsAre;

class FileBasesTest : public AreasTest {
protected:
    template <typename Record>
    static Record FirstRecord(std::string_view file) {
        // The bytes go straight over the record, so this relies on its layout being that of the
        // file. A file shorter than the record fills just its front part.
        Record record;
        GetFile(file).copy(BytesOf(record).data(), sizeof record);
        return record;
    }
};

TEST(FilesBbsList, ReadsAndWritesLines) {
    // The first case joins an indented line to its entry but drops one that follows a note, sorts
    // by name, and widens [1] to [001] to match [007]. In the others, five digits are description
    // and no counter, a name without description is dropped, the later of two equal names wins,
    // and names with a path, wildcard or drive are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"b.zip [007] one\r\n   two\r\n; note\r\n more\r\nA.ZIP [1]x\n",
         "A.ZIP        [001] x\r\nB.ZIP        [007] one two\r\n"},
        {"A.ZIP [12345] no counter\r\n", "A.ZIP        [12345] no counter\r\n"},
        {"A.ZIP first\r\nLONELY.ZIP\r\nA.ZIP later\r\n\x1AZ.ZIP gone", "A.ZIP        later\r\n"},
        {"..\\USER.DAT x\r\n*.* y\r\nC:A z\r\n", ""},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(FilesBbsList(text).Text(), written);

    const FilesBbsList empty("");
    // The counter has at least two digits, grows to three for 100, and stops at 9999.
    EXPECT_EQ(empty.LineOf({"A", 5, "d"}), "A            [05] d\r\n");
    EXPECT_EQ(empty.LineOf({"A", 100, "d"}), "A            [100] d\r\n");
    EXPECT_EQ(empty.LineOf({"A", 12345, "d"}), "A            [9999] d\r\n");
}

TEST_F(FileBasesTest, FilesBbsNumbersHoldAndOtherPortsChangesStay) {
    const AreaRec area = AddArea("/LIST", AreaType::FilesBbs);
    // The last line has no line end, so adding E must supply one. D gets no file below, which is
    // why its size is 0 and it counts as gone.
    PutFile("C:\\LIST\\FILES.BBS", "A [00] a\r\nB [00] b\r\nC [00] c\r\nD [00] d");
    for (const std::string name : {"a", "B", "C"}) PutFile("C:\\LIST\\" + name, "123");
    // Two bases on one list play two ports; each keeps the list it read here.
    const AreaBasePtr base = Open(area);
    const AreaBasePtr other = Open(area);
    ASSERT_TRUE(base->Seek(1) && base->GetSize() == 3 && !base->IsGone());
    ASSERT_TRUE(base->Seek(4) && base->GetSize() == 0 && base->IsGone());

    ASSERT_TRUE(Add(*other, "e", "", "E") && other->Seek(3));
    other->SetDownloads(7);
    ASSERT_TRUE(other->RewriteHeader());
    ASSERT_TRUE(Delete(*base, 1) && Delete(*base, 2) && base->Seek(3));
    base->SetSubject("new");
    // This base loaded 0 downloads for C and writes 1, while the other has stored 7: the result
    // must be 8, not 1.
    base->SetDownloads(base->GetDownloads() + 1);
    ASSERT_TRUE(base->RewriteHeader());
    // The other base still lists A, which is deleted on the disk by now. Its rewrite succeeds but
    // must not bring A back.
    ASSERT_TRUE(other->Seek(1) && other->RewriteHeader());
    // E must survive although this base never listed it.
    ASSERT_TRUE(Pack(*base));
    EXPECT_EQ(GetFile("C:\\LIST\\FILES.BBS"),
              "C            [08] new\r\nD            [00] d\r\nE            [00] e\r\n");
    EXPECT_THAT(platform::FindNames("C:\\LIST\\*.*"), ElementsAre("C", "E", "FILES.BBS"));
}

TEST_F(FileBasesTest, ADescriptionComesInItsOwnLinesCutAtBlanks) {
    const AreaRec area = AddArea("/LIST", AreaType::FilesBbs);
    PutFile("C:\\LIST\\FILES.BBS",
            "A.ZIP [03] the first line of words\r\n  second line\r\n\r\nB.ZIP Unbreakable-word-that-is-long\r\n");
    const AreaBasePtr base = Open(area);
    const auto pieces = [&](int width) {
        Texts all{base->GetSubject(false, width, true)};
        while (!all.back().empty()) all.push_back(base->GetSubject(false, width, false));
        return all;
    };
    ASSERT_TRUE(base->Seek(1));
    EXPECT_THAT(pieces(41), ElementsAre("the first line of words", "second line", ""));
    EXPECT_THAT(pieces(14), ElementsAre("the first line", "of words", "second line", ""));
    // "the first" fills the 9 characters exactly; "line of words" is then cut at its last blank
    // that fits, after "line of".
    EXPECT_THAT(pieces(9), ElementsAre("the first", "line of", "words", "second", "line", ""));
    EXPECT_EQ(base->GetWholeSubject(), "the first line of words second line");
    base->SetDownloads(4);
    // Rewriting the first entry writes the whole list, so B.ZIP gains a counter too.
    ASSERT_TRUE(base->RewriteHeader());
    ASSERT_TRUE(base->Seek(2));
    EXPECT_THAT(pieces(10), ElementsAre("Unbreakabl", "e-word-tha", "t-is-long", ""));
    // Written back, an entry keeps to one line, as other programs that read the file expect.
    EXPECT_EQ(GetFile("C:\\LIST\\FILES.BBS"),
              "A.ZIP        [04] the first line of words second line\r\n"
              "B.ZIP        [00] Unbreakable-word-that-is-long\r\n");
}

TEST_F(FileBasesTest, NativeDescriptionsOfMoreThanFortyCharactersGoIntoTheTextFile) {
    const AreaBasePtr base = Open(AddArea("/FILES", AreaType::NativeFiles));
    // One character more than shortDescription holds; the entry with 40 adds nothing to the text
    // file. The status 0x202 is the default 2 with kHasLongText set.
    const std::string text(41, 'L');
    ASSERT_TRUE(Add(*base, text, text) && Add(*base, std::string(40, 'S')));
    EXPECT_EQ(GetFile("C:\\FILES\\BRTTEXT.TXT"), text);
    EXPECT_EQ(FirstRecord<FileEntryRec>("C:\\FILES\\BRTDATA.DAT").status, 0x202U);

    // A rewrite appends the text again instead of replacing it, so the file holds it twice until
    // the pack drops the old copy.
    ASSERT_TRUE(base->Seek(1) && base->RewriteHeader());
    EXPECT_THAT(
        (Texts{base->GetSubject(true, 30, true), base->GetSubject(true, 30, false), base->GetSubject(true, 30, false)}),
        ElementsAre(text.substr(0, 30), text.substr(30), ""));
    EXPECT_EQ(GetFile("C:\\FILES\\BRTTEXT.TXT"), text + text);
    ASSERT_TRUE(Pack(*base));
    EXPECT_EQ(GetFile("C:\\FILES\\BRTTEXT.TXT"), text);
}

TEST_F(FileBasesTest, ANativeDescriptionWithItsShortOneInFrontIsCut) {
    FileEntryRec entry = InitFileEntryRec();
    entry.shortDescription = "Short";
    entry.status = FileEntryRec::kHasLongText;
    entry.textLength = 1023;
    const AreaBasePtr base = Open(AddArea("/FILES", AreaType::NativeFiles));
    PutFile("C:\\FILES\\BRTDATA.DAT", {BytesOf(entry).data(), sizeof entry});
    PutFile("C:\\FILES\\BRTTEXT.TXT", std::string(2000, 'L'));
    ASSERT_TRUE(base->Seek(1));
    // The short description and its blank take 6 of the 1023 characters, which leaves 1017 for the
    // long text.
    EXPECT_EQ(base->GetWholeSubject(), "Short " + std::string(1017, 'L'));
}

TEST_F(FileBasesTest, AStoredNameThatLeavesTheDirectoryIsNotUsed) {
    const AreaBasePtr base = Open(AddArea("/FILES", AreaType::NativeFiles));
    FileEntryRec entry = InitFileEntryRec();
    entry.fileName = "..\\KEEP.DAT";
    PutFile("C:\\FILES\\BRTDATA.DAT", {BytesOf(entry).data(), sizeof entry});
    PutFile("C:\\KEEP.DAT", "x");
    // The delete succeeds for the entry, yet the file its name points to outside the area must
    // stay.
    ASSERT_TRUE(Delete(*base, 1));
    EXPECT_EQ(base->GetFullFileName(), "");
    EXPECT_TRUE(Exists("C:\\KEEP.DAT"));
}

TEST_F(FileBasesTest, AnEntryOnACdKeepsItsDirectoryAndItsFile) {
    PutFile("C:\\CD\\GAME.ZIP", "12345");
    for (const AreaType type : {AreaType::NativeFiles, AreaType::RaFiles}) {
        const AreaRec area = AddArea(type == AreaType::RaFiles ? "/RA" : "/FILES", type);
        AreaBasePtr base = Open(area, OpenMode::ReadMany);
        base->InitNew();
        base->SetFileName("GAME.ZIP");
        base->SetTextFile("C:\\CD\\GAME.ZIP", true);
        ASSERT_TRUE(base->WriteNew() && base->Seek(1) && base->RewriteHeader() && Pack(*base));
        // Opened afresh, so that the size and path below come from the stored records and not from
        // memory.
        base = Open(area);
        ASSERT_TRUE(Delete(*base, 1));
        EXPECT_EQ(base->GetSize(), 5);
        EXPECT_EQ(base->GetFullFileName(), "C:\\CD\\GAME.ZIP");
        EXPECT_EQ(ContentOf(*base), "12345");
        EXPECT_FALSE(Exists(area.dir.str() + "GAME.ZIP"));
    }
}

TEST_F(FileBasesTest, RaKeepsItsIndexAndExpiresByDatesThatAreSet) {
    const AreaBasePtr base = Open(AddArea("/RA", AreaType::RaFiles));
    ASSERT_TRUE(Add(*base, "TOOL x") && base->Seek(1));
    base->SetKeyword("dos", 2);
    base->SetCost(70000);
    base->SetFree(true);
    base->SetDate(Date_Now(), DateKind::File);
    ASSERT_TRUE(base->RewriteHeader());
    // Each text is 7 bytes with its closing zero: the first from Add, the second from the rewrite,
    // so the header must point at 7. The length 14 is given because the literal contains zeros.
    EXPECT_EQ(GetFile("C:\\BOX\\TXT\\FDB1.TXT"), std::string("TOOL x\0TOOL x\0", 14));
    const auto header = FirstRecord<RaHdrRec>("C:\\BOX\\HDR\\FDB1.HDR");
    // The cost of 70000 does not fit 16 bits and is held at 65535; 4 is the bit of the Free flag.
    EXPECT_TRUE(header.cost == 65535 && header.flags == 4 && header.textPosition == 7 && header.cdPosition == -1);
    const auto index = FirstRecord<RaIdxRec>("C:\\BOX\\IDX\\FDB1.IDX");
    EXPECT_TRUE(index.fileName == "TOOL.BIN" && index.textPosition == 7 && index.keywordCrcs[0] == 0);
    // Keyword 2 lands at index 1, and the unset first one keeps a CRC of 0.
    EXPECT_EQ(index.keywordCrcs[1], Str_Crc32("dos"));

    base->area().maxDaysUnused = 5;
    EXPECT_FALSE(base->IsExpired(0, 0)) << "never downloaded";
    base->SetDate(Date_AddDays(Date_Now(), -6), DateKind::LastAccess);
    EXPECT_TRUE(base->IsExpired(0, 0));
    base->area().maxDaysUnused = 0;
    base->area().maxFileAgeDays = 5;
    EXPECT_FALSE(base->IsExpired(0, 0));
    // The file date was set to the present above, so six days on it passes the limit of five.
    clock.Advance(std::chrono::hours(6 * 24));
    EXPECT_TRUE(base->IsExpired(0, 0));
}

}  // namespace
}  // namespace vlm
