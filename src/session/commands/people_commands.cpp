// The commands about the other callers: chat, messages and statistics.
#include "comm/chat/channels.h"
#include "comm/chat/node_menu.h"
#include "comm/chat/node_message.h"
#include "foundation/util/numbers.h"
#include "session/commands/built_ins.h"
#include "session/stats/stats_screens.h"

namespace vlm {
namespace {

constexpr int kPromptColumn = 70;

bool NodeMenu(CommandCall& call) {
    Chat_NodeMenu(call.terminal());
    return true;
}

bool ListChannels(CommandCall& call) {
    Chat_ShowChannels(call.terminal());
    // Waits on the caller's last row, so that the list can be read before the command ends.
    call.terminal().WaitKeyPrompt(kPromptColumn, call.terminal().callerRows());
    return true;
}

bool SendNodeMessage(CommandCall& call) {
    // Starts two rows above the caller's last one, so at row 23 of 25.
    Chat_SendNodeMsg(call.terminal(), 0, {}, call.terminal().callerRows() - 2);
    return true;
}

bool TopUsers(CommandCall& call) {
    Stats_ShowTopUsers(call.terminal(), Str_TextToLong(call.params.word()), call.row());
    // word() gives an empty text when the caller typed none, so no check of the count is needed.
    return true;
}

bool LoadGraph(CommandCall& call) {
    Stats_ShowLoadGraph(call.terminal(), Str_TextToLong(call.params.word(0)), Str_TextToLong(call.params.word(1)),
                        call.row());
    return true;
}

bool LastCallers(CommandCall& call) {
    Stats_ShowLastCallers(call.terminal());
    return true;
}

bool SystemInfo(CommandCall& call) {
    Stats_ShowSystemInfo(call.terminal());
    return true;
}

}  // namespace

// Ties command numbers to the functions above. An entry without ParamRules leaves the rest of its
// line unread.
void Cmd_AddPeopleCommands(BuiltInTable& table) {
    table.Add({270}, {NodeMenu});
    table.Add({280}, {ListChannels});
    table.Add({285}, {SendNodeMessage, ParamRules{keyword::kWords, 2}});
    table.Add({310}, {TopUsers, ParamRules{keyword::kWords}});
    // Two words must be allowed here: LoadGraph reads word(0) and word(1), and with the default of
    // 1 the second would be refused.
    table.Add({320}, {LoadGraph, ParamRules{keyword::kWords, 2}});
    table.Add({330}, {LastCallers});
    // Named fields let this entry set forEveryone without giving any rules.
    table.Add({940}, {.run = SystemInfo, .forEveryone = true});
}

}  // namespace vlm
