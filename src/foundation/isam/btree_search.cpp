/*
 * Finds entries in the B-tree of one key and steps through them in order. The position is
 * desc_.path, a stack of pages and item indexes from the root down, which is kept between calls
 * and counts while positionValid is set. Descend and Seek build it anew, StepForward and StepBack
 * move it by one entry, and Current turns it into an entry. Depth 0 is the place outside the
 * entries: a step forward from there gives the first entry, a step back the last.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/isam/btree.h"
#include "foundation/isam/page_cache.h"
#include "foundation/isam/status.h"

namespace vlm {

// With duplicates ("A", 3) sorts below ("A", 5); without them the two are equal. A text sorts
// below a longer one that begins with it.
int Isam_CompareKey(std::string_view key, RecNum record, std::string_view otherKey, RecNum otherRecord,
                    bool duplicates) {
    if (const int order = key.compare(otherKey); order != 0) return order < 0 ? -1 : 1;
    if (!duplicates || record == otherRecord) return 0;
    return record < otherRecord ? -1 : 1;
}

namespace isam {
namespace {

// Data records are numbered from 1, so a search with 0 lands before the first entry of a text, and
// one with the maximum behind its last.
constexpr RecNum kBelowAllRecords = 0;
constexpr RecNum kAboveAllRecords = std::numeric_limits<RecNum>::max();

// How many positions an estimate gives to each subtree of the root.
constexpr std::int64_t kStepsPerSubtree = 18;

std::nullopt_t NoEntry(IsamCode code) {
    Isam_Fail(code);
    return std::nullopt;
}

IsamEntry EntryOf(const Item& item) { return {item.key.str(), item.record}; }

std::int64_t HalfRoundedUp(std::int64_t value) { return value - value / 2; }

}  // namespace

const Page* Btree::Isam_GetPage(PageNum number) { return block_.cache.Get({&block_, keyNumber_, number}); }

Btree::Place Btree::Locate(const Page& page, std::string_view text, RecNum record) const {
    text = text.substr(0, kIsamMaxKeyLength);
    // Items count from 1. With items B, D, F and text E, the search passes D, then lowers high to
    // 2 and gives {2, false}; child 2 lies between D and F. Below the first item the index is 0,
    // which is the first child.
    int low = 1;
    int high = page.count;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const Item& item = page.item(middle);
        const int order = Isam_CompareKey(text, record, item.key, item.record, desc_.header.duplicates);
        if (order == 0) return {middle, true};
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return {high, false};
}

const Page* Btree::Push(PageNum number) {
    SearchPath& path = desc_.path;
    // The limit also ends a descent through child links that run in a circle.
    if (path.depth == kMaxDepth) {
        Isam_Fail(IsamCode::RebuildNeeded);
        return nullptr;
    }
    path.at(path.depth++) = {number, 0};
    return Isam_GetPage(number);
}

// Leaves the path at the entry, or at the place in a leaf where it belongs.
Btree::Outcome Btree::Descend(std::string_view text, RecNum record) {
    // Cleared first, so that a failure on the way down leaves no half-built path in use.
    desc_.positionValid = false;
    desc_.path.depth = 0;
    for (PageNum number = desc_.header.root; number != kNoPage;) {
        const Page* page = Push(number);
        if (page == nullptr) return Outcome::Failed;
        const Place place = Locate(*page, text, record);
        desc_.path.top().index = place.index;
        if (place.found) return Outcome::Found;
        number = page->child(place.index);
    }
    return Outcome::Missing;
}

bool Btree::DescendRightmost(PageNum number) {
    while (number != kNoPage) {
        const Page* page = Push(number);
        if (page == nullptr) return false;
        desc_.path.top().index = page->count;
        number = page->child(page->count);
    }
    return true;
}

// Positions on the entry, or on the greatest one below it.
Btree::Outcome Btree::Seek(std::string_view text, RecNum record) {
    const Outcome outcome = Descend(text, record);
    // Index 0 means that this page has no smaller item. The next smaller entry is then in the
    // nearest page above whose index is over 0, as that item lies just left of the branch taken.
    // If there is none, the depth ends at 0.
    SearchPath& path = desc_.path;
    while (path.depth > 0 && path.top().index == 0) --path.depth;
    desc_.positionValid = outcome != Outcome::Failed;
    return outcome;
}

std::optional<IsamEntry> Btree::Current(IsamCode whenOutside) {
    desc_.positionValid = true;
    if (desc_.path.depth == 0) return NoEntry(whenOutside);
    const Page* page = Isam_GetPage(desc_.path.top().page);
    if (page == nullptr) return std::nullopt;
    return EntryOf(page->item(desc_.path.top().index));
}

std::optional<IsamEntry> Btree::StepForward(IsamCode atEnd) {
    SearchPath& path = desc_.path;
    desc_.positionValid = false;
    PageNum number = desc_.header.root;
    if (path.depth > 0) {
        const Page* page = Isam_GetPage(path.top().page);
        if (page == nullptr) return std::nullopt;
        // The next entry is the leftmost one in the subtree to the right of the current item, if
        // there is such a subtree.
        number = page->child(path.top().index);
    }
    while (number != kNoPage) {
        const Page* page = Push(number);
        if (page == nullptr) return std::nullopt;
        number = page->firstChild;
    }
    // A page used up to its last item is left. In the page above, the index is that of the child
    // just finished, so the next entry is the item after it.
    for (; path.depth > 0; --path.depth) {
        const Page* page = Isam_GetPage(path.top().page);
        if (page == nullptr) return std::nullopt;
        if (path.top().index < page->count) {
            ++path.top().index;
            break;
        }
    }
    return Current(atEnd);
}

std::optional<IsamEntry> Btree::StepBack(IsamCode atStart) {
    SearchPath& path = desc_.path;
    desc_.positionValid = false;
    PageNum number = desc_.header.root;
    if (path.depth > 0) {
        const Page* page = Isam_GetPage(path.top().page);
        if (page == nullptr) return std::nullopt;
        // The subtree left of item i is child(i - 1), so the lowered index is also the one the
        // path needs for it. In a leaf it is already the previous item.
        number = page->child(--path.top().index);
    }
    if (!DescendRightmost(number)) return std::nullopt;
    while (path.depth > 0 && path.top().index == 0) --path.depth;
    return Current(atStart);
}

std::optional<IsamEntry> Btree::Find(std::string_view text) {
    const Outcome outcome = Seek(text, kBelowAllRecords);
    if (outcome == Outcome::Failed) return std::nullopt;
    if (outcome == Outcome::Found) return Current(IsamCode::KeyNotFound);
    if (!desc_.header.duplicates) return NoEntry(IsamCode::KeyNotFound);
    // Record 0 lies below the duplicates of the text, so the first of them, if there is one, is a
    // step ahead.
    auto entry = StepForward(IsamCode::KeyNotFound);
    if (entry && entry->key != text.substr(0, kIsamMaxKeyLength)) return NoEntry(IsamCode::KeyNotFound);
    return entry;
}

std::optional<IsamEntry> Btree::Search(std::string_view text) {
    const Outcome outcome = Seek(text, kBelowAllRecords);
    if (outcome == Outcome::Failed) return std::nullopt;
    return outcome == Outcome::Found ? Current(IsamCode::NoneAtOrAbove) : StepForward(IsamCode::NoneAtOrAbove);
}

std::optional<IsamEntry> Btree::SearchAfter(std::string_view text) {
    if (Seek(text, kAboveAllRecords) == Outcome::Failed) return std::nullopt;
    return StepForward(IsamCode::NoneAbove);
}

std::optional<IsamEntry> Btree::SearchBefore(std::string_view text) {
    const Outcome outcome = Seek(text, kBelowAllRecords);
    if (outcome == Outcome::Failed) return std::nullopt;
    // After a miss the path already stands on the entry below, and a step back would skip one.
    // Previous makes the same distinction.
    return outcome == Outcome::Found ? StepBack(IsamCode::NoneBelow) : Current(IsamCode::NoneBelow);
}

std::optional<IsamEntry> Btree::Next(const IsamEntry& from) {
    // For an entry since deleted, Seek stops on the one below it, and the step forward gives the
    // one that followed. While the position is valid, `from` is not read.
    if (!desc_.positionValid && Seek(from.key, from.record) == Outcome::Failed) return std::nullopt;
    return StepForward(IsamCode::NoNext);
}

std::optional<IsamEntry> Btree::Previous(const IsamEntry& from) {
    const Outcome outcome = desc_.positionValid ? Outcome::Found : Seek(from.key, from.record);
    if (outcome == Outcome::Failed) return std::nullopt;
    return outcome == Outcome::Found ? StepBack(IsamCode::NoPrevious) : Current(IsamCode::NoPrevious);
}

std::optional<int> Btree::RelPosOfKey(const IsamEntry& entry, int scale) {
    if (scale <= 0) return NoEntry(IsamCode::BadScale);
    if (desc_.header.root == kNoPage) return NoEntry(IsamCode::NoPositionOfKey);
    const Page* root = Isam_GetPage(desc_.header.root);
    if (root == nullptr) return std::nullopt;

    const Place top = Locate(*root, entry.key, entry.record);
    const std::int64_t total = (root->count + 1) * kStepsPerSubtree;
    std::int64_t position = top.index * kStepsPerSubtree;
    if (!top.found && root->child(top.index) != kNoPage) {
        const Page* child = Isam_GetPage(root->child(top.index));
        if (child == nullptr) return std::nullopt;
        const int index = Locate(*child, entry.key, entry.record).index;
        // The doubled quotient is halved upward to round to the nearest step. With 3 items in the
        // root, total is 72; item 5 of 10 in child 1 is at 18 + 9 = 27, and on a scale of 100 that
        // gives 27 * 101 / 72 = 37.
        position += top.index == 0 && index == 1 ? 1 : HalfRoundedUp(2 * kStepsPerSubtree * index / child->count);
    }
    // The last entry can reach scale + 1, hence the limit.
    return static_cast<int>(std::min<std::int64_t>(position * (std::int64_t{scale} + 1) / total, scale));
}

std::optional<IsamEntry> Btree::KeyAtRelPos(int relPos, int scale) {
    if (scale <= 0 || relPos < 0 || relPos > scale) return NoEntry(IsamCode::BadPosition);
    if (desc_.header.root == kNoPage) return NoEntry(IsamCode::NoKeyAtPosition);
    const Page* root = Isam_GetPage(desc_.header.root);
    if (root == nullptr) return std::nullopt;

    const std::int64_t steps = root->firstChild != kNoPage ? kStepsPerSubtree : 1;
    const std::int64_t total = (root->count + 1) * steps;
    // The reverse of RelPosOfKey: 37 of 100 with total 72 gives 72 * 37 / 101 = 26, which is
    // subtree 1, step 8. The limit total - 1 keeps the subtree within the root: for relPos 1 and
    // scale 1 the sum is 36 + 36 = 72, one too many.
    const std::int64_t position =
        std::min(total * relPos / (std::int64_t{scale} + 1) + HalfRoundedUp(total / scale), total - 1);
    const auto subtree = static_cast<int>(position / steps);
    const std::int64_t step = position % steps;
    // Step 0 is the root item left of the subtree. Before subtree 0 there is none, and the result
    // is an empty entry, not nullopt.
    if (step == 0) return subtree == 0 ? IsamEntry{} : EntryOf(root->item(subtree));

    const Page* child = Isam_GetPage(root->child(subtree));
    if (child == nullptr) return std::nullopt;
    // Steps 1 to 17 are spread over the child's items: step 8 of a child with 10 gives 160 / 17 =
    // 9, halved upward to item 5. A low step can give 0, which the clamp raises to 1.
    const std::int64_t index = subtree == 0 && step == 2 ? 2 : HalfRoundedUp(2 * step * child->count / (steps - 1));
    return EntryOf(child->item(std::clamp<int>(static_cast<int>(index), 1, child->count)));
}

}  // namespace isam
}  // namespace vlm
