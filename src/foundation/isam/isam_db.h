// The database layer: keeps the index of a database in step with its records, makes and rebuilds
// its files, and logs every failure of the engine. A database derives from IsamTable (isam_table.h);
// IsamDb itself serves code that works on any database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/isam/types.h"

namespace vlm {

class IsamDb;
struct Board;
struct IsamFileBlock;

// Starts the engine with a page cache of about `cacheBudget` bytes, or of six pages when `minimumCache` is set.
// IsamEXIT then runs at the end of the program.
[[nodiscard]] bool IsamLayer_Start(IsamLockMode lockMode, std::int32_t cacheBudget, bool minimumCache);

// Closes what is still open and stops the engine. Does nothing unless the layer was started.
void IsamEXIT();

// Logs the engine's status as the failure of `operation`.
void Isam_ReportError(std::string_view operation, const IsamDb& db);

enum class IsamAccess : std::uint8_t { ReadWrite, ReadOnly };
enum class IsamLockKind : std::uint8_t { Write, Read };

class IsamDb {
public:
    // Every span of record bytes is recordLength() long and begins with an IsamRecHead.
    using RecordBytes = std::span<const char>;
    using RecordBuffer = std::span<char>;

    IsamDb(const IsamDb&) = delete;
    IsamDb& operator=(const IsamDb&) = delete;
    virtual ~IsamDb();

    // Makes the files when they are missing and rebuilds a lost index. OpenFile begins with this.
    [[nodiscard]] bool Init();

    // False when the database is open already or busy, or cannot be opened. A database that was left in the
    // middle of a change is rebuilt first; damage that no rebuild mends is logged with what the sysop must
    // do. After an engine failure the database counts as open until CloseFile.
    [[nodiscard]] bool OpenFile(IsamAccess access = IsamAccess::ReadWrite);
    void CloseFile();
    void Done() { CloseFile(); }
    // Whether the last OpenFile or KeepOpen failed because another port had the database, to make or rebuild it.
    bool busy() const { return busy_; }

    // For a program that keeps the database open while it waits for something else, every second or so. It
    // lets go of the database while another port waits to rebuild it and opens it again afterwards, and
    // has it rebuilt when a port that died left it damaged. True while it is open.
    [[nodiscard]] bool KeepOpen();

    // Makes new, empty files in place of any that exist. The database must be closed.
    [[nodiscard]] bool MakeDatabase();

    // Makes the files anew from the records that are not deleted, which changes their numbers. Waits until
    // no other port has the database open. On false no record is lost.
    [[nodiscard]] bool Reorg();

    const Board& board() const { return board_; }
    const std::string& name() const { return name_; }
    bool isOpen() const { return open_; }
    const IsamLayout& GetInfo() const { return layout_; }
    std::size_t recordLength() const { return static_cast<std::size_t>(layout_.recordLength); }
    IsamFileBlock* fileBlock() const { return block_; }

    // The key, 1 or 2, on which all searches and steps work.
    void KeyNum_Set(int keyNumber) { keyNumber_ = keyNumber; }
    int keyNumber() const { return keyNumber_; }

    // Where the last search or step ended, and the number that the last new record got.
    const std::string& lastKey() const { return cursor_.key; }
    RecNum lastRecord() const { return cursor_.record; }
    RecNum lastAdded() const { return lastAdded_; }

    // Every operation locks for itself; IsamLock makes several of them one step for all ports. Locks nest:
    // each granted LockFile needs its UnlockFile, and a change turns a read lock into the write lock.
    [[nodiscard]] bool LockFile(IsamLockKind kind = IsamLockKind::Write);
    bool UnlockFile();

    // One lock around a long run of operations. Asking again while it is held changes nothing.
    [[nodiscard]] bool FileLockGlob(IsamLockKind kind = IsamLockKind::Write);
    bool FileUnlockGlob();

    // Searches on the current key. Texts are compared byte by byte: the caller upper-cases as KeyText does.
    // A step beyond either end fails once, and the next one starts again at the other end.
    [[nodiscard]] std::optional<RecNum> Key_Find(std::string_view text);
    [[nodiscard]] std::optional<RecNum> Key_Search(std::string_view text);  // the first not below the text
    [[nodiscard]] std::optional<RecNum> Key_After(std::string_view text);
    [[nodiscard]] std::optional<RecNum> Key_Before(std::string_view text);
    [[nodiscard]] std::optional<RecNum> Key_Next();
    [[nodiscard]] std::optional<RecNum> Key_Prev();

