// One table per stored record describes its fields to the scripts, the setup forms and mkboard.
//
//     const FieldTable& ComPortRec::Fields() {
//         using Rec = ComPortRec;
//         static const FieldTable table{
//             {"Line", {VLM_FIELD(speed, "Speed").Range(300, 115200),
//                       VLM_FIELD(kind, "Driver").Choices({{1, "UART"}, {2, "FOSSIL"}})}},
//         };
//         return table;
//     }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// What a field holds, and with that how people write it (Field::Show and Field::Parse).
enum class FieldKind : Byte {
    Number,         // decimal
    Flag,           // yes, no
    Choice,         // one of the field's names
    Text,           // as it stands
    Path,           // a file name or a command line
    Directory,      // empty, or ending in "\" (Parse adds it)
    Password,       // a text that a form must not show
    PasswordCheck,  // the check value of a password: Parse takes the password, Show gives nothing
    Time,           // DD.MM.YYYY hh:mm:ss; the time may be left out; empty is 0
    TimeOfDay,      // hh:mm:ss or hh:mm
    Money,          // 1.25, stored in 1/10000
    Mask,           // "X" or "-" for each bit, the lowest first; missing places are clear
    Letter,         // one character in one byte
    Bytes,          // two hexadecimal digits for each byte
};

struct FieldChoice {
    std::int32_t value = 0;
    std::string_view name;
    std::string_view scriptWords = {};  // what scripts set it with, if not the name; blank-separated capitals
};

// One member of a record, or one array of like members. `record` is always BytesOf the whole record,
// and `index` counts an array's elements from 1.
struct Field {
    std::string_view name;   // the member as written in C++
    std::string_view label;  // empty: forms leave the field out
    std::string_view group;
    FieldKind kind = FieldKind::Number;
    std::size_t offset = 0;
    std::size_t size = 0;  // of one element; a text has size - 1 characters
    int count = 1;
    std::size_t stride = 0;
    bool isSigned = false;
    std::int64_t min = 0;
    std::int64_t max = 0;
    bool capitals = false;
    bool isDayMask = false;
    std::optional<DbFileId> namedBy;
    std::vector<FieldChoice> choices;
    std::vector<int> scriptNumbers;  // one for the field, or one for each element
    bool scriptShowsIndex = false;
    bool scriptSeesNumber = false;
    bool scriptMayBlank = false;
    bool anyByteSets = false;

    Field&& As(FieldKind newKind) &&;
    Field&& Range(std::int64_t lowest, std::int64_t highest) &&;
    Field&& Choices(std::initializer_list<FieldChoice> list) &&;
    Field&& Capitals() &&;
    // A mask of weekdays from Sunday or, with its highest bit, of days of the month.
    Field&& Days() &&;
    // A number is that of a record of the file; the bits of a mask have their names in it.
    Field&& NamedBy(DbFileId file) &&;
    Field&& Script(int number) &&;
    Field&& Scripts(std::initializer_list<int> numberOfEachElement) &&;
    // Scripts read "2: value" from element 2.
    Field&& ShowIndex() &&;
    // Scripts read and write a choice or a time of day as the stored number.
    Field&& ScriptAsNumber() &&;
    // A script's empty text makes a letter a blank, where it would otherwise change nothing.
    Field&& ScriptMayBlank() &&;
    // A flag kept in a byte of which every value but 0 means set, so that any value is sound.
    Field&& AnyByteSets() &&;

    // The value of any kind that is stored as an integer. SetNumber cuts it to the field's width.
    [[nodiscard]] std::int64_t Number(std::span<const char> record, int index = 1) const;
    void SetNumber(std::span<char> record, std::int64_t value, int index = 1) const;
    [[nodiscard]] bool Holds(std::int64_t value) const;

    // The same for the kinds that are stored as a text.
    [[nodiscard]] std::string Text(std::span<const char> record, int index = 1) const;
    void SetText(std::span<char> record, std::string_view text, int index = 1) const;

    [[nodiscard]] std::size_t OffsetOf(int index) const;

    // The value as people write it. Parse gives the reason for refusing a text, and then stores nothing.
    [[nodiscard]] std::string Show(std::span<const char> record, int index = 1) const;
    [[nodiscard]] std::optional<std::string> Parse(std::span<char> record, std::string_view text, int index = 1) const;
    // What Parse takes: "a number from 0 to 99".
    [[nodiscard]] std::string Expectation() const;

