// The part of a RecordStore that is the same for every database.
#pragma once

#include <memory>
#include <utility>

#include "foundation/isam/isam_db.h"
#include "foundation/util/strings.h"
#include "setup/data/record_store.h"

namespace vlm {

// Carries out the RecordStore operations once for any database class, and leaves to the virtual
// methods below what differs between databases. Every change or deletion runs through WithStored,
// and every new or changed record through Admit before it is written. `Db` must name its record
// type as `Record`, and that type must offer Fields().
template <typename Db>
class StoreOf : public RecordStore {
public:
    using Rec = typename Db::Record;

    StoreOf(Board& board, StoreInfo info) : board_(board), info_(std::move(info)) {}

    const StoreInfo& info() const final { return info_; }
    const FieldTable& fields() const final { return Rec::Fields(); }
    std::unique_ptr<IsamDb> Open() const final { return OpenDb(); }

    // The head is cleared even when a template is copied, so the new record does not take over the
    // template's. MakeNew runs last and thus also sees the defaults.
    std::string Fresh(std::string_view pattern) const final {
        Rec record = pattern.empty() ? Defaults() : Record_As<Rec>(pattern);
        record.head = {};
        MakeNew(record);
        return Record_Bytes(record);
    }

    std::optional<std::string> Find(std::string_view name) const final {
        const auto db = OpenDb();
        const auto record = db ? Search(*db, name) : std::nullopt;
        return record ? std::optional(Record_Bytes(*record)) : std::nullopt;
    }

    // Admit may rewrite the record it is given, but here that is a local copy, so a check alone
    // alters neither the edit nor the database.
    Refusal Check(const RecordEdit& edit) const final {
        const auto db = OpenDb();
        if (!db) return std::string(kNotOpen);
        Rec record = Record_As<Rec>(edit.after);
        const Rec old = Record_As<Rec>(edit.before);
        return Admit(*db, record, edit.before.empty() ? nullptr : &old);
    }

    std::string Warning(const RecordEdit& edit) const final {
        return Loss(Record_As<Rec>(edit.after), Record_As<Rec>(edit.before));
    }

    // Admit works on the same `record` that Insert then writes, so what is stored is the completed
    // form and not the raw bytes passed in.
    bool Add(std::string_view bytes) const final {
        const auto db = OpenDb();
        Rec record = Record_As<Rec>(bytes);
        return db && !Admit(*db, record, nullptr) && Insert(*db, record);
    }

    // Admit judges first, Convert and Follow then move what belongs to the record, and Rekey
    // writes the record itself last. A refusal from Admit or Convert therefore comes before Follow
    // has moved anything. A Follow that fails does not stop the change; it only alters the final
    // message.
    Refusal Change(const RecordEdit& edit) const final {
        bool followed = true;
        const Refusal refusal = WithStored(edit.before, [&](Db& db, const Rec& stored) -> Refusal {
            // This is still the record that WithStored has just read. The number is taken before
            // the steps below use the database and can move on from it.
            const RecNum number = db.lastRecord();
            Rec changed = stored;
            edit.ApplyTo(BytesOf(changed), fields());
            if (auto reason = Admit(db, changed, &stored)) return reason;
            if (!Convert(changed, stored)) return "Its mail cannot be rewritten for the new name.";
            // What has moved stays moved, so the record must change even if something was left behind.
            followed = Follow(db, changed, stored);
            if (Rekey(db, changed, stored, number)) return std::nullopt;
            // The record could not be written, so what has moved is taken back by running the same
            // steps with the two records swapped. Follow is skipped if the conversion back fails.
            Rec former = stored;
            if (Convert(former, changed)) Follow(db, former, changed);
            return std::string(kNotWritten);
        });
        if (refusal) return "The change has not been stored. " + *refusal;
        return followed ? Refusal() : "The change has been stored, but not all files or subscriptions could follow it.";
    }

    Refusal Delete(std::string_view record) const final {
        return WithStored(record, [&](Db& db, const Rec& stored) { return Remove(db, stored); });
    }

protected:
    static constexpr std::string_view kNotOpen = "The database cannot be opened.";
    static constexpr std::string_view kNotWritten = "The database cannot be written.";

