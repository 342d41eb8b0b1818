/*
 * Writes RIPscrip command lines from the same arguments that have just changed the local picture.
 * A drawing call goes to its Local counterpart, then Numbers packs its values and SendLine passes
 * the finished line to SendText. The numbers have fixed widths and no separators, so their order
 * and the padding zeros must stay as they are. FeedChar and PlayFile start from ready-made bytes
 * instead and run them through the interpreter, so that the local picture follows them.
 */
#include "comm/rip/rip_screen.h"

#include <array>
#include <cstdint>
#include <utility>

#include "comm/rip/rip_tools.h"
#include "foundation/io/shared_file.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Two digits in base 36, which reach up to 35 * 36 + 35 = 1295. For example, 639 is 17 * 36 + 27
// and becomes "HR".
std::string Encode(int value) { return RipTool_MegaNum2(value); }
std::string Encode(platform::Pixel point) { return Encode(point.x) + Encode(point.y); }
std::string Encode(platform::Sweep sweep) { return Encode(sweep.start) + Encode(sweep.end); }
std::string Encode(const platform::PixelRect& area) {
    return Encode(area.left) + Encode(area.top) + Encode(area.right) + Encode(area.bottom);
}

// Two digits for each number.
template <typename... Values>
std::string Numbers(const Values&... values) {
    // Joins the values in the order of the arguments and needs at least one. The overload decides
    // the width: a number gives two characters, a point or sweep four, a rectangle eight.
    return (Encode(values) + ...);
}

char Flag(bool on) { return on ? '1' : '0'; }

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255; the result fits two digits.
int AsByte(int value) { return static_cast<std::uint8_t>(value); }

// Cut before escaping, so that the limit counts the characters of the name and can't split an
// escape.
std::string IconName(std::string_view name) { return RipTool_Escape(Str_Left(name, RipIcons::kMaxName)); }

// The escapes are put in first, so they are chosen from the keys as given and not from the caret
// codes.
std::string HostCommand(std::string_view keys) { return RipTool_CaretCodes(RipTool_Escape(keys)); }

}  // namespace

RipScreen::RipScreen(std::unique_ptr<RipGraphics> graphics, std::string_view iconDir)
    : RipLocal(std::move(graphics), iconDir) {}

// The leading carriage return brings the caller's cursor to the start of the line, where a
// terminal looks for the "!" of a command.
void RipScreen::SendLine(std::string_view command) { SendText("\r" + std::string(command) + "\r\n"); }

void RipScreen::TextWindow(int left, int top, int right, int bottom, bool wrap, int fontSize) {
    LocalTextWindow({left, top, right, bottom, fontSize}, wrap);
    // The wrap flag and the font size don't use the two-digit form: one is a single character and
    // the other a plain decimal number.
    SendLine("!|w" + Numbers(left, top, right, bottom) + Flag(wrap) + RipTool_IntToStr(fontSize));
}

void RipScreen::GotoXY(int column, int row) {
    // The local window gets the full values; the reduction to a byte applies to the command.
    LocalGotoXY(column, row);
    SendLine("!|g" + Numbers(AsByte(column), AsByte(row)));
}

void RipScreen::Viewport(const PixelRect& area) {
    LocalViewport(area);
    SendLine("!|v" + Numbers(area));
}

void RipScreen::ResetWindows() {
    LocalReset();
    SendLine("!|*");
}

void RipScreen::ClearTextWindow() {
    LocalEraseWindow();
    SendLine("!|e");
}

void RipScreen::ClearViewport() {
    LocalEraseView();
    SendLine("!|E");
}

void RipScreen::Home() {
    LocalHome();
    SendLine("!|H");
}

void RipScreen::EraseEol() {
    LocalEraseEol();
    SendLine("!|>");
}

void RipScreen::Color(int color) {
    LocalColor(color);
    SendLine("!|c" + Numbers(color));
}

