/*
 * Checks the header code against slow, plain counterparts over generated input. The first test
 * compares KindOfName, IsFormatName and FormatNameAtEnd with loops over the two tables of names.
 * The second writes headers one behind the other into a temporary file and reads them back through
 * one Source into one BfxHeader. Each of its reads starts where the one before ended, so a header
 * read too short or too far upsets those behind it.
 */
#include "repair/bfx/header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine_fixture.h"

namespace vlm::repair {
namespace {

// Only `text` is raised to capitals, so `name` must be in capitals already, as both tables hold
// them. Texts of different lengths are unequal.
bool SameInAnyCase(std::string_view text, std::string_view name) {
    const auto capital = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::ranges::equal(text, name, {}, capital);
}

std::vector<std::string_view> AllNames() {
    std::vector<std::string_view> names(kOtherNames.begin(), kOtherNames.end());
    // Starts at 1 because entry 0, of Kind::Unknown, has an empty name, which would make the empty
    // text count as a name of the format.
    for (std::size_t kind = 1; kind < kHeaderKinds.size(); ++kind) names.push_back(kHeaderKinds[kind].name);
    return names;
}

// Every name of the format, in small letters too, and what lies a letter away from one.
std::vector<std::string> NearNames() {
    std::vector<std::string> texts{"", ":", "X-QV-NTP", "Organisation", "\216BS", "ABC"};
    for (const std::string_view name : AllNames()) {
        std::string small(name);
        std::ranges::transform(small, small.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        for (const std::string& text : {std::string(name), small}) {
            texts.push_back(text);
            texts.push_back(text.substr(1));
            texts.push_back(text.substr(0, text.size() - 1));
            texts.push_back("X" + text);
            texts.push_back(text + "X");
            texts.push_back("SEE:" + text);
            for (std::size_t at = 0; at < text.size(); ++at) {
                std::string changed = text;
                // "LEN" gives "MEN", "LFN" and "LEO"; a "Z" becomes "[" and a "z" becomes "{", the
                // characters right behind the letters.
                changed[at] = static_cast<char>(changed[at] + 1);
                texts.push_back(changed);
            }
        }
    }
    return texts;
}

TEST(BfxNames, KindsAndNamesAreTheFormatsInAnyCaseAndNothingElse) {
    for (const std::string& text : NearNames()) {
        Kind kind = Kind::Unknown;
        for (std::size_t k = 1; k < kHeaderKinds.size(); ++k) {
            if (SameInAnyCase(text, kHeaderKinds[k].name)) kind = static_cast<Kind>(k);
        }
        EXPECT_EQ(KindOfName(text), kind) << text;
        const auto names = AllNames();
        EXPECT_EQ(IsFormatName(text), std::ranges::any_of(names, [&](auto name) { return SameInAnyCase(text, name); }))
            << text;
        // Names can end in one another: "XO-EDA" ends with "EDA" and with "O-EDA", and 5 is
        // expected, not 3.
        std::size_t longest = 0;
        for (const std::string_view name : names) {
            if (name.size() <= text.size() &&
                SameInAnyCase(std::string_view(text).substr(text.size() - name.size()), name))
                longest = std::max(longest, name.size());
        }
        EXPECT_EQ(FormatNameAtEnd(text), longest) << text;
    }
}

TEST(BfxReadHeader, FindsEveryLineEndAndControlCharacter) {
    // A header for each length of line up to a few words, with a control character at each place or none, and
    // blanks, TABs and high bytes between; the lines end in CR LF, a lone LF or a lone CR, at every place in a word.
    std::string buffer;
    std::vector<std::vector<std::string>> written;
    for (std::size_t size = 5; size <= 30; ++size) {
        auto& lines = written.emplace_back();
        for (std::size_t at = 5; at <= size; ++at) {
            std::string line = "X-A: " + std::string(size - 5, "v\t\xe4 "[at % 4]);
            // Where `at` equals `size`, the line stays without a control character, so each header
            // has one such line.
            if (at < size) line[at] = at % 2 == 0 ? '\x01' : '\x1f';
            lines.push_back(line);
            buffer += line + (at % 3 == 0 ? "\n" : at % 3 == 1 ? "\r" : "\r\n");
        }
        // A body of length 0 lets the next header follow right behind the empty line, at this
        // one's place.end.
        lines.push_back("LEN: 0");
        buffer += "LEN: 0\r\n\r\n";
    }
    platform::TempDirectory folder;
    const std::string name = folder.path() + "/buffer";
    auto file = platform::File::OpenHost(name, platform::OpenMode::Create);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Write(buffer), platform::DosError::None);
    auto read = platform::File::OpenHost(name, platform::OpenMode::Read);
    ASSERT_TRUE(read);
    Source source(std::move(*read));
    BfxHeader found;
    bool anyControlFree = false;
    for (const auto& lines : written) {
        static_cast<void>(Bfx_ReadHeader(source, found.place.end, 1, found));
        ASSERT_TRUE(found.ended);
        // The header of size 5 has one line ended by CR LF and its LEN line; from size 6 on, the
        // line with `at` 6 ends in a lone LF.
        EXPECT_EQ(found.hasLoneSeparator, lines.size() > 2);
        ASSERT_EQ(found.lines.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const HeaderLine& line = found.lines[i];
            EXPECT_EQ(line.text, lines[i]);
            const bool controls = !std::ranges::none_of(line.text, IsControl);
            EXPECT_EQ(HasControl(line.text), controls) << line.text;
            // Checked one way only: a clean line may leave controlFree unset, but a line with a
            // control character must never have it set.
            EXPECT_FALSE(controls && line.controlFree) << line.text;
            anyControlFree |= line.controlFree;
        }
    }
    EXPECT_EQ(found.place.end, source.size());
    // Without this, a reader that never set controlFree would pass.
    EXPECT_TRUE(anyControlFree);
}

}  // namespace
}  // namespace vlm::repair
