#include "session/commands/command_call.h"

#include "comm/terminal/input_error.h"
#include "foundation/lang/lang.h"
#include "foundation/records/access.h"
#include "foundation/records/area_names.h"

namespace vlm {

bool CommandCall::hasArea() const { return Area_Number(session.area()) != kNoArea; }

bool Cmd_Refuse(TextId text, std::string_view value) {
    Inp_SetError(Lang_Text(text, {value}));
    return false;
}

bool Cmd_Allowed(Session& session, const CommandRec& command, const AreaRec* area) {
    return Access_CommandAllowed(session.databases(), session.user(), command,
                                 {area, session.terminal().isLocal(), session.scripts().allowEverything});
}

}  // namespace vlm
