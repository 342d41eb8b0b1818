#pragma once

#include <string>
#include <string_view>

#include "comm/modem/line_port.h"
#include "comm/port/memory_port_fixture.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "platform/machine_fixture.h"
#include "platform/process.h"

namespace vlm {

// What external protocols need of a program's start-up.
class ProtocolSetting {
public:
    explicit ProtocolSetting(const Board& board) {
        platform::SetEnv("DSZLOG", "C:\\BOX\\DSZ.LOG");
        platform::SetEnv("TEMP", "C:\\");
        Swap_InitUnit(board);
        platform::SetEnv("TEMP", "");  // the host looks at it too
    }
    ProtocolSetting(const ProtocolSetting&) = delete;
    ProtocolSetting& operator=(const ProtocolSetting&) = delete;
    ~ProtocolSetting() { Swap_ExitProc(); }
};

// Port 1 of a board that has no more than a line needs. Its modem is played by the test.
class LineTest : public platform::MachineTest {
protected:
    LineTest() {
        board.portData.portNumber = 1;
        board.portData.programDir = "C:\\BIN\\";
        PutDirectory("C:\\BOX");

        profile.shortWaitSeconds = profile.longWaitSeconds = 30;
        profile.ringWhileWaiting = RingDetection::RingResult;
        profile.toneDial = true;
        profile.speedTerminator = '/';
        profile.results.connect = "CONNECT";
        profile.commands.answer = "A";
        profile.commands.dial = "D";
        profile.commands.toneDial = "T";
    }

    // The modem answers every command with OK, but leaves the result of ATA to the test.
    MemoryPort& AttachPlayedModem() {
        auto owned = std::make_unique<MemoryPort>();
        MemoryPort& port = *owned;
        port.OnSend([&port, typed = std::string()](char character) mutable {
            if (character != '\r') return typed.push_back(character);
            if (std::exchange(typed, {}) != "ATA") port.Receive("\r\nOK\r\n");
        });
        line.Attach(std::move(owned), {.speed = 38400, .kind = PortKind::Fossil, .comNumber = 1});
        EXPECT_TRUE(DbFile_Write(board, profile, 1, board.port));
        EXPECT_TRUE(line.LoadModem());
        return port;
    }

    Board board{.port = 1, .dataDir = "C:\\BOX\\"};
    ProtocolSetting protocolSetting{board};
    ModemProfileRec profile;
    LinePort line{board, 4096, false};
};

}  // namespace vlm
