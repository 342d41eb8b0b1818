// The form in which a caller enters a list of targets.
#include <vector>

#include "boardui/common/dialog.h"
#include "boardui/compose/domain_db.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "comm/terminal/terminal.h"

namespace vlm {
namespace {

constexpr auto kBelowList = TextId{24611};

void DrawFrame(Terminal& terminal, const TargetForm& form) {
    Dialog_ClearRows(terminal, form.firstRow, form.firstRow + form.rows - 1);
    terminal.ShowMsgNum(MessageKind::Question, form.prompt, {}, form.firstRow - 1);
    terminal.ShowMsgNum(MessageKind::Info, kBelowList, {}, form.firstRow + form.rows);
}

// A target that is longer than the field is kept whole unless the caller changes it.
std::string AskTarget(Terminal& terminal, const TargetForm& form, int row, const std::string& preset) {
    if (form.rows > 1) {
        terminal.GotoXY(1, row);
    } else {
        terminal.ShowMsgNum(MessageKind::Question, form.prompt, {}, row);
    }
    const int width = kTerminalColumns - terminal.WhereX();
    const std::string typed = terminal.InputText(0, 0, width, preset, LetterCase::AsTyped);
    return typed == Str_Left(preset, width) ? preset : typed;
}

}  // namespace

bool Target_EditList(UiContext& ui, DomainDb* domains, StrColl& targets, const TargetRules& rules,
                     const TargetForm& form) {
    std::optional<DomainDb> ownDomains;
    if (domains == nullptr) {
        domains = &ownDomains.emplace(ui.board);
        // Areas and users can be named without it.
        static_cast<void>(DomainDb_Open(ui.board, *domains));
    }
    Terminal& terminal = ui.terminal;
    if (form.rows > 1) DrawFrame(terminal, form);
    const int errorRow = form.rows > 1 ? form.firstRow + form.rows + 1 : form.firstRow;

    StrColl accepted;
    for (int item = 1; accepted.Count() < form.maxCount && terminal.Online();) {
        const int row = form.firstRow + accepted.Count() % form.rows;
        const std::string old = targets.GetAt(item);
        const std::string typed = AskTarget(terminal, form, row, old);
        Dialog_ClearRows(terminal, row, row);
        if (Str_Trim(typed).empty()) {
            if (item++ > targets.Count()) break;
        } else if (const auto checked = Target_Check(ui, domains, typed, rules)) {
            const std::string& target = Str_EqualNoCase(*checked, old) ? old : *checked;
            accepted.Put(target);
            terminal.WriteAt(1, row, terminal.Harmless(Str_Left(target, kTerminalColumns - 1)));
            ++item;
        } else {
            terminal.ShowPendingError(errorRow);
            Dialog_ClearRows(terminal, errorRow, errorRow);
        }
    }
    targets = accepted;
    return !targets.empty() && terminal.Online();
}

}  // namespace vlm
