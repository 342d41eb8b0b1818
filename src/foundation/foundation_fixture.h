// A board for unit tests, on an empty drive C: with a fake clock: port 1 with its directories, the
// semaphore and port status files, an open log, and the texts of board/texts. It has no databases.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/io/port_status.h"
#include "foundation/io/running_ports.h"
#include "foundation/io/semaphore.h"
#include "foundation/lang/lang.h"
#include "foundation/lang/text_compiler.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/table_recs.h"
#include "platform/machine_fixture.h"
#include "platform/process.h"

namespace vlm {

// GoogleTest constructs the fixture anew for each test, so each one starts from a fresh board.
// Log, language texts and environment belong to the whole process, which is why the destructor has
// to put them back.
class FoundationTest : public platform::MachineTest {
protected:
    FoundationTest() {
        board.port = 1;
        board.portData.portNumber = 1;
        // Must be set before MakeDirectories, which copies this path into the fields of the
        // directories that share it.
        board.dataDir = MakeDirectory("");
        // Maps each drive letter to itself: the first entry becomes 'A', the third 'C'.
        std::iota(board.portData.driveMap.begin(), board.portData.driveMap.end(), 'A');
        board.globData.defaultLanguage = 1;
        board.globData.boxLogLevel = board.globData.spoolLogLevel = board.globData.mailerLogLevel = 255;
        MakeDirectories();

        Log_Init();
        // Both hooks append to the one string, in the order of their calls. They keep a pointer to
        // this object.
        const auto capture = [this](std::string_view text) { shown += text; };
        Log_SetHooks({capture, capture});
        running_.RunOn(board);
        EXPECT_TRUE(Semaphore_New(board));
        PortStat_EnsureFile(board);
        OpenTexts();
        Log_Open(board, LogKind::Bbs);
        // Drops what the set-up itself reported, so that a test finds in it only what came later.
        shown.clear();
    }
    // The body runs while the members and the machine of the base class still exist.
    ~FoundationTest() override {
        Lang_InitUnit();
        Log_Init();
        platform::SetEnv("MB_DATA", "");
    }

    // The same board as another port sees it.
    Board AsSeenOn(int port) const {
        // A copy: what a test changes in board afterwards does not reach it. Only the port number
        // differs, the directories stay those of port 1.
        Board other = board;
        other.port = port;
        other.portData.portNumber = port;
        return other;
    }
    // The same, on which a program of this process runs from now on.
    Board OnPort(int port) const {
        Board other = AsSeenOn(port);
        running_.RunOn(other);
        return other;
    }

    // Everything that was logged, and the lines of the category Error alone.
    static std::string LogText() { return GetFile("C:\\BOX\\LOG\\BBS.LOG"); }
    static std::string ErrorLogText() { return GetFile("C:\\BOX\\LOG\\ERROR.01"); }

    Board board;
    std::string shown;  // what the log's two hooks were given

private:
    // Mutable because OnPort is const for the tests but has to enter its port here.
    mutable RunningPorts running_;

    // An empty name gives the root of the board, "C:\BOX\", and "LOG" gives "C:\BOX\LOG\". The
    // backslash at the end belongs to the result, as callers append a file name directly.
    static std::string MakeDirectory(const std::string& name) {
        std::string path = "C:\\BOX\\" + (name.empty() ? "" : name + "\\");
        PutDirectory(path);
        return path;
    }

    void MakeDirectories() {
        PortDataRec& data = board.portData;
        data.configDir = data.userDbDir = data.areaDbDir = data.systemDbDir = data.matrixDir = data.domainDir =
            data.fileDbDir = data.costDir = data.searchListDir = board.dataDir;
        // Pairs each field with its directory, so that the loop below both makes the directory and
        // stores its path. A path has to fit the 40 characters of the field.
        const std::initializer_list<std::pair<PString<40>*, const char*>> own = {
            {&data.userBaseDir, "USERS"},
            {&data.systemBaseDir, "SYSTEMS"},
            {&data.logDir, "LOG"},
            {&data.portDir, "PORTS"},
            {&data.tempDir, "TEMP"},
            {&data.textDir, "TEXT"},
            {&data.displayDir, "DISPLAY"},
            {&data.ripDir, "RIP"},
            {&data.scriptDir, "SCRIPTS"},
            {&data.programDir, "PROGRAMS"},
            {&data.batchDir, "BATCH"},
            {&data.uploadDir, "UPLOAD"},
            {&data.downloadDir, "DOWNLOAD"},
            {&data.sendDir, "SEND"},
            {&data.receiveDir, "RECEIVE"},
            {&data.spoolDir, "SPOOL"},
            {&data.singleSpoolDir, "SPOOL1"},
            {&data.packerSpoolDir, "PACK"},
            {&data.packerErrorDir, "PACKERR"},
            {&data.receivedCopyDir, "COPYIN"},
            {&data.sentCopyDir, "COPYOUT"},
            {&data.fidoInboundDir, "INBOUND"},
        };
        for (const auto& [field, name] : own) *field = MakeDirectory(name);
    }

    static TextCompiler CompileTexts() {
        TextCompiler compiler;
        // Reads the source tree on the real disk, not the drive C: of the test. The order of the
        // entries is unspecified, so the texts must compile in any order.
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VLM_SOURCE_DIR) + "/board/texts")) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream source(entry.path());
            const std::string content(std::istreambuf_iterator<char>(source), {});
            EXPECT_EQ(compiler.Add(entry.path().filename().string(), content), std::nullopt);
        }
        return compiler;
    }

    void OpenTexts() {
        // Compiled once per process, at the first test, as every test needs the same result; the
        // two files are written anew each time, because each test has a new drive. A text that
        // does not compile is therefore reported in the first test only.
        static const TextCompiler kTexts = CompileTexts();
        PutFile(board.dataDir + "VELMORA.REZ", kTexts.SystemFile());
        PutFile(board.dataDir + "ENGLISH.REZ", kTexts.CallerFile());

        LanguageRec english;
        english.inUse = true;
        english.name = "English";
        // Matches the name of ENGLISH.REZ above, without its extension.
        english.resourceName = "ENGLISH";
        english.resourceDir = board.dataDir;
        english.scriptDir = board.portData.scriptDir;
        english.displayDir = board.portData.displayDir;
        english.helpDir = board.portData.textDir;
        english.ripDir = english.iconDir = board.portData.ripDir;
        // The file is the bare bytes of one record, so it follows any change in the layout of
        // LanguageRec.
        PutFile(board.dataDir + "LANGUAGE.DAT", {BytesOf(english).data(), sizeof english});

        // Set before the texts are opened, since Lang_OpenSystem is given neither a board nor a
        // path.
        platform::SetEnv("MB_DATA", board.dataDir);
        EXPECT_TRUE(Lang_OpenSystem());
        EXPECT_TRUE(Lang_Open(board, 0));
    }
};

}  // namespace vlm