    // Whether scripts read the field as a text, even one of digits only, rather than as a number or a flag.
    [[nodiscard]] bool ScriptHoldsText() const;
};

struct FieldGroup {
    std::string_view title;
    std::initializer_list<Field> fields;
};

class FieldTable {
public:
    FieldTable(std::initializer_list<FieldGroup> groups);

    // Group by group, in the order of the table.
    [[nodiscard]] std::span<const Field> fields() const { return fields_; }

    // By member name, in any case.
    [[nodiscard]] const Field* Find(std::string_view name) const;
    [[nodiscard]] const Field* FindScriptNumber(int number) const;

    // A field as scripts read it. Nothing for an unknown number, an index outside an indexed field, or
    // a stored code that has no word.
    [[nodiscard]] std::optional<std::string> ScriptGet(std::span<const char> record, int number, int index = 1) const;

    // Stores a script's text. False only for an unknown number: an unknown word, an index outside the
    // field and a number too wide for it change nothing. A colour table is overwritten from its first
    // byte as far as the text goes.
    bool ScriptSet(std::span<char> record, int number, std::string_view text, int index = 1) const;

    // The first field whose bytes no program can have written (a flag other than 0 or 1, unless any byte sets it; a
    // text longer than its room), as "name" or "name[index]": a record that holds one is damaged. Nothing for a sound
    // record.
    [[nodiscard]] std::optional<std::string> Damaged(std::span<const char> record) const;

private:
    std::vector<Field> fields_;
};

namespace field_detail {

template <typename T>
struct Shape {
    using Integer =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    static constexpr FieldKind kKind = FieldKind::Number;
    static constexpr bool kSigned = std::is_signed_v<Integer>;
    static constexpr int kCount = 1;
};

template <typename T>
struct Shape<Le<T>> : Shape<T> {};

template <>
struct Shape<char> : Shape<Byte> {
    static constexpr FieldKind kKind = FieldKind::Letter;
};

template <>
struct Shape<Flag> : Shape<Byte> {
    static constexpr FieldKind kKind = FieldKind::Flag;
};

template <std::size_t N>
struct Shape<PString<N>> : Shape<Byte> {
    static constexpr FieldKind kKind = FieldKind::Text;
};

template <typename T, std::size_t N>
struct Shape<std::array<T, N>> : Shape<T> {
    static constexpr int kCount = N;
};

struct Placement {
    std::size_t offset;
    std::size_t size;
    int count;
    std::size_t stride;
};

Field MakeField(std::string_view name, std::string_view label, FieldKind kind, bool isSigned, Placement placement);

template <typename Member>
Field Describe(std::string_view name, std::string_view label, std::size_t offset) {
    using S = Shape<Member>;
    constexpr std::size_t kSize = sizeof(Member) / S::kCount;
    return MakeField(name, label, S::kKind, S::kSigned, {offset, kSize, S::kCount, kSize});
}

template <typename Array, typename Member>
Field DescribeEach(std::string_view name, std::string_view label, std::size_t offset) {
    using S = Shape<Member>;
    static_assert(S::kCount == 1);
    return MakeField(name, label, S::kKind, S::kSigned,
                     {offset, sizeof(Member), std::tuple_size_v<Array>, sizeof(typename Array::value_type)});
}

}  // namespace field_detail

}  // namespace vlm

// A member of `Rec`, also a nested one (download.kind) or a std::array. Its type gives the kind Number,
// Flag, Text or Letter (char); As() and Choices() give the others. As(Bytes) makes one value of an array.
#define VLM_FIELD(member, label) \
    vlm::field_detail::Describe<decltype(std::declval<Rec>().member)>(#member, label, offsetof(Rec, member))

// One member in each element of a std::array of structs. Its name is "array.member".
#define VLM_FIELD_EACH(array, member, label)                                                                   \
    vlm::field_detail::DescribeEach<decltype(Rec::array), decltype(decltype(Rec::array)::value_type::member)>( \
        #array "." #member, label, offsetof(Rec, array) + offsetof(decltype(Rec::array)::value_type, member))
