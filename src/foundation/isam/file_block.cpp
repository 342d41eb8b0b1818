/*
 * Keeps the headers and free chains of one open database in memory and moves them to and from the
 * data and index files. OpenFiles reads the data header, then one key header after another, and
 * later offsets rest on these. AllocateUnit and FreeUnit change a part's unit pool in memory,
 * calling the journal before they alter a chain. WriteBack later puts pages, key headers and data
 * header on disk, in that order. If it fails, the block is marked damaged, and a write-back of
 * further changes fails with RebuildNeeded while that mark stands.
 */
#include "foundation/isam/file_block.h"

#include <algorithm>
#include <string>

#include "foundation/isam/journal.h"
#include "foundation/isam/page_cache.h"
#include "foundation/isam/status.h"
#include "platform/directory.h"

namespace vlm {

using isam::kChainEnd;
using isam::kDataPart;
using platform::OpenMode;

namespace {

// Record 0 holds the data header, so a record may not be shorter than that.
constexpr std::int32_t kMinRecordLength = sizeof(isam::DataHeader);

bool ValidKeyLength(int length) { return length >= 1 && length <= kIsamMaxKeyLength; }

std::string HeaderRow(std::span<const IsamPartDesc> keys, std::size_t size) {
    std::string row(size, '\0');
    for (const IsamPartDesc& key : keys) std::ranges::copy(BytesOf(key.header), row.begin() + key.rowOffset);
    return row;
}

bool MakeFile(const std::string& path, std::span<const char> bytes) {
    isam::EngineFile file;
    return file.Open(path, OpenMode::Create) && file.Write(0, bytes);
}

// Adds the next key to the block. Its header starts where the previous key's page ends, so keys
// must be read in order. The key length is worked out from the page size: 424 bytes less the 204
// of a page with empty keys leaves 220, and 220 / 22 items gives length 10. A remainder means that
// no key length fits.
bool ReadKeyDesc(IsamFileBlock& block) {
    IsamPartDesc& key = block.keys.emplace_back();
    key.rowOffset = block.rowSize;
    if (!block.indexFile.Read(key.rowOffset, BytesOf(key.header))) {
        return Isam_ReplaceError(IsamCode::ReadBeyondEnd, IsamCode::RebuildNeeded);
    }
    const std::int64_t keyBytes = std::int64_t{key.header.pages.unitSize} - isam::PageSize(0);
    if (keyBytes % isam::kMaxItems != 0) return Isam_Fail(IsamCode::BadPageSize);
    key.keyLength = static_cast<int>(keyBytes / isam::kMaxItems);
    if (!ValidKeyLength(key.keyLength)) return Isam_Fail(IsamCode::BadKeyLengthInFile);
    block.rowSize += key.header.pages.unitSize;
    return true;
}

// Keys share the rows of the index file, so a row exists as soon as one key has allocated its page
// there.
bool HasRow(const IsamFileBlock& block, std::int32_t row) {
    return std::ranges::any_of(block.keys, [&](const IsamPartDesc& key) { return key.header.pages.allocated >= row; });
}

// Adds a unit at the end of a part. Unit 0 is the header, so with 5 units allocated the new one is
// 6 and the file must have room for 7. The first key to reach a row writes the whole row as zeros;
// for a data record only the count changes here.
std::optional<std::int32_t> Extend(IsamFileBlock& block, int part) {
    isam::UnitPool& pool = block.pool(part);
    const std::int64_t size = part == kDataPart ? pool.unitSize.get() : block.rowSize;
    const std::int64_t next = std::int64_t{pool.allocated} + 1;
    if (next < 1 || (next + 1) * size > platform::kMaxFileSize) {
        Isam_Fail(next < 1 ? IsamCode::RebuildNeeded : IsamCode::DiskFull);
        return std::nullopt;
    }
    const auto unit = static_cast<std::int32_t>(next);
    if (part != kDataPart && !HasRow(block, unit) &&
        !block.indexFile.Write(next * size, std::string(static_cast<std::size_t>(size), '\0'))) {
        return std::nullopt;
    }
    pool.allocated = unit;
    return unit;
}

// Reads which unit follows the first free one, without taking it off the chain. A head or link
// outside 1 to allocated, or a unit that links to itself, is reported as damage before anyone can
// hand it out.
bool ReadLink(IsamFileBlock& block, int part, Le32& link) {
    const isam::UnitPool& pool = block.pool(part);
    const auto exists = [&](std::int32_t unit) { return unit >= 1 && unit <= pool.allocated; };
    if (!exists(pool.freeHead)) return Isam_Fail(IsamCode::FreeChainDamaged);
    if (!block.file(part).Read(block.UnitOffset(part, pool.freeHead), BytesOf(link))) return false;
    return link == kChainEnd || (exists(link) && link != pool.freeHead) || Isam_Fail(IsamCode::FreeChainDamaged);
}

}  // namespace

IsamFileBlock::IsamFileBlock(isam::PageCache& pageCache, IsamLockMode lockMode, IsamOpenMode openMode)
    : cache(pageCache), mode(openMode), singleUser(lockMode == IsamLockMode::SingleUser) {
    // The order matters: unlocked reading implies read-only, which in turn rules out save mode.
    if (mode.unlockedRead) mode.readOnly = true;
    if (mode.readOnly) mode.saveMode = false;
}

std::span<char> IsamFileBlock::headerBytes(int part) {
    return part == kDataPart ? BytesOf(dataHeader) : BytesOf(key(part).header);
}

// With two keys of page size 424 a row has 848 bytes, so page 3 of key 2 lies at 3 * 848 + 424 =
// 2968. The product is formed in 64 bits, since it can exceed 32.
std::int64_t IsamFileBlock::UnitOffset(int part, std::int32_t unit) {
    if (part == kDataPart) return std::int64_t{unit} * dataHeader.records.unitSize;
    return std::int64_t{unit} * rowSize + key(part).rowOffset;
}

// Expects a block without keys, as the loop below runs until the block has as many as the data
// header states. Without keys the index file is not opened at all.
bool IsamFileBlock::OpenFiles(const isam::FileNames& names) {
    const OpenMode access = mode.readOnly ? OpenMode::Read : OpenMode::ReadWrite;
    if (!dataFile.Open(names.data, access) || !dataFile.Read(0, BytesOf(dataHeader))) return false;
    if (dataHeader.keyCount > kIsamMaxKeys) return Isam_Fail(IsamCode::TooManyKeysInFile);
    if (dataHeader.records.unitSize < kMinRecordLength) return Isam_Fail(IsamCode::RecordTooShort);

    if (dataHeader.keyCount > 0 && !indexFile.Open(names.index, access)) {
        // An index that is there but may not be opened is not lost, and a rebuild would only replace it.
        const bool denied = Isam_SaveStatus().dosError == static_cast<std::uint16_t>(platform::DosError::AccessDenied);
        if (IsamError() == IsamCode::TooManyOpenFiles || IsamError() == IsamCode::DriveNotReady || denied) return false;
        return Isam_Fail(IsamCode::RebuildNeeded);
    }
    while (keyCount() < dataHeader.keyCount) {
        if (!ReadKeyDesc(*this)) return false;
    }
    return dataHeader.modified != 1 || Isam_Fail(IsamCode::RebuildNeeded);
}

bool IsamFileBlock::Reload(int part) {
    if (part != kDataPart) {
        cache.Forget(*this, part);
        key(part).positionValid = false;
        key(part).headerChanged = false;
    }
    // The read overwrites the whole header in place. The old unit size is kept and put back
    // because rowSize, the row offsets and the key lengths were derived from it; a different size
    // on disk fails the call.
    const Le32 unitSize = pool(part).unitSize;
    const bool read = file(part).Read(UnitOffset(part, 0), headerBytes(part));
    const bool sameLayout = pool(part).unitSize == unitSize;
    pool(part).unitSize = unitSize;
    if (part == kDataPart) damaged = dataHeader.modified == 1;
    return read && (sameLayout || Isam_Fail(IsamCode::RebuildNeeded));
}

void IsamFileBlock::ForgetPages() {
    for (int keyNumber = 1; keyNumber <= keyCount(); ++keyNumber) {
        cache.Forget(*this, keyNumber);
        key(keyNumber).positionValid = false;
    }
    dirtyPages.clear();
}

bool IsamFileBlock::WriteHeader(int part) { return file(part).Write(UnitOffset(part, 0), headerBytes(part)); }

// Pages go out before the headers that refer to them. With three keys of page size 424 and headers
// 2 and 3 changed, the write runs from 424 to 848 + 26 = 874; an unchanged header in between is
// written again as it stands in memory.
bool IsamFileBlock::FlushIndex() {
    if (!cache.Flush(*this)) return false;
    const auto first = std::ranges::find_if(keys, &IsamPartDesc::headerChanged);
    if (first == keys.end()) return true;

    // Only zeros lie between the headers, so one write serves them all.
    auto last = keys.end() - 1;
    while (!last->headerChanged) --last;
    const std::string row =
        HeaderRow({first, last + 1}, static_cast<std::size_t>(last->rowOffset) + sizeof(isam::KeyHeader));
    if (!indexFile.Write(first->rowOffset, std::span(row).subspan(static_cast<std::size_t>(first->rowOffset)))) {
        return false;
    }
    // Cleared only after the write has succeeded, so that a failed header still counts as changed.
    for (IsamPartDesc& desc : keys) desc.headerChanged = false;
    return true;
}

// The data header goes last: if the index cannot be written, the header on disk is left alone.
// After a failure the cached pages no longer match the files, so they are dropped, and a shared
// database is told to reload everything.
bool IsamFileBlock::WriteBack() {
    if (!modified) return true;
    modified = false;
    if (damaged) {
        Isam_Fail(IsamCode::RebuildNeeded);
    } else if (FlushIndex() && WriteHeader(kDataPart)) {
        return true;
    }
    damaged = true;
    ForgetPages();
    if (net) net->reloadAll = true;
    return false;
}

// Reuses the first free unit before the file may grow. If the head is 7 and unit 7 links to 4, the
// caller gets 7 and the head becomes 4.
std::optional<std::int32_t> IsamFileBlock::AllocateUnit(int part) {
    isam::UnitPool& units = pool(part);
    if (units.freeHead == kChainEnd) return Extend(*this, part);

    const std::int32_t unit = units.freeHead;
    Le32 link;
    // Link check and journal come before the pool is touched, so a failure leaves the chain as it
    // was.
    if (!ReadLink(*this, part, link) || !isam::JournalAllocation(*this, unit, link)) return std::nullopt;
    units.freeHead = link;
    --units.freeCount;
    return unit;
}

// Puts a unit at the front of the chain, so the last one freed is the first reused. The unit must
// be in use, as its first four bytes are overwritten with the old head. The pool follows only
// after that write, and headerChanged is not set here.
bool IsamFileBlock::FreeUnit(int part, std::int32_t unit) {
    isam::UnitPool& units = pool(part);
    if (!isam::CommitJournal(*this) || !file(part).Write(UnitOffset(part, unit), BytesOf(units.freeHead))) return false;
    units.freeHead = unit;
    ++units.freeCount;
    return true;
}

// Checks the whole layout before it deletes the old files, so a rejected layout leaves them
// untouched. Two keys of length 10 get row offsets 0 and 424 and a row of 848 bytes.
bool isam::MakeFiles(const FileNames& names, const IsamLayout& layout) {
    if (layout.recordLength < kMinRecordLength) return Isam_Fail(IsamCode::RecordTooShort);
    if (layout.keyCount < 0 || layout.keyCount > kIsamMaxKeys) return Isam_Fail(IsamCode::TooManyKeys);

    std::vector<IsamPartDesc> keys;
    std::int32_t rowSize = 0;
    for (const IsamKeyDesc& desc : std::span(layout.keys).first(static_cast<std::size_t>(layout.keyCount))) {
        if (!ValidKeyLength(desc.length)) return Isam_Fail(IsamCode::BadKeyLength);
        IsamPartDesc& key = keys.emplace_back();
        key.header.pages.unitSize = PageSize(desc.length);
        key.header.duplicates = desc.duplicates == IsamDuplicates::Allowed;
        key.rowOffset = rowSize;
        rowSize += PageSize(desc.length);
    }

    DataHeader header;
    header.records.unitSize = layout.recordLength;
    header.keyCount = static_cast<Byte>(layout.keyCount);
    // The header is padded to a full record so that record 1 starts at recordLength.
    std::string headerRecord(static_cast<std::size_t>(layout.recordLength), '\0');
    std::ranges::copy(BytesOf(header), headerRecord.begin());

    for (const std::string& path : {names.index, names.stations, names.data}) (void)platform::DeleteFile(path);
    return MakeFile(names.data, headerRecord) &&
           (keys.empty() || MakeFile(names.index, HeaderRow(keys, static_cast<std::size_t>(rowSize))));
}

}  // namespace vlm
