/*
 * Splits record text into sections and their assignments, one line at a time. A heading opens a
 * section, and each later assignment joins the last one opened. Only the form is judged here:
 * unknown kinds, keys and field names pass through. Everything carries its "file:line" place, so
 * that later steps can name it in their errors too.
 */
#include "install/record_text.h"

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "install/install_error.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

Section ParseHeading(const std::string& line, const std::string& place) {
    if (!line.ends_with(']')) throw InstallError(place, "the heading lacks its ]");
    const std::string inside = Str_Trim(line.substr(1, line.size() - 2));
    // The text is trimmed, so the first word starts it and cutting off its length leaves the key.
    // "[User ANNA]" gives kind "user" and key "ANNA"; "[global]" gives an empty key.
    const std::string kind = Str_ExtractWord(1, inside);
    return {place, Str_Lower(kind), Str_Trim(inside.substr(kind.size()))};
}

int ParseIndex(const std::string& brackets, const std::string& place) {
    if (brackets == "[*]") return Assignment::kEveryIndex;
    const auto index = brackets.ends_with(']') ? Str_ParseLong(brackets.substr(1, brackets.size() - 2)) : std::nullopt;
    // Zero and negative numbers are refused, as 0 and -1 are the marks for no index and every
    // index.
    if (!index || *index < 1) throw InstallError(place, "an index is [*] or a number from 1 in brackets");
    return *index;
}

Assignment ParseAssignment(const std::string& line, const std::string& place) {
    // The first equals sign divides the line; later ones belong to the value.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) throw InstallError(place, "expected a [heading] or name = value");

    Assignment assignment{.place = place, .name = Str_Trim(line.substr(0, equals))};
    // Looks in the name alone, so brackets in a value stay text. "phones.number[2]" becomes the
    // name "phones.number" with index 2.
    if (const std::size_t bracket = assignment.name.find('['); bracket != std::string::npos) {
        assignment.index = ParseIndex(assignment.name.substr(bracket), place);
        assignment.name.erase(bracket);
    }
    const std::string value = Str_Trim(line.substr(equals + 1));
    // The length check keeps a single quote mark from counting as both the opening and the closing
    // one.
    const bool quoted = value.size() >= 2 && value.starts_with('"') && value.ends_with('"');
    assignment.value = quoted ? value.substr(1, value.size() - 2) : value;
    return assignment;
}

}  // namespace

std::vector<Section> RecordText_Parse(std::string_view fileName, std::string_view utf8) {
    std::vector<Section> sections;
    int number = 0;
    for (const std::string& source : Str_Split(utf8, '\n')) {
        // Counted before lines are skipped, so the number matches what an editor shows.
        const std::string place = std::string(fileName) + ":" + std::to_string(++number);
        const std::string trimmed = Str_Trim(source);
        if (trimmed.empty() || trimmed.starts_with('#')) continue;

        // Converted after comments are dropped, so a comment may hold characters outside code page
        // 437.
        const auto line = platform::Utf8ToCp437(trimmed);
        if (!line) throw InstallError(place, "a character is not in code page 437");
        if (line->starts_with('[')) {
            sections.push_back(ParseHeading(*line, place));
        } else if (sections.empty()) {
            throw InstallError(place, "expected a [heading] first");
        } else {
            sections.back().assignments.push_back(ParseAssignment(*line, place));
        }
    }
    return sections;
}

}  // namespace vlm
