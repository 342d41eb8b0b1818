// Text of code page 437: case, padding, words, searching and header lines. Nothing here knows a locale.
// Numbers as text are in numbers.h.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

// The longest text that a record field or a script value holds. Only the functions that say so cut to it.
inline constexpr std::size_t kMaxText = 255;

using CharTable = std::array<char, 256>;

// The case tables fix the order of stored indexes. Accented letters without a capital fold to the plain capital.
[[nodiscard]] char Str_UpCaseChar(char c);
[[nodiscard]] char Str_LowCaseChar(char c);
[[nodiscard]] std::string Str_Upper(std::string_view text);
[[nodiscard]] std::string Str_Lower(std::string_view text);

// Below, at or above 0, by unsigned upper-cased bytes; a prefix sorts first.
[[nodiscard]] int Str_CompareNoCase(std::string_view left, std::string_view right);
[[nodiscard]] bool Str_EqualNoCase(std::string_view left, std::string_view right);
[[nodiscard]] bool Str_StartsWithNoCase(std::string_view text, std::string_view prefix);
[[nodiscard]] bool Str_EndsWithNoCase(std::string_view text, std::string_view suffix);

[[nodiscard]] constexpr bool Str_IsDigit(char c) { return c >= '0' && c <= '9'; }
// One or more digits and nothing else.
[[nodiscard]] bool Str_AllDigits(std::string_view text);

// A negative count or width is 0 in all of these. Padding and centring leave a longer text as it is.
[[nodiscard]] std::string Str_Repeat(char c, int count);
[[nodiscard]] std::string Str_PadRightChar(std::string_view text, char fill, int width);
[[nodiscard]] std::string Str_PadRight(std::string_view text, int width);
[[nodiscard]] std::string Str_PadLeftChar(std::string_view text, char fill, int width);
[[nodiscard]] std::string Str_PadLeft(std::string_view text, int width);
[[nodiscard]] std::string Str_Center(std::string_view text, char fill, int width);
[[nodiscard]] std::string Str_CenterBlank(std::string_view text, int width);
// Padded with blanks or cut to exactly `width` characters.
[[nodiscard]] std::string Str_FixWidth(std::string_view text, int width);
// The first or last `count` characters, or all there are.
[[nodiscard]] std::string Str_Left(std::string_view text, int count);
[[nodiscard]] std::string Str_Right(std::string_view text, int count);
// Up to `count` characters from the 1-based `position` (below 1 counts as 1); empty beyond the end.
[[nodiscard]] std::string Str_Copy(std::string_view text, int position, int count);
// Without its last `count` characters; unchanged when it has fewer.
[[nodiscard]] std::string Str_DropRight(std::string_view text, int count);

// Trimming removes the codes 0 to 32.
[[nodiscard]] std::string Str_Trim(std::string_view text);
[[nodiscard]] std::string Str_TrimLeft(std::string_view text);
[[nodiscard]] std::string Str_TrimRight(std::string_view text);

void Str_RemoveChars(std::string_view chars, std::string& text);
void Str_Translate(const CharTable& table, std::string& text);
// Every occurrence, in one pass: what was inserted is not searched again.
[[nodiscard]] std::string Str_ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// A word is a run of characters that are not among `delimiters`.
[[nodiscard]] std::vector<std::string> Str_Words(std::string_view text, std::string_view delimiters = " ");
[[nodiscard]] int Str_WordCount(std::string_view text, std::string_view delimiters = " ");
// Word `n`, from 1; empty when there are fewer.
[[nodiscard]] std::string Str_ExtractWord(int n, std::string_view text, std::string_view delimiters = " ");
// The fields between separators, empty ones included; at least one.
[[nodiscard]] std::vector<std::string> Str_Split(std::string_view text, char separator);
[[nodiscard]] std::string Str_Join(std::span<const std::string> parts, std::string_view separator);

// The 0-based offset of the first occurrence. An empty pattern is found nowhere.
[[nodiscard]] std::optional<std::size_t> Str_Search(std::string_view text, std::string_view pattern);
[[nodiscard]] std::optional<std::size_t> Str_SearchNoCase(std::string_view text, std::string_view pattern);
[[nodiscard]] bool Str_Contains(std::string_view text, std::string_view pattern);
[[nodiscard]] bool Str_ContainsNoCase(std::string_view text, std::string_view pattern);
// The 1-based position of the first or last occurrence, 0 when absent. An empty `part` has no first position, and
// its last is the text's length.
[[nodiscard]] int Str_Pos(std::string_view part, std::string_view text);
[[nodiscard]] int Str_LastPos(std::string_view part, std::string_view text);

// Ignoring case: "*", the text itself, "PREFIX*" or "*PART*". A mask that starts with "*" loses its last character
// whatever it is, so "*.TXT" means "contains .TX". This is no file mask.
[[nodiscard]] bool Str_MatchMask(std::string_view mask, std::string_view text);

// Leaves one blank after the first colon that is followed by white space.
void Str_NormalizeColon(std::string& line);
// The trimmed text before (upper-cased) or after the first colon; nothing when the line has none.
[[nodiscard]] std::optional<std::string> Str_HeaderKey(std::string_view line);
[[nodiscard]] std::optional<std::string> Str_HeaderValue(std::string_view line);
// The trimmed text after the first colon, or the whole text trimmed.
[[nodiscard]] std::string Str_AfterColon(std::string_view text);

struct HeaderField {
    std::string key;
    std::string value;
};

// Splits "Key: value"; `upper` upper-cases the value too. A line without a colon is both key and value.
[[nodiscard]] HeaderField Str_SplitHeader(std::string_view line, bool upper = false);

// The subject of a reply, at most kMaxText characters.
[[nodiscard]] std::string Str_AddRe(std::string_view subject);

// The width that may follow a placeholder: "!8" pads or cuts the value to 8 characters, "$8" only cuts it.
struct FieldFormat {
    std::size_t length = 0;  // characters that the format takes up in the text
    int width = 0;           // 0: as wide as the value
    bool padded = false;

    [[nodiscard]] static FieldFormat Parse(std::string_view afterPlaceholder);
    [[nodiscard]] std::string Apply(std::string_view value) const;
};

// Replaces the first `placeholder` and its FieldFormat by the value (at most 80 characters of it); the text stays
// within kMaxText. For texts that are shown: command lines are filled by the runner of external programs.
void Str_FillField(std::string_view placeholder, std::string_view value, std::string& text);

// The message bases' helpers. Their upper case knows "a" to "z" only.
[[nodiscard]] std::string MsgStr_UpCase(std::string_view text);
[[nodiscard]] std::string MsgStr_TrimChar(std::string_view text, char c);

}  // namespace vlm
