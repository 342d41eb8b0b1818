/*
 * Works on text one byte at a time: it folds case, trims, pads, cuts and searches, and takes
 * header lines and placeholders apart. Two constant tables built at compile time drive the case
 * folding, and the comparisons that ignore case share SameLetter. Signed widths and character
 * counts go through Size before they meet unsigned lengths. The word functions eat their way
 * through a view with TakeWord, while Str_FillField chains Str_Search, FieldFormat::Parse and
 * FieldFormat::Apply.
 */
#include "foundation/util/strings.h"

#include <algorithm>

#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto npos = std::string_view::npos;

// Plain char may be signed, so without this cast a byte such as 0x84 could become a huge table
// index.
constexpr std::size_t Code(char c) { return static_cast<unsigned char>(c); }

// Works on its own copy of `table`, so calls can be nested. `to` must be at least as long as
// `from`; the static_assert below guards the pairs used here.
constexpr CharTable MakeFolding(std::string_view from, std::string_view to, CharTable table) {
    for (std::size_t i = 0; i < from.size(); ++i) table[Code(from[i])] = to[i];
    return table;
}

constexpr CharTable kIdentity = [] {
    CharTable table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = static_cast<char>(code);
    return table;
}();

// Paired with kCapital by position: 0x81 and 0x9A both stand at index 26. Inserting a letter in
// one string means inserting its partner at the same place in the other.
constexpr std::string_view kSmall = "abcdefghijklmnopqrstuvwxyz\x81\x82\x84\x86\x87\x91\x94\xA4";
constexpr std::string_view kCapital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x9A\x90\x8E\x8F\x80\x92\x99\xA5";
// These fold upwards only. 0x83 becomes 'A', but 'A' goes down to 'a', so upper-casing and then
// lower-casing does not bring the accent back.
constexpr std::string_view kWithoutCapital =
    "\x83\x85\x88\x89\x8A\x8B\x8C\x8D\x93\x95\x96\x97\x98\xA0\xA1\xA2\xA3\xA6\xA7";
constexpr std::string_view kPlainCapital = "AAEEEIIIOOUUYAIOUAO";
static_assert(kSmall.size() == kCapital.size() && kWithoutCapital.size() == kPlainCapital.size());

constexpr CharTable kUpper = MakeFolding(kWithoutCapital, kPlainCapital, MakeFolding(kSmall, kCapital, kIdentity));
constexpr CharTable kLower = MakeFolding(kCapital, kSmall, kIdentity);

constexpr std::size_t kMaxFieldValue = 80;
constexpr std::size_t kMaxWidthDigits = 10;

// A negative count converted directly would become an enormous size.
std::size_t Size(int count) { return static_cast<std::size_t>(std::max(count, 0)); }

// The inner minimum keeps the unsigned subtraction from wrapping: width 2 with 3 characters gives
// 2 - 2 = 0.
std::size_t Shortfall(std::string_view text, int width) { return Size(width) - std::min(Size(width), text.size()); }

// Equality after upper-casing, so an accented letter without a capital also equals its plain
// letter: 0x83 matches 'a'.
bool SameLetter(char left, char right) { return kUpper[Code(left)] == kUpper[Code(right)]; }

std::string Translated(const CharTable& table, std::string_view text) {
    std::string result(text);
    Str_Translate(table, result);
    return result;
}

std::string_view WithoutLeadingSpace(std::string_view text) {
    while (!text.empty() && Code(text.front()) <= ' ') text.remove_prefix(1);
    return text;
}

// Takes the next word off `text`; empty when there is none.
std::string_view TakeWord(std::string_view& text, std::string_view delimiters) {
    // With nothing but delimiters left the search yields npos; the minimum turns that into "drop
    // everything", since remove_prefix must not go past the end.
    text.remove_prefix(std::min(text.find_first_not_of(delimiters), text.size()));
    const std::string_view word = text.substr(0, text.find_first_of(delimiters));
    // The delimiter after the word stays in `text`; the next call skips it.
    text.remove_prefix(word.size());
    return word;
}

}  // namespace

