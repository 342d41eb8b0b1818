// The local drawing of a button.
#include "comm/rip/rip_button.h"

#include <algorithm>
#include <array>

#include "comm/rip/rip_local.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using namespace button_flag;
using platform::Canvas;
using platform::Pixel;
using platform::PixelRect;

// The black outline takes one pixel and the sunken edge around it the other.
constexpr int kRecessDepth = 2;

// Tells whether a label reaches below the base line, which moves it vertically. Graphic characters
// count as descending, because they may fill the cell.
bool HasDescender(std::string_view label) {
    constexpr std::string_view kDescenders = "Qgjpqy\x80\x87\x98\x9F\xAB\xAC\xE6\xF4";
    constexpr unsigned char kFirstGraphic = 0xB0, kLastGraphic = 0xDF;
    return label.find_first_of(kDescenders) != std::string_view::npos ||
           std::ranges::any_of(label, [](unsigned char code) { return code >= kFirstGraphic && code <= kLastGraphic; });
}

// Gives the distance of the groove from the face's edges, growing with the height. The limits are
// exclusive: height 11 gives {1, 1}, height 12 gives {3, 2}, and 300 or more gives {13, 9}.
Pixel ChiselInset(int height) {
    struct Step {
        int below;
        Pixel inset;
    };
    constexpr std::array<Step, 8> kSteps{{{12, {1, 1}},
                                          {25, {3, 2}},
                                          {40, {4, 3}},
                                          {75, {6, 5}},
                                          {150, {7, 5}},
                                          {200, {8, 6}},
                                          {250, {10, 7}},
                                          {300, {11, 8}}}};
    const auto step = std::ranges::upper_bound(kSteps, height, {}, &Step::below);
    return step == kSteps.end() ? Pixel{13, 9} : step->inset;
}

// Leaves the canvas's settings as it found them.
class ButtonPainter {
public:
    // The settings are saved before the line style is reset, so the destructor restores the
    // caller's.
    ButtonPainter(Canvas& canvas, const RipButtonStyle& style, const PixelRect& face)
        : canvas_(canvas), style_(style), face_(face), saved_(canvas.settings()) {
        canvas_.settings().line = {};
    }
    // A copy would write the saved settings back a second time.
    ButtonPainter(const ButtonPainter&) = delete;
    ButtonPainter& operator=(const ButtonPainter&) = delete;
    ~ButtonPainter() { canvas_.settings() = saved_; }

    // The face itself when the style has no bevel.
    PixelRect withBevel() const { return face_.Grown(style_.Has(kBevel) ? style_.bevelSize : 0); }

    // Works over the face first and then its surroundings. A recess lies outside the bevel, so its
    // two rings are measured from withBevel.
    void DrawBody() {
        Use(style_.surfaceColor);
        canvas_.Bar(face_);
        if (style_.Has(kSunken)) DrawSunkenEdge(face_);
        if (style_.Has(kRecessed)) {
            Use(kColorBlack);
            canvas_.Rectangle(withBevel().Grown(kRecessDepth - 1));
            DrawSunkenEdge(withBevel().Grown(kRecessDepth));
        }
        if (style_.Has(kBevel)) DrawBevel();
        if (style_.Has(kChisel)) DrawChisel();
    }

