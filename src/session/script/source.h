// The character source and the scanner of scripts and of the parameters of board commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"

namespace vlm {

enum class ScriptToken : std::uint8_t {
    None,
    End,
    Name,
    Number,
    String,
    Bool,
    And,
    Mod,
    Not,
    Or,
    Dollar,
    Percent,
    Ampersand,
    Hash,
    Tilde,
    Caret,
    Plus,
    Minus,
    Star,
    Slash,
    Colon,
    Assign,
    Comma,
    Semicolon,
    Dot,
    DotDot,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    LeftBrace,
    RightBrace,
    CommentEnd,
};

// A token and the characters read for it; of a string, those between the quotes.
struct ScannedToken {
    ScriptToken kind = ScriptToken::None;
    std::string text;
};

// Script: keywords and short names; errors are reported. Parameters: a name is any run of printable
// characters and ends after a ":", a number may hold colons, and errors are never reported.
enum class ScriptMode : std::uint8_t { Parameters, Script };

struct ScriptError {
    TextId text;
    std::string parameter;
    int line = 1;
    int column = 0;
};

// A text in memory with a reading position and one remembered position.
class ScriptSource {
public:
    ScriptMode mode() const { return mode_; }
    std::string_view text() const { return text_; }
    // What has not been read yet.
    std::string_view rest() const { return text().substr(position_); }
    std::size_t position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }

    // The scanner marks before every token, so Restore puts the last token back.
    void Mark() { mark_ = position_; }
    void Restore() { position_ = mark_; }

    std::optional<char> GetChar() {
        return position_ < text_.size() ? std::optional(text_[position_++]) : std::nullopt;
    }
    // NUL at the end.
    char PeekChar() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    void Unget() { --position_; }
    // Reads on behind a "(*" up to its "*)". Comments nest. False when the source ends first.
    [[nodiscard]] bool SkipComment();

    ScriptToken lastToken() const { return lastToken_; }
    // The first error. No further one is reported, and a script stops.
    const std::optional<ScriptError>& error() const { return error_; }
    bool ErrorShown() const { return error_.has_value(); }

protected:
    explicit ScriptSource(ScriptMode mode) : mode_(mode) {}
    ~ScriptSource() = default;

    void SetText(std::string text);
    void SetName(std::string name) { name_ = std::move(name); }

private:
    friend ScannedToken Script_NextToken(ScriptSource& source);
    friend void Script_SourceError(ScriptSource& source, std::size_t position, TextId text, std::string_view parameter);

    ScriptMode mode_;
    std::string name_;
    std::string text_;
    std::size_t position_ = 0;
    std::size_t mark_ = 0;
    ScriptToken lastToken_ = ScriptToken::None;
    std::optional<ScriptError> error_;
};

// The parameters of a command line.
class ScriptTextSource final : public ScriptSource {
public:
    explicit ScriptTextSource(std::string_view line = {}) : ScriptSource(ScriptMode::Parameters) { SetText(line); }
    // Starts over on another line, of which 255 characters count.
    void SetText(std::string_view line) { ScriptSource::SetText(std::string(line.substr(0, 255))); }
};

// Gives End again and again once the source is used up.
ScannedToken Script_NextToken(ScriptSource& source);
// The next token, which is then put back.
ScannedToken Script_PeekToken(ScriptSource& source);

// Logs the source's first error with the file name and the line and column of `position`.
void Script_SourceError(ScriptSource& source, std::size_t position, TextId text, std::string_view parameter = {});

}  // namespace vlm
