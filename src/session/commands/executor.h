// Runs board commands: the lines that callers type and that menus, lists and scripts make.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class MarkList;
class Session;

struct CommandRequest {
    std::string_view line;
    int row = 0;  // for prompts and messages
    // The entries that a list window is showing, if they are not a run of one area. The numbers of a range are then
    // positions in this list's selection.
    const MarkList* selection = nullptr;
};

// True when the command ran and succeeded. A refusal is left as the pending error.
bool Cmd_Execute(Session& session, const CommandRequest& request);

// Runs the lines of <name>.VLM, with the words of the request's line as their arguments. True when the file ran.
bool Cmd_RunCommandFile(Session& session, const CommandRequest& request, std::string_view name);
// Replaces each "%n" that ends a word by word n of the arguments.
[[nodiscard]] std::string Cmd_FillArgs(std::string_view arguments, std::string_view line);

}  // namespace vlm
