/*
 * Keeps index pages of the open files in a limited number of buffers and writes changed ones back
 * when they are flushed or their buffer is needed. The ring is ordered by use: free buffers are at
 * the front, then the least recently used, and the latest at the back, while the index finds a
 * buffer by its address. Change journals a page before handing it out for writing, and WritePage
 * commits the journal before the file is touched. In the file, items are packed to the key length;
 * in memory they have full size.
 */
#include "foundation/isam/page_cache.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

#include "foundation/isam/file_block.h"
#include "foundation/isam/journal.h"
#include "foundation/isam/status.h"

namespace vlm::isam {
namespace {

using PackedPage = std::array<char, sizeof(Page)>;

bool ReadPage(PageBuffer& buffer) {
    const auto [block, keyNumber, number] = buffer.address;
    const int keyLength = block->key(keyNumber).keyLength;
    PackedPage packed;
    if (!block->indexFile.Read(block->UnitOffset(keyNumber, number),
                               std::span(packed).first(static_cast<std::size_t>(PageSize(keyLength))))) {
        return false;
    }

    Page& page = buffer.page;
    std::copy_n(packed.data(), kPageHeadSize, BytesOf(page).data());
    // The count is checked before the loop relies on it; a stored page has at least one item.
    if (page.count < 1 || page.count > kMaxItems) return Isam_Fail(IsamCode::RebuildNeeded);
    const std::size_t itemSize = PackedItemSize(keyLength);
    const char* source = packed.data() + kPageHeadSize;
    for (Item& item : std::span(page.items).first(page.count)) {
        std::copy_n(source, itemSize, BytesOf(item).data());
        // A longer key than the file allows means the index is damaged.
        if (item.key.size() > static_cast<std::size_t>(keyLength)) return Isam_Fail(IsamCode::RebuildNeeded);
        source += itemSize;
    }
    return true;
}

bool WritePage(PageBuffer& buffer) {
    const auto [block, keyNumber, number] = buffer.address;
    PackedPage packed;
    std::copy_n(BytesOf(buffer.page).data(), kPageHeadSize, packed.data());
    const std::size_t size = kPageHeadSize + PackItems(buffer.page, block->key(keyNumber).keyLength,
                                                       std::span(packed).subspan(kPageHeadSize));
    // The old image must be committed before the page is overwritten, or the change could not be
    // undone after a crash.
    if (!CommitJournal(*block) ||
        !block->indexFile.Write(block->UnitOffset(keyNumber, number), std::span(packed).first(size))) {
        return false;
    }
    buffer.dirty = false;
    return true;
}

Page* MarkDirty(PageBuffer& buffer) {
    // A page written early by Claim stays in this list, so a buffer can be listed twice or hold
    // another file's page by now. Flush therefore checks the mark and the block again.
    if (!buffer.dirty) buffer.address.block->dirtyPages.push_back(&buffer);
    buffer.dirty = true;
    return &buffer.page;
}

}  // namespace

// The target must have room for the used items at packed size. Gives the number of bytes filled.
std::size_t PackItems(const Page& page, int keyLength, std::span<char> target) {
    const std::size_t itemSize = PackedItemSize(keyLength);
    std::size_t size = 0;
    for (const Item& item : page.used()) {
        std::copy_n(BytesOf(item).data(), itemSize, target.subspan(size, itemSize).data());
        size += itemSize;
    }
    return size;
}

std::size_t PageCache::AddressHash::operator()(const PageAddress& address) const noexcept {
    return std::hash<const void*>()(address.block) + static_cast<std::size_t>(address.number) * kIsamMaxKeys +
           static_cast<std::size_t>(address.keyNumber);
}

// The pointer holds until the buffer is claimed for another page, which a later call can cause.
const Page* PageCache::Get(const PageAddress& address) {
    const PageBuffer* buffer = Fetch(address);
    return buffer != nullptr ? &buffer->page : nullptr;
}

Page* PageCache::Change(const PageAddress& address) {
    PageBuffer* buffer = Fetch(address);
    // The image is taken while the page is still unchanged, since the caller alters it through the
    // returned pointer.
    return buffer != nullptr && JournalPage(address, buffer->page) ? MarkDirty(*buffer) : nullptr;
}

Page* PageCache::New(const PageAddress& address) {
    // A buffer still holding this address would keep its index entry, and Claim could not enter
    // the new one.
    Release(address);
    PageBuffer* buffer = Claim(address);
    if (buffer == nullptr) return nullptr;
    buffer->page = {};
    return MarkDirty(*buffer);
}

bool PageCache::Free(const PageAddress& address) {
    // Change is called for its journal entry. Release then drops the changed mark, so that the old
    // content is not written once the unit is free.
    if (Change(address) == nullptr) return false;
    Release(address);
    return address.block->FreeUnit(address.keyNumber, address.number);
}

bool PageCache::Flush(IsamFileBlock& block) {
    for (PageBuffer* buffer : block.dirtyPages) {
        if (buffer->dirty && buffer->address.block == &block && !WritePage(*buffer)) return false;
    }
    block.dirtyPages.clear();
    return true;
}

// Changes in these pages are dropped without being written.
void PageCache::Forget(const IsamFileBlock& block, int keyNumber) {
    for (auto next = ring_.begin(); next != ring_.end();) {
        // Steps on before Release moves the buffer to the front of the ring.
        const PageAddress address = (next++)->address;
        if (address.block == &block && address.keyNumber == keyNumber) Release(address);
    }
}

PageBuffer* PageCache::Fetch(const PageAddress& address) {
    if (const auto found = index_.find(address); found != index_.end()) {
        ring_.splice(ring_.end(), ring_, found->second);
        return &ring_.back();
    }
    // A page number outside the allocated units can only come from a damaged index.
    if (address.number < 1 || address.number > address.block->pool(address.keyNumber).allocated) {
        Isam_Fail(IsamCode::RebuildNeeded);
        return nullptr;
    }
    PageBuffer* buffer = Claim(address);
    if (buffer == nullptr || ReadPage(*buffer)) return buffer;
    Release(address);
    return nullptr;
}

PageBuffer* PageCache::Claim(const PageAddress& address) {
    // Equal sizes mean that no buffer is free, so the ring grows while it may. Otherwise the front
    // one is taken: a free one if there is any, else the least recently used.
    if (index_.size() == ring_.size() && ring_.size() < capacity_) ring_.emplace_front();
    PageBuffer& buffer = ring_.front();
    // If writing fails, the buffer keeps its page and its changed mark, and nothing is lost.
    if (buffer.dirty && !WritePage(buffer)) return nullptr;
    index_.erase(buffer.address);
    buffer.address = address;
    index_.emplace(address, ring_.begin());
    ring_.splice(ring_.end(), ring_, ring_.begin());
    return &buffer;
}

void PageCache::Release(const PageAddress& address) {
    const auto found = index_.find(address);
    if (found == index_.end()) return;
    const Ring::iterator buffer = found->second;
    index_.erase(found);
    buffer->address = {};
    buffer->dirty = false;
    // At the front, the freed buffer is claimed before any page in use has to give way.
    ring_.splice(ring_.begin(), ring_, buffer);
}

}  // namespace vlm::isam
