/*
 * Runs the archive reader over archives that the host's zip, arj and arc programs make and over
 * headers put together by hand, and compares the entries as lines of text. Listing writes the
 * bytes under one fixed name and reads them back, so a later Arc_Open or Arc_DetectType on that
 * name sees what Listing wrote last. The last test uploads archives as posts and checks the
 * listing a caller is sent and the errors he gets instead.
 */
#include "boardui/archives/archive_reader.h"

#include <cstdlib>
#include <random>

#include "boardui/archives/archive_fixture.h"
#include "boardui/archives/archive_listing.h"
#include "boardui/dialog_fixture.h"

namespace vlm {
namespace {

using namespace archive;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kFile = "C:\\TEST.ARC";

class ArchiveTest : public MemberTest {
protected:
    // Gives one line per entry as path|name|size|method, so an entry without a path begins with a
    // bare bar.
    static Texts Listing(std::string_view bytes) {
        PutFile(kFile, bytes);
        Texts lines;
        for (ArcReader reader = Arc_Open(kFile); const auto entry = Arc_Next(reader);) {
            lines.push_back(entry->path + "|" + entry->name + "|" + std::to_string(entry->size) + "|" + entry->method);
        }
        return lines;
    }

    // The archive that the host's program makes of two files.
    std::string MadeBy(const std::string& command, const std::string& archive) {
        // A run of 5000 equal letters is worth packing and three bytes are not, so one archive
        // holds both a packed and an unpacked entry.
        PutFile("C:\\ONE.TXT", std::string(5000, 'a'));
        PutFile("C:\\TWO.TXT", "two");
        // TZ and touch fix the time of ONE.TXT, whatever the host's clock and zone. Its seconds
        // are even because DOS time counts in steps of two.
        const std::string script = "export TZ=UTC; cd '" + driveC.path() +
                                   "' && touch -d '1994-12-24 18:05:06' ONE.TXT && " + command + " " + archive +
                                   " ONE.TXT TWO.TXT >/dev/null";
        EXPECT_EQ(std::system(script.c_str()), 0);
        return GetFile("C:\\" + archive);
    }
};

TEST_F(ArchiveTest, ReadsWhatRealArchiversMakeAndSurvivesItsDamage) {
    const std::pair<std::string, Texts> cases[] = {
        {MadeBy("zip", "A.ZIP"), {"|ONE.TXT|5000|inflated", "|TWO.TXT|3|stored"}},
        {MadeBy("arj a", "A.ARJ"), {"|ONE.TXT|5000|  m1", "|TWO.TXT|3|  m0"}},
        {MadeBy("arc a", "A.ARC"), {"|ONE.TXT|5000|crunched", "|TWO.TXT|3|unpacked"}},
    };
    // The fixed seed gives the same wrong bytes on each run.
    std::mt19937 random(1);
    for (const auto& [bytes, lines] : cases) {
        EXPECT_EQ(Listing(bytes), lines);
        // Must come before the loop below, which overwrites the file with cut and damaged copies.
        ArcReader reader = Arc_Open(kFile);
        EXPECT_EQ(DosTime_Unpack(Arc_Next(reader).value().time), (DateTime{1994, 12, 24, 18, 5, 6}));
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_LE(Listing(bytes.substr(0, length)).size(), 2U);
            std::string damaged = bytes;
            damaged[length] = static_cast<char>(random());
            // A wrong byte can make up entries, so the limit is one per 20 bytes and not two: an
            // archive of 300 bytes may give 15.
            EXPECT_LE(Listing(damaged).size(), bytes.size() / 20);
        }
    }
}

// The Tar size 1750 is octal and gives 1000, the long Tar name is cut to 12 characters, and the
// escape byte in the Lzh name comes out as a question mark.
TEST_F(ArchiveTest, ReadsTheRarerFormats) {
    const std::string data(12, 'd');
    const struct {
        ArcFormat format;
        std::string bytes;
        Texts lines;
    } cases[] = {
        {ArcFormat::Lzh,
         Raw(LzhHeader{.length = 31, .method = Field<5>("-lh5-"), .packedSize = 12, .size = 20, .nameLength = 9}) +
             "DOC/A\x1b[2Jcc" + data + '\0',
         {"DOC\\|A?[2J|20| -lh5-"}},
        {ArcFormat::NewArc,
         Raw(ArcHeader{.marker = 0x1A, .method = 11, .name = Field<13>("C:X"), .packedSize = 12, .size = 20}) + data,
         {"C:|X|20|distilled"}},
        {ArcFormat::Zoo, Zoo(130), {"|ONE|9|crunched", "|TWO|4|stored"}},
        {ArcFormat::Zoo, Zoo(28), {"|ONE|9|crunched", "|TWO|4|stored"}},
        {ArcFormat::Tar,
         Tar("a/one", "       1750 ", 3) + Tar("a-very-long-name", "0", 2),
         {"a\\|one|1000|stored", "|a-very-long-|0|stored"}},
        {ArcFormat::Hyp,
         Raw(HypHeader{.marker = 0x1A, .method = {'S', 'T'}, .packedSize = 12, .size = 12, .nameLength = 1}) + "H" +
             data,
         {"|H|12|stored"}},
        {ArcFormat::Sqz,
         "HLSQZ1.." + Raw(SqzBlock{.kind = 1, .commentLength = 7}) + data +
             Raw(SqzHeader{.length = 19, .method = 4, .packedSize = 12, .size = 30}) + "S" + data + '\0',
         {"|S|30|  m4"}},
        {ArcFormat::Dwc,
         data + Raw(DwcEntry{.name = Field<13>("D"), .size = 7, .method = 2}) +
             Raw(DwcTrailer{.length = 27, .entryLength = 30, .entries = 1, .signature = {'D', 'W', 'C'}}),
         {"|D|7|stored"}},
        {ArcFormat::Dwc,
         data + Raw(DwcTrailer{.length = 27, .entryLength = 30, .entries = 0xFFFFFFFF, .signature = {'V', 'A', 'P'}}),
         {}},
        {ArcFormat::Unknown, "PK\x03\x04 too short", {}},
    };
    for (const auto& [format, bytes, lines] : cases) {
        EXPECT_EQ(Listing(bytes), lines);
        // The type is checked apart from the entries: the Dwc case that claims 0xFFFFFFFF entries
        // lists none, but is still recognised.
        EXPECT_EQ(Arc_DetectType(kFile).format, format);
    }
}

TEST_F(ArchiveTest, ACallerSeesTheListingOfWhatHeMayRead) {
    const std::string zip = MadeBy("zip", "A.ZIP");
    const std::string program = Raw(ProgramHeader{{'M', 'Z'}, 6, 1});
    EXPECT_THAT(Listing(program + zip), ElementsAre(HasSubstr("ONE"), HasSubstr("TWO")));
    Post("/FILES/UPLOAD", "plain", zip, "A.ZIP");
    Post("/FILES/UPLOAD", "program", program + zip, "A.EXE");
    const AreaBasePtr base = Entry("/FILES/UPLOAD", 1);

    Type("1\r\x1b");
    EXPECT_TRUE(Arc_ListEntry(ui, *base, 0, 24));
    EXPECT_THAT(Sent(), testing::ContainsRegex("ONE.TXT           5000 +[0-9]+ 24.12.1994 18:05:06 inflated"));
    EXPECT_FALSE(Arc_ListEntry(ui, *base, 2, 24));
    EXPECT_EQ(Inp_TakeError(), "Packer nicht bekannt");
    // The listing follows the area's read level: once that is raised, the call fails with an error
    // that names the entry.
    base->area().readLevel = 10;
    EXPECT_FALSE(Arc_ListEntry(ui, *base, 1, 24));
    EXPECT_EQ(Inp_TakeError(), "Entry 1 cannot be read.");
}

}  // namespace
}  // namespace vlm
