/*
 * Offers the ISAM calls over one engine object, which holds the page cache and the open blocks.
 * Calls on an open block, except closing, run inside Call: it clears the status, checks the block,
 * the lock and the key number, takes a read lock for the length of the call where one is needed,
 * and gives the result back if the status is still good. Key lookups reach a Btree through
 * ReadKey, while adding and deleting records or keys goes through Change, which brackets the work
 * with a journal. Isam_Init must come first.
 */
#include "foundation/isam/engine.h"

#include <algorithm>
#include <list>
#include <type_traits>

#include "foundation/isam/btree.h"
#include "foundation/isam/file_block.h"
#include "foundation/isam/journal.h"
#include "foundation/isam/page_cache.h"
#include "foundation/isam/station.h"

namespace vlm {
namespace {

using isam::Btree;
using isam::kDataPart;

// Isam_Init checks the caller's number against kIsamMinPageBuffers alone, so that bound must cover
// what the cache needs.
static_assert(kIsamMinPageBuffers >= isam::PageCache::kMinBuffers);

// A list keeps the blocks at fixed addresses, which callers hold as handles and the cache gets as
// part of its page keys. `cache` is declared before `blocks` and is therefore destroyed after
// them.
struct Engine {
    IsamLockMode lockMode;
    isam::PageCache cache;
    std::list<IsamFileBlock> blocks;
};

// Null while stopped. No static destructor frees it, since exit procedures still close databases.
Engine* engine = nullptr;

enum class Lock { None, Read, Write };

// What a call requires besides a valid block.
struct Checks {
    Lock lock = Lock::None;
    // Empty for a call that concerns no single key.
    std::optional<int> keyNumber;
};

bool Started() {
    // Cleared at the start, so that IsamOK later speaks for the current call alone.
    Isam_ClearStatus();
    return engine != nullptr || Isam_Fail(IsamCode::NotStarted);
}

bool IsOpen(const IsamFileBlock* block) {
    // Compares addresses without reading through `block`, so a null pointer or one to a closed
    // block is refused, not followed.
    return std::ranges::any_of(engine->blocks, [&](const IsamFileBlock& open) { return &open == block; });
}

bool Isam_Enter(IsamFileBlock* block, const Checks& checks) {
    if (!Started()) return false;
    if (!IsOpen(block)) return Isam_Fail(IsamCode::InvalidBlock);
    // A block without `net` needs no lock. A missing write lock is an error of the caller and is
    // not taken here, unlike the read lock in Call.
    if (checks.lock == Lock::Write && block->net && !block->net->writeLock) {
        return Isam_Fail(IsamCode::WriteLockMissing);
    }
    if (checks.keyNumber && (*checks.keyNumber < 1 || *checks.keyNumber > block->keyCount())) {
        return Isam_Fail(IsamCode::BadKeyNumber);
    }
    return true;
}

void Isam_Leave(IsamFileBlock& block, bool temporaryLock) {
    // On a read-only or shared block a DosError is renamed SharedFileError, and that before the
    // unlock below can report an error of its own.
    if (block.mode.readOnly || block.net) Isam_ReplaceError(IsamCode::DosError, IsamCode::SharedFileError);
    if (temporaryLock && !isam::ReleaseLock(block)) Isam_Fail(IsamCode::SlotUnlockFailed);
}

// Runs `work` as one call of the engine. After any failure the result is false, 0 or empty.
template <typename Work>
std::invoke_result_t<Work> Call(IsamFileBlock* block, const Checks& checks, Work work) {
    if (!Isam_Enter(block, checks)) return {};
    // A caller that already holds a read or write lock keeps it; what is released in Isam_Leave is
    // a lock taken here.
    const bool temporaryLock =
        checks.lock == Lock::Read && block->net && !block->net->readLock && !block->net->writeLock;
    if (temporaryLock && !isam::TakeReadLock(*block)) {
        Isam_ReplaceError(IsamCode::ReadLockRefused, IsamCode::AutomaticLockRefused);
        return {};
    }
    auto result = work();
    Isam_Leave(*block, temporaryLock);
    // The status decides, not the value: `work` may return a half-made result after a failure, and
    // the unlock in Isam_Leave can fail too.
    if (!IsamOK()) return {};
    return result;
}

template <typename Work>
auto ReadKey(IsamFileBlock* block, int keyNumber, Work work) {
    // A Btree can be made for each call because the key's position lives in the block's part
    // description, not in the Btree.
    return Call(block, {Lock::Read, keyNumber}, [&] { return work(Btree(*block, keyNumber)); });
}

template <typename Query>
auto Quietly(Query query, IsamFileBlock* block) {
    // An error that the caller has not yet looked at survives the query. A failure of the query
    // itself is lost with it and shows as 0 alone.
    const IsamStatus status = Isam_SaveStatus();
    const auto result = query(block);
    Isam_RestoreStatus(status);
    return result;
}

// Runs one change of a part; in save mode it is whole or undone afterwards. `work` reports through the status.
template <typename Work>
bool Change(IsamFileBlock& block, int part, IsamCode undone, Work work) {
    // The order matters: the block is marked modified and the journal begun before `work` touches
    // anything. `undone` is the code handed to EndJournal for a change that was taken back.
    if (!isam::MarkModified(block)) return false;
    isam::BeginJournal(block, part);
    work();
    if (!isam::EndJournal(block, undone)) return false;
    // Among several stations the index waits for the release of the lock.
    if (block.locking() || block.FlushIndex()) return true;
    // The journal has ended by now, so a failed flush can no longer be undone through it, and the
    // block is marked damaged instead.
    block.damaged = true;
    return false;
}

bool Fits(const IsamFileBlock& block, std::span<const char> record) {
    // The buffer may be longer than a record; reads and writes use its first recordLength() bytes.
    return record.size() >= block.recordLength() || Isam_Fail(IsamCode::RecordTooShort);
}

bool ReadRecord(IsamFileBlock& block, const isam::EngineFile& file, RecNum number, std::span<char> record,
                std::size_t skipped = 0) {
    // Number 0 is let through and reads the file header. `skipped` moves the file offset and the
    // buffer alike: with 4 skipped of 100 bytes, 96 are read to their usual place and the first 4
    // of the buffer stay as they were.
    if (number < 0) return Isam_Fail(IsamCode::ReadBeyondEnd);
    return Fits(block, record) && file.Read(block.UnitOffset(kDataPart, number) + static_cast<std::int64_t>(skipped),
                                            record.first(block.recordLength()).subspan(skipped));
}

bool WriteRecord(IsamFileBlock& block, RecNum number, std::span<const char> record) {
    // The journal is committed before the data file is written; if that fails, the record is left
    // alone.
    return Fits(block, record) && isam::CommitJournal(block) &&
           block.dataFile.Write(block.UnitOffset(kDataPart, number), record.first(block.recordLength()));
}

}  // namespace

bool Isam_Init(IsamLockMode lockMode, std::size_t pageBuffers) {
    Isam_ClearStatus();
    if (engine != nullptr) return Isam_Fail(IsamCode::AlreadyStarted);
    if (lockMode > IsamLockMode::Dos) return Isam_Fail(IsamCode::UnknownLockMode);
    if (pageBuffers < kIsamMinPageBuffers) return Isam_Fail(IsamCode::TooFewBuffers);
    engine = new Engine{lockMode, isam::PageCache(pageBuffers), {}};
    return true;
}

bool Isam_Exit() {
    if (!Started()) return false;
    IsamStatus firstFailure;
    while (!engine->blocks.empty()) {
        IsamFileBlock* block = &engine->blocks.back();
        // Isam_CloseFile removes the block even when it reports a failure, so the loop ends. It
        // also clears the status on entry, which is why the first failure is kept aside.
        if (!Isam_CloseFile(block) && firstFailure.code == IsamCode::None) firstFailure = Isam_SaveStatus();
    }
    Isam_RestoreStatus(firstFailure);
    // After a failed close the engine stays, now without blocks, and a second call can stop it.
    if (!IsamOK()) return false;
    delete engine;
    engine = nullptr;
    return true;
}

bool Isam_IsStarted() { return engine != nullptr; }

bool Isam_MakeFile(std::string_view name, const IsamLayout& layout) {
    return Started() && isam::MakeFiles(isam::FileNames(name), layout);
}

IsamFileBlock* Isam_OpenFile(std::string_view name, IsamOpenMode mode, IsamWhenFull whenFull) {
    if (!Started()) return nullptr;
    // The block is built in a list of its own, so a failed opening destroys it on return. splice
    // moves the node without copying it, and the address given to the caller stays valid.
    std::list<IsamFileBlock> opened;
    IsamFileBlock& block = opened.emplace_back(engine->cache, engine->lockMode, mode);
    if (!isam::OpenStation(block, isam::FileNames(name), whenFull)) return nullptr;
    engine->blocks.splice(engine->blocks.end(), opened);
    return &block;
}

bool Isam_CloseFile(IsamFileBlock*& block) {
    if (!Started()) return false;
    if (!IsOpen(block)) return Isam_Fail(block == nullptr ? IsamCode::InvalidBlock : IsamCode::NotOpen);
    // If the lock cannot be released, nothing is written back. The block is closed in either case,
    // and the caller's pointer becomes null even when the result is false.
    if (!isam::ReleaseLock(*block)) {
        Isam_Fail(IsamCode::UnlockAtCloseFailed);
    } else if (!block->WriteBack()) {
        Isam_Fail(IsamCode::CloseFailed);
    }
    // Closing the station file gives the station number back.
    block->ForgetPages();
    // The pages had to be forgotten first: their keys contain the block's address, which a later
    // block could be given again.
    engine->blocks.remove_if([&](const IsamFileBlock& open) { return &open == block; });
    block = nullptr;
    return IsamOK();
}

bool Isam_ReadLockFile(IsamFileBlock* block) {
    // Asks for no lock in the checks, so Call takes no temporary one and the lock taken here
    // outlasts the call.
    return Call(block, {}, [&] { return isam::TakeReadLock(*block); });
}

bool Isam_WriteLockFile(IsamFileBlock* block) {
    return Call(block, {}, [&] { return isam::TakeWriteLock(*block); });
}

bool Isam_UnlockFile(IsamFileBlock* block) {
    return Call(block, {}, [&] { return isam::ReleaseLock(*block); });
}

bool Isam_MarkModified(IsamFileBlock* block) {
    return Call(block, {Lock::Write}, [&] { return isam::MarkModified(*block); });
}

bool Isam_IsDamaged(IsamFileBlock* block) {
    // False also stands for a call that failed, such as one with an invalid block; the status
    // tells the two apart.
    return Call(block, {}, [&] { return block->damaged; });
}

bool Isam_CutFreeChains(IsamFileBlock* block) {
    return Call(block, {Lock::Write}, [&] {
        if (!isam::MarkModified(*block)) return false;
        // Empties the free chain of the data part and of every key, so units freed earlier are no
        // longer reached through these chains.
        for (int part = kDataPart; part <= block->keyCount(); ++part) {
            block->pool(part).freeHead = isam::kChainEnd;
            block->pool(part).freeCount = 0;
            if (part != kDataPart) block->key(part).headerChanged = true;
        }
        return true;
    });
}

bool Isam_GetRec(IsamFileBlock* block, RecNum number, std::span<char> record, IsamLocking locking) {
    return Call(block, {locking == IsamLocking::Checked ? Lock::Read : Lock::None},
                [&] { return ReadRecord(*block, block->dataFile, number, record); });
}

bool Isam_GetRecLocked(IsamFileBlock* block, RecNum number, std::span<char> record) {
    return Call(block, {}, [&] {
        // Reads through a handle of its own that heeds locks. After a DosError the record is read
        // again without its leading nextFree field. If that works, the buffer is filled from there
        // on, but the call still gives false with ReadAlthoughLocked, so the caller must look at
        // the status before discarding the record.
        isam::EngineFile file;
        if (!file.OpenHeedingLocks(block->dataFile)) return false;
        if (ReadRecord(*block, file, number, record) || IsamError() != IsamCode::DosError) return IsamOK();
        Isam_ClearStatus();
        return ReadRecord(*block, file, number, record, sizeof IsamRecHead::nextFree) &&
               Isam_Fail(IsamCode::ReadAlthoughLocked);
    });
}

bool Isam_PutRec(IsamFileBlock* block, RecNum number, std::span<const char> record, IsamLocking locking) {
    return Call(block, {locking == IsamLocking::Checked ? Lock::Write : Lock::None}, [&] {
        if (number < 1) return Isam_Fail(number == 0 ? IsamCode::WriteToHeader : IsamCode::BadRecordNumber);
        // In save mode the record is committed at once, unless the block is under locking().
        const bool commits = block->mode.saveMode && !block->locking();
        return WriteRecord(*block, number, record) && (!commits || block->dataFile.Commit());
    });
}

std::optional<RecNum> Isam_AddRec(IsamFileBlock* block, std::span<const char> record) {
    return Call(block, {Lock::Write}, [&] {
        std::optional<RecNum> number;
        Change(*block, kDataPart, IsamCode::AddRecUndone, [&] {
            const isam::UnitPool before = block->pool(kDataPart);
            number = block->AllocateUnit(kDataPart);
            // If the record cannot be written, the old pool is put back, which returns the unit
            // just taken. `number` is still set then, but Call drops it because of the status.
            if (number && !WriteRecord(*block, *number, record)) block->pool(kDataPart) = before;
        });
        return number;
    });
}

bool Isam_DeleteRec(IsamFileBlock* block, RecNum number) {
    return Call(block, {Lock::Write}, [&] {
        // Record 0 is the file header and can't be freed, nor can a number beyond those allocated.
        if (number < 1 || number > block->pool(kDataPart).allocated) return Isam_Fail(IsamCode::BadRecordNumber);
        return Change(*block, kDataPart, IsamCode::DeleteRecUndone, [&] { return block->FreeUnit(kDataPart, number); });
    });
}

int Isam_KeyCount(IsamFileBlock* block) {
    return Call(block, {}, [&] { return block->keyCount(); });
}

int Isam_KeyCountQuiet(IsamFileBlock* block) { return Quietly(Isam_KeyCount, block); }

std::size_t Isam_RecLen(IsamFileBlock* block) {
    return Call(block, {}, [&] { return block->recordLength(); });
}

std::size_t Isam_RecLenQuiet(IsamFileBlock* block) { return Quietly(Isam_RecLen, block); }

std::int32_t Isam_UsedKeys(IsamFileBlock* block, int keyNumber) {
    // Counts entries, not different texts: in a key with duplicates, three records under one text
    // count as 3.
    return Call(block, {Lock::Read, keyNumber}, [&] { return block->key(keyNumber).header.entryCount.get(); });
}

std::optional<IsamEntry> Isam_FindKey(IsamFileBlock* block, int keyNumber, std::string_view text) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.Find(text); });
}

