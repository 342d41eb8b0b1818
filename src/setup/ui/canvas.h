// What views draw on. Columns and rows count from 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace vlm::ui {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }  // the first column outside
    int bottom() const { return y + height; }
    bool Contains(Point at) const { return at.x >= x && at.x < right() && at.y >= y && at.y < bottom(); }
    bool operator==(const Rect&) const = default;
};

using Attribute = std::uint8_t;

// A view names a role; the scheme of the place where it stands makes that a colour.
enum class Scheme : std::uint8_t { Desktop, Menu, Dialog, Window };
enum class Role : std::uint8_t { Text, Accent, Selected, Frame, Field, Button };

struct Palette {
    static constexpr std::size_t kRoles = 6;

    Attribute& at(Scheme scheme, Role role) { return colors[IndexOf(scheme, role)]; }
    Attribute at(Scheme scheme, Role role) const { return colors[IndexOf(scheme, role)]; }

    std::array<Attribute, 4 * kRoles> colors{
        0x17, 0x17, 0x17, 0x17, 0x17, 0x17,  // Desktop
        0x70, 0x74, 0x1F, 0x70, 0x70, 0x70,  // Menu
        0x70, 0x74, 0x30, 0x71, 0x1F, 0x0F,  // Dialog
        0x1F, 0x1E, 0x30, 0x1B, 0x1F, 0x0F,  // Window
    };

private:
    static std::size_t IndexOf(Scheme scheme, Role role) {
        return static_cast<std::size_t>(scheme) * kRoles + static_cast<std::size_t>(role);
    }
};

// One whole picture of the screen.
class Surface {
public:
    Surface(int width, int height);

    // Hands the console the cells that differ from its own, and the cursor.
    void Show() const;

private:
    friend class Canvas;

    Rect area_;
    std::vector<platform::Cell> cells_;
    Point cursor_;
    bool cursorVisible_ = false;
};

// A part of a surface with an origin of its own. Whatever falls outside it is dropped.
class Canvas {
public:
    Canvas(Surface& surface, const Palette& palette);

    [[nodiscard]] Canvas Part(Rect area) const;
    [[nodiscard]] Canvas In(Scheme scheme) const;

    int width() const { return area_.width; }
    int height() const { return area_.height; }
    Attribute Color(Role role) const { return palette_->at(scheme_, role); }

    void Put(Point at, char character, Attribute color) const;
    void Fill(Rect area, char character, Attribute color) const;
    void Clear(Attribute color) const { Fill({0, 0, width(), height()}, ' ', color); }
    void Text(Point at, std::string_view text, Attribute color) const;
    // What stands between two "~" is accented.
    void Label(Point at, std::string_view label, Attribute color) const;
    // Along the canvas's edge.
    void Frame(bool doubled, Attribute color) const;
    // To the right of the area and below it.
    void Shadow(Rect area) const;
    // In the last column. `position` runs from 0 to `last`.
    void ScrollBar(int position, int last) const;
    // An invisible cursor still tells a terminal without colours where the selection is.
    void SetCursor(Point at, bool visible) const;

private:
    platform::Cell* CellAt(Point at) const;

    Surface* surface_;
    const Palette* palette_;
    Scheme scheme_ = Scheme::Desktop;
    Rect area_;
    Rect clip_;
};

// A label's width without its "~", and the accented letter in capitals (0 if it has none).
int LabelWidth(std::string_view label);
char HotLetter(std::string_view label);

inline constexpr char kCenteredLine = '\x03';

// Breaks at blanks and at line ends. The pieces of a line that begins with kCenteredLine are centred.
std::vector<std::string> WrapText(std::string_view text, int width);

}  // namespace vlm::ui
