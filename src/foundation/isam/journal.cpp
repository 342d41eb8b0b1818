/*
 * Saves the old state of headers and index pages in the station file before they are overwritten,
 * and plays it back to undo an operation. BeginJournal keeps the old header in memory, JournalPage
 * and JournalAllocation append images, and EndJournal either writes the changes or undoes them.
 * The order matters: images are written and committed first, then the protected data changes, and
 * the journal is emptied last.
 */
#include "foundation/isam/journal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/isam/file_block.h"
#include "foundation/isam/page_cache.h"

namespace vlm::isam {
namespace {

// The part of an image that corresponds to IsamFileBlock::headerBytes.
std::span<char> HeaderIn(HeaderImage& image) {
    return BytesOf(image).subspan(offsetof(HeaderImage, pool), sizeof(KeyHeader));
}

void RestoreHeader(IsamFileBlock& block, HeaderImage image) {
    // The block's header decides the length, since it can be shorter than the room in the image.
    const std::span<char> header = block.headerBytes(image.part);
    std::ranges::copy(HeaderIn(image).first(header.size()), header.begin());
    if (image.part != kDataPart) block.key(image.part).headerChanged = false;
}

// The end moves only after a successful write, so the next entry overwrites a failed one.
bool Append(IsamFileBlock& block, std::string_view entries) {
    if (!block.stationFile.Write(block.journal.end, entries)) return false;
    block.journal.end += static_cast<std::int64_t>(entries.size());
    block.journal.uncommitted = true;
    return true;
}

// A station that shares the files leaves it to the server when they reach the disk.
bool CommitUnlessLocking(const IsamFileBlock& block, EngineFile& file) {
    return block.locking() || !file || file.Commit();
}

// Appends the old header unless JournalAllocation has already done so. Without the commit before
// the header or index is written, a crash could leave new data with no old state to return to.
bool WriteChanges(IsamFileBlock& block) {
    const int part = block.journal.before.part;
    return (block.journal.headerWritten || Append(block, Record_Bytes(block.journal.before))) && CommitJournal(block) &&
           (part == kDataPart ? block.WriteHeader(part) : block.FlushIndex()) &&
           CommitUnlessLocking(block, block.file(part));
}

// Applies a journal entry by entry.
class Recovery {
public:
    Recovery(IsamFileBlock& block, std::string_view journal) : block_(block), rest_(journal) {}

    bool Run() {
        // Entries are applied from oldest to newest, so the last header image wins. The first two
        // bytes are a tag or a page's item count; fewer than two left end the loop.
        while (const auto tag = Peek<LeU16>()) {
            if (*tag == kStationTableTag) break;
            if (!(*tag == kHeaderImageTag ? UndoHeader() : UndoPage(*tag))) return false;
        }
        return true;
    }

private:
    template <Stored T>
    std::optional<T> Peek(std::size_t offset = 0) const {
        if (rest_.size() < offset + sizeof(T)) return std::nullopt;
        T value;
        rest_.copy(BytesOf(value).data(), sizeof value, offset);
        return value;
    }

    // The writer stopped inside this entry, so it never changed what the entry protects.
    bool DropRest() {
        rest_ = {};
        return true;
    }

    bool UndoHeader() {
        const auto image = Peek<HeaderImage>();
        if (!image) return DropRest();
        rest_.remove_prefix(sizeof *image);

        const int part = image->part;
        const UnitPool& pool = image->pool;
        // An image with another unit size does not fit this file's layout.
        if (part > block_.keyCount() || pool.unitSize != block_.pool(part).unitSize) return false;
        // This image comes from an allocation: the unit that headed the free chain gets its link
        // back before the header points to it again.
        if (image->headAfterAllocation != kNotFromChain) {
            if (pool.freeHead < 1 || pool.freeHead > pool.allocated) return false;
            const std::int64_t link = block_.UnitOffset(part, pool.freeHead);
            if (!block_.file(part).Write(link, BytesOf(image->headAfterAllocation))) return false;
        }
        RestoreHeader(block_, *image);
        return block_.WriteHeader(part);
    }

    bool UndoPage(std::size_t itemCount) {
        if (itemCount < 1 || itemCount > kMaxItems) return false;
        const auto head = Peek<PageImageHead>();
        if (!head) return DropRest();
        const int keyNumber = head->keyNumber;
        if (keyNumber < 1 || keyNumber > block_.keyCount()) return false;

        const std::size_t itemBytes = itemCount * PackedItemSize(block_.key(keyNumber).keyLength);
        const auto tail = Peek<PageImageTail>(sizeof *head + itemBytes);
        if (!tail) return DropRest();
        const std::int64_t offset = block_.UnitOffset(keyNumber, tail->page);
        if (tail->page < 1 || offset >= block_.indexFile.Size()) return false;

        // The journal keeps firstChild behind the items, but the file has it right after the
        // count, so the page is put together anew.
        std::string page = Record_Bytes(head->itemCount) + Record_Bytes(tail->firstChild);
        page += rest_.substr(sizeof *head, itemBytes);
        rest_.remove_prefix(sizeof *head + itemBytes + sizeof *tail);
        return block_.indexFile.Write(offset, page);
    }

