#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "boardui/lists/entry_list.h"

namespace vlm {

// A page of one-line rows, the newest entry first.
class EntryRowList : public EntryList {
public:
    EntryRowList(UiContext& ui, ListWindow window, TextId activity);

    bool Setup() override;

protected:
    // The texts of the menu's items, in the order of their ids.
    static constexpr std::array kMenuTexts{TextId{22241}, TextId{22242}, TextId{22244}, TextId{22246},
                                           TextId{22243}, TextId{22245}, TextId{22247}, TextId{22249}};
    static constexpr auto kTextRead = TextId{25010};

    ChoiceMenu MakeMenu() override;
    void BuildMenu() override;
    void Repaint() override;
    void HandleKey() override;
    std::optional<std::string> AskTarget(TextId title) final;
    virtual void CmdRead();

    // Draws the frame and the newest entries.
    void ShowFirstPage();

private:
    void ShowPage(Paging paging) final;
    void ShowMarkFlag(bool on) final;
    void MarkKey() final;
    void CursorKey() final;
    bool StepToCursor() final;

    [[nodiscard]] int rowsPerPage() const { return window_.bottom - window_.top - 2; }
    [[nodiscard]] int ScreenRow(std::size_t index) const { return window_.top + 1 + static_cast<int>(index); }
    [[nodiscard]] bool ShowsAllAreas() const;
    [[nodiscard]] bool StepToPage(Paging paging);
    [[nodiscard]] std::string LineText();
    void MoveCursor(std::size_t index);
    bool ToggleRowMark(std::size_t index);
    [[nodiscard]] std::optional<std::int32_t> AskEntry(TextId title, TextId defaultItem);
    void CmdArchive();

    std::vector<std::int32_t> rows_;  // the positions that are shown
    std::size_t cursor_ = 0;
    std::int32_t pageStart_ = 0;
    std::optional<std::int32_t> nextPage_;
};

}  // namespace vlm
