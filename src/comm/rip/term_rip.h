#pragma once

#include <memory>
#include <string_view>

#include "comm/rip/rip_screen.h"
#include "foundation/startup/runner.h"

namespace vlm {

// The RIP screen of a terminal: it reaches the caller over the terminal's line, and lays fills, buttons and mouse
// fields over text cells.
class TermRip final : public RipScreen, private ExecScreen {
public:
    // The RipFactory of the box.
    [[nodiscard]] static std::unique_ptr<RipDisplay> Create(Terminal& terminal, const RipSetup& setup);

    TermRip(Terminal& terminal, std::unique_ptr<RipGraphics> graphics, std::string_view iconDir);
    ~TermRip() override;

    // Without the output table. When the line takes nothing for 30 seconds, the rest is dropped.
    void SendText(std::string_view text) override;

    [[nodiscard]] int CellX(int column) const override { return (column - 1) * text().cell().width; }
    [[nodiscard]] int CellY(int row) const override { return (row - 1) * text().cell().height; }

    void FillCells(const CellRect& cells, int color) override;
    void MoveCells(const CellRect& cells, int targetColumn, int targetRow, bool clear) override;
    void CellMouseField(const CellRect& cells, std::string_view hostCommand) override;
    void CellButton(const CellRect& cells, KeyCode hotKey, std::string_view icon, std::string_view label,
                    std::string_view hostCommand) override;
    [[nodiscard]] int RegionAtCell(int column, int row) const override;
    void DefaultButtonStyle() override;

private:
    bool LeaveGraphics() override;
    void ReturnToGraphics() override;

    [[nodiscard]] PixelRect PixelsOf(const CellRect& cells) const;
    [[nodiscard]] int bevelSize() const { return fontSize() == kRipFont43Rows ? 1 : 3; }

    Terminal& terminal_;
};

}  // namespace vlm
