/*
 * Draws characters and colours into a picture held in memory, and hands the console just the cells
 * that differ. Part and In return altered copies of a canvas, so each view gets an origin, clip
 * and scheme of its own while all copies write to the same surface; surface and palette must
 * outlive them. Drawing goes through CellAt, which answers null outside the clip, so callers may
 * pass positions beyond the edge.
 */
#include "setup/ui/canvas.h"

#include <algorithm>

#include "foundation/util/strings.h"

namespace vlm::ui {
namespace {

constexpr Attribute kShadow = 0x08;
constexpr Attribute kForeground = 0x0F;
constexpr Attribute kBackground = 0x70;
constexpr Attribute kYellow = 0x0E;

struct FramePieces {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FramePieces kSingleFrame{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr FramePieces kDoubleFrame{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
constexpr char kArrowUp = '\x1E', kArrowDown = '\x1F', kTrack = '\xB0', kThumb = '\xDB';

// Areas that do not meet give a width or height of zero or less, which Contains never accepts.
// Columns 0 to 9 and 20 to 29 give x 20 and width -10, so nothing gets drawn there.
Rect Intersection(Rect a, Rect b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    return {x, y, std::min(a.right(), b.right()) - x, std::min(a.bottom(), b.bottom()) - y};
}

}  // namespace

Surface::Surface(int width, int height) : area_{0, 0, width, height}, cells_(std::size_t(width) * height) {}

void Surface::Show() const {
    platform::Console& console = platform::TheConsole();
    auto cell = cells_.begin();
    for (int row = 1; row <= area_.height; ++row) {
        for (int column = 1; column <= area_.width; ++column, ++cell) {
            if (console.At({column, row}) != *cell) console.Put({column, row}, *cell);
        }
    }
    console.MoveCursor({cursor_.x + 1, cursor_.y + 1});
    console.SetCursorShape(cursorVisible_ ? platform::CursorShape::Line : platform::CursorShape::Hidden);
}

Canvas::Canvas(Surface& surface, const Palette& palette)
    : surface_(&surface), palette_(&palette), area_(surface.area_), clip_(surface.area_) {}

Canvas Canvas::Part(Rect area) const {
    Canvas part = *this;
    part.area_ = {area_.x + area.x, area_.y + area.y, area.width, area.height};
    // The clip can only shrink, so a part never draws outside its parent. The area keeps its full
    // size: a window 20 wide at column 70 of 80 still reports width 20 and has its right half cut
    // off, not squeezed.
    part.clip_ = Intersection(clip_, part.area_);
    return part;
}

Canvas Canvas::In(Scheme scheme) const {
    Canvas other = *this;
    other.scheme_ = scheme;
    return other;
}

platform::Cell* Canvas::CellAt(Point at) const {
    const Point place{area_.x + at.x, area_.y + at.y};
    // The clip starts as the surface's own area, so passing this test also proves the index valid.
    // Cells lie row by row: column 5 of row 2 on a width of 80 is cell 165.
    return clip_.Contains(place) ? &surface_->cells_[std::size_t(place.y) * surface_->area_.width + place.x] : nullptr;
}

void Canvas::Put(Point at, char character, Attribute color) const {
    if (platform::Cell* cell = CellAt(at)) *cell = {character, color};
}

void Canvas::Fill(Rect area, char character, Attribute color) const {
    for (int y = area.y; y < area.bottom(); ++y) {
        for (int x = area.x; x < area.right(); ++x) Put({x, y}, character, color);
    }
}

void Canvas::Text(Point at, std::string_view text, Attribute color) const {
    for (const char character : text) Put({at.x++, at.y}, character, color);
}

void Canvas::Label(Point at, std::string_view label, Attribute color) const {
    // The accent's own colour is only known to be readable on its own background.
    const Attribute own = Color(Role::Accent);
    const bool sameBackground = (own & kBackground) == (color & kBackground);
    // Otherwise the text's background is kept and the letter becomes yellow: the menu's accent
    // 0x74 on a selected line of 0x1F turns into 0x1E.
    const Attribute accent = sameBackground ? own : static_cast<Attribute>((color & ~kForeground) | kYellow);
    bool accented = false;
    for (const char character : label) {
        if (character == '~') {
            accented = !accented;
        } else {
            Put({at.x++, at.y}, character, accented ? accent : color);
        }
    }
}

void Canvas::Frame(bool doubled, Attribute color) const {
    const FramePieces& pieces = doubled ? kDoubleFrame : kSingleFrame;
    const int right = width() - 1;
    const int bottom = height() - 1;
    for (const int y : {0, bottom}) Fill({0, y, width(), 1}, pieces.horizontal, color);
    for (const int x : {0, right}) Fill({x, 0, 1, height()}, pieces.vertical, color);
    // The corners come last because the edges drawn above run through them.
    Put({0, 0}, pieces.topLeft, color);
    Put({right, 0}, pieces.topRight, color);
    Put({0, bottom}, pieces.bottomLeft, color);
    Put({right, bottom}, pieces.bottomRight, color);
}

// The shadow lies two columns to the right and one row down. For a 20 by 4 area at column 10, row
// 5, it takes columns 30 and 31 of rows 6 to 8, and columns 12 to 31 of row 9. Only the attribute
// changes, so the text beneath stays readable.
void Canvas::Shadow(Rect area) const {
    for (int y = area.y + 1; y <= area.bottom(); ++y) {
        for (int x = y < area.bottom() ? area.right() : area.x + 2; x < area.right() + 2; ++x) {
            if (platform::Cell* cell = CellAt({x, y})) cell->attribute = kShadow;
        }
    }
}

void Canvas::ScrollBar(int position, int last) const {
    const int x = width() - 1;
    const int track = height() - 2;
    const Attribute color = Color(Role::Field);
    Fill({x, 1, 1, track}, kTrack, color);
    Put({x, 0}, kArrowUp, color);
    Put({x, height() - 1}, kArrowDown, color);
    // The thumb moves over track - 1 steps and so reaches both ends. With height 10 and last 20,
    // position 10 gives 1 + 10 * 7 / 20 = row 4, and position 20 gives row 8, right above the
    // arrow. A last of 0 would divide by zero and puts it at the top.
    if (track > 0) Put({x, 1 + (last > 0 ? std::clamp(position, 0, last) * (track - 1) / last : 0)}, kThumb, color);
}

void Canvas::SetCursor(Point at, bool visible) const {
    // A position that is clipped away leaves the cursor where an earlier call put it.
    if (CellAt(at) == nullptr) return;
    surface_->cursor_ = {area_.x + at.x, area_.y + at.y};
    surface_->cursorVisible_ = visible;
}

int LabelWidth(std::string_view label) { return static_cast<int>(std::ssize(label) - std::ranges::count(label, '~')); }

char HotLetter(std::string_view label) {
    const std::size_t mark = label.find('~');
    return mark == std::string_view::npos || mark + 1 == label.size() ? '\0' : Str_UpCaseChar(label[mark + 1]);
}

std::vector<std::string> WrapText(std::string_view text, int width) {
    const auto room = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    // The pair "\r\n" has to be replaced first, or each would count as two line ends.
    for (const std::string& paragraph :
         Str_Split(Str_ReplaceAll(Str_ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), '\n')) {
        const bool centered = paragraph.starts_with(kCenteredLine);
        std::string_view rest = std::string_view(paragraph).substr(centered ? 1 : 0);
        // The body runs at least once, so an empty paragraph still yields an empty line.
        do {
            // The search includes the blank just past the last column, so a word that exactly
            // fills the width still fits: "hello world" in 5 columns breaks at index 5.
            std::size_t length = rest.size() <= room ? rest.size() : rest.rfind(' ', room);
            // A word longer than the line is cut at the width. As room is at least 1, every round
            // takes something off and the loop ends.
            if (length == std::string_view::npos || length == 0) length = std::min(room, rest.size());
            lines.push_back(std::string(centered ? (room - length) / 2 : 0, ' ').append(rest.substr(0, length)));
            // Drops the blanks at the break, so the next piece does not begin with them.
            rest.remove_prefix(std::min(rest.find_first_not_of(' ', length), rest.size()));
        } while (!rest.empty());
    }
    return lines;
}

}  // namespace vlm::ui