    void DrawLabel(std::string_view label, int hotKey) {
        const int top = canvas_.Metrics().capitalTop;
        const bool descends = HasDescender(label);
        const int recess = style_.Has(kRecessed) ? kRecessDepth : 0;
        const PixelRect frame = withBevel().Grown(recess);
        // LabelX and LabelY measure from the frame, which includes the recess; adding the recess
        // leads back to the bevel's edge. LabelY gives the top of the capitals, while text is
        // placed by the top of its cell, hence the subtraction.
        Pixel at{LabelX(frame, canvas_.TextWidth(label)) + recess, LabelY(frame, descends) + recess - top};
        if ((style_.Has(kClipboard) && !descends) || style_.Has(kIcon | kPlain)) --at.y;

        if (style_.Has(kDropShadow)) {
            Use(style_.shadowColor);
            canvas_.Text({at.x + 1, at.y + 1}, label);
        }
        if (at.x < 0 || at.y < 0) return;

        const bool highlights = style_.Has(kMouse) && (style_.labelFlags & label_flag::kHighlightHotKey) != 0;
        // Without highlighting, the index is one past the label and matches no character; a key
        // that is not found has the same effect. The label is compared in upper case, so hotKey
        // has to be upper case, and only its first occurrence is coloured.
        const std::size_t hot = highlights ? MsgStr_UpCase(label).find(static_cast<char>(hotKey)) : label.size();
        // The loop draws without coordinates, each character continuing where the last one ended,
        // so the start is set here. Single characters are needed because the colour can change
        // between them.
        canvas_.settings().position = at;
        for (std::size_t index = 0; index < label.size(); ++index) {
            Use(index == hot ? style_.hotKeyColor : style_.labelColor);
            canvas_.Text(label.substr(index, 1));
        }
    }

private:
    using Corners = std::array<Pixel, 4>;

    // Clockwise from the top left.
    static Corners CornersOf(const PixelRect& area) {
        return {{{area.left, area.top}, {area.right, area.top}, {area.right, area.bottom}, {area.left, area.bottom}}};
    }

    // Sets line and fill together, so outlines and filled shapes that follow share the colour.
    void Use(int color) {
        canvas_.settings().color = color;
        canvas_.settings().fill = {platform::kSolidFill, color};
    }

    void DrawSunkenEdge(const PixelRect& edge) {
        const Corners corner = CornersOf(edge);
        Use(style_.darkColor);
        canvas_.Polyline(std::array{corner[3], corner[0], corner[1]});
        Use(style_.brightColor);
        canvas_.Polyline(std::array{corner[1], corner[2], corner[3]});
        // Both polylines run through two of the corners, so the corner colour has to come last.
        for (const Pixel at : corner) canvas_.PutPixel(at, style_.cornerColor);
    }

    // Fills four trapezoids between the outer edge and the ring just outside the face: top and
    // left bright, right and bottom dark. The diagonals go on top, where neighbouring sides meet.
    void DrawBevel() {
        const Corners outer = CornersOf(withBevel());
        const Corners inner = CornersOf(face_.Grown(1));
        const auto side = [&](std::size_t from, std::size_t to) {
            canvas_.FillPolygon(std::array{outer[from], inner[from], inner[to], outer[to]});
        };
        Use(style_.brightColor);
        side(0, 1);
        side(0, 3);
        Use(style_.darkColor);
        side(1, 2);
        side(3, 2);
        Use(style_.cornerColor);
        for (std::size_t corner = 0; corner < outer.size(); ++corner) canvas_.Line(outer[corner], inner[corner]);
    }

    // Two outlines one pixel apart give the look of an engraved line; the dark one is drawn second
    // and wins where they cross.
    void DrawChisel() {
        const Pixel inset = ChiselInset(face_.bottom - face_.top);
        const PixelRect groove{face_.left + inset.x, face_.top + inset.y, face_.right - inset.x,
                               face_.bottom - inset.y};
        Use(style_.brightColor);
        canvas_.Rectangle({groove.left + 1, groove.top + 1, groove.right, groove.bottom});
        Use(style_.darkColor);
        canvas_.Rectangle({groove.left, groove.top, groove.right - 1, groove.bottom - 1});
        // Neither rectangle reaches these two corners: the bright one starts a pixel further in,
        // and the dark one ends a pixel earlier.
        canvas_.PutPixel({groove.left, groove.bottom}, style_.darkColor);
        canvas_.PutPixel({groove.right, groove.top}, style_.darkColor);
    }

