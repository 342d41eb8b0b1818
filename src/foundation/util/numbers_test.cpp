#include "foundation/util/numbers.h"

#include <gtest/gtest.h>

#include "foundation/util/crc32.h"
#include "foundation/util/flags.h"

namespace vlm {
namespace {

TEST(Numbers, OnlyAWholeNumberReads) {
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {" 42", 42}, {"42 ", 0}, {"-7", -7}, {"+7", 7},        {"--7", 0},        {"-+7", 0},
        {"$1f", 31}, {"$-1", 0}, {"$", 0},   {"12.9", 12},     {"2147483648", 0}, {"-2147483648", INT32_MIN},
        {".5", 0},   {"abc", 0}, {"", 0},    {"$80000000", 0}, {"99999999999", 0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(Str_TextToLong(text), value) << text;
}

TEST(Numbers, EveryBitPatternSurvivesHex) {
    for (const std::int32_t value : {0, 10, INT32_MAX, INT32_MIN, -1}) {
        EXPECT_EQ(Str_HexToLong(Str_HexLong(static_cast<std::uint32_t>(value))), value);
    }
    EXPECT_EQ(Str_HexToLong("123456789"), 0);
    EXPECT_EQ(Str_PtrText(0x1A2B0C3D), "1A2B:0C3D");
}

TEST(Numbers, PaddedForms) {
    EXPECT_EQ(Str_LongToZeroText(7, 2), "07");
    EXPECT_EQ(Str_LongToZeroText(123, 2), "23");
    EXPECT_EQ(Str_LongToZeroText(-5, 3), "-5");
    EXPECT_EQ(Str_LongToZeroText(5, 25).size(), 21U);
    EXPECT_EQ(Str_LongToBase36(36 + 35) + Str_LongToBase36(0), "1Z");
}

TEST(Numbers, Amounts) {
    const struct {
        std::int32_t amount;
        std::string_view text, trimmed;
    } cases[] = {{0, "00000.0000", "0.0000"},
                 {500, "00000.0500", "0.0500"},
                 {123456, "00012.3456", "12.3456"},
                 {-5, "-00000.0005", "-00000.0005"},
                 {INT32_MAX, "214748.3647", "214748.3647"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Str_FixedToText(c.amount), c.text);
        EXPECT_EQ(Str_TrimFixed(c.text), c.trimmed);
        EXPECT_EQ(Str_TextToFixed(c.text), c.amount);
    }
    EXPECT_EQ(Str_FixedToText(INT32_MIN), "-214748.3648");
    EXPECT_EQ(Str_TextToFixed("12"), 120000);
    EXPECT_EQ(Str_TextToFixed("-.5"), -5000);
    EXPECT_EQ(Str_TextToFixed("1.23456"), 12345);
}

TEST(Crc32, IsTheStandardOneWithoutInversion) {
    EXPECT_EQ(~Crc32_Update("abc", 0xFFFFFFFF), 0x352441C2U);
    EXPECT_EQ(Str_Crc32("\x80"), 0xEDB88320U);
}

TEST(Flags, CountFromTheLowestBit) {
    EXPECT_EQ(Flags_ToText(0x80000001), 'X' + std::string(30, '-') + 'X');
    EXPECT_EQ(Flags_FromText("X-Xx"), 5U);
    EXPECT_EQ(Flags_FromText(std::string(32, '-') + 'X'), 0U);
    EXPECT_TRUE(Flags_TestBit(0x80000000, 0));
    EXPECT_TRUE(Flags_Common(5, 4));
    EXPECT_FALSE(Flags_Common(0x80000000, 0x80000000));
}

}  // namespace
}  // namespace vlm
