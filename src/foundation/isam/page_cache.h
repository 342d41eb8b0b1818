// The index pages in memory, shared by all open databases. The least recently used one gives way.
#pragma once

#include <cstddef>
#include <list>
#include <span>
#include <unordered_map>

#include "foundation/isam/format.h"

namespace vlm {

struct IsamFileBlock;

namespace isam {

struct PageAddress {
    IsamFileBlock* block = nullptr;
    int keyNumber = 0;
    PageNum number = kNoPage;

    friend bool operator==(const PageAddress&, const PageAddress&) = default;
};

struct PageBuffer {
    PageAddress address;  // without a block while the buffer is free
    bool dirty = false;
    Page page;
};

// Writes the used items of `page` in their form on disk, and gives the number of bytes.
std::size_t PackItems(const Page& page, int keyLength, std::span<char> target);

// A page that the cache hands out stays in place until kMinBuffers others were asked for.
// A null result is a failure, with the status set.
class PageCache {
public:
    static constexpr std::size_t kMinBuffers = 6;

    explicit PageCache(std::size_t capacity) : capacity_(capacity) {}

    // The page has 1 to kMaxItems items, and their keys fit.
    [[nodiscard]] const Page* Get(const PageAddress& address);
    // For a caller who is going to alter the page.
    [[nodiscard]] Page* Change(const PageAddress& address);
    // An empty page for a number that was just allocated.
    [[nodiscard]] Page* New(const PageAddress& address);
    // Puts the page on its key's free chain.
    [[nodiscard]] bool Free(const PageAddress& address);

    [[nodiscard]] bool Flush(IsamFileBlock& block);
    // Drops the pages of a key without writing them.
    void Forget(const IsamFileBlock& block, int keyNumber);

private:
    using Ring = std::list<PageBuffer>;

    struct AddressHash {
        std::size_t operator()(const PageAddress& address) const noexcept;
    };

    PageBuffer* Fetch(const PageAddress& address);
    PageBuffer* Claim(const PageAddress& address);
    void Release(const PageAddress& address);

    std::size_t capacity_;
    Ring ring_;  // the free buffers first, then the others in the order of their last use
    std::unordered_map<PageAddress, Ring::iterator, AddressHash> index_;
};

}  // namespace isam
}  // namespace vlm
