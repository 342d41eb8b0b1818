#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "routemap/nodes.h"
#include "routemap/options.h"

namespace vlm::routemap {

// Owns all nodes and finds them by name. The order of its slots decides among equal routes and is
// the order of the dumps, which is why it is no standard container.
class HostTable {
public:
    HostTable(const Options& options, const Messages& messages) : options_(options), messages_(messages) {}

    struct Found {
        RtNode& node;
        bool isNew;
    };
    Found RtNode_Get(std::string_view name);
    // Hides the public node of that name until the end of the current file.
    RtNode& RtNode_Private(std::string_view name);
    void RtNode_EndPrivates();

    // With the same name, and in no slot.
    RtNode& NewNodeLike(const RtNode& original);
    std::size_t nodeCount() const { return nodes_.size(); }
    std::vector<RtNode*>& slots() { return slots_; }

private:
    std::string Spelling(std::string_view name) const;
    RtNode& NewNode(std::string name);
    void GrowIfFull();
    std::size_t Probe(std::string_view name, bool forPrivate);
    void Enter(RtNode& node, std::size_t slot, const char* failure);

    const Options& options_;
    const Messages& messages_;
    std::deque<RtNode> nodes_;
    std::vector<RtNode*> slots_;
    std::vector<std::uint32_t> hashes_;  // by slot, so that a probe need not visit the nodes it passes
    std::vector<RtNode*> privates_;
    std::unordered_map<std::string_view, RtNode*> privateByName_;
};

}  // namespace vlm::routemap
