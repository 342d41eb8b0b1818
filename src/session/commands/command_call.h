// One command on its way through the executor.
#pragma once

#include <string_view>

#include "foundation/lang/text_id.h"
#include "foundation/records/command_rec.h"
#include "session/commands/entry_range.h"
#include "session/commands/executor.h"
#include "session/commands/params.h"
#include "session/script/source.h"
#include "session/session.h"

namespace vlm {

inline constexpr auto kCommandNotAllowed = TextId{24560};
inline constexpr auto kNoCurrentArea = TextId{24569};
inline constexpr auto kUnknownCommand = TextId{24574};

struct CommandCall {
    Board& board() const { return session.board(); }
    Databases& databases() const { return session.databases(); }
    Terminal& terminal() const { return session.terminal(); }
    UiContext& ui() const { return session.ui(); }
    int row() const { return request.row; }
    bool hasArea() const;

    Session& session;
    const CommandRequest& request;
    ScriptTextSource source;    // the line, as far as it has not been read
    CommandRec typedCommand{};  // whose rights count
    CommandRec command{};       // the same, or the one that its replacement names
    CommandParams params{};
    ChosenEntries entries{};
};

// Leaves the text as the pending error, and gives false.
bool Cmd_Refuse(TextId text, std::string_view value = {});
// Without an area, the rights of an area's owner do not count.
[[nodiscard]] bool Cmd_Allowed(Session& session, const CommandRec& command, const AreaRec* area);

}  // namespace vlm
