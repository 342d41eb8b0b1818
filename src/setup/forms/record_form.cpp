/*
 * Runs a dialog that edits raw records through rows of labels and values. FieldSheet holds the
 * pages and the open input line: a key or click selects a row, starts typing or opens a chooser,
 * and Commit parses the typed text into the record. RecordForm surrounds the sheet with buttons
 * and the selected row's hint, and compares the records' bytes with those at the start to tell
 * whether closing needs a question. OK first commits, then asks the caller's check, then ends. The
 * rows work on the caller's own strings, so a caller that may have to discard changes passes a
 * copy.
 */
#include "setup/forms/record_form.h"

#include <algorithm>
#include <memory>

#include "foundation/util/strings.h"
#include "setup/forms/value_dialogs.h"
#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr int kFormHelp = 100;
constexpr int kFormWidth = 78;
constexpr int kSheetWidth = kFormWidth - 4;
// The frame, the line of hints, the buttons and the empty rows between them.
constexpr int kRowsAroundSheet = 6;
constexpr int kLongestNumber = 32;
constexpr int kLongestPassword = 20;

// One byte of a text field is not open to typing: a field of 41 bytes takes 40 characters. For a
// PasswordCheck the field's size is not consulted, and the remaining kinds share one limit for
// their written form.
int LongestInput(const Field& field) {
    switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::Path:
        case FieldKind::Directory:
        case FieldKind::Password:
            return static_cast<int>(field.size) - 1;
        case FieldKind::PasswordCheck:
            return kLongestPassword;
        default:
            return kLongestNumber;
    }
}

// Where the titles of the pages stand; one page needs none.
std::vector<Rect> TabPlaces(const std::vector<FormPage>& pages) {
    std::vector<Rect> places;
    Rect place{0, 0, 0, 1};
    for (const FormPage& page : pages) {
        // A tab is two columns wider than its title, for the brackets or blanks that Draw puts
        // around it. One that would pass column 74 starts a new row: after a tab that ends at 66,
        // a title of 10 letters would reach 78, so it moves to column 0 of the next row.
        place = {place.right(), place.y, static_cast<int>(page.title.size()) + 2, 1};
        if (place.right() > kSheetWidth) place = {0, place.y + 1, place.width, 1};
        if (pages.size() > 1) places.push_back(place);
    }
    return places;
}

// With one row of tabs bottom() is 1 and the fields start in row 2, which leaves row 1 for the
// line that Draw puts between them.
int FirstRowBelow(const std::vector<Rect>& tabs) { return tabs.empty() ? 1 : tabs.back().bottom() + 1; }

// The pages' titles, and below them a label and a value in each row.
class FieldSheet : public View {
public:
    // The tabs are worked out from the member, because the parameter has been moved from by then.
    // This relies on pages_ being declared before tabs_.
    FieldSheet(Rect bounds, Application& app, std::vector<FormPage> pages)
        : View(bounds), app_(app), pages_(std::move(pages)), tabs_(TabPlaces(pages_)) {}

    // Needs an open page with at least one row.
    const FormRow& row() const { return rows()[position_.selected]; }
    bool isTyping() const { return input_ != nullptr; }
    bool hasPages() const { return !tabs_.empty(); }

    // All records in one text, to tell whether any has changed.
    std::string Contents() const {
        // The first row stands for its whole page, so the rows of a page have to share one record.
        // A record spread over several pages is added once for each, which does not disturb a
        // comparison of two such texts.
        std::string bytes;
        for (const FormPage& page : pages_)
            bytes.append(page.rows.front().record.data(), page.rows.front().record.size());
        return bytes;
    }

    bool TakesFocus() const override { return true; }
    bool ReleaseFocus() override { return Commit(); }

    void Draw(const Canvas& canvas, bool focused) const override {
        for (int page = 0; page < std::ssize(tabs_); ++page) {
            const bool open = page == page_;
            canvas.Text({tabs_[page].x, tabs_[page].y}, (open ? '[' : ' ') + pages_[page].title + (open ? ']' : ' '),
                        canvas.Color(open ? Role::Selected : Role::Text));
        }
        if (hasPages()) canvas.Fill({0, RowArea().y - 1, kSheetWidth, 1}, '\xC4', canvas.Color(Role::Text));
        const Canvas area = canvas.Part(RowArea());
        for (int index = position_.top, y = 0; index < Count() && y < area.height(); ++index, ++y) {
            const bool selected = focused && index == position_.selected;
            const Canvas value = area.Part(ValueArea(y));
            area.Text({0, y}, rows()[index].label, area.Color(selected ? Role::Accent : Role::Text));
            // The row being typed in shows the input line's text, since the record still holds the
            // old value until Commit.
            if (selected && isTyping()) {
                input_->Draw(value, true);
                continue;
            }
            value.Text({}, Str_PadRight(rows()[index].Shown(), value.width()),
                       area.Color(selected ? Role::Selected : Role::Field));
            if (selected) value.SetCursor({}, false);
        }
        if (Count() > area.height()) area.ScrollBar(position_.selected, Count() - 1);
    }

