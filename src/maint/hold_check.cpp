#include "maint/hold_check.h"

#include <string>

#include "areas/hold_maps.h"
#include "areas/posting.h"
#include "foundation/io/dos_files.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/name_pattern.h"
#include "foundation/util/dates.h"

namespace vlm {
namespace {

constexpr auto kCheckingText = TextId{31009};
constexpr auto kBeforeSystemText = TextId{31012};
constexpr auto kOverLimitText = TextId{31015};

bool IsOverLimit(const Board& board, const SystemRec& system) {
    return (system.holdAboveBytes > 0 && Dos_FilesSize(Sys_Dir(board, system) + "?P0*.*") >= system.holdAboveBytes) ||
           (system.holdAfterDays > 0 && Date_DaysBetween(system.lastNetcall, Date_Now()) >= system.holdAfterDays);
}

// The hold stands whether or not the notice can be written.
void Notify(Databases& databases, const std::string& recipient, const std::string& subject, const char* textName) {
    static_cast<void>(Post_SendToList(databases, {.senderName = "SYSOP",
                                                  .recipients = recipient,
                                                  .subject = subject,
                                                  .dataFile = databases.board.portData.textDir.str() + textName}));
}

}  // namespace

void CheckHold(Databases& databases, ForwardDb& forward) {
    Log_ShowLine(Lang_SysText(kCheckingText));
    const DbUse users(databases.users);
    if (!users) return;

    Pattern_ForEach(*databases.systems, SystemDb::kByShortName, "*", [&](const SystemRec& system) {
        if (!system.forwards || system.held || !IsOverLimit(databases.board, system)) return;
        Log_Write(Lang_SysText(kBeforeSystemText) + system.shortName.str() + Lang_SysText(kOverLimitText), 0,
                  LogCategory::Crunch);
        if (!MapsHoldOn(system, *databases.areas, *databases.systems, forward)) return;
        Notify(databases, Sys_SysopAddress(databases.board, system), "MAPS: HOLD ON", "YOUHOLD.MAP");
        Notify(databases, "SYSOP", "MAPS: HOLD ON for: " + system.netName.str(), "SYSHOLD.MAP");
    });
}

}  // namespace vlm
