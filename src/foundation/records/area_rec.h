#pragma once

#include <array>

#include "foundation/isam/types.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class AreaType : Byte { Menu, NativeFiles, FilesBbs, ZConnect, Hudson, Squish, Jam, FidoMsg, RaFiles };

enum class AreaVisibility : Byte { Ever, Never, Access };

enum class DupeCheck : Byte { None, Global, Local };

enum class AccountKind : Byte {
    NoAccount,
    GlobalRatioAccount,
    UserVolumeCash,
    LocalEntryAccount,
    LocalRatioAccount,
    LocalVolumeCash,
    LocalEntryCash,
    LocalCugRatio
};

// The numbers of the areas that are not in the database under them.
inline constexpr int kPrivateMailArea = -1;
inline constexpr int kNetmailArea = -2;
inline constexpr int kNoArea = -4;

// What one direction of transfer costs in an area.
struct AreaTariff {
    AccountKind kind{};
    Flag negate;
    Byte units = 0;
    Le32 amount;
    Le32 rate;
};
VLM_LAYOUT(AreaTariff, 11, VLM_AT(0, kind), VLM_AT(1, negate), VLM_AT(2, units), VLM_AT(3, amount), VLM_AT(7, rate));

// A message area, a file area or a menu node: a record of the AREAS database or of the template file
// AREAS.STD. No program reads the spare fields; scripts may.
struct AreaRec {
    static constexpr DbFileId kFile = DbFileId::AreaTemplate;
    static const FieldTable& Fields();

    IsamRecHead head;
    Le32 forwardRow;  // in the FORWARD matrix; 0: none
    Le32 newsColumn;  // in the USERNEWS matrix
    Le32 created;
    Le32 changed;  // in the area or below it
    AccessMasks masks{};
    Le32 spareNumber;
    PString<64> name;   // key 1: "/NET/FIDO"
    PString<8> number;  // key 2: two digits for each level, "01020000"
    PString<64> title;
    PString<80> dir;  // Squish and JAM: the base name of the files; read it through Area_Dir
    PString<1> drive;
    Le32 dirCounter;  // what made the directory's name unique
    Le32 baseNumber;  // in the RA file database or the Hudson base
    PString<60> description;
    Reserved<101> reservedA{};
    Le32 writeLevel;
    Le32 readLevel;
    Le32 seeLevel;
    Le32 extraLevel;
    Le32 maxMessageSize;
    Le32 akaNumber;
    Le32 maxEntries;
    Le32 maxAgeDays;
    Le32 dropBeyondMax;
    Le32 minEntries;
    Flag ownAccount;
    Flag onCdRom;
    Flag listedByNumber;
    Flag listedByName;
    AreaType type{};
    AreaVisibility visibility{};
    AreaVisibility secondVisibility{};
    Flag systemsMayAdd;
    Flag systemsMayRemove;
    Flag neverHeld;
    Flag spareNetFlag;
    Flag passThrough;  // keeps no directory of its own
    Flag neverExpire;
    Flag spareExpiryFlag;
    Flag inFileLists;
    Flag needsRealName;
    Flag ownEntriesReadable;
    Flag requestsAllowed;
    PString<8> spareArea;
    PString<8> accountArea;  // whose account it shares; 0: its own
    PString<8> uploadArea;
    PString<8> overflowArea;
    Le32 spareExpiryNumber;
    Le32 maxDaysUnused;
    Le32 maxFileAgeDays;
    Le32 spareFileNumber;
    Le32 minAge;  // years
    PString<10> password;
    PString<10> sparePassword;
    PString<40> firstOwner;
    PString<40> secondOwner;
    Flag runCheck;
    Flag runBanner;
    Flag runVirusScan;
    Flag noTimeCharge;
    Flag filesInNews;
    Flag unlisted;
    std::array<Flag, 2> spareFileFlags{};
    DupeCheck dupeCheck{};
    AreaTariff download;
    AreaTariff upload;
    Le32 spareTariffNumber;
    Flag spareTariffFlag;
    Byte activeMark = 0;  // the database layer's flag
    Le32 cdNumber;
    Flag cdActive;  // while it is not, the area is locked
    Flag cdExempt;
    Reserved<121> reservedB{};
};
VLM_LAYOUT(AreaRec, 815, VLM_AT(0, head), VLM_AT(5, forwardRow), VLM_AT(9, newsColumn), VLM_AT(13, created),
           VLM_AT(17, changed), VLM_AT(21, masks), VLM_AT(37, spareNumber), VLM_AT(41, name), VLM_AT(106, number),
           VLM_AT(115, title), VLM_AT(180, dir), VLM_AT(261, drive), VLM_AT(263, dirCounter), VLM_AT(267, baseNumber),
           VLM_AT(271, description), VLM_AT(433, writeLevel), VLM_AT(437, readLevel), VLM_AT(441, seeLevel),
           VLM_AT(445, extraLevel), VLM_AT(449, maxMessageSize), VLM_AT(453, akaNumber), VLM_AT(457, maxEntries),
           VLM_AT(461, maxAgeDays), VLM_AT(465, dropBeyondMax), VLM_AT(469, minEntries), VLM_AT(473, ownAccount),
           VLM_AT(474, onCdRom), VLM_AT(475, listedByNumber), VLM_AT(476, listedByName), VLM_AT(477, type),
           VLM_AT(478, visibility), VLM_AT(479, secondVisibility), VLM_AT(480, systemsMayAdd),
           VLM_AT(481, systemsMayRemove), VLM_AT(482, neverHeld), VLM_AT(483, spareNetFlag), VLM_AT(484, passThrough),
           VLM_AT(485, neverExpire), VLM_AT(486, spareExpiryFlag), VLM_AT(487, inFileLists), VLM_AT(488, needsRealName),
           VLM_AT(489, ownEntriesReadable), VLM_AT(490, requestsAllowed), VLM_AT(491, spareArea),
           VLM_AT(500, accountArea), VLM_AT(509, uploadArea), VLM_AT(518, overflowArea), VLM_AT(527, spareExpiryNumber),
           VLM_AT(531, maxDaysUnused), VLM_AT(535, maxFileAgeDays), VLM_AT(539, spareFileNumber), VLM_AT(543, minAge),
           VLM_AT(547, password), VLM_AT(558, sparePassword), VLM_AT(569, firstOwner), VLM_AT(610, secondOwner),
           VLM_AT(651, runCheck), VLM_AT(652, runBanner), VLM_AT(653, runVirusScan), VLM_AT(654, noTimeCharge),
           VLM_AT(655, filesInNews), VLM_AT(656, unlisted), VLM_AT(657, spareFileFlags), VLM_AT(659, dupeCheck),
           VLM_AT(660, download), VLM_AT(671, upload), VLM_AT(682, spareTariffNumber), VLM_AT(686, spareTariffFlag),
           VLM_AT(687, activeMark), VLM_AT(688, cdNumber), VLM_AT(692, cdActive), VLM_AT(693, cdExempt));

}  // namespace vlm
