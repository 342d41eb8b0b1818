#pragma once

#include <functional>
#include <memory>
#include <string>

#include "setup/data/key_page.h"
#include "setup/forms/store_editor.h"
#include "setup/ui/view.h"

namespace vlm {

// The one window that lists every indexed database. It reads its page again on the broadcast kRefresh.
class ListWindow : public ui::Window {
public:
    // Null when the database cannot be opened.
    static std::unique_ptr<ListWindow> Open(ui::Application& app, Board& board, StoreId id, ui::Rect bounds,
                                            std::string_view selectedKey = {});

    StoreId storeId() const { return editor_.id(); }
    std::string SelectedKey() const { return page_.current() != nullptr ? page_.current()->key : ""; }

    std::string title() const override;
    void Draw(const ui::Canvas& canvas, bool focused) const override;
    bool Handle(const ui::Event& event) override;
    void SetBounds(ui::Rect bounds) override;

protected:
    std::string Footer() const override;

private:
    ListWindow(ui::Application& app, Board& board, StoreId id, ui::Rect bounds);

    ui::Rect RowArea() const { return {1, 2, bounds().width - 2, bounds().height - 3}; }
    bool Read(const std::function<void(IsamDb&)>& reading);
    void Reload();
    bool Scroll(const ui::Event& event);
    bool Search(const ui::Event& event);
    bool Act(const ui::Event& event);

    StoreEditor editor_;
    KeyPage page_;
    std::string search_;
};

}  // namespace vlm
