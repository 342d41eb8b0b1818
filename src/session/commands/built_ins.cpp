#include "session/commands/built_ins.h"

namespace vlm {

const BuiltInTable& Cmd_BuiltIns() {
    static const BuiltInTable kTable = [] {
        BuiltInTable table;
        Cmd_AddAreaCommands(table);
        Cmd_AddEntryCommands(table);
        Cmd_AddPeopleCommands(table);
        Cmd_AddSearchCommands(table);
        Cmd_AddSessionCommands(table);
        return table;
    }();
    return kTable;
}

}  // namespace vlm
