/*
 * Collects what is needed to change a group of marked entries: the function, whether to confirm
 * each one, and the new value. Whatever the request already holds is not asked for again, so a
 * complete request runs without a question. Giving up at any question ends the run before an entry
 * is touched, because the walk starts only after the last answer.
 */
#include "boardui/news/entry_edit.h"

#include <array>
#include <cstddef>
#include <vector>

#include "boardui/common/dialog.h"
#include "boardui/context.h"
#include "boardui/entries/walks.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextActivity = TextId{24911};
constexpr auto kTextConfirmEach = TextId{24511};
constexpr auto kTextAskValue = TextId{20009};
constexpr std::int32_t kChooseFunction = 820;
constexpr int kAmountWidth = 10;
constexpr int kNumberWidth = 4;

// The item behind the functions leads to the next menu.
struct FunctionMenu {
    TextId defaultItem;
    std::array<TextId, 8> items;
    std::vector<EditFunction> functions;
};

// Shows the menus in a ring until a function is chosen or Esc is pressed.
std::optional<EditFunction> ChooseFunction(Terminal& terminal, int row) {
    using enum EditFunction;
    const std::array<FunctionMenu, 3> menus{{
        {TextId{26427},
         {TextId{24520}, TextId{24521}, TextId{24522}, TextId{24523}, TextId{24524}, TextId{24541}},
         {Subject, Cost, AccessWord, Deleted, Locked}},
        {TextId{26428},
         {TextId{24525}, TextId{24526}, TextId{24527}, TextId{24528}, TextId{24542}},
         {Withheld, Downloads, Unlisted, Free}},
        {TextId{26429}, {TextId{24529}, TextId{24530}, TextId{24531}, TextId{24540}}, {NotAvail, Missing, NoTime}},
    }};
    // The remainder leads from the third menu back to the first.
    for (std::size_t page = 0;; page = (page + 1) % menus.size()) {
        const FunctionMenu& menu = menus[page];
        const KeyCode answer = Choice_Ask(
            terminal, {.title = TextId{20000}, .items = menu.items, .defaultItem = menu.defaultItem, .row = row});
        if (answer == kKeyEsc) return std::nullopt;
        const auto index = static_cast<std::size_t>(answer - kKeyFirstChoice);
        // The first menu has five functions, so its items 0 to 4 return one, while item 5 finds
        // none and the loop goes on to the second menu. Items and functions must therefore stay in
        // the same order.
        if (index < menu.functions.size()) return menu.functions[index];
    }
}

// False when the caller gives none.
bool SettleValue(Terminal& terminal, EntryEdit& edit, std::optional<bool> on, int row) {
    const TextId name = EntryEdit_TextNumber(edit.function);
    const std::string nameArgument = Log_Group(Lang_Text(name));
    switch (edit.function) {
        case EditFunction::Subject:
        case EditFunction::AccessWord:
            // The text is taken over as it is, even when empty, and nothing is asked here.
            return true;
        case EditFunction::Cost: {
            // 0 counts as not given. At the prompt, however, a typed 0 is accepted, and only an
            // empty answer gives up.
            if (edit.amount != 0) return true;
            const std::string typed =
                terminal.AskTextMsg(kTextAskValue, nameArgument, "", kAmountWidth, LetterCase::AsTyped, row);
            edit.amount = Str_TextToFixed(typed);
            return !typed.empty();
        }
        case EditFunction::Downloads:
            // Here a negative number stands for not given, so that 0 can be a real value. If it is
            // still negative after the question, the edit is dropped.
            if (edit.number < 0) {
                edit.number = terminal.AskNumberMsg(kTextAskValue, nameArgument, kNumberWidth, edit.number, row);
            }
            return edit.number >= 0;
        default:
            // The remaining functions are switches. An answer of no is a value too and turns the
            // flag off; only a missing answer cancels.
            if (!on) on = Dialog_AskYesNo(terminal, name, ":", Answer::Cancel, row);
            edit.on = on.value_or(false);
            return on.has_value();
    }
}

}  // namespace

bool EntryEdit_Run(UiContext& ui, MarkList& marks, EntryEditRequest request, int row) {
    PortStat_SetActivityMsg(ui.board, kTextActivity);
    // Any number other than 0 and 820 is taken directly as the function, without a menu.
    const auto function = request.function == 0 || request.function == kChooseFunction
                              ? ChooseFunction(ui.terminal, row)
                              : static_cast<EditFunction>(request.function);
    if (!function) return false;
    const auto confirm =
        request.allAtOnce ? !*request.allAtOnce : Dialog_AskYesNo(ui.terminal, kTextConfirmEach, "", Answer::No, row);
    // Tests whether there is an answer, not what it is; a plain no goes on without confirmations.
    if (!confirm) return false;

    EntryEdit edit{.function = *function,
                   .amount = request.amount,
                   .text = request.text,
                   .number = request.number,
                   .confirm = *confirm};
    // The order matters: the walk must come last, with a settled value and the session still open.
    return SettleValue(ui.terminal, edit, request.on, row) && !ui.terminal.sessionEnded() &&
           Walk_EntryEdit(ui, marks, edit, row);
}

}  // namespace vlm
