/*
 * Tests that recovery leaves a finished append alone when a new file has taken the old one's name.
 */
#include "foundation/io/noted_append.h"

#include <csignal>

#include "foundation/foundation_fixture.h"

namespace vlm {
namespace {

using NotedAppendTest = FoundationTest;

TEST_F(NotedAppendTest, ANewFileOfTheSameNameDoesNotUndoAFinishedAppend) {
    PutFile("C:\\TARGET", "old ");
    PutFile("C:\\FILE", "first");
    const auto killedBeforeTheNoteGoes = [] {
        platform::InjectFault(platform::Fault::Kill, 4);
        static_cast<void>(Append_Move("C:\\FILE", "C:\\TARGET", "C:\\NOTE"));
    };
    // The kill happens in a child process; its files remain for the checks below.
    EXPECT_EXIT(killedBeforeTheNoteGoes(), testing::KilledBySignal(SIGKILL), "");
    ASSERT_TRUE(Exists("C:\\NOTE") && !Exists("C:\\FILE"));

    // "first" is no beginning of "other", so nothing may be cut.
    PutFile("C:\\FILE", "other");
    EXPECT_TRUE(Append_Recover("C:\\NOTE"));
    EXPECT_EQ(GetFile("C:\\TARGET"), "old first");
    EXPECT_FALSE(Exists("C:\\NOTE"));
}

}  // namespace
}  // namespace vlm
