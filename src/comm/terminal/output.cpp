// Text, cursor, colour, clearing and scrolling, in each emulation and on the local copy.
#include <string>

#include "comm/terminal/screen_codes.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr auto kTextYes = TextId{20001};
constexpr auto kTextNo = TextId{20002};

// An AVATAR terminal starts a cleared screen in this attribute.
constexpr TextAttr kAttrAfterErase = kColorCyan;
constexpr std::string_view kFullBlock = "\xDB";
constexpr std::string_view kLowerHalfBlock = "\xDC";

std::string AnsiPair(int first, int second, char final) {
    return "\x1B[" + std::to_string(first) + ';' + std::to_string(second) + final;
}

template <typename... Arguments>
std::string AvatarCode(char command, Arguments... arguments) {
    return {avatar::kCommand, command, static_cast<char>(arguments)...};
}

}  // namespace

void Terminal::Write(std::string_view text) {
    SendRaw(text);
    if (drawsLocalRip()) return;
    LocalScreen::Write(text);
    if (isLocal()) platform::TheConsole().PrintIfHeadless(text);
}

void Terminal::WriteAt(int column, int row, std::string_view text) {
    GotoXY(column, row);
    Write(text);
}

void Terminal::WriteLineAt(int column, int row, std::string_view text) {
    GotoXY(column, row);
    ClrEol();
    Write(text);
}

void Terminal::WriteMsg(TextId text, std::string_view arguments) { Write(Lang_Text(text, arguments)); }

void Terminal::WriteMsgAt(int column, int row, TextId text, std::string_view arguments) {
    WriteAt(column, row, Lang_Text(text, arguments));
}

void Terminal::WriteMsgLineAt(int column, int row, TextId text, std::string_view arguments) {
    WriteLineAt(column, row, Lang_Text(text, arguments));
}

void Terminal::WriteYesNo(bool yes) { WriteMsg(yes ? kTextYes : kTextNo); }

void Terminal::NewLine(bool carriageReturn, bool lineFeed) {
    if (carriageReturn) SendRaw("\r");
    if (lineFeed) SendRaw("\n");
    if (drawsLocalRip()) return;
    if (carriageReturn) LocalScreen::GotoXY(1, LocalScreen::WhereY());
    if (lineFeed) LineFeed();
    if (lineFeed && isLocal()) platform::TheConsole().PrintIfHeadless("\n");
}

void Terminal::Backspace() {
    SendRaw("\b");
    if (!drawsLocalRip()) StepBack();
}

void Terminal::Bell() { SendRaw("\a"); }

void Terminal::DrawBar(int column, int bottomRow, int halfRows) {
    if (halfRows <= 0) return;
    if (halfRows % 2 != 0) WriteAt(column, bottomRow - halfRows / 2, kLowerHalfBlock);
    for (int height = 0; height < halfRows / 2; ++height) WriteAt(column, bottomRow - height, kFullBlock);
}

void Terminal::GotoXY(int column, int row) {
    if (settings_.cursorCache && column != 1 && column == WhereX() && row == WhereY()) return;
    if (speaksAnsi()) SendRaw(AnsiPair(row, column, 'H'));
    if (speaksAvatar()) SendRaw(AvatarCode(avatar::kGoto, row, column));
    if (rip_) rip_->GotoXY(column - 1, row - 1);
    if (!drawsLocalRip()) LocalScreen::GotoXY(column, row);
}

void Terminal::MoveCursor(int count, int columnStep, int rowStep, char ansiFinal, char avatarCommand) {
    if (count <= 0) return;
    const int column = WhereX() + count * columnStep;
    const int row = WhereY() + count * rowStep;
    if (speaksAnsi()) SendRaw("\x1B[" + (count == 1 ? "" : std::to_string(count)) + ansiFinal);
    if (speaksAvatar()) {
        for (int step = 0; step < count; ++step) SendRaw(AvatarCode(avatarCommand));
    }
    if (rip_) rip_->GotoXY(column - 1, row - 1);
    if (!drawsLocalRip()) LocalScreen::GotoXY(column, row);
}

void Terminal::CursorLeft(int count) { MoveCursor(count, -1, 0, 'D', avatar::kLeft); }

void Terminal::CursorRight(int count) { MoveCursor(count, 1, 0, 'C', avatar::kRight); }

void Terminal::CursorUp(int count) { MoveCursor(count, 0, -1, 'A', avatar::kUp); }

void Terminal::CursorDown(int count) { MoveCursor(count, 0, 1, 'B', avatar::kDown); }

int Terminal::WhereX() const { return drawsLocalRip() ? rip_->textColumn() + 1 : LocalScreen::WhereX(); }

int Terminal::WhereY() const { return drawsLocalRip() ? rip_->textRow() + 1 : LocalScreen::WhereY(); }

void Terminal::SaveCursor() {
    keptColumn_ = WhereX();
    keptRow_ = WhereY();
}

void Terminal::RestoreCursor() { GotoXY(keptColumn_, keptRow_); }

