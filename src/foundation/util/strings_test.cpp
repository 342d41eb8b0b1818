/*
 * Pins down the text functions by example, mostly at their edges: bytes above 127, negative
 * widths, empty patterns and missing colons. The tests share no state. Accented literals pass
 * through Dos first, because the functions expect one byte per character. The last test covers the
 * length limits of the long-text functions.
 */
#include "foundation/util/strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/util/long_text.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

using testing::ElementsAre;

std::string Dos(std::string_view utf8) { return platform::Utf8ToCp437Lossy(utf8); }

TEST(Strings, CaseFollowsTheCodePage) {
    // The neighbours of the letter range, "`" and "{", must come through unchanged, as must
    // characters that are no letters.
    EXPECT_EQ(Str_Upper(Dos("`az{ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢áíóúñÑªº¿ß")),
              Dos("`AZ{ÇÜÉAÄAÅÇEEEIIIÄÅÉÆÆOÖOUUYÖÜ¢AIOUÑÑAO¿ß"));
    EXPECT_EQ(Str_Lower(Dos("@AZ[ÇÄÅÉÆÖÜÑßà")), Dos("@az[çäåéæöüñßà"));
}

TEST(Strings, ComparesFoldedUnsignedBytes) {
    EXPECT_EQ(Str_CompareNoCase(Dos("müller"), Dos("MÜLLER")), 0);
    EXPECT_LT(Str_CompareNoCase("ab", "ABC"), 0);
    // 'z' folds to 'Z' (0x5A), which lies below '_' (0x5F). Folding to lower case would reverse
    // this order.
    EXPECT_LT(Str_CompareNoCase("z", "_"), 0);
    // The folded umlaut is 0x8E, above 'Z' only when bytes compare as unsigned.
    EXPECT_GT(Str_CompareNoCase(Dos("ä"), "z"), 0);
    EXPECT_FALSE(Str_EndsWithNoCase("at", ".BAT"));
}

TEST(Strings, WidthsAndPositionsAreClamped) {
    EXPECT_EQ(Str_PadLeft("abc", -1), "abc");
    // The three parts are "ab", "d " and an empty text.
    EXPECT_EQ(Str_FixWidth("abc", 2) + Str_FixWidth("d", 2) + Str_FixWidth("e", -1), "abd ");
    EXPECT_EQ(Str_Center("ab", '-', 5), "-ab--");
    // Position 0 counts as 1 and gives "ab", position 3 gives the remaining "c", and position 9
    // adds nothing.
    EXPECT_EQ(Str_Copy("abc", 0, 2) + Str_Copy("abc", 3, 9) + Str_Copy("abc", 9, 1), "abc");
    EXPECT_EQ(Str_DropRight("abc", 5), "abc");
    EXPECT_EQ(Str_DropRight("abc", 3), "");
    // As signed values the two high bytes would be below the blank and would be trimmed away.
    EXPECT_EQ(Str_Trim("\t\x01 \x84 \xE1\r\n"), "\x84 \xE1");
}

TEST(Strings, WordsSkipEmptyRunsAndFieldsKeepThem) {
    EXPECT_THAT(Str_Words(" a,, b ", " ,"), ElementsAre("a", "b"));
    EXPECT_THAT(Str_Split(",a,", ','), ElementsAre("", "a", ""));
    EXPECT_EQ(Str_WordCount("  "), 0);
    EXPECT_EQ(Str_ExtractWord(2, "a  b"), "b");
    EXPECT_EQ(Str_ExtractWord(3, "a  b") + Str_ExtractWord(0, "a"), "");
}

TEST(Strings, AnEmptyPatternIsFoundNowhere) {
    EXPECT_EQ(Str_Search("abc", ""), std::nullopt);
    EXPECT_EQ(Str_SearchNoCase("abc", ""), std::nullopt);
    EXPECT_EQ(Str_SearchNoCase("aabc", "ABC"), 1U);
    EXPECT_EQ(Str_LastPos("a", "abab"), 3);
    EXPECT_EQ(Str_LastPos("", "abab"), 4);
    // "a" becoming "aa" would never end if inserted text were searched again.
    EXPECT_EQ(Str_ReplaceAll("aXa", "a", "aa") + Str_ReplaceAll("b", "", "c"), "aaXaab");
}

TEST(Strings, Masks) {
    // "*.TXT" loses its last character and looks for ".TX", which "A.TXZ" contains. "*X" is left
    // with an empty part and so misses even "X".
    const struct {
        std::string_view mask, text;
        bool matches;
    } cases[] = {{"*", "", true},        {"ab*", "ABC", true},  {"ab*", "A", false},
                 {"*BC*", "abcd", true}, {"A*C", "ABC", false}, {"*.TXT", "A.TXZ", true},
                 {"*X", "X", false},     {"a*c", "A*C", true},  {"", "A", false}};
    for (const auto& c : cases) EXPECT_EQ(Str_MatchMask(c.mask, c.text), c.matches) << c.mask << ' ' << c.text;
}

TEST(Strings, HeaderLines) {
    const std::pair<std::string, std::string_view> colons[] = {
        {"Subject:\t\t  Hello", "Subject: Hello"}, {"Key:   ", "Key:  "}, {"a:b", "a:b"}, {"a:\tb:  c", "a:\tb: c"}};
    // Each pair is copied, because Str_NormalizeColon changes the line in place.
    for (auto [line, normal] : colons) {
        Str_NormalizeColon(line);
        EXPECT_EQ(line, normal);
    }
    // Only the first colon splits, so "Re:" stays in the value, and the key is upper-cased even
    // without `upper`.
    EXPECT_THAT(Str_SplitHeader(" bet :  Re: x "), testing::FieldsAre("BET", "Re: x"));
    EXPECT_THAT(Str_SplitHeader("side ", true), testing::FieldsAre("SIDE ", "SIDE "));
    EXPECT_EQ(Str_AddRe("re: x"), "re: x");
    EXPECT_EQ(Str_AddRe("AW: x"), "Re: AW: x");
}

TEST(Strings, FieldsTakeTheirWidth) {
    // The format swallows 10 characters after the mark, which is why "kl" survives from the
    // letters. A width of -1 is clamped to 0 and leaves the value whole.
    const std::pair<std::string, std::string_view> cases[] = {{"Line %N!8 ready", "Line Modem    ready"},
                                                              {"%N$3 %N", "Mod %N"},
                                                              {"%N$9", "Modem"},
                                                              {"%N!abcdefghijkl", "Modemkl"},
                                                              {"%N!-1 .", "Modem ."},
                                                              {"none", "none"}};
    for (auto [text, filled] : cases) {
        Str_FillField("%N", "Modem", text);
        EXPECT_EQ(text, filled);
    }
}

TEST(LongText, StaysWithinItsBuffer) {
    std::array<char, 4> buffer{};
    PStr_ToPChar("abcdef", buffer);
    EXPECT_EQ(PStr_FromPChar(buffer), "abc");
    EXPECT_EQ(PStr_FromPChar(std::string(300, 'x')).size(), kMaxText);

    // The insertion leaves room for 2 more characters, so only "ab" of "abc" fits.
    std::string text(kMaxLongText - 3, 'x');
    PStr_Insert("<", text, 0);
    PStr_Concat(text, "abc");
    // The second piece starts 3 characters before the limit and reads "xab", although 9 were asked
    // for.
    EXPECT_EQ(PStr_SubStr(text, 0, 2) + PStr_SubStr(text, kMaxLongText - 3, 9), "<xxab");
}

}  // namespace
}  // namespace vlm
