#pragma once

#include <cstdint>
#include <vector>

#include "boardui/lists/entry_list.h"

namespace vlm {

// One entry at a time, with its text in pages.
class EntryReader final : public EntryList {
public:
    EntryReader(UiContext& ui, ListWindow window);

    bool Setup() override;

private:
    enum class Frame : std::uint8_t { None, File, Message };

    bool Restart() override;
    ChoiceMenu MakeMenu() override;
    void ShowPage(Paging paging) override;
    void Repaint() override;
    void ShowMarkFlag(bool on) override;
    void MarkKey() override;
    void CursorKey() override;
    void HandleKey() override;
    bool StepToCursor() override;
    std::optional<std::string> AskTarget(TextId title) override;

    [[nodiscard]] int firstTextRow() const { return window_.top + 2; }
    [[nodiscard]] int lastTextRow() const { return window_.bottom - 1; }
    [[nodiscard]] bool OpenFrom(std::int32_t position);
    void BeginEntry();
    [[nodiscard]] bool Turn(Paging paging);
    void ShowText();

    std::int32_t position_ = 0;
    std::vector<std::int32_t> pageStarts_;  // in the entry's text, up to that of the page that is shown
    std::optional<std::int32_t> nextPage_;
    Frame frame_ = Frame::None;
};

}  // namespace vlm
