#include "routemap/search.h"

#include <iomanip>
#include <utility>

#include "routemap/dumps.h"
#include "routemap/link_heap.h"
#include "routemap/route_rules.h"

namespace vlm::routemap {
namespace {

// Aliases inside terminal networks can copy one another without end.
constexpr std::size_t kMostCopiesPerSlot = 4;

std::string Shown(const RtNode& node) {
    return node.isCopy ? '<' + std::string(node.name) + '>' : std::string(node.name);
}

class Search {
public:
    explicit Search(Graph& graph)
        : graph_(graph), slots_(graph.table.slots()), log_(graph.messages.out), verbosity_(graph.options.verbosity) {}

    void Run() {
        if (verbosity_ > 0) log_ << "*** mapping\ttcount = " << graph_.terminalCount << '\n';
        Compact();
        RtAux_WriteLinks(graph_);
        RtAux_WriteEdges(graph_);
        RtLink start{graph_.local};
        Queue(start);
        while (heap_.size() > 0) {
            Pass();
            RtMap_BackLinks();
        }
        ListUnreached();
    }

private:
    // From here on, the slots from the boundary up hold exactly the nodes that were not reached yet.
    void Compact() {
        boundary_ = static_cast<std::size_t>(slots_.rend() - std::remove(slots_.rbegin(), slots_.rend(), nullptr));
        std::fill_n(slots_.begin(), boundary_, nullptr);
        for (std::size_t slot = boundary_; slot < slots_.size(); ++slot) slots_[slot]->slot = slot;
    }

    void TakeFromTable(RtNode& node) {
        if (slots_[node.slot] != &node) return;
        RtNode* const lowest = slots_[boundary_];
        lowest->slot = node.slot;
        slots_[node.slot] = lowest;
        slots_[boundary_++] = nullptr;
    }

    void Queue(RtLink& link) {
        TakeFromTable(*link.target);
        heap_.Insert(link);
        highWater_ = std::max(highWater_, heap_.size());
    }

    bool IsTraced(const RtNode& from, const RtNode& to) const { return verbosity_ > 0 && graph_.IsTraced(from, to); }

    void TraceStep(const char* tag, const RtNode& from, const RtLink& link) const {
        const RtNode& to = *link.target;
        log_ << std::left << std::setw(16) << tag << ' ' << Shown(from) << " -> " << Shown(to) << " ("
             << from.route.cost << ", " << link.cost << ", " << to.route.cost << ") ";
        if (to.route.parent != nullptr) log_ << Shown(*to.route.parent) << " (" << to.route.parent->route.cost << ')';
        log_ << '\n';
    }

    void Pass() {
        highWater_ = heap_.size();
        while (RtLink* const link = heap_.RtMap_PopMin()) {
            link->inTree = true;
            RtNode& node = *link->target;
            if (std::exchange(node.route.mapped, true)) throw RtFatal{"mapped node in heap"};
            if (IsTraced(node, node)) {
                log_ << (node.route.parent != nullptr ? Shown(*node.route.parent) : "[root]") << " -> " << Shown(node)
                     << " mapped\n";
            }
            for (RtLink& onward : node.links) RtMap_Relax(node, onward);
        }
        if (verbosity_ == 0) return;
        log_ << "heap hiwat " << highWater_ << "\nalloc 0k, ncopy = " << copies_ << ", nlink = " << reusedCopies_
             << ", lcopy = " << copiedLinks_ << '\n';
    }

    void RtMap_Relax(RtNode& from, RtLink& link) {
        if (link.inTree) return;
        if (link.terminal) link.target = &RtAux_CopyNode(from, link);
        if (from.isCopy && link.alias) {
            if (CameThrough(from, *link.target)) return;
            link.target = &RtAux_CopyNode(from, link);
        }
        RtNode& to = *link.target;
        const bool traced = IsTraced(from, to);
        const Cost cost = RtMap_LinkCost(from, link);
        if (const char* const reason = to.route.mapped ? "-\talready mapped" : RtMap_Reject(from, link, cost)) {
            if (traced) TraceStep(reason, from, link);
            return;
        }
        if (traced && to.route.parent != nullptr) TraceStep("*\tdrop", *to.route.parent, link);
        if (traced) TraceStep("+\tadd", from, link);
        Reach(from, link, cost);
    }

    static bool CameThrough(const RtNode& copy, const RtNode& alias) {
        for (const RtNode* node = &copy; node->route.viaAlias; node = node->route.parent) {
            if (node->route.parent->IsOrCopies(alias)) return true;
        }
        return false;
    }

