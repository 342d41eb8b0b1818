#include "setup/forms/value_dialogs.h"

#include <algorithm>
#include <cctype>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "setup/forms/form_rows.h"
#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

// Sixteen bytes in a row, behind the place of the first.
class ByteGrid : public View {
public:
    static constexpr int kColumns = 16;
    static constexpr int kMargin = 4;
    static constexpr int kCellWidth = 3;
    static constexpr int kWidth = kMargin + kColumns * kCellWidth;

    ByteGrid(Rect bounds, std::string& bytes) : View(bounds), bytes_(bytes) {}

    bool TakesFocus() const override { return true; }

    void Draw(const Canvas& canvas, bool focused) const override {
        for (int at = 0; at < std::ssize(bytes_); ++at) {
            const Point place{kMargin + at % kColumns * kCellWidth, at / kColumns};
            const bool selected = focused && at == selected_;
            if (at % kColumns == 0) canvas.Text({0, place.y}, Str_HexByte(Byte(at)) + ':', canvas.Color(Role::Text));
            canvas.Text(place, Str_HexByte(Byte(bytes_[at])) + ' ',
                        canvas.Color(selected ? Role::Selected : Role::Field));
            if (selected) canvas.SetCursor({place.x + (lowDigit_ ? 1 : 0), place.y}, true);
        }
    }

    bool Handle(const Event& event) override {
        if (event.IsCharacter() && std::isxdigit(event.key) != 0) {
            const int digit = Str_HexToLong(std::string(1, static_cast<char>(event.key)));
            char& byte = bytes_[selected_];
            byte = static_cast<char>(lowDigit_ ? (byte & 0xF0) | digit : (byte & 0x0F) | digit << 4);
            lowDigit_ = !lowDigit_;
            if (!lowDigit_) Select(selected_ + 1);
            return true;
        }
        if (event.kind == Event::Kind::Press) Select(event.at.y * kColumns + (event.at.x - kMargin) / kCellWidth);
        const int step = int{event.key == key::kRight} - int{event.key == key::kLeft} +
                         kColumns * (int{event.key == key::kDown} - int{event.key == key::kUp});
        if (step != 0) Select(selected_ + step);
        return step != 0 || event.kind == Event::Kind::Press;
    }

private:
    void Select(int at) {
        if (at >= 0 && at < std::ssize(bytes_)) selected_ = at;
        lowDigit_ = false;
    }

    std::string& bytes_;
    int selected_ = 0;
    bool lowDigit_ = false;
};

void EditBytes(Application& app, const FormRow& row) {
    const auto stored = row.record.subspan(row.field->offset, row.field->size);
    std::string bytes(stored.begin(), stored.end());
    const int height = (static_cast<int>(bytes.size()) + ByteGrid::kColumns - 1) / ByteGrid::kColumns;
    Dialog dialog(app, app.Centered(ByteGrid::kWidth + 4, height + 5), row.label);
    dialog.Add<ByteGrid>(Rect{2, 2, ByteGrid::kWidth, height}, bytes);
    dialog.AddOkCancel();
    if (dialog.Run() == cmd::kOk) std::ranges::copy(bytes, stored.begin());
}

void EditMask(Application& app, const FormRow& row) {
    constexpr Rect kBoxes{2, 2, 74, 11};
    Dialog dialog(app, app.Centered(kBoxes.width + 4, kBoxes.height + 5), row.label + " (Space switches)");
    const auto& boxes =
        dialog.Add<CheckBoxes>(kBoxes, row.names, static_cast<std::uint32_t>(row.field->Number(row.record, row.index)));
    dialog.AddOkCancel();
    if (dialog.Run() == cmd::kOk) row.field->SetNumber(row.record, boxes.value(), row.index);
}

void PickChoice(Application& app, const FormRow& row) {
    const auto& choices = row.field->choices;
    std::vector<std::string> names;
    for (const FieldChoice& choice : choices) names.emplace_back(choice.name);
    const auto now = std::ranges::find(choices, row.field->Number(row.record, row.index), &FieldChoice::value);
    const auto picked = PickFromList(app, row.label, names, now == choices.end() ? 0 : int(now - choices.begin()));
    if (picked) row.field->SetNumber(row.record, choices[*picked].value, row.index);
}

void PickRecord(Application& app, const FormRow& row) {
    std::vector<std::string> items{"0  (none)"};
    for (const std::string& name : row.names) items.push_back(std::to_string(items.size()) + "  " + name);
    const auto picked = PickFromList(app, row.label, items, Saturate32(row.field->Number(row.record, row.index)));
    if (picked) row.field->SetNumber(row.record, *picked, row.index);
}

}  // namespace

bool Form_Choose(ui::Application& app, const FormRow& row) {
    const Field& field = *row.field;
    if (row.NamesRecord()) {
        PickRecord(app, row);
    } else if (field.kind == FieldKind::Flag) {
        field.SetNumber(row.record, field.Number(row.record, row.index) == 0 ? 1 : 0, row.index);
    } else if (field.kind == FieldKind::Choice) {
        PickChoice(app, row);
    } else if (field.kind == FieldKind::Mask) {
        EditMask(app, row);
    } else if (field.kind == FieldKind::Bytes) {
        EditBytes(app, row);
    } else {
        return false;
    }
    return true;
}

}  // namespace vlm
