/*
 * Collects items, draws them as text or as RIP buttons, and turns key presses into the id of the
 * chosen item. The calls build on each other: SetTitle fixes the row and first free column,
 * AddItem fills the map, Show picks the highlight and draws, and Run or HandleKey follows. Callers
 * number the items, but the highlight counts positions in the sorted map. The terminal's last key
 * carries both the input and the answer.
 */
#include "comm/terminal/choice_menu.h"

#include <iterator>

#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextEscItem = TextId{22204};
// The highest item number, so the sorted map puts Esc behind the other choices.
constexpr int kEscItemNumber = 16;

KeyCode UpperKey(char c) { return static_cast<KeyCode>(Str_UpCaseChar(c)); }

// Takes the character behind the first "[", so "[Q]uit" gives Q. Without a bracket, or with one as
// the last character, the item has no hot key and can still be chosen by its id or with Enter.
std::optional<KeyCode> HotKeyOf(std::string_view text) {
    const std::size_t bracket = text.find('[');
    if (bracket == std::string_view::npos || bracket + 1 == text.size()) return std::nullopt;
    return static_cast<KeyCode>(text[bracket + 1]);
}

}  // namespace

ChoiceMenu::ChoiceMenu(Terminal& terminal, std::uint32_t itemMask)
    : terminal_(&terminal), itemMask_(itemMask), nextColumn_(terminal.WhereX()) {}

void ChoiceMenu::SetTitle(std::string_view title, int row) {
    title_ = Str_Left(title, kTerminalColumns);
    row_ = row;
    // A title of 10 characters makes 11 the next free column; an empty one makes it 1.
    nextColumn_ = static_cast<int>(title_.size()) + 1;
}

void ChoiceMenu::AddItem(int number, int column, int row, std::string_view text, KeyCode id) {
    if (!Flags_TestBit(itemMask_, number)) return;
    text = text.substr(0, kTerminalColumns);
    // A number used twice replaces the earlier item.
    items_[number] = {column == 0 ? nextColumn_ : column, row == 0 ? row_ : row, std::string(text), HotKeyOf(text), id};
    // The extra column is for the separator: a text of 6 characters at column 11 moves the next
    // item to 18.
    nextColumn_ += static_cast<int>(text.size()) + 1;
}

void ChoiceMenu::Show(const ChoiceLayout& layout) {
    layout_ = layout;
    // Needs the items in place, since the default is a position among those offered and not an
    // item number.
    current_ = ItemAt(layout.defaultItem) != nullptr ? layout.defaultItem : 1;
    Draw();
}

void ChoiceMenu::Draw() {
    if (!title_.empty()) terminal_->ShowMessage(MessageKind::MenuTitle, title_, row_);
    // With one item or none there is nothing to choose between, so only the title appears.
    // DrawButtons relies on this when it dereferences ItemAt(1).
    if (count() <= 1) return;
    if (terminal_->rip() != nullptr) {
        DrawButtons();
    } else {
        DrawTexts();
    }
    Highlight(current_, true);
}

void ChoiceMenu::DrawButtons() {
    RipDisplay& rip = *terminal_->rip();
    rip.KillMouseFields();
    rip.DefaultButtonStyle();
    const Item& first = *ItemAt(1);
    rip.FillCells({first.column, first.row, kTerminalColumns, first.row}, terminal_->color(ColorRole::ChoiceBack));
    for (const auto& [number, item] : items_) {
        rip.CellButton({item.column, item.row, item.column + static_cast<int>(item.text.size()), item.row},
                       item.hotKey.value_or(kKeyNone), "", item.text, std::string(1, static_cast<char>(item.id)));
    }
}

void ChoiceMenu::DrawTexts() {
    terminal_->UseColors(ColorRole::Choice);
    for (const auto& [number, item] : items_) {
        terminal_->GotoXY(item.column, item.row);
        // Clearing before a later item would be too late for leftovers between the items, and the
        // first is recognised by its address in the map.
        if (layout_.clearLine && &item == ItemAt(1)) terminal_->ClrEol();
        terminal_->Write(item.text + (layout_.separator ? "|" : " "));
    }
}

