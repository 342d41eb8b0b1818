// Acting on all entries of a mark list's current selection (MarkList::Select). Progress and questions appear on `row`.
// Each gives true when at least one entry was done; entries that the caller may not read are passed over.
#pragma once

#include <cstdint>
#include <string>

#include "areas/area_base.h"
#include "foundation/lang/text_id.h"
#include "foundation/util/collections.h"

namespace vlm {

class CachedFile;
class MarkList;
struct UiContext;

struct ForwardJob {
    StrColl targets;  // checked already; CopyKind::ToSender needs none
    std::string commentFile;
    CopyKind kind = CopyKind::Forward;
    bool forwardHead = false;
    bool move = false;  // deletes each entry that all targets have got
};

[[nodiscard]] bool Walk_Comment(UiContext& ui, MarkList& marks, const ForwardJob& job, int row);

// The values are the numbers of the commands.
enum class EditFunction : std::int32_t {
    Subject = 700,
    AccessWord = 710,
    Cost = 720,
    Unlisted = 730,
    Free = 740,
    NotAvail = 750,
    Missing = 760,
    NoTime = 770,
    Deleted = 780,
    Locked = 790,
    Withheld = 800,
    Downloads = 810,
};

// The function's name; TextId{} for a number that is none.
[[nodiscard]] TextId EntryEdit_TextNumber(EditFunction function);

struct EntryEdit {
    EditFunction function{};
    bool on = false;  // for a flag: true sets it
    std::int32_t amount = 0;
    std::string text{};  // empty: asked for each entry
    std::int32_t number = 0;
    bool confirm = true;  // asks for each entry
};

[[nodiscard]] bool Walk_EntryEdit(UiContext& ui, MarkList& marks, const EntryEdit& edit, int row);

// Which entries must pass their access word and the caller's download limits.
enum class WalkChecks : std::uint8_t {
    Files,  // those whose file goes to the caller
    None,
};

[[nodiscard]] bool Walk_Export(UiContext& ui, MarkList& marks, WalkChecks checks, CachedFile& output,
                               const ExportOptions& options, int row);

struct BatchDownload {
    std::string directory;  // gets BATCH.LST, the descriptions, and the files that must be copied
    std::string listName;   // of the download list (transfers/download_list.h)
    std::int32_t protocol = 0;
    std::int32_t speed = 0;
    std::int32_t secondsLeft = 0;
};

struct OfferedFiles {
    std::int32_t count = 0;
    std::int32_t bytes = 0;
};

[[nodiscard]] OfferedFiles Walk_BatchDownload(UiContext& ui, MarkList& marks, WalkChecks checks,
                                              const BatchDownload& batch, int row);

}  // namespace vlm
