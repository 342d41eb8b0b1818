#include "repair/resync.h"

#include <algorithm>
#include <unordered_map>

namespace vlm::repair {
namespace {

constexpr std::int64_t kWholeWeight = 2;
constexpr std::int64_t kDamagedWeight = 1;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kEnd = static_cast<std::size_t>(-2);

struct Score {
    std::int64_t explained = 0;
    std::int64_t messages = 0;
    bool reachable = false;

    auto operator<=>(const Score& other) const = default;
    Score With(std::int64_t bytes, std::int64_t more) const { return {explained + bytes, messages + more, true}; }
};

// The best way on from one place, by the kind of link it leaves by.
struct Way {
    Score score;
    std::size_t next = kNone;  // an index into `starts`, or kEnd
    bool exact = false;
};

struct Node {
    Way exact;   // its own length leads to the next one
    Way fitted;  // its length is fitted to whichever follows
    Way Best() const { return fitted.score > exact.score ? fitted : exact; }
};

class Chooser {
public:
    Chooser(std::span<const MessageStart> starts, std::int64_t end)
        : starts_(starts), end_(end), nodes_(starts.size()) {
        for (std::size_t i = 1; i < starts.size(); ++i) {
            if (starts[i].start >= starts[0].bodyStart && starts[i].start < end) order_.push_back(i);
        }
        std::ranges::sort(order_, {}, [&](std::size_t i) { return starts_[i].start; });
    }

    std::vector<std::size_t> Choose() {
        // From the back, so that every place behind is settled when one in front asks for it. `bestFitted_[k]` is
        // the best place to continue by a fitted length among order_[k] and those behind it, the earliest on a tie.
        bestFitted_.assign(order_.size() + 1, kNone);
        for (std::size_t k = order_.size(); k-- > 0;) {
            const std::size_t i = order_[k];
            Settle(i);
            const std::size_t behind = bestFitted_[k + 1];
            bestFitted_[k] = behind != kNone && EnteredFitted(behind).score > EnteredFitted(i).score ? behind : i;
            if (const auto known = bestAt_.find(starts_[i].start);
                known == bestAt_.end() || nodes_[i].Best().score > nodes_[known->second].Best().score) {
                bestAt_[starts_[i].start] = i;
            }
        }
        Settle(0);

        std::vector<std::size_t> chain{0};
        for (Way way = nodes_[0].Best(); way.next != kEnd;) {
            chain.push_back(way.next);
            way = way.exact ? nodes_[way.next].Best() : EnteredFitted(way.next);
        }
        return chain;
    }

private:
    // A damaged header that no length leads to exactly must lead on exactly by its own.
    Way EnteredFitted(std::size_t i) const { return starts_[i].whole ? nodes_[i].Best() : nodes_[i].exact; }

    void Settle(std::size_t i) {
        const MessageStart& here = starts_[i];
        const std::int64_t bodyStart = std::max(here.bodyStart, here.start + 1);
        Node& node = nodes_[i];
        const std::int64_t explained = (here.next - here.start) * (here.whole ? kWholeWeight : kDamagedWeight);
        if (here.next == end_) {
            node.exact = {Score{}.With(explained, 0), kEnd, true};
        } else if (const auto found = bestAt_.find(here.next); found != bestAt_.end() && here.next >= bodyStart) {
            const Score behind = nodes_[found->second].Best().score;
            if (behind.reachable) node.exact = {behind.With(explained, 1), found->second, true};
        }

        node.fitted = {Score{}.With(0, 0), kEnd, false};
        const auto from =
            std::ranges::lower_bound(order_, bodyStart, {}, [&](std::size_t j) { return starts_[j].start; });
        const std::size_t best = bestFitted_[static_cast<std::size_t>(from - order_.begin())];
        if (best != kNone) {
            const Score behind = EnteredFitted(best).score;
            if (behind.reachable && behind.With(0, 1) > node.fitted.score)
                node.fitted = {behind.With(0, 1), best, false};
        }
    }

    std::span<const MessageStart> starts_;
    std::int64_t end_;
    std::vector<Node> nodes_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> bestFitted_;
    std::unordered_map<std::int64_t, std::size_t> bestAt_;
};

}  // namespace

std::vector<std::size_t> Resync_ChooseChain(std::span<const MessageStart> starts, std::int64_t end) {
    if (starts.empty()) return {};
    return Chooser(starts, end).Choose();
}

}  // namespace vlm::repair
