/*
 * Checks how the text reader breaks lines and filters control lines, how dates and words are taken
 * from strings, and how a buffered file reads back its writes. The reader and string tests work in
 * memory, while BufFileTest uses a file of its machine fixture.
 */
#include <gmock/gmock.h>

#include "areas/fido/buf_file.h"
#include "areas/fido/msg_strings.h"
#include "areas/fido/msg_text_reader.h"
#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The third text has no blank and is cut at the width. In the fourth, one of the two blanks behind
// the cut is dropped, while a blank that opens a paragraph stays.
TEST(MsgTextReader, BreaksParagraphsAtTheWidth) {
    const std::pair<std::string, Lines> cases[] = {
        {"aaaa bbbb cccc\r", {"aaaa bbbb ", "cccc"}},
        {"aaaa bbbbbbb\r\rc", {"aaaa ", "bbbbbbb", "", "c"}},
        {"0123456789abc\r", {"0123456789", "abc"}},
        {"0123456789  a\r b\r", {"0123456789", " a", " b"}},
        {"a\n\x8D\0b\r\nc"s, {"ab", "c"}},
    };
    for (const auto& [text, expected] : cases) {
        Lines lines;
        for (MsgTextReader reader(text); !reader.EndOfText();) lines.push_back(reader.GetTextLine(10));
        EXPECT_EQ(lines, expected);
    }
}

TEST(MsgTextReader, PlainLinesHoldNothingOfAControlLineHoweverLong) {
    // The later pieces of the first paragraph do not begin with the mark, yet must be passed over
    // too.
    MsgTextReader reader("\1Via a very long way\rText\r\1PATH: 1/2\r");
    EXPECT_EQ(reader.GetPlainLine(10), "Text");
    EXPECT_EQ(reader.GetPlainLine(10), "");
    EXPECT_TRUE(reader.EndOfText());
}

TEST(MsgStrings, FillTemplatesAndSplitWords) {
    const DateTime time{1994, 12, 21, 9, 5, 7};
    EXPECT_EQ(MsgStr_ApplyTemplate(time, "DD NNN YY  DD"), "21 Dec 94  DD");
    EXPECT_EQ(MsgStr_ApplyTemplate(time, "dd.mm.yyyy hh:ii:ss"), "21.12.1994  9:05:07");
    EXPECT_EQ(MsgStr_ParseDate("12-21-94", " 9:05:07"), time);
    EXPECT_EQ(MsgStr_ParseDate("01-01-79", "").year, 2079);
    // A semicolon does not separate words, so the third word is ";c"; a word past the last is
    // empty.
    EXPECT_EQ(MsgStr_Word(" a\tb ;c", 2) + MsgStr_Word(" a\tb ;c", 3) + MsgStr_Word("a", 2), "b;c");
}

using BufFileTest = platform::MachineTest;

TEST_F(BufFileTest, ReadsBackWhatWasWrittenAcrossItsWindows) {
    BufFile file(4);
    ASSERT_EQ(file.Open("C:\\F"), MsgStatus::Ok);
    file.BlockWrite("0123456789"s);
    file.Seek(3);
    file.BlockWrite("abc"s);
    // The data ends at 10, so bytes 10 and 11 must read as NUL. The size becomes 13, and a read of
    // 20 from 1 yields 12.
    file.Seek(12);
    file.BlockWrite("z"s);
    EXPECT_EQ(file.FileSize(), 13);
    std::string read(20, '-');
    file.Seek(1);
    read.resize(file.BlockRead(read));
    EXPECT_EQ(read, "12abc6789\0\0z"s);
    ASSERT_EQ(file.Close(), MsgStatus::Ok);
    EXPECT_EQ(GetFile("C:\\F"), '0' + read);
}

}  // namespace
}  // namespace vlm
