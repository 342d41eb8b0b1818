// The two text forms of a field: the strict one that people write, and the forgiving one of the scripts.
#include <algorithm>
#include <cctype>

#include "foundation/records/field_table.h"
#include "foundation/records/password.h"
#include "foundation/util/dates.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using Refusal = std::optional<std::string>;
using Parsed = std::optional<std::int64_t>;

// These kinds begin with a length byte and go through Text and SetText. PasswordCheck is missing
// because it is stored as a number.
bool IsStoredAsText(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::Path || kind == FieldKind::Directory ||
           kind == FieldKind::Password;
}

std::optional<std::string> ChoiceName(const Field& field, std::int64_t value) {
    const auto choice = std::ranges::find(field.choices, value, &FieldChoice::value);
    // A stored code without a name is not an error here; callers decide whether to show its number
    // or nothing.
    if (choice == field.choices.end()) return std::nullopt;
    return std::string(choice->name);
}

std::string HexText(const Field& field, std::span<const char> record) {
    std::string text;
    // Reads from the field's own offset without an index, because As(Bytes) has folded any array
    // into one element.
    for (const char byte : record.subspan(field.offset, field.size)) text += Str_HexByte(static_cast<Byte>(byte));
    return text;
}

void StoreHex(const Field& field, std::span<char> record, std::string_view digits) {
    // The byte count is rounded up, so three digits fill two bytes, the second from a single
    // digit. Surplus digits are ignored, and bytes beyond the text keep their values.
    for (char& byte : record.subspan(field.offset, std::min(field.size, (digits.size() + 1) / 2))) {
        byte = static_cast<char>(Str_HexToLong(digits.substr(0, 2)));
        // An odd last digit leaves one character, and removing two from it would be undefined.
        digits.remove_prefix(std::min<std::size_t>(2, digits.size()));
    }
}

std::string MoneyText(std::int64_t amount) {
    // The sign is set apart because division would lose it: -500 gives 0 and 500, shown as
    // "-0.0500". In 64 bits even the lowest 32-bit amount can be negated.
    const std::int64_t magnitude = amount < 0 ? -amount : amount;
    return (amount < 0 ? "-" : "") + Str_LongToText(magnitude / kFixedUnit) + "." +
           Str_LongToZeroText(magnitude % kFixedUnit, 4);
}

