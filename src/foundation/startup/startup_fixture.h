// The least on which a program starts: the records of port 7, the start-up texts and the environment.
#pragma once

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/lang/lang.h"
#include "foundation/lang/text_compiler.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "platform/machine_fixture.h"
#include "platform/process.h"

namespace vlm {

// Sets up a small working board in the constructor, from directories and configuration records to
// system texts and environment, so that a derived test can go straight to the start-up calls. Log
// lines gather in `logged`, and the destructor clears the variables that were set through SetEnv.
class StartupFixture : public platform::MachineTest {
protected:
    StartupFixture() {
        board.port = 7;
        board.dataDir = "C:\\BOX\\";
        board.portData.portNumber = 7;
        board.portData.portDir = "C:\\BOX\\";
        board.portData.logDir = "C:\\LOG\\";
        board.globData.boxName = "PROBE";
        for (std::size_t i = 0; i < board.portData.driveMap.size(); ++i) board.portData.driveMap[i] = char('A' + i);
        for (const auto* directory : {"C:\\BOX", "C:\\LOG", "C:\\TMP"}) PutDirectory(directory);
        // Init_LoadConfig fills the board from these files, so a test that changes a record's
        // field later must write the record again.
        EXPECT_TRUE(DbFile_Write(board, board.portData, 1, board.port) && DbFile_Write(board, board.globData));

        std::ifstream source(VLM_SOURCE_DIR + std::string("/board/texts/startup.txt"));
        TextCompiler texts;
        EXPECT_EQ(texts.Add("startup.txt", std::string(std::istreambuf_iterator<char>(source), {})), std::nullopt);
        PutFile("C:\\BOX\\VELMORA.REZ", texts.SystemFile());
        PutFile("C:\\BIN\\VELMORA.REZ", texts.SystemFile());

        SetEnv("MB_DATA", board.dataDir);
        SetEnv("MB_PORT", "7");
        SetEnv("TEMP", "C:\\TMP");
        // With an empty name EmptyTransferLog returns at once and creates no file.
        SetEnv("DSZLOG", "");
        Log_Init();
        // The hook captures this fixture, so it must not run once `logged` is gone.
        Log_SetHooks({Log_Discard, [this](std::string_view line) { logged.append(line) += '\n'; }});
        EXPECT_TRUE(Lang_OpenSystem());
    }
    ~StartupFixture() override {
        // Variables end up empty, not at their earlier values; a name set twice is just cleared
        // twice.
        for (const std::string& name : variables_) platform::SetEnv(name, "");
        Log_Init();
        Lang_InitUnit();
    }

    // For this test only.
    void SetEnv(const std::string& name, std::string_view value) {
        variables_.push_back(name);
        platform::SetEnv(name, value);
    }

    Board board;
    std::string logged;

private:
    std::vector<std::string> variables_;
};

}  // namespace vlm
