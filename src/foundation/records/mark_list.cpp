#include "foundation/records/mark_list.h"

#include <algorithm>
#include <iterator>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
constexpr std::array kMeasures{MarkMeasure::CashCost, MarkMeasure::Count, MarkMeasure::RatioCost, MarkMeasure::Size};

bool GoesWith(MarkKind kind, MarkKind meant) {
    if (kind == meant || kind == MarkKind::Any || meant == MarkKind::Any) return true;
    if (meant == MarkKind::AnyFile) return kind == MarkKind::BinaryMessage || kind == MarkKind::File;
    return meant == MarkKind::AnyMessage && (kind == MarkKind::Message || kind == MarkKind::BinaryMessage);
}

bool MayMerge(const MarkValues& one, const MarkValues& other) {
    const bool priceIgnoresSize = one.account == AccountKind::NoAccount ||
                                  one.account == AccountKind::LocalEntryAccount ||
                                  one.account == AccountKind::LocalEntryCash;
    return priceIgnoresSize && std::ranges::equal(BytesOf(one), BytesOf(other));
}

std::int64_t Length(const MarkItem& item) { return std::int64_t{item.last} - item.first + 1; }

std::int64_t ValueOf(const MarkValues& values, MarkMeasure measure) {
    switch (measure) {
        case MarkMeasure::CashCost:
            return values.cashCost;
        case MarkMeasure::Count:
            return 1;
        case MarkMeasure::RatioCost:
            return values.ratioCost;
        case MarkMeasure::Size:
            return values.size;
    }
    return 0;
}

std::size_t SlotOf(MarkMeasure measure) { return static_cast<std::size_t>(measure); }

}  // namespace

MarkList::MarkList(std::string fileName, MarkLimits limits) : fileName_(std::move(fileName)), limits_(limits) {}

void MarkList::CopyFrom(const MarkList& source) {
    limits_ = source.limits_;
    items_ = source.items_;
    bookmark_.item.reset();
    messageTotals_ = source.messageTotals_;
    fileTotals_ = source.fileTotals_;
    otherTotals_ = source.otherTotals_;
    current_.reset();
}

void MarkList::Clear() { CopyFrom(MarkList({}, limits_)); }

std::string MarkList::FileBytes() const {
    std::string bytes;
    for (const auto& [place, item] : items_) bytes.append(BytesOf(item).data(), sizeof item);
    return bytes;
}

bool MarkList::Save() const {
    if (items_.empty()) return !Dos_FileExists(fileName_) || Dos_DelFile(fileName_);
    return Dos_WriteWholeFile(fileName_, FileBytes());
}

bool MarkList::Load() {
    if (!Dos_FileExists(fileName_)) return true;
    const auto bytes = Dos_ReadWholeFile(fileName_);
    if (!bytes || bytes->size() % sizeof(MarkItem) != 0) return false;
    for (std::size_t at = 0; at < bytes->size(); at += sizeof(MarkItem)) {
        MarkItem item;
        bytes->copy(BytesOf(item).data(), sizeof item, at);
        static_cast<void>(Insert(item));
    }
    return true;
}

// The first range that begins above the place. Marking and walking go from neighbour to neighbour, and
// for them this takes constant time.
MarkList::Items::const_iterator MarkList::Above(Place place) const {
    auto item = bookmark_.item.value_or(items_.end());
    const auto tooLow = [&] { return item != items_.end() && item->first <= place; };
    const auto tooHigh = [&] { return item != items_.begin() && std::prev(item)->first > place; };
    if (tooLow()) {
        ++item;
    } else if (tooHigh()) {
        --item;
    }
    return bookmark_.item.emplace(tooLow() || tooHigh() ? items_.upper_bound(place) : item);
}

MarkList::Items::const_iterator MarkList::Erase(Items::const_iterator item) {
    return bookmark_.item.emplace(items_.erase(item));
}

MarkList::Items::const_iterator MarkList::Find(std::int32_t area, std::int32_t number) const {
    auto item = Above({area, number});
    if (item == items_.begin()) return items_.end();
    --item;
    return item->second.area == area && item->second.last >= number ? item : items_.end();
}

bool MarkList::WithinLimits(const MarkItem& item) const {
    const auto used = [&](MarkMeasure measure) {
        return messageTotals_[SlotOf(measure)] + fileTotals_[SlotOf(measure)];
    };
    const bool counted = item.values.kind == MarkKind::Message || item.values.kind == MarkKind::File;
    const std::int64_t numbers = counted ? Length(item) : 1;
    return used(MarkMeasure::RatioCost) + numbers * item.values.ratioCost <= limits_.volume &&
           (!counted || used(MarkMeasure::Count) + numbers <= limits_.count);
}

