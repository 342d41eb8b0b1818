/*
 * Joins the local picture with the display interface that the terminal uses. A derived class
 * supplies SendText, the single way out to the caller, and the commands reach it through SendLine.
 * Cursor and mouse queries are answered from local state, so they need no reply from the caller.
 * Characters from outside go through FeedChar to the interpreter, which works on this same object.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "comm/rip/rip_interpreter.h"
#include "comm/rip/rip_local.h"
#include "comm/terminal/rip_display.h"

namespace vlm {

// A RIP caller's screen. Each command is drawn locally and then sent, as a line of its own.
class RipScreen : public RipDisplay, public RipLocal {
public:
    // `graphics` may be null: then the commands are only sent.
    RipScreen(std::unique_ptr<RipGraphics> graphics, std::string_view iconDir);

    // To the caller, as it stands.
    virtual void SendText(std::string_view text) = 0;
    // Adds the line ends itself, so the command is passed without any.
    void SendLine(std::string_view command);

    void TextWindow(int left, int top, int right, int bottom, bool wrap, int fontSize) override;
    void Viewport(const PixelRect& area);
    void ResetWindows() override;
    void ClearTextWindow();
    void ClearViewport();
    void GotoXY(int column, int row) override;
    void Home();
    void EraseEol();

    void Color(int color);
    void OnePalette(int index, int color);
    void WriteMode(int mode);
    void LineStyle(int style, int userPattern, int thickness);
    void FillStyle(int pattern, int color);

    void Move(platform::Pixel to);
    void Text(std::string_view text);
    void TextXY(platform::Pixel at, std::string_view text);
    void FontStyle(int font, int direction, int size);

    void Pixel(platform::Pixel at);
    void Line(platform::Pixel from, platform::Pixel to);
    void Rectangle(const PixelRect& corners);
    void Bar(const PixelRect& corners);
    void Circle(platform::Pixel center, int radius);
    void Oval(platform::Pixel center, Sweep sweep, int xRadius, int yRadius);
    void FilledOval(platform::Pixel center, int xRadius, int yRadius);
    void Arc(platform::Pixel center, Sweep sweep, int radius);
    void PieSlice(platform::Pixel center, Sweep sweep, int radius);
    void OvalPieSlice(platform::Pixel center, Sweep sweep, int xRadius, int yRadius);
    void Fill(platform::Pixel seed, int borderColor);

    void GetImage(const PixelRect& corners);
    void PutImage(platform::Pixel at, int mode);
    void WriteIcon(std::string_view name);
    void LoadIcon(platform::Pixel at, int mode, bool toClipboard, std::string_view name);
    void CopyRegion(int x0, int y0, int x1, int y1, int targetY) override;

    // `click` inverts the field while it is pressed; `clear` is a request to the caller's
    // terminal.
    void Mouse(int x0, int y0, int x1, int y1, bool click, bool clear, std::string_view hostCommand) override;
    void KillMouseFields() override;
    void ButtonStyle(const RipButtonStyle& style);
    void Button(const RipButton& button);

    // A command that is cut off goes on with the next characters, also those of the next file.
    void FeedChar(char character, bool echo);
    // Returns false if the file can't be opened, with nothing sent or drawn.
    [[nodiscard]] bool PlayFile(const std::string& path) override;

    // Changes the local window and sends nothing; the caller gets the same characters by SendText.
    void WriteText(std::string_view characters) override { text().WriteString(characters); }
    [[nodiscard]] int textColumn() const override { return text().column(); }
    [[nodiscard]] int textRow() const override { return text().row(); }
    [[nodiscard]] int fontSize() const override { return text().fontSize(); }

    // Has to come before the first PollMouse, which otherwise finds no mouse. It also forgets the
    // local fields, without telling the caller.
    void ResetMouse() { mouse().Reset(); }
    void PollMouse() override;
    [[nodiscard]] bool MouseKeyReady() const override { return mouse().KeyReady(); }
    // Gives 0 when no key waits, so MouseKeyReady should be asked first.
    KeyCode ReadMouseKey() override { return mouse().GetKey(); }

private:
    // Holds a reference to this object, which must therefore stay where it is. As a member it is
    // built after the RipLocal base and destroyed before it.
    RipInterpreter interpreter_{*this};
};

}  // namespace vlm