    // The same, reading the record found. An empty text finds nothing in ReadByKey.
    [[nodiscard]] bool ReadByKey(RecordBuffer record, std::string_view text);
    [[nodiscard]] bool Rec_Search(RecordBuffer record, std::string_view text);
    [[nodiscard]] bool Rec_After(RecordBuffer record, std::string_view text);
    [[nodiscard]] bool Rec_Before(RecordBuffer record, std::string_view text);
    [[nodiscard]] bool Rec_Next(RecordBuffer record);
    [[nodiscard]] bool Rec_Prev(RecordBuffer record);
    [[nodiscard]] bool RecNum_Get(RecordBuffer record, RecNum number);

    // Adds the record with all its keys, or nothing.
    [[nodiscard]] bool Rec_WriteNew(RecordBytes record);

    // These leave the index alone: to change a key field, delete the record and add it again.
    [[nodiscard]] bool RecNum_Write(RecordBytes record, RecNum number);
    [[nodiscard]] bool WriteByKey(RecordBytes record);

    // `record` gives the key texts to remove.
    [[nodiscard]] bool RecNum_Del(RecordBytes record, RecNum number);
    [[nodiscard]] bool DeleteByKey(RecordBytes record);

    [[nodiscard]] std::string KeyText(RecordBytes record, int keyNumber) const { return KeyOf(record, keyNumber); }
    [[nodiscard]] static bool IsDeleted(RecordBytes record);
    static void MarkDeleted(RecordBuffer record);

protected:
    // `name` is the DOS path without extension. `board` must outlive the database.
    IsamDb(const Board& board, std::string name, std::size_t recordLength, int keyNumber);

    // For the constructor of a database, once per key.
    void KeyDesc_Set(int keyNumber, int length, IsamDuplicates duplicates = IsamDuplicates::Refused);

    // True for a key that need not be unique or filled in.
    [[nodiscard]] virtual bool KeySkipped(int /*keyNumber*/) const { return false; }

    // Whether no other record has the keys of `record`. Keys that it shares with `old` count as free; `old`
    // is empty for a new record. The current key is left at the last one looked up.
    [[nodiscard]] bool KeysFree(RecordBytes record, RecordBytes old);

private:
    class Copy;

    virtual std::string KeyOf(RecordBytes record, int keyNumber) const = 0;

    // Empty when the turn did not come.
    std::optional<bool> Exclusively(const std::function<bool()>& stillNeeded, bool (IsamDb::*work)());
    bool Refused();
    IsamFileBlock* OpenProbe(IsamOpenMode mode, bool report) const;
    bool Create();
    bool CreateOrRebuild();
    bool Rebuild();
    struct RecordTally {
        std::int64_t held = 0;  // the records that were not deleted
        std::int64_t kept = 0;
    };
    bool CopyRecordsTo(IsamDb& target, RecordTally& tally) const;
    bool KeepWhatWasLeftOut(const RecordTally& tally) const;
    bool Damaged() const;
    bool OpenBlock();
    bool CloseBlock();
    bool Checked(bool succeeded, std::string_view operation) const;
    bool Lock(IsamLockKind kind);
    bool AddRecord(RecordBytes record);
    bool AddRecordOnce(RecordBytes record);
    bool DeleteRecord(RecordBytes record, RecNum number);
    std::optional<RecNum> MoveCursor(std::optional<IsamEntry> entry, std::string_view operation);
    template <typename Search>
    bool ReadFound(RecordBuffer record, Search search);

    const Board& board_;
    std::string name_;
    IsamLayout layout_;
    IsamFileBlock* block_ = nullptr;
    IsamAccess access_ = IsamAccess::ReadWrite;
    IsamEntry cursor_;
    RecNum lastAdded_ = 0;
    int keyNumber_;
    int lockDepth_ = 0;
    bool globalLock_ = false;
    bool open_ = false;
    bool busy_ = false;
};

// Holds the lock of a database for a scope. Test it before relying on it.
class [[nodiscard]] IsamLock {
public:
    explicit IsamLock(IsamDb& db, IsamLockKind kind = IsamLockKind::Write) : db_(db), held_(db.LockFile(kind)) {}
    IsamLock(const IsamLock&) = delete;
    IsamLock& operator=(const IsamLock&) = delete;
    ~IsamLock() { Release(); }

    explicit operator bool() const { return held_; }

    // Unlocks early. False when the changes made under the lock could not be written.
    bool Release() {
        if (!held_) return false;
        held_ = false;
        return db_.UnlockFile();
    }

private:
    IsamDb& db_;
    bool held_;
};

// Selects a key for a scope, then goes back to the one that was current.
class [[nodiscard]] IsamKeyScope {
public:
    IsamKeyScope(IsamDb& db, int keyNumber) : db_(db), previous_(db.keyNumber()) { db.KeyNum_Set(keyNumber); }
    IsamKeyScope(const IsamKeyScope&) = delete;
    IsamKeyScope& operator=(const IsamKeyScope&) = delete;
    ~IsamKeyScope() { db_.KeyNum_Set(previous_); }

private:
    IsamDb& db_;
    int previous_;
};

}  // namespace vlm
