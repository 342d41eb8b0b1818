// Texts that a message starts from.
#pragma once

#include <string_view>

#include "foundation/util/strings.h"

namespace vlm {

struct Databases;
struct EntryRef;
struct UserRec;

// Makes the file hold QUOTHEAD.ASC and the entry's text as a quote. There is no file afterwards unless the entry is
// a text that the reader may read.
void Msg_Quote(Databases& databases, const UserRec& reader, const EntryRef& entry, std::string_view path);

// Copies an uploaded text through the character table, with blanks for its tabs.
[[nodiscard]] bool Text_ExpandTabs(const CharTable& table, std::string_view source, std::string_view target);

}  // namespace vlm
