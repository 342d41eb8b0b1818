// What the row list, the reader and the news list have in common. They turn keys into board command lines, so a
// caller can do from a list exactly what the command database allows him.
//
// An item's position is its entry number, or in marks mode its place in the mark source's selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "areas/factory.h"
#include "comm/terminal/choice_menu.h"
#include "foundation/records/access.h"

namespace vlm {

class MarkList;
struct UiContext;

struct ListWindow {
    // Within the screen and 50 rows, and with room for at least one entry. A bottom of 0 is the last row.
    static ListWindow Fit(const Terminal& terminal, int top, int bottom, bool fullScreen);

    int top;
    int bottom;  // the row of the menu
    bool fullScreen;
};

class EntryList {
public:
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    virtual ~EntryList() = default;

    void SetMarkSource(MarkList& source);
    // Bounds of 0 take in the whole area. The area becomes the session's current one.
    [[nodiscard]] bool OpenRange(std::int32_t area, std::int32_t upperBound, std::int32_t first);
    // Draws the list from its start. False when it has nothing to show.
    [[nodiscard]] virtual bool Setup() = 0;
    void Run();

protected:
    // Where Step looks when the entry at the position is not for the caller's eyes.
    enum class Search : std::uint8_t { Upward, Downward, Nowhere };
    enum class Paging : std::uint8_t { Back, Forward, Redraw };

    // While it lives, private mail is hidden from the local screen.
    class [[nodiscard]] PrivacyMask {
    public:
        explicit PrivacyMask(EntryList& list);
        PrivacyMask(const PrivacyMask&) = delete;
        PrivacyMask& operator=(const PrivacyMask&) = delete;
        ~PrivacyMask();

    private:
        Terminal& terminal_;
    };

    // `right` is what an entry needs to be shown.
    EntryList(UiContext& ui, ListWindow window, TextId activity, AccessOp right);

    virtual ChoiceMenu MakeMenu() = 0;
    virtual void BuildMenu();
    virtual void ShowPage(Paging paging) = 0;
    // Draws frame and page again after something else has used the window's rows.
    virtual void Repaint() = 0;
    // The same after the screen was cleared.
    [[nodiscard]] virtual bool Restart() { return Setup(); }
    virtual void ShowMarkFlag(bool on) = 0;
    virtual void MarkKey() = 0;
    virtual void CursorKey() = 0;
    virtual void HandleKey() = 0;
    // Makes the entry that the caller points at the current one.
    [[nodiscard]] virtual bool StepToCursor() = 0;
    // The entries that a command is to act on, as its command line names them. Nothing after Esc.
    [[nodiscard]] virtual std::optional<std::string> AskTarget(TextId title) = 0;

    // These make a visible entry the current one. After false the current entry must not be shown.
    [[nodiscard]] bool Step(std::int32_t position, Search search);
    [[nodiscard]] bool StepOn(bool upward);

    [[nodiscard]] std::int32_t ItemArea() const { return area_; }
    [[nodiscard]] std::int32_t ItemNumber() const { return base_->CurNum(); }
    [[nodiscard]] std::int32_t ItemPosition() const { return markSource_ != nullptr ? markPosition_ : ItemNumber(); }
    [[nodiscard]] bool ItemMayRead(AccessOp right) const;
    [[nodiscard]] bool ItemIsMarked() const;
    [[nodiscard]] bool ItemIsFree() const;
    [[nodiscard]] std::int32_t ItemCashCost() const;
    [[nodiscard]] std::int32_t ItemRatioCost() const;
    [[nodiscard]] std::int32_t ItemSize() const { return base_->GetSize(); }
    [[nodiscard]] bool ItemCheckDownload();
    // Marks or unmarks the current entry. False when that is refused.
    bool ToggleMark();

    void CmdForward();
    void CmdDownload();
    void CmdManage();
    void CmdReply();
    // The number 0 is asked for.
    void CmdDisplay(std::int32_t number);
    void RunCommand(std::string_view command, const std::string& target, std::string_view options = {});
    // After a dialogue on the menu's row.
    void MenuWasCovered();

    void ShowError(TextId text);
    void ShowKbTotal();
    void ShowMaskNotice();
    // Clears the screen if the list has it for itself, or it has been spoilt.
    void PrepareScreen();
    void Leave() { left_ = true; }

    UiContext& ui_;
    Terminal& terminal_;
    const ListWindow window_;
    AreaBasePtr base_;
    MarkList* markSource_ = nullptr;
    std::int32_t first_ = 1;
    std::int32_t upperBound_ = 0;
    bool pageNeedsRedraw_ = false;

private:
    enum class Found : std::uint8_t { Visible, Hidden, Nothing };

    [[nodiscard]] bool OpenArea(std::int32_t area);
    [[nodiscard]] Found Find(std::int32_t position, Search search);
    [[nodiscard]] Found FindNeighbour(bool upward);
    [[nodiscard]] Found OpenMark();
    [[nodiscard]] Found Judge() const;
    [[nodiscard]] bool Refresh();
    void ReadKey();

    TextId activity_;
    AccessOp right_;
    std::int32_t area_ = 0;
    std::int32_t markPosition_ = 0;
    std::optional<ChoiceMenu> menu_;
    bool menuNeedsRedraw_ = false;
    bool kbTotalChanged_ = false;
    bool maskNoticeShown_ = false;
    bool clearedScreen_ = false;
    bool left_ = false;
};

}  // namespace vlm
