// How the editor looks: a status panel on top, and below it the info box, the systems' names and the rows.
#pragma once

#include <string>

#include "foundation/util/screen.h"

namespace vlm {

class ForwardTable;

// Clears the screen, draws the banner and both frames, and sends the log's lines into the status panel.
void AreaEdit_Banner();

class TableView {
public:
    static constexpr int kDefaultNameWidth = 40;

    // The width is limited to what leaves room for a system.
    explicit TableView(int nameWidth);

    int visibleRows() const;
    int visibleSystems() const;

    // Names show their ends; or, in the name view, what follows their first `shift` characters.
    void ToggleNameView() { nameView_ = !nameView_; }
    void ShiftNames(int by);

    // Also places the cursor.
    void Draw(const ForwardTable& table, bool checkMode) const;

private:
    int passColumn() const;
    int firstRow() const;
    int ScreenColumn(const ForwardTable& table, int column) const;
    std::string ShownName(const std::string& name) const;
    void DrawInfoBox(const ForwardTable& table, bool checkMode) const;
    void DrawHeaders(const ForwardTable& table) const;
    void DrawRow(const ForwardTable& table, int index) const;

    ScreenRect window_;
    int nameWidth_;
    bool nameView_ = false;
    int nameShift_ = 0;
};

}  // namespace vlm
