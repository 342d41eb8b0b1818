/*
 * Plays byte streams into a local RIP screen and checks what comes of them: cursor and colour,
 * pixels and palette, icon files, and the bytes sent on to the caller. Numbers in the streams have
 * two base-36 digits, so 0A is 10 and 1E is 50.
 */
#include <filesystem>
#include <random>
#include <set>

#include "comm/rip/rip_fixture.h"

namespace vlm {
namespace {

using platform::PixelRect;
using RipFileTest = RipTest;
using namespace std::string_literals;

TEST_F(RipFileTest, TellsCommandsFromText) {
    struct Case {
        std::string bytes;
        int column;
        int row;
        int color;
    };
    // In "ab|Hxy" the x makes H run, and "xy" then starts at the top left. In "!|c\r\nab" the CR
    // and LF are taken for the two digits. The last case outgrows the longest command, so it
    // becomes text that stops in column 79.
    for (const auto& [bytes, column, row, color] : std::initializer_list<Case>{
             {"!|c03\r\n", 0, 0, 3},
             {"!|L00001010|c2|#|#\r\nab", 2, 0, 2},
             {"Hello!\r\n!|c04\r\n", 0, 1, 4},
             {"ab\x01|c05", 2, 0, 5},
             {"ab|Hxy", 2, 0, 15},
             {"!|k12", 5, 0, 15},
             {"!|1G000000000000|1T0000000000|1tabc|1E|1\x1B"
              "00x|9\x1By\r\n",
              0, 0, 15},
             {"!|Ta\\\r\nb|c06", 0, 0, 6},
             {"!|c\r\nab", 2, 0, 0},
             {"!|T" + std::string(3000, 'x'), 79, 0, 15},
         }) {
        Restart();
        Play(bytes);
        EXPECT_EQ(std::tuple(rip().textColumn(), rip().textRow(), canvas().settings().color),
                  std::tuple(column, row, color))
            << bytes.substr(0, 60);
    }
}

TEST_F(RipFileTest, SendsAllButZeroBytesAndGoesOnInTheNextFile) {
    Play("a\0!|c0"s);
    // Completes the c09 that the first file broke off, so the interpreter must keep its state
    // between files.
    Play("9");
    EXPECT_EQ(Sent(), "a!|c09");
    EXPECT_EQ(canvas().settings().color, 9);
    EXPECT_FALSE(rip().PlayFile("C:\\MISSING.RIP"));
}

TEST_F(RipFileTest, DrawsTheCommandsThatOnlyFilesHave) {
    Play(
        "!|c01|P030A0A1E0A1E1E|c02|l032S0A3W0A3W1E|c03|S0103|p045K0A6O0A6O1E5K1E\r\n"
        "!|c04|Z0A2S0A5K2S5K2S2S0K\r\n");
    // The triangle has three sides of 40 steps with shared corners, 120 pixels. The open line has
    // two sides of 41 that share one, 81.
    EXPECT_EQ(Count(1), 120);
    EXPECT_EQ(Count(2), 81);
    EXPECT_EQ(Count(3), 41 * 41);
    // The curve's end points lie at y 100 and its inner ones at 200; halfway it reaches (100 + 3 *
    // 200 + 3 * 200 + 100) / 8 = 175.
    EXPECT_EQ(Extent(4), (PixelRect{10, 100, 100, 175}));

    Play("!|s6O0000000000000005|B80808F8F|Q000102030405060708090A0B0C0D0E10\r\n");
    // Only the first of the pattern's eight rows is set, with 6O = 240 = 0xF0, its left four
    // pixels. The bar is 16 by 16, so this shows twice across and twice down: 4 * 2 * 2 = 16
    // pixels.
    EXPECT_EQ(Extent(5), (PixelRect{288, 288, 299, 296}));
    EXPECT_EQ(Count(5), 16);
    // The last pair, 10, is 36, which has both red bits of an EGA colour set.
    EXPECT_EQ(picture().RgbOf(15), (platform::Rgb{0xFF, 0, 0}));
}

TEST_F(RipFileTest, IconsStayInTheirDirectory) {
    Play("!|c09|X0000|1C000008000|1W0DOT\r\n");
    const std::string icon =
        "\x08\0\0\0"
        "\x80\0\0\0\0\0\x80\0"
        "\0\0"s;
    EXPECT_EQ(GetFile(RipPath("DOT.ICN")), icon);

    PutFile("C:\\BOX\\OUT.ICN", icon);
    PutFile(RipPath("SHORT.ICN"), icon.substr(0, 11));
    PutFile(RipPath("HUGE.ICN"), "\xFF\xFF\xFF\xFF" + icon);
    // DOT fails too, because Load adds no extension as Store does.
    for (const std::string name : {"DOT", "..\\\\OUT.ICN", "../OUT.ICN", "SHORT.ICN", "HUGE.ICN"}) {
        Play("!|1I101000010" + name + "\r\n");
        EXPECT_EQ(At(36, 36), 0) << name;
    }
    Play("!|1I101000010DOT.ICN|1W0..\\\\NEW|1W0../NEW\r\n");
    EXPECT_EQ(At(36, 36), 9);
    EXPECT_FALSE(Exists("C:\\BOX\\NEW") || Exists("C:\\BOX\\NEW.ICN"));
}

TEST_F(RipFileTest, SurvivesRandomBytes) {
    const auto filesElsewhere = [&] {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(driveC.path())) {
            const auto folder = entry.path().parent_path().filename();
            if (folder != "RIP" && folder != "LOG") files.insert(entry.path());
        }
        return files;
    };
    // Creates the played file, so that it is already in the first listing.
    Play("");
    const auto before = filesElsewhere();

    // Pure noise seldom makes a command, so most of it is made of a command's pieces.
    std::mt19937 random(1994);
    const auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
    std::string bytes;
    for (int command = 0; command < 2500; ++command) {
        bytes += random() % 3 == 0 ? "|1"s + pick("BBCCIKMPUUW") : "|"s + pick("*=>@ABCEFHILOPQRSTVWXYZacegilmopsvw");
        const std::string_view alphabet = random() % 4 == 0 ? "../\\:C<>!\r\n\x1B[;mZ" : "0000000112345789ABHZ";
        for (auto count = random() % 40; count > 0; --count) {
            bytes += random() % 50 == 0 ? static_cast<char>(random()) : pick(alphabet);
        }
    }
    for (int count = 0; count < 20000; ++count) bytes += static_cast<char>(random());
    Play(bytes);

    std::erase(bytes, '\0');
    // Compared outside the macro, so a failure does not print the whole stream.
    EXPECT_TRUE(Sent() == bytes);
    EXPECT_EQ(filesElsewhere(), before);
}

}  // namespace
}  // namespace vlm
