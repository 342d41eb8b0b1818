#include "session/commands/command_list.h"

#include "session/session_fixture.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

TEST_F(SessionTest, ListsOnlyTheCommandsThatTheCallerMayUse) {
    const CommandRec records[] = {
        {.word = "OPEN", .number = 1, .userLevel = 10, .active = true},
        {.word = "STAFF", .number = 2, .userLevel = 1, .active = true},
        {.word = "SECRET", .number = 3, .userLevel = 10, .hidden = true, .active = true},
        {.word = "FREMD", .number = 4, .userLevel = 10, .active = true, .language = 2},
    };
    for (const CommandRec& record : records) ASSERT_TRUE(databases->commands->Rec_WriteNew(record));
    Cmd_ListAllowed(*session, 0);
    EXPECT_THAT(port->TakeSent(),
                AllOf(HasSubstr("OPEN"), Not(HasSubstr("STAFF")), Not(HasSubstr("SECRET")), Not(HasSubstr("FREMD"))));
}

}  // namespace
}  // namespace vlm
