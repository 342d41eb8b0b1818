#pragma once

#include <array>

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// An account: a record of the USER database or of the template file USER.STD. Money is counted in 1/10000.
// No program reads the spare fields; scripts may.
struct UserRec {
    static constexpr DbFileId kFile = DbFileId::UserTemplate;
    static const FieldTable& Fields();

    IsamRecHead head;
    Le32 newsRow;  // in the USERNEWS matrix; 0: none
    Le32 spareNumber;
    std::array<Flag, 3> spareFlags{};
    LeU32 passwordCheck;  // User_PasswordValue; 0: no password
    Le32 passwordSet;
    AccessMasks readMasks{};
    AccessMasks writeMasks{};
    AccessMasks commandMasks{};
    NewUserBlock display;
    PString<40> name;    // key 1
    PString<80> dir;     // read it through User_Dir
    PString<80> domain;  // empty: the board's first
    PString<100> redirect;
    Le32 readLevel;
    Le32 writeLevel;
    Le32 userLevel;    // for commands and doors
    Le32 timeTable;    // a record of USR_TIME.DAT
    Le32 ratioTable;   // of USR_RATI.DAT
    Le32 costTable;    // of USR_COST.DAT
    Le32 crunchTable;  // of USR_CRUN.DAT
    Le32 bytesUploaded;
    Le32 bytesDownloaded;
    Le32 credit;
    Le32 creditLimit;
    Le32 newSince;  // later entries count as new
    Le32 lastLogin;
    Le32 created;
    Le32 minutesToday;
    Le32 packer;    // 0: ask
    Le32 protocol;  // 0: ask
    Le32 emulation;
    Le32 language;
    Le32 charset;
    Le32 screenLines;
    Le32 spareSetting;
    PString<35> realName;  // key 2
    PString<30> street;
    PString<10> postalCode;
    PString<30> city;
    PString<30> country;
    PString<60> organisation;
    PString<30> phone;
    PString<30> workPhone;
    PString<30> fax;
    PString<30> dataPhone;
    std::array<PString<30>, 2> spareAddressTexts{};
    PString<10> birthDate;  // DD.MM.YYYY
    Flag sparePersonFlag;
    LeU16 spareMask;
    PString<60> freeText;
    PString<60> spareText;
    Le32 uploads;
    Le32 downloads;
    Le32 bytesToday;  // what the daily limits count
    Le32 totalMinutes;
    Le32 calls;
    Le32 messagesWritten;
    Le32 connectSpeed;    // of the last call
    Le32 bestUploadRate;  // characters per second
    Le32 bestDownloadRate;
    LeU16 spareWord;
    Flag active;
    Flag applicant;
    Flag hidden;
    Flag spareStatusFlag;
    Flag sysop;
    Flag showDetails;
    Flag acceptsNodeMessages;
    Flag acceptsChat;
    Flag maySendNodeMessages;
    Flag mayChat;
    Flag wantsBulletins;  // the caller's switch; scripts act on it
    Flag sparePreference;
    Flag showRealName;
    Flag showPhone;
    Flag showPostalAddress;
    Flag mayWriteNetMail;
    Flag expertMenus;     // the caller's switch; scripts act on it
    Flag wantsMailCheck;  // likewise
    Flag areasByNumber;
    Flag showHotKeys;
    Flag spareDisplayFlag;
    Flag scrollText;
    Flag allowBlink;
    Flag spareTerminalFlag;
    std::array<PString<20>, 2> spareBankTexts{};
    PString<40> spareBankName;
    Le32 transferCharges;
    Le32 timeCharges;
    Le32 loginCharges;
    Le32 otherCharges;
    Le32 spareAmount;  // the session notes its value at log-in
    std::array<Le32, 2> spareDates{};
    Le32 accountUsed;
    Le32 accountBalance;  // the amount granted; bookings add to it
    Flag accountOn;
    std::array<Flag, 2> spareAccountFlags{};
    Flag accountSubtractsUsed;
    Le32 accountCosts;
    Byte activeMark = 0;  // the database layer's flag
    Flag noPrivacyMask;
    Reserved<122> reserved{};
};
VLM_LAYOUT(UserRec, 1452, VLM_AT(0, head), VLM_AT(5, newsRow), VLM_AT(9, spareNumber), VLM_AT(13, spareFlags),
           VLM_AT(16, passwordCheck), VLM_AT(20, passwordSet), VLM_AT(24, readMasks), VLM_AT(40, writeMasks),
           VLM_AT(56, commandMasks), VLM_AT(72, display), VLM_AT(224, name), VLM_AT(265, dir), VLM_AT(346, domain),
           VLM_AT(427, redirect), VLM_AT(528, readLevel), VLM_AT(532, writeLevel), VLM_AT(536, userLevel),
           VLM_AT(540, timeTable), VLM_AT(544, ratioTable), VLM_AT(548, costTable), VLM_AT(552, crunchTable),
           VLM_AT(556, bytesUploaded), VLM_AT(560, bytesDownloaded), VLM_AT(564, credit), VLM_AT(568, creditLimit),
           VLM_AT(572, newSince), VLM_AT(576, lastLogin), VLM_AT(580, created), VLM_AT(584, minutesToday),
           VLM_AT(588, packer), VLM_AT(592, protocol), VLM_AT(596, emulation), VLM_AT(600, language),
           VLM_AT(604, charset), VLM_AT(608, screenLines), VLM_AT(612, spareSetting), VLM_AT(616, realName),
           VLM_AT(652, street), VLM_AT(683, postalCode), VLM_AT(694, city), VLM_AT(725, country),
           VLM_AT(756, organisation), VLM_AT(817, phone), VLM_AT(848, workPhone), VLM_AT(879, fax),
           VLM_AT(910, dataPhone), VLM_AT(941, spareAddressTexts), VLM_AT(1003, birthDate),
           VLM_AT(1014, sparePersonFlag), VLM_AT(1015, spareMask), VLM_AT(1017, freeText), VLM_AT(1078, spareText),
           VLM_AT(1139, uploads), VLM_AT(1143, downloads), VLM_AT(1147, bytesToday), VLM_AT(1151, totalMinutes),
           VLM_AT(1155, calls), VLM_AT(1159, messagesWritten), VLM_AT(1163, connectSpeed), VLM_AT(1167, bestUploadRate),
           VLM_AT(1171, bestDownloadRate), VLM_AT(1175, spareWord), VLM_AT(1177, active), VLM_AT(1178, applicant),
           VLM_AT(1179, hidden), VLM_AT(1180, spareStatusFlag), VLM_AT(1181, sysop), VLM_AT(1182, showDetails),
           VLM_AT(1183, acceptsNodeMessages), VLM_AT(1184, acceptsChat), VLM_AT(1185, maySendNodeMessages),
           VLM_AT(1186, mayChat), VLM_AT(1187, wantsBulletins), VLM_AT(1188, sparePreference),
           VLM_AT(1189, showRealName), VLM_AT(1190, showPhone), VLM_AT(1191, showPostalAddress),
           VLM_AT(1192, mayWriteNetMail), VLM_AT(1193, expertMenus), VLM_AT(1194, wantsMailCheck),
           VLM_AT(1195, areasByNumber), VLM_AT(1196, showHotKeys), VLM_AT(1197, spareDisplayFlag),
           VLM_AT(1198, scrollText), VLM_AT(1199, allowBlink), VLM_AT(1200, spareTerminalFlag),
           VLM_AT(1201, spareBankTexts), VLM_AT(1243, spareBankName), VLM_AT(1284, transferCharges),
           VLM_AT(1288, timeCharges), VLM_AT(1292, loginCharges), VLM_AT(1296, otherCharges), VLM_AT(1300, spareAmount),
           VLM_AT(1304, spareDates), VLM_AT(1312, accountUsed), VLM_AT(1316, accountBalance), VLM_AT(1320, accountOn),
           VLM_AT(1321, spareAccountFlags), VLM_AT(1323, accountSubtractsUsed), VLM_AT(1324, accountCosts),
           VLM_AT(1328, activeMark), VLM_AT(1329, noPrivacyMask));

}  // namespace vlm
