#include "session/box_options.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "foundation/records/board.h"

namespace vlm {
namespace {

BoxOptions Read(const std::vector<std::string>& arguments) { return Box_ReadOptions(arguments); }

TEST(BoxOptions, BecomeTheScriptsArguments) {
    EXPECT_EQ(Box_ScriptArguments(Read({})), "FALSE 00:00:00");
    EXPECT_EQ(Box_ScriptArguments(Read({"/user:anna berg", "/pwd:a b", "/MAXTIME:60"})),
              "FALSE 01:00:00 ANNA^BERG A B");
    EXPECT_EQ(Box_ScriptArguments(Read({"/MAXTIME:1441", "/execdata"})), "TRUE 00:00:00");
}

TEST(BoxOptions, AreCutAtFixedPositionsAndLoggedWithoutPasswords) {
    const BoxOptions options = Read({"/COM:12", "/BPS:1152009", "/REALBPS:2400", "/pwd:abc", "/GCPWD:de", "/EXECDATA"});
    EXPECT_EQ(std::tuple(options.line.comNumber, options.line.portSpeed, options.line.connectSpeed),
              std::tuple(1, 115200, 2400));
    EXPECT_TRUE(options.online);
    EXPECT_THAT(options.commandText, testing::HasSubstr(" /PWD:*** /GCPWD:** "));
}

TEST(BoxOptions, AnEmptyConsolePasswordLiftsNothing) {
    Board board;
    board.globData.localConsoleOnly = board.portData.consoleException = true;
    EXPECT_TRUE(Box_ConsoleOnly(board, Read({"/GCPWD:"})));
}

}  // namespace
}  // namespace vlm
