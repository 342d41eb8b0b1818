// A database of records of one type, whose first field is an IsamRecHead:
//
//     class UserDb final : public IsamTable<UserRec> {
//     public:
//         explicit UserDb(const Board& board) : IsamTable(board, directory + "USER") {
//             KeyDesc_Set(1, 41);
//             KeyDesc_Set(2, 36);
//         }
//         std::string KeyText(const UserRec& user, int keyNumber) const override;
//     };
//
// The operations are described in isam_db.h.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/isam/isam_db.h"
#include "foundation/util/stored.h"

namespace vlm {

template <Stored Rec>
class IsamTable : public IsamDb {
public:
    using Record = Rec;

    [[nodiscard]] virtual std::string KeyText(const Rec& record, int keyNumber) const = 0;

    [[nodiscard]] std::optional<Rec> ReadByKey(std::string_view text) {
        return Read([&](RecordBuffer buffer) { return IsamDb::ReadByKey(buffer, text); });
    }
    [[nodiscard]] std::optional<Rec> Rec_Search(std::string_view text) {
        return Read([&](RecordBuffer buffer) { return IsamDb::Rec_Search(buffer, text); });
    }
    [[nodiscard]] std::optional<Rec> Rec_After(std::string_view text) {
        return Read([&](RecordBuffer buffer) { return IsamDb::Rec_After(buffer, text); });
    }
    [[nodiscard]] std::optional<Rec> Rec_Before(std::string_view text) {
        return Read([&](RecordBuffer buffer) { return IsamDb::Rec_Before(buffer, text); });
    }
    [[nodiscard]] std::optional<Rec> Rec_Next() {
        return Read([&](RecordBuffer buffer) { return IsamDb::Rec_Next(buffer); });
    }
    [[nodiscard]] std::optional<Rec> Rec_Prev() {
        return Read([&](RecordBuffer buffer) { return IsamDb::Rec_Prev(buffer); });
    }
    [[nodiscard]] std::optional<Rec> RecNum_Get(RecNum number) {
        return Read([&](RecordBuffer buffer) { return IsamDb::RecNum_Get(buffer, number); });
    }

    [[nodiscard]] bool Rec_WriteNew(const Rec& record) { return IsamDb::Rec_WriteNew(BytesOf(record)); }
    [[nodiscard]] bool WriteByKey(const Rec& record) { return IsamDb::WriteByKey(BytesOf(record)); }
    [[nodiscard]] bool DeleteByKey(const Rec& record) { return IsamDb::DeleteByKey(BytesOf(record)); }
    [[nodiscard]] bool RecNum_Write(const Rec& record, RecNum number) {
        return IsamDb::RecNum_Write(BytesOf(record), number);
    }
    [[nodiscard]] bool RecNum_Del(const Rec& record, RecNum number) {
        return IsamDb::RecNum_Del(BytesOf(record), number);
    }

    // Reads the record with this key, lets `change` alter it and writes it back, all under one lock.
    // `change` must leave the key fields alone. Gives the record as it was stored.
    template <typename Change>
    [[nodiscard]] std::optional<Rec> Update(std::string_view text, Change change) {
        IsamLock lock(*this);
        auto record = lock ? ReadByKey(text) : std::nullopt;
        if (!record) return std::nullopt;
        const RecNum number = lastRecord();
        change(*record);
        return RecNum_Write(*record, number) && lock.Release() ? record : std::nullopt;
    }

    // What an editor asks before it stores a record: no key is empty or belongs to another record.
    [[nodiscard]] virtual bool KeysFreeForNew(const Rec& record) { return KeysFree(BytesOf(record), {}); }
    [[nodiscard]] virtual bool KeysFreeForChange(const Rec& changed, const Rec& old) {
        return KeysFree(BytesOf(changed), BytesOf(old));
    }

    // For an editor to call when it changes a record, so that what belongs to the record can follow.
    // A database acts only when `apply` is set.
    [[nodiscard]] virtual bool OnChange(Rec& /*changed*/, const Rec& /*old*/, bool /*apply*/) { return true; }

    // The mark by which a list selects records. Only a database whose records have one overrides these;
    // in any other no record is ever selected.
    virtual void SetActiveFlag(Rec& /*record*/, Byte /*value*/) const {}
    [[nodiscard]] virtual Byte GetActiveFlag(const Rec& /*record*/) const { return 0; }

protected:
    IsamTable(const Board& board, std::string name, int keyNumber = 1)
        : IsamDb(board, std::move(name), sizeof(Rec), keyNumber) {}

private:
    std::string KeyOf(RecordBytes bytes, int keyNumber) const final {
        Rec record;
        std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof record), BytesOf(record).begin());
        return KeyText(record, keyNumber);
    }

    template <typename Reader>
    static std::optional<Rec> Read(Reader read) {
        std::optional<Rec> record(std::in_place);
        if (!read(BytesOf(*record))) record.reset();
        return record;
    }
};

}  // namespace vlm
