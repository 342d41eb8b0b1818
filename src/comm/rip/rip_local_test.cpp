// The local picture: shapes, fonts, the text window, buttons and the mouse.
#include "comm/rip/rip_fixture.h"

namespace vlm {
namespace {

using namespace button_flag;
using platform::MouseEvent;
using platform::PixelRect;

// Drives the screen through its public commands and then measures the picture by colour: Extent
// gives the bounding rectangle of a colour and Count its number of pixels.
class RipLocalTest : public RipTest {
protected:
    // The cursor and the escape state carry over, so an expectation starts where the previous one
    // ended.
    std::pair<int, int> CursorAfter(std::string_view text) {
        rip().WriteText(text);
        return {rip().textColumn(), rip().textRow()};
    }

    // Resets first, so that the picture holds nothing but the next button. The style is 60 by 30
    // with a bevel of 2, and a button given with zero right and bottom takes that size.
    void Style(int flags, int labelFlags = 0, LabelPlace place = LabelPlace::Center) {
        rip().ResetWindows();
        rip().ButtonStyle(
            {60, 30, place, flags, 2, kLabel, 0, kBright, kDark, kSurface, 0, labelFlags, kHotKey, kCorner});
    }

    // Columns and rows count from 1 here. The event is polled at once, so the effect of a press
    // can be checked before its release.
    void Point(MouseEvent::Kind kind, int column, int row) {
        platform::TheConsole().PushMouseEvent({kind, 0, column, row});
        rip().PollMouse();
    }
    // Empties the queue, which matters beyond the result: polling takes no further events while
    // keys are waiting.
    std::string MouseKeys() {
        std::string keys;
        while (rip().MouseKeyReady()) keys += static_cast<char>(rip().ReadMouseKey());
        return keys;
    }