void ChoiceMenu::Highlight(int index, bool on) {
    const Item* item = ItemAt(index);
    if (item == nullptr || terminal_->rip() != nullptr) return;
    terminal_->UseColors(on ? ColorRole::SelectedChoice : ColorRole::Choice);
    terminal_->WriteAt(item->column, item->row, item->text);
}

const ChoiceMenu::Item* ChoiceMenu::ItemAt(int index) const {
    // With items 2, 5 and 16 offered, position 2 is item 5. Positions outside 1..count() give
    // null, which the callers test for.
    return index >= 1 && index <= count() ? &std::next(items_.begin(), index - 1)->second : nullptr;
}

void ChoiceMenu::MoveHighlight(int index) {
    // The arrow has been used up here; left in place it would still stand as the terminal's last
    // key.
    terminal_->SetLastKey(kKeyNone);
    Highlight(current_, false);
    current_ = index;
    Highlight(current_, true);
}

const ChoiceMenu::Item* ChoiceMenu::ItemFor(KeyCode key) const {
    if (key == kKeyEnter) return ItemAt(current_);
    // An empty last key must not match an item, whatever its id.
    if (key == kKeyNone) return nullptr;
    for (const auto& [number, item] : items_) {
        // Hot keys match in either case. If two items share one, the lower number wins.
        const bool hot = item.hotKey && UpperKey(static_cast<char>(*item.hotKey)) == UpperKey(static_cast<char>(key));
        if (hot || item.id == key) return &item;
    }
    return nullptr;
}

bool ChoiceMenu::HandleKey() {
    if (terminal_->sessionEnded()) {
        // A lost session answers as Esc, which also ends the loop in Run.
        terminal_->SetLastKey(kKeyEsc);
        return true;
    }

    const KeyCode key = terminal_->lastKey();
    if (key == (layout_.horizontal ? kKeyRight : kKeyDown)) {
        // The highlight wraps: with three items, 3 is followed by 1, and going back from 1 leads
        // to 3.
        MoveHighlight(current_ >= count() ? 1 : current_ + 1);
    } else if (key == (layout_.horizontal ? kKeyLeft : kKeyUp)) {
        MoveHighlight(current_ <= 1 ? count() : current_ - 1);
    } else if (const Item* chosen = ItemFor(key)) {
        terminal_->SetLastKey(chosen->id);
        return true;
    }
    return false;
}

KeyCode ChoiceMenu::Run() {
    do {
        terminal_->GetKey();
    } while (!HandleKey());
    return terminal_->lastKey();
}

ChoiceMenu Choice_Build(Terminal& terminal, const ChoiceSpec& spec) {
    // Esc is offered even when the caller's mask leaves out bit 16.
    ChoiceMenu menu(terminal, spec.itemMask | Flags_Bit(kEscItemNumber));
    menu.SetTitle(Lang_Text(spec.title, spec.titleArguments), spec.row);
    for (std::size_t index = 0; index < spec.items.size(); ++index) {
        // Gaps do not shift the rest: the text at index 2 is still number 3 with id
        // kKeyFirstChoice + 2.
        if (spec.items[index] == TextId{}) continue;
        menu.AddItem(static_cast<int>(index) + 1, 0, 0, Lang_Text(spec.items[index]),
                     static_cast<KeyCode>(kKeyFirstChoice + index));
    }
    menu.AddItem(kEscItemNumber, 0, 0, Lang_Text(kTextEscItem), kKeyEsc);
    menu.Show({.defaultItem = spec.defaultItem == TextId{} ? 1 : Str_TextToLong(Lang_Text(spec.defaultItem))});
    return menu;
}

KeyCode Choice_Ask(Terminal& terminal, const ChoiceSpec& spec) { return Choice_Build(terminal, spec).Run(); }

}  // namespace vlm
