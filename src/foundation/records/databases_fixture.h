// A bare board with empty databases, for the tests of this room.
#pragma once

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>

#include "foundation/isam/matrices.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/defaults.h"
#include "platform/machine_fixture.h"

namespace vlm {

// The members are initialized before the constructor body runs, so `databases` is built while the
// paths in `board.portData` are still unset. Tests must therefore open a database only after
// construction, through Opened or its slot.
class DatabasesTest : public platform::MachineTest {
protected:
    DatabasesTest() {
        PortDataRec& port = board.portData;
        port.configDir = port.userDbDir = port.systemDbDir = port.matrixDir = port.costDir = port.portDir = "C:\\BOX\\";
        port.areaDbDir = "C:\\BOX\\AREAS\\";
        port.userBaseDir = "C:\\BOX\\USERS\\";
        port.systemBaseDir = "C:\\BOX\\SYSTEMS\\";
        // Gives each drive its own letter: entry 0 is 'A', entry 1 is 'B', entry 2 is 'C'.
        std::iota(port.driveMap.begin(), port.driveMap.end(), 'A');
        PutDirectory(port.areaDbDir);
        Log_Init();
        Log_SetHooks({Log_Discard, Log_Discard});
        EXPECT_TRUE(IsamLayer_Start(IsamLockMode::Dos, 0, true));
        // The matrices must exist before records are added: without FORWARD.DAT, for example,
        // Sys_Add is expected to fail.
        EXPECT_TRUE(XyDb_CreateEmpty("C:\\BOX\\USERNEWS") && XyDb_CreateEmpty("C:\\BOX\\FORWARD"));
    }
    ~DatabasesTest() override {
        // Members are destroyed after this body, so the databases are closed by hand while the
        // ISAM layer is still up.
        databases.CloseAll();
        IsamEXIT();
        Log_Init();
    }

    template <typename Db>
    static Db& Opened(DbSlot<Db>& slot) {
        // users() and its siblings pass through here on every call, so Open must also succeed for
        // a slot that is already open.
        EXPECT_TRUE(slot.Open());
        return *slot;
    }
    UserDb& users() { return Opened(databases.users); }
    AreaDb& areas() { return Opened(databases.areas); }
    SystemDb& systems() { return Opened(databases.systems); }

    UserRec NewUser(std::string_view name) const {
        UserRec user = InitUserRec(board);
        user.name = name;
        user.realName = "Real " + std::string(name);
        return user;
    }
    UserRec AddUser(std::string_view name) {
        UserRec user = NewUser(name);
        EXPECT_TRUE(User_Add(users(), user)) << name;
        return user;
    }

    AreaRec NewArea(std::string_view name, std::string_view number, AreaType type = AreaType::ZConnect) const {
        AreaRec area = InitAreaRec(board);
        area.name = name;
        area.number = number;
        area.type = type;
        return area;
    }
    AreaRec Add(AreaRec area) {
        EXPECT_TRUE(Area_Add(areas(), area)) << area.name.view();
        return area;
    }

    // Declared before `databases`, which is initialized from it and must be destroyed first.
    Board board{.port = 1, .dataDir = "C:\\BOX\\"};
    Databases databases{board};
};

}  // namespace vlm