    // Different colours for the parts of a button, so that each part can be measured by itself.
    static constexpr int kLabel = 1, kBright = 2, kDark = 3, kSurface = 4, kHotKey = 5, kCorner = 6;
};

TEST_F(RipLocalTest, NoFloodLeaksFromAnEllipseOrOutOfTheViewport) {
    rip().FillStyle(10, 4);
    // Very small, narrow and flat ellipses are the ones whose outline could have gaps. The largest
    // spans 20 to 620 and 15 to 335, which still fits the picture.
    for (const auto& [width, height] : {std::pair{2, 2}, {3, 40}, {100, 2}, {57, 31}, {300, 160}}) {
        rip().ClearViewport();
        rip().Oval({320, 175}, {}, width, height);
        const PixelRect outline{320 - width, 175 - height, 320 + width, 175 + height};
        EXPECT_EQ(Extent(15), outline);
        rip().Fill({320, 175}, 15);
        // The two counts are equal when no filled pixel lies outside the bounding rectangle of the
        // ellipse.
        EXPECT_EQ(Count(4), Count(4, outline)) << width;
    }
    rip().ClearViewport();
    // Both corners belong to the viewport, so it has 10 by 10 pixels. No border colour is inside,
    // and the fill must stop at the edges with exactly 100.
    rip().Viewport({10, 10, 19, 19});
    rip().FillStyle(1, 4);
    rip().Fill({15, 15}, 15);
    EXPECT_EQ(Count(4), 100);
}

TEST_F(RipLocalTest, SweepsGoCounterClockwiseAndXorUndoesItself) {
    rip().FillStyle(1, 4);
    // From 0 to 90 degrees the slice covers the right and upper quarter, as y grows downwards: 100
    // to 140 across and 80 to 100 down. A clockwise sweep would reach down to 120 instead.
    rip().OvalPieSlice({100, 100}, {0, 90}, 40, 20);
    EXPECT_EQ(Extent(15), (PixelRect{100, 80, 140, 100}));
    EXPECT_EQ(At(110, 95), 4);

    rip().ResetWindows();
    rip().WriteMode(1);
    rip().Rectangle({0, 0, 10, 10});
    // The outline of an 11 by 11 square has 4 * 10 pixels. A corner drawn twice would cancel
    // itself under XOR and lower the count.
    EXPECT_EQ(Count(15), 40);
    rip().Rectangle({0, 0, 10, 10});
    EXPECT_EQ(Count(15), 0);
}

TEST_F(RipLocalTest, FontsKeepToTheirMetrics) {
    using Metrics = platform::FontMetrics;
    // A row of size 1 becomes ten rows at size 10: a first row 2 moves to 20, a last row 6 to 6 *
    // 10 + 9 = 69. Font 99 with size 0 is brought into range and must equal font 0 with size 1.
    for (const auto& [font, size, metrics] : {std::tuple{0, 1, Metrics{0, 2, 6, 7}},
                                              {0, 10, {0, 20, 69, 79}},
                                              {1, 1, {6, 10, 18, 22}},
                                              {1, 10, {40, 67, 124, 152}},
                                              {99, 0, {0, 2, 6, 7}}}) {
        rip().FontStyle(font, 0, size);
        EXPECT_EQ(canvas().Metrics(), metrics);
    }
    for (int font = 0; font <= 10; ++font) {
        rip().ResetWindows();
        rip().FontStyle(font, 0, 4);
        // Both letters fill the height from the capital top to the base line and have no
        // descender, so their ink can be held against the metrics.
        rip().TextXY({0, 0}, "HE");
        const PixelRect ink = Extent(15);
        EXPECT_NEAR(ink.top, canvas().Metrics().capitalTop, 2) << font;
        EXPECT_NEAR(ink.bottom, canvas().Metrics().baseLine, 2) << font;
        EXPECT_NEAR(ink.right, canvas().TextWidth("HE"), 10) << font;
    }
}

TEST_F(RipLocalTest, TextWindowWrapsLateAndNeverScrolls) {
    // Columns 2 to 5 and rows 1 to 2, counted from 0 on the picture. After "abcd" the cursor waits
    // on column 5; the "e" causes the wrap and leaves it on column 3 of the next row.
    rip().TextWindow(2, 1, 5, 2, true, 4);
    EXPECT_EQ(CursorAfter("abcd"), std::pair(5, 1));
    EXPECT_EQ(CursorAfter("e"), std::pair(3, 2));
    // On the last row neither the surplus characters nor the line feed move the window's contents
    // up; the cursor ends on the last column.
    EXPECT_EQ(CursorAfter("fghij\n"), std::pair(5, 2));
    EXPECT_EQ(CursorAfter("\x1B[Habcd\r\n\b"), std::pair(2, 2));
    // A move that would leave the window is dropped whole, not shortened: four to the right from
    // column 2 gives 6, and two up from row 2 gives 0.
    EXPECT_EQ(CursorAfter("\x1B[s\x1B[4C\x1B[2A"), std::pair(2, 2));
    // Escape positions count from 1 inside the window, so column 3 is picture column 4, and one
    // step left gives 3.
    EXPECT_EQ(CursorAfter("\x1B[1;3f\x1B[D"), std::pair(3, 1));
    // The restored position is (2, 2). The rest gains a single column, so the digits and
    // semicolons of broken sequences are not written as text.
    EXPECT_EQ(CursorAfter("\x1B[u\x1B[3J\x1Bx\x1B[;;\x1B[J"), std::pair(3, 2));

    EXPECT_EQ(CursorAfter("\x1B[44m\x1B[2J"), std::pair(3, 2));
    // Cells of this font are 16 by 14. The window therefore runs from 2 * 16 = 32 to 6 * 16 - 1 =
    // 95 across and from 14 to 3 * 14 - 1 = 41 down. Clearing leaves the cursor in place.
    EXPECT_EQ(Extent(1), (PixelRect{32, 14, 95, 41}));
    rip().WriteText("\x1B[42m\x1B[K");
    // Erasing starts at the cursor's own cell, 3 * 16 = 48, and keeps to its row.
    EXPECT_EQ(Extent(2), (PixelRect{48, 28, 95, 41}));
    // Setting the same bounds again does not send the cursor home.
    rip().TextWindow(2, 1, 5, 2, false, 4);
    EXPECT_EQ(CursorAfter(""), std::pair(3, 2));

    // A window of zeros turns text output off, so neither letters nor a form feed may change the
    // picture.
    rip().TextWindow(0, 0, 0, 0, false, 0);
    const platform::Picture before = picture();
    rip().WriteText("text\f");
    EXPECT_TRUE(picture() == before);
}

TEST(EscapeReader, KeepsColourFlagsBetweenSequences) {
    EscapeReader reader;
    // The order of the cases matters, as one reader handles them all. "7" swaps the colours, and
    // the swap is still on for "31;44": red on blue would be 0x14 but reads 0x41 until "27" ends
    // it. Likewise "32" keeps the brightness of the case before.
    for (const auto& [codes, attribute] : {std::pair{"1;31", 0x0C},
                                           {"32", 0x0A},
                                           {"", 0x07},
                                           {"7", 0x70},
                                           {"31;44", 0x41},
                                           {"27", 0x14},
                                           {"5", 0x94},
                                           {"0;8", 0x00}}) {
        for (const char character : std::string("\x1B[") + codes + 'm') std::ignore = reader.Feed(character);
        EXPECT_EQ(reader.attribute(), attribute) << codes;
    }
}

TEST_F(RipLocalTest, DrawsTheEdgesOfButtons) {
    struct Case {
        int flags;
        PixelRect bright;
        PixelRect dark;
    };
    // The area runs from (100, 100) to (160, 130). A bevel of 2 lies outside it and reaches 98 and
    // 162, while the sunken edge stays inside. Recessed has the frame of the bevel with the two
    // colours exchanged.
    for (const auto& [flags, bright, dark] : std::initializer_list<Case>{
             {kBevel, {98, 98, 161, 131}, {99, 99, 162, 132}},
             {kSunken, {101, 101, 160, 130}, {100, 100, 159, 129}},
             {kRecessed, {99, 99, 162, 132}, {98, 98, 161, 131}},
             {kChisel, {105, 104, 156, 127}, {104, 103, 156, 127}},
         }) {
        Style(kPlain | flags);
        rip().Button({{100, 100, 0, 0}});
        EXPECT_EQ(Extent(kBright), bright) << flags;
        EXPECT_EQ(Extent(kDark), dark) << flags;
    }
}

TEST_F(RipLocalTest, PlacesLabels) {
    // A full block shows the whole of its cell, and counts as having a descender.
    for (const auto& [place, labelFlags, x, y] : {std::tuple{LabelPlace::Center, 0, 126, 111},
                                                  {LabelPlace::Center, label_flag::kLeftJustify, 110, 111},
                                                  {LabelPlace::Center, label_flag::kRightJustify, 142, 111},
                                                  {LabelPlace::Above, 0, 126, 87},
                                                  {LabelPlace::Below, 0, 126, 132},
                                                  {LabelPlace::Left, 0, 84, 112},
                                                  {LabelPlace::Right, 0, 168, 112}}) {
        Style(kPlain, labelFlags, place);
        rip().Button({.area = {100, 100, 0, 0}, .label = "\xDB"});
        EXPECT_EQ(Extent(kLabel), (PixelRect{x, y, x + 7, y + 7})) << static_cast<int>(place);
    }
    for (const int flags : {kPlain, kPlain | kMouse}) {
        Style(flags, label_flag::kHighlightHotKey);
        rip().Button({.area = {100, 100, 0, 0}, .hotKey = 'Q', .label = "aqq"});
        // Three characters start at 100 + (60 - 24) / 2 = 118, so the second one covers 126 to
        // 133. The match ignores case and stops at the first "q".
        EXPECT_EQ(Count(kHotKey), Count(kHotKey, {126, 100, 133, 130}));
        // The hot key is marked just on buttons that the mouse can press.
        EXPECT_EQ(Count(kHotKey) > 0, flags != kPlain);
    }
}

TEST_F(RipLocalTest, StampsButtonsAndSkipsThoseWithoutTheirIcon) {
    Style(kIcon | kMouse);
    rip().Button({.area = {0, 0, 20, 20}, .icon = "NONE.ICN", .label = "x"});
    // None of the terms can be negative, so a sum of 0 means no surface, no label and no mouse
    // field.
    EXPECT_EQ(Count(kSurface) + Count(kLabel) + rip().RegionAtCell(1, 1), 0);

    Style(kPlain | kBevel | kAutoStamp | kMouse);
    rip().Button({{100, 100, 0, 0}});
    // A stamp is placed by its outer corner, bevel included: 198 here matches 98 of the first
    // button, whose area starts at 100.
    rip().Button({{198, 98, 0, 0}});
    EXPECT_EQ(canvas().GetImage({98, 98, 162, 132})->colors, canvas().GetImage({198, 98, 262, 132})->colors);
    EXPECT_EQ(rip().mouse().FieldAt({98, 98}), 1);
    EXPECT_EQ(rip().mouse().FieldAt({97, 98}), 0);
}

TEST_F(RipLocalTest, AClickTypesTheHostCommandOfTheFieldThatItEndsOn) {
    using enum MouseEvent::Kind;
    // Without this the screen has no mouse and polling would take no events.
    rip().ResetMouse();
    rip().CellMouseField({1, 1, 10, 2}, "under");
    rip().CellMouseField({1, 1, 5, 1}, "A^Mb");
    Point(Press, 2, 1);
    // Five cells of 8 by 14 pixels are inverted, from colour 0 to 15. The smaller field wins over
    // the one below it because it was defined later.
    EXPECT_EQ(Extent(15), (PixelRect{0, 0, 39, 13}));
    Point(Move, 2, 2);
    EXPECT_EQ(Count(15), 0);
    Point(Release, 2, 2);
    // The release is over the first field but the press was on the second, so neither command is
    // typed.
    EXPECT_EQ(MouseKeys(), "");

    Point(Press, 2, 1);
    Point(Release, 5, 1);
    EXPECT_EQ(MouseKeys(), "A\rb");
    EXPECT_EQ(Count(15), 0);

    // Only three pixels high. The cell of row 11 covers y 140 to 153 and its centre is 146, so the
    // field is found by touching the cell.
    rip().Mouse(0, 140, 7, 142, false, false, "thin");
    Point(Press, 1, 11);
    Point(Release, 1, 11);
    EXPECT_EQ(MouseKeys(), "thin");

    // Fields 1 to 3 exist already. Number 129 is one too many and is dropped, so the topmost stays
    // 128.
    for (int field = 4; field <= 129; ++field) rip().CellMouseField({1, 20, 1, 20}, "");
    EXPECT_EQ(rip().RegionAtCell(1, 20), 128);
}

TEST_F(RipLocalTest, AClickChoosesAMenuItem) {
    rip().ResetMouse();
    terminal.GotoXY(1, 5);
    // The whole click is queued before the question is asked. The preset answer is Yes, so No can
    // come only from the click.
    platform::TheConsole().PushMouseEvent({MouseEvent::Kind::Press, 0, 9, 5});
    platform::TheConsole().PushMouseEvent({MouseEvent::Kind::Release, 0, 9, 5});
    EXPECT_EQ(terminal.AskChoice3(1, 5, Answer::Yes), Answer::No);
}

}  // namespace
}  // namespace vlm
