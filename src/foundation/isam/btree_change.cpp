/*
 * Adds entries to the B-tree of one key and takes them out. Add and Delete first call Descend,
 * which leaves the page and index of the levels it visited in desc_.path; the later steps work
 * along that path from the leaf upward. A full page hands items to a neighbour and splits if that
 * one is full too, while a page that runs short borrows from its neighbour or merges with it.
 * block_.damaged is set while pages change and cleared on success alone.
 */
#include <algorithm>
#include <span>

#include "foundation/isam/btree.h"
#include "foundation/isam/page_cache.h"
#include "foundation/isam/status.h"

namespace vlm::isam {
namespace {

void Fill(Page& page, std::span<const Item> items) {
    std::ranges::copy(items, std::span(page.items).first(items.size()).begin());
    page.count = static_cast<std::uint16_t>(items.size());
}

// Deals `items` out to two pages, and gives the one that goes between them.
Item Divide(std::span<const Item> items, std::size_t leftCount, Page& left, Page& right, PageNum rightNumber) {
    // With 9 items and leftCount 4, items 0 to 3 go left, item 4 goes up and items 5 to 8 go
    // right. The separator's child holds the keys just above it, so it becomes the first child of
    // the right page. `items` must not lie in either page, since Fill overwrites them.
    Item separator = items[leftCount];
    Fill(left, items.first(leftCount));
    Fill(right, items.subspan(leftCount + 1));
    right.firstChild = separator.child;
    separator.child = rightNumber;
    return separator;
}

// `index` counts from 1, so begin() + index is the item behind it: erasing item 2 of 3 moves item
// 3 into its slot.
void Erase(Page& page, int index) {
    std::copy(page.items.begin() + index, page.items.begin() + page.count, page.items.begin() + index - 1);
    --page.count;
}

}  // namespace

Page* Btree::ChangePage(PageNum number) { return block_.cache.Change({&block_, keyNumber_, number}); }

std::optional<Btree::Siblings> Btree::SiblingsAt(int level) {
    // The path came down through child(index). The right neighbour is taken if there is one: in a
    // parent of 3 items, index 1 gives separator 2 between children 1 and 2, and index 3 gives
    // separator 3 between children 2 and 3. `level` must be at least 1, as the root has no parent.
    const auto [parentNumber, index] = desc_.path.at(level - 1);
    const Page* parent = Isam_GetPage(parentNumber);
    if (parent == nullptr) return std::nullopt;

    const bool toRight = index < parent->count;
    const int separator = toRight ? index + 1 : index;
    const PageNum left = parent->child(separator - 1);
    const PageNum right = parent->child(separator);
    const PageNum neighbourNumber = toRight ? right : left;
    const auto onPath = std::span(desc_.path.levels).first(static_cast<std::size_t>(desc_.path.depth));
    // A neighbour that is also on the path shows a broken link; trading items with it would
    // overwrite a page that the path still needs.
    if (std::ranges::count(onPath, neighbourNumber, &SearchPath::Level::page) != 0) {
        Isam_Fail(IsamCode::RebuildNeeded);
        return std::nullopt;
    }
    const Page* neighbour = Isam_GetPage(neighbourNumber);
    if (neighbour == nullptr) return std::nullopt;
    return Siblings{parentNumber, separator, left, right, toRight, neighbour->count};
}

// The items of both pages and their separator, in order.
std::optional<std::vector<Item>> Btree::Gather(const Siblings& siblings) {
    const Page* parent = Isam_GetPage(siblings.parent);
    const Page* left = parent != nullptr ? Isam_GetPage(siblings.left) : nullptr;
    const Page* right = left != nullptr ? Isam_GetPage(siblings.right) : nullptr;
    if (right == nullptr) return std::nullopt;

    std::vector<Item> items;
    items.reserve(2 * kMaxItems + 1);
    items.assign(left->used().begin(), left->used().end());
    // Reverses what Divide does: the separator gets the first child of the right page back, so the
    // list can be divided anew at another place.
    items.emplace_back(parent->item(siblings.separator)).child = right->firstChild;
    items.insert(items.end(), right->used().begin(), right->used().end());
    return items;
}

bool Btree::Spread(const Siblings& siblings, const std::vector<Item>& items, std::size_t leftCount) {
    Page* parent = ChangePage(siblings.parent);
    Page* left = parent != nullptr ? ChangePage(siblings.left) : nullptr;
    Page* right = left != nullptr ? ChangePage(siblings.right) : nullptr;
    if (right == nullptr) return false;
    parent->item(siblings.separator) = Divide(items, leftCount, *left, *right, siblings.right);
    return true;
}

// How many pages of the path, from the leaf upward, are full and have no neighbour with room.
std::optional<int> Btree::CountSplits() {
    int splits = 0;
    for (int level = desc_.path.depth - 1; level >= 0; --level, ++splits) {
        const Page* page = Isam_GetPage(desc_.path.at(level).page);
        if (page == nullptr) return std::nullopt;
        if (page->count < kMaxItems) break;
        // A full root has no neighbour and must split, so the count reaches the depth, which tells
        // Add to grow a new root. An empty tree has depth 0 and gives 0, which Add treats the same
        // way.
        if (level == 0) continue;
        const auto siblings = SiblingsAt(level);
        if (!siblings) return std::nullopt;
        if (siblings->neighbourCount < kMaxItems) break;
    }
    return splits;
}

// All of them or none.
std::optional<std::vector<PageNum>> Btree::AllocatePages(int count) {
    // This copy gives back the pages already taken when a later one cannot be had.
    const UnitPool before = desc_.header.pages;
    std::vector<PageNum> pages;
    while (std::ssize(pages) < count) {
        const auto number = block_.AllocateUnit(keyNumber_);
        if (!number) {
            desc_.header.pages = before;
            return std::nullopt;
        }
        pages.push_back(*number);
    }
    return pages;
}

// Replaces `item` by the one that goes up to the parent.
bool Btree::Split(int level, Item& item, PageNum newPage) {
    const auto [number, index] = desc_.path.at(level);
    Page* left = ChangePage(number);
    Page* right = left != nullptr ? block_.cache.New({&block_, keyNumber_, newPage}) : nullptr;
    if (right == nullptr) return false;
    // A page that splits is full, so its whole array is copied, and that before Divide overwrites
    // it. `index` items lie below the new one, so it is also the place to insert at.
    std::vector<Item> items(left->items.begin(), left->items.end());
    items.insert(items.begin() + index, item);
    item = Divide(items, kMinItems, *left, *right, newPage);
    return true;
}

bool Btree::GrowRoot(const Item& item, PageNum newPage) {
    Page* root = block_.cache.New({&block_, keyNumber_, newPage});
    if (root == nullptr) return false;
    // In an empty tree the old root and the item's child are both kNoPage, so the new page is root
    // and leaf at once.
    root->firstChild = desc_.header.root;
    Fill(*root, {&item, 1});
    desc_.header.root = newPage;
    return true;
}

bool Btree::Insert(int level, const Item& item) {
    const auto [number, index] = desc_.path.at(level);
    Page* page = ChangePage(number);
    if (page == nullptr) return false;
    // CountSplits stopped at this level, so a full page here has a neighbour with room.
    if (page->count == kMaxItems) return Overflow(level, item);
    const auto place = page->items.begin() + index;
    const auto end = page->items.begin() + page->count;
    std::copy_backward(place, end, end + 1);
    *place = item;
    ++page->count;
    return true;
}

// Makes room in a full page by handing items to its neighbour.
bool Btree::Overflow(int level, const Item& item) {
    const auto siblings = SiblingsAt(level);
    auto items = siblings ? Gather(*siblings) : std::nullopt;
    if (!items) return false;
    // In the joined list the items of a right page begin behind the neighbour's items and the
    // separator.
    const int pageStart = siblings->neighbourIsRight ? 0 : siblings->neighbourCount + 1;
    items->insert(items->begin() + pageStart + desc_.path.at(level).index, item);

    // The page that overflowed keeps the larger half.
    const std::size_t smallerHalf = (items->size() - 1) / 2;
    // Of 10 items, 9 remain besides the separator: 4 go to the neighbour and 5 stay. leftCount is
    // then 5 if this page is the left one and 4 if it is the right one.
    return Spread(*siblings, *items, siblings->neighbourIsRight ? items->size() - 1 - smallerHalf : smallerHalf);
}

bool Btree::Add(std::string_view text, RecNum record) {
    const Outcome outcome = Descend(text, record);
    if (outcome != Outcome::Missing) return outcome == Outcome::Found && Isam_Fail(IsamCode::EntryExists);

    // The new pages are allocated before the first change, so that a full disk leaves the tree as it is.
    const auto splits = CountSplits();
    if (!splits) return false;
    if (*splits == kMaxDepth) return Isam_Fail(IsamCode::DiskFull);
    const bool growsRoot = *splits == desc_.path.depth;
    const auto newPages = AllocatePages(*splits + (growsRoot ? 1 : 0));
    if (!newPages) return false;

    block_.damaged = true;
    Item item{.record = record, .child = kNoPage, .key = text};
    int level = desc_.path.depth - 1;
    // `newPages` has one page for each split, used from the leaf upward, and behind them the one
    // for a new root. After a split `item` is the separator that the next level up must take in.
    for (const PageNum newPage : std::span(*newPages).first(static_cast<std::size_t>(*splits))) {
        if (!Split(level--, item, newPage)) return false;
    }
    if (!(growsRoot ? GrowRoot(item, newPages->back()) : Insert(level, item))) return false;
    ++desc_.header.entryCount;
    desc_.headerChanged = true;
    block_.damaged = false;
    return true;
}

// Takes the item at the end of the path out. In an inner page its predecessor takes its place, and the
// path is extended to the leaf that lost it.
bool Btree::RemoveCurrent() {
    SearchPath& path = desc_.path;
    const auto [holderNumber, index] = path.top();
    const Page* holder = Isam_GetPage(holderNumber);
    if (holder == nullptr) return false;
    const PageNum subtree = holder->child(index - 1);
    if (subtree != kNoPage) {
        // The path goes on through the child left of the item. SiblingsAt later reads this index
        // to find the neighbours of the page below.
        --path.top().index;
        if (!DescendRightmost(subtree)) return false;
    }

    Page* leaf = ChangePage(path.top().page);
    if (leaf == nullptr) return false;
    const Item removed = leaf->item(path.top().index);
    Erase(*leaf, path.top().index);
    if (subtree == kNoPage) return true;

    Page* inner = ChangePage(holderNumber);
    if (inner == nullptr) return false;
    // The child stays, since the subtree to the right of the removed item has not moved.
    inner->item(index).key = removed.key;
    inner->item(index).record = removed.record;
    return true;
}

bool Btree::Merge(const Siblings& siblings, const std::vector<Item>& items) {
    Page* parent = ChangePage(siblings.parent);
    Page* left = parent != nullptr ? ChangePage(siblings.left) : nullptr;
    if (left == nullptr) return false;
    Fill(*left, items);
    // This also drops the parent's link to the right page, while the link to the left one stays.
    // The parent may now be short itself, which Rebalance finds one level up.
    Erase(*parent, siblings.separator);
    return block_.cache.Free({&block_, keyNumber_, siblings.right});
}

// Gives a page that has too few items some of its neighbour's, or makes one page of the two.
bool Btree::Refill(int level) {
    const auto siblings = SiblingsAt(level);
    const auto items = siblings ? Gather(*siblings) : std::nullopt;
    if (!items) return false;
    const int neighbourCount = siblings->neighbourCount;
    if (neighbourCount <= kMinItems) return Merge(*siblings, *items);

    // The short page has kMinItems - 1 items and gets half the difference. If kMinItems were 4 and
    // the neighbour had 8, (8 - 3) / 2 = 2 would move, leaving 6 and 5.
    const int borrowed = (neighbourCount - (kMinItems - 1)) / 2;
    const auto kept = static_cast<std::size_t>(neighbourCount - borrowed);
    return Spread(*siblings, *items, siblings->neighbourIsRight ? items->size() - 1 - kept : kept);
}

bool Btree::Rebalance() {
    for (int level = desc_.path.depth - 1; level > 0; --level) {
        const Page* page = Isam_GetPage(desc_.path.at(level).page);
        if (page == nullptr) return false;
        if (page->count >= kMinItems) return true;
        if (!Refill(level)) return false;
    }
    const PageNum rootNumber = desc_.header.root;
    const Page* root = Isam_GetPage(rootNumber);
    // The root may hold fewer than kMinItems. Once it has none, its one child takes its place; for
    // a leaf that is kNoPage, and the tree is empty.
    if (root == nullptr || root->count > 0) return root != nullptr;
    desc_.header.root = root->firstChild;
    return block_.cache.Free({&block_, keyNumber_, rootNumber});
}

bool Btree::Delete(std::string_view text, RecNum record) {
    const Outcome outcome = Descend(text, record);
    if (outcome != Outcome::Found) return outcome == Outcome::Missing && Isam_Fail(IsamCode::NoSuchEntry);

    block_.damaged = true;
    if (!RemoveCurrent() || !Rebalance()) return false;
    --desc_.header.entryCount;
    desc_.headerChanged = true;
    block_.damaged = false;
    return true;
}

}  // namespace vlm::isam
