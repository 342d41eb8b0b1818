/*
 * Looks up records by key in a hash database made of one .HAS file of chain heads and up to four
 * pairs of .IDX and .DAT files. InitHash sets the layout and names that OpenFiles needs, and
 * GetRecID finds nothing while the heads are closed. A lookup turns the key's CRC into a bucket,
 * reads the chain head there and follows entry numbers through the parts until an entry matches.
 * Hash_CreateEmpty makes a set of files without entries.
 */
#include "foundation/isam/hash_db.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "foundation/io/file_copy.h"
#include "foundation/log/log.h"
#include "foundation/util/crc32.h"
#include "foundation/util/strings.h"
#include "platform/clock.h"

namespace vlm {
namespace {

using namespace std::chrono_literals;

constexpr int kMaxParts = 4;
constexpr int kMaxSize = 0xFFFF;
constexpr int kHeadBytesPerUnit = 4096;
// The largest magnitude, 7FFFFFFFh, divided by this gives 1023, the last of the 1024 four-byte
// heads that one unit of hash size holds.
constexpr int kCrcsPerBucketAtSizeOne = 0x200000;
constexpr int kMaxChainSteps = 1000;
constexpr int kReadAttempts = 10;

void LogError(const std::string& text) { Log_WriteUnit("VLM_HASH", text, kKeepPlaceholders, 0, LogCategory::Error); }

bool IsUsable(const HashLayout& layout) { return layout.hashSize >= 1 && layout.hashSize <= kMaxSize; }

// A layout with 0 parts counts as 1, one with 9 as 4.
int PartCount(const HashLayout& layout) { return std::clamp(layout.parts, 1, kMaxParts); }

// Records lie back to back from the start of the file. A failed read gives nullopt, which GetRecID
// treats as the end of the chain.
template <Stored T>
std::optional<T> ReadNumbered(SharedFile& file, std::int64_t number) {
    T record;
    if (!Dos_Seek(file, number * std::ssize(BytesOf(record))) || !Dos_Read(file, BytesOf(record))) return std::nullopt;
    return record;
}

}  // namespace

// The CRC is taken as signed and loses its sign, so FFFFFFFFh and 1 share a bucket. At size 2 the
// divisor is 100000h, and CRC 300000h goes to bucket 3.
std::int64_t Hash_Bucket(std::uint32_t keyCrc, int hashSize) {
    // 80000000h has no magnitude in 32 bits, and goes with the largest one.
    const std::int64_t magnitude = std::abs(std::int64_t{static_cast<std::int32_t>(keyCrc)});
    return std::min<std::int64_t>(magnitude, INT32_MAX) / (kCrcsPerBucketAtSizeOne / hashSize);
}

bool Hash_CreateEmpty(std::string_view directory, std::string_view baseName, const HashLayout& layout) {
    if (!IsUsable(layout)) return false;
    const std::string base = std::string(directory) + std::string(baseName);
    for (int part = 1; part <= PartCount(layout); ++part) {
        const std::string stem = base + std::to_string(part);
        if (!Dos_WriteWholeFile(stem + ".IDX", "") || !Dos_WriteWholeFile(stem + ".DAT", "")) return false;
    }
    const auto size = static_cast<std::size_t>(layout.hashSize) * kHeadBytesPerUnit;
    // Bytes of FFh make each head read as -1, which is an empty chain to GetRecID.
    return Dos_WriteWholeFile(base + ".HAS", std::string(size, '\xFF'));
}

bool HashDb::InitHash(std::string_view directory, std::string_view baseName, const HashLayout& layout) {
    CloseFiles();
    // Cleared first, so that a rejected call does not leave the earlier layout in force.
    layout_ = {};
    if (layout.bufferSize < 0 || layout.bufferSize > kMaxSize) {
        LogError("InitHash out of memory");
        return false;
    }
    if (!IsUsable(layout)) {
        LogError("InitHash: Hashsize not correct " + std::string(baseName));
        return false;
    }
    directory_ = directory;
    baseName_ = baseName.substr(0, 8);
    layout_ = layout;
    return true;
}

bool HashDb::OpenFiles() {
    CloseFiles();
    if (!IsUsable(layout_) || !Semaphore_New(board_)) return false;
    // Stops at the first step that fails; CloseFiles then releases whatever the earlier steps had
    // opened.
    if (semaphore_.emplace(board_, "H-" + baseName_, SemaphoreMode::Shared) && OpenHeads() && OpenParts()) return true;
    CloseFiles();
    return false;
}

bool HashDb::OpenHeads() {
    heads_ = Dos_Reset(directory_ + baseName_ + ".HAS", FileAccess::ReadOnly);
    if (!heads_) {
        LogError("OpenFiles: Error opening hash-database " + baseName_);
        return false;
    }
    const bool rightSize = Dos_FileSize(heads_) == layout_.hashSize * kHeadBytesPerUnit;
    if (!rightSize) LogError("OpenFiles: Hashsize not correct " + baseName_);
    return rightSize;
}

// One whole part is enough: chains then end where they reach a missing one.
bool HashDb::OpenParts() {
    for (int number = 1; number <= PartCount(layout_); ++number) {
        const std::string stem = directory_ + baseName_ + std::to_string(number);
        const std::string which = std::to_string(number) + " " + baseName_;
        // The part stays in the list even if its files do not open, so that later parts keep the
        // position that GetRecID picks them by.
        Part& part = parts_.emplace_back();
        part.entries = Dos_Reset(stem + ".IDX", FileAccess::ReadOnly);
        if (!part.entries) {
            LogError("OpenFiles: Error open hash-index nr.:" + which);
            continue;
        }
        part.data = Dos_Reset(stem + ".DAT", FileAccess::ReadOnly);
        if (!part.data) LogError("OpenFiles: Error open hash-data nr.:" + which);
    }
    // Data is opened only after the index, so an open data file means a whole part.
    return std::ranges::any_of(parts_, [](const Part& part) { return static_cast<bool>(part.data); });
}

void HashDb::CloseFiles() {
    Dos_Close(heads_);
    parts_.clear();
    semaphore_.reset();
}

std::optional<HashRecord> HashDb::GetRecID(std::string_view key) {
    if (key.empty() || !heads_) return std::nullopt;
    const std::uint32_t crc = Str_Crc32(key);
    std::int32_t next = ReadNumbered<Le32>(heads_, Hash_Bucket(crc, layout_.hashSize)).value_or(-1);
    for (std::size_t step = 0; next >= 0; ++step) {
        // Steps 0 to 1000 may pass, so a chain that runs in a circle is left after 1001 entries.
        if (step > kMaxChainSteps) {
            LogError("GetRecID: Crosslinked hashentry");
            break;
        }
        // The first entry comes from part 1, the second from part 2, and so on. Once the last part
        // is reached the chain stays there: with two parts, every step from 1 on reads part 2.
        Part& part = parts_.at(std::min(step, parts_.size() - 1));
        const auto entry = ReadNumbered<HashEntry>(part.entries, next);
        if (!entry) break;
        // The cheap tests come first, so the stored key is read only when the CRC agrees. A
        // deleted entry is passed over, but its link still leads on.
        if (!EntryDeleted(*entry) && entry->keyCrc == crc && KeyMatches(part, *entry, key)) {
            const auto data = ReadData(part, std::int64_t{entry->position} + entry->keyLength, entry->dataLength);
            if (!data) break;
            // The length is the one in the entry, while the data may have been cut to bufferSize.
            return HashRecord{*data, entry->dataLength};
        }
        next = entry->next;
    }
    return std::nullopt;
}

// With noVerify an equal CRC is enough. Otherwise the stored key decides, regardless of case, and
// one that cannot be read counts as no match, so the search goes on.
bool HashDb::KeyMatches(Part& part, const HashEntry& entry, std::string_view key) const {
    if (layout_.noVerify) return true;
    const auto stored = ReadData(part, entry.position, entry.keyLength);
    return stored && Str_EqualNoCase(*stored, key);
}

std::optional<std::string> HashDb::ReadData(Part& part, std::int64_t position, std::size_t length) const {
    std::string bytes(std::min(length, static_cast<std::size_t>(layout_.bufferSize)), '\0');
    if (!part.data || position < 0) return std::nullopt;
    // A short read is tried again like a failed one, with a pause of 100 ms after each attempt, so
    // giving up takes at least about a second.
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        if (part.data.handle().ReadAt(position, bytes).valueOr(0) == bytes.size()) return bytes;
        platform::Sleep(100ms);
    }
    LogError("GetRecID: Error read hash-data " + part.data.name());
    return std::nullopt;
}

}  // namespace vlm
