#include "session/script/box_script.h"

#include "areas/area_base.h"
#include "boardui/windows/menu_win.h"
#include "platform/clock.h"
#include "session/script/errors.h"
#include "session/session.h"
#include "session/shutdown.h"

namespace vlm {
namespace {

struct CodeRange {
    StatementCode first;
    StatementCode last;

    bool Holds(StatementCode code) const { return code >= first && code <= last; }
};

// A code without a statement does nothing in these ranges, once the object they work on is there.
constexpr CodeRange kWindowCodes{1010, 1200};
constexpr CodeRange kItemPlaceCodes{1063, 1110};  // these still read two numbers
constexpr CodeRange kAreaCodes{11010, 11560};
constexpr CodeRange kRipCodes{16000, 16380};

}  // namespace

const BoxStatements& Script_BoxStatements() {
    static const auto statements = [] {
        BoxStatements table;
        Script_AddTerminalStatements(table);
        Script_AddFileStatements(table);
        Script_AddSessionStatements(table);
        Script_AddRecordStatements(table);
        Script_AddForwardStatements(table);
        Script_AddAreaStatements(table);
        Script_AddWindowStatements(table);
        Script_AddRipStatements(table);
        return table;
    }();
    return statements;
}

BoxScript::BoxScript(Session& owner, const ScriptVocabulary& words, CarrierCheck check)
    : ScriptFile(words), session(owner), carrierCheck_(check) {}

BoxScript::~BoxScript() {
    if (openedForwarding) session.scripts().forwarding.reset();
}

Terminal& BoxScript::terminal() const { return session.terminal(); }

bool BoxScript::LineUp() {
    // A script that only calculates waits nowhere, and the line's state and the signals come in only by the pump.
    platform::PumpIfDue();
    if (carrierCheck_ == CarrierCheck::On) return terminal().Online();
    // Without the check a run goes on after the caller has gone, to book his call. When the box is told to stop, it
    // has a few seconds for that, so that one that only calculates cannot keep the box from ending.
    return !Box_StopOverdue();
}

ScriptValue BoxScript::RunStatement(StatementCode code) {
    if (const auto* statement = Script_BoxStatements().Find(code)) {
        ScriptValue result = statement->Call(*this);
        CheckLine();
        return result;
    }
    if (kWindowCodes.Holds(code)) {
        if (Script_Need(*this, window, script_error::kNoWindow) != nullptr && kItemPlaceCodes.Holds(code)) {
            Script_ArgInt(*this);
            Script_ArgInt(*this);
        }
    } else if (kAreaCodes.Holds(code)) {
        Script_Need(*this, openArea, script_error::kNoArea);
    } else if (!kRipCodes.Holds(code)) {
        return ScriptFile::RunStatement(code);
    }
    return {};
}

}  // namespace vlm
