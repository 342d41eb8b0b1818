#include "repair/resync.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vlm::repair {
namespace {

// How far from where a length points a place counts as near it: behind, as where a body gained bytes; in front, as
// where damage took some: `kLost` bytes, or twice as far as the nearest place in front within those where that is
// more, since a length that points that far behind a place lost at least as many bytes, and may well have lost as
// many again.
constexpr std::int64_t kNear = 256;
constexpr std::int64_t kLost = 32;
constexpr std::int64_t kLostFactor = 2;
constexpr std::int64_t kSlip = 2;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kEnd = static_cast<std::size_t>(-2);

// A chain explains each byte of the buffer once at most, and a buffer is smaller than 2 GB (TooLargeToRead): the counts
// fit 32 bits, which keeps a long stretch's places small.
struct Score {
    std::int32_t explained = 0;
    std::int32_t explainedWhole = 0;  // of those, in whole headers and their bodies
    std::int32_t messages = 0;
    std::int32_t wholeHeaders = 0;  // of those, whole ones
    std::int32_t leftToBodies = 0;  // minus the bytes of lines that headers hold and that are no header's
    bool reachable = false;

    auto operator<=>(const Score& other) const = default;  // NOLINT(modernize-use-nullptr)
    Score With(std::int64_t bytes, std::int64_t wholeBytes, std::int64_t more, bool whole = false) const {
        Score score = *this;
        score.explained += static_cast<std::int32_t>(bytes);
        score.explainedWhole += static_cast<std::int32_t>(wholeBytes);
        score.messages += static_cast<std::int32_t>(more);
        score.wholeHeaders += whole ? 1 : 0;
        score.reachable = true;
        return score;
    }
    // With the header of a message that a length leads to exactly.
    Score WithHeader(const MessageStart& header, std::int64_t body, std::int64_t wholeBody, std::int64_t more) const {
        const std::int64_t bytes = header.bodyStart - header.start - header.unexplained;
        Score score = With(body + bytes, wholeBody + (header.whole ? bytes : 0), more, more > 0 && header.whole);
        score.leftToBodies -= static_cast<std::int32_t>(header.unexplained);
        return score;
    }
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
        : starts_(starts), end_(end), nodes_(starts.size()), inFront_(starts.size(), kNone) {
        // Sorted with where they begin at hand, as a long stretch's places are many.
        std::vector<std::pair<std::int64_t, std::size_t>> begun;
        for (std::size_t i = 1; i < starts.size(); ++i) {
            if (starts[i].start >= starts[0].bodyStart && starts[i].start < end) begun.emplace_back(starts[i].start, i);
        }
        std::ranges::sort(begun, {}, [](const auto& place) { return place.first; });
        order_.reserve(begun.size());
        begins_.reserve(begun.size());
        for (const auto& [start, i] : begun) order_.push_back(i), begins_.push_back(start);
        begun = {};
        std::unordered_map<std::int64_t, std::size_t> latestTo;  // the latest place so far whose header ends there
        latestTo.reserve(order_.size());
        for (const std::size_t i : order_) {
            if (const auto found = latestTo.find(starts_[i].bodyStart); found != latestTo.end())
                inFront_[i] = found->second;
            latestTo[starts_[i].bodyStart] = i;
        }
        for (const std::size_t i : order_) {
            if (starts_[i].whole && starts_[i].next >= 0) {
                std::int64_t& latest = lastWholeTo_[starts_[i].next];
                latest = std::max(latest, starts_[i].bodyStart);
            }
        }
    }

