/*
 * Checks how the utility switches CD-ROM volumes and their areas on and off, by command, by time
 * of day and by the content of the disc. The fixture sets up areas that differ in one property
 * each. The tests run the command line and compare the state of the areas with that of the
 * volume's record.
 */
#include "areas/cd_roms.h"

#include "foundation/io/dos_files.h"
#include "foundation/records/db_file.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/dates.h"
#include "maint/maint_fixture.h"

namespace vlm {
namespace {

using testing::HasSubstr;

// The letter gives the number: 'A' makes 01990000, 'B' makes 02990000.
std::string CdArea(char letter, const std::string& fields) {
    return std::string("[area /CD") + letter + "]\nnumber = 0" + char(letter - 'A' + '1') +
           "990000\ntype = Bin-FILES.BBS\nonCdRom = yes\n" + fields + '\n';
}

class CdRomsTest : public MaintTest {
protected:
    // Only A and B belong to volume 7 in full. C is exempt, D has no volume number, and E isn't on
    // a CD. The second volume is left blank.
    CdRomsTest()
        : MaintTest("[cdrom 1]\nname = Disc\nnumber = 7\nrootDir = C:\\DISC\\\n[cdrom 2]\n" +
                    CdArea('A', "cdNumber = 7") + CdArea('B', "cdNumber = 7") +
                    CdArea('C', "cdNumber = 7\ncdExempt = yes") + CdArea('D', "cdNumber = 0") +
                    CdArea('E', "cdNumber = 7\nonCdRom = no")) {}

    // For each of the areas: "+" active, "-" inactive, "." deleted.
    std::string States() {
        std::string states;
        for (const char letter : std::string("ABCDE")) {
            const auto area = Area_ReadAny(databases, std::string("/CD") + letter);
            states += !area ? '.' : area->cdActive ? '+' : '-';
        }
        return states;
    }

    // Forces the check, so that the areas are written even if the volume's state stays the same,
    // and expects the record and its area to agree.
    bool ActiveAfterCheck(const CdRomRec& volume) {
        EXPECT_TRUE(DbFile_Write(board, volume));
        Run("/CDCHECK /CDEVER");
        EXPECT_EQ(Volume().active, Area("/CDA").cdActive);
        return Volume().active;
    }

    CdRomRec Volume() { return DbFile_Read<CdRomRec>(board).value(); }
};

TEST_F(CdRomsTest, SwitchesAndDeletesOnlyTheVolumesOwnAreas) {
    // Only A and B may change.
    Run("/CA:1");
    EXPECT_EQ(States(), "++---");
    EXPECT_THAT(shown, HasSubstr("Aktiv: CD-Area: #01990000, /CDA"));
    // Volume 2 has the number 0, as has area D, which must not count as its own. 9 and -1 name no
    // volume, and 257 would become 1 if it were cut to a byte.
    for (const char* harmless : {"/CDDEL:2", "/CDDEL:9", "/CDDEL:257", "/CDDEL:-1", "/CDACTIVE:2"}) {
        Run(harmless);
        EXPECT_EQ(States(), "++---") << harmless;
    }
    // The numbers out of range must not have added records either.
    EXPECT_EQ(DbFile_RecCount(board, CdRomRec::kFile), 2);
    Run("/CD:1 /CA:1");
    EXPECT_EQ(States(), "-----");

    Run("/CDACTIVE:1 /CDDEL:1");
    EXPECT_EQ(States(), "..---");
    // Deleting a volume empties its record but keeps it in place, so the volumes behind it keep
    // their numbers.
    EXPECT_TRUE(Volume().name.empty() && Volume().number == 0 && Volume().active);
    EXPECT_THAT(BoxLog(), HasSubstr("Del CD-Area: #02990000, /CDB [System]"));
}

TEST_F(CdRomsTest, CheckRewritesOnlyChangesUnlessForced) {
    Run("/CDCHECK");
    EXPECT_THAT(BoxLog(), HasSubstr("Setzte CD-Rom Disc aktiv"));
    // The volume is active already, so a second check has nothing to write and shows nothing.
    Run("/CDCHECK");
    EXPECT_EQ(shown, "");
    Run("/CDCHECK /CDEVER");
    EXPECT_THAT(shown, HasSubstr("/CDB"));
    CdRomRec volume = Volume();
    volume.checkMode = CdCheckMode::Never;
    EXPECT_FALSE(ActiveAfterCheck(volume));
}

// At 18:05 a window from 17 to 6 is open because it has begun, and one from 22 to 19 because it
// hasn't ended yet. One from 8 to 18 closed five minutes ago.
TEST_F(CdRomsTest, TimeWindowMayPassMidnight) {
    constexpr std::uint32_t kSaturday = 0x40;  // the clock stands at 18:05 on one
    const struct {
        // The day mask 0x3F lacks only the Saturday bit among the seven days, so the right hours
        // alone must not be enough.
        int from, to;
        std::uint32_t days;
        bool active;
    } cases[] = {{18, 19, kSaturday, true}, {18, 19, 0x3F, false},     {8, 18, kSaturday, false},
                 {17, 6, kSaturday, true},  {22, 19, kSaturday, true}, {22, 6, kSaturday, false}};
    CdRomRec volume = Volume();
    volume.checkMode = CdCheckMode::Time;
    for (const auto& [from, to, days, active] : cases) {
        volume.windowStart = from * kSecsPerHour;
        volume.windowEnd = to * kSecsPerHour;
        volume.days = days;
        EXPECT_EQ(ActiveAfterCheck(volume), active) << from << '-' << to;
    }
}

TEST_F(CdRomsTest, SignatureTellsTheVolume) {
    CdRomRec volume = Volume();
    volume.checkMode = CdCheckMode::Detect;
    // The disc's directory has no files yet, so there is nothing to detect.
    EXPECT_FALSE(ActiveAfterCheck(volume));

    PutFile("C:\\DISC\\readme.txt", "12345");
    // Lies one level down: SUB counts as a directory, but its file adds neither to the size nor to
    // the count.
    PutFile("C:\\DISC\\SUB\\DEEP", "not counted");
    const CdSignature signature = CdDirSignature(board, "C:\\DISC\\").value();
    // The record holds no signature yet, so the check fails, but it shows the figures to enter:
    // size, checksum, files and directories.
    EXPECT_FALSE(ActiveAfterCheck(volume));
    EXPECT_THAT(shown, HasSubstr(": 5 " + std::to_string(signature.crc) + " 1 1"));

    volume.signatureSize = 5;
    volume.signatureCrc = signature.crc;
    volume.signatureFiles = volume.signatureDirs = 1;
    EXPECT_TRUE(ActiveAfterCheck(volume));
    // Size and counts stay the same, so only the checksum can tell that the file's time has
    // changed.
    Dos_SetFileTime("C:\\DISC\\README.TXT", 600000000);
    EXPECT_FALSE(ActiveAfterCheck(volume));
}

}  // namespace
}  // namespace vlm
