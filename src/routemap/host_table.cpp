/*
 * Keeps the hosts in an open-addressed table of pointers, where the hash gives both the first slot
 * and the step to the next. A lookup tries the private names first, grows the table if needed,
 * then finds the host or fills a free slot with a new node. Private hosts stay outside the slots
 * until RtNode_EndPrivates enters them. The nodes live in a deque, so references to them survive
 * growth.
 */
#include "routemap/host_table.h"

#include <array>
#include <utility>

namespace vlm::routemap {
namespace {

// Primes, so that a probe step from 2 to size - 1 visits each slot before it repeats.
constexpr std::array<std::size_t, 9> kSizes{1021, 2039, 3067, 5113, 8179, 13309, 21499, 34807, 56311};

constexpr auto kHashSteps = [] {
    constexpr std::uint32_t kPolynomial = 0x48000000;
    std::array<std::uint32_t, 128> steps{};
    for (std::uint32_t i = 0; i < steps.size(); ++i) {
        for (int bit = 0; bit < 7; ++bit) {
            if ((i >> bit & 1) != 0) steps[i] ^= kPolynomial >> bit;
        }
    }
    return steps;
}();

std::uint32_t Hash(std::string_view name) {
    std::uint32_t hash = 0;
    // Each round takes seven bits, hence the 128 steps. Bytes that differ only in the top bit hash
    // alike, and Probe then tells the names apart.
    for (const char c : name) hash = (hash >> 7) ^ kHashSteps[(static_cast<unsigned char>(c) ^ hash) & 0x7F];
    return hash;
}

// About 79 per cent.
bool IsFull(std::size_t nodes, std::size_t slots) { return nodes * 128 >= slots * 10112 / 100; }

}  // namespace

std::string HostTable::Spelling(std::string_view name) const {
    std::string spelling(name);
    for (char& c : spelling) {
        if (options_.lowerCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return spelling;
}

RtNode& HostTable::NewNode(std::string name) {
    RtNode& node = nodes_.emplace_back();
    node.name = node.ownName = std::move(name);
    return node;
}

RtNode& HostTable::NewNodeLike(const RtNode& original) {
    RtNode& node = nodes_.emplace_back();
    node.name = original.name;
    node.isPrivate = original.isPrivate;
    node.dead = original.dead;
    node.network = original.network;
    return node;
}

// The slot of the public node of that name, or a free one, which the caller fills.
std::size_t HostTable::Probe(std::string_view name, bool forPrivate) {
    const std::uint32_t hash = Hash(name);
    const std::size_t step = hash % (slots_.size() - 2) + 2;
    std::size_t slot = hash % slots_.size();
    // Needs a free slot to end on, so GrowIfFull must run first. Private nodes never match, and an
    // occupied slot as the result means that the public host was found.
    for (; slots_[slot] != nullptr; slot = (slot + step) % slots_.size()) {
        if (hashes_[slot] == hash && !forPrivate && !slots_[slot]->isPrivate && slots_[slot]->name == name) break;
    }
    hashes_[slot] = hash;
    return slot;
}

void HostTable::Enter(RtNode& node, std::size_t slot, const char* failure) {
    if (slots_[slot] != nullptr) throw RtFatal{failure};
    slots_[slot] = &node;
}

void HostTable::GrowIfFull() {
    // No slots at all count as full, so the first lookup allocates. With 1021 slots the limit is
    // 807 nodes, as 807 * 128 = 103296 reaches 103243 and 806 * 128 does not.
    if (!IsFull(nodes_.size(), slots_.size())) return;
    const auto* const size = std::ranges::upper_bound(kSizes, slots_.size());
    if (size == kSizes.end()) throw RtFatal{"too many hosts"};
    if (!slots_.empty() && options_.verbosity > 0) messages_.out << "rehash into " << *size << '\n';
    hashes_.resize(*size);
    // Hosts enter again in their old slot order, which settles collisions and so shapes the new
    // order.
    for (RtNode* node : std::exchange(slots_, std::vector<RtNode*>(*size))) {
        if (node != nullptr) Enter(*node, Probe(node->name, node->isPrivate), "rehash error");
    }
}

HostTable::Found HostTable::RtNode_Get(std::string_view name) {
    std::string spelling = Spelling(name);
    if (const auto hidden = privateByName_.find(spelling); hidden != privateByName_.end())
        return {*hidden->second, false};
    GrowIfFull();
    RtNode*& slot = slots_[Probe(spelling, false)];
    const bool isNew = slot == nullptr;
    if (isNew) slot = &NewNode(std::move(spelling));
    return {*slot, isNew};
}

RtNode& HostTable::RtNode_Private(std::string_view name) {
    std::string spelling = Spelling(name);
    if (const auto known = privateByName_.find(spelling); known != privateByName_.end()) return *known->second;
    RtNode& node = NewNode(std::move(spelling));
    node.isPrivate = true;
    privates_.push_back(&node);
    // The key must view the node's own text, as spelling has been moved from.
    privateByName_.emplace(node.name, &node);
    return node;
}

void HostTable::RtNode_EndPrivates() {
    for (; !privates_.empty(); privates_.pop_back()) {
        // Each entry takes a slot, so room is checked every time. The host declared last goes in
        // first, beside any public one of the same name.
        GrowIfFull();
        Enter(*privates_.back(), Probe(privates_.back()->name, true), "impossible private node error");
    }
    privateByName_.clear();
}

}  // namespace vlm::routemap
