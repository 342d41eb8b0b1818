#pragma once

#include <string_view>

#include "session/commands/executor.h"
#include "session/node_poll.h"
#include "session/session.h"

namespace vlm {

// Connects a session to the command executor and to the other ports.
class BoxServices final : public SessionServices {
public:
    bool ExecuteCommand(Session& session, std::string_view line, int row) override {
        return Cmd_Execute(session, {.line = line, .row = row});
    }
    bool ExecuteOnSelection(Session& session, std::string_view line, MarkList& selection, int row) override {
        return Cmd_Execute(session, {line, row, &selection});
    }
    bool PollNodeMessages(Session& session, int row) override { return NodeMsg_Poll(session, row); }
};

}  // namespace vlm
