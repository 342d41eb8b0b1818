// The entries that a command works on: a range of the current area, or marks.
#pragma once

#include <cstdint>

#include "foundation/lang/text_id.h"
#include "foundation/records/access.h"
#include "foundation/records/mark_list.h"

namespace vlm {

struct BuiltIn;
struct CommandCall;

struct RangeRules {
    TextId title;  // of the menu, when the line names no range
    MarkKind kind = MarkKind::Any;
    AccessOp right = AccessOp::Read;
    bool browses = false;      // a start beyond the end stands for the end, and is not refused
    bool usesUpMarks = false;  // after a success, the caller's marks that it worked on are removed
};

struct ChosenEntries {
    MarkList marks{};           // they are its selection
    bool inOtherAreas = false;  // some may lie outside the current area
    // When they are a plain run of numbers in the current area, its ends.
    bool isRun = false;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// Reads the range and the parameters, asks for what is missing, and runs the command on the call's `entries`.
bool Cmd_RunOnEntries(CommandCall& call, const BuiltIn& builtIn);

}  // namespace vlm
