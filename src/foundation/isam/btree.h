// The B-tree of one key. Every failure sets the status; the caller holds the lock that is needed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/isam/file_block.h"
#include "foundation/isam/format.h"
#include "foundation/isam/status.h"
#include "foundation/isam/types.h"

namespace vlm {

// -1, 0 or 1. Bytes compare unsigned; the record numbers count only in a key with duplicates.
[[nodiscard]] int Isam_CompareKey(std::string_view key, RecNum record, std::string_view otherKey, RecNum otherRecord,
                                  bool duplicates);

namespace isam {

class Btree {
public:
    Btree(IsamFileBlock& block, int keyNumber) : block_(block), keyNumber_(keyNumber), desc_(block.key(keyNumber)) {}

    // These move the key's position.
    std::optional<IsamEntry> Find(std::string_view text);
    std::optional<IsamEntry> Search(std::string_view text);
    std::optional<IsamEntry> SearchAfter(std::string_view text);
    std::optional<IsamEntry> SearchBefore(std::string_view text);
    // `from` is used when a change has made the position invalid.
    std::optional<IsamEntry> Next(const IsamEntry& from);
    std::optional<IsamEntry> Previous(const IsamEntry& from);

    // Estimates from the two top levels, on a scale from 0 to `scale`.
    std::optional<int> RelPosOfKey(const IsamEntry& entry, int scale);
    std::optional<IsamEntry> KeyAtRelPos(int relPos, int scale);

    // The changed pages stay in the cache. A failure that leaves the tree half changed marks the block damaged.
    [[nodiscard]] bool Add(std::string_view text, RecNum record);
    [[nodiscard]] bool Delete(std::string_view text, RecNum record);

private:
    enum class Outcome { Found, Missing, Failed };

    // The item that equals an entry, or else the last one below it.
    struct Place {
        int index;
        bool found;
    };

    // A page and the neighbour with which it trades items.
    struct Siblings {
        PageNum parent;
        int separator;  // the parent's item between the two
        PageNum left;
        PageNum right;
        bool neighbourIsRight;
        int neighbourCount;
    };

    const Page* Isam_GetPage(PageNum number);
    Page* ChangePage(PageNum number);
    Place Locate(const Page& page, std::string_view text, RecNum record) const;
    const Page* Push(PageNum number);
    Outcome Descend(std::string_view text, RecNum record);
    bool DescendRightmost(PageNum number);
    Outcome Seek(std::string_view text, RecNum record);
    std::optional<IsamEntry> Current(IsamCode whenOutside);
    std::optional<IsamEntry> StepForward(IsamCode atEnd);
    std::optional<IsamEntry> StepBack(IsamCode atStart);

    std::optional<Siblings> SiblingsAt(int level);
    std::optional<std::vector<Item>> Gather(const Siblings& siblings);
    bool Spread(const Siblings& siblings, const std::vector<Item>& items, std::size_t leftCount);
    std::optional<int> CountSplits();
    std::optional<std::vector<PageNum>> AllocatePages(int count);
    bool Split(int level, Item& item, PageNum newPage);
    bool GrowRoot(const Item& item, PageNum newPage);
    bool Insert(int level, const Item& item);
    bool Overflow(int level, const Item& item);
    bool RemoveCurrent();
    bool Merge(const Siblings& siblings, const std::vector<Item>& items);
    bool Refill(int level);
    bool Rebalance();

    IsamFileBlock& block_;
    int keyNumber_;
    IsamPartDesc& desc_;
};

}  // namespace isam
}  // namespace vlm
