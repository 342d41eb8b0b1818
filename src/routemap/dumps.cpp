/*
 * Writes the graph as two text listings, one of links with their costs and one of plain
 * connections. Both hand a writer for a single node to the same loop over the host table's slots,
 * some of which are empty.
 */
#include "routemap/dumps.h"

#include <fstream>

namespace vlm::routemap {
namespace {

void Dump(Graph& graph, const std::string& name, void (*writeNode)(const RtNode&, std::ostream&)) {
    if (name.empty()) return;
    std::ofstream file(name);
    for (const RtNode* node : graph.table.slots()) {
        if (node != nullptr && file) writeNode(*node, file);
    }
    // A stream that did not open fails here too, so one test covers opening and writing; an error
    // met only in the destructor would go unnoticed.
    if (!file.flush()) graph.messages.CannotOpen(name);
}

void WriteLinks(const RtNode& node, std::ostream& file) {
    for (const RtLink& link : node.links)
        file << node.name << '\t' << link.syntax.Around(link.target->name) << '(' << link.cost << ")\n";
}

void WriteEdges(const RtNode& node, std::ostream& file) {
    if (node.network) return;
    std::vector<std::string_view> networks;
    for (const RtLink& link : node.links) {
        const RtNode& target = *link.target;
        if (&target == &node) continue;
        if (!target.network && link.cost != kInfiniteCost) file << node.name << '>' << target.name << '\n';
        if (target.network && std::ranges::find(networks, target.name) == networks.end())
            networks.push_back(target.name);
    }
    if (networks.empty()) return;
    file << node.name << "@\t";
    // Emptied from the back: networks found as A, B come out as B,A. The size is tested before the
    // pop, so the last one gets the newline.
    for (; !networks.empty(); networks.pop_back()) file << networks.back() << (networks.size() > 1 ? ',' : '\n');
}

}  // namespace

void RtAux_WriteLinks(Graph& graph) { Dump(graph, graph.options.linkFile, WriteLinks); }

void RtAux_WriteEdges(Graph& graph) { Dump(graph, graph.options.edgeFile, WriteEdges); }

}  // namespace vlm::routemap
