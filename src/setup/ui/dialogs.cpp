/*
 * Builds small modal dialogs, runs them and turns their outcome into a plain return value. Each
 * function sizes a Dialog from its content, adds the views, then the buttons, and blocks in Run
 * until some action calls End. The dialog and its views live on the caller's stack, so results are
 * copied out before the function returns.
 */
#include "setup/ui/dialogs.h"

#include <algorithm>

#include "setup/ui/application.h"
#include "setup/ui/controls.h"

namespace vlm::ui {
namespace {

constexpr int kLeastButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kLeastTextWidth = 36;
constexpr int kMostTextWidth = 62;
constexpr int kMostListRows = 14;
// The frame with a margin of one on either side, and the rows that the buttons take with the frame.
constexpr int kSideRoom = 4;
constexpr int kButtonRows = 4;

struct Answer {
    std::string_view label;
    CommandCode outcome;
};

// "Cancel" takes 6 + 4 = 10 columns, and "OK" is widened to the same 10.
int ButtonWidth(const ButtonSpec& button) { return std::max(LabelWidth(button.label) + 4, kLeastButtonWidth); }

int WidthFor(const std::vector<std::string>& lines) {
    std::size_t width = kLeastTextWidth;
    for (const std::string& line : lines) width = std::max(width, line.size());
    return std::min(static_cast<int>(width), kMostTextWidth);
}

CommandCode MessageBox(Application& app, std::string title, std::string_view text,
                       std::initializer_list<Answer> answers) {
    // Wrapped here only to measure, since StaticText wraps the text again by itself. Both give the
    // same lines although the view may be narrower: a word that did not fit in 62 columns does not
    // fit in fewer.
    const auto lines = WrapText(text, kMostTextWidth);
    const int width = WidthFor(lines);
    const auto height = static_cast<int>(lines.size());
    // Two columns more than kSideRoom, because the text starts at column 3. The rows are frame,
    // blank, text, blank, buttons and frame, which makes the text's height plus 5.
    Dialog dialog(app, app.Centered(width + kSideRoom + 2, height + kButtonRows + 1), std::move(title));
    dialog.Add<StaticText>(Rect{3, 2, width, height}, std::string(text));
    std::vector<ButtonSpec> buttons;
    for (const Answer& answer : answers) buttons.push_back(dialog.Ending(std::string(answer.label), answer.outcome));
    dialog.AddButtons(buttons);
    return dialog.Run();
}

}  // namespace

// The action keeps a bare pointer to this dialog, so it must not be called once the dialog is
// gone.
ButtonSpec Dialog::Ending(std::string label, CommandCode outcome) {
    return {std::move(label), [this, outcome] { End(outcome); }};
}

void Dialog::AddButtons(const std::vector<ButtonSpec>& buttons) {
    // Starts one gap below zero because n buttons have n - 1 gaps. Two buttons of 10 give -2 + 12
    // + 12 = 22, and in a dialog 42 wide the first starts at column 10.
    int total = -kButtonGap;
    for (const ButtonSpec& button : buttons) total += ButtonWidth(button) + kButtonGap;
    int x = (bounds().width - total) / 2;
    for (const ButtonSpec& button : buttons) {
        Add<Button>(Rect{x, bounds().height - 2, ButtonWidth(button), 1}, button.label, button.action);
        x += ButtonWidth(button) + kButtonGap;
    }
    // Needs at least one button. It also replaces an action given to OnEnter before, so OnEnter
    // has to come after AddButtons.
    onEnter_ = buttons.front().action;
}

CommandCode Dialog::Run() { return app().Execute(*this); }

bool Dialog::Handle(const Event& event) {
    // The window and its views come first, so a view that uses Enter itself keeps the default
    // button from being pressed.
    if (Window::Handle(event)) return true;
    if (event.key != key::kEnter || !onEnter_) return false;
    onEnter_();
    return true;
}

void ShowNote(Application& app, std::string_view text) { MessageBox(app, "Information", text, {{"O~K~", cmd::kOk}}); }

void ShowError(Application& app, std::string_view text) { MessageBox(app, "Error", text, {{"O~K~", cmd::kOk}}); }

bool AskYesNo(Application& app, std::string_view question) {
    // Any outcome other than kYes counts as a no.
    return MessageBox(app, "Confirm", question, {{"~Y~es", cmd::kYes}, {"~N~o", cmd::kNo}}) == cmd::kYes;
}

CommandCode AskYesNoCancel(Application& app, std::string_view question) {
    return MessageBox(app, "Confirm", question, {{"~Y~es", cmd::kYes}, {"~N~o", cmd::kNo}, {"Cancel", cmd::kCancel}});
}

std::optional<std::string> AskText(Application& app, const TextQuestion& question) {
    // WidthFor never exceeds kMostTextWidth, so the bounds of the clamp are in order. A limit of 8
    // still gets 36 columns, and one of 128 gets 62, where the line scrolls.
    const int width = std::clamp(question.maxLength + 2, WidthFor({question.prompt}), kMostTextWidth);
    Dialog dialog(app, app.Centered(width + kSideRoom, 3 + kButtonRows), question.title);
    dialog.Add<StaticText>(Rect{2, 2, width, 1}, question.prompt);
    auto& line = dialog.Add<InputLine>(Rect{2, 3, width, 1}, question.maxLength);
    if (question.masked) line.Mask();
    if (question.historyList != 0) line.UseHistory(app, question.historyList);
    dialog.AddOkCancel();
    // Leaves before Remember, so that cancelled input stays out of the history.
    if (dialog.Run() != cmd::kOk) return std::nullopt;
    line.Remember();
    return line.text();
}

std::optional<int> PickFromList(Application& app, std::string title, const std::vector<std::string>& items,
                                int selected) {
    const int width = WidthFor(items) + 2;
    // An empty list still gets one row, and one longer than 14 scrolls.
    const int height = std::clamp(static_cast<int>(items.size()), 1, kMostListRows);
    Dialog dialog(app, app.Centered(width + kSideRoom, height + kButtonRows + 1), std::move(title));
    auto& list = dialog.Add<ListBox>(Rect{2, 2, width, height}, items);
    list.Select(selected);
    list.OnChoose([&] { dialog.End(cmd::kOk); });
    dialog.AddOkCancel();
    // OK on an empty list gives nothing, as there is no item that the selection could stand for.
    return dialog.Run() == cmd::kOk && !items.empty() ? std::optional(list.selected()) : std::nullopt;
}

void MouseDialog(Application& app) {
    Dialog dialog(app, app.Centered(kLeastTextWidth + kSideRoom, 2 + kButtonRows), "Mouse");
    // The only box is bit 0 of the value, and the setting changes on OK alone.
    const auto& boxes =
        dialog.Add<CheckBoxes>(Rect{3, 2, kLeastTextWidth - 1, 1},
                               std::vector<std::string>{"Swap left and right button"}, app.buttonsSwapped() ? 1 : 0);
    dialog.AddOkCancel();
    if (dialog.Run() == cmd::kOk) app.SwapButtons(boxes.value() != 0);
}

}  // namespace vlm::ui