void Terminal::SetColor(int foreground, int background, bool blink) {
    blink = blink && !settings_.noBlink;
    const TextAttr old = attribute();
    int bits = old;
    if (foreground >= 0) bits = (bits & kAttrBackground) | (foreground & (kAttrBright | kAttrHue));
    if (background >= 0) bits = (bits & (kAttrBright | kAttrHue)) | ((background << 4) & kAttrBackground);
    const auto attr = static_cast<TextAttr>(blink ? bits | kAttrBlink : bits);
    if (attr == old) return;

    if (emulation_ == Emulation::Ansi || emulation_ == Emulation::Rip) {
        SendRaw(Term_AnsiColorCode(old, attr));
    } else if (emulation_ == Emulation::Avatar) {
        SendRaw(AvatarCode(avatar::kSetAttribute, attr & ~kAttrBlink));
        if (blink) SendRaw(AvatarCode(avatar::kBlink));
    } else {
        return;
    }
    SetAttribute(attr);
}

void Terminal::SetAttributeColors(TextAttr attr) {
    SetColor(Term_AttrFore(attr), Term_AttrBack(attr), (attr & kAttrBlink) != 0);
}

int Terminal::color(ColorRole role) const { return settings_.colors[static_cast<std::size_t>(role) - 1]; }

void Terminal::UseColors(ColorRole pair, bool blink) {
    SetColor(color(pair), color(static_cast<ColorRole>(static_cast<int>(pair) + 1)), blink);
}

void Terminal::UseColors(ColorRole foreground, ColorRole background) { SetColor(color(foreground), color(background)); }

void Terminal::SaveColor() { keptAttribute_ = attribute(); }

void Terminal::RestoreColor() { SetAttributeColors(keptAttribute_); }

void Terminal::ClrEol() {
    if (speaksAnsi() || rip_) SendRaw("\x1B[K");
    if (speaksAvatar()) SendRaw(AvatarCode(avatar::kClearToEnd));
    if (!drawsLocalRip()) BlankToEndOfRow();
}

void Terminal::ClearScreen() {
    UseColors(ColorRole::Normal);
    EraseScreen();
}

void Terminal::EraseScreen() {
    screenCleared_ = true;
    SetAttribute(kAttrAfterErase);
    if (speaksAnsi() || rip_) SendRaw("\x1B[2J");
    if (speaksAvatar()) SendRaw({&avatar::kClearScreen, 1});
    if (rip_) {
        const int fontSize = rip_->fontSize();
        rip_->ResetWindows();
        OpenRipTextWindow(fontSize);
        rip_->DefaultButtonStyle();
    }
    if (!drawsLocalRip()) Clear();
}

void Terminal::ClearLines(int firstRow, int lastRow) {
    if (lastRow < firstRow) return;
    if (speaksAnsi()) {
        GotoXY(1, firstRow);
        for (int row = firstRow; row <= lastRow; ++row) {
            SendRaw("\x1B[K");
            CursorDown();
        }
    }
    if (speaksAvatar()) {
        GotoXY(1, firstRow);
        SendRaw(
            AvatarCode(avatar::kFillArea, attribute() & ~kAttrBlink, ' ', lastRow - firstRow + 1, kTerminalColumns));
    }
    if (rip_) rip_->FillCells({1, firstRow, kTerminalColumns, lastRow}, kColorBlack);
    if (!drawsLocalRip()) BlankRows(firstRow, lastRow);
}

void Terminal::ScrollArea(int top, int bottom, ScrollDirection direction) {
    const bool up = direction == ScrollDirection::Up;
    if (speaksAnsi()) {
        // Setting a scroll region moves the caller's cursor.
        LoseCursor();
        SendRaw(AnsiPair(top, bottom, 'r') + AnsiPair(up ? bottom : top, 1, 'H') + (up ? "\n" : "\x1BM") + "\x1B[r");
    }
    if (speaksAvatar()) {
        SendRaw(AvatarCode(up ? avatar::kScrollUp : avatar::kScrollDown, 1, top, 1, bottom, kTerminalColumns));
    }
    if (rip_) {
        const int first = up ? top + 1 : top;
        const int last = up ? bottom : bottom - 1;
        const int freed = up ? bottom : top;
        rip_->CopyRegion(rip_->CellX(1), rip_->CellY(first), rip_->CellX(kTerminalColumns + 1) - 1,
                         rip_->CellY(last + 1) - 1, rip_->CellY(up ? top : top + 1));
        rip_->FillCells({1, freed, kTerminalColumns, freed}, kColorBlack);
    }
    if (!drawsLocalRip()) ScrollRows(top, bottom, up);
}

void Terminal::InsertChar() {
    if (speaksAnsi()) SendRaw("\x1B[1@");
    if (speaksAvatar()) {
        SendRaw(AvatarCode(avatar::kInsertMode) + AvatarCode(avatar::kRepeatPattern, 1, ' ', 1) +
                AvatarCode(avatar::kRight));
    }
    if (rip_) rip_->MoveCells({WhereX(), WhereY(), kTerminalColumns - 1, WhereY()}, WhereX() + 1, WhereY(), true);
    if (!drawsLocalRip()) ShiftRestOfRow(true);
}

void Terminal::DeleteChar() {
    if (speaksAnsi()) SendRaw("\x1B[1P");
    if (speaksAvatar()) {
        SendRaw(AvatarCode(avatar::kLeft) + AvatarCode(avatar::kDeleteChar) + AvatarCode(avatar::kRight));
    }
    if (rip_) rip_->MoveCells({WhereX(), WhereY(), kTerminalColumns, WhereY()}, WhereX() - 1, WhereY(), true);
    if (!drawsLocalRip()) ShiftRestOfRow(false);
}

}  // namespace vlm