std::optional<IsamEntry> Isam_SearchKey(IsamFileBlock* block, int keyNumber, std::string_view text) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.Search(text); });
}

std::optional<IsamEntry> Isam_SearchKeyAfter(IsamFileBlock* block, int keyNumber, std::string_view text) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.SearchAfter(text); });
}

std::optional<IsamEntry> Isam_SearchKeyBefore(IsamFileBlock* block, int keyNumber, std::string_view text) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.SearchBefore(text); });
}

std::optional<IsamEntry> Isam_NextKey(IsamFileBlock* block, int keyNumber, const IsamEntry& last) {
    // `last` matters once a change has made the position invalid, so the caller should pass the
    // entry it got last.
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.Next(last); });
}

std::optional<IsamEntry> Isam_PrevKey(IsamFileBlock* block, int keyNumber, const IsamEntry& last) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.Previous(last); });
}

bool Isam_AddKey(IsamFileBlock* block, int keyNumber, RecNum number, std::string_view text) {
    return Call(block, {Lock::Write, keyNumber}, [&] {
        // The cut comes before the length test. If keyLength equals kIsamMaxKeyLength, a longer
        // text is therefore shortened without an error; with a smaller keyLength it is refused,
        // before anything is marked modified.
        text = text.substr(0, kIsamMaxKeyLength);
        if (std::ssize(text) > block->key(keyNumber).keyLength) return Isam_Fail(IsamCode::KeyTooLong);
        return Change(*block, keyNumber, IsamCode::AddKeyUndone,
                      [&] { return Btree(*block, keyNumber).Add(text, number); });
    });
}

