// The statements that draw for a RIP caller. For any other caller they read their arguments and do nothing.
#include <cstdint>
#include <string>
#include <utility>

#include "comm/rip/rip_screen.h"
#include "comm/terminal/terminal.h"
#include "session/script/box_script.h"

namespace vlm {
namespace {

using platform::Pixel;
using platform::PixelRect;
using platform::Sweep;
using Small = std::uint8_t;
using Word = std::uint16_t;
using Text = const std::string&;

int ReadWord(ScriptFile& run) { return ScriptArg<Word>::Read(run); }

}  // namespace

template <>
struct ScriptArg<Pixel> {
    static Pixel Read(ScriptFile& run) { return {ReadWord(run), ReadWord(run)}; }
};

template <>
struct ScriptArg<Sweep> {
    static Sweep Read(ScriptFile& run) { return {ReadWord(run), ReadWord(run)}; }
};

template <>
struct ScriptArg<PixelRect> {
    static PixelRect Read(ScriptFile& run) { return {ReadWord(run), ReadWord(run), ReadWord(run), ReadWord(run)}; }
};

namespace {

// The statement that hands arguments of these kinds to an emitter.
template <auto Emitter, typename... Arguments>
constexpr auto kEmit = [](Terminal& terminal, Arguments... arguments) {
    if (auto* screen = dynamic_cast<RipScreen*>(terminal.rip())) (screen->*Emitter)(arguments...);
};

void Button(Terminal& terminal, PixelRect area, Word hotKey, Small type, std::string icon, std::string label,
            std::string hostCommand) {
    kEmit<&RipScreen::Button, RipButton>(
        terminal, RipButton{area, hotKey, static_cast<ButtonType>(type), std::move(icon), std::move(label),
                            std::move(hostCommand)});
}

}  // namespace

void Script_AddRipStatements(BoxStatements& table) {
    table.Add(16000, "RIPTEXTWINDOW", kEmit<&RipScreen::TextWindow, Small, Small, Small, Small, bool, Small>);
    table.Add(16010, "RIPVIEWPORT", kEmit<&RipScreen::Viewport, PixelRect>);
    table.Add(16020, "RIPRESETWINDOWS", kEmit<&RipScreen::ResetWindows>);
    table.Add(16030, "RIPCLEARTEXTWINDOW", kEmit<&RipScreen::ClearTextWindow>);
    table.Add(16040, "RIPCLEARVIEWPORT", kEmit<&RipScreen::ClearViewport>);
    table.Add(16050, "RIPGOTOXY", kEmit<&RipScreen::GotoXY, Small, Small>);
    table.Add(16060, "RIPHOME", kEmit<&RipScreen::Home>);
    table.Add(16070, "RIPERASEEOL", kEmit<&RipScreen::EraseEol>);
    table.Add(16080, "RIPCOLOR", kEmit<&RipScreen::Color, Small>);
    table.Add(16090, "RIPPALETTE", kEmit<&RipScreen::OnePalette, Word, Word>);
    table.Add(16100, "RIPWRITEMODE", kEmit<&RipScreen::WriteMode, Small>);
    table.Add(16110, "RIPMOVE", kEmit<&RipScreen::Move, Pixel>);
    table.Add(16120, "RIPTEXT", kEmit<&RipScreen::Text, Text>);
    table.Add(16130, "RIPTEXTXY", kEmit<&RipScreen::TextXY, Pixel, Text>);
    table.Add(16140, "RIPFONT", kEmit<&RipScreen::FontStyle, Small, Small, Small>);
    table.Add(16150, "RIPPIXEL", kEmit<&RipScreen::Pixel, Pixel>);
    table.Add(16160, "RIPLINE", kEmit<&RipScreen::Line, Pixel, Pixel>);
    table.Add(16170, "RIPRECTANGLE", kEmit<&RipScreen::Rectangle, PixelRect>);
    table.Add(16180, "RIPBAR", kEmit<&RipScreen::Bar, PixelRect>);
    table.Add(16190, "RIPCIRCLE", kEmit<&RipScreen::Circle, Pixel, Word>);
    table.Add(16200, "RIPOVAL", kEmit<&RipScreen::Oval, Pixel, Sweep, Word, Word>);
    table.Add(16210, "RIPFILLEDOVAL", kEmit<&RipScreen::FilledOval, Pixel, Word, Word>);
    table.Add(16220, "RIPARC", kEmit<&RipScreen::Arc, Pixel, Sweep, Word>);
    table.Add(16240, "RIPPIESLICE", kEmit<&RipScreen::PieSlice, Pixel, Sweep, Word>);
    table.Add(16250, "RIPOVALPIESLICE", kEmit<&RipScreen::OvalPieSlice, Pixel, Sweep, Word, Word>);
    table.Add(16260, "RIPFILL", kEmit<&RipScreen::Fill, Pixel, Word>);
    table.Add(16270, "RIPLINESTYLE", kEmit<&RipScreen::LineStyle, Word, Word, Word>);
    table.Add(16280, "RIPFILLSTYLE", kEmit<&RipScreen::FillStyle, Word, Word>);
    table.Add(16290, "RIPMOUSE", kEmit<&RipScreen::Mouse, Word, Word, Word, Word, bool, bool, Text>);
    table.Add(16300, "RIPKILLMOUSEFIELDS", kEmit<&RipScreen::KillMouseFields>);
    table.Add(16310, "RIPGETIMAGE", kEmit<&RipScreen::GetImage, PixelRect>);
    table.Add(16320, "RIPPUTIMAGE", kEmit<&RipScreen::PutImage, Pixel, Word>);
    table.Add(16330, "RIPWRITEICON", kEmit<&RipScreen::WriteIcon, Text>);
    table.Add(16340, "RIPLOADICON", kEmit<&RipScreen::LoadIcon, Pixel, Word, bool, Text>);
    table.Add(16350, "RIPBUTTON", Button);
    table.Add(16360, "RIPCOPYREGION", kEmit<&RipScreen::CopyRegion, Word, Word, Word, Word, Word>);
}

}  // namespace vlm
