// Rows of text on the caller's screen. It remembers what they show, and sends only what changes: lines are slow.
#pragma once

#include <string>
#include <vector>

namespace vlm {

class Terminal;

class TextWindow {
public:
    TextWindow(Terminal& terminal, int firstRow) : terminal_(terminal), firstRow_(firstRow) {}

    // After the screen was cleared.
    void Reset(int height) { shown_.assign(static_cast<std::size_t>(height), {}); }
    int height() const { return static_cast<int>(shown_.size()); }

    // One text for each row, without blanks at its end. Leaves the cursor anywhere.
    void Show(const std::vector<std::string>& rows);

private:
    void ScrollTowards(const std::vector<std::string>& rows);
    void ShowRow(int row, const std::string& before, const std::string& text);

    Terminal& terminal_;
    int firstRow_;
    std::vector<std::string> shown_;
};

}  // namespace vlm
