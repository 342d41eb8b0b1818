/*
 * Decides for each character typed into a field whether it is taken, and when the field is left
 * whether the whole text will do. The rules of a validator are read from a text file into the
 * terminal's FieldRules, where the two installed functions look them up at each call. Loading only
 * fills in the rules: they take effect through Inp_UseValidator, which may come before or after
 * the loading, and Inp_UsePlainFilter detaches them without unloading them.
 */
#include "comm/terminal/validators.h"

#include <algorithm>
#include <array>

#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::string_view kFileNameChars =
    "\x8E\x99\x9A\xE1"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890$%-@{}~!#()&_.";
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

struct CharListKey {
    std::string_view key;
    std::string InputValidator::*list;
    int maxLength;
};

constexpr std::array<CharListKey, 6> kCharListKeys{{
    {"CharsSingle", &InputValidator::charsSingle, 80},
    {"CharsMust", &InputValidator::charsMust, 80},
    {"CharsNotAllow", &InputValidator::charsNotAllow, 80},
    {"CharsAllow", &InputValidator::charsAllow, 128},
    {"Char2Nd", &InputValidator::char2Nd, 80},
    {"StartChar", &InputValidator::startChar, 80},
}};

bool Holds(std::string_view list, char c) { return list.find(c) != std::string_view::npos; }

// An empty list lets everything through here. Lists that forbid are therefore asked through Holds,
// where an empty one forbids nothing.
bool Permits(std::string_view list, char c) { return list.empty() || Holds(list, c); }

// The clamp comes before the cast, since a negative number would otherwise turn into a huge size.
std::size_t LengthOf(std::string_view value) {
    return static_cast<std::size_t>(std::clamp(Str_TextToLong(value), 0, static_cast<std::int32_t>(kMaxText)));
}

void ApplySetting(InputValidator& rules, std::string_view key, const std::string& value) {
    for (const CharListKey& known : kCharListKeys) {
        if (Str_EqualNoCase(key, known.key)) rules.*known.list = Str_Left(value, known.maxLength);
    }
    if (Str_EqualNoCase(key, "MinLen")) rules.minLen = LengthOf(value);
    if (Str_EqualNoCase(key, "MaxLen")) rules.maxLen = LengthOf(value);
    if (Str_EqualNoCase(key, "NotAllowed")) rules.notAllowed.insert(value);
}

}  // namespace

bool Inp_PrintableFilter(std::string_view /*text*/, char c, int /*position*/) {
    return Term_IsPrintable(static_cast<KeyCode>(c));
}

bool Inp_DigitFilter(std::string_view /*text*/, char c, int /*position*/) { return Str_IsDigit(c); }

// A point needs one to eight characters before it, so it may take the positions 2 to 9. For other
// characters the text so far is measured: "README.TX" has 9 characters and its point at index 6,
// so the limit is 6 + 1 + 3 = 10 and one more fits.
bool Inp_FileNameFilter(std::string_view text, char c, int position) {
    if (!Holds(kFileNameChars, c)) return false;
    const std::size_t point = text.find('.');
    const bool hasPoint = point != std::string_view::npos;
    if (c == '.') return !hasPoint && position > 1 && position <= static_cast<int>(kBaseLength) + 1;
    return text.size() < (hasPoint ? point + 1 + kExtensionLength : kBaseLength);
}

bool Inp_AcceptAll(std::string_view /*text*/) { return true; }

bool Inp_ValidatorFilter(const InputValidator& rules, std::string_view text, char c, int position) {
    if (c < ' ' || c > '~' || Holds(rules.charsNotAllow, c) || !Permits(rules.charsAllow, c)) return false;
    if (position == 1) return Permits(rules.startChar, c);
    // With '-' in charsSingle and "A-" in the field, another '-' for position 3 is compared with
    // the character at position 2 and refused.
    if (Holds(rules.charsSingle, c) && Holds(Str_Copy(text, position - 1, 1), c)) return false;
    return position != 2 || Permits(rules.char2Nd, c);
}

// An empty text passes whatever minLen and charsMust demand, so a validator alone does not make a
// field compulsory.
bool Inp_ValidatorCheck(const InputValidator& rules, std::string_view text) {
    if (text.empty()) return true;
    if (text.size() < rules.minLen || text.size() > rules.maxLen) return false;
    if (!rules.charsMust.empty() && text.find_first_of(rules.charsMust) == std::string_view::npos) return false;
    return std::ranges::none_of(rules.notAllowed, [&](const std::string& mask) { return Str_MatchMask(mask, text); });
}

bool Inp_LoadValidator(Terminal& terminal, const std::string& path) {
    // Comes first, so that the old rules do not outlive a failed load.
    Inp_FreeValidator(terminal);
    if (!Dos_FileExists(path)) return false;
    TextReader file = OpenTextFile(path);
    if (!file || !SeekTextLine(file, "@INPUTVALIDATOR")) return false;

    InputValidator& rules = terminal.fieldRules().validator.emplace();
    while (const auto line = ReadTextLine(file)) {
        if (const auto key = Str_HeaderKey(*line)) ApplySetting(rules, *key, Str_AfterColon(*line));
    }
    return true;
}

void Inp_FreeValidator(Terminal& terminal) { terminal.fieldRules().validator.reset(); }

void Inp_UseValidator(Terminal& terminal) {
    FieldRules& rules = terminal.fieldRules();
    // Captures a reference to the optional, not a copy of the rules: a validator loaded or freed
    // later counts at the next key. The terminal's FieldRules must therefore stay in place as long
    // as the function is in use.
    rules.filter = [&validator = rules.validator](std::string_view text, char c, int position) {
        return validator ? Inp_ValidatorFilter(*validator, text, c, position) : Inp_PrintableFilter(text, c, position);
    };
    rules.finalCheck = [&validator = rules.validator](std::string_view text) {
        return !validator || Inp_ValidatorCheck(*validator, text);
    };
}

void Inp_UsePlainFilter(Terminal& terminal) {
    terminal.fieldRules().filter = Inp_PrintableFilter;
    terminal.fieldRules().finalCheck = Inp_AcceptAll;
}

}  // namespace vlm
