// The graph as it was read, into the files that the options name. One that cannot be written is reported.
#pragma once

#include "routemap/graph.h"

namespace vlm::routemap {

void RtAux_WriteLinks(Graph& graph);
void RtAux_WriteEdges(Graph& graph);

}  // namespace vlm::routemap
