#include "session/commands/command_list.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "comm/modem/line_port.h"
#include "foundation/lang/lang.h"
#include "foundation/records/access.h"
#include "foundation/records/databases.h"
#include "foundation/util/strings.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kTitle = TextId{24581};
constexpr int kCellWidth = 16;
constexpr int kCellsPerRow = 5;
constexpr int kPromptColumn = 70;

// The access test moves the database's cursor, so all commands are read first.
std::vector<CommandRec> ListedCommands(Session& session) {
    CommandDb& db = *session.databases().commands;
    std::vector<CommandRec> commands;
    for (auto command = CmdDb_Search(db, ""); command; command = db.Rec_Next()) commands.push_back(*command);

    const CommandSetting setting{&session.area(), session.line().isLocal(), session.scripts().allowEverything};
    std::erase_if(commands, [&](const CommandRec& command) {
        return command.hidden || (command.language != 0 && command.language != session.user().language) ||
               !Access_CommandAllowed(session.databases(), session.user(), command, setting);
    });
    return commands;
}

// The shortest abbreviation is emphasised.
void ShowCell(Terminal& terminal, int cell, int row, const CommandRec& command) {
    const std::string word = Str_Left(command.word, kCellWidth - 1);
    const std::string needed = Str_Left(word, command.minLength);
    terminal.UseColors(ColorRole::Emphasis, ColorRole::NormalBack);
    if (cell == 0) {
        terminal.WriteLineAt(1, row, needed);
    } else {
        terminal.WriteAt(1 + cell * kCellWidth, row, needed);
    }
    terminal.UseColors(ColorRole::Normal);
    terminal.Write(word.substr(needed.size()));
}

void WaitForKey(Terminal& terminal) {
    const int row = terminal.callerRows();
    terminal.ShowMessage(MessageKind::Info, "", row);
    terminal.WaitKeyPrompt(kPromptColumn, row);
    terminal.ShowMessage(MessageKind::Normal, "", row);
}

}  // namespace

void Cmd_ListAllowed(Session& session, int row) {
    Terminal& terminal = session.terminal();
    if (row == 0) {
        terminal.ClearScreen();
        terminal.ShowTimeLine(Lang_Text(kTitle));
        row = 3;
    }
    const int rows = std::max(terminal.callerRows() - 1 - row, 1);
    int place = 0;
    for (const CommandRec& command : ListedCommands(session)) {
        if (place == rows * kCellsPerRow) {
            WaitForKey(terminal);
            terminal.ClearLines(row, row + rows - 1);
            place = 0;
        }
        ShowCell(terminal, place % kCellsPerRow, row + place / kCellsPerRow, command);
        ++place;
    }
    WaitForKey(terminal);
}

}  // namespace vlm
