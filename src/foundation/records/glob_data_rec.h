/*
 * Lays out the board's global record byte for byte as the data file holds it, and ties it to that
 * file and to its field table. Declaration order is storage order, so moving, inserting or
 * resizing a member shifts the data that follows it. kFile names the file for code that handles
 * records by type, while Fields() gives the description of the members. The offsets listed after
 * the struct repeat the layout as numbers and must change together with it.
 */
#pragma once

#include <array>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// The values are stored in the record as one byte, so their order is part of the file format: None
// is 0, Dos 1 and NetWare 2, the same numbers as in the field table's choices.
enum class ShareMode : Byte { None, Dos, NetWare };

// The settings and counters of the whole board: record 1 of GLOBDATA.DAT. No program reads the spare
// fields; scripts may.
struct GlobDataRec {
    static constexpr DbFileId kFile = DbFileId::GlobData;
    static const FieldTable& Fields();

    // A PString takes one byte more than its capacity. This one fills bytes 0 to 20, boxName
    // therefore starts at 21, and its 64 + 1 bytes put domains at 86.
    PString<20> spareName;
    PString<64> boxName;
    PString<80> domains;  // blank-separated; the first is the default
    PString<60> fidoOrigin;
    PString<30> spareAddress;
    PString<80> location;
    PString<80> sysopName;  // the operator
    PString<40> sysopAlias;
    PString<30> phonePrefix;
    std::array<Le32, 4> spareNumbers{};
    Le32 screenSaverMinutes;  // 0: off
    Le32 defaultLanguage;
    ShareMode shareMode{};
    Flag summerTime;
    // Sits at the odd offset 519, right after two single bytes, so the layout depends on there
    // being no alignment padding. The field table allows -12 to 14, so the value must be read as
    // signed.
    Le32 timeZone;  // hours
    Flag admitApplicants;
    Flag spareApplicantFlag;
    Le32 spareApplicantNumber;
    Le32 mailerLogLevel;
    Le32 spoolLogLevel;
    Le32 boxLogLevel;
    std::array<Le32, 4> spareLogLevels{};
    Flag mailerLogPerPort;
    Flag spoolLogPerPort;
    Flag boxLogPerPort;
    std::array<Flag, 2> spareLogFlags{};
    Flag crunchLogPerPort;  // CRUNCH.<nn>
    Flag dovozuLogPerPort;  // DOVOZU.<nn>
    std::array<Flag, 7> spareLogOptions{};
    Le32 spareLogNumber;
    PString<20> setupPassword;
    PString<20> consolePassword;
    Flag checkGuestName;
    Flag splitRealName;
    Flag hideSysopsInStats;
    std::array<Flag, 2> spareStatFlags{};
    Flag refuseSecondLogin;
    std::array<Flag, 3> spareLoginFlags{};
    Flag callerMayEndChat;
    Flag askPageReason;
    // A single byte, unlike the other limits here, so it cannot hold more than 255; widening it
    // would move the fields behind it.
    Byte maxPages = 0;
    Flag spareFileFlag;
    Flag dupeIgnoresExtension;
    Flag bookWithoutLog;
    Flag storeFileCrc;
    Flag spareUploadFlag;
    Flag refundUploadTime;
    std::array<Le32, 4> spareLimits{};
    Le32 maxPasswordTries;
    Le32 minPasswordLength;
    Le32 loginTimeout;
    Le32 remoteTimeout;
    Le32 localTimeout;
    Le32 markVolumeLimit;
    Le32 markCountLimit;
    PString<64> netmailArea;  // "/OFF": no Fido mail
    Le32 spareCounter;
    Le32 totalCalls;
    Le32 callsToday;
    Le32 clearedAtLogoff;
    Le32 lastCallSpeed;
    Le32 lastCallTime;
    PString<40> lastCaller;
    Le32 lastCallSeconds;
    // Takes 152 bytes, from 813 to 964. A change to the size of NewUserBlock would move the times
    // and all that follows them in this record.
    NewUserBlock newUser;
    // Each of the four WeekTimes takes 28 bytes: this one starts at 965 and chatEnd at 993.
    WeekTimes chatStart{};
    WeekTimes chatEnd{};
    WeekTimes downloadStart{};
    WeekTimes downloadEnd{};
    Flag spareDownloadFlag;
    PString<20> spareDownloadText;
    Le32 areaPathLength;  // 0: area directories are named by number
    PString<20> guestName;
    Flag hidePassThrough;
    Flag localConsoleOnly;  // any byte but 0 sets it, as it does the two below
    Flag notice;            // set by scripts, shown by the waiting console
    Flag skipFileIdDiz;
    // Fills the record up to its full size: skipFileIdDiz ends at byte 1127, and 1128 + 103 =
    // 1231. A new one-byte flag placed before it would have to shrink it to 102 to keep that size.
    Reserved<103> reserved{};
};
VLM_LAYOUT(GlobDataRec, 1231, VLM_AT(0, spareName), VLM_AT(21, boxName), VLM_AT(86, domains), VLM_AT(167, fidoOrigin),
           VLM_AT(228, spareAddress), VLM_AT(259, location), VLM_AT(340, sysopName), VLM_AT(421, sysopAlias),
           VLM_AT(462, phonePrefix), VLM_AT(493, spareNumbers), VLM_AT(509, screenSaverMinutes),
           VLM_AT(513, defaultLanguage), VLM_AT(517, shareMode), VLM_AT(518, summerTime), VLM_AT(519, timeZone),
           VLM_AT(523, admitApplicants), VLM_AT(524, spareApplicantFlag), VLM_AT(525, spareApplicantNumber),
           VLM_AT(529, mailerLogLevel), VLM_AT(533, spoolLogLevel), VLM_AT(537, boxLogLevel),
           VLM_AT(541, spareLogLevels), VLM_AT(557, mailerLogPerPort), VLM_AT(558, spoolLogPerPort),
           VLM_AT(559, boxLogPerPort), VLM_AT(560, spareLogFlags), VLM_AT(562, crunchLogPerPort),
           VLM_AT(563, dovozuLogPerPort), VLM_AT(564, spareLogOptions), VLM_AT(571, spareLogNumber),
           VLM_AT(575, setupPassword), VLM_AT(596, consolePassword), VLM_AT(617, checkGuestName),
           VLM_AT(618, splitRealName), VLM_AT(619, hideSysopsInStats), VLM_AT(620, spareStatFlags),
           VLM_AT(622, refuseSecondLogin), VLM_AT(623, spareLoginFlags), VLM_AT(626, callerMayEndChat),
           VLM_AT(627, askPageReason), VLM_AT(628, maxPages), VLM_AT(629, spareFileFlag),
           VLM_AT(630, dupeIgnoresExtension), VLM_AT(631, bookWithoutLog), VLM_AT(632, storeFileCrc),
           VLM_AT(633, spareUploadFlag), VLM_AT(634, refundUploadTime), VLM_AT(635, spareLimits),
           VLM_AT(651, maxPasswordTries), VLM_AT(655, minPasswordLength), VLM_AT(659, loginTimeout),
           VLM_AT(663, remoteTimeout), VLM_AT(667, localTimeout), VLM_AT(671, markVolumeLimit),
           VLM_AT(675, markCountLimit), VLM_AT(679, netmailArea), VLM_AT(744, spareCounter), VLM_AT(748, totalCalls),
           VLM_AT(752, callsToday), VLM_AT(756, clearedAtLogoff), VLM_AT(760, lastCallSpeed), VLM_AT(764, lastCallTime),
           VLM_AT(768, lastCaller), VLM_AT(809, lastCallSeconds), VLM_AT(813, newUser), VLM_AT(965, chatStart),
           VLM_AT(993, chatEnd), VLM_AT(1021, downloadStart), VLM_AT(1049, downloadEnd),
           VLM_AT(1077, spareDownloadFlag), VLM_AT(1078, spareDownloadText), VLM_AT(1099, areaPathLength),
           VLM_AT(1103, guestName), VLM_AT(1124, hidePassThrough), VLM_AT(1125, localConsoleOnly), VLM_AT(1126, notice),
           VLM_AT(1127, skipFileIdDiz));

}  // namespace vlm
