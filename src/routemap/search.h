#pragma once

#include "routemap/graph.h"

namespace vlm::routemap {

// Finds the cheapest route from the local host to every node, and flags the links of that tree.
// Writes the dumps that the options ask for first. The host table finds no names afterwards.
void RtMap_Run(Graph& graph);

}  // namespace vlm::routemap
