/*
 * Runs an in-place repair against real files in a temporary folder and alters the source between
 * opening and finishing. Each case then checks which bytes stand under the source's name, whether
 * a .BAK was made, and that no .$$$ remains.
 */
#include "repair/bfx/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/machine_fixture.h"

namespace vlm::repair {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Creates the file when it is missing, so it serves both to set up a case and to grow the source.
void Append(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// A buffer repaired in place replaces its source only when the source is still what was read.
TEST(BfxFiles, LeavesASourceThatChangedWhileItWasRead) {
    const platform::TempDirectory folder;
    const fs::path source = fs::path(folder.path()) / "PUFFER.ZER";
    const fs::path newer = fs::path(folder.path()) / "NEU.ZER";
    const struct {
        const char* what;
        void (*change)(const fs::path& source, const fs::path& newer);
        // What the source's name holds at the end; "copy", the bytes written as output, also marks
        // the case that must not be refused.
        std::string left;
    } cases[] = {
        {"grown", [](const fs::path& at, const fs::path&) { Append(at, "more"); }, "readmore"},
        {"replaced", [](const fs::path& at, const fs::path& by) { fs::rename(by, at); }, "mail"},
        {"untouched", [](const fs::path&, const fs::path&) {}, "copy"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        Append(source, "read");
        Append(newer, "mail");
        BfxOptions options{.source = source.string(), .repair = true};
        bool refused = false;
        {
            // The block ends before the checks because, after a refusal, it is the destructor that
            // deletes the .$$$ file.
            BfxFiles files;
            files.Bfx_OpenFiles(options, [] {});
            files.output()->Write("copy");
            // "mail" is as long as "read", so in the replaced case the size alone would not show
            // the change.
            each.change(source, newer);
            try {
                files.Bfx_Finish(options);
            } catch (const BfxFatal& fatal) {
                refused = true;
                EXPECT_EQ(fatal.text, '"' + source.string() +
                                          "\" konnte nicht überschrieben werden: während der "
                                          "Reparatur verändert");
            }
        }
        EXPECT_EQ(refused, each.left != "copy");
        EXPECT_EQ(Contents(source), each.left);
        EXPECT_EQ(fs::exists(fs::path(source).replace_extension(".BAK")), !refused);
        EXPECT_FALSE(fs::exists(fs::path(source).replace_extension(".$$$")));
        // Append adds to what exists: a source left as "readmore" would start the next case as
        // "readmoreread".
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry);
    }
}

}  // namespace
}  // namespace vlm::repair