bool Isam_DeleteKey(IsamFileBlock* block, int keyNumber, RecNum number, std::string_view text) {
    return Call(block, {Lock::Write, keyNumber}, [&] {
        // In a key without duplicates the text alone picks the entry, and `number` is not compared
        // with the stored one.
        return Change(*block, keyNumber, IsamCode::DeleteKeyUndone,
                      [&] { return Btree(*block, keyNumber).Delete(text, number); });
    });
}

std::optional<int> Isam_ApproxRelPos(IsamFileBlock* block, int keyNumber, int scale, const IsamEntry& entry) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.RelPosOfKey(entry, scale); });
}

std::optional<IsamEntry> Isam_KeyAtRelPos(IsamFileBlock* block, int keyNumber, int relPos, int scale) {
    return ReadKey(block, keyNumber, [&](Btree tree) { return tree.KeyAtRelPos(relPos, scale); });
}

bool Isam_IsNetFile(IsamFileBlock* block) {
    return Call(block, {}, [&] { return block->net.has_value(); });
}

bool Isam_IsNetFileQuiet(IsamFileBlock* block) {
    const IsamStatus status = Isam_SaveStatus();
    const bool shared = Isam_IsNetFile(block);
    // Unlike Quietly, this keeps the status of a failed query, so an invalid block can still be
    // told from a file that is not shared.
    if (IsamOK()) Isam_RestoreStatus(status);
    return shared;
}

bool Isam_NetFlag1(IsamFileBlock* block) {
    // Tells whether this block holds the write lock; false for a block that is not shared.
    return Call(block, {}, [&] { return block->net && block->net->writeLock; });
}

bool Isam_NetFlag2(IsamFileBlock* block) {
    // The same for the read lock. A temporary lock of Call does not show here, since it is
    // released before its call returns.
    return Call(block, {}, [&] { return block->net && block->net->readLock; });
}

bool Isam_RecLockedHere(IsamFileBlock* block, RecNum /*number*/) {
    // The answer is false for any record; the call does no more than check the block and set the
    // status.
    return Call(block, {}, [] { return false; });
}

}  // namespace vlm
