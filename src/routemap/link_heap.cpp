/*
 * Keeps a binary min-heap whose nodes know their own place, so a changed cost is sifted from there
 * without a search. A sift begins by copying the cost from the node's route into its entry; the
 * caller therefore changes the route first and then calls the method for the direction in which
 * the cost moved.
 */
#include "routemap/link_heap.h"

#include <utility>

#include "routemap/messages.h"

namespace vlm::routemap {

void LinkHeap::Swap(std::size_t one, std::size_t other) {
    std::swap(entries_[one], entries_[other]);
    entries_[one].node->heapPlace = one;
    entries_[other].node->heapPlace = other;
}

void LinkHeap::Insert(RtLink& link) {
    RtNode& node = *link.target;
    if (node.route.mapped) throw RtFatal{"insert mapped node"};
    node.heapPlace = entries_.size();
    entries_.push_back({&link, &node, node.route.cost, node.network, node.hasDottedName()});
    HeapUp(node);
}

RtLink* LinkHeap::RtMap_PopMin() {
    if (size() == 0) return nullptr;
    Swap(1, size());
    const Entry cheapest = entries_.back();
    entries_.pop_back();
    // Place 0 is the dummy entry, so the node no longer points at a queued one.
    cheapest.node->heapPlace = 0;
    if (size() > 0) RtMap_HeapDown(*entries_[1].node);
    return cheapest.link;
}

void LinkHeap::HeapUp(RtNode& node) {
    entries_[node.heapPlace].cost = node.route.cost;
    for (std::size_t place = node.heapPlace; place > 1; place /= 2) {
        const Entry& rising = entries_[place];
        const Entry& above = entries_[place / 2];
        // At equal cost only a plain network rises, and only past a dotted node.
        const bool winsTie = rising.network && !rising.dotted && above.dotted;
        if (rising.cost > above.cost || (rising.cost == above.cost && !winsTie)) return;
        Swap(place, place / 2);
    }
}

void LinkHeap::RtMap_HeapDown(RtNode& node) {
    entries_[node.heapPlace].cost = node.route.cost;
    for (std::size_t place = node.heapPlace, below = 0; (below = place * 2) <= size(); place = below) {
        if (below < size()) {
            const Entry& left = entries_[below];
            const Entry& right = entries_[below + 1];
            // An equal right child is preferred if it is net-like, even when the left one is too.
            if (right.cost < left.cost || (right.cost == left.cost && right.isNetLike())) ++below;
        }
        const Entry& sinking = entries_[place];
        const Entry& child = entries_[below];
        // At equal cost a plain network moves up past whatever sinks, a dotted child only past a
        // plain host.
        const bool childWinsTie = child.isNetLike() && !(sinking.isNetLike() && child.dotted);
        if (child.cost > sinking.cost || (child.cost == sinking.cost && !childWinsTie)) return;
        Swap(place, below);
    }
}

}  // namespace vlm::routemap