    IsamFileBlock& block_;
    std::string_view rest_;
};

}  // namespace

void BeginJournal(IsamFileBlock& block, int part) {
    if (!block.mode.saveMode) return;
    block.journal = {};
    block.journal.before.part = static_cast<std::uint16_t>(part);
    std::ranges::copy(block.headerBytes(part), HeaderIn(block.journal.before).begin());
}

bool JournalPage(const PageAddress& address, const Page& page) {
    IsamFileBlock& block = *address.block;
    // Only the first image shows the page as it was before the operation; a second one would be
    // played back later and win. The number alone identifies the page because an operation changes
    // one part.
    if (!block.mode.saveMode || std::ranges::count(block.journal.pages, address.number) != 0) return true;

    std::string items(sizeof page.items, '\0');
    items.resize(PackItems(page, block.key(address.keyNumber).keyLength, items));
    const PageImageHead head{.itemCount = page.count, .keyNumber = static_cast<std::uint16_t>(address.keyNumber)};
    const PageImageTail tail{.page = address.number, .firstChild = page.firstChild};
    if (!Append(block, Record_Bytes(head) + items + Record_Bytes(tail))) return false;
    block.journal.pages.push_back(address.number);
    return true;
}

bool JournalAllocation(IsamFileBlock& block, std::int32_t unit, std::int32_t next) {
    if (!block.mode.saveMode) return true;
    JournalState& journal = block.journal;
    HeaderImage image = journal.before;
    image.pool.freeHead = unit;
    image.headAfterAllocation = next;

    // An entry can restore only one link. For every further one the true image follows, since the last counts.
    std::string entries = Record_Bytes(image);
    // Example: the chain is 7, 5, end. Taking 7 stores head 7 with link 5. Taking 5 stores head 5
    // with its own link, then the first header again. Undoing restores both links and ends with
    // head 7, not 5.
    if (unit != journal.before.pool.freeHead) entries += Record_Bytes(journal.before);
    if (!Append(block, entries)) return false;
    journal.headerWritten = true;
    return true;
}

bool CommitJournal(IsamFileBlock& block) {
    // Entries appended since the last commit share this one; with none there is nothing to do.
    if (block.journal.uncommitted && !CommitUnlessLocking(block, block.stationFile)) return false;
    block.journal.uncommitted = false;
    return true;
}

bool EndJournal(IsamFileBlock& block, IsamCode undone) {
    if (!block.mode.saveMode) return IsamOK();
    // NotFound is passed on as a failure without undoing anything.
    if (IsamErrorClass() == IsamClass::NotFound) return false;
    if (IsamOK() && WriteChanges(block) && TruncateJournal(block)) return true;

    // The error may have come before a header image was appended, so the header in memory is
    // restored from BeginJournal's copy.
    RestoreHeader(block, block.journal.before);
    // If undoing fails too, the block is marked damaged and the status is not replaced by
    // `undone`.
    block.damaged = !UndoJournal(block);
    return !block.damaged && Isam_Fail(undone);
}

bool UndoJournal(IsamFileBlock& block) {
    if (block.mode.readOnly) return Isam_Fail(IsamCode::RecoveryOnReadOnly);
    // Changed pages left in the cache could later be written over the restored ones.
    block.ForgetPages();
    std::string journal(static_cast<std::size_t>(std::max<std::int64_t>(block.stationFile.Size() - kJournalStart, 0)),
                        '\0');
    if (!block.stationFile.Read(kJournalStart, journal) || !Recovery(block, journal).Run()) {
        return Isam_Fail(IsamCode::JournalUnreadable);
    }
    // The journal is emptied last: after a crash before that, the same images can be applied again
    // with the same result.
    return CommitUnlessLocking(block, block.dataFile) && CommitUnlessLocking(block, block.indexFile) &&
           TruncateJournal(block);
}

bool TruncateJournal(IsamFileBlock& block) {
    if (!block.stationFile.Truncate(kJournalStart)) return false;
    block.journal.end = kJournalStart;
    block.journal.uncommitted = false;
    return CommitUnlessLocking(block, block.stationFile);
}

}  // namespace vlm::isam
