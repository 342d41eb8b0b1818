// Asks how and where marked entries are to be forwarded.
#include <array>
#include <utility>

#include "boardui/common/dialog.h"
#include "boardui/common/edit_text.h"
#include "boardui/compose/compose.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "boardui/entries/walks.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"

namespace vlm {
namespace {

constexpr auto kAskMove = TextId{20012};
constexpr auto kAskComment = TextId{20013};
constexpr auto kAskTarget = TextId{22222};
constexpr auto kAskForwardHead = TextId{22229};
constexpr auto kKindTitle = TextId{22230};
constexpr auto kDefaultKind = TextId{26425};
constexpr auto kActivity = TextId{24909};

// The first four entries stand in the same order as kKindOfItem, so an item moved or added here
// must be moved or added there too. The other four hold a default TextId.
constexpr std::array<TextId, 8> kKindItems{TextId{22226}, TextId{22225}, TextId{22227}, TextId{22228}};
constexpr std::array kKindOfItem{CopyKind::AsOwn, CopyKind::Forward, CopyKind::Redirect, CopyKind::ToSender};

constexpr TargetRules kSysopRules{
    .messageAreas = true, .fileAreas = true, .users = true, .netAddresses = true, .ownAddress = true};
constexpr TargetRules kCallerRules{
    .messageAreas = true, .fileAreas = true, .ownAddress = true, .access = AccessOp::Own};
constexpr int kMostTargets = 32767;

std::optional<CopyKind> AskKind(Terminal& terminal, int row) {
    const KeyCode choice =
        Choice_Ask(terminal, {.title = kKindTitle, .items = kKindItems, .defaultItem = kDefaultKind, .row = row});
    // The key counts from kKeyFirstChoice: the third item gives kKeyFirstChoice + 2, so index 2
    // and Redirect. A key past the fourth item would make at() throw.
    return choice == kKeyEsc ? std::nullopt : std::optional(kKindOfItem.at(choice - kKeyFirstChoice));
}

// False when the caller cancels.
bool Settle(Terminal& terminal, std::optional<bool>& answer, TextId question, int row) {
    // An answer that the request brought along stands, and its question is left out.
    if (!answer) answer = Dialog_AskYesNo(terminal, question, {}, Answer::No, row);
    return answer.has_value();
}

}  // namespace

bool Entry_Comment(UiContext& ui, MarkList& marks, CommentRequest request) {
    Terminal& terminal = ui.terminal;
    const int row = request.row;
    PortStat_SetActivityMsg(ui.board, kActivity);
    const std::optional<CopyKind> kind = request.kind ? request.kind : AskKind(terminal, row);
    if (!kind) return false;
    const bool hasTargets = Target_EditList(ui, nullptr, request.targets, ui.user().sysop ? kSysopRules : kCallerRules,
                                            {.prompt = kAskTarget, .firstRow = row, .maxCount = kMostTargets});
    // Sending back to the sender can do without targets; for the other kinds a list without any
    // ends the dialogue.
    if (!hasTargets && kind != CopyKind::ToSender) return false;
    // The chain stops at the first cancelled question. Past it all three settings hold a value,
    // which the dereferences below need.
    if (!Settle(terminal, request.forwardHead, kAskForwardHead, row) ||
        !Settle(terminal, request.move, kAskMove, row) || !Settle(terminal, request.writeComment, kAskComment, row)) {
        return false;
    }

    const ForwardJob job{std::move(request.targets), ui.TempFile("KOM.TMP"), *kind, *request.forwardHead,
                         *request.move};
    // Otherwise a comment from an earlier run would still lie there when the caller declines to
    // write one.
    Dos_DelFile(job.commentFile);
    if (*request.writeComment) Edit_TextFile(terminal, job.commentFile);
    // A line lost during the questions or in the editor ends here, before the walk over the
    // entries starts.
    return terminal.Online() && Walk_Comment(ui, marks, job, row);
}

}  // namespace vlm
