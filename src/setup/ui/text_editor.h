#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "setup/ui/view.h"

namespace vlm::ui {

// Edits a text whose lines end in LF. Others may change the text between two events.
class TextEditor : public View {
public:
    // Both strings must outlive it. They may be the same one, which has no undo.
    TextEditor(Rect bounds, std::string& text, std::string& clipboard)
        : View(bounds), text_(text), clipboard_(clipboard) {}

    // Its column and line, from 0.
    Point CursorPlace() const;

    void Draw(const Canvas& canvas, bool focused) const override;
    bool Handle(const Event& event) override;
    bool TakesFocus() const override { return true; }

private:
    struct Change {
        std::size_t at;
        std::size_t insertedLength;
        std::string removed;
    };

    std::size_t LineStart(std::size_t at) const;
    std::size_t LineEnd(std::size_t at) const;
    std::size_t OffsetOf(Point place) const;
    int LineCount() const;
    bool Move(const Event& event);
    bool Type(const Event& event);
    bool Serve(CommandCode command);
    void ReplaceSelection(std::string_view with);
    void Undo();
    void ScrollToCursor();

    std::string& text_;
    std::string& clipboard_;
    std::size_t cursor_ = 0;
    std::size_t anchor_ = 0;  // the other end of the selection
    int wantedColumn_ = 0;
    Point scroll_;
    std::vector<Change> changes_;
};

// A text editor on a file, on none yet, or on the application's clipboard.
class EditorWindow : public Window {
public:
    // A missing file is an empty one. Null, after a message, for a file that is unreadable or no text.
    static std::unique_ptr<EditorWindow> Open(Application& app, const std::string& path = {});
    static std::unique_ptr<EditorWindow> OnClipboard(Application& app);

    const std::string& path() const { return path_; }
    bool isClipboard() const { return isClipboard_; }

    std::string title() const override;
    bool Handle(const Event& event) override;
    bool CanClose() override;

protected:
    void Layout() override { editor_.SetBounds(Inside()); }
    std::string Footer() const override;

private:
    EditorWindow(Application& app, bool isClipboard);

    bool Save(bool askName);

    std::string path_;
    std::string text_;
    std::string savedText_;
    bool isClipboard_;
    bool dosLineEnds_ = true;
    TextEditor& editor_;
};

}  // namespace vlm::ui
