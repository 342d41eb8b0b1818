/*
 * Builds new user, area and character set records in memory and stores nothing. Fields that are
 * not set here keep what the record type itself gives them. The board supplies the display
 * settings of a new user and the directory of a new area, and the caller still has to fill in
 * names and the like.
 */
#include "foundation/records/defaults.h"

#include <numeric>

#include "foundation/records/board.h"
#include "foundation/util/dates.h"

namespace vlm {

UserRec InitUserRec(const Board& board) {
    const Seconds now = Date_Now();
    // Midnight of the current day: at 18:05:00 the remainder is 65100 seconds, which are taken
    // off.
    const Seconds today = now - now % kSecsPerDay;

    UserRec user;
    user.display = board.globData.newUser;
    // One reading of the clock serves the three fields, so they are exactly equal in a new record.
    user.passwordSet = user.lastLogin = user.created = now;
    user.newSince = today;
    user.spareDates.fill(today);
    user.readLevel = user.writeLevel = user.userLevel = kLowestLevel;
    user.timeTable = user.ratioTable = user.costTable = user.crunchTable = 1;
    user.emulation = user.language = user.charset = user.spareSetting = 1;
    user.screenLines = 24;
    user.birthDate = "01.01.1970";
    user.active = user.sparePersonFlag = true;
    user.showDetails = user.showRealName = true;
    user.acceptsNodeMessages = user.acceptsChat = true;
    user.maySendNodeMessages = user.mayChat = user.mayWriteNetMail = true;
    user.wantsBulletins = user.wantsMailCheck = true;
    user.areasByNumber = user.showHotKeys = user.allowBlink = true;
    return user;
}

CharsetRec InitCharsetRec() {
    CharsetRec charset;
    // Entry n holds n, so character 65 stays 65. `output` is copied from it and is just as
    // neutral.
    std::iota(charset.input.begin(), charset.input.end(), Byte{0});
    charset.output = charset.input;
    return charset;
}

AreaRec InitAreaRec(const Board& board) {
    AreaRec area;
    area.created = area.changed = Date_Now();
    // Area numbers are text, so the zeros are eight characters and not the number 0.
    area.number = area.accountArea = area.uploadArea = area.overflowArea = "00000000";
    area.drive = board.portData.areaDbDir;
    area.type = AreaType::ZConnect;
    area.writeLevel = area.readLevel = area.seeLevel = area.extraLevel = kLowestLevel;
    area.visibility = area.secondVisibility = AreaVisibility::Access;
    area.listedByNumber = area.listedByName = true;
    area.maxMessageSize = 20480;
    area.akaNumber = 1;
    area.maxEntries = 100;
    area.maxAgeDays = 30;
    area.minEntries = 20;
    area.systemsMayAdd = area.systemsMayRemove = area.requestsAllowed = true;
    area.filesInNews = true;
    area.spareExpiryFlag = area.spareFileFlags[0] = true;
    area.spareFileNumber = 1;
    // Both directions start from the same account settings, but as separate copies that can be
    // changed apart.
    area.download = area.upload = {.kind = AccountKind::GlobalRatioAccount, .units = 1};
    return area;
}

}  // namespace vlm
