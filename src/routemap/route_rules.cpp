#include "routemap/route_rules.h"

namespace vlm::routemap {
namespace {

const RtNode& AboveNetworks(const RtNode& start) {
    const RtNode* node = &start;
    while (node->network && node->route.parent != nullptr) node = node->route.parent;
    return *node;
}

int LevelsAbove(const RtNode& start) {
    int levels = 0;
    for (const RtNode* node = start.route.parent; node != nullptr; node = node->route.parent) {
        if (!node->network || node->hasDottedName()) ++levels;
    }
    return levels;
}

// A name that shares more with the host's is likely a neighbour of it. Then the shorter one wins.
bool LosesByName(std::string_view host, std::string_view holder, std::string_view challenger) {
    const auto agrees = [&](std::string_view name) { return name.substr(0, 1) == host.substr(0, 1); };
    while (!host.empty() && agrees(holder) && agrees(challenger)) {
        for (std::string_view* name : {&host, &holder, &challenger}) name->remove_prefix(1);
    }
    if (agrees(holder) || agrees(challenger)) return agrees(holder);
    if (holder.size() != challenger.size()) return holder.size() < challenger.size();
    return holder >= challenger;
}

}  // namespace

Cost RtMap_LinkCost(const RtNode& from, const RtLink& link) {
    if (link.alias) return from.route.cost;
    if (link.dead || (link.target->isDomain() && !link.gateway)) return kInfiniteCost;
    const bool mixesSides = link.syntax.hostSide ? from.route.hasUserSideHop : from.route.hasHostSideHop;
    if (!from.isNetLike() && (from.dead || from.isCopy || mixesSides)) return kInfiniteCost;
    return std::min(Saturated(std::int64_t{from.route.cost} + link.cost), kInfiniteCost);
}

bool RtAux_TieBreak(const RtNode& node, const RtNode& holder, const RtNode& challenger) {
    if (holder.isDomain() != challenger.isDomain()) return challenger.isDomain();
    const RtNode& holdingHost = AboveNetworks(holder);
    const RtNode& challengingHost = AboveNetworks(challenger);
    const int advantage = LevelsAbove(challengingHost) - LevelsAbove(holdingHost);
    return advantage != 0 ? advantage > 0 : LosesByName(node.name, holdingHost.name, challengingHost.name);
}

}  // namespace vlm::routemap