char Str_UpCaseChar(char c) { return kUpper[Code(c)]; }
char Str_LowCaseChar(char c) { return kLower[Code(c)]; }
std::string Str_Upper(std::string_view text) { return Translated(kUpper, text); }
std::string Str_Lower(std::string_view text) { return Translated(kLower, text); }

int Str_CompareNoCase(std::string_view left, std::string_view right) {
    // Stops at the first pair that differs or at the end of the shorter text. Only a real
    // difference reaches the last line, so both iterators can be dereferenced there.
    const auto [l, r] = std::ranges::mismatch(left, right, SameLetter);
    if (l == left.end()) return r == right.end() ? 0 : -1;
    if (r == right.end()) return 1;
    return Code(Str_UpCaseChar(*l)) < Code(Str_UpCaseChar(*r)) ? -1 : 1;
}

bool Str_EqualNoCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, SameLetter);
}

bool Str_StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // A text shorter than the prefix gives a shorter substr, and the unequal lengths make the
    // comparison false.
    return Str_EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool Str_EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The length test has to come first, or the subtraction would wrap and substr would throw.
    return text.size() >= suffix.size() && Str_EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// all_of is true for an empty range, hence the separate test.
bool Str_AllDigits(std::string_view text) { return !text.empty() && std::ranges::all_of(text, Str_IsDigit); }

std::string Str_Repeat(char c, int count) { return std::string(Size(count), c); }

std::string Str_PadRightChar(std::string_view text, char fill, int width) {
    return std::string(text).append(Shortfall(text, width), fill);
}

std::string Str_PadRight(std::string_view text, int width) { return Str_PadRightChar(text, ' ', width); }

std::string Str_PadLeftChar(std::string_view text, char fill, int width) {
    return std::string(Shortfall(text, width), fill).append(text);
}

std::string Str_PadLeft(std::string_view text, int width) { return Str_PadLeftChar(text, ' ', width); }

std::string Str_Center(std::string_view text, char fill, int width) {
    // The left side gets half the shortfall, rounded down, and the right side the rest: "ab" in
    // width 5 lacks 3, so 1 goes left and 2 go right.
    return Str_PadRightChar(std::string(Shortfall(text, width) / 2, fill).append(text), fill, width);
}

std::string Str_CenterBlank(std::string_view text, int width) { return Str_Center(text, ' ', width); }

// Cutting first and padding second gives the exact width for both longer and shorter texts.
std::string Str_FixWidth(std::string_view text, int width) { return Str_PadRight(text.substr(0, Size(width)), width); }

std::string Str_Left(std::string_view text, int count) { return std::string(text.substr(0, Size(count))); }

std::string Str_Right(std::string_view text, int count) {
    return std::string(text.substr(text.size() - std::min(Size(count), text.size())));
}

std::string Str_Copy(std::string_view text, int position, int count) {
    // Position 1 is offset 0. The start is limited to the text's length because substr throws
    // beyond it; at the length itself it returns an empty text.
    const std::size_t start = std::min(Size(std::max(position, 1) - 1), text.size());
    return std::string(text.substr(start, Size(count)));
}

std::string Str_DropRight(std::string_view text, int count) {
    // A count equal to the length empties the text, whereas a larger one leaves it alone.
    if (Size(count) <= text.size()) text.remove_suffix(Size(count));
    return std::string(text);
}

std::string Str_Trim(std::string_view text) { return Str_TrimRight(WithoutLeadingSpace(text)); }
std::string Str_TrimLeft(std::string_view text) { return std::string(WithoutLeadingSpace(text)); }