    std::vector<std::size_t> Choose() {
        // From the back, so that every place behind is settled when one in front asks for it. `bestFitted_[k]` is
        // the best place to continue by a fitted length among order_[k] and those behind it, the earliest on a tie.
        // A place is a candidate for a fitted length only where it explains as much as the best one behind it, so
        // `sure_[k]` and `any_[k]` are the first such place from order_[k] on, not doubtful or any; `bestScore_[k]`
        // is what the best one explains.
        bestFitted_.assign(order_.size() + 1, kNone);
        bestScore_.assign(order_.size() + 1, Score{});
        bestAt_.assign(order_.size(), kNone);
        sure_.assign(order_.size() + 1, order_.size());
        any_.assign(order_.size() + 1, order_.size());
        for (std::size_t k = order_.size(); k-- > 0;) {
            const std::size_t i = order_[k];
            // Readings of one header from its lines on lead on alike: all that settling reads lies behind them.
            if (const std::size_t behind = k + 1 < order_.size() ? order_[k + 1] : kNone;
                behind != kNone && LeadsOnAlike(starts_[i], starts_[behind])) {
                nodes_[i] = nodes_[behind];
            } else {
                Settle(i, k + 1);
            }
            const Score here = ViaFitted(i);
            const std::size_t behind = bestFitted_[k + 1];
            const Score& behindScore = bestScore_[k + 1];
            const bool fitsBetter =
                behind != kNone &&
                (behindScore > here || (behindScore == here && !starts_[behind].doubtful && starts_[i].doubtful));
            bestFitted_[k] = fitsBetter ? behind : i;
            bestScore_[k] = fitsBetter ? behindScore : here;
            const bool best = bestScore_[k] == here;
            any_[k] = best ? k : any_[k + 1];
            sure_[k] = best && !starts_[i].doubtful ? k : sure_[k + 1];
            const std::size_t known = k + 1 < order_.size() && begins_[k + 1] == begins_[k] ? bestAt_[k + 1] : kNone;
            bestAt_[k] = known == kNone || Entered(i) > Entered(known) ? i : known;
        }
        Settle(0, 0);

        std::vector<std::size_t> chain{0};
        for (Way way = nodes_[0].Best(); way.next != kEnd;) {
            chain.push_back(way.next);
            way = way.exact ? nodes_[way.next].Best() : EnteredFitted(way.next);
        }
        return chain;
    }

private:
    // What a length that leads exactly to that place explains from there on: its header, and the best way on.
    Score Entered(std::size_t i) const { return nodes_[i].Best().score.WithHeader(starts_[i], 0, 0, 0); }

    // What a fitted length that leads to that place explains: nothing of its own, but a whole header counts.
    Score ViaFitted(std::size_t i) const {
        const Score behind = EnteredFitted(i).score;
        return behind.reachable ? behind.With(0, 0, 1, starts_[i].whole) : behind;
    }

    // A damaged header that no length leads to exactly must lead on exactly by its own.
    Way EnteredFitted(std::size_t i) const { return starts_[i].whole ? nodes_[i].Best() : nodes_[i].exact; }

    // The first place from order_[from] on that begins at `at` or behind, found near `from` first.
    std::size_t Position(std::int64_t at, std::size_t from) const {
        std::size_t step = 1;
        while (from + step < begins_.size() && begins_[from + step] < at) from += step, step *= 2;
        const auto upTo = begins_.begin() + static_cast<std::ptrdiff_t>(std::min(from + step, begins_.size()));
        return static_cast<std::size_t>(
            std::lower_bound(begins_.begin() + static_cast<std::ptrdiff_t>(from), upTo, at) - begins_.begin());
    }

    // Where its header ends, where its length leads, and whether it is whole are all that settling a place reads of it,
    // and places that begin in front of where its header ends find the same ones behind.
    static bool LeadsOnAlike(const MessageStart& one, const MessageStart& other) {
        return one.bodyStart == other.bodyStart && one.bodyStart > std::max(one.start, other.start) &&
               one.next == other.next && one.whole == other.whole;
    }

