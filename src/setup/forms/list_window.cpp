/*
 * Shows one indexed database as a scrolling list with type-to-search, and hands adding, editing
 * and deleting to its StoreEditor. The rows on screen are a copy held in page_, which Draw uses
 * without touching the database. Whatever moves or renews them goes through Read, which opens the
 * database for just that step. Handle tries search first, then scrolling, then the record actions,
 * and each relies on the selection left by the one before.
 */
#include "setup/forms/list_window.h"

#include <algorithm>
#include <utility>

#include "foundation/isam/isam_db.h"
#include "foundation/records/field_table.h"
#include "foundation/util/strings.h"
#include "setup/commands.h"
#include "setup/ui/controls.h"

namespace vlm {
namespace {

using namespace ui;

constexpr int kListHelp = 20676;
constexpr std::size_t kLongestSearch = 20;

// The first column takes what a wide window has to spare.
template <typename TextOf>
std::string Columns(const StoreInfo& info, int width, TextOf textOf) {
    // Each column costs its width plus a leading blank, and one cell stays for the scroll bar. At
    // width 60 with columns of 20 and 10, 59 - 21 - 11 leaves 27, so the first becomes 47 wide. In
    // a narrow window the rest is negative and counts as 0.
    int spare = width - 1;
    for (const ListColumn& column : info.columns) spare -= column.width + 1;
    std::string line;
    for (const ListColumn& column : info.columns) {
        line += ' ' + Str_FixWidth(textOf(column), column.width + std::max(std::exchange(spare, 0), 0));
    }
    return Str_PadRight(line, width);
}

}  // namespace

ListWindow::ListWindow(Application& app, Board& board, StoreId id, Rect bounds)
    : Window(app, bounds, ""), editor_(app, board, id) {
    SetHelpContext(kListHelp);
}

std::unique_ptr<ListWindow> ListWindow::Open(Application& app, Board& board, StoreId id, Rect bounds,
                                             std::string_view selectedKey) {
    std::unique_ptr<ListWindow> window(new ListWindow(app, board, id, bounds));
    return window->Read([&](IsamDb& db) { window->page_.Seek(db, selectedKey); }) ? std::move(window) : nullptr;
}

// The height is set before the reading, so the page is filled to the window's present size. The
// result tells whether the database opened, not whether anything was found.
bool ListWindow::Read(const std::function<void(IsamDb&)>& reading) {
    const auto db = editor_.store().Open();
    page_.SetHeight(RowArea().height);
    if (db) reading(*db);
    return db != nullptr;
}

void ListWindow::Reload() {
    Read([&](IsamDb& db) { page_.Reload(db); });
}

void ListWindow::SetBounds(Rect bounds) {
    const int height = this->bounds().height;
    Window::SetBounds(bounds);
    // Width alone needs no new reading, because Draw lays out the columns each time.
    if (this->bounds().height != height) Reload();
}

std::string ListWindow::title() const {
    return std::string(editor_.store().info().title) + " (" + std::to_string(page_.total()) + ')';
}

std::string ListWindow::Footer() const {
    // A tilde marks highlighted text in the footer, so a typed one is shown as a dash.
    if (!search_.empty()) return "Search: " + Str_ReplaceAll(search_, "~", "-");
    return "~Enter~ Edit  ~Ins~ New  ~Del~ Delete  Type to search";
}

void ListWindow::Draw(const Canvas& canvas, bool focused) const {
    Window::Draw(canvas, focused);
    const RecordStore& store = editor_.store();
    const Canvas own = canvas.In(scheme());
    const Canvas area = own.Part(RowArea());
    own.Part(Inside()).Text(
        {}, Columns(store.info(), area.width(), [](const ListColumn& column) { return column.heading; }),
        own.Color(Role::Accent));
    int y = 0;
    for (const KeyPage::Row& row : page_.rows()) {
        const auto value = [&](const ListColumn& column) {
            // Each column of the store must name a field of its table; the result of Find is used
            // unchecked.
            return store.fields().Find(column.field)->Show(row.record);
        };
        const bool selected = y == page_.selected();
        area.Text({0, y}, Columns(store.info(), area.width(), value),
                  own.Color(selected ? Role::Selected : Role::Text));
        if (selected && focused) area.SetCursor({0, y}, false);
        ++y;
    }
    area.ScrollBar(page_.position(), KeyPage::kScale);
}

bool ListWindow::Handle(const Event& event) {
    if (event.kind == Event::Kind::Broadcast) {
        if (event.command == cmd::kRefresh) Reload();
        // Not claimed as handled, so that the other windows get the broadcast as well.
        return false;
    }
    if (Search(event)) return true;
    search_.clear();
    if (event.kind == Event::Kind::Press) Window::Handle(event);
    // Must come before Act: a double click first selects the row under the mouse, which Act then
    // opens.
    const bool scrolled = Scroll(event.Within(RowArea()));
    return Act(event) || scrolled || event.kind == Event::Kind::Press || Window::Handle(event);
}

bool ListWindow::Scroll(const Event& event) {
    const Rect area{0, 0, RowArea().width, RowArea().height};
    auto step = ScrollStep(event, area);
    if (const auto target = ScrollTarget(event, area, KeyPage::kScale)) {
        return Read([&](IsamDb& db) { page_.SeekPosition(db, *target); });
    }
    // A click becomes a step relative to the selection: with row 2 selected, a click on row 5
    // steps by 3.
    if (!step && event.kind == Event::Kind::Press && area.Contains(event.at)) step = event.at.y - page_.selected();
    return step && Read([&](IsamDb& db) { page_.Step(db, *step); });
}

// Once 20 characters are reached, further ones are swallowed. If the database cannot be opened
// this returns false, and Handle then drops the search text.
bool ListWindow::Search(const Event& event) {
    if (event.key == key::kBackspace) {
        search_ = Str_DropRight(search_, 1);
    } else if (!event.IsCharacter()) {
        return false;
    } else if (search_.size() < kLongestSearch) {
        search_ += static_cast<char>(event.key);
    }
    const std::string key = editor_.store().info().keyIgnoresCase ? Str_Upper(search_) : search_;
    return Read([&](IsamDb& db) { page_.Seek(db, key); });
}

bool ListWindow::Act(const Event& event) {
    // The last column belongs to the scroll bar, where a double click must not open a record.
    const bool onRow = event.doubleClick && RowArea().Contains(event.at) && event.at.x < RowArea().right() - 1;
    const bool opens = event.key == key::kEnter || onRow;
    if (!opens && event.key != key::kInsert && event.key != key::kDelete) return false;

    // Fetches the row anew, so the editor starts from what is stored now. The record is then
    // copied, as a refresh during editing may replace the page.
    Reload();
    const auto record = page_.current() != nullptr ? std::optional(page_.current()->record) : std::nullopt;
    std::optional<std::string> stored;
    if (event.key == key::kDelete) {
        if (record) editor_.Delete(*record);
    } else {
        // Enter on an empty list adds a record, just as Ins does.
        stored = opens && record ? editor_.Edit(*record) : editor_.Add();
    }
    // A stored record is sought by its new key, since editing may have moved it; otherwise the
    // selection is sought again.
    return Read([&](IsamDb& db) { page_.Seek(db, stored ? db.KeyText(*stored, 1) : SelectedKey()); });
}

}  // namespace vlm