    int LabelX(const PixelRect& frame, int textWidth) const {
        constexpr int kGap = 8;
        if (style_.orientation == LabelPlace::Left) return frame.left - textWidth - kGap;
        if (style_.orientation == LabelPlace::Right) return frame.right + kGap;
        const int margin = style_.Has(kChisel) ? 20 : 10;
        // Room left beside the text. A bevelled width of 101 and a text of 40 leave 60: centred
        // text starts 30 in, and right justified text 50 in with the margin of 10.
        const int spare = withBevel().width() - 1 - textWidth;
        if ((style_.labelFlags & label_flag::kLeftJustify) != 0) return frame.left + margin;
        if ((style_.labelFlags & label_flag::kRightJustify) != 0) return frame.left + spare - margin;
        return frame.left + spare / 2;
    }

    // Of the top of the capitals.
    int LabelY(const PixelRect& frame, bool descends) const {
        constexpr int kGapAbove = 5, kGapBelow = 3;
        const platform::FontMetrics metrics = canvas_.Metrics();
        const int depth = descends ? metrics.bottom - metrics.baseLine : 0;
        // Descenders count toward the height only if the style asks for it; otherwise the capitals
        // alone are centred.
        const int height = metrics.baseLine - metrics.capitalTop + 1 + (style_.Has(kCenterWithDescenders) ? depth : 0);
        // Capitals 8 high in a bevelled height of 21 start (20 - 8) / 2 = 6 below the frame's top,
        // before the small shifts that follow.
        const int centered = frame.top + (withBevel().height() - 1 - height) / 2;
        switch (style_.orientation) {
            case LabelPlace::Above:
                return frame.top - kGapAbove - height;
            case LabelPlace::Left:
            case LabelPlace::Right:
                return centered + (style_.Has(kMouse) && style_.Has(kUnderlineHotKey) ? 1 : 2) + depth / 2;
            case LabelPlace::Below:
                return frame.bottom + kGapBelow;
            default:
                return centered + 1;
        }
    }

    Canvas& canvas_;
    const RipButtonStyle& style_;
    PixelRect face_;
    platform::DrawSettings saved_;
};

}  // namespace

void RipLocal::LocalButton(const RipButton& button) {
    if (!graphics_) return;
    // A reference, because an automatic stamp changes the style for the buttons after this one.
    RipButtonStyle& style = buttonStyle_;
    PixelRect face = button.area;
    const auto resize = [&face](int width, int height) {
        face.right = face.left + width;
        face.bottom = face.top + height;
    };
    // A plain button sent with a zero right and bottom corner takes the size from the style.
    if (style.Has(kPlain) && face.right == 0 && face.bottom == 0) resize(style.width, style.height);

    std::optional<platform::Image> image;
    if (style.Has(kIcon)) {
        image = icons_.Load(button.icon);
        // An icon that cannot be loaded leaves the button undrawn and its mouse area unset.
        if (!image) return;
    } else if (style.Has(kClipboard)) {
        image = clipboard_;
    }
    // The image decides the size over the area that was sent. Right and bottom are inclusive: an
    // image 32 wide at left 10 ends at 41.
    if (image) resize(image->width - 1, image->height - 1);

    ButtonPainter painter(canvas(), style, face);
    painter.DrawBody();
    if (image) canvas().PutImage({face.left, face.top}, *image, platform::PutMode::Copy);
    // Taken after the body and image but before the label, so that the stamp can carry other
    // labels.
    if (style.Has(kAutoStamp)) LocalGetImage(painter.withBevel());
    if (style.Has(kMouse)) {
        LocalMouse({painter.withBevel(), style.Has(kInvertable), style.Has(kResetAfterClick), button.hostCommand});
    }
    painter.DrawLabel(button.label, button.hotKey);
    if (style.Has(kAutoStamp)) {
        // Later buttons paste the stamp. Bevel, chisel and sunken edge are already in that picture
        // and must not be drawn again; a recess lies outside the captured area, so its flag stays.
        // Clearing the stamp flag makes this happen once per style.
        style.flags = (style.flags | kClipboard) & ~(kIcon | kPlain | kChisel | kBevel | kAutoStamp | kSunken);
    }
}

}  // namespace vlm
