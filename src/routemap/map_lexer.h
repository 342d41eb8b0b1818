#pragma once

#include <string_view>

#include "routemap/messages.h"
#include "routemap/nodes.h"

namespace vlm::routemap {

inline constexpr Cost kDefaultCost = 4000;

struct Token {
    // A word at the start of a line is a Host, keywords too; anywhere else it is a Site.
    enum class Kind { Host, Site, FileName, Number, Net, Character, EndOfLine };
    Kind kind = Kind::EndOfLine;
    std::string_view text;
    Cost value = 0;
};

// Cuts one map into tokens, and counts its lines in `messages`.
class MapLexer {
public:
    enum class Mode { LineStart, Normal, InCost, FileName };

    MapLexer(std::string_view map, Messages& messages) : rest_(map), messages_(messages) {}

    // The end of the map counts as the end of a line.
    Token RtParse_Lex();
    bool atEnd() const { return rest_.empty(); }
    // Holds until it is set again or the line ends.
    void SetMode(Mode mode) { mode_ = mode; }

private:
    bool SkipToToken();
    std::string_view Take(std::size_t length);
    template <typename Predicate>
    std::string_view TakeWhile(Predicate belongs);
    bool TakeWord(std::string_view& word);
    Cost CostNamed(std::string_view name) const;

    std::string_view rest_;
    Messages& messages_;
    Mode mode_ = Mode::LineStart;
};

}  // namespace vlm::routemap
