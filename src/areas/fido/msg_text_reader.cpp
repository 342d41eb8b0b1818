/*
 * Cuts a message text into lines no longer than a given width and tells control paragraphs from
 * plain ones. NextLineOfKind calls GetTextLine until a piece of the wanted kind turns up; wrapped_
 * and inControlLine_ carry over from one call to the next.
 */
#include "areas/fido/msg_text_reader.h"

#include <algorithm>
#include <utility>

namespace vlm {

std::string MsgTextReader::GetTextLine(int width) {
    const bool continues = std::exchange(wrapped_, true);
    bool dropBlank = continues;
    std::string line;
    std::size_t lengthAtBreak = 0;
    std::size_t positionAtBreak = 0;
    while (wrapped_ && !EndOfText()) {
        if (std::ssize(line) >= std::max(width, 1)) {
            // For "aaaa bbbbbbb" at width 10, reading goes back to position 5, just behind the
            // blank.
            if (lengthAtBreak > 0) {
                line.resize(lengthAtBreak);
                position_ = positionAtBreak;
            }
            break;
        }
        const char c = GetChar();
        if (c == '\0' || c == '\n' || c == kSoftReturn) continue;
        if (c == ' ' && line.empty() && std::exchange(dropBlank, false)) continue;
        if (c == '\r') {
            wrapped_ = false;
        } else {
            line += c;
        }
        if (c == ' ') {
            lengthAtBreak = line.size();
            positionAtBreak = position_;
        }
    }
    // Only the first piece of a paragraph can show the mark, so later pieces keep the answer found
    // there.
    if (!continues) inControlLine_ = line.starts_with(kKludgeMark);
    return line;
}

std::string MsgTextReader::NextLineOfKind(int width, bool control) {
    while (!EndOfText()) {
        std::string line = GetTextLine(width);
        if (inControlLine_ == control) return line;
    }
    return {};
}

void MsgTextReader::SetPosition(std::int32_t position) {
    position_ = static_cast<std::size_t>(std::clamp(position, 0, size()));
    wrapped_ = false;
}

}  // namespace vlm
