#pragma once

#include <ostream>

#include "routemap/graph.h"

namespace vlm::routemap {

// One line for each host and domain of the tree that the search has left: its name, a tab, and
// its route as a format in which "%s" stands for the user.
void RtPrint_Routes(Graph& graph, std::ostream& out);

}  // namespace vlm::routemap