void RipScreen::OnePalette(int index, int color) {
    LocalOnePalette(index, color);
    SendLine("!|a" + Numbers(index, color));
}

void RipScreen::WriteMode(int mode) {
    LocalWriteMode(mode);
    SendLine("!|W" + Numbers(mode));
}

void RipScreen::LineStyle(int style, int userPattern, int thickness) {
    LocalLineStyle(style, userPattern, thickness);
    // The pattern has 16 bits, more than two digits can hold. Four are enough: 65535 is "1EKF".
    SendLine("!|=" + Numbers(style) + RipTool_MegaNum4(userPattern) + Numbers(thickness));
}

void RipScreen::FillStyle(int pattern, int color) {
    LocalFillStyle(pattern, color);
    SendLine("!|S" + Numbers(pattern, color));
}

void RipScreen::Move(platform::Pixel to) {
    LocalMove(to);
    SendLine("!|m" + Numbers(to));
}

void RipScreen::Text(std::string_view text) {
    LocalText(text);
    SendLine("!|T" + RipTool_Escape(text));
}

void RipScreen::TextXY(platform::Pixel at, std::string_view text) {
    LocalTextXY(at, text);
    SendLine("!|@" + Numbers(at) + RipTool_Escape(text));
}

void RipScreen::FontStyle(int font, int direction, int size) {
    LocalFontStyle(font, direction, size);
    // Font and size are sent as given; the limits on them belong to the local picture.
    SendLine("!|Y" + Numbers(font, direction, size) + "00");
}

void RipScreen::Pixel(platform::Pixel at) {
    LocalPixel(at);
    SendLine("!|X" + Numbers(at));
}

void RipScreen::Line(platform::Pixel from, platform::Pixel to) {
    LocalLine(from, to);
    SendLine("!|L" + Numbers(from, to));
}

void RipScreen::Rectangle(const PixelRect& corners) {
    LocalRectangle(corners);
    SendLine("!|R" + Numbers(corners));
}

void RipScreen::Bar(const PixelRect& corners) {
    LocalBar(corners);
    SendLine("!|B" + Numbers(corners));
}

void RipScreen::Circle(platform::Pixel center, int radius) {
    // Drawn locally as an arc, but the caller gets the shorter command for a circle.
    LocalCircle(center, radius);
    SendLine("!|C" + Numbers(center, radius));
}

void RipScreen::Oval(platform::Pixel center, Sweep sweep, int xRadius, int yRadius) {
    LocalOval(center, sweep, xRadius, yRadius);
    // The angles come between the centre and the radii, twelve digits in all.
    SendLine("!|O" + Numbers(center, sweep, xRadius, yRadius));
}

void RipScreen::FilledOval(platform::Pixel center, int xRadius, int yRadius) {
    LocalFilledOval(center, xRadius, yRadius);
    SendLine("!|o" + Numbers(center, xRadius, yRadius));
}

void RipScreen::Arc(platform::Pixel center, Sweep sweep, int radius) {
    LocalArc(center, sweep, radius);
    SendLine("!|A" + Numbers(center, sweep, radius));
}

void RipScreen::PieSlice(platform::Pixel center, Sweep sweep, int radius) {
    LocalPieSlice(center, sweep, radius);
    SendLine("!|I" + Numbers(center, sweep, radius));
}

void RipScreen::OvalPieSlice(platform::Pixel center, Sweep sweep, int xRadius, int yRadius) {
    LocalOvalPieSlice(center, sweep, xRadius, yRadius);
    SendLine("!|i" + Numbers(center, sweep, xRadius, yRadius));
}

void RipScreen::Fill(platform::Pixel seed, int borderColor) {
    LocalFill(seed, borderColor);
    SendLine("!|F" + Numbers(seed, borderColor));
}

void RipScreen::GetImage(const PixelRect& corners) {
    LocalGetImage(corners);
    SendLine("!|1C" + Numbers(corners) + "0");
}