void MarkList::Book(const MarkValues& values, std::int64_t numbers) {
    if (values.kind > MarkKind::Any) return;
    Sums& sums = values.kind == MarkKind::Message ? messageTotals_
                 : values.kind == MarkKind::File  ? fileTotals_
                                                  : otherTotals_;
    for (const MarkMeasure measure : kMeasures) {
        if (measure != MarkMeasure::Size || !values.noTime) sums[SlotOf(measure)] += numbers * ValueOf(values, measure);
    }
}

void MarkList::Store(const MarkItem& item) {
    const Place place{item.area, item.first};
    items_.insert_or_assign(Above(place), place, item);
}

bool MarkList::Insert(const MarkItem& item) {
    if (item.last < item.first || !WithinLimits(item)) return false;

    const auto above = Above({item.area, item.last});
    const auto below = above == items_.begin() ? items_.end() : std::prev(above);
    const auto inArea = [&](Items::const_iterator other) {
        return other != items_.end() && other->second.area == item.area;
    };
    if (inArea(below) && below->second.last >= item.first) return false;

    MarkItem merged = item;
    const bool joinsBelow =
        inArea(below) && below->second.last + 1 == item.first && MayMerge(item.values, below->second.values);
    if (inArea(above) && above->second.first - 1 == item.last && MayMerge(item.values, above->second.values)) {
        merged.last = above->second.last;
        Erase(above);
    }
    if (joinsBelow) merged.first = below->second.first;
    Store(merged);
    Book(item.values, Length(item));
    return true;
}

bool MarkList::MarkRange(std::int32_t area, std::int32_t from, std::int32_t to, MarkValues values) {
    to = std::max(from, to);
    if (from == 0 || to == 0) return false;
    if (values.mode == MarkMode::Unpriced) {
        values.size = values.cashCost = 0;
        values.free = true;
    }
    if (values.free) values.ratioCost = 0;

    for (std::int32_t number = from; number < to; ++number) static_cast<void>(Insert({area, number, number, values}));
    return Insert({area, to, to, values});
}

bool MarkList::MarkNumber(std::int32_t area, std::int32_t number, MarkKind kind) {
    return MarkRange(area, number, number, {.kind = kind, .mode = MarkMode::Plain});
}

void MarkList::UnmarkNumbers(std::int32_t area, std::int32_t from, std::int32_t to) {
    auto next = Find(area, from);
    if (next == items_.end()) next = items_.lower_bound({area, from});
    while (next != items_.end() && next->first <= Place{area, to}) {
        const MarkItem item = next->second;
        next = Erase(next);
        if (item.first < from) Store({area, item.first, from - 1, item.values});
        if (item.last > to) Store({area, to + 1, item.last, item.values});
        Book(item.values, -Length({area, std::max(from, item.first.get()), std::min(to, item.last.get())}));
    }
}

void MarkList::UnmarkNumber(std::int32_t area, std::int32_t number) { UnmarkNumbers(area, number, number); }

void MarkList::UnmarkKindBetween(Items::const_iterator first, Items::const_iterator end, MarkKind kind) {
    while (first != end) {
        const auto item = first++;
        if (!GoesWith(item->second.values.kind, kind)) continue;
        Book(item->second.values, -Length(item->second));
        Erase(item);
    }
}

void MarkList::UnmarkKind(MarkKind kind) { UnmarkKindBetween(items_.begin(), items_.end(), kind); }

void MarkList::UnmarkAreaKind(std::int32_t area, MarkKind kind) {
    UnmarkKindBetween(items_.lower_bound({area, kLowest}), items_.upper_bound({area, kHighest}), kind);
}

bool MarkList::IsMarked(std::int32_t area, std::int32_t number) const { return Find(area, number) != items_.end(); }

std::optional<MarkItem> MarkList::GetItem(std::int32_t area, std::int32_t number) const {
    const auto item = Find(area, number);
    return item == items_.end() ? std::nullopt : std::optional(item->second);
}

std::int32_t MarkList::SumKind(std::int32_t area, MarkKind kind, MarkMeasure measure) const {
    std::int64_t sum = 0;
    const auto end = items_.upper_bound({area, kHighest});
    for (auto entry = items_.lower_bound({area, kLowest}); entry != end; ++entry) {
        const MarkItem& item = entry->second;
        if (GoesWith(item.values.kind, kind)) sum += Length(item) * ValueOf(item.values, measure);
    }
    return Saturate32(sum);
}

std::int32_t MarkList::Total(MarkKind selection, MarkMeasure measure) const {
    if (measure > MarkMeasure::Size) return 0;
    const std::int64_t messages = messageTotals_[SlotOf(measure)];
    const std::int64_t files = fileTotals_[SlotOf(measure)];
    const std::int64_t others = otherTotals_[SlotOf(measure)];
    switch (selection) {
        case MarkKind::Message:
            return Saturate32(measure == MarkMeasure::Count ? messages + others : messages);
        case MarkKind::AnyMessage:
            return Saturate32(messages + others);
        case MarkKind::AnyFile:
            return Saturate32(files + others);
        case MarkKind::File:
            return Saturate32(files);
        case MarkKind::Any:
            return Saturate32(messages + files + others);
        default:
            return 0;
    }
}

