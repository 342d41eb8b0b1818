#pragma once

#include <array>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// The free bytes that one drive must have. Which of the five figures applies is the caller's check kind.
struct DiskSpaceLimit {
    char drive = 0;
    std::array<Le32, 5> minFree{};
};
VLM_LAYOUT(DiskSpaceLimit, 21, VLM_AT(0, drive), VLM_AT(1, minFree));

// One port's settings: record 1 of PORTDATA.<nn>. Directories end in "\" and are prefixes of file names.
// No program reads the spare fields; scripts may.
struct PortDataRec {
    static constexpr DbFileId kFile = DbFileId::PortData;
    static const FieldTable& Fields();

    AccessMasks flagMasks{};
    Le32 portNumber;  // as callers see it; the index into PORTSTAT.DAT
    Le32 handleCount;
    Le32 spareNumber;
    Le32 execMemory;
    std::array<Le32, 3> pageBuffers{};   // of start-up modes 4, 5 and 6
    std::array<Le32, 3> cacheBudgets{};  // likewise
    std::array<Le32, 2> spareLimits{};
    Flag useAllowList;
    std::array<Flag, 2> spareLoginFlags{};
    Flag multiPort;  // the netcall queue lies in spoolDir, under a semaphore
    std::array<Flag, 2> sparePortFlags{};
    Flag ownTransfers;  // TRANSFER.<nn> in place of TRANSFER.DAT
    Flag ownDoors;
    Flag ownPackers;
    std::array<Flag, 2> spareTableFlags{};
    PString<40> configDir;  // EVENT, COMMAND, LANGUAGE.DAT, IDENT.DEF, LASTCALL.DAT, the .CFG files
    PString<40> userDbDir;
    PString<40> areaDbDir;
    PString<40> systemDbDir;
    PString<40> matrixDir;  // USERNEWS and FORWARD
    PString<40> domainDir;
    PString<40> spareDbDir;
    PString<40> fileDbDir;  // FDUPE and the RA file database
    PString<40> costDir;
    PString<40> userBaseDir;  // each user's own directory is made below it
    PString<40> ripDir;
    PString<40> spoolDir;
    PString<40> receivedCopyDir;
    PString<40> sentCopyDir;
    PString<40> spareCopyDir;
    PString<40> programDir;
    PString<40> spareProgramDir;
    PString<40> logDir;
    PString<40> searchListDir;
    PString<40> portDir;        // SEMAPHOR.DAT, PORTSTAT.DAT, chat and node-message files
    PString<40> systemBaseDir;  // each system's own directory is made below it
    std::array<PString<40>, 2> spareSystemDirs{};
    PString<40> textDir;
    PString<40> displayDir;
    PString<40> scriptDir;  // also command files and window definitions
    PString<40> uploadDir;
    PString<40> downloadDir;
    PString<40> sendDir;
    PString<40> receiveDir;
    PString<40> singleSpoolDir;
    PString<40> spareSpoolDir;
    PString<40> packerSpoolDir;
    PString<40> packerErrorDir;
    PString<40> sparePackerDir;
    PString<40> tempDir;
    PString<40> batchDir;
    PString<40> spareBatchDir;
    std::array<PString<80>, 2> spareCommands{};
    PString<80> beforeAnswerCommand;
    PString<80> afterAnswerCommand;
    PString<80> beforeCallCommand;
    PString<80> afterCallCommand;
    std::array<PString<80>, 4> spareCallCommands{};
    PString<80> loginCommand;
    PString<80> spareLoginCommand;
    std::array<char, 26> driveMap{};  // the letter that each of A: to Z: has on this port
    std::array<DiskSpaceLimit, 5> diskSpace{};
    PString<40> fidoInboundDir;
    Flag consoleException;  // the console password lifts the local-console mode here; any byte but 0 sets it
    Reserved<61> reserved{};
};
VLM_LAYOUT(PortDataRec, 2839, VLM_AT(0, flagMasks), VLM_AT(16, portNumber), VLM_AT(20, handleCount),
           VLM_AT(24, spareNumber), VLM_AT(28, execMemory), VLM_AT(32, pageBuffers), VLM_AT(44, cacheBudgets),
           VLM_AT(56, spareLimits), VLM_AT(64, useAllowList), VLM_AT(65, spareLoginFlags), VLM_AT(67, multiPort),
           VLM_AT(68, sparePortFlags), VLM_AT(70, ownTransfers), VLM_AT(71, ownDoors), VLM_AT(72, ownPackers),
           VLM_AT(73, spareTableFlags), VLM_AT(75, configDir), VLM_AT(116, userDbDir), VLM_AT(157, areaDbDir),
           VLM_AT(198, systemDbDir), VLM_AT(239, matrixDir), VLM_AT(280, domainDir), VLM_AT(321, spareDbDir),
           VLM_AT(362, fileDbDir), VLM_AT(403, costDir), VLM_AT(444, userBaseDir), VLM_AT(485, ripDir),
           VLM_AT(526, spoolDir), VLM_AT(567, receivedCopyDir), VLM_AT(608, sentCopyDir), VLM_AT(649, spareCopyDir),
           VLM_AT(690, programDir), VLM_AT(731, spareProgramDir), VLM_AT(772, logDir), VLM_AT(813, searchListDir),
           VLM_AT(854, portDir), VLM_AT(895, systemBaseDir), VLM_AT(936, spareSystemDirs), VLM_AT(1018, textDir),
           VLM_AT(1059, displayDir), VLM_AT(1100, scriptDir), VLM_AT(1141, uploadDir), VLM_AT(1182, downloadDir),
           VLM_AT(1223, sendDir), VLM_AT(1264, receiveDir), VLM_AT(1305, singleSpoolDir), VLM_AT(1346, spareSpoolDir),
           VLM_AT(1387, packerSpoolDir), VLM_AT(1428, packerErrorDir), VLM_AT(1469, sparePackerDir),
           VLM_AT(1510, tempDir), VLM_AT(1551, batchDir), VLM_AT(1592, spareBatchDir), VLM_AT(1633, spareCommands),
           VLM_AT(1795, beforeAnswerCommand), VLM_AT(1876, afterAnswerCommand), VLM_AT(1957, beforeCallCommand),
           VLM_AT(2038, afterCallCommand), VLM_AT(2119, spareCallCommands), VLM_AT(2443, loginCommand),
           VLM_AT(2524, spareLoginCommand), VLM_AT(2605, driveMap), VLM_AT(2631, diskSpace),
           VLM_AT(2736, fidoInboundDir), VLM_AT(2777, consoleException));

}  // namespace vlm
