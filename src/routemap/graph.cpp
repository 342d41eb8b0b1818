/*
 * Turns parsed statements into nodes joined by one-way links, each kept in the list of the node it
 * leaves. New links go through RtLink_Add, which puts them behind the dead links at the front and
 * looks there for an older one to the same target; aliases, networks and dead links build on that
 * order.
 */
#include "routemap/graph.h"

namespace vlm::routemap {
namespace {

constexpr Cost kImplicitDeadCost = kInfiniteCost / 2;
constexpr auto kNowhere = std::string_view::npos;

}  // namespace

RtNode& Graph::RtNode_Get(std::string_view name) {
    const auto [node, isNew] = table.RtNode_Get(name);
    // Nothing is asked before local is set, so hosts named by options pass unasked. For a.b.com
    // the label is com.
    if (isNew && options.lookUpDomains && local != nullptr && name.find('.') != kNowhere) {
        RtDom_Check(node.name.substr(node.name.rfind('.') + 1));
    }
    return node;
}

// There is no name service to ask, so no label is a domain that the local host reaches directly.
void Graph::RtDom_Check(std::string_view label) {
    const bool isNew = askedLabels_.emplace(label).second;
    if (options.verbosity > 0) messages.out << label << (isNew ? " del\n" : " off\n");
}

void Graph::RtNode_Alias(RtNode& one, RtNode& other) {
    const std::string equation = std::string(one.name).append(" = ").append(other.name);
    if (one.hasDottedName() && other.hasDottedName()) {
        messages.out << messages.program << ": domain alias " << equation << " is illegal\n";
        return;
    }
    RtLink_Add(one, other, 0).alias = true;
    RtLink_Add(other, one, 0).alias = true;
    const auto concerned = [&](Trace trace) {
        return trace.second == nullptr && (trace.first == &one || trace.first == &other);
    };
    if (std::ranges::any_of(traces_, concerned)) messages.RtWarn(equation);
}

void Graph::DeleteHost(RtNode& node) {
    RtLink_Delete(node, nullptr);
    // Probe passes private nodes by, so the name is free for a new node. The local host moves to
    // that one, or local would still point to the deleted host.
    node.isPrivate = true;
    if (&node == local) local = &RtNode_Get(node.name);
}

RtLink& Graph::RtLink_Add(RtNode& from, RtNode& to, Cost cost, Syntax syntax) {
    TraceLink(from, {&to, cost, syntax}, "");
    auto lastDead = from.links.before_begin();
    // Only the dead links at the front are searched. One that is dead at 500 and given again at
    // 300 stays dead, now costs 300 and takes the new syntax; a live duplicate becomes a second
    // link.
    for (auto link = from.links.begin(); link != from.links.end() && link->dead; lastDead = link++) {
        if (link->target != &to) continue;
        if (cost < link->cost) link->syntax = syntax;
        link->cost = std::min(link->cost, cost);
        return *link;
    }
    if (cost != kInfiniteCost) ++linkCount;
    // Widened before adding, so the sum cannot overflow. Cost 30 with an adjustment of -50 gives
    // -20, and the link is entered but dead.
    RtLink& link = *from.links.insert_after(lastDead, {&to, Saturated(std::int64_t{cost} + from.adjustment), syntax});
    link.dead = link.cost < 0;
    link.terminal = options.terminalDomains && from.hasDottedName();
    if (link.dead) messages.RtWarn("link to " + std::string(to.name) + " ignored with negative cost");
    return link;
}

void Graph::RtLink_Dead(RtNode& from, RtNode* to) {
    if (to == nullptr) {
        from.dead = true;
        return;
    }
    std::vector<RtLink> taken;
    // Taking the links out and adding them again moves them to the dead ones at the front. The
    // first is marked dead before the second is added, so several to one target merge.
    from.links.remove_if([&](const RtLink& link) {
        if (link.target == to) taken.push_back(link);
        return link.target == to;
    });
    // With no link yet, a dead one is made in advance. When the map later gives the link at a
    // lower cost, RtLink_Add lowers this one, and it stays dead.
    if (taken.empty()) taken.push_back({to, kImplicitDeadCost});
    for (const RtLink& link : taken) RtLink_Add(from, *to, link.cost, link.syntax).dead = true;
}

void Graph::RtLink_Delete(RtNode& from, const RtNode* to) {
    from.links.remove_if([&](const RtLink& link) {
        const bool goes = to == nullptr || link.target->name == to->name;
        if (goes) TraceLink(from, link, "DELETED");
        return goes;
    });
}

void Graph::RtNet_Add(RtNode* net, std::span<RtNode* const> members, Cost cost, Syntax syntax) {
    if (net == nullptr) net = &RtNode_Get("[unnamed net " + std::to_string(unnamedNets_++) + "]");
    net->network = true;
    // Members pay to enter and leave for nothing, so without adjustments crossing a net of cost
    // 100 costs 100. RtLink_Add puts a new link in front of the live ones, hence the walk
    // backwards, which keeps the members in the order written.
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        RtLink_Add(*net, **member, 0, syntax).gateway |= net->isDomain() && (*member)->isDomain();
        if (!net->hasDottedName()) RtLink_Add(**member, *net, cost, syntax);
    }
}

void Graph::RtParse_Adjust(RtNode& node, Cost cost) {
    // Remembered for links added later, while the loop changes those already there.
    node.adjustment = Saturated(std::int64_t{node.adjustment} + cost);
    for (RtLink& link : node.links) {
        link.cost = Saturated(std::int64_t{link.cost} + cost);
        if (link.cost >= 0) continue;
        link.dead = true;
        messages.RtWarn("link to " + std::string(link.target->name) + " deleted with negative cost");
    }
}

void Graph::DeclareDead(std::string_view text) {
    const std::size_t bang = text.find('!');
    RtNode& from = RtNode_Get(text.substr(0, bang));
    RtLink_Dead(from, bang == kNowhere ? nullptr : &RtNode_Get(text.substr(bang + 1)));
}

bool Graph::RtLink_AddTrace(std::string_view text) {
    if (traces_.size() == kMostTraces) return false;
    const std::size_t bang = text.find('!');
    const RtNode* const second = bang == kNowhere ? nullptr : &RtNode_Get(text.substr(bang + 1));
    traces_.push_back({&RtNode_Get(text.substr(0, bang)), second});
    return true;
}

bool Graph::IsTraced(const RtNode& from, const RtNode& to) const {
    return std::ranges::any_of(traces_, [&](Trace trace) {
        if (trace.second == nullptr) return trace.first->name == from.name || trace.first->name == to.name;
        return trace.first->name == from.name && trace.second->name == to.name;
    });
}

void Graph::TraceLink(const RtNode& from, const RtLink& link, const char* remark) const {
    // Tried both ways round, so tracing a!b reports links from b to a as well.
    if (!IsTraced(from, *link.target) && !IsTraced(*link.target, from)) return;
    messages.RtWarn(std::string(from.name) + ' ' + link.syntax.Around(link.target->name) + '(' +
                    std::to_string(link.cost) + ") " + remark);
}

}  // namespace vlm::routemap
