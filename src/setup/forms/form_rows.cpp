/*
 * Turns a record and its field table into the pages and rows of a form, and gives each row its
 * label, displayed value and hint. Form_Pages walks the table in runs of arrays that belong
 * together and has MakeRow build a row for each element, reading the names of bits or records from
 * the board's files at that moment. The rows keep pointers to the fields and a view of the
 * record's bytes, so later calls of Shown and Hint follow the current value while the names stay
 * as they were read.
 */
#include "setup/forms/form_rows.h"

#include <algorithm>
#include <array>

#include "foundation/records/table_recs.h"
#include "foundation/util/flags.h"
#include "foundation/util/strings.h"
#include "setup/data/record_bytes.h"
#include "setup/data/tables.h"

namespace vlm {
namespace {

// Sunday comes first because day 1 of a day mask is Sunday.
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr int kMaskBits = 32;
constexpr int kDriveLetters = 26;

// The index counts from 1. Element 2 of a named mask ends in "33-64", element 1 of a seven-day
// time starts with "Sunday: ", and element 3 of the drive letters ends in "for C:". A stride
// larger than the size means that other fields lie between the elements, so the number leads, as
// in "2: ".
std::string ElementLabel(const Field& field, int index) {
    std::string label(field.label);
    const std::string number = std::to_string(index);
    if (field.count == 1) return label;
    if (field.kind == FieldKind::Mask && field.namedBy) {
        return label + ' ' + std::to_string((index - 1) * kMaskBits + 1) + '-' + std::to_string(index * kMaskBits);
    }
    if (field.kind == FieldKind::TimeOfDay && field.count == std::ssize(kWeekdays)) {
        return std::string(kWeekdays[index - 1]) + ": " + label;
    }
    if (field.kind == FieldKind::Letter && field.count == kDriveLetters) {
        return label + " for " + static_cast<char>('A' + index - 1) + ':';
    }
    return field.stride > field.size ? number + ": " + label : label + ' ' + number;
}

std::vector<std::string> BitNames(const Board& board, const Field& field, int index) {
    const auto stored = field.namedBy ? RecordFile(board, *field.namedBy).Read() : std::nullopt;
    const auto flags = Record_As<FlagNamesRec>(stored.value_or(""));
    // Each element of a named mask covers the next 32 names: element 2 starts at offset 32, and
    // its first bit is listed as number 33.
    const int first = field.namedBy ? (index - 1) * kMaskBits : 0;
    std::vector<std::string> names;
    for (int bit = 0; bit < static_cast<int>(8 * field.size); ++bit) {
        std::string name = flags.names.at(first + bit).str();
        if (field.isDayMask && bit < std::ssize(kWeekdays)) name = kWeekdays[bit];
        if (field.isDayMask && bit == kMaskBits - 1) name = "Days of the month";
        names.push_back(Str_TrimRight(Str_PadLeft(std::to_string(first + bit + 1), 2) + ' ' + name));
    }
    return names;
}

FormRow MakeRow(const Board& board, const Field& field, int index, std::span<char> record) {
    FormRow row{ElementLabel(field, index), &field, index, record};
    if (field.kind == FieldKind::Mask) row.names = BitNames(board, field, index);
    // NamesRecord has made sure that namedBy is set before it is dereferenced.
    if (row.NamesRecord()) row.names = Table_Names(Table_Kind(*field.namedBy), RecordFile(board, *field.namedBy));
    return row;
}

// Bit 32 decides how the others are read: with it, bits 1 to 31 are days of the month, without it
// bits 1 to 7 are weekdays. Bits 2 and 4 alone give "Mon Wed ".
std::string DaysText(std::uint32_t mask) {
    const bool ofMonth = Flags_TestBit(mask, kMaskBits);
    std::string text = ofMonth ? "of the month: " : "";
    for (int day = 1; day <= (ofMonth ? kMaskBits - 1 : std::ssize(kWeekdays)); ++day) {
        if (Flags_TestBit(mask, day)) text += (ofMonth ? std::to_string(day) : Str_Left(kWeekdays[day - 1], 3)) + ' ';
    }
    return text.empty() ? "none" : text;
}

// Arrays of one length that follow each other belong together, element by element.
bool GoTogether(const Field& first, const Field& next) {
    return first.count > 1 && next.count == first.count && next.group == first.group &&
           !(first.kind == FieldKind::Mask && first.namedBy);
}

}  // namespace

// The order of the tests counts: a secret must be caught before anything prints its value. A
// number beyond the names, such as 7 with five names, or a negative one, shows as "(missing)".
std::string FormRow::Shown() const {
    if (IsSecret()) {
        const bool isSet = field->kind == FieldKind::Password ? !field->Text(record, index).empty()
                                                              : field->Number(record, index) != 0;
        return isSet ? "********" : "(none)";
    }
    if (field->isDayMask) return DaysText(static_cast<std::uint32_t>(field->Number(record, index)));
    if (!NamesRecord()) return Typed();
    const std::int64_t number = field->Number(record, index);
    return Typed() + "  " +
           (number == 0                                 ? "(none)"
            : number > 0 && number <= std::ssize(names) ? names[number - 1]
                                                        : "(missing)");
}

std::string FormRow::Hint() const {
    if (IsSecret()) return "Type a new password; ~Del~ removes it.";
    if (NamesRecord() || field->kind == FieldKind::Choice) return "~Enter~ offers the choices.";
    switch (field->kind) {
        case FieldKind::Flag:
            return "~Enter~ or ~Space~ switches between yes and no.";
        case FieldKind::Mask:
            return "~Enter~ shows a box for each of them.";
        case FieldKind::Bytes:
            return "~Enter~ shows the bytes as a table.";
        default:
            return "Type or ~Enter~: " + field->Expectation() + '.';
    }
}

// The table must outlive the pages too, since rows point into it. A run is kept or dropped as a
// whole by its first field. A group gets a second page if its fields are not adjacent in the
// table.
std::vector<FormPage> Form_Pages(const Board& board, const FieldTable& fields, std::span<char> record,
                                 std::span<const std::string_view> groups) {
    std::vector<FormPage> pages;
    for (std::span<const Field> rest = fields.fields(); !rest.empty();) {
        const Field& first = rest.front();
        const auto end =
            std::find_if(rest.begin() + 1, rest.end(), [&](const Field& f) { return !GoTogether(first, f); });
        const std::span<const Field> run(rest.begin(), end);
        rest = rest.subspan(run.size());
        if (first.label.empty() || (!groups.empty() && std::ranges::count(groups, first.group) == 0)) continue;

        if (pages.empty() || pages.back().title != first.group) pages.push_back({std::string(first.group)});
        // Elements outside, fields inside: two arrays A and B of three give A1 B1 A2 B2 A3 B3.
        for (int index = 1; index <= first.count; ++index) {
            for (const Field& field : run) pages.back().rows.push_back(MakeRow(board, field, index, record));
        }
    }
    return pages;
}

}  // namespace vlm
