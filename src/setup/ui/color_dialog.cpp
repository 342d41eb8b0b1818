/*
 * Lets the user choose the foreground and background of each palette entry, with a sample line to
 * show the result. The choice runs from left to right: the group decides which items are listed,
 * and group and item together name the palette entry that the two colour lists show and change.
 * All of this happens in the dialog's own copy of the palette, which goes back to the preferences
 * only after OK.
 */
#include <array>

#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm::ui {
namespace {

using Names = std::vector<std::string>;

// In the order of Scheme, Role and the attribute's colour numbers.
constexpr std::array kGroups{"Desktop", "Menus", "Dialogs", "Editor"};
constexpr std::array kItems{"Text", "Accent", "Selection", "Frame", "Input, list", "Button"};
constexpr std::array kColors{"Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
                             "Brown",     "Grey",          "Dark grey", "Light blue", "Light green", "Light cyan",
                             "Light red", "Light magenta", "Yellow",    "White"};
// A scheme uses its first roles only.
constexpr std::array kItemsOfGroup{1, 3, 6, 5};
// Just the first eight colours are offered as backgrounds, so an attribute put together here never
// has its top bit set.
constexpr int kBackgrounds = 8;
constexpr int kColumnWidth = 16;
constexpr int kListRows = 8;

class ColorChooser : public Dialog {
public:
    explicit ColorChooser(Application& app)
        : Dialog(app, app.Centered(4 * (kColumnWidth + 1) + 3, kListRows + 8), ""),
          palette_(app.preferences().palette),
          groups_(AddColumn(0, "~G~roup", {kGroups.begin(), kGroups.end()})),
          items_(AddColumn(1, "~I~tem", {})),
          foreground_(AddColumn(2, "~F~oreground", {kColors.begin(), kColors.end()})),
          background_(AddColumn(3, "~B~ackground", {kColors.begin(), kColors.begin() + kBackgrounds})),
          sample_(Add<ColorText>(Rect{2, kListRows + 4, bounds().width - 4, 1}, "\x03This is how it looks", 0)) {
        AddOkCancel();
        groups_.OnMove([this] { ShowGroup(0); });
        items_.OnMove([this] { ShowItem(); });
        foreground_.OnMove([this] { TakeColor(); });
        background_.OnMove([this] { TakeColor(); });
        // The group has to be selected first, since ShowGroup reads it to find out how many items
        // to list.
        groups_.Select(app.preferences().colorGroup);
        ShowGroup(app.preferences().colorItem);
    }

    void StoreIn(Preferences& preferences) const {
        preferences.palette = palette_;
        preferences.colorGroup = groups_.selected();
        preferences.colorItem = items_.selected();
    }

private:
    ListBox& AddColumn(int column, std::string label, Names names) {
        // The columns stand one cell apart: the fourth starts at 2 + 3 * 17 = 53 and ends before
        // 69, which leaves two cells of the dialog's 71 free.
        const int x = 2 + column * (kColumnWidth + 1);
        auto& list = Add<ListBox>(Rect{x, 3, kColumnWidth, kListRows}, std::move(names));
        Add<Label>(Rect{x, 2, kColumnWidth, 1}, std::move(label), *this, list);
        return list;
    }

    // Returns a reference into palette_, so assigning to it changes the entry. The list rows serve
    // directly as Scheme and Role values, which is why the name tables must keep the order of
    // those enums.
    Attribute& Chosen() {
        return palette_.at(static_cast<Scheme>(groups_.selected()), static_cast<Role>(items_.selected()));
    }

    void ShowGroup(int item) {
        items_.SetItems({kItems.begin(), kItems.begin() + kItemsOfGroup[groups_.selected()]}, item);
        ShowItem();
    }

    void ShowItem() {
        // The low four bits are the foreground, the rest the background: 0x1E selects row 14,
        // Yellow, and row 1, Blue. TakeColor puts the two together again.
        foreground_.Select(Chosen() & 0x0F);
        background_.Select(Chosen() >> 4);
        sample_.SetColor(Chosen());
    }

    void TakeColor() {
        Chosen() = static_cast<Attribute>(background_.selected() << 4 | foreground_.selected());
        sample_.SetColor(Chosen());
    }

    Palette palette_;
    // Members are initialised in the order of declaration, so this order, and not that of the
    // constructor's list, decides the order in which the controls are added.
    ListBox& groups_;
    ListBox& items_;
    ListBox& foreground_;
    ListBox& background_;
    ColorText& sample_;
};

}  // namespace

void ColorDialog(Application& app) {
    ColorChooser dialog(app);
    if (dialog.Run() == cmd::kOk) dialog.StoreIn(app.preferences());
}

}  // namespace vlm::ui