void RipScreen::PutImage(platform::Pixel at, int mode) {
    LocalPutImage(at, mode);
    SendLine("!|1P" + Numbers(at, mode) + "0");
}

void RipScreen::WriteIcon(std::string_view name) {
    LocalWriteIcon(name);
    SendLine("!|1W0" + IconName(name));
}

void RipScreen::LoadIcon(platform::Pixel at, int mode, bool toClipboard, std::string_view name) {
    LocalLoadIcon(at, mode, toClipboard, name);
    // The name has no fixed length and therefore has to be last.
    SendLine("!|1I" + Numbers(at, mode) + Flag(toClipboard) + "10" + IconName(name));
}

void RipScreen::CopyRegion(int x0, int y0, int x1, int y1, int targetY) {
    LocalCopyRegion({x0, y0, x1, y1}, targetY);
    SendLine("!|1G" + Numbers(x0, y0, x1, y1) + "00" + Numbers(targetY));
}

void RipScreen::Mouse(int x0, int y0, int x1, int y1, bool click, bool clear, std::string_view hostCommand) {
    // The two flags become invert and reset of the field, in the order of its members.
    LocalMouse({{x0, y0, x1, y1}, click, clear, std::string(hostCommand)});
    SendLine("!|1M00" + Numbers(x0, y0, x1, y1) + Flag(click) + Flag(clear) + "00000" + HostCommand(hostCommand));
}

void RipScreen::KillMouseFields() {
    ClearMouseFields();
    SendLine("!|1K");
}

void RipScreen::ButtonStyle(const RipButtonStyle& style) {
    LocalButtonStyle(style);
    // The flags are a bit set that can exceed 1295, so they take four digits where the other
    // values take two.
    SendLine("!|1B" + Numbers(style.width, style.height, static_cast<int>(style.orientation)) +
             RipTool_MegaNum4(style.flags) +
             Numbers(style.bevelSize, style.labelColor, style.shadowColor, style.brightColor, style.darkColor,
                     style.surfaceColor, style.group, style.labelFlags, style.hotKeyColor, style.cornerColor) +
             "000000");
}

void RipScreen::Button(const RipButton& button) {
    LocalButton(button);
    // The type has room for one digit; a value past Default is sent as 0.
    const int type = button.type <= ButtonType::Default ? static_cast<int>(button.type) : 0;
    // Icon, label and host command vary in length, so "<>" separates them. An empty one still
    // needs its separator, or the next would be taken for it.
    SendLine("!|1U" + Numbers(button.area, button.hotKey) + RipTool_IntToStr(type) + "0" + IconName(button.icon) +
             "<>" + RipTool_Escape(button.label) + "<>" + HostCommand(button.hostCommand));
}

void RipScreen::FeedChar(char character, bool echo) {
    // Without echo the character reaches just the interpreter, as in PlayFile, which sends its
    // bytes by the block.
    if (echo) SendText({&character, 1});
    interpreter_.Interpret(character);
}

// False means that the file could not be opened. A read that fails later ends the loop like the
// end of the file, and the result is then true.
bool RipScreen::PlayFile(const std::string& path) {
    SharedFile file = Dos_Reset(path, FileAccess::ReadOnly);
    if (!file) return false;
    std::array<char, 1024> block{};
    while (const std::size_t count = Dos_ReadSome(file, block).value_or(0)) {
        std::string bytes(block.data(), count);
        // The interpreter keeps its state between calls, so a command may run across the border of
        // two blocks.
        for (const char character : bytes) FeedChar(character, false);
        // Zero bytes are kept from the caller, but the interpreter has already seen them.
        std::erase(bytes, '\0');
        SendText(bytes);
    }
    return true;
}

void RipScreen::PollMouse() {
    // Polling needs the canvas to invert a pressed field, so without graphics no mouse event is
    // taken.
    if (graphics() != nullptr) mouse().Poll(graphics()->canvas());
}

}  // namespace vlm
