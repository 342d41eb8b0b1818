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
    RtLink*& EntryOf(const RtNode& node) { return entries_[node.heapPlace].link; }

    void Insert(RtLink& link);
    // Null when it is empty.
    RtLink* RtMap_PopMin();
    // After the node's cost has fallen, or risen.
    void HeapUp(RtNode& node);
    void RtMap_HeapDown(RtNode& node);

private:
    // With all that the order depends on, so that sifting stays inside the heap's own memory.
    struct Entry {
        RtLink* link;
        RtNode* node;
        Cost cost;
        bool network;
        bool dotted;

        bool isNetLike() const { return network || dotted; }
    };
    void Swap(std::size_t one, std::size_t other);

    std::vector<Entry> entries_{Entry{}};  // counted from 1
};

}  // namespace vlm::routemap
