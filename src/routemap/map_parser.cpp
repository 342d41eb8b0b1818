/*
 * Parses maps by recursive descent with one token of lookahead and changes the graph as items are
 * read, so what precedes an error in a line stays in force. Each map gets its own parser, while
 * the graph is shared. The lexer's mode is switched just after a token is consumed, while next_ is
 * empty; a token peeked earlier would have been cut by the old mode. A syntax error costs the rest
 * of its line, but nesting that is too deep ends all reading.
 */
#include "routemap/map_parser.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "routemap/map_lexer.h"

namespace vlm::routemap {
namespace {

using Kind = Token::Kind;
using Mode = MapLexer::Mode;

constexpr int kDeepestNesting = 10'000;
// After an error, this many tokens must fit before another is reported.
constexpr int kRecoveryTokens = 3;

struct ParseError {};
struct NestedTooDeeply {};

// A token is read only when it is needed, so that a warning names the line of its own statement.
class MapParser {
public:
    MapParser(std::string_view map, Graph& graph) : lexer_(map, graph.messages), graph_(graph) {}

    void ParseLines() {
        while (!lexer_.atEnd()) {
            try {
                if (Peek().kind != Kind::EndOfLine) Statement();
                Expect(Kind::EndOfLine);
            } catch (const ParseError&) {
                Recover();
            }
        }
    }

private:
    const Token& Peek() {
        if (!next_) next_ = lexer_.RtParse_Lex();
        return *next_;
    }
    Token Expect(Kind kind) {
        if (Peek().kind != kind) throw ParseError();
        if (recovering_ > 0) --recovering_;
        return *std::exchange(next_, std::nullopt);
    }
    bool Sees(char c) { return Peek().kind == Kind::Character && Peek().text[0] == c; }
    bool Accept(char c) { return Sees(c) && !Expect(Kind::Character).text.empty(); }
    void Expect(char c) {
        if (!Accept(c)) throw ParseError();
    }
    RtNode& Site() { return graph_.RtNode_Get(Expect(Kind::Site).text); }

    std::optional<Syntax> OptionalNet(bool hostSide) {
        if (Peek().kind != Kind::Net) return std::nullopt;
        return Syntax{Expect(Kind::Net).text[0], hostSide};
    }

    void Recover() {
        if (recovering_ == 0) graph_.messages.RtWarn("parse error");
        while (Peek().kind != Kind::EndOfLine) next_.reset();
        // The end of line taken next counts as the first of the three, so two more tokens must fit
        // before an error is reported again. It also puts the lexer back to LineStart, whatever
        // mode the error left.
        recovering_ = kRecoveryTokens;
        Expect(Kind::EndOfLine);
    }

    // Needs at least one item and allows a trailing comma, after which the line's end or a closing
    // brace ends the list.
    template <typename Item>
    void List(Item item) {
        do {
            item();
        } while (Accept(',') && Peek().kind != Kind::EndOfLine && !Sees('}'));
    }
    template <typename Item>
    void BracedList(Item item) {
        List(item);
        Expect('}');
    }

    void Statement() {
        if (Accept('=')) return Network(nullptr);
        const std::string_view name = Expect(Kind::Host).text;
        // A keyword counts only before a brace, so a host may be called dead.
        if (IsKeyword(name) && Accept('{')) return Declaration(name);
        RtNode& host = graph_.RtNode_Get(name);
        if (!Accept('=')) return List([&] { Link(host); });
        // A name after the equals sign means aliases, as in a = b, c; anything else must begin a
        // network, as in a = {b, c}(100).
        if (Peek().kind != Kind::Site) return Network(&host);
        List([&] { graph_.RtNode_Alias(host, Site()); });
    }

    static bool IsKeyword(std::string_view word) {
        return word == "private" || word == "dead" || word == "delete" || word == "file" || word == "adjust";
    }

    void Declaration(std::string_view keyword) {
        if (keyword == "file") return FileName();
        // Empty braces end the private names before the file does.
        if (keyword == "private" && Accept('}')) return graph_.table.RtNode_EndPrivates();
        BracedList([&] {
            if (keyword == "private") return static_cast<void>(graph_.table.RtNode_Private(Expect(Kind::Site).text));
            RtNode& node = Site();
            if (keyword == "adjust") return graph_.RtParse_Adjust(node, OptionalCost());
            RtNode* const other = OptionalNet(true) ? &Site() : nullptr;
            if (keyword == "dead") return graph_.RtLink_Dead(node, other);
            other != nullptr ? graph_.RtLink_Delete(node, other) : graph_.DeleteHost(node);
        });
    }

    void FileName() {
        lexer_.SetMode(Mode::FileName);
        const std::string_view name = Expect(Kind::FileName).text;
        // Set back before the brace is read, which in FileName mode would give an empty file name.
        lexer_.SetMode(Mode::Normal);
        Expect('}');
        graph_.messages.inputName = name;
        // The newline after this statement is still to be counted and brings the next line to 1.
        graph_.messages.line = 0;
    }

