/*
 * Sets up the local graphics screen from a pair of font files, and reads and writes icons in one
 * directory. RipGraphics::Open checks the adapter and fonts before it builds the object, which
 * keeps both files open; LoadFont and LoadGlyph then read from them on demand. RipIcons sends
 * every name through PathOf, for loading as well as storing, so both obey the same rules.
 */
#include "comm/rip/rip_graphics.h"

#include <algorithm>
#include <utility>

#include "comm/rip/rip_tools.h"
#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Empty when the file does not hold all of it.
std::string ReadPart(SharedFile& file, const platform::FilePart& part) {
    std::string bytes(part.size, '\0');
    return Share_ReadBytes(file, bytes, static_cast<std::int64_t>(part.offset)) ? bytes : std::string();
}

// Returns a nullptr_t, so that Open can log and return null in one statement.
std::nullptr_t Fail(std::string_view reason) {
    Log_Write(reason, 0, LogCategory::Rip);
    return nullptr;
}

}  // namespace

std::unique_ptr<RipGraphics> RipGraphics::Open(const std::string& fontBase) {
    // When either font file cannot be opened the result is null without an entry from here; the
    // other failures are logged.
    SharedFile fontFile = Dos_Reset(fontBase + ".CHR", FileAccess::ReadOnly);
    if (!fontFile) return nullptr;
    if (!platform::HasGraphicsAdapter()) return Fail("No EGA/VGA detected");
    const auto bitmapFont = platform::DecodeDriver(ReadPart(fontFile, platform::kDriverPart));
    if (!bitmapFont) return Fail("Error by init graph-driver");
    // Decoded only as a check and then dropped. LoadFont decodes the one it needs again.
    for (const platform::FilePart& part : platform::kStrokeFontParts) {
        if (!platform::DecodeStrokeFont(ReadPart(fontFile, part))) return Fail("Error by register Fonts");
    }

    SharedFile glyphFile = Dos_Reset(fontBase + ".FNT", FileAccess::ReadOnly);
    if (!glyphFile) return nullptr;
    return std::make_unique<RipGraphics>(*bitmapFont, std::move(fontFile), std::move(glyphFile));
}

RipGraphics::RipGraphics(const platform::BitmapFont& bitmapFont, SharedFile fontFile, SharedFile glyphFile)
    : canvas_(bitmapFont), fontFile_(std::move(fontFile)), glyphFile_(std::move(glyphFile)) {
    EnterGraphicsMode();
}

void RipGraphics::EnterGraphicsMode() {
    canvas_.ResetDefaults();
    canvas_.ClearViewport();
    // Ends a mode that is still there before it starts the new one. The mode uses the picture in
    // canvas_, which is declared earlier and so outlives it.
    mode_.emplace(canvas_.picture());
}

std::optional<platform::StrokeFont> RipGraphics::LoadFont(int number) {
    // Fonts count from 1, so font 1 is entry 0 of the table.
    if (number < 1 || number > std::ssize(platform::kStrokeFontParts)) return std::nullopt;
    return platform::DecodeStrokeFont(
        ReadPart(fontFile_, platform::kStrokeFontParts[static_cast<std::size_t>(number - 1)]));
}

platform::GlyphRecord RipGraphics::LoadGlyph(char character) {
    platform::GlyphRecord glyph{};
    // Records lie in order of character code. The unsigned cast keeps codes from 128 up from
    // giving a negative offset.
    if (!Share_ReadBlock(glyphFile_, glyph, std::ssize(glyph) * static_cast<std::uint8_t>(character))) return {};
    return glyph;
}

RipIcons::RipIcons(std::string_view directory) : directory_(RipTool_AddBackslash(directory)) {}

std::optional<std::string> RipIcons::PathOf(std::string_view name) const {
    // Cut before the checks, so that they judge the name that is really used.
    const std::string file = Str_Left(name, kMaxName);
    const bool plain = file.find_first_of("\\/:*?") == std::string::npos && !Str_Contains(file, "..") &&
                       std::ranges::none_of(file, [](unsigned char character) { return character < ' '; });
    // The second test also turns down an empty name, and one of nothing but dots and spaces.
    if (!plain || file.find_first_not_of(". ") == std::string::npos) return std::nullopt;
    return directory_ + file;
}

std::optional<platform::Image> RipIcons::Load(std::string_view name) const {
    // Many screens' worth, and a bound for what a stray file can make us allocate.
    constexpr std::int32_t kMostBytes = 1 << 22;
    const auto path = PathOf(name);
    if (!path) return std::nullopt;
    SharedFile file = Dos_Reset(*path, FileAccess::ReadOnly);
    if (!file) return std::nullopt;
    return platform::DecodeImage(
        ReadPart(file, {0, static_cast<std::size_t>(std::min(Dos_FileSize(file), kMostBytes))}));
}

void RipIcons::Store(std::string_view name, const platform::Image& image) const {
    auto path = PathOf(name);
    if (!path) return;
    // The search starts behind the directory, so a dot in the directory's own name does not pass
    // for an extension. The extension comes after the cut to 12 characters and may make the name
    // longer than that.
    if (path->find('.', directory_.size()) == std::string::npos) *path += ".ICN";
    SharedFile file = Dos_Rewrite(*path);
    // An icon that could not be written whole is deleted, not left cut short.
    if (file && !Dos_Write(file, platform::EncodeImage(image))) Dos_DelFile(*path);
}

}  // namespace vlm
