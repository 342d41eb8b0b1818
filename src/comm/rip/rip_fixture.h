// A RIP caller with 24 rows, whose picture is drawn locally in the board's own fonts.
#pragma once

#include <string>
#include <string_view>

#include "comm/rip/term_rip.h"
#include "comm/terminal/terminal_fixture.h"
#include "install/rip_fonts.h"

namespace vlm {

class RipTest : public TerminalTest {
protected:
    // The font files and the factory come before Restart, because RipGraphics::Open gives null
    // without both files.
    RipTest() {
        PutFile(RipPath("RIZARIV.CHR"), Install_StrokeFontFile());
        PutFile(RipPath("RIZARIV.FNT"), Install_GlyphFile());
        terminal.settings().ripFactory = TermRip::Create;
        Restart();
    }

    // With a new RIP screen. Gives what that sends.
    std::string Restart() {
        // The detour through Ansi makes the switch to Rip a real change, and Sent() is emptied
        // between the two so that the result holds only what the second one sends.
        terminal.SetEmulation(Emulation::Ansi);
        Sent();
        terminal.SetEmulation(Emulation::Rip);
        return Sent();
    }

    std::string RipPath(std::string_view name) const { return board.portData.ripDir.str().append(name); }
    // Fetched anew at each call, since a reference kept across Restart would be to the old screen.
    TermRip& rip() { return static_cast<TermRip&>(*terminal.rip()); }
    platform::Canvas& canvas() { return rip().graphics()->canvas(); }
    const platform::Picture& picture() { return canvas().picture(); }
    int At(int x, int y) { return picture().At({x, y}); }

    int Count(int color, const platform::PixelRect& area = platform::kWholePicture) {
        const auto image = canvas().GetImage(area);
        return static_cast<int>(std::ranges::count(image->colors, color));
    }

    // The smallest rectangle around all pixels of a colour.
    platform::PixelRect Extent(int color) {
        // Starts inside out, so the first match sets every side; a colour that is absent leaves
        // right and bottom at -1. Rows are visited downwards, so the latest y is already the
        // largest.
        platform::PixelRect extent{platform::kPictureWidth, platform::kPictureHeight, -1, -1};
        const platform::Picture& pixels = picture();
        for (int y = 0; y < platform::kPictureHeight; ++y) {
            for (int x = 0; x < platform::kPictureWidth; ++x) {
                if (pixels.At({x, y}) != color) continue;
                extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x), y};
            }
        }
        return extent;
    }

    // Overwrites the same file each time. A command cut off at the end goes on in the next call.
    void Play(std::string_view bytes) {
        PutFile("C:\\PLAYED.RIP", bytes);
        EXPECT_TRUE(rip().PlayFile("C:\\PLAYED.RIP"));
    }
};

}  // namespace vlm
