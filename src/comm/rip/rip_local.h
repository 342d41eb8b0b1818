/*
 * Keeps a picture on this side and changes it one drawing request at a time. Text requests go
 * straight to the text window and mouse fields to the mouse object, while shapes, images and icons
 * are drawn on the canvas that the graphics object owns. Button style, user fill pattern and
 * clipboard outlive a single call, so the result of a request can depend on earlier ones.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "comm/rip/rip_button.h"
#include "comm/rip/rip_graphics.h"
#include "comm/rip/rip_mouse.h"
#include "comm/rip/rip_text.h"
#include "platform/canvas.h"

namespace vlm {

// What each RIPscrip command does to the sysop's copy of the caller's picture. Styles and modes are the protocol's
// numbers. Without graphics nothing is drawn; only the text window is kept, since the caller's cells depend on it.
class RipLocal {
public:
    using PixelRect = platform::PixelRect;
    using Sweep = platform::Sweep;

    // Takes ownership of the graphics; a null pointer is a valid state that lasts as long as the
    // object.
    RipLocal(std::unique_ptr<RipGraphics> graphics, std::string_view iconDir);

    // Null without local graphics.
    [[nodiscard]] RipGraphics* graphics() const { return graphics_.get(); }
    [[nodiscard]] RipText& text() { return text_; }
    [[nodiscard]] const RipText& text() const { return text_; }
    [[nodiscard]] RipMouse& mouse() { return mouse_; }
    [[nodiscard]] const RipMouse& mouse() const { return mouse_; }

    void LocalReset();
    void LocalViewport(const PixelRect& area);
    void LocalEraseView();

    // Goes to the text window without asking for graphics, as do the four calls below, so the
    // cursor stays right when nothing is drawn.
    void LocalTextWindow(const RipText::Window& window, bool wrap) { text_.SetWindow(window, wrap); }
    void LocalEraseWindow() { text_.Erase(); }
    void LocalGotoXY(int column, int row) { text_.GotoXY(column, row); }
    void LocalHome() { text_.Home(); }
    void LocalEraseEol() { text_.EraseEol(); }

    void LocalColor(int color);
    void LocalPalette(const platform::Palette& palette);
    void LocalOnePalette(int index, int color);
    void LocalWriteMode(int mode);
    void LocalLineStyle(int style, int userPattern, int thickness);
    void LocalFillStyle(int pattern, int color);
    void LocalFillPattern(const platform::FillPattern& pattern, int color);

    void LocalMove(platform::Pixel to);
    void LocalText(std::string_view text);
    void LocalTextXY(platform::Pixel at, std::string_view text);
    // A font above 10 is font 0, and the size is kept within 1 to 10.
    void LocalFontStyle(int font, int direction, int size);

    void LocalPixel(platform::Pixel at);
    void LocalLine(platform::Pixel from, platform::Pixel to);
    void LocalRectangle(const PixelRect& corners);
    void LocalBar(const PixelRect& corners);
    // An empty sweep stands for the full turn, so a circle is an arc without limits.
    void LocalCircle(platform::Pixel center, int radius) { LocalArc(center, {}, radius); }
    void LocalOval(platform::Pixel center, Sweep sweep, int xRadius, int yRadius);
    void LocalFilledOval(platform::Pixel center, int xRadius, int yRadius);
    void LocalArc(platform::Pixel center, Sweep sweep, int radius);
    void LocalPieSlice(platform::Pixel center, Sweep sweep, int radius);
    void LocalOvalPieSlice(platform::Pixel center, Sweep sweep, int xRadius, int yRadius);
    void LocalBezier(const std::array<platform::Pixel, 4>& controls, int steps);
    void LocalPoly(std::vector<platform::Pixel> points, bool closed);
    void LocalFillPoly(const std::vector<platform::Pixel>& points);
    void LocalFill(platform::Pixel seed, int borderColor);

    void LocalGetImage(const PixelRect& corners);
    void LocalPutImage(platform::Pixel at, int mode);
    void LocalWriteIcon(std::string_view name);
    void LocalLoadIcon(platform::Pixel at, int mode, bool toClipboard, std::string_view name);
    void LocalCopyRegion(const PixelRect& region, int targetY);

    void LocalMouse(MouseField field);
    // Keys that an earlier click has queued stay readable; just the fields and the press in
    // progress are dropped.
    void ClearMouseFields() { mouse_.ClearFields(); }
    // The style is kept for later buttons, so it has to be set before the LocalButton calls that
    // rely on it.
    void LocalButtonStyle(const RipButtonStyle& style) { buttonStyle_ = style; }
    void LocalButton(const RipButton& button);

private:
    // Dereferences the graphics, so a caller must first know that they are not null.
    [[nodiscard]] platform::Canvas& canvas() { return graphics_->canvas(); }

    // Declared first and therefore destroyed last, after the members below.
    std::unique_ptr<RipGraphics> graphics_;
    RipIcons icons_;
    RipText text_;
    RipMouse mouse_;
    RipButtonStyle buttonStyle_;
    // Empty until an image has been put there, so a reader has to test it first.
    std::optional<platform::Image> clipboard_;
    platform::FillPattern userFill_ = platform::kSolidFill;
};

}  // namespace vlm