    virtual Rec Defaults() const { return {}; }
    // Takes away what a new record must not inherit from its template.
    virtual void MakeNew(Rec& /*record*/) const {}
    // Key 1 must be the name for this default to work. Where case is ignored, the typed name is
    // put in upper case, so "anna" finds "ANNA".
    virtual std::optional<Rec> Search(Db& db, std::string_view name) const {
        return db.ReadKey(1, info_.keyIgnoresCase ? Str_Upper(name) : std::string(name));
    }
    // Brings the record into its stored form, and judges all but its keys. `old` is null for a new one.
    virtual Refusal Complete(Db& /*db*/, Rec& /*record*/, const Rec* /*old*/) const { return std::nullopt; }
    virtual std::string Loss(const Rec& /*changed*/, const Rec& /*old*/) const { return {}; }
    virtual bool Insert(Db& db, Rec& record) const { return db.Rec_WriteNew(record); }
    // Before anything else of a change, and all or nothing.
    virtual bool Convert(const Rec& /*changed*/, const Rec& /*old*/) const { return true; }
    virtual bool Follow(Db& db, Rec& changed, const Rec& old) const { return db.OnChange(changed, old, true); }
    virtual Refusal Remove(Db& db, const Rec& record) const { return Written(db.DeleteByKey(record)); }

    static Refusal Written(bool done) { return done ? Refusal() : std::string(kNotWritten); }

    Board& board_;

private:
    // Gives null if the file does not open; the callers turn that into a refusal, an empty result
    // or false.
    std::unique_ptr<Db> OpenDb() const {
        auto db = std::make_unique<Db>(board_);
        return db->OpenFile() ? std::move(db) : nullptr;
    }

    // Complete comes first because it may alter the record, and the keys have to be tested as they
    // will be stored. For a change, `old` lets the database tell the record's own keys from those
    // of others.
    Refusal Admit(Db& db, Rec& record, const Rec* old) const {
        if (auto refusal = Complete(db, record, old)) return refusal;
        const bool keysFree = old != nullptr ? db.KeysFreeForChange(record, *old) : db.KeysFreeForNew(record);
        // Key 1 is selected again whether or not the keys were free, so the caller goes on in that
        // order.
        db.KeyNum_Set(1);
        return keysFree ? Refusal() : std::string(info_.keyRule);
    }

    // Runs `work` under the database's lock, on the record as it is now.
    template <typename Work>
    Refusal WithStored(std::string_view record, Work work) const {
        // The database is declared before the lock, so the lock ends first when the method
        // returns. The record is looked up by key 1 of the bytes passed in; its other fields may
        // be outdated, and `work` gets the stored ones.
        const auto db = OpenDb();
        if (!db) return std::string(kNotOpen);
        IsamLock lock(*db);
        if (!lock) return "The database is busy.";
        const auto stored = db->ReadKey(1, db->KeyText(Record_As<Rec>(record), 1));
        if (!stored) return "Another port has deleted the record meanwhile.";
        if (auto refusal = work(*db, *stored)) return refusal;
        // Success is reported only once the lock has been released without an error.
        return Written(lock.Release());
    }

    // If both keys are unchanged, the record is overwritten in its place. Otherwise it is deleted
    // and written anew, so that both keys are entered again. Should the second write fail, the old
    // record is put back, and the answer is still false because the change was not made.
    static bool Rekey(Db& db, const Rec& changed, const Rec& old, RecNum number) {
        if (db.KeyText(changed, 1) == db.KeyText(old, 1) && db.KeyText(changed, 2) == db.KeyText(old, 2)) {
            return db.RecNum_Write(changed, number);
        }
        if (!db.RecNum_Del(old, number)) return false;
        if (db.Rec_WriteNew(changed)) return true;
        static_cast<void>(db.Rec_WriteNew(old));
        return false;
    }

    StoreInfo info_;
};

}  // namespace vlm
