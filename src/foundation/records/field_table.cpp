/*
 * Turns a member's offset and width into a field description, and reads and writes the member's
 * raw bytes through it. MakeField sets limits from the width, the chained setters then refine kind
 * and limits, and FieldTable copies the finished fields and finds them by name or script number.
 * Integers pass through Number and SetNumber, texts through Text and SetText; all four take the
 * place from OffsetOf.
 */
#include "foundation/records/field_table.h"

#include <algorithm>
#include <cstring>

#include "foundation/util/strings.h"

namespace vlm {
namespace {

// The numbers that fit into `size` bytes.
std::pair<std::int64_t, std::int64_t> RangeOfWidth(std::size_t size, bool isSigned) {
    // Widths above four bytes count as four. One byte has 256 values, which gives -128 to 127 or 0
    // to 255; the 64-bit type is needed because four bytes have 2^32 values.
    const std::int64_t values = std::int64_t{1} << (8 * std::min(size, sizeof(std::int32_t)));
    return isSigned ? std::pair{-values / 2, values / 2 - 1} : std::pair{std::int64_t{0}, values - 1};
}

}  // namespace

Field field_detail::MakeField(std::string_view name, std::string_view label, FieldKind kind, bool isSigned,
                              Placement placement) {
    const auto [min, max] = RangeOfWidth(placement.size, isSigned);
    return {.name = name,
            .label = label,
            .kind = kind,
            .offset = placement.offset,
            .size = placement.size,
            .count = placement.count,
            .stride = placement.stride,
            .isSigned = isSigned,
            .min = min,
            .max = max};
}

Field&& Field::As(FieldKind newKind) && {
    kind = newKind;
    // Folds an array into one value: 34 elements of one byte become one element of 34 bytes, and
    // count drops to 1.
    if (kind == FieldKind::Bytes) size *= static_cast<std::size_t>(std::exchange(count, 1));
    return std::move(*this);
}

Field&& Field::Range(std::int64_t lowest, std::int64_t highest) && {
    min = lowest;
    max = highest;
    return std::move(*this);
}

Field&& Field::Choices(std::initializer_list<FieldChoice> list) && {
    kind = FieldKind::Choice;
    choices = list;
    return std::move(*this);
}

Field&& Field::Capitals() && {
    capitals = true;
    return std::move(*this);
}

Field&& Field::Days() && {
    isDayMask = true;
    return std::move(*this).As(FieldKind::Mask);
}

Field&& Field::NamedBy(DbFileId file) && {
    namedBy = file;
    return std::move(*this);
}

Field&& Field::Script(int number) && { return std::move(*this).Scripts({number}); }

Field&& Field::Scripts(std::initializer_list<int> numberOfEachElement) && {
    scriptNumbers = numberOfEachElement;
    return std::move(*this);
}

Field&& Field::ShowIndex() && {
    scriptShowsIndex = true;
    return std::move(*this);
}

Field&& Field::ScriptAsNumber() && {
    scriptSeesNumber = true;
    return std::move(*this);
}

Field&& Field::ScriptMayBlank() && {
    scriptMayBlank = true;
    return std::move(*this);
}

Field&& Field::AnyByteSets() && {
    anyByteSets = true;
    return std::move(*this);
}

std::size_t Field::OffsetOf(int index) const {
    // An index outside the array is clamped, so the offset stays within the field. With offset 10,
    // stride 4 and count 3, index 3 gives 18, and so does index 9.
    return offset + static_cast<std::size_t>(std::clamp(index, 1, count) - 1) * stride;
}

bool Field::Holds(std::int64_t value) const {
    // Tests the width of the stored number, not min and max, which Range may have narrowed.
    const auto [lowest, highest] = RangeOfWidth(size, isSigned);
    return value >= lowest && value <= highest;
}

std::int64_t Field::Number(std::span<const char> record, int index) const {
    std::uint32_t bits = 0;
    const auto bytes = record.subspan(OffsetOf(index), std::min(size, sizeof bits));
    std::memcpy(&bits, bytes.data(), bytes.size());
    const auto [lowest, highest] = RangeOfWidth(size, isSigned);
    // The bytes were read as unsigned, so a value above the signed maximum is shifted down by the
    // whole range. In a signed byte, 200 becomes 200 - 256 = -56.
    return bits > highest ? bits + 2 * lowest : bits;
}

void Field::SetNumber(std::span<char> record, std::int64_t value, int index) const {
    const auto bytes = record.subspan(OffsetOf(index), std::min(size, sizeof(std::int32_t)));
    // Copies the lowest bytes, which relies on a little-endian machine. In a two-byte field 65536
    // would become 0, so callers check the value first.
    std::memcpy(bytes.data(), &value, bytes.size());
}

std::string Field::Text(std::span<const char> record, int index) const {
    const auto bytes = record.subspan(OffsetOf(index), size);
    // The first byte is the length. It is capped at size - 1, so a damaged length doesn't read
    // past the element.
    return {bytes.data() + 1, std::min<std::size_t>(static_cast<Byte>(bytes.front()), size - 1)};
}

void Field::SetText(std::span<char> record, std::string_view text, int index) const {
    const auto bytes = record.subspan(OffsetOf(index), size);
    // The text is copied before the bytes are cleared, so it may even be a view into this same
    // record. What exceeds size - 1 characters is cut off silently.
    const std::string stored = (capitals ? Str_Upper(text) : std::string(text)).substr(0, size - 1);
    std::ranges::fill(bytes, '\0');
    bytes.front() = static_cast<char>(stored.size());
    std::ranges::copy(stored, bytes.begin() + 1);
}

FieldTable::FieldTable(std::initializer_list<FieldGroup> groups) {
    for (const FieldGroup& group : groups) {
        // The fields are copied because the lists end with the constructor's call. Names, labels
        // and titles stay views, so their characters must outlive the table.
        for (const Field& field : group.fields) fields_.emplace_back(field).group = group.title;
    }
}

const Field* FieldTable::Find(std::string_view name) const {
    const auto found = std::ranges::find_if(fields_, [&](const Field& f) { return Str_EqualNoCase(f.name, name); });
    return found == fields_.end() ? nullptr : &*found;
}

const Field* FieldTable::FindScriptNumber(int number) const {
    const auto found =
        std::ranges::find_if(fields_, [&](const Field& f) { return std::ranges::count(f.scriptNumbers, number) > 0; });
    return found == fields_.end() ? nullptr : &*found;
}

}  // namespace vlm
