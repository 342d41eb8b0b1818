#pragma once

#include <optional>
#include <string>

namespace vlm {

class StrColl;
struct EntryRef;
struct UiContext;

// Fills the list for a private answer: with the entry's sender or, where its header offers a choice, with what the
// caller picks. Gives the entry's subject; nothing, and the list as it was, unless the caller may read the entry.
[[nodiscard]] std::optional<std::string> Reply_ChooseTarget(UiContext& ui, const EntryRef& entry, StrColl& targets);

}  // namespace vlm