// Unsigned numbers with one separator between them; nothing if the text is anything else.
std::vector<int> Numbers(std::string_view text, char separator) {
    std::vector<int> numbers;
    for (const std::string& part : Str_Split(text, separator)) {
        const auto number = Str_AllDigits(part) ? Str_ParseLong(part) : std::nullopt;
        // One bad part empties the whole result, so callers recognize a refusal by the count of
        // numbers.
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

Parsed ParseTimeOfDay(std::string_view text) {
    auto parts = Numbers(text, ':');
    // hh:mm gets 0 seconds, so "6:05" becomes 6 * 3600 + 5 * 60 = 21900. Numbers has already
    // refused signs, which is why only upper limits are checked.
    if (parts.size() == 2) parts.push_back(0);
    if (parts.size() != 3 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return parts[0] * kSecsPerHour + parts[1] * kSecsPerMinute + parts[2];
}

Parsed ParseTime(std::string_view text) {
    const auto words = Str_Words(text);
    if (words.empty()) return 0;
    const auto date = Numbers(words[0], '.');
    // More than two words also give 0 here; the check on the next line refuses them.
    const Parsed time = words.size() == 2 ? ParseTimeOfDay(words[1]) : 0;
    if (words.size() > 2 || date.size() != 3 || !time) return std::nullopt;

    const DateTime day{.year = date[2], .month = date[1], .day = date[0]};
    const Seconds midnight = Date_Encode(day);
    // The date must come back unchanged from the round trip, which refuses days the calendar
    // lacks, such as 29.02.2023.
    if (midnight < 0 || Date_Decode(midnight) != day) return std::nullopt;
    return midnight + *time;
}

Parsed ParseMoney(std::string_view text) {
    // The sign is taken off first, since Numbers accepts digits only and the 0 in "-0.05" could
    // not carry it.
    const bool negative = text.starts_with('-');
    auto parts = Str_Split(text.substr(negative ? 1 : 0), '.');
    if (parts.size() == 1) parts.emplace_back();
    if (parts.size() != 2 || parts[1].size() > 4) return std::nullopt;
    // The decimals are filled up to four places, so "05" becomes 0500 and "-0.05" ends as -500. A
    // missing part becomes 0000. A fifth decimal was refused above rather than rounded.
    const auto numbers = Numbers(parts[0] + "." + Str_PadRightChar(parts[1], '0', 4), '.');
    if (numbers.empty()) return std::nullopt;
    // The product is formed in 64 bits, so that Within can refuse too large an amount instead of
    // seeing an overflowed one.
    const std::int64_t amount = std::int64_t{numbers[0]} * kFixedUnit + numbers[1];
    return negative ? -amount : amount;
}

// Digits are not taken: "1" is refused, unlike the number of a choice.
Parsed ParseFlag(std::string_view text) {
    if (Str_EqualNoCase(text, "yes") || Str_EqualNoCase(text, "true")) return 1;
    if (Str_EqualNoCase(text, "no") || Str_EqualNoCase(text, "false")) return 0;
    return std::nullopt;
}

Parsed ParseMask(const Field& field, std::string_view text) {
    const std::string places = Str_Upper(text);
    // A two-byte mask takes at most 16 places; upper case is applied first so that "x" counts as
    // well.
    if (places.size() > 8 * field.size || places.find_first_not_of("X-") != std::string::npos) return std::nullopt;
    return Flags_FromText(places);
}

Parsed ParseChoice(const Field& field, std::string_view text) {
    // Names go before numbers, and a number counts only if a choice has it. For an event's kind
    // "dos" and "13" both give 13, while "19" is refused.
    for (const FieldChoice& choice : field.choices) {
        if (Str_EqualNoCase(choice.name, text)) return choice.value;
    }
    const auto number = Str_ParseLong(text);
    return number && ChoiceName(field, *number) ? Parsed(*number) : std::nullopt;
}

Parsed Within(const Field& field, Parsed value) {
    // Tests min and max, which Range may have set tighter than the width. A value that failed to
    // parse passes through as nothing.
    return value && *value >= field.min && *value <= field.max ? value : std::nullopt;
}

Parsed ParseNumeric(const Field& field, std::string_view text) {
    switch (field.kind) {
        case FieldKind::Flag:
            return ParseFlag(text);
        case FieldKind::Choice:
            return ParseChoice(field, text);
        case FieldKind::PasswordCheck:
            // Capitals are formed before the check value, so the case in which the password was
            // typed makes no difference.
            return User_PasswordValue(Str_Upper(text));
        case FieldKind::Time:
            return Within(field, ParseTime(text));
        case FieldKind::TimeOfDay:
            return ParseTimeOfDay(text);
        case FieldKind::Money:
            return Within(field, ParseMoney(text));
        case FieldKind::Mask:
            return ParseMask(field, text);
        case FieldKind::Letter:
            // An empty text gives 0, the unset letter. The cast to Byte keeps characters above 127
            // from turning negative.
            return text.size() > 1 ? Parsed() : text.empty() ? 0 : static_cast<Byte>(text.front());
        default:
            return Within(field, Str_ParseLong(text));
    }
}

Refusal ParseText(const Field& field, std::span<char> record, std::string text, int index) {
    // The backslash is added before the length is checked, because it takes up room too.
    if (field.kind == FieldKind::Directory && !text.empty() && !text.ends_with('\\')) text += '\\';
    // One byte is the length, so a field of 21 bytes takes 20 characters and refuses 21. Without
    // this check SetText would cut the text silently.
    if (text.size() >= field.size) return "expected " + field.Expectation();
    field.SetText(record, text, index);
    return std::nullopt;
}

Refusal ParseBytes(const Field& field, std::span<char> record, std::string digits) {
    Str_RemoveChars(" ", digits);
    const bool allHex = std::ranges::all_of(digits, [](Byte c) { return std::isxdigit(c) != 0; });
    // Stricter than StoreHex alone: half a pair and surplus digits are refused before any byte is
    // written. Fewer pairs than the field has room for are taken, and the remaining bytes stay as
    // they are.
    if (!allHex || digits.size() % 2 != 0 || digits.size() > 2 * field.size) return "expected " + field.Expectation();
    StoreHex(field, record, digits);
    return std::nullopt;
}

// The element that a script means; nothing for an index outside the field.
std::optional<int> ScriptIndex(const Field& field, int number, int index) {
    if (field.scriptNumbers.size() > 1) {
        // The position of the number is the element, and the caller's index is ignored: of the
        // numbers 10, 11 and 12, 11 means element 2. The number must be in the list, which
        // FindScriptNumber has ensured.
        return static_cast<int>(std::ranges::find(field.scriptNumbers, number) - field.scriptNumbers.begin()) + 1;
    }
    // A single value takes any index, so scripts need not pass a fitting one.
    if (field.count == 1) return 1;
    return index >= 1 && index <= field.count ? std::optional(index) : std::nullopt;
}

// Changes how scripts see the value, not how it is stored; Show and Parse still go by the field's
// own kind.
FieldKind ScriptKind(const Field& field) { return field.scriptSeesNumber ? FieldKind::Number : field.kind; }

std::optional<std::string> ScriptText(const Field& field, std::span<const char> record, int index) {
    // Must come before Number, which would read the length byte and the first characters as an
    // integer.
    if (IsStoredAsText(field.kind)) return field.Text(record, index);
    const std::int64_t value = field.Number(record, index);
    switch (ScriptKind(field)) {
        case FieldKind::Flag:
            return Str_BoolText(value == 1);
        case FieldKind::Choice:
            return ChoiceName(field, value);
        case FieldKind::PasswordCheck:
            return Str_HexLong(static_cast<std::uint32_t>(value));
        case FieldKind::TimeOfDay:
            return Date_SecsToTimeText(static_cast<Seconds>(value));
        case FieldKind::Money:
            return Str_FixedToText(static_cast<std::int32_t>(value));
        case FieldKind::Mask:
            return Flags_ToText(static_cast<std::uint32_t>(value));
        case FieldKind::Letter:  // an unset letter is no character, and no NUL in a text either
            return value == 0 ? "" : std::string(1, static_cast<char>(value));
        case FieldKind::Bytes:
            return HexText(field, record);
        // A Time ends up here too, so scripts read it as plain seconds and not as a date.
        default:
            return Str_LongToText(value);
    }
}

Parsed ScriptChoice(const Field& field, std::string_view text) {
    const std::string word = Str_Upper(text);
    for (const FieldChoice& choice : field.choices) {
        // Script words replace the name: once a choice has them, its name works only if it is
        // among them. They are kept in capitals, so the word is raised to capitals before the
        // exact comparison.
        const bool meant = choice.scriptWords.empty() ? Str_EqualNoCase(choice.name, word)
                                                      : std::ranges::count(Str_Words(choice.scriptWords), word) > 0;
        if (meant) return choice.value;
    }
    return std::nullopt;
}

Parsed ScriptValue(const Field& field, std::string_view text) {
    switch (ScriptKind(field)) {
        case FieldKind::Flag:
            // Any text gives a value, so a word that is not true clears the flag instead of
            // leaving it unchanged.
            return Str_IsTrue(text) ? 1 : 0;
        case FieldKind::Choice:
            return ScriptChoice(field, text);
        case FieldKind::PasswordCheck:
            // The unsigned cast keeps a value with its top bit set from being negative, which
            // Holds would refuse for an unsigned field.
            return static_cast<std::uint32_t>(Str_HexToLong(text));
        case FieldKind::TimeOfDay:
            return Date_TimeTextToSecs(text);
        case FieldKind::Money:
            return Str_TextToFixed(text);
        case FieldKind::Mask:
            return Flags_FromText(text);
        case FieldKind::Letter:
            // Only the first character counts; Parse, by contrast, refuses a longer text.
            if (!text.empty()) return static_cast<Byte>(text.front());
            return field.scriptMayBlank ? Parsed(' ') : std::nullopt;
        default:
            return Str_TextToLong(text);
    }
}

}  // namespace

std::string Field::Expectation() const {
    if (IsStoredAsText(kind)) return "at most " + std::to_string(size - 1) + " characters";
    switch (kind) {
        case FieldKind::Flag:
            return "yes or no";
        case FieldKind::Choice: {
            std::vector<std::string> names;
            for (const FieldChoice& choice : choices) names.emplace_back(choice.name);
            return "one of " + Str_Join(names, ", ");
        }
        case FieldKind::Time:
            return "a date as DD.MM.YYYY, and perhaps a time as hh:mm:ss";
        case FieldKind::TimeOfDay:
            return "a time as hh:mm or hh:mm:ss";
        case FieldKind::Money:
            // The limits are stored amounts, so a signed four-byte field reads "from -214748.3648
            // to 214748.3647".
            return "an amount from " + MoneyText(min) + " to " + MoneyText(max);
        case FieldKind::Mask:
            return "up to " + std::to_string(8 * size) + " of X and -";
        case FieldKind::Letter:
            return "one character";
        case FieldKind::Bytes:
            return "up to " + std::to_string(size) + " pairs of hexadecimal digits";
        default:
            return "a number from " + Str_LongToText(min) + " to " + Str_LongToText(max);
    }
}

std::string Field::Show(std::span<const char> record, int index) const {
    if (IsStoredAsText(kind)) return Text(record, index);
    const std::int64_t value = Number(record, index);
    const auto seconds = static_cast<Seconds>(value);
    switch (kind) {
        case FieldKind::Flag:
            return value != 0 ? "yes" : "no";
        case FieldKind::Choice:
            // A code without a name shows as its number, so it stays visible. Parse does not take
            // that number back, as no choice has it.
            return ChoiceName(*this, value).value_or(Str_LongToText(value));
        case FieldKind::PasswordCheck:
            return {};
        case FieldKind::Time:
            // 0 shows as an empty text, which Parse turns into 0 again.
            return value == 0 ? "" : Date_SecsToDateText(seconds) + " " + Date_SecsToTimeText(seconds);
        case FieldKind::TimeOfDay:
            return Date_SecsToTimeText(seconds);
        case FieldKind::Money:
            return MoneyText(value);
        case FieldKind::Mask:
            // The mask text has 32 places, so it is cut to those the field stores: 16 for two
            // bytes.
            return Flags_ToText(static_cast<std::uint32_t>(value)).substr(0, 8 * size);
        case FieldKind::Letter:
            return value == 0 ? "" : std::string(1, static_cast<char>(value));
        case FieldKind::Bytes:
            return HexText(*this, record);
        default:
            return Str_LongToText(value);
    }
}

std::optional<std::string> Field::Parse(std::span<char> record, std::string_view text, int index) const {
    // OffsetOf would clamp a wrong index and so change another element; it is therefore refused
    // here.
    if (index < 1 || index > count) return "expected an index from 1 to " + std::to_string(count);
    if (IsStoredAsText(kind)) return ParseText(*this, record, std::string(text), index);
    if (kind == FieldKind::Bytes) return ParseBytes(*this, record, std::string(text));

    // The text is converted completely before anything is stored, so a refusal leaves the record
    // unchanged.
    const Parsed value = ParseNumeric(*this, text);
    if (!value) return "expected " + Expectation();
    SetNumber(record, *value, index);
    return std::nullopt;
}

bool Field::ScriptHoldsText() const {
    // Goes by the kind scripts see, so a time of day counts as a text unless ScriptAsNumber makes
    // it a number.
    switch (ScriptKind(*this)) {
        case FieldKind::Number:
        case FieldKind::Flag:
        case FieldKind::Choice:
        case FieldKind::Time:
        case FieldKind::Money:
            return false;
        default:
            return true;
    }
}

std::optional<std::string> FieldTable::ScriptGet(std::span<const char> record, int number, int index) const {
    const Field* field = FindScriptNumber(number);
    const auto element = field != nullptr ? ScriptIndex(*field, number, index) : std::nullopt;
    if (!element) return std::nullopt;
    auto text = ScriptText(*field, record, *element);
    // The index is put in front only if there is a text, so a code without a name still gives
    // nothing.
    if (text && field->scriptShowsIndex) text->insert(0, std::to_string(*element) + ": ");
    return text;
}

bool FieldTable::ScriptSet(std::span<char> record, int number, std::string_view text, int index) const {
    const Field* field = FindScriptNumber(number);
    if (field == nullptr) return false;
    const auto element = ScriptIndex(*field, number, index);
    // The number is known, so this counts as handled although nothing is stored.
    if (!element) return true;

    // Only an array reached through one number has its element named in the text. Elsewhere a
    // colon belongs to the value, and cutting there would spoil a time such as 12:30.
    const bool indexed = field->count > 1 && field->scriptNumbers.size() == 1;
    const std::string value = indexed ? Str_AfterColon(text) : std::string(text);
    if (IsStoredAsText(field->kind)) {
        field->SetText(record, value, *element);
    } else if (field->kind == FieldKind::Bytes) {
        StoreHex(*field, record, value);
    } else if (const Parsed parsed = ScriptValue(*field, value); parsed && field->Holds(*parsed)) {
        field->SetNumber(record, *parsed, *element);
    }
    return true;
}

std::optional<std::string> FieldTable::Damaged(std::span<const char> record) const {
    for (const Field& field : fields_) {
        for (int index = 1; index <= field.count; ++index) {
            // A length equal to the size is already broken, because the length byte takes one
            // place: a field of 65 bytes may say 64 but not 65. The cast keeps lengths above 127
            // positive, so they are caught as well.
            const bool broken =
                field.kind == FieldKind::Flag
                    ? !field.anyByteSets && field.Number(record, index) != 0 && field.Number(record, index) != 1
                    : IsStoredAsText(field.kind) && static_cast<Byte>(record[field.OffsetOf(index)]) >= field.size;
            if (broken) {
                return std::string(field.name) + (field.count > 1 ? "[" + std::to_string(index) + "]" : "");
            }
        }
    }
    return std::nullopt;
}

}  // namespace vlm
