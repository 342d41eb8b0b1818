#pragma once

#include <vector>

#include "routemap/nodes.h"

namespace vlm::routemap {

// The links by which queued nodes are reached, the cheapest node first. Among equals, networks and
// domains tend to come before hosts; those rules decide which of two equal routes is found first.
class LinkHeap {
public:
    std::size_t size() const { return entries_.size() - 1; }
    // The entry of a queued node.
    RtLink*& EntryOf(const RtNode& node) { return entries_[node.heapPlace]; }

    void Insert(RtLink& link);
    // Null when it is empty.
    RtLink* RtMap_PopMin();
    // After the node's cost has fallen, or risen.
    void HeapUp(RtNode& node);
    void RtMap_HeapDown(RtNode& node);

private:
    RtNode& At(std::size_t place) const { return *entries_[place]->target; }
    void Swap(RtNode& one, RtNode& other);

    std::vector<RtLink*> entries_{nullptr};  // counted from 1
};

}  // namespace vlm::routemap
