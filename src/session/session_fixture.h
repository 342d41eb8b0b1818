// A session for unit tests: a caller on a line in memory, open databases with the user ANNA, and the
// starter board's script names.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/modem/line_port.h"
#include "comm/port/memory_port_fixture.h"
#include "foundation/foundation_fixture.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/defaults.h"
#include "foundation/startup/runner.h"
#include "session/session.h"

namespace vlm {

// Brings up a board on test files in the order its parts need one another, and leaves ANNA's
// session open when a test begins. The fixture passes itself to Session as its SessionServices, so
// commands the session asks for end up in a list that the test can read, and nothing is run.
class SessionTest : public FoundationTest, public SessionServices {
protected:
    SessionTest() {
        for (const std::string name : {"IDENT.DEF", "TOPIC.DAT"}) {
            std::ifstream source(std::string(VLM_SOURCE_DIR) + "/board/files/BOX/" + name);
            PutFile(board.dataDir + name, std::string(std::istreambuf_iterator<char>(source), {}));
        }
        board.globData.markVolumeLimit = board.globData.markCountLimit = 1000;
        EXPECT_TRUE(DbFile_Write(board, board.globData));
        EXPECT_TRUE(XyDb_CreateEmpty(board.dataDir + "USERNEWS") && XyDb_CreateEmpty(board.dataDir + "FORWARD"));
        EXPECT_TRUE(IsamLayer_Start(IsamLockMode::Dos, 0, true));
        databases.emplace(board);
        EXPECT_TRUE(User_Open(*databases) && Sys_Open(*databases) && Area_Open(*databases) && CmdDb_Open(*databases));
        platform::SetEnv("TEMP", board.dataDir);
        Swap_InitUnit(board);

        UserRec anna = InitUserRec(board);
        anna.name = "ANNA";
        anna.realName = "Anna Maria Berg";
        anna.screenLines = 25;
        anna.userLevel = 10;
        EXPECT_TRUE(User_Add(*databases->users, anna));

        auto wire = std::make_unique<MemoryPort>();
        // Taken before the move: from then on the line owns the port, and this pointer is the
        // test's way to it.
        port = wire.get();
        line.Attach(std::move(wire), {.speed = 38400, .kind = PortKind::Fossil, .comNumber = 2});
        // The caller's 14400 differs from the port's 38400, so a test can tell which of the two
        // was used.
        line.SetConnectSpeed(14400);
        session.emplace(board, *databases, line, *this);
        EXPECT_TRUE(Session_Open(*session, "ANNA"));
        // What the opening sent is dropped, so that a test finds its own output alone.
        port->TakeSent();
    }
    ~SessionTest() override {
        // The session refers to the databases and must go first; these in turn close before the
        // ISAM layer ends.
        session.reset();
        Swap_ExitProc();
        platform::SetEnv("TEMP", "");
        databases.reset();
        IsamEXIT();
    }

    bool ExecuteCommand(Session&, std::string_view command, int) override {
        commands.emplace_back(command);
        return true;
    }
    bool ExecuteOnSelection(Session& caller, std::string_view command, MarkList&, int row) override {
        return ExecuteCommand(caller, command, row);
    }
    bool PollNodeMessages(Session&, int) override { return false; }

    // Reads from the database and not from the session's copy of the user.
    UserRec Stored(std::string_view name) { return User_Read(*databases->users, name).value(); }
    std::string TempFile(std::string_view name) const { return board.portData.tempDir.str().append(name); }

    std::optional<Databases> databases;
    LinePort line{board, 0, false};
    MemoryPort* port = nullptr;
    // Optional so that a test can put a fresh session in its place with emplace, as after a
    // restart.
    std::optional<Session> session;
    std::vector<std::string> commands;  // those that were run
};

}  // namespace vlm