    // The tag for the trace when the new route is refused, else null.
    const char* RtMap_Reject(const RtNode& from, const RtLink& link, Cost cost) {
        const RtNode& to = *link.target;
        if (to.heapPlace == 0) return nullptr;
        if (to.isDomain() && heap_.EntryOf(to)->gateway != link.gateway)
            return link.gateway ? nullptr : "-\told gateway";
        if (cost != to.route.cost) return cost < to.route.cost ? nullptr : "-\tcheaper";
        return RtAux_TieBreak(to, *to.route.parent, from) ? "-\ttiebreaker" : nullptr;
    }

    void Reach(RtNode& from, RtLink& link, Cost cost) {
        RtNode& to = *link.target;
        const Cost before = to.route.cost;
        to.route = {.cost = cost,
                    .parent = &from,
                    .viaAlias = link.alias,
                    .hasHostSideHop = link.syntax.hostSide || from.route.hasHostSideHop,
                    .hasUserSideHop = !link.syntax.hostSide || from.route.hasUserSideHop};
        if (to.heapPlace == 0) return Queue(link);
        heap_.EntryOf(to) = &link;
        if (cost > before) heap_.RtMap_HeapDown(to);
        if (cost < before) heap_.HeapUp(to);
    }

    RtNode& RtAux_CopyNode(const RtNode& from, const RtLink& link) {
        RtNode& original = *link.target;
        if (!original.isCopy && original.ring->isCopy && !original.ring->route.viaAlias && !link.alias) {
            ++reusedCopies_;
            return *original.ring;
        }
        if (boundary_ <= heap_.size() + 1 || ++copies_ > kMostCopiesPerSlot * slots_.size())
            throw RtFatal{"too many terminal links"};
        RtNode& copy = graph_.table.NewNodeLike(original);
        copy.isCopy = true;
        copy.ring = std::exchange(original.ring, &copy);
        copy.slot = --boundary_;
        slots_[copy.slot] = &copy;

        auto last = copy.links.before_begin();
        for (const RtLink& onward : original.links) {
            if (onward.target->route.mapped || onward.terminal || onward.target->IsOrCopies(from)) continue;
            last = copy.links.insert_after(last, onward);
            last->inTree = false;
            last->terminal = original.isNetLike();
            ++copiedLinks_;
        }
        return copy;
    }

    // A host that nobody links to is assumed to be reachable from a neighbour that it links to itself.
    void RtMap_BackLinks() {
        for (std::size_t slot = boundary_; slot < slots_.size(); ++slot) {
            RtNode& node = *slots_[slot];
            if (node.ring != &node) {
                TakeFromTable(node);
            } else if (RtNode* const neighbour = BestNeighbour(node)) {
                node.route = {.cost = kInfiniteCost, .parent = neighbour};
                Queue(graph_.RtLink_Add(*neighbour, node, kInfiniteCost));
                if (verbosity_ > 1) log_ << "backlink: " << node.name << " <- " << neighbour->name << '\n';
            }
        }
        if (verbosity_ > 0) log_ << heap_.size() << " backlinks\n";
    }

    static RtNode* BestNeighbour(const RtNode& node) {
        RtNode* best = nullptr;
        for (const RtLink& link : node.links) {
            RtNode* const mapped = link.target->FindInRing([](const RtNode& n) { return n.route.mapped; });
            if (mapped == nullptr || mapped->hasDottedName()) continue;
            if (best == nullptr || mapped->route.cost < best->route.cost ||
                (mapped->route.cost == best->route.cost && !RtAux_TieBreak(node, *best, *mapped))) {
                best = mapped;
            }
        }
        return best;
    }

    void ListUnreached() const {
        std::string list;
        for (const RtNode* node : std::span(slots_).subspan(boundary_)) {
            if (!node->isPrivate) list += '\t' + Shown(*node) + '\n';
        }
        if (!list.empty()) log_ << "You can't get there from here:\n" << list;
    }

    Graph& graph_;
    std::vector<RtNode*>& slots_;
    std::ostream& log_;
    int verbosity_;
    std::size_t boundary_ = 0;
    LinkHeap heap_;
    std::size_t highWater_ = 0;
    std::size_t copies_ = 0;
    std::size_t reusedCopies_ = 0;
    std::size_t copiedLinks_ = 0;
};

}  // namespace

void RtMap_Run(Graph& graph) {
    graph.messages.inputName = "[backlinks]";
    graph.messages.line = 0;
    Search(graph).Run();
}

}  // namespace vlm::routemap
