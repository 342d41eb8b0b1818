/*
 * Consumes the map from the front and makes one token per call. The text of a token is a view into
 * the map, which must outlive it. How a word is classed depends on the mode: the parser sets it
 * for costs and file names, and each end of line puts it back to LineStart.
 */
#include "routemap/map_lexer.h"

#include <array>
#include <utility>

namespace vlm::routemap {
namespace {

constexpr std::array<std::pair<std::string_view, Cost>, 15> kCostNames{{
    {"DIRECT", 200},
    {"DEMAND", 300},
    {"DAILY", 5000},
    {"HOURLY", 500},
    {"DEDICATED", 100},
    {"EVENING", 2000},
    {"LOCAL", 25},
    {"LOW", 5},
    {"DEAD", 1'000'000},
    {"POLLED", 5000},
    {"WEEKLY", 30000},
    {"HIGH", -5},
    {"FAST", -80},
    {"ARPA", 100},
    {"DIALED", 300},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool BeginsWord(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view MapLexer::Take(std::size_t length) {
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(taken.size());
    return taken;
}

template <typename Predicate>
std::string_view MapLexer::TakeWhile(Predicate belongs) {
    return Take(static_cast<std::size_t>(std::ranges::find_if_not(rest_, belongs) - rest_.begin()));
}

// False at the end of a line that the next one does not continue.
bool MapLexer::SkipToToken() {
    // A comment is dropped up to its newline, which then ends the line as usual. The statement
    // goes on if the next line begins with a blank, and the line counter moves with each newline
    // taken.
    for (;;) {
        TakeWhile([](char c) { return IsBlank(c) || c == '\r'; });
        if (rest_.starts_with('#')) Take(rest_.find('\n'));
        if (!rest_.starts_with('\n')) return !rest_.empty();
        Take(1);
        ++messages_.line;
        if (rest_.empty() || !IsBlank(rest_[0])) return false;
    }
}

// Where there is no word, `word` is the single character that stood there.
bool MapLexer::TakeWord(std::string_view& word) {
    if (BeginsWord(rest_[0])) {
        // A minus ends a word inside a cost: HOURLY-5 is cut into 500, a minus and 5, while
        // elsewhere a-b is one name.
        word = TakeWhile([&](char c) { return BeginsWord(c) || c == '_' || (c == '-' && mode_ != Mode::InCost); });
        return true;
    }
    word = Take(1);
    if (word != "\"") return false;
    // An unclosed quote is dropped up to the newline, which stays to end the line; word is still
    // the quote character, which fits no statement.
    const std::string_view quoted = Take(rest_.find_first_of("\"\n"));
    if (!rest_.starts_with('"')) {
        messages_.RtWarn(rest_.empty() ? "EOF in quoted string\n" : "newline in quoted string\n");
        return false;
    }
    Take(1);
    word = quoted;
    return true;
}

Cost MapLexer::CostNamed(std::string_view name) const {
    for (const auto& [known, cost] : kCostNames) {
        if (known == name) return cost;
    }
    messages_.RtWarn("unknown cost (" + std::string(name) + "), using default");
    return kDefaultCost;
}

Token MapLexer::RtParse_Lex() {
    using enum Token::Kind;
    if (!SkipToToken()) {
        mode_ = Mode::LineStart;
        return {EndOfLine};
    }
    if (mode_ == Mode::FileName) return {FileName, TakeWhile([](char c) { return c > ' ' && c <= '~' && c != '}'; })};
    if (mode_ == Mode::InCost && IsDigit(rest_[0])) {
        Cost value = 0;
        // Narrowed after each digit, so the 64-bit step has room however long the number is.
        for (const char digit : TakeWhile(IsDigit)) value = Saturated(std::int64_t{value} * 10 + (digit - '0'));
        return {Number, {}, value};
    }
    std::string_view word;
    const bool isWord = TakeWord(word);
    if (mode_ == Mode::InCost) return isWord ? Token{Number, word, CostNamed(word)} : Token{Character, word};
    // The first token of a line ends LineStart even when it is no word: in = {a} the a is a Site.
    const bool atLineStart = std::exchange(mode_, Mode::Normal) == Mode::LineStart;
    if (isWord) return {atLineStart ? Host : Site, word};
    return {word.find_first_of("!:@%") == 0 ? Net : Character, word};
}

}  // namespace vlm::routemap
