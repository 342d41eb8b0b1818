"""The forwarding editor on a terminal."""

import re
import struct

import pytest

from harness.screen import DOWN, ENTER, ESC, HOME, LEFT, PAGE_DOWN, PAGE_UP, RIGHT, UP, Console, alt, function_key

INSERT, DELETE, CTRL_A, CTRL_S = "\x1b[2~", "\x1b[3~", "\x01", "\x13"
FIRST_ROW, PASS_COLUMN = 18, 44
LONG_NAME = "/Z/0123456789/ABCDEFGHIJKLMNOPQRSTUVWXYZ/0123456789"


def records(areas=12, systems=3):
    """The areas /A/00 ... and the systems S01 ..."""
    return "".join([f"[area /A/{n:02}]\nnumber = 50{n + 1:02}0000\n" for n in range(areas)] +
                   [f"[system S{n:02}]\nnetName = NET{n}\nforwards = yes\nformat = ZConnect\n" for n in range(1, systems + 1)])


def forwarded(board):
    """The set bits of the matrix, as (area, system)."""
    def names(file, size, count):
        data = board.path("MATRIX\\" + file).read_bytes()
        return [data[at + 1:at + 1 + data[at]].decode() for at in range(0, count * size, size)]
    data = board.path("MATRIX\\FORWARD.DAT").read_bytes()
    rows, columns = struct.unpack_from("<2i", data)
    size = (columns + 63) // 64 * 8
    return {(area, system) for x, area in enumerate(names("FORWARD.X", 65, rows))
            for y, system in enumerate(names("FORWARD.Y", 10, columns))
            if data[16 + x * size + y // 8] >> y % 8 & 1}


def changes(before, path):
    """The new values of the bytes that differ."""
    return [new for old, new in zip(before, path.read_bytes(), strict=True) if old != new]


class Editor(Console):
    def __init__(self, board, *options, **size):
        super().__init__("vlmarea", *options, env=board.env(), **size)
        self.at(1, 1)

    def at(self, row, column):
        self.see(re.compile(rf"Pos: +{row} .*\n.*Pos: +{column} "))

    def row(self, name, cells):
        self.see(re.compile(rf"│{name} +{cells} *│"))

    def header(self, column):
        return "".join(self.cell(column, row).data for row in range(10, FIRST_ROW)).strip()

    def leave(self, key=ESC):
        self.send(key)
        assert self.exit_code() == 0 and self.is_restored()


@pytest.mark.parametrize("rows", [25, 80])
def test_the_table_fills_the_screen_and_scrolls(make_board, rows):
    board = make_board(records=records(areas=90, systems=70))
    visible = rows - 18
    with Editor(board, rows=rows) as editor:
        editor.row(f"/A/{visible - 1:02}", "-" * 36)
        editor.see(re.compile(r"╘═{78}╛$"))
        assert editor.lines[0] == " Velmora 2.0 net-area and forward editor"
        assert editor.lines[rows - 2].startswith(f"│/A/{visible - 1:02}") and "Systems 70" in editor.lines[10]
        assert [editor.header(column) for column in (PASS_COLUMN, PASS_COLUMN + 1, 79)] == ["**PASS**", "S01", "S35"]
        lit = [editor.cell(*at).bg == "white" for at in [(2, FIRST_ROW), (45, FIRST_ROW + 1), (46, FIRST_ROW + 1)]]
        assert lit == [True, True, False]

        editor.send(DOWN * (visible - 1) + RIGHT * 80 + "\t " + LEFT * 36)
        editor.at(visible + 1, 34)
        editor.wait(lambda: editor.header(PASS_COLUMN + 1) == "S34" and editor.lines[FIRST_ROW - 1].startswith("│/A/01"))
        editor.send(PAGE_UP + HOME + UP + LEFT)
        editor.at(1, 0)
        editor.send(PAGE_DOWN)
        editor.at(min(visible, 92 - visible + 1), 0)
        editor.send("n" + UP)
        editor.at(91, 1)
        editor.send("z" + " " + UP + UP + " ")
        editor.at(92, 1)
        editor.leave()
    assert forwarded(board) == {(f"/A/{visible - 1:02}", "S70"), ("/LOCAL/TALK", "S01")}


def test_space_and_alt_c_change_one_field_each(make_board):
    board = make_board(records=records())
    files = [board.path(name) for name in ("AREAS\\AREAS.DAT", "SYSDB\\SYSTEME.DAT", "MATRIX\\FORWARD.Y")]
    before = [path.read_bytes() for path in files]
    with Editor(board) as editor:
        editor.send(DOWN + LEFT + "\t\t" + "   " + LEFT + " ")
        editor.row("/A/01", "XX--")
        editor.send(alt("c") + ENTER + "rfc" + ENTER)
        editor.see("Unknown format RFC")
        editor.send(alt("c") + "\x7f9" + ENTER)
        editor.see("There is no system S09")
        editor.send(alt("c") + ENTER + "netcall" + ENTER + HOME)
        editor.wait(lambda: editor.cell(PASS_COLUMN + 3, 10).fg == "red")
        editor.leave(alt("x"))
    assert forwarded(board) == {("/A/01", "S01")}
    assert [changes(old, path) for old, path in zip(before, files)] == [[1], [2], [1]]


def test_patterns_respect_the_rights_only_in_check_mode(make_board):
    board = make_board(records=records() + "[area /A/10]\nreadLevel = 10\n[area /A/11]\nsystemsMayAdd = no\n"
                                           "[system S02]\nreadLevel = 50\nforward = /A/01\n"
                                           "[system LONER]\nnetName = LONER\nformat = ZConnect\n")
    with Editor(board) as editor:
        editor.send(INSERT + "+/a/1*\rs02\r")
        editor.see(re.compile("no access: /A/10.*\n.*may not change this: /A/11"))
        assert forwarded(board) == {("/A/01", "S02")}
        editor.send(DELETE + "+*1*\rs02\r")
        editor.see(re.compile("Done: /A/01.*\n.*Done: /A/10.*\n.*Done: /A/11"))
        editor.send("-/a/10\rs02\r" + "+/q*\rs02\r" + "+*\rnone\r")
        editor.see(re.compile(r"No area matches /Q\*.*\n.*no system NONE"))
        editor.send("+*\rloner\r")
        editor.see("The system LONER takes no part in forwarding, so it has no column")
        editor.send("+*\r")
        editor.see(" System: ")
        editor.send(ESC)
        editor.wait(lambda: " System: " not in editor.text)
        editor.leave()
    assert forwarded(board) == {("/A/01", "S02"), ("/A/11", "S02")}


def test_holding_and_deleting(make_board):
    board = make_board(records=records() + "[system S01]\nforward = /A/00\nforward = /A/01\n")
    with Editor(board) as editor:
        editor.send(alt("h") + ENTER)
        editor.row("/A/01", "----")
        editor.send(CTRL_A + ENTER + alt("o") + ENTER)
        editor.row("/A/01", "-X--")
        # The deleted area cannot be given back, so the list keeps it.
        editor.see("/A/00 bleibt in HOLD.LST von S01")
        editor.wait(lambda: "│/A/00 " not in editor.text)
        editor.send(RIGHT + CTRL_S + ENTER + " " + CTRL_A + "x" + ENTER)
        editor.see("Area /A/01X does not exist")
        editor.wait(lambda: editor.header(PASS_COLUMN + 2) == "#")
        editor.leave()
    assert forwarded(board) == {("/A/01", "S01")}
    assert not board.path("SYSTEMS\\S02").exists()


def test_windows_and_long_names(make_board):
    board = make_board(records=records() + f"[area {LONG_NAME}]\nnumber = 60000000\n[system S01]\nwriteMasks[4] = -X\n")
    with Editor(board, "/blen:30") as editor:
        editor.send(alt("j") + "z/0/a/0" + ENTER)
        editor.row(LONG_NAME[-30:], "----")
        editor.send(alt("m") + "<" * 11 + ">")
        editor.row(LONG_NAME[10:40], "----")
        for key, shown in [(function_key(1), "Press any key"), (alt("a"), "Text-VLM"), (alt("s"), "-/-X" + "-" * 30)]:
            editor.send(key)
            editor.see(shown)
            editor.send(" ")
            editor.wait(lambda: shown not in editor.text)
        editor.leave()
    assert forwarded(board) == set()


def test_the_key_that_ends_the_screen_saver_changes_nothing(make_board):
    board = make_board(records=records() + "[global]\nscreenSaverMinutes = 1\n")
    with Console("vlmarea", env=board.env(VLM_CLOCK_SPEED=30, VLM_CLOCK_START="1994-12-24 18:05:00")) as editor:
        editor.expect("Velmora")
        editor.wait(lambda: "Velmora" not in editor.text)
        editor.send(" " + ESC)
        assert editor.exit_code() == 0
    assert forwarded(board) == set()


def test_it_ends_without_input(board):
    assert board.run("vlmarea").returncode == 0
    assert "/BLEN:nn" in board.run("vlmarea", "/?").text


def test_the_editor_lets_go_of_its_databases_while_another_port_rebuilds_them(make_board):
    board = make_board(records=records(areas=12, systems=3))
    with Editor(board) as editor:
        editor.row("/A/00", "-" * 4)
        # A writer that died in the middle of a change leaves this mark: the next opener rebuilds the areas.
        with next(board.directory.rglob("AREAS.DAT")).open("r+b") as areas:
            areas.seek(20)
            areas.write(b"\x01")
        done = board.run("vlmutil", "/FILESEARCH:!", port=1, timeout=30)
        assert done.returncode == 0, done.text
        # The editor let go at once: the utility waited no minutes for its turn to rebuild.
        assert "Reorg: 100.0%" in done.text and "Semaphore wait: 290" not in done.text
        # The editor has the areas again, and goes on with them.
        editor.send(DOWN + " ")
        editor.row("/A/01", "-X--")
        editor.leave()
