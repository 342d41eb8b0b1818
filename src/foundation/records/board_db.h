// What the board's indexed databases have in common.
//
// The look-ups of these databases select the key they search and leave it selected, so Rec_Next and
// Rec_Prev go on from the record found, in that order.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/isam/isam_table.h"
#include "foundation/util/stored.h"

namespace vlm {

template <Stored Rec>
class BoardDb : public IsamTable<Rec> {
public:
    void SetActiveFlag(Rec& record, Byte value) const final { record.activeMark = value; }
    [[nodiscard]] Byte GetActiveFlag(const Rec& record) const final { return record.activeMark; }

    [[nodiscard]] bool HasKey(int key, std::string_view text) {
        this->KeyNum_Set(key);
        return this->Key_Find(text).has_value();
    }
    [[nodiscard]] std::optional<Rec> ReadKey(int key, std::string_view text) {
        this->KeyNum_Set(key);
        return this->ReadByKey(text);
    }
    [[nodiscard]] std::optional<Rec> SearchKey(int key, std::string_view text) {
        this->KeyNum_Set(key);
        return this->Rec_Search(text);
    }

protected:
    using IsamTable<Rec>::IsamTable;
};

}  // namespace vlm
