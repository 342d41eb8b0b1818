// What the bases that keep their own files have in common: opening, moving, locking and rebuilding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "areas/area_base.h"
#include "areas/base_files.h"
#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"
#include "foundation/util/stored.h"

namespace vlm {

// `Family` is MsgAreaBase or FileAreaBase.
template <typename Family>
class StoredBase : public Family {
public:
    // The identity is set first because Layout derives the file names from it. If the same files
    // are open already, they stay open and the loaded entry and the caller's lock remain valid.
    // Otherwise everything is closed before the new files are tried, so a failure leaves the base
    // closed.
    bool Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode) override {
        this->SetIdentity(directory, name, number);
        BaseLayout layout = Layout();
        if (files_.isOpen() && files_.layout() == layout) return true;
        this->Close();
        if (files_.Open(std::move(layout))) return true;
        this->LogOpenFailure();
        return false;
    }

    // The caller's lock is forgotten too, so it has to be taken again after the next Open.
    void Close() override {
        files_.Close();
        ForgetEntry();
        lockedByCaller_ = false;
    }

    bool Exists() override { return Dos_FileExists(Layout().files[kIndexFile]); }

    void Erase(std::string_view directory, std::int32_t number, bool clearDirectory) override {
        this->Close();
        // From here on both Layout and GetPath mean the place given by the caller. An empty path
        // is never cleared.
        this->Relocate(directory, number);
        BaseFiles_Delete(Layout());
        if (clearDirectory && !this->GetPath().empty()) Dos_ClearDir(this->GetPath(), false);
    }

    bool MoveTo(std::string_view directory, std::int32_t number) override {
        this->Close();
        // The old names must be taken before Relocate, as Layout follows the present directory and
        // number. If the move fails the old identity is put back. The base stays closed in either
        // case.
        const BaseLayout from = Layout();
        const std::string oldDirectory = this->GetPath();
        const std::int32_t oldNumber = this->GetNumber();
        this->Relocate(directory, number);
        if (BaseFiles_Move(from, Layout())) return true;
        this->Relocate(oldDirectory, oldNumber);
        return false;
    }

    bool Lock() override {
        // Locks do not nest: a second call only confirms the first, and one Unlock releases both.
        if (!lockedByCaller_) lockedByCaller_ = files_.Lock();
        return lockedByCaller_;
    }

    void Unlock() override {
        // Does nothing unless Lock succeeded before, so it cannot release a lock the caller does
        // not hold.
        if (std::exchange(lockedByCaller_, false)) files_.Unlock();
    }

    bool PackBegin() override { return files_.BeginRebuild(); }

    bool PackEnd() override {
        // The result is kept because the base is closed whether or not the rebuild succeeded. The
        // caller has to open it again.
        const bool packed = files_.CommitRebuild();
        if (!packed) Log_Write("Pack failed: " + this->GetName(), 0, LogCategory::Error);
        this->Close();
        return packed;
    }

protected:
    using Family::Family;

    // The names for the present directory and number.
    virtual BaseLayout Layout() const = 0;

    template <Stored Record>
    static std::int32_t CountRecords(const FileSet& files) {
        // The division drops an incomplete record at the end: 250 bytes with records of 100 count
        // as 2.
        return files.Size(kIndexFile) / static_cast<std::int32_t>(sizeof(Record));
    }

    template <Stored Record>
    [[nodiscard]] static bool WriteRecord(FileSet& files, std::size_t file, std::int32_t entry, const Record& record) {
        return files.Write(file, PositionOf<Record>(entry), BytesOf(record));
    }

    // Makes the entry the current one. After a failure `record` is unchanged.
    template <Stored Record>
    [[nodiscard]] bool LoadRecord(std::int32_t entry, Record& record) {
        // The number moves even if the read fails. The loaded number then stays behind, by which
        // HoldsCurrentEntry notices that the fields belong to another entry.
        this->current_ = entry;
        Record read;
        if (!files_.Refresh() || !files_.live().Read(kIndexFile, PositionOf<Record>(entry), BytesOf(read)))
            return false;
        record = read;
        this->started_ = false;
        loadedEntry_ = entry;
        loadedGeneration_ = files_.generation();
        return true;
    }

    // Whether the fields in memory are those of the current number in the files that are open now.
    bool HoldsCurrentEntry() const {
        // Entries count from 1, so 0 stands for nothing loaded. The generation rules out an entry
        // read from files that have been replaced since.
        return loadedEntry_ > 0 && loadedEntry_ == this->current_ && loadedGeneration_ == files_.generation();
    }
    void ForgetEntry() { loadedEntry_ = 0; }

    // Runs `store` under the lock and takes back what it appended when it fails.
    template <typename Store>
    [[nodiscard]] bool StoreLocked(Store store) {
        const BaseLock lock(files_);
        if (!lock) return false;
        // The sizes are taken under the lock, so that no one else's additions are cut off. Only
        // growth is undone; a record that `store` overwrote keeps its new contents.
        const FileSet::Sizes before = files_.live().sizes();
        if (store()) return true;
        files_.live().CutBack(before);
        return false;
    }

    BaseFiles files_;

private:
    template <typename Record>
    static std::int64_t PositionOf(std::int32_t entry) {
        // Entry 3 with records of 100 bytes starts at 200. Widening before the multiplication
        // keeps large bases from overflowing.
        return (std::int64_t{entry} - 1) * static_cast<std::int64_t>(sizeof(Record));
    }

    std::int32_t loadedEntry_ = 0;
    unsigned loadedGeneration_ = 0;
    bool lockedByCaller_ = false;
};

}  // namespace vlm
