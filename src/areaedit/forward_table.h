// The piece of the forwarding matrix that is on the screen, and the cursor in it. Rows are the net areas in name
// order. Column 0 is the pass-through flag and never scrolls; the others are the matrix's columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/isam/xy_db.h"

namespace vlm {

class AreaDb;
class ForwardDb;
struct AreaRec;

struct ForwardRow {
    std::string name;
    bool passThrough = false;
    int number = 0;               // in the matrix
    std::vector<bool> forwarded;  // one for each system, as it was when the row was loaded
};

class ForwardTable {
public:
    static constexpr int kPassColumn = 0;

    ForwardTable(AreaDb& areas, ForwardDb& forward, int visibleRows, int visibleSystems);

    // Loads the systems, and the rows from the first whose name is not below the key.
    void LoadRows(std::string_view startKey);
    void Reload() { LoadRows(startKey_); }
    void JumpTo(std::string_view startKey);
    void Home();

    void Up();
    void Down();
    void PageUp();
    void PageDown();
    void Left();
    void Right();

    // Changes the cell at the cursor and stores it. False where there is none to change.
    bool Toggle();

    const std::vector<ForwardRow>& rows() const { return rows_; }
    const std::vector<XyRecord>& systems() const { return systems_; }
    int systemCount() const { return static_cast<int>(systems_.size()); }
    int areaCount() const { return areaCount_; }
    // The visible systems, which count from 1.
    int firstSystem() const { return columnOffset_ + 1; }
    int lastSystem() const;

    // Of rows(), from 0; and among all net areas, from 1.
    int cursorRow() const { return cursorRow_; }
    int rowPosition() const { return rowOffset_ + cursorRow_ + 1; }
    // A system, or kPassColumn.
    int cursorColumn() const { return cursorColumn_; }

    // Empty when there is none at the cursor.
    std::string AreaAtCursor() const;
    std::string SystemAtCursor() const;

private:
    enum class Direction : bool { Backward, Forward };

    int rowCount() const { return static_cast<int>(rows_.size()); }
    std::optional<AreaRec> NetAreaFrom(std::optional<AreaRec> area, Direction direction);
    ForwardRow ReadRow(const AreaRec& area, bool scrolling);
    void LoadSystems();
    bool ScrollUp();
    bool ScrollDown();

    AreaDb& areas_;
    ForwardDb& forward_;
    int visibleRows_;
    int visibleSystems_;
    std::vector<ForwardRow> rows_;
    std::vector<XyRecord> systems_;
    std::string startKey_;
    int areaCount_ = 0;
    int rowOffset_ = 0;  // the net areas before the first row
    int columnOffset_ = 0;
    int cursorRow_ = 0;
    int cursorColumn_ = 1;
};

// A column that belongs to no system.
[[nodiscard]] inline bool Forward_IsFreeColumn(const XyRecord& column) {
    return column.name.empty() || column.isFree();
}

// Whether the area has a row in the forwarding matrix.
[[nodiscard]] bool Forward_IsNetArea(const AreaRec& area);

}  // namespace vlm
