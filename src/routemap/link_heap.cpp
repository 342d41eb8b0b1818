#include "routemap/link_heap.h"

#include <utility>

#include "routemap/messages.h"

namespace vlm::routemap {

void LinkHeap::Swap(RtNode& one, RtNode& other) {
    std::swap(EntryOf(one), EntryOf(other));
    std::swap(one.heapPlace, other.heapPlace);
}

void LinkHeap::Insert(RtLink& link) {
    if (link.target->route.mapped) throw RtFatal{"insert mapped node"};
    link.target->heapPlace = entries_.size();
    entries_.push_back(&link);
    HeapUp(*link.target);
}

RtLink* LinkHeap::RtMap_PopMin() {
    if (size() == 0) return nullptr;
    RtLink* const cheapest = entries_[1];
    Swap(At(1), At(size()));
    entries_.pop_back();
    cheapest->target->heapPlace = 0;
    if (size() > 0) RtMap_HeapDown(At(1));
    return cheapest;
}

void LinkHeap::HeapUp(RtNode& node) {
    while (node.heapPlace > 1) {
        RtNode& above = At(node.heapPlace / 2);
        const bool winsTie = node.network && !node.hasDottedName() && above.hasDottedName();
        if (node.route.cost > above.route.cost || (node.route.cost == above.route.cost && !winsTie)) return;
        Swap(node, above);
    }
}

void LinkHeap::RtMap_HeapDown(RtNode& node) {
    for (std::size_t left = 0; (left = node.heapPlace * 2) <= size();) {
        RtNode* child = &At(left);
        if (left < size()) {
            RtNode& right = At(left + 1);
            if (right.route.cost < child->route.cost || (right.route.cost == child->route.cost && right.isNetLike()))
                child = &right;
        }
        const bool childWinsTie = child->isNetLike() && !(node.isNetLike() && child->hasDottedName());
        if (child->route.cost > node.route.cost || (child->route.cost == node.route.cost && !childWinsTie)) return;
        Swap(node, *child);
    }
}

}  // namespace vlm::routemap
