// The layer's start and end, and the operations on an open database.
#include "foundation/isam/isam_db.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/io/dos_names.h"
#include "foundation/isam/engine.h"
#include "foundation/isam/layer_support.h"

namespace vlm {
namespace {

constexpr std::int32_t kBudgetPerBuffer = 1671;
constexpr std::int32_t kMaxPageBuffers = 65535;

bool layerStarted = false;

// Lets cleaning up after a failure leave that failure in the status.
class KeptStatus {
public:
    KeptStatus() = default;
    KeptStatus(const KeptStatus&) = delete;
    KeptStatus& operator=(const KeptStatus&) = delete;
    ~KeptStatus() { Isam_RestoreStatus(status_); }

private:
    // Taken when the object is made, so a KeptStatus has to be declared before the first clean-up
    // call.
    IsamStatus status_ = Isam_SaveStatus();
};

// Works on a copy: the caller's record keeps its own mark, and AddRecordOnce later writes those
// unmarked bytes.
std::string MarkedDeleted(IsamDb::RecordBytes record) {
    std::string marked(record.begin(), record.end());
    IsamDb::MarkDeleted(marked);
    return marked;
}

std::vector<std::string> KeysOf(const IsamDb& db, IsamDb::RecordBytes record) {
    std::vector<std::string> keys;
    for (int key = 1; key <= db.GetInfo().keyCount; ++key) keys.push_back(db.KeyText(record, key));
    return keys;
}

// Adds or deletes a record's entries key by key until one fails, and gives how many succeeded.
std::size_t ForKeys(decltype(Isam_AddKey)& change, IsamFileBlock* block, RecNum number,
                    std::span<const std::string> keys) {
    // The count is also the index of the next text, and key numbers are one higher. If the second
    // of two keys is refused, the result is 1, and first(1) is exactly what the caller has to
    // undo.
    std::size_t done = 0;
    while (done < keys.size() && change(block, static_cast<int>(done) + 1, number, keys[done])) ++done;
    return done;
}

}  // namespace

bool IsamLayer_Start(IsamLockMode lockMode, std::int32_t cacheBudget, bool minimumCache) {
    // A static initialiser runs once, so repeated starts register the exit handler a single time.
    // The flag below is set before Isam_Init, so IsamEXIT also stops the engine after a start that
    // failed.
    [[maybe_unused]] static const int registered = std::atexit(IsamEXIT);
    layerStarted = true;
    // A budget of 1000000 gives 598 buffers. One below 1671, or a negative one, gives 0, and a
    // very large one stops at 65535.
    const auto affordable = static_cast<std::size_t>(std::clamp(cacheBudget / kBudgetPerBuffer, 0, kMaxPageBuffers));
    return Isam_Init(lockMode, minimumCache ? kIsamMinPageBuffers : affordable);
}

void IsamEXIT() {
    // Clearing the flag while testing it makes a second call do nothing, as when the program calls
    // IsamEXIT itself and the exit handler follows.
    if (std::exchange(layerStarted, false) && !Isam_Exit()) {
        isam::LogError("IsamEXIT Isamerror:" + std::to_string(static_cast<int>(IsamError())));
    }
}

void Isam_ReportError(std::string_view operation, const IsamDb& db) {
    isam::LogError(std::string(operation) + " IsamError:" + std::to_string(static_cast<int>(IsamError())) +
                   " IsamErrorClass:" + std::to_string(static_cast<int>(IsamErrorClass())) +
                   " Database: " + Dos_ExtractName(db.name()));
}

IsamDb::IsamDb(const Board& board, std::string name, std::size_t recordLength, int keyNumber)
    : board_(board),
      name_(std::move(name)),
      layout_{.recordLength = static_cast<std::int32_t>(recordLength)},
      keyNumber_(keyNumber) {}

IsamDb::~IsamDb() { CloseFile(); }

void IsamDb::KeyDesc_Set(int keyNumber, int length, IsamDuplicates duplicates) {
    if (length < 1 || length > kIsamMaxKeyLength) throw std::out_of_range("key length");
    // Key number 0 turns into a huge index here, so at() throws for it just as for one that is too
    // high.
    layout_.keys.at(static_cast<std::size_t>(keyNumber - 1)) = {length, duplicates};
    layout_.keyCount = std::max(layout_.keyCount, keyNumber);
}

bool IsamDb::IsDeleted(RecordBytes record) { return record[offsetof(IsamRecHead, deleted)] != 0; }

void IsamDb::MarkDeleted(RecordBuffer record) { record[offsetof(IsamRecHead, deleted)] = 1; }

bool IsamDb::Checked(bool succeeded, std::string_view operation) const {
    if (!succeeded) Isam_ReportError(operation, *this);
    return succeeded;
}

// A read lock asked for under any held lock only raises the depth. A write lock goes to the engine
// each time, since the lock held so far may be a read lock.
bool IsamDb::Lock(IsamLockKind kind) {
    const bool granted =
        kind == IsamLockKind::Write ? Isam_WriteLockFile(block_) : lockDepth_ > 0 || Isam_ReadLockFile(block_);
    if (granted) ++lockDepth_;
    return granted;
}

bool IsamDb::LockFile(IsamLockKind kind) { return Checked(Lock(kind), "LockFile"); }

bool IsamDb::UnlockFile() {
    // Only the outermost unlock reaches the engine: from depth 2 this goes to 1 and reports
    // success. Without a lock it succeeds too, and the depth stays at 0.
    if (lockDepth_ == 0 || --lockDepth_ > 0) return true;
    // Callers ask for IsamError after their IsamLock is gone, so a successful unlock must not
    // replace the status of the operation before it. When the unlock itself fails, its own error
    // stays.
    const IsamStatus lastOperation = Isam_SaveStatus();
    if (!Checked(Isam_UnlockFile(block_), "UnlockFile")) return false;
    Isam_RestoreStatus(lastOperation);
    return true;
}

bool IsamDb::FileLockGlob(IsamLockKind kind) {
    // However often it is asked for, the global lock counts once in lockDepth_, so a single
    // FileUnlockGlob gives it back. The kind matters only in the call that obtains it.
    globalLock_ = globalLock_ || Lock(kind);
    return Checked(globalLock_, "FileLockGlob");
}

bool IsamDb::FileUnlockGlob() { return !std::exchange(globalLock_, false) || UnlockFile(); }

// A key that is not there, or a busy lock, is an answer for the caller. A damaged index or a failed read
// is not, and the sysop would otherwise learn of it only by records that seem to be gone.
std::optional<RecNum> IsamDb::MoveCursor(std::optional<IsamEntry> entry, std::string_view operation) {
    if (!entry) {
        if (block_ != nullptr && IsamErrorClass() == IsamClass::Fatal) Isam_ReportError(operation, *this);
        return std::nullopt;
    }
    // Reached only with an entry: after a failed search this method leaves the cursor where the
    // last success put it.
    cursor_ = std::move(*entry);
    return cursor_.record;
}

std::optional<RecNum> IsamDb::Key_Find(std::string_view text) {
    return MoveCursor(Isam_FindKey(block_, keyNumber_, text), "Key_Find");
}

std::optional<RecNum> IsamDb::Key_Search(std::string_view text) {
    return MoveCursor(Isam_SearchKey(block_, keyNumber_, text), "Key_Search");
}

std::optional<RecNum> IsamDb::Key_After(std::string_view text) {
    return MoveCursor(Isam_SearchKeyAfter(block_, keyNumber_, text), "Key_After");
}

std::optional<RecNum> IsamDb::Key_Before(std::string_view text) {
    return MoveCursor(Isam_SearchKeyBefore(block_, keyNumber_, text), "Key_Before");
}

// The step starts from cursor_ but on the key that is current now. KeyNum_Set leaves the cursor
// alone, so search on the new key before stepping along it.
std::optional<RecNum> IsamDb::Key_Next() { return MoveCursor(Isam_NextKey(block_, keyNumber_, cursor_), "Key_Next"); }

std::optional<RecNum> IsamDb::Key_Prev() { return MoveCursor(Isam_PrevKey(block_, keyNumber_, cursor_), "Key_Prev"); }

// One lock covers both steps, or another port could reuse the record between them.
template <typename Search>
bool IsamDb::ReadFound(RecordBuffer record, Search search) {
    const IsamLock lock(*this, IsamLockKind::Read);
    // Without the lock the search does not run, so neither the cursor nor the buffer changes. Once
    // it has found an entry, the cursor stays there even if reading the record fails.
    const std::optional<RecNum> number = lock ? search() : std::nullopt;
    return number && RecNum_Get(record, *number);
}

bool IsamDb::ReadByKey(RecordBuffer record, std::string_view text) {
    return !text.empty() && ReadFound(record, [&] { return Key_Find(text); });
}

bool IsamDb::Rec_Search(RecordBuffer record, std::string_view text) {
    return ReadFound(record, [&] { return Key_Search(text); });
}

bool IsamDb::Rec_After(RecordBuffer record, std::string_view text) {
    return ReadFound(record, [&] { return Key_After(text); });
}

bool IsamDb::Rec_Before(RecordBuffer record, std::string_view text) {
    return ReadFound(record, [&] { return Key_Before(text); });
}

bool IsamDb::Rec_Next(RecordBuffer record) {
    return ReadFound(record, [&] { return Key_Next(); });
}

bool IsamDb::Rec_Prev(RecordBuffer record) {
    return ReadFound(record, [&] { return Key_Prev(); });
}

bool IsamDb::RecNum_Get(RecordBuffer record, RecNum number) {
    return Checked(Isam_GetRec(block_, number, record, IsamLocking::Unchecked), "RecNum_Get");
}

bool IsamDb::RecNum_Write(RecordBytes record, RecNum number) {
    IsamLock lock(*this);
    // Release belongs to the result because unlocking can fail to write the changes. The
    // destructor of the lock would unlock as well, but drop that answer.
    return lock && Checked(Isam_PutRec(block_, number, record), "RecNum_Write") && lock.Release();
}

bool IsamDb::WriteByKey(RecordBytes record) {
    IsamLock lock(*this);
    // The key text comes from the new bytes, so the current key's field must still hold what is in
    // the index. RecNum_Write locks again inside: with no lock further out the depth goes 1, 2, 1,
    // and only the Release here reaches the engine.
    const std::optional<RecNum> number = lock ? Key_Find(KeyText(record, keyNumber_)) : std::nullopt;
    return number && RecNum_Write(record, *number) && lock.Release();
}

bool IsamDb::Rec_WriteNew(RecordBytes record) {
    IsamLock lock(*this);
    return lock && AddRecord(record) && lock.Release();
}

bool IsamDb::AddRecord(RecordBytes record) {
    if (AddRecordOnce(record)) return true;
    // AddRecordOnce has undone its work by now and kept the status of the failure, so this sees
    // the original code. The second attempt below is the last, whatever it returns.
    if (IsamError() != IsamCode::FreeChainDamaged) return false;
    // Only free records and pages lie on a chain, so cutting it off loses nothing but room.
    isam::LogError("Free chain damaged, cut off until the next rebuild: " + Dos_ExtractName(name_));
    return Checked(Isam_CutFreeChains(block_), "Rec_WriteNew_AddRec") && AddRecordOnce(record);
}

// The record counts as deleted until it has all its keys. Otherwise a rebuild after a crash could
// prefer it to the record whose key it was about to be refused for.
bool IsamDb::AddRecordOnce(RecordBytes record) {
    const std::vector<std::string> keys = KeysOf(*this, record);
    const std::optional<RecNum> number = Isam_AddRec(block_, MarkedDeleted(record));
    if (!Checked(number.has_value(), "Rec_WriteNew_AddRec")) return false;

    const std::size_t added = ForKeys(Isam_AddKey, block_, *number, keys);
    // Writing the caller's own bytes over the marked copy is what brings the record to life, so it
    // comes after the last key.
    if (Checked(added == keys.size(), "Rec_WriteNew_AddKey") &&
        Checked(Isam_PutRec(block_, *number, record), "Rec_WriteNew_AddRec")) {
        lastAdded_ = *number;
        return true;
    }
    // The clean-up below changes the engine's status. This object goes out of scope after it and
    // puts back the reason for the failure, on which AddRecord and CopyRecordsTo decide.
    const KeptStatus failure;
    ForKeys(Isam_DeleteKey, block_, *number, std::span(keys).first(added));
    (void)Isam_DeleteRec(block_, *number);
    return false;
}

bool IsamDb::RecNum_Del(RecordBytes record, RecNum number) {
    IsamLock lock(*this);
    return lock && DeleteRecord(record, number) && lock.Release();
}

bool IsamDb::DeleteByKey(RecordBytes record) {
    IsamLock lock(*this);
    const std::optional<RecNum> number = lock ? Key_Find(KeyText(record, keyNumber_)) : std::nullopt;
    return number && DeleteRecord(record, *number) && lock.Release();
}

bool IsamDb::DeleteRecord(RecordBytes record, RecNum number) {
    const std::vector<std::string> keys = KeysOf(*this, record);
    // The record as it is on disk serves twice: its mark shows whether it was deleted already, and
    // its bytes are written back if removing the keys fails.
    std::string stored(recordLength(), '\0');
    if (!RecNum_Get(stored, number)) return false;
    // Freeing a record twice would close the free chain to a circle.
    if (IsDeleted(stored)) return Checked(Isam_Fail(IsamCode::BadRecordNumber), "RecNum_Del_DelRec");
    // The mark goes in before the first key goes out, so a rebuild after an interruption passes
    // over a record with only some of its keys. If this fails no key is gone yet, and there is
    // nothing to add back.
    if (!Checked(Isam_MarkModified(block_) && Isam_PutRec(block_, number, MarkedDeleted(record)),
                 "RecNum_Del_PutRec")) {
        return false;
    }

    const std::size_t removed = ForKeys(Isam_DeleteKey, block_, number, keys);
    if (Checked(removed == keys.size(), "RecNum_Del_DelKey") &&
        Checked(Isam_DeleteRec(block_, number), "RecNum_Del_DelRec")) {
        return true;
    }
    const KeptStatus failure;
    // Only the keys that were really removed return: if the second of two failed, just the first
    // is added. The stored bytes then take the deleted mark off again.
    ForKeys(Isam_AddKey, block_, number, std::span(keys).first(removed));
    (void)Isam_PutRec(block_, number, stored);
    return false;
}

bool IsamDb::KeysFree(RecordBytes record, RecordBytes old) {
    for (int key = 1; key <= layout_.keyCount; ++key) {
        if (KeySkipped(key)) continue;
        const std::string text = KeyText(record, key);
        // Looking up an unchanged key would find the old record itself. If "ANNA", "12" becomes
        // "ANNA", "13", key 1 passes here and only "13" is looked up. An empty text does not pass
        // here and counts as not free below.
        if (!old.empty() && !text.empty() && text == KeyText(old, key)) continue;
        KeyNum_Set(key);
        // A key that could not be looked up is not known to be free.
        if (text.empty() || Key_Find(text) || IsamError() != IsamCode::KeyNotFound) return false;
    }
    return true;
}

}  // namespace vlm