    // While typing, Escape drops the text and leaves the record as it was. An event that the input
    // line does not take commits the text first and then does its usual work, so a click on
    // another row stores this one and selects that one. A refused text swallows the event and
    // stays open.
    bool Handle(const Event& event) override {
        if (isTyping()) {
            if (event.key == key::kEscape) {
                input_.reset();
                return true;
            }
            if (event.kind == Event::Kind::Key && input_->Handle(event)) return true;
            if (event.kind == Event::Kind::Drag || !Commit()) return true;
            // Enter moves one row down here, because in HandleKey it would open the same row
            // again.
            if (event.key == key::kEnter) return position_.Handle(Event::OfKey(key::kDown), Count(), RowArea());
        }
        return event.IsMouse() ? HandleMouse(event) : HandleKey(event);
    }

    // Stores what is being typed. False, after the reason was shown, when it is refused.
    bool Commit() {
        if (!isTyping()) return true;
        if (const Refusal refusal = Store(input_->text())) {
            ShowError(app_, row().label + ": " + *refusal + '.');
            // A refused secret has to be typed from the start; other text stays, to be corrected.
            input_->SetText(row().IsSecret() ? "" : std::string(input_->text()));
            return false;
        }
        input_.reset();
        return true;
    }

private:
    const std::vector<FormRow>& rows() const { return pages_[page_].rows; }
    int Count() const { return static_cast<int>(rows().size()); }
    Rect RowArea() const { return {0, FirstRowBelow(tabs_), kSheetWidth, bounds().height - FirstRowBelow(tabs_)}; }

    // Values line up behind the longest label of the page: a label of 20 letters puts them at
    // column 22 with 52 columns, or 50 when the rows need a scroll bar. `y` counts from the top of
    // RowArea.
    Rect ValueArea(int y) const {
        int x = 0;
        for (const FormRow& each : rows()) x = std::max(x, static_cast<int>(each.label.size()) + 2);
        return {x, y, kSheetWidth - x - (Count() > RowArea().height ? 2 : 0), 1};
    }

    // For a secret, an empty entry or a cancelled repetition counts as success without a change:
    // typing ends and the old password stays. Clearing one is therefore left to the Delete key.
    Refusal Store(const std::string& text) const {
        if (row().IsSecret()) {
            if (text.empty()) return std::nullopt;
            const auto again = AskText(app_, {row().label, "Once more:", LongestInput(*row().field), 0, true});
            if (!again) return std::nullopt;
            if (*again != text) return "the two entries differ";
        }
        return row().field->Parse(row().record, text, row().index);
    }

    void StartTyping() {
        input_ = std::make_unique<InputLine>(ValueArea(0), LongestInput(*row().field));
        input_->SetText(row().Typed());
        if (row().IsSecret()) input_->Mask();
    }

    void Activate() {
        if (!Form_Choose(app_, row())) StartTyping();
    }

    void OpenPage(int page) {
        const auto count = static_cast<int>(pages_.size());
        // Adding the count before taking the remainder lets both ends wrap: of three pages, -1
        // becomes 2 and 3 becomes 0. The position starts afresh, as the new page may have fewer
        // rows.
        page_ = (page + count) % count;
        position_ = {};
    }

    bool HandleKey(const Event& event) {
        const FieldKind kind = row().field->kind;
        // These three kinds are changed by Activate alone, so a letter does not start an input
        // line for them.
        const bool typeable = kind != FieldKind::Flag && kind != FieldKind::Choice && kind != FieldKind::Bytes;
        if (event.key == key::kLeft || event.key == key::kRight) {
            if (hasPages()) OpenPage(page_ + (event.key == key::kRight ? 1 : -1));
        } else if (event.key == key::kEnter || (event.key == ' ' && (!typeable || !row().names.empty()))) {
            Activate();
        } else if (event.key == key::kDelete && row().IsSecret()) {
            // This stands before the branch for typing, which would open an input line for Delete.
            // It parses an empty text directly, as Store takes an empty secret to mean no change.
            static_cast<void>(row().field->Parse(row().record, "", row().index));
        } else if (typeable && (event.IsCharacter() || event.key == key::kDelete || event.key == key::kBackspace)) {
            StartTyping();
            // The key that started the typing is also its first input.
            input_->Handle(event);
        } else {
            return event.IsCharacter() || position_.Handle(event, Count(), RowArea());
        }
        return true;
    }

