// Texts that a message starts from.
#pragma once

#include <string>
#include <string_view>

#include "foundation/util/strings.h"

namespace vlm {

struct Databases;
struct EntryRef;
struct UserRec;

// Makes the file hold QUOTHEAD.ASC and the entry's text as a quote. There is no file afterwards unless the entry is
// a text that the reader may read.
void Msg_Quote(Databases& databases, const UserRec& reader, const EntryRef& entry, std::string_view path);

// Copies an uploaded text through the character table, with blanks for its tabs and CR LF for every line end (CR LF,
// LF or CR alone).
[[nodiscard]] bool Text_ConvertUpload(const CharTable& table, std::string_view source, std::string_view target);

// A text as the editor takes it: its lines that are wider than the editor broken between words.
struct EditorText {
    std::string text;
    bool fits = false;    // the editor holds all of its lines
    bool broken = false;  // a line was broken
};
[[nodiscard]] EditorText Text_BreakForEditor(std::string_view path);
// Puts the broken lines in the file, when the whole text then fits the editor, so that editing loses none of their
// text. False when the file could not be rewritten.
[[nodiscard]] bool Text_WriteForEditor(std::string_view path, const EditorText& text);

// Whether the editor holds the whole text once its long lines are broken between words.
[[nodiscard]] bool Text_FitsEditor(std::string_view path);

}  // namespace vlm
