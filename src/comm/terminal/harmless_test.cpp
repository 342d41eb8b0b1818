#include "comm/terminal/harmless.h"

#include <gtest/gtest.h>

#include "comm/terminal/terminal.h"

namespace vlm {
namespace {

TEST(Harmless, ShowsWhatATerminalWouldObey) {
    const struct {
        std::string_view text;
        Emulation emulation;
        std::string_view shown;
    } cases[] = {
        {"\x1B[2J\x1B[1;1HPassword: ", Emulation::Ansi, "?[2J?[1;1HPassword: "},
        {"a\tb\r\nc\x07", Emulation::Plain, "a b  c?"},
        {"\x16\x01\x4F\x19Z\x50\x0C\x7F", Emulation::Avatar, "??O?ZP??"},
        {"!|L0000 a!|b", Emulation::Rip,
         "!\xB3L0000 a!\xB3"
         "b"},
        {"!|L0000", Emulation::Ansi, "!|L0000"},
        {"\x01|c0F", Emulation::Rip, "?|c0F"},
        {"\x80\x9B\xB0\xFF\x84", Emulation::Ansi, "\x80\x9B\xB0\xFF\x84"},
    };
    for (const auto& [text, emulation, shown] : cases) EXPECT_EQ(Term_Harmless(text, emulation), shown) << text;
    EXPECT_EQ(Term_Harmless(std::string_view("!|\0", 3)), "!\xB3?");
    EXPECT_EQ(Term_WithoutControls(std::string_view("!|\0\t", 4)), "!|? ");
}

// A character set for plain terminals makes ASCII of the glyphs; one may even make a control of one.
TEST(Harmless, ShowsWhatATerminalWouldObeyAfterTheCharacterSet) {
    CharTable output = Term_IdentityTable();
    output[0xB3] = '|';
    output[0xAD] = '!';
    output[0x9B] = '\x1B';
    const struct {
        std::string_view text;
        Emulation emulation;
        std::string_view shown;
    } cases[] = {
        {"!|L0 \xAD|L0 \xAD\xB3L0 a!", Emulation::Rip, "!?L0 \xAD?L0 \xAD?L0 a!"},
        {"!|L0 \xAD\xB3", Emulation::Ansi, "!|L0 \xAD\xB3"},
        {"\x9B"
         "2J\x1B[2J",
         Emulation::Ansi, "?2J?[2J"},
        {"|!|", Emulation::Rip, "|!?"},
    };
    for (const auto& [text, emulation, shown] : cases) {
        EXPECT_EQ(Term_Harmless(text, emulation, output), shown) << text;
    }
}

}  // namespace
}  // namespace vlm