    void Link(RtNode& from) {
        auto syntax = OptionalNet(false);
        const bool terminal = Accept('<');
        RtNode& to = Site();
        if (terminal) {
            Expect('>');
            ++graph_.terminalCount;
        }
        // The operator may stand before the name or after it, and the flag records which; this
        // place is tried only if the first had none.
        if (!syntax) syntax = OptionalNet(true);
        RtLink& link = graph_.RtLink_Add(from, to, OptionalCost(), syntax.value_or(Syntax()));
        // Flags are added, not assigned, since RtLink_Add may have set terminal or returned an
        // older link.
        link.gateway |= to.isDomain();
        link.terminal |= terminal;
    }

    void Network(RtNode* net) {
        auto syntax = OptionalNet(false);
        std::vector<RtNode*> members;
        std::unordered_set<const RtNode*> listed;
        Expect('{');
        BracedList([&] {
            RtNode& member = Site();
            // The set drops repeats and the vector keeps the order: {a, b, a} gives a, b.
            if (listed.insert(&member).second) members.push_back(&member);
        });
        if (!syntax) syntax = OptionalNet(true);
        graph_.RtNet_Add(net, members, OptionalCost(), syntax.value_or(Syntax()));
    }

    Cost OptionalCost() {
        if (!Accept('(')) return kDefaultCost;
        lexer_.SetMode(Mode::InCost);
        const Cost cost = Sum(0);
        Expect(')');
        lexer_.SetMode(Mode::Normal);
        return cost;
    }

    // In HOURLY*2-5, Product makes 500 * 2 = 1000 and the loop here takes off 5, which leaves 995.
    Cost Sum(int depth) {
        Cost sum = Product(depth);
        while (Sees('+') || Sees('-')) {
            const std::int64_t sign = Expect(Kind::Character).text == "-" ? -1 : 1;
            sum = Saturated(sum + sign * Product(depth));
        }
        return sum;
    }

    Cost Product(int depth) {
        Cost product = Factor(depth);
        while (Sees('*') || Sees('/')) {
            const bool divide = Expect(Kind::Character).text == "/";
            const std::int64_t operand = Factor(depth);
            // The division is skipped and the product so far is kept: 300/0*2 gives 600.
            if (divide && operand == 0) {
                graph_.messages.RtWarn("zero divisor\n");
            } else {
                product = Saturated(divide ? product / operand : product * operand);
            }
        }
        return product;
    }

    Cost Factor(int depth) {
        if (depth >= kDeepestNesting) throw NestedTooDeeply();
        // The minus covers the whole product after it, so -2*3 is -(2*3) = -6. Each minus or
        // bracket goes one level deeper, and the limit above bounds the call stack.
        if (Accept('-')) return Saturated(-std::int64_t{Product(depth + 1)});
        if (!Accept('(')) return Expect(Kind::Number).value;
        const Cost inner = Sum(depth + 1);
        Expect(')');
        return inner;
    }

    MapLexer lexer_;
    Graph& graph_;
    std::optional<Token> next_;
    int recovering_ = 0;
};

std::optional<std::string> ReadAll(std::FILE* file) {
    std::string text;
    std::array<char, 65536> block{};
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), file)) text.append(block.data(), count);
    // A count of 0 means the end or a failure; after a failure the part already read is discarded.
    if (std::ferror(file) != 0) return std::nullopt;
    return text;
}

// False when reading must end.
bool RtParse_NextFile(const std::string& name, std::FILE* file, Graph& graph) {
    const auto map = file != nullptr ? ReadAll(file) : std::nullopt;
    if (!map) {
        graph.messages.CannotOpen(name);
        // An unreadable file is reported and passed over, and the next one is still read.
        return true;
    }
    graph.messages.inputName = name;
    graph.messages.line = 1;
    return ParseMap(*map, graph);
}

}  // namespace

bool ParseMap(std::string_view map, Graph& graph) {
    bool goOn = true;
    try {
        MapParser(map, graph).ParseLines();
    } catch (const NestedTooDeeply&) {
        graph.messages.RtWarn("parser stack overflow");
        goOn = false;
    }
    // Runs after an overflow too, so the private hosts reach the slots and their names mean the
    // public ones again.
    graph.table.RtNode_EndPrivates();
    return goOn;
}

void RtParse_Parse(Graph& graph) {
    if (graph.options.mapFiles.empty()) RtParse_NextFile("[stdin]", stdin, graph);
    for (const std::string& name : graph.options.mapFiles) {
        // A failed open gives a null pointer, for which fclose is not called; RtParse_NextFile
        // reports it.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), std::fclose);
        if (!RtParse_NextFile(name, file.get(), graph)) return;
    }
}

}  // namespace vlm::routemap
