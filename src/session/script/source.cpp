#include "session/script/source.h"

#include <algorithm>
#include <utility>

#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/util/strings.h"
#include "session/script/errors.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxNumber = 20;
constexpr std::size_t kMaxString = 253;

constexpr bool IsBlank(char ch) { return ch == ' ' || ch == '\r' || (ch >= '\a' && ch <= '\n'); }
constexpr bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
constexpr bool IsNameChar(char ch) {
    return IsLetter(ch) || Str_IsDigit(ch) || ch == '_' || ch == '$' || ch == '.' || ch == '%';
}

bool Accept(ScriptSource& source, char wanted) { return source.PeekChar() == wanted && source.GetChar(); }

ScannedToken TokenFrom(const ScriptSource& source, std::size_t start, ScriptToken kind) {
    return {kind, std::string(source.text().substr(start, source.position() - start))};
}

// An error in a token is shown at its first character.
void TokenError(ScriptSource& source, std::size_t start, TextId text) { Script_SourceError(source, start + 1, text); }

ScannedToken ScanString(ScriptSource& source, std::size_t start, char quote) {
    const std::size_t first = source.position();
    while (const std::optional<char> ch = source.GetChar()) {
        const std::size_t length = source.position() - first;
        if (*ch == quote) return {ScriptToken::String, std::string(source.text().substr(first, length - 1))};
        if (*ch == '\r') Accept(source, '\n');
        if (*ch == '\r' || *ch == '\n') break;
        if (length > kMaxString) {
            TokenError(source, start, script_error::kStringTooLong);
            return {ScriptToken::String, {}};
        }
    }
    TokenError(source, start, script_error::kStringNotClosed);
    return {ScriptToken::String, {}};
}

ScannedToken ScanNumber(ScriptSource& source, std::size_t start) {
    const bool withColons = source.mode() == ScriptMode::Parameters;
    while (Str_IsDigit(source.PeekChar()) || (withColons && source.PeekChar() == ':')) source.GetChar();
    if (source.position() - start > kMaxNumber) TokenError(source, start, script_error::kNumberTooLong);
    return TokenFrom(source, start, ScriptToken::Number);
}

ScriptToken KeywordOrName(std::string_view name) {
    if (name == "TRUE" || name == "FALSE") return ScriptToken::Bool;
    if (name == "NOT") return ScriptToken::Not;
    if (name == "OR") return ScriptToken::Or;
    if (name == "AND") return ScriptToken::And;
    if (name == "MOD") return ScriptToken::Mod;
    return ScriptToken::Name;
}

ScannedToken ScanScriptName(ScriptSource& source, std::size_t start) {
    while (IsNameChar(source.PeekChar())) source.GetChar();
    if (source.position() - start > kMaxName) TokenError(source, start, script_error::kNameTooLong);
    if (Accept(source, '(') || Accept(source, '[')) return TokenFrom(source, start, ScriptToken::Name);

    ScannedToken token = TokenFrom(source, start, ScriptToken::Name);
    std::string upper = Str_Upper(token.text);
    token.kind = KeywordOrName(upper);
    const bool keepsCase = token.kind == ScriptToken::Name && (source.PeekChar() == ']' || source.PeekChar() == '\0');
    if (!keepsCase) token.text = std::move(upper);
    return token;
}

ScannedToken ScanParameterName(ScriptSource& source, std::size_t start) {
    for (char ch = source.PeekChar(); ch >= '!' && ch <= '|' && ch != ','; ch = source.PeekChar()) {
        source.GetChar();
        if (ch == ':') return TokenFrom(source, start, ScriptToken::Name);
    }
    return {ScriptToken::Name, Str_Upper(TokenFrom(source, start, ScriptToken::Name).text)};
}

