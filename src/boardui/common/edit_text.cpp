/*
 * Edits a text file with the sysop's batch file if it exists, else with the built-in full-screen
 * editor.
 */
#include "boardui/common/edit_text.h"

#include <string>

#include "boardui/editor/fs_editor.h"
#include "comm/modem/line_port.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/board.h"
#include "foundation/startup/runner.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kMaxPath = 80;

// False when the sysop has none.
bool RunExternalEditor(Terminal& terminal, std::string_view path) {
    const Board& board = terminal.board();
    const std::string batch = board.portData.batchDir.str() + (terminal.isLocal() ? "EDITOR.BAT" : "#EDITOR.BAT");
    if (!Dos_FileExists(batch)) return false;

    CommandLine command(batch);
    // The batch file finds its arguments by position. A remote one gets the two template values,
    // the seconds left and then the path; a local one gets the path first.
    if (!terminal.isLocal())
        command.AppendTemplate(" %C %B").AppendArgument(std::to_string(terminal.session().SecsLeft()));
    command.AppendArgument(Str_Left(path, kMaxPath));
    Swap_RunCommandFlags(board, &terminal.line(), command, true, true);
    terminal.SetScreenCleared(true);
    return true;
}

}  // namespace

bool Edit_TextFile(Terminal& terminal, std::string_view path) {
    if (!RunExternalEditor(terminal, path)) FsEditor(terminal, path, terminal.callerRows()).Run();
    // Tells only that the file is there, not that it was changed: a file that existed before gives
    // true even if the caller left it alone.
    return Dos_FileExists(path);
}

}  // namespace vlm
