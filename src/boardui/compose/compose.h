// The dialogues in which a caller writes a message or forwards entries.
#pragma once

#include <cstdint>
#include <optional>

#include "areas/entry_types.h"
#include "areas/posting.h"
#include "foundation/util/collections.h"

namespace vlm {

class MarkList;
struct UiContext;

enum class ComposeMode : std::uint8_t { PrivateAnswer, PublicAnswer, NewMessage };

struct ComposeRequest {
    ComposeMode mode = ComposeMode::NewMessage;
    EntryRef reference{};  // the entry that is answered
    StrColl targets{};     // offered for editing; they need not have been checked
};

// True when the dialogue ran, whether or not a message was stored.
bool Msg_Compose(UiContext& ui, ComposeRequest request);

// What is left open is asked.
struct CommentRequest {
    StrColl targets{};
    std::optional<CopyKind> kind{};
    std::optional<bool> forwardHead{};
    std::optional<bool> move{};  // false for a caller who may not delete the entries
    std::optional<bool> writeComment{};
    int row = 0;
};

// Forwards the current selection of the marks. True when an entry was forwarded.
[[nodiscard]] bool Entry_Comment(UiContext& ui, MarkList& marks, CommentRequest request);

}  // namespace vlm
