// The starter board, started as a program would start it, for the unit tests of the rooms above. Such a
// room needs `TESTS_USE installer` in its CMakeLists.txt.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/isam/isam_db.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/startup/startup.h"
#include "install/make_board.h"
#include "platform/machine_fixture.h"
#include "platform/process.h"

namespace vlm {

// Port 1 of a board with two lines. The log and both text files are open, and so are the users, areas,
// systems and commands.
class BoardTest : public platform::MachineTest {
protected:
    static constexpr std::string_view kSysopPassword = "SECRET";

    // `records` adds to the starter board's or changes them, in the form of board/README.md.
    explicit BoardTest(std::string records = {}) {
        const auto reason =
            Install_MakeBoard({driveC.path(), 2, std::string(kSysopPassword), {{"test", std::move(records)}}});
        if (reason) throw std::runtime_error(*reason);

        platform::SetEnv("MB_DATA", board.dataDir);
        Log_Init();
        Log_SetHooks({Log_Discard, Log_Discard});
        if (!Lang_OpenSystem() || !Init_Startup(board, StartupMode::Tool)) throw std::runtime_error("no start-up");
        Log_Open(board, LogKind::Bbs);
        EXPECT_TRUE(Lang_Open(board, 0));
        EXPECT_TRUE(User_Open(databases) && Area_Open(databases) && Sys_Open(databases) && CmdDb_Open(databases));
    }
    ~BoardTest() override {
        databases.CloseAll();
        IsamEXIT();
        Lang_InitUnit();
        Log_Init();
    }

    // The stored records, which must exist.
    UserRec User(std::string_view name) { return User_Read(*databases.users, name).value(); }
    AreaRec Area(std::string_view nameOrNumber) { return Area_ReadAny(databases, nameOrNumber).value(); }
    SystemRec System(std::string_view shortName) { return Sys_Read(*databases.systems, shortName).value(); }

    std::string BoxLog() const { return GetFile(board.portData.logDir.str() + "BBS.LOG"); }
    std::string ErrorLog() const { return GetFile(board.portData.logDir.str() + "ERROR.01"); }

    Board board{.port = 1, .dataDir = "C:\\BOX\\"};
    Databases databases{board};
};

}  // namespace vlm
