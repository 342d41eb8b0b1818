#pragma once

namespace vlm {

class Session;

// Lists, from the row on, the commands that the caller may use in the current area. Row 0 takes a new screen.
void Cmd_ListAllowed(Session& session, int row);

}  // namespace vlm
