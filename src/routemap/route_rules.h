// What a route costs, and which of two equal ones is the better.
#pragma once

#include "routemap/nodes.h"

namespace vlm::routemap {

// The cost of the route to `from` continued over the link; infinite for one that should be a last resort.
Cost RtMap_LinkCost(const RtNode& from, const RtLink& link);

// True when `challenger` is a worse parent for the node than `holder`.
bool RtAux_TieBreak(const RtNode& node, const RtNode& holder, const RtNode& challenger);

}  // namespace vlm::routemap
