// Moving between areas.
#pragma once

namespace vlm {

struct CommandCall;

// Whether the line goes on with "/", "*" or "#".
[[nodiscard]] bool Cmd_AreaFollows(CommandCall& call);
// Reads "/NAME", "*number" or "#number" and makes that the current area. False after a refusal.
[[nodiscard]] bool Cmd_SelectArea(CommandCall& call);
// Runs the script for the current area: that of the tree if it is a node, else that of an area.
bool Cmd_EnterArea(CommandCall& call);

}  // namespace vlm
