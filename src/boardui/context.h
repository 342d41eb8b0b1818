// What the dialogues of the board work with. The session supplies it (Session::ui), and it is valid for the whole call.
#pragma once

#include <string>
#include <string_view>

#include "foundation/records/board.h"
#include "foundation/records/session_rec.h"

namespace vlm {

class Caller;
class MarkList;
class Terminal;
struct Databases;

// The way back to the command executor.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;

    // Runs a board command line under the caller's rights, with prompts and messages on the row. `selection` holds
    // the entries that were chosen in a list window, or is null. A refusal is left as the pending error.
    virtual bool RunCommand(std::string_view line, MarkList* selection, int row) = 0;
};

struct UiContext {
    Terminal& terminal;
    Board& board;
    Databases& databases;  // users, systems, areas and commands are open
    const Caller& caller;  // a view of `record`, for prices and limits
    SessionRec& record;
    MarkList& marks;  // the caller's own
    CommandRunner& commands;

    // The session's copy. Change the stored record first (UserDb::Update), and take this one from it.
    UserRec& user() const { return record.user; }
    std::string TempFile(std::string_view name) const { return board.portData.tempDir.str().append(name); }
};

}  // namespace vlm
