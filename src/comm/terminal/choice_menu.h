// A row of choices, each with its hot key in brackets. The id of the chosen item becomes the terminal's last key.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "comm/terminal/keys.h"
#include "foundation/lang/text_id.h"

namespace vlm {

class Terminal;

// In an item mask, the bit of value 2^(n-1) offers item n.
inline constexpr std::uint32_t kAllChoices = 0xFFFF;

struct ChoiceLayout {
    bool separator = true;   // "|" after each item instead of a blank
    bool horizontal = true;  // left and right move the highlight instead of up and down
    bool clearLine = true;   // the rest of the row is cleared before the first item
    int defaultItem = 1;     // counts the offered items; 1 when there is no such item
};

class ChoiceMenu {
public:
    // The terminal must outlive the menu.
    explicit ChoiceMenu(Terminal& terminal, std::uint32_t itemMask = kAllChoices);

    void SetTitle(std::string_view title, int row);
    // The number, 1..16, orders the items. Column 0: behind the item before; row 0: the title's row.
    void AddItem(int number, int column, int row, std::string_view text, KeyCode id);
    void Show(const ChoiceLayout& layout = {});
    void Draw();
    void Highlight(int index, bool on);
    // Applies the terminal's last key. True when an item was chosen, or the session has ended (as Esc).
    bool HandleKey();
    // Reads keys until an item is chosen, and returns its id.
    KeyCode Run();
    [[nodiscard]] int count() const { return static_cast<int>(items_.size()); }

private:
    struct Item {
        int column;
        int row;
        std::string text;
        std::optional<KeyCode> hotKey;
        KeyCode id;
    };

    [[nodiscard]] const Item* ItemAt(int index) const;
    [[nodiscard]] const Item* ItemFor(KeyCode key) const;
    void DrawButtons();
    void DrawTexts();
    void MoveHighlight(int index);

    Terminal* terminal_;
    std::uint32_t itemMask_;
    std::map<int, Item> items_;
    int current_ = 1;
    int nextColumn_;
    int row_ = 0;
    std::string title_;
    ChoiceLayout layout_;
};

// A menu made of language texts, with an Esc item at its end.
struct ChoiceSpec {
    TextId title;
    std::string titleArguments{};
    std::array<TextId, 8> items;  // their ids are kKeyFirstChoice + index; those left out are not offered
    std::uint32_t itemMask = kAllChoices;
    TextId defaultItem{};  // a text that holds the number of the highlighted item; without one the first
    int row;
};

// Builds the menu and draws it.
[[nodiscard]] ChoiceMenu Choice_Build(Terminal& terminal, const ChoiceSpec& spec);
// Builds and runs it. The answer, an id or kKeyEsc, is also the terminal's last key.
KeyCode Choice_Ask(Terminal& terminal, const ChoiceSpec& spec);

}  // namespace vlm
