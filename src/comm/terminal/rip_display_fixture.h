// A RIP screen that only notes what it is asked to do.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "comm/terminal/terminal.h"

namespace vlm {

// Drawing operations are noted as text for a test to compare, while the queries give fixed
// answers, so no graphics screen is needed. WriteText leaves no note, and the cell and pixel
// functions use a grid of 8 by 14 pixels.
class RecordingRip : public RipDisplay {
public:
    // Switches the terminal to RIP. The text copy stays in use, as it does without local graphics.
    static RecordingRip& AttachTo(Terminal& terminal) {
        terminal.settings().localRip = false;
        // Has to be set before SetEmulation, which makes the RIP screen through it.
        terminal.settings().ripFactory = [](Terminal&, const RipSetup&) { return std::make_unique<RecordingRip>(); };
        terminal.SetEmulation(Emulation::Rip);
        // The cast holds because the factory above makes nothing but a RecordingRip. The terminal
        // owns the object, so the reference must not outlive the terminal's RIP screen.
        return static_cast<RecordingRip&>(*terminal.rip());
    }

    // One text for each operation since the last call: its name and its arguments.
    std::vector<std::string> TakeCalls() { return std::exchange(calls_, {}); }

    void TextWindow(int left, int top, int right, int bottom, bool wrap, int fontSize) override {
        // Kept so that fontSize() answers with the font last asked for.
        fontSize_ = fontSize;
        Note("TextWindow", left, top, right, bottom, wrap, fontSize);
    }
    void GotoXY(int column, int row) override { Note("GotoXY", column, row); }
    void WriteText(std::string_view /*text*/) override {}
    int textColumn() const override { return 0; }
    int textRow() const override { return 0; }
    int fontSize() const override { return fontSize_; }
    void ResetWindows() override { Note("ResetWindows"); }
    int CellX(int column) const override { return (column - 1) * 8; }
    // Row 1 starts at pixel 0 and row 3 at pixel 28.
    int CellY(int row) const override { return (row - 1) * 14; }
    void CopyRegion(int x0, int y0, int x1, int y1, int targetY) override {
        Note("CopyRegion", x0, y0, x1, y1, targetY);
    }
    void Mouse(int x0, int y0, int x1, int y1, bool click, bool clear, std::string_view hostCommand) override {
        Note("Mouse", x0, y0, x1, y1, click, clear, hostCommand);
    }
    void FillCells(const CellRect& cells, int color) override { Note("FillCells", Text(cells), color); }
    void MoveCells(const CellRect& cells, int targetColumn, int targetRow, bool clear) override {
        Note("MoveCells", Text(cells), targetColumn, targetRow, clear);
    }
    void CellMouseField(const CellRect& cells, std::string_view hostCommand) override {
        Note("CellMouseField", Text(cells), hostCommand);
    }
    void CellButton(const CellRect& cells, KeyCode hotKey, std::string_view /*icon*/, std::string_view label,
                    std::string_view hostCommand) override {
        // The key code is made an int so that it is noted as a number. The icon is left out of the
        // note.
        Note("CellButton", Text(cells), int{hotKey}, label, hostCommand);
    }
    int RegionAtCell(int /*column*/, int /*row*/) const override { return 0; }
    void DefaultButtonStyle() override { Note("DefaultButtonStyle"); }
    void KillMouseFields() override { Note("KillMouseFields"); }
    void PollMouse() override {}
    bool MouseKeyReady() const override { return false; }
    KeyCode ReadMouseKey() override { return 0; }
    bool PlayFile(const std::string& path) override {
        // Reports success without looking for the file.
        Note("PlayFile", path);
        return true;
    }

private:
    // Gives the corners as left,top-right,bottom, such as 1,4-80,4.
    static std::string Text(const CellRect& cells) {
        std::ostringstream text;
        text << cells.left << ',' << cells.top << '-' << cells.right << ',' << cells.bottom;
        return text.str();
    }

    // Joins the name and the arguments with single blanks. A bool appears as 0 or 1, and an empty
    // text still gets its blank, so two blanks in a row mean an empty argument.
    template <typename... Arguments>
    void Note(std::string_view name, const Arguments&... arguments) {
        std::ostringstream call;
        call << name;
        ((call << ' ' << arguments), ...);
        calls_.push_back(call.str());
    }

    std::vector<std::string> calls_;
    int fontSize_ = kRipFont43Rows;
};

}  // namespace vlm
