/*
 * Reads a window of the forwarding matrix out of the area and forwarding databases and moves a
 * cursor over it. LoadRows builds the window anew from a key, while scrolling reads one more row
 * at one edge and lets go of one at the other. Both keep startKey_ equal to the first row's name
 * in capitals, which is where scrolling up and reloading begin. Toggle writes a cell to its
 * database first and then takes the row's new state from there.
 */
#include "areaedit/forward_table.h"

#include <algorithm>

#include "foundation/isam/engine.h"
#include "foundation/isam/matrices.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/area_db.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kLoadFailedText = TextId{30216};
constexpr auto kScrollFailedText = TextId{30219};

int CountAreas(AreaDb& areas) {
    const IsamLock lock(areas, IsamLockKind::Read);
    // Gives 0 when the lock is not granted.
    return lock ? Isam_UsedKeys(areas.fileBlock(), AreaDb::kByName) : 0;
}

}  // namespace

// Both conditions count: an area of this type whose forwardRow is 0 has no row in the matrix.
bool Forward_IsNetArea(const AreaRec& area) { return area.type == AreaType::ZConnect && area.forwardRow > 0; }

ForwardTable::ForwardTable(AreaDb& areas, ForwardDb& forward, int visibleRows, int visibleSystems)
    : areas_(areas), forward_(forward), visibleRows_(visibleRows), visibleSystems_(visibleSystems) {}

// `area` is what the database has just read.
std::optional<AreaRec> ForwardTable::NetAreaFrom(std::optional<AreaRec> area, Direction direction) {
    // Steps on from the record that the database read last, so nothing else may move the position
    // in areas_ between two calls. LoadRows can call ReadRow in between because that reads only
    // forward_.
    while (area && !Forward_IsNetArea(*area)) {
        area = direction == Direction::Forward ? areas_.Rec_Next() : areas_.Rec_Prev();
    }
    return area;
}

ForwardRow ForwardTable::ReadRow(const AreaRec& area, bool scrolling) {
    // Needs the systems loaded, as their number sets the length. If the matrix row cannot be read,
    // the row is returned with every system off.
    ForwardRow row{area.name.str(), area.passThrough, area.forwardRow, std::vector<bool>(systems_.size())};
    if (!forward_.B_ReadXBitMask(row.number)) {
        Log_ShowLine(Lang_SysText(scrolling ? kScrollFailedText : kLoadFailedText) + row.name);
        return row;
    }
    // Asks the mask that B_ReadXBitMask has just fetched. Systems count from 1 and the vector from
    // 0.
    for (int system = 1; system <= systemCount(); ++system) row.forwarded[system - 1] = forward_.B_IfOnXBitMask(system);
    return row;
}

void ForwardTable::LoadSystems() {
    systems_.clear();
    const int count = forward_.B_InitHeader() ? forward_.SystemCount() : 0;
    for (int system = 1; system <= count; ++system) {
        // A column that cannot be read still takes its place as an empty record; otherwise all
        // later systems would move to a wrong column number.
        systems_.push_back(forward_.B_GetRecByNum(system, Dimension::Y).value_or(XyRecord{}));
    }
    // With no systems this gives 0, the pass-through column.
    cursorColumn_ = std::min(cursorColumn_, count);
}

void ForwardTable::LoadRows(std::string_view startKey) {
    // Reload hands in startKey_ itself, so the parameter must not be read after this assignment.
    startKey_ = Str_Upper(startKey);
    LoadSystems();
    areaCount_ = CountAreas(areas_);
    rows_.clear();
    rowOffset_ = 0;
    // Begins at the first area rather than at the key, in order to count the net areas above the
    // window. With areas A, B, C and D, the key C and two visible rows, rowOffset_ becomes 2 and
    // the rows are C and D.
    for (auto area = NetAreaFrom(Area_Search(areas_, ""), Direction::Forward); area && rowCount() < visibleRows_;
         area = NetAreaFrom(areas_.Rec_Next(), Direction::Forward)) {
        if (areas_.lastKey() < startKey_) {
            ++rowOffset_;
        } else {
            rows_.push_back(ReadRow(*area, false));
        }
    }
    // Moves the key to a row that exists. With no rows the key stays as asked, and a later Reload
    // tries it again.
    if (!rows_.empty()) startKey_ = Str_Upper(rows_.front().name);
    // The cursor is the upper bound here: it stays unless the last row lies above it. Five rows
    // and cursor 7 give 4, ten rows and cursor 3 give 3, no rows give 0.
    cursorRow_ = std::clamp(rowCount() - 1, 0, cursorRow_);
}

