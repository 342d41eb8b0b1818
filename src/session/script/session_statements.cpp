// Commands, other scripts, the log, the port's status and the colours.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "areas/posting.h"
#include "boardui/common/edit_text.h"
#include "boardui/common/pager.h"
#include "boardui/settings/user_settings.h"
#include "boardui/transfers/transfers.h"
#include "foundation/io/port_status.h"
#include "foundation/log/log.h"
#include "foundation/records/glob_data_change.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {

template <>
struct ScriptArg<CarrierCheck> {
    static CarrierCheck Read(ScriptFile& run) { return Script_ArgBool(run) ? CarrierCheck::On : CarrierCheck::Off; }
};

template <>
struct ScriptArg<LogCategory> {
    static LogCategory Read(ScriptFile& run) {
        const std::string word = Script_ArgWord(run);
        if (word == "FILE") return LogCategory::File;
        if (word == "LOGIN") return LogCategory::Login;
        if (word == "LOGOFF") return LogCategory::Logoff;
        if (word == "SYSTEM") return LogCategory::System;
        if (word == "BBS") return LogCategory::Bbs;
        if (word == "SCRIPT") return LogCategory::Script;
        return LogCategory::Error;
    }
};

namespace {

template <XferDirection kDirection>
bool Transfer(Session& session, bool namesFiles, std::string file, Byte row) {
    return Xfer_Receive(session.ui(), {kDirection, {.namesFiles = namesFiles}, std::move(file), row});
}

}  // namespace

void Script_AddSessionStatements(BoxStatements& table) {
    using std::string;
    table.Add(6500, "COMMAND", [](Session& session, const string& line, Cut<0, 255> row) {
        return session.services().ExecuteCommand(session, line, row);
    });
    table.Add(12000, "PAGEFILE", [](Terminal& terminal, const string& path) { Pager_ShowTextFile(terminal, path); });
    table.Add(12010, "EDITFILE", [](Terminal& terminal, const string& path) { return Edit_TextFile(terminal, path); });
    table.Add(13000, "ACTIVITY",
              [](Session& session, const string& text) { PortStat_SetActivity(session.board(), text); });
    table.Add(13005, "ACTIVITYTEXT", [](Session& session, TextId text, const string& parameter) {
        PortStat_SetActivityMsg(session.board(), text, parameter);
    });
    table.Add(13010, "SENDFILE", Transfer<XferDirection::Sent>);
    table.Add(13020, "RECEIVEFILE", Transfer<XferDirection::Received>);
    table.Add(13100, "RUNSCRIPT", [](Session& session, const string& name, CarrierCheck check) {
        return Script_Run(session, name, check);
    });
    table.Add(13110, "RUNBOOL", [](Session& session, const string& name, bool initial, CarrierCheck check) {
        return Script_RunBool(session, name, initial, check);
    });
    table.Add(13120, "RUNINT", [](Session& session, const string& name, std::int32_t initial, CarrierCheck check) {
        return Script_RunInt(session, name, initial, check);
    });
    table.Add(13130, "RUNSTRING", [](Session& session, const string& name, const string& argument, CarrierCheck check) {
        return Script_RunStr(session, name, argument, check);
    });
    table.Add(14000, "CHANGEPASSWORD", [](BoxScript& run, Byte row) {
        UserRec* user = Script_Need(run, run.userBuffer, script_error::kNotAvailable);
        return user != nullptr && UserCmd_ChangePassword(run.terminal(), *user, row);
    });
    table.Add(14010, "NOTIFYSYSOP", [](Session& session) {
        GlobData_Change(session.board(), [](GlobDataRec& global) { global.notice = true; });
    });
    table.Add(15200, "SENDMAIL",
              [](Session& session, const string& sender, const string& recipients, const string& subject, bool binary,
                 const string& name, const string& file) {
                  return Post_SendToList(session.databases(), {sender, recipients, subject, binary, name, file});
              });
    table.Add(15300, "LOG",
              [](const string& text, Cut<0, 5> level, LogCategory category) { Log_Write(text, level, category); });
    table.Add(17000, "SAVEUSERCOLORS", Session_SaveUserColors);
    table.Add(17010, "LOADUSERCOLORS", Session_UserColorsToTerminal);
    table.Add(17020, "LOADBOXCOLORS", Session_BoxColorsToTerminal);
    table.Add(17030, "SAVEBOXCOLORS", Session_SaveBoxColors);
}

}  // namespace vlm