void MarkList::Select(const MarkSelection& selection) {
    selection_ = selection;
    selection_.to = std::max(selection.from, selection.to);
    position_ = 0;
    current_.reset();
}

std::int32_t MarkList::SelCount() const {
    switch (selection_.mode) {
        case SelectionMode::One:
            return 1;
        case SelectionMode::Range:
        case SelectionMode::WholeArea:
            return Saturate32(std::int64_t{selection_.to} - selection_.from + 1);
        case SelectionMode::AreaMarks:
            return SumKind(selection_.area, selection_.kind, MarkMeasure::Count);
        case SelectionMode::AllMarks:
            return Total(selection_.kind, MarkMeasure::Count);
    }
    return 0;
}

bool MarkList::CountsMarks() const {
    return selection_.mode == SelectionMode::AreaMarks || selection_.mode == SelectionMode::AllMarks;
}

bool MarkList::Selects(const MarkItem& item) const {
    return GoesWith(item.values.kind, selection_.kind) &&
           (selection_.mode == SelectionMode::AllMarks || item.area == selection_.area);
}

std::optional<MarkList::Place> MarkList::PlaceAt(std::int64_t position) const {
    if (position < 1) return std::nullopt;
    if (!CountsMarks()) {
        const std::int64_t number = selection_.from + (selection_.mode == SelectionMode::One ? 0 : position - 1);
        if (number > selection_.to || !IsMarked(selection_.area, Saturate32(number))) return std::nullopt;
        return Place{selection_.area, number};
    }
    for (const auto& [place, item] : items_) {
        if (!Selects(item)) continue;
        if (position <= Length(item)) return Place{item.area, item.first + position - 1};
        position -= Length(item);
    }
    return std::nullopt;
}

std::optional<MarkList::Place> MarkList::Neighbour(Place place, bool forward) const {
    const auto [area, number] = place;
    if (const auto item = GetItem(area, number);
        item && Selects(*item) && number != (forward ? item->last : item->first)) {
        return Place{area, forward ? number + 1 : number - 1};
    }
    const auto selected = [this](const Items::value_type& entry) { return Selects(entry.second); };
    if (forward) {
        const auto next = std::find_if(Above(place), items_.end(), selected);
        return next == items_.end() ? std::nullopt : std::optional(next->first);
    }
    const auto previous = std::find_if(std::make_reverse_iterator(items_.lower_bound(place)), items_.rend(), selected);
    return previous == items_.rend() ? std::nullopt
                                     : std::optional<Place>({previous->second.area, previous->second.last});
}

std::optional<MarkItem> MarkList::SeekSel(std::int32_t position) {
    position_ = position;
    if (CountsMarks() && selection_.from > 0) position_ += selection_.from - 1;
    const bool beyondEnd =
        selection_.mode == SelectionMode::AreaMarks && selection_.to > 0 && position_ > selection_.to;
    current_ = beyondEnd ? std::nullopt : PlaceAt(position_);
    return CurrentSel();
}

bool MarkList::MayStep(bool forward) const {
    if (selection_.mode == SelectionMode::One || position_ < (forward ? 1 : 2)) return false;
    if (!CountsMarks() || selection_.to <= 0) return true;
    if (forward) return position_ < selection_.to;
    return selection_.mode == SelectionMode::AreaMarks ? position_ - 1 <= selection_.to : position_ > selection_.from;
}

std::optional<MarkItem> MarkList::StepSel(bool forward) {
    if (!MayStep(forward)) return std::nullopt;
    const std::int64_t position = position_ + (forward ? 1 : -1);
    const auto place = CountsMarks() && current_ ? Neighbour(*current_, forward) : PlaceAt(position);
    if (!place) return std::nullopt;
    position_ = position;
    current_ = place;
    return CurrentSel();
}

std::optional<MarkItem> MarkList::CurrentSel() const {
    auto item = current_ ? GetItem(current_->first, current_->second) : std::nullopt;
    if (item) item->first = item->last = current_->second;
    return item;
}

void MarkList::UnmarkSel() {
    switch (selection_.mode) {
        case SelectionMode::One:
            return UnmarkNumber(selection_.area, selection_.from);
        case SelectionMode::Range:
            return UnmarkNumbers(selection_.area, selection_.from, selection_.to);
        case SelectionMode::WholeArea:
        case SelectionMode::AreaMarks:
            return UnmarkAreaKind(selection_.area, selection_.kind);
        case SelectionMode::AllMarks:
            return UnmarkKind(selection_.kind);
    }
}

}  // namespace vlm
