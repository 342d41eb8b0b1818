/*
 * Shows the new entries of one area as a list and lets the caller step to the neighbouring areas
 * from within it. News_ListNew finds the first area and then calls Open, Setup and Run in that
 * order, because ShowNavigator and News_Navigate search from the area that Open has set. HandleKey
 * passes the navigator's keys to News_Navigate, which opens the neighbour's range and redraws, or
 * leaves the list when there is none.
 */
#include <array>
#include <optional>
#include <string>

#include "boardui/context.h"
#include "boardui/lists/entry_row_list.h"
#include "boardui/news/news.h"
#include "boardui/news/news_areas.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextActivity = TextId{24914};
constexpr auto kTextTitle = TextId{25053};
constexpr auto kTextNoneBefore = TextId{25054};
constexpr auto kTextNoneAfter = TextId{25055};
constexpr auto kTextEscItem = TextId{22204};
// From the navigator's last row upwards.
constexpr std::array kTextsOfNavigator{TextId{25050}, TextId{25051}, TextId{25052}};

// MakeMenu hands out these ids by counting up from kKeyStay, so their order must follow that of
// kTextsOfNavigator.
enum NavigatorKey : KeyCode { kKeyStay = 210, kKeyAreaBefore, kKeyAreaAfter };

constexpr int kTop = 2;
constexpr int kNavigatorRows = 3;
constexpr int kNameColumn = 21;
constexpr int kNameWidth = 56;
constexpr int kFirstItemNumber = 4;

// The new entries of one area, with the neighbouring areas on three rows below the menu.
class NewsList final : public EntryRowList {
public:
    // The window stops three rows above the caller's last one. With 24 rows it ends at row 21 and
    // the navigator takes 22 to 24.
    NewsList(UiContext& ui, const NewsAreas& areas)
        : EntryRowList(ui, ListWindow::Fit(ui.terminal, kTop, ui.terminal.callerRows() - kNavigatorRows, false),
                       kTextActivity),
          areas_(areas) {}

    // The range starts behind the old entries: with one old entry, the list begins at entry 2.
    [[nodiscard]] bool Open(const NewsArea& news) { return OpenRange(Area_Number(news.area), 0, news.oldEntries + 1); }
    bool Setup() override;

private:
    ChoiceMenu MakeMenu() override;
    void BuildMenu() override;
    void CmdRead() override;
    void HandleKey() override;

    void ShowNavigator();
    void News_Navigate(bool forward);

    const NewsAreas& areas_;
};

bool NewsList::Setup() {
    terminal_.SetScreenCleared(true);
    PrepareScreen();
    terminal_.ShowTimeLine(Lang_Text(kTextTitle));
    BuildMenu();
    ShowNavigator();
    ShowFirstPage();
    return true;
}

ChoiceMenu NewsList::MakeMenu() {
    ChoiceMenu menu(terminal_);
    menu.SetTitle("", window_.bottom);
    int number = kFirstItemNumber;
    for (KeyCode id = kKeyFirstChoice; const TextId text : kMenuTexts)
        menu.AddItem(number++, 0, 0, Lang_Text(text), id++);
    menu.AddItem(number++, 0, 0, Lang_Text(kTextEscItem), kKeyEsc);

    int row = window_.bottom + kNavigatorRows;
    for (KeyCode id = kKeyStay; const TextId text : kTextsOfNavigator) {
        menu.AddItem(number++, 1, row--, Lang_Text(text), id++);
    }
    menu.Show();
    return menu;
}

void NewsList::BuildMenu() {
    if (RipDisplay* rip = terminal_.rip()) {
        // In RIP mode the cells under the navigator's menu items are filled first. The fill stops
        // before kNameColumn, so the area names beside them stay.
        rip->FillCells({1, window_.bottom + 1, kNameColumn - 1, window_.bottom + kNavigatorRows},
                       terminal_.color(ColorRole::NormalBack));
    }
    EntryRowList::BuildMenu();
}

void NewsList::ShowNavigator() {
    // Both neighbours are searched for anew at each drawing, and a text stands in the row where
    // there is none.
    const auto neighbour = [this](bool forward, TextId none) {
        const auto news = areas_.Neighbour(base_->area(), forward);
        return "  " + (news ? news->area.name.str() : Lang_Text(none));
    };
    int row = window_.bottom;
    terminal_.UseColors(ColorRole::Emphasis, ColorRole::NormalBack);
    for (const std::string& line :
         {neighbour(false, kTextNoneBefore), "*>" + base_->area().name.str(), neighbour(true, kTextNoneAfter)}) {
        // The two marker characters come on top of the name's 56, so a line from column 21 ends at
        // column 78 at the latest.
        terminal_.WriteLineAt(kNameColumn, ++row, Str_Left(line, 2 + kNameWidth));
    }
}

void NewsList::News_Navigate(bool forward) {
    const auto news = areas_.Neighbour(base_->area(), forward);
    // Stepping past the first or the last area is thus a way out of the list. News_ListNew still
    // gives true then, since the list was shown.
    if (!news || !Open(*news)) return Leave();
    ShowNavigator();
    ShowFirstPage();
}

// The reader opens in the list's own rows.
void NewsList::CmdRead() {
    if (const auto target = AskTarget(kTextRead)) {
        RunCommand("LESEN", *target, " /WU:3 /WD:" + Str_LongToText(window_.bottom));
    }
}

void NewsList::HandleKey() {
    // The base class goes first, and the key is read only afterwards, so a key that it has
    // replaced counts in its new form. kKeyStay matches neither test and moves nothing.
    EntryRowList::HandleKey();
    const KeyCode key = terminal_.lastKey();
    if (key == kKeyAreaBefore || key == kKeyAreaAfter) News_Navigate(key == kKeyAreaAfter);
}

}  // namespace

bool News_ListNew(UiContext& ui, AreaFilter filter, int row) {
    PortStat_SetActivityMsg(ui.board, kTextActivity);
    const NewsAreas areas(ui, filter);
    // When this finds nothing it has already set the pending error, so the return below needs none
    // of its own. The list keeps a reference to the areas, which must therefore be declared before
    // it.
    const auto first = areas.First(row);
    NewsList list(ui, areas);
    if (!first || !list.Open(*first) || !list.Setup()) return false;
    list.Run();
    return true;
}

}  // namespace vlm
