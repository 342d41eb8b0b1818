/*
 * Paints what lies behind the windows. A pattern is a list of code page 437 rows in which one byte
 * is one screen cell; the drawings are written in UTF-8 and converted when they are asked for.
 * PatternBackground replaces an empty pattern with the plain one, because its Draw takes
 * remainders by the pattern's size. HeapView draws the figure that its last Update stored, so
 * Update has to run before Draw can show anything current.
 */
#include "setup/backdrop.h"

#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

constexpr int kLogoWidth = 40;
constexpr int kFishWidth = 14;

// Converts first and fixes the width afterwards: a box-drawing character has three bytes in UTF-8
// but one in code page 437, so only the converted row has as many bytes as columns.
Pattern Drawing(int width, std::initializer_list<std::string> utf8Rows) {
    Pattern pattern;
    for (const std::string& row : utf8Rows) pattern.push_back(Str_FixWidth(platform::Utf8ToCp437Lossy(row), width));
    return pattern;
}

Pattern Logo(const std::string& word) {
    return Drawing(kLogoWidth, {
                                   "",
                                   "   ╦  ╦╔═╗╦  ╔╦╗╔═╗╦═╗╔═╗",
                                   "   ╚╗╔╝╠╣ ║  ║║║║ ║╠╦╝╠═╣",
                                   "    ╚╝ ╚═╝╩═╝╩ ╩╚═╝╩╚═╩ ╩ " + word,
                                   "",
                                   "",
                               });
}

}  // namespace

Pattern Pattern_Of(PatternKind kind) {
    switch (kind) {
        case PatternKind::Install:
            return Logo("Install");
        case PatternKind::Logo:
            return Logo("Setup");
        case PatternKind::Fish:
            return Drawing(kFishWidth, {
                                           " o",
                                           "o  ┌─┴─┴─┐ ┌┐",
                                           " o┌┘o    └─┘│",
                                           "  └┬─    ┌─┐│",
                                           "   └──┬──┘ └┘",
                                           "",
                                       });
        case PatternKind::Clean:
            return {" "};
        case PatternKind::Plain:
            break;
    }
    // The light shade of code page 437, given as a byte because patterns are kept in that code
    // page.
    return {"\xB0"};
}

void PatternBackground::SetPattern(Pattern pattern) {
    // Looking at the first row is enough, since all rows of a pattern have one width.
    pattern_ = pattern.empty() || pattern.front().empty() ? Pattern_Of(PatternKind::Plain) : std::move(pattern);
}

void PatternBackground::Draw(const ui::Canvas& canvas, bool /*focused*/) const {
    for (int y = 0; y < canvas.height(); ++y) {
        // The remainders repeat the pattern: with a logo 40 columns wide, screen column 45 shows
        // column 5 of the row.
        const std::string& line = pattern_[y % pattern_.size()];
        for (int x = 0; x < canvas.width(); ++x)
            canvas.Put({x, y}, line[x % line.size()], canvas.Color(ui::Role::Text));
    }
}

// Compares with the figure of the previous call. That starts at 0, so the first call reports a
// change once there is free memory to show.
bool HeapView::Update() { return std::exchange(lastFree_, Dos_MemAvail()) != Dos_MemAvail(); }

void HeapView::Draw(const ui::Canvas& canvas, bool /*focused*/) const {
    canvas.Text({}, Str_LongToWidth(lastFree_, canvas.width()), canvas.In(ui::Scheme::Menu).Color(ui::Role::Text));
}

}  // namespace vlm
