/*
 * Compiles lines of a number and a quoted text into two lists, which are encoded as resource files
 * on request. Add cuts a source into lines; AddLine checks one, converts it to code page 437 and
 * files it by its number. The lists and the places of definition last as long as the object, so a
 * number must be unique across the sources added to it. Add stops at the first fault but keeps the
 * lines taken in before it.
 */
#include "foundation/lang/text_compiler.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

constexpr int kFirstSystemText = 30000;

// Takes what follows a backslash off the front of `rest`.
std::optional<char> TakeEscape(std::string_view& rest) {
    // A letter stands for the character at the same index in kMeanings, so both strings must keep
    // the same order: 'n' is at 3, and so is the line feed.
    constexpr std::string_view kLetters = "\"\\rnte";
    constexpr std::string_view kMeanings = "\"\\\r\n\t\x1B";
    // An x with fewer than two characters behind it falls through to the letter table, which has
    // no x, and is refused.
    if (rest.starts_with('x') && rest.size() >= 3) {
        const std::string_view digits = rest.substr(1, 2);
        rest.remove_prefix(3);
        std::uint8_t byte = 0;
        // Both digits must be used up: in \x4G the parser stops at the G, and the escape is
        // refused.
        if (std::from_chars(digits.begin(), digits.end(), byte, 16).ptr != digits.end()) return std::nullopt;
        return static_cast<char>(byte);
    }
    const auto letter = rest.empty() ? std::string_view::npos : kLetters.find(rest.front());
    if (letter == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(1);
    return kMeanings[letter];
}

// Nothing if it holds an unknown escape or a bare quote.
std::optional<std::string> Unescape(std::string_view rest) {
    std::string text;
    while (!rest.empty()) {
        const char c = rest.front();
        rest.remove_prefix(1);
        const std::optional<char> meant = c == '\\' ? TakeEscape(rest) : c;
        if (!meant || c == '"') return std::nullopt;
        text += *meant;
    }
    return text;
}

}  // namespace

std::optional<std::string> TextCompiler::Add(std::string_view fileName, std::string_view source) {
    int lineNumber = 0;
    for (const std::string& rawLine : Str_Split(source, '\n')) {
        // Blank lines and comments are counted too, so that the place agrees with an editor's line
        // number.
        const std::string place = std::string(fileName) + ":" + std::to_string(++lineNumber);
        const std::string line = Str_Trim(rawLine);
        if (line.empty() || line.starts_with('#')) continue;
        if (const auto fault = AddLine(line, place)) return place + ": " + *fault;
    }
    return std::nullopt;
}

std::optional<std::string> TextCompiler::AddLine(std::string_view line, const std::string& place) {
    const auto quote = line.find('"');
    // This also catches a line without any quote, since npos is above every size, and one whose
    // only quote is its last character.
    if (quote >= line.size() - 1 || !line.ends_with('"')) return "expected a number and a text in double quotes";
    const auto number = Str_ParseLong(Str_Trim(line.substr(0, quote)));
    if (!number || *number < 1 || *number > kMaxTextNumber) return "expected a number from 1 to 65535";

    // Converted before the escapes are resolved, so that a byte written as \x81 reaches the text
    // unchanged instead of being taken for broken UTF-8.
    const auto escaped = platform::Utf8ToCp437(line.substr(quote + 1, line.size() - quote - 2));
    if (!escaped) return "the text holds a character that code page 437 lacks";
    const auto text = Unescape(*escaped);
    if (!text) return "the text holds an unknown escape or a bare quote";
    // The length is that of the resolved text: \x41 counts as one character, not four.
    if (text->empty() || text->size() > kMaxTextLength) return "the text is empty or too long";
    const bool isSystemText = *number >= kFirstSystemText;
    if (isSystemText && Str_ContainsNoCase(*text, "%S")) return "a system text cannot hold a placeholder";

    const auto id = static_cast<TextId>(*number);
    // One map serves both lists and outlives a single Add, so a duplicate in another source is
    // found too, and the message can name the first place.
    const auto [first, isNew] = places_.emplace(id, place);
    if (!isNew) return "text " + std::to_string(*number) + " is already defined at " + first->second;
    (isSystemText ? systemTexts_ : callerTexts_).emplace(id, *text);
    return std::nullopt;
}

std::string TextCompiler::SystemFile() const { return Resource_Encode(systemTexts_); }

std::string TextCompiler::CallerFile() const { return Resource_Encode(callerTexts_); }

}  // namespace vlm