    bool HandleMouse(const Event& event) {
        const auto tab = std::ranges::find_if(tabs_, [&](Rect place) { return place.Contains(event.at); });
        if (event.kind == Event::Kind::Press && tab != tabs_.end()) {
            OpenPage(static_cast<int>(tab - tabs_.begin()));
        } else if (event.kind == Event::Kind::Wheel || RowArea().Contains(event.at)) {
            position_.Handle(event.Within(RowArea()), Count(), RowArea());
            // The limit keeps a double click on the scroll bar's columns from opening the row.
            if (event.doubleClick && event.at.x < ValueArea(0).right()) Activate();
        }
        return true;
    }

    Application& app_;
    std::vector<FormPage> pages_;
    std::vector<Rect> tabs_;
    int page_ = 0;
    ListPosition position_;
    // Null unless a value is being typed; isTyping rests on this.
    std::unique_ptr<InputLine> input_;
};

// The longest page sets the height: 10 rows under one row of tabs give 2 + 10 + 6 = 18. Beyond the
// desktop's height the form is cut and its rows scroll.
Rect FormBounds(const Application& app, const std::vector<FormPage>& pages) {
    std::size_t rows = 0;
    for (const FormPage& page : pages) rows = std::max(rows, page.rows.size());
    const int wanted = FirstRowBelow(TabPlaces(pages)) + static_cast<int>(rows) + kRowsAroundSheet;
    return app.Centered(kFormWidth, std::min(wanted, app.DesktopArea().height));
}

class RecordForm : public Dialog {
public:
    // The order matters: the base class measures spec.pages before the sheet takes them over, and
    // untouched_ copies the records once the sheet exists and before any event can change them.
    RecordForm(Application& app, FormSpec spec)
        : Dialog(app, FormBounds(app, spec.pages), std::move(spec.title)),
          check_(std::move(spec.check)),
          sheet_(
              Add<FieldSheet>(Rect{2, 1, kSheetWidth, bounds().height - kRowsAroundSheet}, app, std::move(spec.pages))),
          untouched_(sheet_.Contents()) {
        SetHelpContext(kFormHelp);
        std::vector<ButtonSpec> buttons{{"O~K~", [this] { Accept(); }}, Ending("Cancel", cmd::kCancel)};
        if (spec.action) buttons.push_back({std::move(spec.actionLabel), std::move(spec.action)});
        AddButtons(buttons);
    }

    void Draw(const Canvas& canvas, bool focused) const override {
        Dialog::Draw(canvas, focused);
        const Canvas hint = canvas.In(scheme()).Part({2, bounds().height - 4, kSheetWidth, 1});
        hint.Label({}, sheet_.row().Hint(), hint.Color(Role::Text));
    }

    bool Handle(const Event& event) override {
        if (event.key != key::F(2)) return Dialog::Handle(event);
        Accept();
        return true;
    }

protected:
    std::string Footer() const override {
        return std::string("~F2~ OK  ~Esc~ Cancel") + (sheet_.hasPages() ? "  ~Left~/~Right~ Page" : "");
    }

    void RequestClose() override {
        // The bytes are compared, so a value that was changed and then changed back closes without
        // a question. Nothing is restored here when the changes are thrown away.
        if (sheet_.Contents() == untouched_ || AskYesNo(app(), "Throw the changes away?")) End(cmd::kCancel);
    }

private:
    void Accept() {
        // Text still being typed has to reach the record before check_ looks at it. Commit has
        // already shown the reason if it fails.
        if (!sheet_.Commit()) return;
        if (const Refusal refusal = check_ ? check_() : std::nullopt) return ShowError(app(), *refusal);
        End(cmd::kOk);
    }

    std::function<Refusal()> check_;
    FieldSheet& sheet_;
    std::string untouched_;
};

}  // namespace

// The rows, the check and the action may refer to the caller's variables, which must live until
// this returns.
bool Form_Run(ui::Application& app, FormSpec spec) { return RecordForm(app, std::move(spec)).Run() == ui::cmd::kOk; }

}  // namespace vlm
