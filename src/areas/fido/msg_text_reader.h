#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

// The first character of a control line.
inline constexpr char kKludgeMark = '\x01';
// Shown and stored in its place where a line must not become one.
inline constexpr char kKludgeStandIn = '#';
inline constexpr char kSoftReturn = '\x8D';

// A read position in the text of a Fido message, whose paragraphs end with CR. The text must outlive it.
class MsgTextReader {
public:
    explicit MsgTextReader(std::string_view text = {}) : text_(text) {}

    // 0 at the end.
    char GetChar() { return EndOfText() ? '\0' : text_[position_++]; }
    bool EndOfText() const { return position_ >= text_.size(); }
    // A longer paragraph is broken behind its last blank that fits. NUL, LF and soft returns are dropped.
    std::string GetTextLine(int width);
    // The next line of the text proper, and the next control line; empty when none is left.
    std::string GetPlainLine(int width) { return NextLineOfKind(width, false); }
    std::string GetControlLine(int width) { return NextLineOfKind(width, true); }
    // Whether the last line ended without a CR.
    bool wrapped() const { return wrapped_; }

    std::int32_t size() const { return static_cast<std::int32_t>(text_.size()); }
    std::int32_t position() const { return static_cast<std::int32_t>(position_); }
    void SetPosition(std::int32_t position);

private:
    std::string NextLineOfKind(int width, bool control);

    std::string_view text_;
    std::size_t position_ = 0;
    bool wrapped_ = false;
    bool inControlLine_ = false;
};

}  // namespace vlm
