#include "foundation/startup/command_line.h"

#include <utility>

#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr char kMoreMemory = '+';

bool SeparatesWords(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

CommandLine::CommandLine(std::string_view pattern) { AppendTemplate(pattern); }

CommandLine& CommandLine::Fill(std::string_view placeholder, std::string_view value) {
    return Replace(placeholder, value, true);
}

CommandLine& CommandLine::FillTemplate(std::string_view placeholder, std::string_view pattern) {
    return Replace(placeholder, pattern, false);
}

CommandLine& CommandLine::AppendTemplate(std::string_view pattern) {
    if (pattern.empty()) return *this;
    if (pieces_.empty() || pieces_.back().isValue) pieces_.emplace_back();
    pieces_.back().text += pattern;
    return *this;
}

CommandLine& CommandLine::AppendArgument(std::string_view value) {
    if (value.empty()) return *this;
    AppendTemplate(" ");
    pieces_.push_back({std::string(value), true});
    return *this;
}

CommandLine& CommandLine::PrefixDirectory(std::string_view directory) {
    if (directory.empty()) return *this;
    if (!pieces_.empty() && !pieces_.front().isValue) {
        std::string& start = pieces_.front().text;
        start = Str_TrimLeft(start);
        if (start.starts_with(kMoreMemory)) start.erase(0, 1);
    }
    pieces_.insert(pieces_.begin(), {std::string(directory), true});
    return *this;
}

bool CommandLine::Has(std::string_view marker) const { return Find(marker).has_value(); }

bool CommandLine::Take(std::string_view marker) {
    const auto place = Find(marker);
    if (place) pieces_[place->piece].text.erase(place->offset, marker.size());
    return place.has_value();
}

std::optional<std::string> CommandLine::WordAfter(std::string_view marker) const {
    const auto place = Find(marker);
    if (!place) return std::nullopt;
    std::string rest = pieces_[place->piece].text.substr(place->offset + marker.size());
    for (std::size_t i = place->piece + 1; i < pieces_.size(); ++i) rest += pieces_[i].text;
    return rest.substr(0, rest.find(' '));
}

std::vector<std::string> CommandLine::Words() const {
    std::vector<std::string> words;
    std::string word;
    const auto endWord = [&] {
        if (!word.empty()) words.push_back(std::exchange(word, {}));
    };
    for (const Piece& piece : pieces_) {
        if (piece.isValue) {
            word += piece.text;
            continue;
        }
        for (const char c : piece.text) {
            if (SeparatesWords(c)) {
                endWord();
            } else if (c != kMoreMemory || !words.empty() || !word.empty()) {
                word += c;
            }
        }
    }
    endWord();
    return words;
}

std::string CommandLine::Text() const {
    std::string text;
    for (const Piece& piece : pieces_) text += piece.text;
    return text;
}

std::optional<CommandLine::Place> CommandLine::Find(std::string_view marker) const {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].isValue) continue;
        if (const auto offset = Str_Search(pieces_[i].text, marker)) return Place{i, *offset};
    }
    return std::nullopt;
}

CommandLine& CommandLine::Replace(std::string_view placeholder, std::string_view text, bool isValue) {
    const auto place = Find(placeholder);
    if (!place) return *this;
    const auto piece = pieces_.begin() + static_cast<std::ptrdiff_t>(place->piece);
    std::string rest = piece->text.substr(place->offset + placeholder.size());
    const auto format = FieldFormat::Parse(rest);
    rest.erase(0, format.length);
    piece->text.resize(place->offset);
    if (isValue) {
        pieces_.insert(piece + 1, {{format.Apply(text), true}, {std::move(rest), false}});
    } else {
        piece->text += format.Apply(text) + rest;
    }
    return *this;
}

}  // namespace vlm
