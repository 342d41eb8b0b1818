// The settings that are on or off.
#include <algorithm>
#include <array>

#include "boardui/common/dialog.h"
#include "boardui/context.h"
#include "boardui/settings/user_settings.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"

namespace vlm {
namespace {

constexpr auto kSwitchedOff = TextId{20006};
constexpr auto kSwitchedOn = TextId{20007};
constexpr auto kActivity = TextId{24924};

enum class Sense : bool { Plain, Inverted };

struct Switch {
    std::int32_t id;
    TextId question;
    Flag UserRec::*field;
    Sense sense = Sense::Plain;
    std::optional<PortCommand> portFlag{};  // set for "no"
};

constexpr std::array<Switch, 15> kSwitches{{
    {440, TextId{24400}, &UserRec::hidden, Sense::Inverted, PortCommand::Hidden},
    {460, TextId{24401}, &UserRec::acceptsChat, Sense::Plain, PortCommand::RefuseChat},
    {470, TextId{24402}, &UserRec::acceptsNodeMessages, Sense::Plain, PortCommand::RefuseMessages},
    {530, TextId{24403}, &UserRec::showDetails},
    {580, TextId{24404}, &UserRec::showHotKeys},
    {600, TextId{24405}, &UserRec::wantsMailCheck},
    {610, TextId{24406}, &UserRec::allowBlink},
    {620, TextId{24407}, &UserRec::wantsBulletins},
    {970, TextId{24439}, &UserRec::showRealName},
    {980, TextId{24440}, &UserRec::showPhone},
    {990, TextId{24441}, &UserRec::showPostalAddress},
    {1000, TextId{24442}, &UserRec::expertMenus},
    {1010, TextId{24443}, &UserRec::scrollText, Sense::Inverted},
    {1020, TextId{24444}, &UserRec::allowBlink, Sense::Inverted},
    {1070, TextId{24446}, &UserRec::noPrivacyMask},
}};

const Switch* FindSwitch(std::int32_t id) {
    const auto* found = std::ranges::find(kSwitches, id, &Switch::id);
    return found == kSwitches.end() ? nullptr : found;
}

}  // namespace

TextId UserCmd_FlagText(std::int32_t id) {
    const Switch* setting = FindSwitch(id);
    return setting ? setting->question : TextId{};
}

bool UserCmd_SetFlag(UiContext& ui, std::int32_t id, std::optional<bool> on, int row) {
    const Switch* setting = FindSwitch(id);
    if (setting == nullptr) return false;
    Terminal& terminal = ui.terminal;
    PortStat_SetActivityMsg(ui.board, kActivity);
    if (!on && row > 0) on = Dialog_AskYesNo(terminal, setting->question, {}, Answer::Cancel, row);
    if (!on) return false;

    const bool stored = *on == (setting->sense == Sense::Plain);
    if (!User_ChangeOwn(ui, [&](UserRec& user) { user.*setting->field = stored; })) return false;
    if (setting->portFlag) PortStat_Set(ui.board, kOwnPort, *setting->portFlag, {}, !*on);
    if (setting->field == &UserRec::allowBlink) terminal.settings().noBlink = !stored;
    if (setting->field == &UserRec::noPrivacyMask) terminal.SetLocalMask(!stored);
    Dialog_ShowResult(terminal, Lang_Text(setting->question, Log_Group(Lang_Text(*on ? kSwitchedOn : kSwitchedOff))),
                      row);
    return true;
}

}  // namespace vlm
