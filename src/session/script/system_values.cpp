#include "session/script/system_values.h"

#include <cstdint>

#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"
#include "session/script/box_script.h"
#include "session/script/variables.h"
#include "session/session.h"
#include "session/shutdown.h"

namespace vlm {
namespace {

enum class SystemValue {
    Time = 9000,
    Date,
    UserName,
    SecondsLeft,
    SecondsOnline,
    CallCost,
    InputLine,
    LastKey,
    ScrollLock,
    Now,
    AreasByNumber,
    Ended,
    Redraw,
    WindowCache,
    Menu,
    LoggedOff,
    ScriptFlag,
    TimeFrozen,
    MarkedFiles,
    MarkedMessages,
    AllowEverything,
    InCommandFile,
    FindResult,
};

constexpr int kFirstColor = 9100;
constexpr int kLastColor = 9133;

std::uint8_t* ColorOf(Terminal& terminal, int number) {
    return number >= kFirstColor && number <= kLastColor ? &terminal.settings().colors.at(number - kFirstColor)
                                                         : nullptr;
}

Flag* SessionFlagOf(SessionRec& record, SystemValue value) {
    switch (value) {
        case SystemValue::AreasByNumber:
            return &record.areasByNumber;
        case SystemValue::LoggedOff:
            return &record.loggedOff;
        case SystemValue::ScriptFlag:
            return &record.scriptFlag;
        case SystemValue::TimeFrozen:
            return &record.timeFrozen;
        case SystemValue::InCommandFile:
            return &record.inCommandFile;
        default:
            return nullptr;
    }
}

// What the caller typed and the names of files and menus stay texts, even of digits.
bool HoldsText(SystemValue value) {
    return value == SystemValue::UserName || value == SystemValue::InputLine || value == SystemValue::LastKey ||
           value == SystemValue::WindowCache || value == SystemValue::Menu;
}

std::optional<std::string> SystemValueText(BoxScript& run, int number) {
    Session& session = run.session;
    Terminal& terminal = session.terminal();
    const auto value = static_cast<SystemValue>(number);
    if (const std::uint8_t* color = ColorOf(terminal, number)) return std::to_string(*color);
    if (const Flag* flag = SessionFlagOf(session.record(), value)) return Str_BoolText(*flag);

    switch (value) {
        case SystemValue::Time:
            return Date_NowTimeText();
        case SystemValue::Date:
            return Date_TodayText();
        case SystemValue::UserName:
            return session.record().openedAs.str();
        case SystemValue::SecondsLeft:
            return std::to_string(session.SecsLeft());
        case SystemValue::SecondsOnline:
            return std::to_string(User_OnlineSecs(session));
        case SystemValue::CallCost:
            return Str_FixedToText(session.SessionCost());
        case SystemValue::InputLine:
            return terminal.inputLine();
        case SystemValue::LastKey:
            return std::string(1, static_cast<char>(terminal.lastKey()));
        case SystemValue::ScrollLock:
            return Str_BoolText(ScrollLockOn());
        case SystemValue::Now:
            return std::to_string(Date_Now());
        case SystemValue::Ended:
            return Str_BoolText(!terminal.Online());
        case SystemValue::Redraw:
            return Str_BoolText(terminal.screenCleared());
        case SystemValue::WindowCache:
            return session.scripts().lastWindowCache;
        case SystemValue::Menu:
            return session.currentMenu();
        case SystemValue::MarkedFiles:
            return std::to_string(session.marks().Total(MarkKind::AnyFile, MarkMeasure::Count));
        case SystemValue::MarkedMessages:
            return std::to_string(session.marks().Total(MarkKind::AnyMessage, MarkMeasure::Count));
        case SystemValue::AllowEverything:
            return Str_BoolText(session.scripts().allowEverything);
        case SystemValue::FindResult:
            return std::to_string(run.fileSearch.dosResult);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<ScriptValue> Script_GetSystemValue(BoxScript& run, int number) {
    const std::optional<std::string> text = SystemValueText(run, number);
    if (!text) return std::nullopt;
    return HoldsText(static_cast<SystemValue>(number)) ? ScriptValue(*text) : Script_ValueOfFieldText(*text);
}

bool Script_SetSystemValue(BoxScript& run, int number, std::string_view text) {
    Session& session = run.session;
    Terminal& terminal = session.terminal();
    const auto value = static_cast<SystemValue>(number);
    if (std::uint8_t* color = ColorOf(terminal, number)) {
        const std::int32_t wanted = Str_TextToLong(text);
        if (Script_CheckRange(run, wanted, 0, UINT8_MAX)) *color = static_cast<std::uint8_t>(wanted);
        return true;
    }
    if (Flag* flag = SessionFlagOf(session.record(), value)) {
        *flag = Str_IsTrue(text);
        return true;
    }

    switch (value) {
        case SystemValue::InputLine:
            terminal.SetInputLine(text);
            return true;
        case SystemValue::LastKey:
            terminal.SetLastKey(text.empty() ? kKeyNone : static_cast<KeyCode>(text.front()));
            return true;
        case SystemValue::Ended:
            Str_IsTrue(text) || Box_StopRequested() ? terminal.EndSession() : terminal.ContinueSession();
            run.CheckLine();
            return true;
        case SystemValue::Redraw:
            terminal.SetScreenCleared(Str_IsTrue(text));
            return true;
        case SystemValue::Menu:
            session.record().menu = text;
            return true;
        case SystemValue::AllowEverything:
            session.scripts().allowEverything = Str_IsTrue(text);
            return true;
        default:
            return false;
    }
}

}  // namespace vlm