// None when no operator begins with the character.
ScriptToken ScanOperator(ScriptSource& source, char first) {
    using enum ScriptToken;
    switch (first) {
        case '#':
            return Hash;
        case '$':
            return Dollar;
        case '%':
            return Percent;
        case '&':
            return Ampersand;
        case ',':
            return Comma;
        case '=':
            return Equal;
        case '{':
            return LeftBrace;
        case '[':
            return LeftBracket;
        case '(':
            return LeftParen;
        case '-':
            return Minus;
        case '+':
            return Plus;
        case '}':
            return RightBrace;
        case ')':
            return RightParen;
        case ']':
            return RightBracket;
        case ';':
            return Semicolon;
        case '/':
            return Slash;
        case '~':
            return Tilde;
        case '^':
            return Caret;
        case ':':
            return Accept(source, '=') ? Assign : Colon;
        case '.':
            return Accept(source, '.') ? DotDot : Dot;
        case '>':
            return Accept(source, '=') ? GreaterEqual : Greater;
        case '<':
            return Accept(source, '=') ? LessEqual : Accept(source, '>') ? NotEqual : Less;
        case '*':
            return Accept(source, ')') ? CommentEnd : Star;
        default:
            return None;
    }
}

// Reads the first character of the next token; comments count as white space.
std::optional<char> SkipToToken(ScriptSource& source) {
    source.Mark();
    while (const std::optional<char> ch = source.GetChar()) {
        if (IsBlank(*ch)) continue;
        const std::size_t start = source.position() - 1;
        if (*ch != '(' || !Accept(source, '*')) return ch;
        if (!source.SkipComment()) TokenError(source, start, script_error::kCommentNotClosed);
        source.Mark();
    }
    return std::nullopt;
}

ScannedToken Scan(ScriptSource& source) {
    const std::optional<char> first = SkipToToken(source);
    if (!first) return {ScriptToken::End, {}};
    const std::size_t start = source.position() - 1;

    if (Str_IsDigit(*first)) return ScanNumber(source, start);
    if (*first == '"' || *first == '\'') return ScanString(source, start, *first);
    if (!IsLetter(*first) && *first != '_' && *first != '!') {
        const ScriptToken kind = ScanOperator(source, *first);
        if (kind == ScriptToken::CommentEnd) {
            Script_SourceError(source, source.position(), script_error::kStrayCommentEnd);
        }
        if (kind != ScriptToken::None) return TokenFrom(source, start, kind);
        TokenError(source, start, script_error::kCharacterNotAllowed);
    }
    return source.mode() == ScriptMode::Script ? ScanScriptName(source, start) : ScanParameterName(source, start);
}

}  // namespace

void ScriptSource::SetText(std::string text) {
    text_ = std::move(text);
    position_ = mark_ = 0;
}

bool ScriptSource::SkipComment() {
    int level = 1;
    while (const std::optional<char> ch = GetChar()) {
        if (*ch == '(' && Accept(*this, '*')) ++level;
        if (*ch == '*' && Accept(*this, ')') && --level == 0) return true;
    }
    return false;
}

ScannedToken Script_NextToken(ScriptSource& source) {
    ScannedToken token = Scan(source);
    source.lastToken_ = token.kind;
    return token;
}

ScannedToken Script_PeekToken(ScriptSource& source) {
    ScannedToken token = Script_NextToken(source);
    source.Restore();
    return token;
}

void Script_SourceError(ScriptSource& source, std::size_t position, TextId text, std::string_view parameter) {
    if (source.mode() != ScriptMode::Script || source.ErrorShown()) return;

    const std::string_view read = source.text().substr(0, position);
    const int line = 1 + static_cast<int>(std::ranges::count(read, '\n'));
    // The LF of a line break is column 1 of the new line.
    const int column = static_cast<int>(read.size() - (line == 1 ? 0 : read.rfind('\n')));
    source.error_ = ScriptError{text, std::string(parameter), line, column};
    const std::string place =
        "File:" + source.name_ + " ,Line:" + std::to_string(line) + " ,Pos:" + std::to_string(column);
    Log_Write(place + " " + Lang_Text(text, {parameter}), 0, LogCategory::Parse);
}

}  // namespace vlm
