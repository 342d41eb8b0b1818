#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/io/shared_file.h"
#include "platform/canvas.h"
#include "platform/graphics_mode.h"

namespace vlm {

// The console in graphics mode, with the fonts of a RIP directory.
class RipGraphics {
public:
    // `fontBase` is the path of the two font files without their extension. Null when it fails.
    [[nodiscard]] static std::unique_ptr<RipGraphics> Open(const std::string& fontBase);
    RipGraphics(const platform::BitmapFont& bitmapFont, SharedFile fontFile, SharedFile glyphFile);

    [[nodiscard]] platform::Canvas& canvas() { return canvas_; }
    // Nothing for font 0 and for one that does not exist.
    [[nodiscard]] std::optional<platform::StrokeFont> LoadFont(int number);
    // Blank when it cannot be read.
    [[nodiscard]] platform::GlyphRecord LoadGlyph(char character);

    void LeaveGraphicsMode() { mode_.reset(); }
    // With a black picture and the default settings.
    void EnterGraphicsMode();

private:
    platform::Canvas canvas_;
    SharedFile fontFile_;
    SharedFile glyphFile_;
    std::optional<platform::GraphicsMode> mode_;
};

// The icon files of one directory. A name is cut to 12 characters, and must be that of a file directly in it.
class RipIcons {
public:
    static constexpr int kMaxName = 12;

    explicit RipIcons(std::string_view directory);

    [[nodiscard]] std::optional<platform::Image> Load(std::string_view name) const;
    // A name without an extension gets ".ICN".
    void Store(std::string_view name, const platform::Image& image) const;

private:
    [[nodiscard]] std::optional<std::string> PathOf(std::string_view name) const;

    std::string directory_;
};

}  // namespace vlm
