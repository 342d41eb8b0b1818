/*
 * Turns the sysop's two vocabulary files into lookup tables. Names are put in capitals before they
 * become keys, so whoever looks one up must do the same. IDENT.DEF is read line by line as name,
 * type word and code; TOPIC.DAT is read section by section, each with a prefix line and then its
 * numbered names.
 */
#include "session/script/vocabulary.h"

#include <utility>

#include "foundation/io/text_file.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kMaxTopicPrefix = 20;
constexpr int kMaxFieldName = 64;

bool IsComment(std::string_view line) { return line.starts_with('#') || line.starts_with(';'); }

// Reads the lines "number,name" up to an empty one.
void ReadTopic(TextReader& file, const std::string& prefix, TopicTable& topics) {
    for (std::optional<std::string> line = file.ReadLine(); line && !line->empty(); line = file.ReadLine()) {
        Str_NormalizeColon(*line);
        const std::size_t comma = line->find(',');
        if (IsComment(*line) || comma == std::string::npos) continue;

        const std::int32_t number = Str_TextToLong(Str_Trim(line->substr(0, comma)));
        // The cut comes before the trim, so blanks after the comma count towards the 64
        // characters. A comma at the end of the line gives an empty name, and the key is then the
        // prefix alone.
        const std::string name = Str_Trim(line->substr(comma + 1, kMaxFieldName));
        // With the prefix "USER", the line "12,Name" binds USERNAME to 12. A name that comes twice
        // keeps its last number.
        if (std::in_range<std::uint16_t>(number)) topics[Str_Upper(prefix + name)] = static_cast<std::uint16_t>(number);
    }
}

}  // namespace

std::optional<IdentTable> Script_LoadIdentDef(std::string_view directory) {
    TextReader file = OpenTextFile(std::string(directory) + "IDENT.DEF");
    if (!file) return std::nullopt;

    IdentTable idents;
    while (const std::optional<std::string> line = file.ReadLine()) {
        const std::string entry = Str_Upper(Str_Trim(*line));
        if (entry.empty() || IsComment(*line)) continue;

        const std::int32_t code = Str_TextToLong(Str_ExtractWord(3, entry, ","));
        // Codes run from 0 to 65535, so 70000 is skipped.
        if (!std::in_range<StatementCode>(code)) continue;
        idents[Str_ExtractWord(1, entry, ",")] = {Script_TypeOfWord(Str_ExtractWord(2, entry, ",")),
                                                  static_cast<StatementCode>(code)};
    }
    // An emptied file names no statement, and every script would fail on its first word.
    if (idents.empty()) return std::nullopt;
    return idents;
}

std::optional<TopicTable> Script_LoadTopicDat(std::string_view directory) {
    TextReader file = OpenTextFile(std::string(directory) + "TOPIC.DAT");
    if (!file) return std::nullopt;

    std::optional<TopicTable> topics;
    while (SeekTextLine(file, "@NEWTOPIC")) {
        if (!topics) topics.emplace();
        // A heading on the last line has no prefix line; the prefix is then empty and no names
        // follow.
        ReadTopic(file, Str_Left(file.ReadLine().value_or(""), kMaxTopicPrefix), *topics);
    }
    return topics;
}

}  // namespace vlm
