// The entries that a caller has marked, as sorted ranges of numbers per area, with running totals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "foundation/records/area_rec.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// What a mark stands for, and which marks an operation means.
enum class MarkKind : Byte {
    Message = 0,
    BinaryMessage = 1,
    AnyMessage = 2,  // also means Message and BinaryMessage
    AnyFile = 3,     // also means BinaryMessage and File
    File = 4,
    Any = 5,  // means all, and a mark of this kind is always meant
};

enum class MarkMode : Byte { Priced = 0, Plain = 1, Unpriced = 2 };  // Unpriced clears the values and sets `free`

// What holds for each number of a range.
struct MarkValues {
    MarkKind kind = MarkKind::Message;
    Le32 ratioCost;  // 0 when the entry is free
    Le32 size;
    Le32 cashCost;
    Flag free;
    Flag noTime;                                   // its size is left out of the totals
    AccountKind account = AccountKind::NoAccount;  // ranges merge only where size does not affect the price
    MarkMode mode = MarkMode::Priced;
};

// Also the record of a list's file.
struct MarkItem {
    Le32 area;
    Le32 first;
    Le32 last;
    MarkValues values;
};
VLM_LAYOUT(MarkItem, 29, VLM_AT(0, area), VLM_AT(4, first), VLM_AT(8, last), VLM_AT(12, values.kind),
           VLM_AT(13, values.ratioCost), VLM_AT(17, values.size), VLM_AT(21, values.cashCost), VLM_AT(25, values.free),
           VLM_AT(26, values.noTime), VLM_AT(27, values.account), VLM_AT(28, values.mode));

enum class MarkMeasure : Byte { CashCost = 0, Count = 1, RatioCost = 2, Size = 3 };

// Both count the marks of the kinds Message and File only.
struct MarkLimits {
    std::int32_t volume = std::numeric_limits<std::int32_t>::max();  // of their ratio costs
    std::int32_t count = std::numeric_limits<std::int32_t>::max();
};

enum class SelectionMode : Byte {
    One = 0,        // the number `from` of the area
    Range = 1,      // its numbers `from` to `to`, as far as they are marked without a gap
    WholeArea = 2,  // walks like Range; UnmarkSel takes all of the area's marks of the kind
    AreaMarks = 3,  // the area's marks of the kind; `from` and `to`, if above 0, are positions among them
    AllMarks = 4,   // the same over all areas
};

struct MarkSelection {
    std::int32_t area = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    SelectionMode mode = SelectionMode::One;
    MarkKind kind = MarkKind::Any;
};

class MarkList {
public:
    explicit MarkList(std::string fileName = {}, MarkLimits limits = {});

    // Takes over the marks and the limits; the file name and the selection stay.
    void CopyFrom(const MarkList& source);
    void Clear();

    // An empty list has no file. Load adds the file's marks as far as the limits allow.
    [[nodiscard]] bool Save() const;
    [[nodiscard]] bool Load();
    // What Save writes.
    [[nodiscard]] std::string FileBytes() const;

    bool empty() const { return items_.empty(); }
    std::size_t rangeCount() const { return items_.size(); }
    const MarkLimits& limits() const { return limits_; }

    // False, with nothing changed, when any of its numbers is marked already or a limit would be passed.
    [[nodiscard]] bool Insert(const MarkItem& item);
    // Marks one number after the other; the result is that of the last. 0 is no number.
    [[nodiscard]] bool MarkRange(std::int32_t area, std::int32_t from, std::int32_t to, MarkValues values);
    [[nodiscard]] bool MarkNumber(std::int32_t area, std::int32_t number, MarkKind kind);

    void UnmarkNumber(std::int32_t area, std::int32_t number);
    void UnmarkKind(MarkKind kind);
    void UnmarkAreaKind(std::int32_t area, MarkKind kind);

    [[nodiscard]] bool IsMarked(std::int32_t area, std::int32_t number) const;
    // The whole range that holds the number.
    [[nodiscard]] std::optional<MarkItem> GetItem(std::int32_t area, std::int32_t number) const;

    [[nodiscard]] std::int32_t SumKind(std::int32_t area, MarkKind kind, MarkMeasure measure) const;
    // From the running totals, which know only Message, File and the other kinds together. AnyMessage and
    // AnyFile include the others, and so does the Count of Message. BinaryMessage gives 0.
    [[nodiscard]] std::int32_t Total(MarkKind selection, MarkMeasure measure) const;

    // A walk through a selection gives one number at a time, as an item with first = last. It begins with
    // SeekSel, and goes on from the number it stands on even if marks change meanwhile.
    void Select(const MarkSelection& selection);
    const MarkSelection& selection() const { return selection_; }
    [[nodiscard]] std::int32_t SelCount() const;
    [[nodiscard]] std::optional<MarkItem> SeekSel(std::int32_t position);  // from 1
    [[nodiscard]] std::optional<MarkItem> StepSel(bool forward = true);
    [[nodiscard]] std::optional<MarkItem> CurrentSel() const;
    std::int64_t position() const { return position_; }
    void UnmarkSel();

private:
    using Place = std::pair<std::int32_t, std::int32_t>;  // area and number
    using Items = std::map<Place, MarkItem>;              // by the first number of each range
    using Sums = std::array<std::int64_t, 4>;             // by MarkMeasure

    // Where the last search ended. It belongs to one list, so a copy starts without it.
    struct Bookmark {
        Bookmark() = default;
        Bookmark(const Bookmark& /*other*/) {}
        Bookmark& operator=(const Bookmark& /*other*/) {
            item.reset();
            return *this;
        }

        std::optional<Items::const_iterator> item;
    };

    Items::const_iterator Above(Place place) const;
    Items::const_iterator Erase(Items::const_iterator item);
    Items::const_iterator Find(std::int32_t area, std::int32_t number) const;
    bool WithinLimits(const MarkItem& item) const;
    void Book(const MarkValues& values, std::int64_t numbers);
    void Store(const MarkItem& item);
    void UnmarkNumbers(std::int32_t area, std::int32_t from, std::int32_t to);
    void UnmarkKindBetween(Items::const_iterator first, Items::const_iterator end, MarkKind kind);

    bool CountsMarks() const;
    bool Selects(const MarkItem& item) const;
    std::optional<Place> PlaceAt(std::int64_t position) const;
    std::optional<Place> Neighbour(Place place, bool forward) const;
    bool MayStep(bool forward) const;

    std::string fileName_;
    MarkLimits limits_;
    Items items_;
    mutable Bookmark bookmark_;
    Sums messageTotals_{};
    Sums fileTotals_{};
    Sums otherTotals_{};
    MarkSelection selection_;
    std::int64_t position_ = 0;
    std::optional<Place> current_;
};

}  // namespace vlm