void ForwardTable::JumpTo(std::string_view startKey) {
    cursorRow_ = 0;
    // Set before LoadRows, which pulls it back if there are fewer systems.
    cursorColumn_ = firstSystem();
    LoadRows(startKey);
}

void ForwardTable::Home() {
    cursorRow_ = columnOffset_ = 0;
    cursorColumn_ = kPassColumn;
    LoadRows("");
}

bool ForwardTable::ScrollUp() {
    areas_.KeyNum_Set(AreaDb::kByName);
    const auto area = NetAreaFrom(areas_.Rec_Before(startKey_), Direction::Backward);
    if (!area) return false;
    // A window that is not full keeps its last row and grows instead.
    if (rowCount() == visibleRows_) rows_.pop_back();
    rows_.insert(rows_.begin(), ReadRow(*area, true));
    startKey_ = Str_Upper(area->name);
    // Areas added since the last load can make more steps up possible than were counted, so the
    // offset stops at 0.
    rowOffset_ = std::max(rowOffset_ - 1, 0);
    return true;
}

bool ForwardTable::ScrollDown() {
    // A window that is not full already shows the last area. This also keeps back() away from an
    // empty vector.
    if (rowCount() < visibleRows_) return false;
    areas_.KeyNum_Set(AreaDb::kByName);
    const auto area = NetAreaFrom(areas_.Rec_After(Str_Upper(rows_.back().name)), Direction::Forward);
    if (!area) return false;
    rows_.push_back(ReadRow(*area, true));
    rows_.erase(rows_.begin());
    startKey_ = Str_Upper(rows_.front().name);
    ++rowOffset_;
    return true;
}

void ForwardTable::Up() {
    if (cursorRow_ > 0) {
        --cursorRow_;
    } else {
        ScrollUp();
    }
}

void ForwardTable::Down() {
    if (cursorRow_ + 1 < rowCount()) {
        ++cursorRow_;
    } else {
        ScrollDown();
    }
}

void ForwardTable::PageUp() {
    // One step fewer than there are rows, so that one old row stays in view: with 20 rows the
    // window moves by 19. The cursor keeps its place on the screen.
    for (int step = 1; step < visibleRows_; ++step) {
        if (!ScrollUp()) break;
    }
}

void ForwardTable::PageDown() {
    for (int step = 1; step < visibleRows_; ++step) {
        if (!ScrollDown()) break;
    }
}

int ForwardTable::lastSystem() const { return std::min(columnOffset_ + visibleSystems_, systemCount()); }

void ForwardTable::Left() {
    if (cursorColumn_ == kPassColumn) return;
    // With an offset of 3 the first visible system is 4; going left from it gives 3 and an offset
    // of 2. At offset 0 the step from system 1 leads to the pass-through column and nothing
    // scrolls.
    if (--cursorColumn_ < firstSystem() && columnOffset_ > 0) --columnOffset_;
}

void ForwardTable::Right() {
    if (cursorColumn_ == systemCount()) return;
    if (++cursorColumn_ > lastSystem()) ++columnOffset_;
}

bool ForwardTable::Toggle() {
    if (rows_.empty()) return false;
    ForwardRow& row = rows_[cursorRow_];
    if (cursorColumn_ == kPassColumn) {
        areas_.KeyNum_Set(AreaDb::kByName);
        // Stores the opposite of what the row shows, not of what the record holds. If the update
        // fails the row stays as it was, though the result is still true.
        const auto stored =
            areas_.Update(Str_Upper(row.name), [&](AreaRec& area) { area.passThrough = !row.passThrough; });
        if (stored) row.passThrough = stored->passThrough;
        return true;
    }
    if (SystemAtCursor().empty()) return false;
    forward_.B_Set(row.number, cursorColumn_, !row.forwarded[cursorColumn_ - 1]);
    // Read back rather than assumed, so the row shows the stored state even when the write did not
    // succeed.
    row.forwarded[cursorColumn_ - 1] = forward_.B_IfOn(row.number, cursorColumn_);
    return true;
}

std::string ForwardTable::AreaAtCursor() const { return rows_.empty() ? "" : rows_[cursorRow_].name; }

std::string ForwardTable::SystemAtCursor() const {
    if (cursorColumn_ == kPassColumn) return {};
    const XyRecord& column = systems_[cursorColumn_ - 1];
    return Forward_IsFreeColumn(column) ? "" : column.name;
}

}  // namespace vlm
