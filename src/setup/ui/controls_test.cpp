/*
 * Checks controls by the row they put on the console, and the editor by the file it saves. The
 * controls stand without a window and get their events straight through Handle. FirstRow then
 * draws the view on a fresh surface, shows it and reads the console's top row back.
 */
#include "setup/ui/controls.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "platform/machine_fixture.h"
#include "setup/ui/application.h"
#include "setup/ui/text_editor.h"

namespace vlm::ui {
namespace {

using ControlsTest = platform::MachineTest;

std::string FirstRow(const View& view) {
    Surface surface(80, 25);
    const Palette palette;
    view.Draw(Canvas(surface, palette).Part(view.bounds()), true);
    surface.Show();
    return platform::TheConsole().RowText(1);
}

void Type(View& view, std::initializer_list<KeyCode> keys) {
    for (const KeyCode code : keys) view.Handle(Event::OfKey(code));
}

TEST_F(ControlsTest, TextBreaksAtBlanksAndLineEnds) {
    EXPECT_THAT(WrapText("one two three\r\n\x03mid\rabcdefghij", 7),
                testing::ElementsAre("one two", "three", "  mid", "abcdefg", "hij"));
}

TEST_F(ControlsTest, BroadcastsDriveTheProgressBar) {
    ProgressBar bar({0, 0, 4, 1}, 0);
    bar.SetDone(5);
    EXPECT_EQ(FirstRow(bar), "\xB0\xB0\xB0\xB0");
    bar.Handle(Event::OfBroadcast(ProgressBar::kSetTotal, 200));
    bar.Handle(Event::OfBroadcast(ProgressBar::kAddDone, 50));
    EXPECT_EQ(FirstRow(bar), "\xB2\xB0\xB0\xB0");
    // This is far beyond the total of 200, and four times as much no longer fits in 32 bits; the
    // bar must still come out full.
    bar.Handle(Event::OfBroadcast(ProgressBar::kSetDone, 2000000000));
    EXPECT_EQ(FirstRow(bar), "\xB2\xB2\xB2\xB2");
}

TEST_F(ControlsTest, AnInputLineScrollsAndKeepsItsLength) {
    InputLine line({0, 0, 4, 1}, 6);
    line.SetText("old");
    // The first key replaces the marked "old" and the seventh is refused at the limit of 6. The
    // cursor behind the text takes one of the four cells, which leaves room for "def".
    Type(line, {'a', 'b', 'c', 'd', 'e', 'f', 'g'});
    EXPECT_EQ(FirstRow(line), "def");
    Type(line, {key::kHome, key::kBackspace, key::kDelete, key::kEnd, key::kDelete});
    EXPECT_EQ(line.text(), "bcdef");
}

TEST_F(ControlsTest, TheEditorKeepsLineEndsAndScriptsRunnable) {
    Application app;
    PutScript("C:\\RUN.BAT", "true");
    PutFile("C:\\UNIX.TXT", "a\nb\n");
    for (const char* path : {"C:\\RUN.BAT", "C:\\UNIX.TXT"}) {
        const std::string before = GetFile(path);
        const auto window = EditorWindow::Open(app, path);
        // Ctrl+Y removes the line just typed and the undo brings it back, so the file must gain an
        // x with a bare line feed.
        Type(*window, {key::kCtrlEnd, 'x', key::kEnter, key::kUp, key::Ctrl('Y')});
        window->Handle(Event::OfCommand(cmd::kUndo));
        window->Handle(Event::OfCommand(cmd::kSave));
        EXPECT_EQ(GetFile(path), before + "x\n");
    }
    EXPECT_EQ(::access(platform::HostPath("C:\\RUN.BAT")->c_str(), X_OK), 0);
}

}  // namespace
}  // namespace vlm::ui