    // A length that fits exactly explains the body that it counts, and the header of the message that it leads to.
    // The places from order_[later] on begin behind the one at `i`.
    void Settle(std::size_t i, std::size_t later) {
        const MessageStart& here = starts_[i];
        const std::int64_t bodyStart = std::max(here.bodyStart, here.start + 1);
        Node& node = nodes_[i];
        const std::int64_t body = here.next - bodyStart;
        const std::int64_t wholeBody = here.whole ? body : 0;
        if (LeadsAcrossWhole(here, bodyStart)) {
            // Its length tells nothing.
        } else if (here.next == end_) {
            node.exact = {Score{}.With(body, wholeBody, 0), kEnd, true};
        } else if (const std::size_t at = here.next >= bodyStart ? Position(here.next, later) : begins_.size();
                   at < begins_.size() && begins_[at] == here.next) {
            const std::size_t found = bestAt_[at];
            const Score explained = nodes_[found].Best().score;
            if (explained.reachable) {
                node.exact = {explained.WithHeader(starts_[found], body, wholeBody, 1), found, true};
            }
        }

        node.fitted = {Score{}.With(0, 0, 0), kEnd, false};
        const std::size_t from = Position(bodyStart, later);
        const std::size_t best = bestFitted_[from];
        if (best == kNone) return;
        const Score behind = bestScore_[from];
        if (!behind.reachable || !(behind > node.fitted.score)) return;
        node.fitted = {behind, best, false};
        // Of places that explain as much, one within a byte or two of where the length points, as where a stray
        // separator came or went; else the first one near it, as where damage took bytes or the body gained some.
        // A doubtful one only where every such one near it is.
        if (here.next < 0) return;
        const std::size_t lostFrom = Position(here.next - kLost, from);
        const std::size_t ahead = Position(here.next + 1, lostFrom);
        const std::size_t last = Position(here.next + kNear + 1, ahead);
        for (const std::vector<std::size_t>* const candidates : {&sure_, &any_}) {
            // The candidates from `k` on, in the order of the buffer, up to `to`.
            const auto next = [&](std::size_t k, std::size_t to) {
                k = (*candidates)[k];
                return k < to && bestScore_[k] == behind ? k : to;
            };
            std::int64_t lost = kLost;
            std::size_t nearest = ahead;
            for (std::size_t k = next(lostFrom, ahead); k != ahead; k = next(k + 1, ahead)) nearest = k;
            if (nearest != ahead) lost = kLostFactor * std::max(here.next - begins_[nearest], kLost / kLostFactor);
            const std::size_t first = std::min(Position(here.next - lost, from), ahead);
            const std::size_t found = next(first, last);
            if (found == last) continue;
            for (std::size_t k = found; k != last && begins_[k] <= here.next + kSlip; k = next(k + 1, last)) {
                if (std::abs(here.next - begins_[k]) <= kSlip) {
                    node.fitted.next = order_[k];
                    return;
                }
            }
            node.fitted.next = HeaderStart(order_[found], behind, bodyStart);
            return;
        }
    }

    // Where a place is read late, the place in front of it that explains as much and is not doubtful, and so on, but
    // none that begins in front of `bodyStart`, inside the header whose length leads there.
    std::size_t HeaderStart(std::size_t i, const Score& explained, std::int64_t bodyStart) const {
        for (std::size_t j = inFront_[i]; starts_[i].late && j != kNone; j = inFront_[i]) {
            if (starts_[j].start < bodyStart || starts_[j].doubtful || !(ViaFitted(j) == explained)) break;
            i = j;
        }
        return i;
    }

    // A damaged header's length that leads across a whole one whose own length leads to the same place, or whose body
    // begins inside that one's header: the whole one is the message that ends there.
    bool LeadsAcrossWhole(const MessageStart& here, std::int64_t bodyStart) const {
        const auto whole = lastWholeTo_.find(here.next);
        return !here.whole && whole != lastWholeTo_.end() && whole->second > bodyStart;
    }

    std::span<const MessageStart> starts_;
    std::int64_t end_;
    std::vector<Node> nodes_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> inFront_;  // of each place, the latest one in front of it whose header ends where its does
    std::vector<std::size_t> bestFitted_;
    std::vector<Score> bestScore_;
    std::vector<std::size_t> sure_;
    std::vector<std::size_t> any_;
    std::vector<std::int64_t> begins_;  // where order_[k] begins
    std::vector<std::size_t> bestAt_;   // of the places that begin where order_[k] does, from it on, the best entered
    // The latest end of a whole header whose length leads to that place.
    std::unordered_map<std::int64_t, std::int64_t> lastWholeTo_;
};

}  // namespace

std::vector<std::size_t> Resync_ChooseChain(std::span<const MessageStart> starts, std::int64_t end) {
    if (starts.empty()) return {};
    return Chooser(starts, end).Choose();
}

}  // namespace vlm::repair