std::string Str_TrimRight(std::string_view text) {
    while (!text.empty() && Code(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

void Str_RemoveChars(std::string_view chars, std::string& text) {
    std::erase_if(text, [chars](char c) { return chars.find(c) != npos; });
}

void Str_Translate(const CharTable& table, std::string& text) {
    for (char& c : text) c = table[Code(c)];
}

std::string Str_ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // Str_Search finds no empty pattern, so an empty `from` returns the text unchanged. Otherwise
    // the loop would match at offset 0 for ever without moving on.
    while (const auto at = Str_Search(text, from)) {
        result.append(text.substr(0, *at)).append(to);
        text.remove_prefix(*at + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Str_Words(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> words;
    // TakeWord returns an empty word only when no other character than delimiters is left, which
    // makes it a sound end mark.
    for (auto word = TakeWord(text, delimiters); !word.empty(); word = TakeWord(text, delimiters)) {
        words.emplace_back(word);
    }
    return words;
}

int Str_WordCount(std::string_view text, std::string_view delimiters) {
    int count = 0;
    while (!TakeWord(text, delimiters).empty()) ++count;
    return count;
}

std::string Str_ExtractWord(int n, std::string_view text, std::string_view delimiters) {
    std::string_view word;
    for (; n > 0; --n) {
        word = TakeWord(text, delimiters);
        // Running out of words leaves `word` empty, so the result is not the last word found. With
        // `n` below 1 the loop does not run and the result is empty too.
        if (word.empty()) break;
    }
    return std::string(word);
}

std::vector<std::string> Str_Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    for (auto end = text.find(separator); end != npos; end = text.find(separator)) {
        fields.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator is a field even when it is empty, so n separators give n + 1
    // fields.
    fields.emplace_back(text);
    return fields;
}

std::string Str_Join(std::span<const std::string> parts, std::string_view separator) {
    std::string result;
    for (const std::string& part : parts) {
        // Compares addresses, not contents, so an empty first part still gets its separator: ""
        // and "a" join to ",a".
        if (&part != parts.data()) result += separator;
        result += part;
    }
    return result;
}

std::optional<std::size_t> Str_Search(std::string_view text, std::string_view pattern) {
    const std::size_t at = text.find(pattern);
    // find reports an empty pattern at offset 0, so it has to be ruled out here. Str_ReplaceAll
    // and Str_FillField rely on that.
    if (pattern.empty() || at == npos) return std::nullopt;
    return at;
}

std::optional<std::size_t> Str_SearchNoCase(std::string_view text, std::string_view pattern) {
    const auto* const found = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), SameLetter);
    // std::search also places an empty pattern at the start of the text.
    if (pattern.empty() || found == text.end()) return std::nullopt;
    return static_cast<std::size_t>(found - text.begin());
}

bool Str_Contains(std::string_view text, std::string_view pattern) { return Str_Search(text, pattern).has_value(); }

bool Str_ContainsNoCase(std::string_view text, std::string_view pattern) {
    return Str_SearchNoCase(text, pattern).has_value();
}

int Str_Pos(std::string_view part, std::string_view text) {
    const auto at = Str_Search(text, part);
    return at ? static_cast<int>(*at) + 1 : 0;
}

int Str_LastPos(std::string_view part, std::string_view text) {
    // rfind would give the length for an empty `part`, and the shift to 1-based positions would
    // then return one more than that.
    if (part.empty()) return static_cast<int>(text.size());
    const std::size_t at = text.rfind(part);
    return at == npos ? 0 : static_cast<int>(at) + 1;
}

bool Str_MatchMask(std::string_view mask, std::string_view text) {
    // The comparison with the whole text lets a mask with a star in the middle match itself
    // literally: "a*c" matches "A*C" but not "ABC".
    if (mask == "*" || Str_EqualNoCase(mask, text)) return true;
    const std::size_t star = mask.find('*');
    // "*" alone has been answered above, so the mask has at least 2 characters here and the
    // subtraction cannot wrap. "*X" leaves an empty part, which is found nowhere.
    if (star == 0) return Str_ContainsNoCase(text, mask.substr(1, mask.size() - 2));
    // Only the first star is looked at, and it must be the last character of the mask.
    return star != npos && star + 1 == mask.size() && Str_StartsWithNoCase(text, mask.substr(0, star));
}

void Str_NormalizeColon(std::string& line) {
    // A colon with a blank is preferred even to an earlier one with a tab: in "a:\tb:  c" the
    // second colon is treated.
    std::size_t colon = line.find(": ");
    if (colon == npos) colon = line.find(":\t");
    if (colon == npos) return;
    // When only white space follows, the last character is kept, so "Key:   " becomes "Key:  ".
    const std::size_t value = std::min(line.find_first_not_of(" \t", colon + 1), line.size() - 1);
    line.replace(colon + 1, value - (colon + 1), " ");
}

std::optional<std::string> Str_HeaderKey(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == npos) return std::nullopt;
    return Str_Upper(Str_Trim(line.substr(0, colon)));
}

std::optional<std::string> Str_HeaderValue(std::string_view line) {
    // Str_AfterColon returns the whole text when there is no colon, so that case is sorted out
    // beforehand.
    if (line.find(':') == npos) return std::nullopt;
    return Str_AfterColon(line);
}

std::string Str_AfterColon(std::string_view text) {
    const std::size_t colon = text.find(':');
    return Str_Trim(colon == npos ? text : text.substr(colon + 1));
}

HeaderField Str_SplitHeader(std::string_view line, bool upper) {
    std::string copy = upper ? Str_Upper(line) : std::string(line);
    Str_NormalizeColon(copy);
    // The fallback is the line as copied: "side " with `upper` gives "SIDE " twice, still with its
    // blank.
    return {Str_HeaderKey(copy).value_or(copy), Str_HeaderValue(copy).value_or(copy)};
}

std::string Str_AddRe(std::string_view subject) {
    const std::string prefix = Str_StartsWithNoCase(subject, "RE:") ? "" : "Re: ";
    // The cut comes after the prefix is added, so a subject of 255 characters loses its last 4 to
    // "Re: ".
    return (prefix + std::string(subject)).substr(0, kMaxText);
}

FieldFormat FieldFormat::Parse(std::string_view afterPlaceholder) {
    if (!afterPlaceholder.starts_with('!') && !afterPlaceholder.starts_with('$')) return {};
    // Takes up to 10 characters after the mark, digits or not, and ends at the first blank. They
    // all count in `length`, so they vanish from the text along with the mark; the blank stays.
    std::string_view digits = afterPlaceholder.substr(1, kMaxWidthDigits);
    digits = digits.substr(0, digits.find(' '));
    return {.length = 1 + digits.size(),
            .width = std::clamp<int>(Str_TextToLong(digits), 0, kMaxText),
            .padded = afterPlaceholder.front() == '!'};
}

std::string FieldFormat::Apply(std::string_view value) const {
    // Width 0 means "no limit"; passed on, it would cut the value to nothing.
    if (width == 0) return std::string(value);
    return padded ? Str_FixWidth(value, width) : Str_Left(value, width);
}

void Str_FillField(std::string_view placeholder, std::string_view value, std::string& text) {
    placeholder = placeholder.substr(0, kMaxFieldValue);
    const auto at = Str_Search(text, placeholder);
    if (!at) return;
    // Parse returns only numbers, so no view into `text` is left when the replacement changes it.
    const auto format = FieldFormat::Parse(std::string_view(text).substr(*at + placeholder.size()));
    // In "Line %N!8 ready" the format is 2 long, so 4 characters give way to "Modem" and 3 blanks.
    // The value is cut to 80 before Apply, which may still pad it further.
    text.replace(*at, placeholder.size() + format.length, format.Apply(value.substr(0, kMaxFieldValue)));
    // The minimum matters: resize would otherwise lengthen a short text with null characters.
    text.resize(std::min(text.size(), kMaxText));
}

std::string MsgStr_UpCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = Str_UpCaseChar(c);
    }
    return result;
}

std::string MsgStr_TrimChar(std::string_view text, char c) {
    const std::size_t first = text.find_first_not_of(c);
    // Past this test some other character exists, so find_last_not_of finds one as well: trimming
    // 'x' from "xxabx" gives first 2, last 3 and length 2.
    if (first == npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(c) + 1 - first));
}

}  // namespace vlm
