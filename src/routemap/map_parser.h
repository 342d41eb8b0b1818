#pragma once

#include <string_view>

#include "routemap/graph.h"

namespace vlm::routemap {

// Adds one map to the graph; a faulty line gets a warning and is skipped. False when reading must
// end altogether.
bool ParseMap(std::string_view map, Graph& graph);

// Reads the map files of the options in order, or standard input when there are none.
void RtParse_Parse(Graph& graph);

}  // namespace vlm::routemap
