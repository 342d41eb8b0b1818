// A menu window as its cache file holds it: the header, then the items row by row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class Direction : std::uint8_t { Up, Down, Left, Right };

inline constexpr std::array kDirections{Direction::Up, Direction::Down, Direction::Left, Direction::Right};

// A cell of the screen or of a window's grid.
struct MenuPlace {
    constexpr MenuPlace() = default;
    constexpr MenuPlace(int x, int y) : column(static_cast<std::int16_t>(x)), row(static_cast<std::int16_t>(y)) {}

    friend constexpr bool operator==(MenuPlace a, MenuPlace b) { return a.column == b.column && a.row == b.row; }
    // Row by row.
    friend constexpr bool operator<(MenuPlace a, MenuPlace b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    }

    Le16 column;
    Le16 row;
};

// A link is the grid place of a neighbour, or has one of these markers as its column.
inline constexpr int kLastLinkColumn = 32000;
inline constexpr int kBlockedLink = 32767;
constexpr int EdgeMarker(Direction direction) { return kBlockedLink - 1 - static_cast<int>(direction); }

enum class LinkMode : Byte { Blocked, Edge };

inline constexpr Byte kNoHotKey = 254;

struct MenuWinHeader {
    // How the neighbours of a deleted item are joined: directly up to this distance, else by the two modes.
    Byte linkReach = 1;
    LinkMode edgeLinks = LinkMode::Edge;
    LinkMode farLinks = LinkMode::Blocked;
    Flag typeAhead = true;
    Byte top = 0;
    Byte bottom = 0;
    Byte itemWidth = 0;  // of a mouse field; 0: as wide as the text
    Flag ripButtons;     // in place of mouse fields
    Flag bigButtons;
    PString<64> basePath;
    PString<64> currentPath;  // of the area that was read last
    Flag lastWasSubMenu;
    Flag linear;       // up and down act as left and right
    MenuPlace offset;  // added to the screen place of every item
    MenuPlace selected{1, 1};
};
VLM_LAYOUT(MenuWinHeader, 149, VLM_AT(0, linkReach), VLM_AT(1, edgeLinks), VLM_AT(2, farLinks), VLM_AT(3, typeAhead),
           VLM_AT(4, top), VLM_AT(5, bottom), VLM_AT(6, itemWidth), VLM_AT(7, ripButtons), VLM_AT(8, bigButtons),
           VLM_AT(9, basePath), VLM_AT(74, currentPath), VLM_AT(139, lastWasSubMenu), VLM_AT(140, linear),
           VLM_AT(141, offset), VLM_AT(145, selected));

struct MenuItem {
    MenuPlace& link(Direction direction) { return links[static_cast<std::size_t>(direction)]; }
    MenuPlace link(Direction direction) const { return links[static_cast<std::size_t>(direction)]; }

    MenuPlace screen;
    MenuPlace grid;
    std::array<MenuPlace, 4> links{};
    Flag searchable;
    Byte hotKey = 0;
    Flag isNew;
    Flag subMenu;
    Flag parentLine;
    Byte highlightFirst = 0;  // positions in the text, from 1
    Byte highlightLast = 0;
    PString<64> path;
    Byte level = 0;
    PString<40> text;
    PString<80> command;
};
VLM_LAYOUT(MenuItem, 219, VLM_AT(0, screen), VLM_AT(4, grid), VLM_AT(8, links), VLM_AT(24, searchable),
           VLM_AT(25, hotKey), VLM_AT(26, isNew), VLM_AT(27, subMenu), VLM_AT(28, parentLine),
           VLM_AT(29, highlightFirst), VLM_AT(30, highlightLast), VLM_AT(31, path), VLM_AT(96, level), VLM_AT(97, text),
           VLM_AT(138, command));

}  // namespace vlm
