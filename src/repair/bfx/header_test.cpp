#include "repair/bfx/header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine_fixture.h"

namespace vlm::repair {
namespace {

bool SameInAnyCase(std::string_view text, std::string_view name) {
    const auto capital = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return std::ranges::equal(text, name, {}, capital);
}

std::vector<std::string_view> AllNames() {
    std::vector<std::string_view> names(kOtherNames.begin(), kOtherNames.end());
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
        std::size_t longest = 0;
        for (const std::string_view name : names) {
            if (name.size() <= text.size() &&
                SameInAnyCase(std::string_view(text).substr(text.size() - name.size()), name))
                longest = std::max(longest, name.size());
        }
        EXPECT_EQ(FormatNameAtEnd(text), longest) << text;
    }
}

TEST(BfxReadHeader, SeesEveryControlCharacterOfALine) {
    // Lines of every length up to a few words, with a control character at each place or none.
    std::string header;
    for (std::size_t size = 5; size <= 30; ++size) {
        for (std::size_t at = 5; at <= size; ++at) {
            std::string line = "X-A: " + std::string(size - 5, 'v');
            if (at < size) line[at] = at % 2 == 0 ? '\x01' : '\x1f';
            header += line + "\r\n";
        }
    }
    header += "TAB:\tv\r\nLEN: 0\r\n\r\n";
    platform::TempDirectory folder;
    const std::string name = folder.path() + "/buffer";
    auto file = platform::File::OpenHost(name, platform::OpenMode::Create);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Write(header), platform::DosError::None);
    auto read = platform::File::OpenHost(name, platform::OpenMode::Read);
    ASSERT_TRUE(read);
    Source source(std::move(*read));
    BfxHeader found;
    static_cast<void>(Bfx_ReadHeader(source, 0, 1, found));
    ASSERT_TRUE(found.ended);
    for (const HeaderLine& line : found.lines) {
        const bool controls = !std::ranges::none_of(line.text, IsControl);
        EXPECT_EQ(HasControl(line.text), controls) << line.text;
        EXPECT_FALSE(controls && line.controlFree) << line.text;
    }
    EXPECT_TRUE(std::ranges::any_of(found.lines, &HeaderLine::controlFree));
}

}  // namespace
}  // namespace vlm::repair
