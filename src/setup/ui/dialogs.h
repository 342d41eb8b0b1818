// Modal dialogs, and those that every program needs. Whatever is cancelled gives nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/ui/view.h"

namespace vlm::ui {

struct ButtonSpec {
    std::string label;
    std::function<void()> action;
};

class Dialog : public Window {
public:
    using Window::Window;

    // A button that ends the dialog with that outcome.
    ButtonSpec Ending(std::string label, CommandCode outcome);
    // Centred in the last row but one. Enter presses the first, wherever it has no other meaning.
    void AddButtons(const std::vector<ButtonSpec>& buttons);
    void AddOkCancel() { AddButtons({Ending("O~K~", cmd::kOk), Ending("Cancel", cmd::kCancel)}); }
    void OnEnter(std::function<void()> action) { onEnter_ = std::move(action); }
    CommandCode Run();

    bool Handle(const Event& event) override;

protected:
    Scheme scheme() const override { return Scheme::Dialog; }
    bool Resizable() const override { return false; }

private:
    std::function<void()> onEnter_;
};

void ShowNote(Application& app, std::string_view text);
void ShowError(Application& app, std::string_view text);
[[nodiscard]] bool AskYesNo(Application& app, std::string_view question);
// kYes, kNo or kCancel.
[[nodiscard]] CommandCode AskYesNoCancel(Application& app, std::string_view question);

struct TextQuestion {
    std::string title;
    std::string prompt;
    int maxLength = 0;
    int historyList = 0;  // 0: none
    bool masked = false;
};
[[nodiscard]] std::optional<std::string> AskText(Application& app, const TextQuestion& question);

// The item's place, from 0.
[[nodiscard]] std::optional<int> PickFromList(Application& app, std::string title,
                                              const std::vector<std::string>& items, int selected = 0);

// The full path of a file that need not exist.
[[nodiscard]] std::optional<std::string> AskFileName(Application& app, std::string title, std::string button);
void ChangeDirectoryDialog(Application& app);
// Changes the application's palette.
void ColorDialog(Application& app);
void MouseDialog(Application& app);

}  // namespace vlm::ui
