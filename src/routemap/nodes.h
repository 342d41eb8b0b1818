// Hosts, networks and domains, and the links between them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <forward_list>
#include <limits>
#include <string>
#include <string_view>

namespace vlm::routemap {

using Cost = std::int32_t;
inline constexpr Cost kInfiniteCost = 100'000'000;

// Costs are worked out in 64 bits and brought back through this.
inline Cost Saturated(std::int64_t cost) {
    return static_cast<Cost>(
        std::clamp<std::int64_t>(cost, std::numeric_limits<Cost>::min(), std::numeric_limits<Cost>::max()));
}

// How a hop is written: "host!user" has its character on the host's side, "user@host" on the user's.
struct Syntax {
    char character = '!';
    bool hostSide = true;

    std::string Around(std::string_view host) const {
        return hostSide ? std::string(host) + character : character + std::string(host);
    }
};

struct RtNode;

struct RtLink {
    RtNode* target = nullptr;
    Cost cost = 0;
    Syntax syntax;
    bool dead = false;
    bool alias = false;
    bool gateway = false;   // into a domain
    bool terminal = false;  // reaches a copy of the target, through which no route should lead
    bool inTree = false;
};

// What the search learns about a node.
struct Route {
    Cost cost = 0;
    RtNode* parent = nullptr;
    bool mapped = false;
    bool viaAlias = false;
    bool hasHostSideHop = false;
    bool hasUserSideHop = false;
};

struct RtNode {
    std::string_view name;            // a node and its copies share the very same characters
    std::string ownName;              // empty in a copy
    std::forward_list<RtLink> links;  // dead ones first, then the newest
    Cost adjustment = 0;
    bool isPrivate = false;
    bool dead = false;
    bool network = false;
    bool isCopy = false;
    bool printed = false;
    RtNode* ring = this;  // through all copies of the node
    std::size_t slot = 0;
    std::size_t heapPlace = 0;  // 0 when it is not queued
    Route route;

    bool hasDottedName() const { return name.starts_with('.'); }
    bool isDomain() const { return hasDottedName() || (network && dead); }
    bool isNetLike() const { return hasDottedName() || network; }
    bool IsOrCopies(const RtNode& other) const { return name.data() == other.name.data(); }

    // The first of the node and its copies that is wanted, or null.
    template <typename Predicate>
    RtNode* FindInRing(Predicate wanted) {
        RtNode* node = this;
        do {
            if (wanted(*node)) return node;
            node = node->ring;
        } while (node != this);
        return nullptr;
    }
};

}  // namespace vlm::routemap
