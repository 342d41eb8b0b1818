"""The setup program on a terminal and on the line."""

import re
import subprocess

import pytest
from harness.box import WAITING, BoxConsole
from harness.modem import Computer, Softmodem
from harness.netcall import NUMBER, Link
from harness.programs import run, stop, wait_until
from harness.screen import DOWN, END, ENTER, ESC, HOME, RIGHT, UP, Console, alt, function_key
from harness.setup import OK, Setup, SetupKeys

INSERT, SHIFT_END = "\x1b[2~", "\x1b[1;2F"


class Installer(SetupKeys, Console):
    pass


def contents(directory):
    """What the setup may change; the status files and the databases' station files change with every start."""
    return {path: path.read_bytes() for path in directory.rglob("*")
            if path.is_file() and path.parent.name not in ("PORTS", "TEMP") and path.suffix not in (".DIA", ".LOG")}


def test_installation_makes_a_board_once(tmp_path):
    with Installer("vlmsetup", "/INSTALL", cwd=tmp_path) as setup:
        setup.answer("New board", OK)
        setup.answer("needs a password")
        setup.fill(Box_name="Harbour", Location='"Zur Möwe"', Lines="1")
        setup.set_password("Password of SYSOP", "sesame")
        setup.send(OK)
        for shown, keys in (("will now be made", ENTER), ("has been made", ENTER), ("Line and modem - port 1", OK),
                            ("is complete", ENTER), ("./start 1", ENTER)):
            setup.answer(shown, keys)
        assert setup.exit_code() == 0 and b"sesame" not in setup.raw
    assert '"Zur Möwe"'.encode("cp437") in (tmp_path / "BOX" / "GLOBDATA.DAT").read_bytes()

    made = contents(tmp_path)
    with Installer("vlmsetup", "/INSTALL", cwd=tmp_path) as setup:
        setup.answer("There is a board already", function_key(8) + ENTER)
        assert setup.exit_code() == 0 and b"SYSOP" not in setup.raw
    assert contents(tmp_path) == made

    with BoxConsole(tmp_path / "start", 1, "/NM", "/USER:SYSOP", "/PWD:sesame") as box:
        box.prompt()


@pytest.mark.parametrize("option, env, text", [
    ("/?", {}, "/USEMODEM"),
    ("/install", {}, "MB_PORT"),
    ("/INSTALL130", {}, "VLMPORT is not set"),
    ("/INSTALL130", {"VLMPORT": 2}, "VLMPORT must be 1"),
    ("/INSTALL130", {"VLMPORT": 1}, "VLMDATA must be set"),
    ("/INSTALL130", {"VLMPORT": 1, "VLMDATA": "C:\\BOX\\"}, ""),
])
def test_refusals_on_an_empty_drive_end_with_code_0(tmp_path, option, env, text):
    done = run("vlmsetup", option, env=env, cwd=tmp_path)
    assert done.returncode == 0 and text in done.text and ".REZ" not in done.text
    assert not any(tmp_path.iterdir())


def test_the_password_comes_before_everything_and_is_never_shown(make_board):
    board = make_board(records="[global]\nsetupPassword = Sesame")
    with Setup(board, "/PWD:wrong", language=False) as setup:
        setup.answer("Setup password", "sesame")
        setup.answer("******")
        assert setup.exit_code() == 0 and b"Language" not in setup.raw

    with Setup(board, language=False) as setup:
        setup.answer("Setup password", "Sesame" + ENTER)
        setup.answer("English")
        setup.desktop().quit()
    assert board.read("C:\\BIN\\VLMSETUP.INI") == "1\n"

    with Setup(board, "/pwd:SESAME", language=False) as setup:
        setup.desktop().menu("ha", "/PWD:***")
        assert b"SESAME" not in setup.raw
        shown = subprocess.run(["ps", "-o", "args=", "-p", str(setup.process.pid)], capture_output=True, text=True)
        assert shown.stdout.split() == ["vlmsetup", "/pwd:******"]


TABLES = {"ba": "Archiver", "bp": "Transfer protocol", "bd": "Door", "bl": "Language", "oi": "ISDN rule",
          "at": "Area template", "ac": "CD-ROM", "ut": "User template", "ui": "Time limit", "ur": "Ratio",
          "up": "Price list", "um": "Expiry rule", "nt": "System template", "np": "Price list", "nx": "External call"}

# The way through the menus, and what it leads to.
DIALOGS = {
    "fn": "Untitled", "fo": "Open file", "ft": "Send as mail", "ff": "Send as mail", "fc": "Change directory",
    "es": "Clipboard", "bs": "Box name", "bc": "Commands (", "be": "Events (", "br": "CHARSET.DAT", "bh": "ZADOREV.DAT",
    "bf": "FKEY.DAT", "bn": "a board already", "oh": "COM1, 38400", "on": "New port", "os": "File handles",
    "oa": "Sunday: Calls from", "ob": "User database", "ow": "Shared spool", "ok": "are there now", "ox": "At log-in",
    "od": "Drive letter for A:", "ol": "Line and modem - port 3", "op": "Serial port - port 3", "om": "Dial prefix",
    "oc": "1: Connect speed", "or": "1: Gets the line", "al": "/FIDO/JAM", "an": "/NEW", "ae": "Edit area",
    "ad": "Delete area", "aca": "No CD-ROM", "acv": "No CD-ROM", "a1": "Flag 1 ", "a6": "Flag 65", "ul": "The Sysop",
    "un": "MEMBER", "ue": "Edit user", "ud": "Delete user", "uo": "Transfer totals (0)", "u1": "Flag 1 ",
    "u6": "Flag 65", "nl": "Net systems (", "nn": "STANDARD", "nu": "System from a user", "ne": "Edit system",
    "nd": "Delete system", "na": "Telephone tariffs (", "nr": "Netcall queue file", "no": "Hash size",
    "nm": "Message ids", "tc" + ENTER: "C:\\BOX\\DOMAIN.CFG", "th" + UP + ENTER: "C:\\BOX\\TEXT\\DUTY.ZCE",
    "wr": "cannot be opened", "wo": "Foreground", "wu": "Swap left", "wl": "English", "hi": "Velmora Help",
    "ha": "Velmora Setup",
    **{table + "n": re.compile(noun + r" \d+ ═") for table, noun in TABLES.items()},
    **{table + action: "Copy" for table in ("ba", "ut") for action in "ecd"},
}


def test_every_dialog_opens_from_the_menu_and_cancelling_writes_nothing(board):
    with Setup(board) as setup:
        setup.desktop()
        before = contents(board.directory)
        for keys, shows in DIALOGS.items():
            setup.menu(keys, shows)
            setup.see("╔")
            setup.escape()
            setup.desktop()
        setup.menu("bs", "Box name")
        setup.fill(Box_name="Other")
        setup.escape()
        setup.answer("Throw the changes away?")
        setup.desktop().quit()
    assert contents(board.directory) == before and board.errors() == ""


def test_a_table_is_added_to_copied_edited_and_deleted_from(board):
    def doors(name):
        data = board.path(name).read_bytes()
        return [data[at + 1:at + 1 + data[at]].decode() for at in range(0, len(data), 469)]

    with Setup(board) as setup:
        setup.desktop().send(alt("p"))
        setup.answer("Choose port", "2" + ENTER)
        setup.desktop().menu("bdn", "Door 1")
        setup.go_to("Level")
        setup.send("100" + ENTER)
        setup.answer("Level: expected a number from 0 to 99")
        setup.answer(re.compile("Level +100"), "5" + ENTER)
        setup.fill(Name="Chess")
        setup.send(OK)
        setup.desktop().menu("bdc", "EXTERNAL.02")
        setup.send(ENTER)
        setup.answer("Door 2", "Go" + OK)
        setup.answer("2  Go", "e")
        setup.answer("Door 2", "Poker" + OK)
        setup.answer("2  Poker", UP + "d")
        setup.answer('Delete number 1, "Chess"?')
        setup.see("1  (no name)")
        assert doors("EXTERNAL.02") == ["", "Poker"]


def test_the_box_uses_what_the_setup_added(make_box):
    box = make_box(ports=1)
    with Setup(box) as setup:
        setup.desktop().menu("on", "New port")
        setup.fill(Port_number="1")
        setup.send(OK)
        setup.answer("Port 1 exists already")
        setup.fill(Port_number="3")
        setup.send(OK)
        setup.answer("Line and modem - port 3", OK)

        setup.desktop().menu("un" + ENTER, "New user")
        setup.fill(User_name="anna", Real_name="Carla Dunn")
        setup.set_password("Password", "pebble")
        setup.send(OK)
        setup.answer("belongs to another user")
        setup.fill(User_name="carla")
        setup.send(OK)

        setup.desktop().menu("an" + ENTER, "New area")
        setup.fill(Name="/local/sailing", Title="Wind and water")
        setup.send(OK)

        setup.desktop().menu("bc", "Commands (")
        setup.send(INSERT)
        setup.see("New command")
        setup.fill(Word="sail", Replacement_line="260 /LOCAL/SAILING")
        setup.send(OK)
        setup.see(re.compile(r"║ SAIL +0 +BuiltIn"))
        setup.escape()

        setup.desktop().menu("be", "Events (")
        setup.send(INSERT)
        setup.see("New event")
        setup.fill(Name="Dawn", Command="%E5", Port="3", Start="04:00")
        setup.send(OK)
        setup.see(re.compile(r"Dawn +3 +04:00:00"))
        setup.quit()

    box.modem = Softmodem(box.line(3))
    assert box.run("vlm", port=3, env={"VLM_CLOCK_START": "1994-12-24 03:59:57"}).returncode == 5
    box.processes[3] = box.start("vlm", port=3, env={"VLM_CLOCK_START": "1994-12-24 12:00:00"}, stdout=subprocess.DEVNULL)
    box.wait_for(WAITING, 3)
    carla = box.log_in("CARLA", "pebble")
    assert "/LOCAL/SAILING" in carla.command("SAIL") and box.status(3).name == "CARLA"
    assert box.errors() == ""


def test_the_mailer_calls_a_system_that_the_setup_added(tmp_path):
    with Link(tmp_path) as link:
        with Setup(link.alpha.board) as setup:
            setup.desktop().menu("ndbeta" + ENTER, "Delete this system")
            setup.send("y")
            setup.desktop().menu("nn" + ENTER, "New system")
            setup.fill(Short_name="beta")
            setup.set_password("Netcall password", "Sesame")
            setup.go_to("Netcall format")
            setup.send(ENTER)
            setup.answer("JanusExt", UP + ENTER)
            setup.page("Netcall")
            setup.fill(Archiver="1")
            setup.page("Telephone")
            setup.fill(**{"1: Number": NUMBER})
            setup.send(OK)

            setup.desktop().menu("nuSYSOP" + ENTER + ENTER, "New system of SYSOP")
            setup.send(OK + function_key(9))
            setup.see(re.compile(r"BETA +BETA +Janus .*\n.*SYSOP +SYSOP"))
            setup.quit()
        link.alpha.post("BRT", b"news")
        assert link.call() == (0, 0) and link.beta.received() == [b"news"]


def test_a_list_follows_a_renamed_area_and_what_others_delete(board):
    with Setup(board, env={"VLM_CLOCK_SPEED": 5}) as setup:
        setup.desktop().send(function_key(7))
        setup.answer("Areas (", "/net/z" + ENTER)
        setup.see("Area /NET/ZCONNECT")
        setup.fill(Name="/AAA")
        setup.send(OK)
        setup.answer("Store the changes")
        setup.see(re.compile(r"Storage.*\n║ /AAA +02010000"))

        with Setup(board, port=1) as other:
            other.desktop().menu("ad", "Delete area")
            other.send("/NET/ZCONNECT" + ENTER)
            other.answer("There is no area /NET/ZCONNECT.")
            other.desktop().menu("ad", "Delete area")
            other.send("2010000" + ENTER)
            other.answer("Delete this area")
            setup.wait(lambda: "/AAA" not in setup.text, "the refresh")


def test_texts_are_edited_and_the_desktop_comes_back(board):
    with Setup(board) as setup:
        setup.desktop().menu("tc" + ENTER, "DOMAIN.CFG")
        setup.send("one" + HOME + SHIFT_END + "\x03" + END + ENTER + "\x16" + "x\x1a" + UP + OK)
        wait_until(lambda: board.path("DOMAIN.CFG").exists())
        assert board.path("DOMAIN.CFG").read_bytes() == b"one\r\none"
        setup.send(function_key(8) + DOWN + function_key(1))
        setup.see("A list follows")
        setup.escape()
        setup.menu("wo", "Foreground")
        setup.send(alt("g") + END + alt("b") + HOME + DOWN * 4 + ENTER)
        setup.menu("wt", "│one")
        setup.menu("ws")
        wait_until(board.path("C:\\BIN\\VLMSETUP.DSK").exists)
        tiled = setup.settle()
        setup.send(function_key(6) + "!" + alt("x"))
        setup.answer("has been changed", "n")
        assert setup.exit_code() == 0

    with Setup(board) as setup:
        setup.wait(lambda: setup.text == tiled, "the saved desktop")
        assert setup.cell(40, 5).bg == "red"
        setup.answer("Users (", ENTER)
        setup.see("User SYSOP")


def test_the_shell_and_the_screen_sizes(board):
    with Setup(board, rows=50) as setup:
        setup.desktop().menu("w2")
        setup.wait(lambda: "F10 Menu" in setup.lines[24], "25 rows")
        setup.menu("fh", "Type \"exit\" to return")
        setup.send("echo $((6 * 7))\r")
        setup.answer("42", "exit\r")
        setup.desktop().quit()
    with Setup(board) as setup:
        setup.desktop().menu("w2")
        setup.menu("w", "25 or 50 rows")
        setup.send(ESC)
        assert "F10 Menu" in setup.desktop().lines[24]
    with Setup(board, "/LINES:5", "/CLEAN", "/FISH") as setup:
        setup.wait(lambda: "F10 Menu" in setup.lines[22] and "┌┘o" in setup.text, "23 rows of fish")
    with Setup(board, "/VMODE:42", columns=100, rows=43) as setup:
        setup.wait(lambda: "F10 Menu" in setup.lines[39] and len(setup.lines[1]) == 100, "100 by 40")


def test_swapped_mouse_buttons_and_the_key_that_ends_the_screen_saver(make_board):
    with Setup(make_board(records="[global]\nscreenSaverMinutes = 1"), env={"VLM_CLOCK_SPEED": 20}) as setup:
        setup.expect("Menu")
        setup.wait(lambda: "F10 Menu" not in setup.text, "the screen saver")
        setup.send(function_key(8) + function_key(7))
        setup.expect("Areas (")
        assert b"Users (" not in setup.raw

    with Setup(make_board()) as setup:
        setup.desktop().menu("wu", "Swap left")
        setup.send(" " + ENTER)
        setup.desktop().click(3, 1)
        setup.send("\x1b[<2;9;1M\x1b[<2;9;1m")
        setup.see("Show clipboard")
        assert b"Change directory" not in setup.raw


@pytest.fixture
def call(make_box):
    """A caller who is connected to port 1, on which nothing runs."""
    box = make_box(ports=1).open(start=False)
    caller = box.call()
    with Computer(box.line(1)) as computer:
        computer.answer()
    return box, caller


def picture(screen, stand_ins=""):
    """Each cell's character and colours, without the last."""
    cells = [screen.cell(column, row) for row in range(1, 26) for column in range(1, 81)][:-1]
    glyphs = str.maketrans(*stand_ins) if stand_ins else {}
    plain = lambda color, default: default if color == "default" else color.removeprefix("bright")
    return [(cell.data.translate(glyphs), plain(cell.fg, "white"), plain(cell.bg, "black")) for cell in cells]


def test_the_remote_screen_equals_the_local_one_until_the_hang_up(call):
    box, caller = call
    with Setup(box, "/USEMODEM", "/UPDTICS:2", port=1) as setup:
        caller.see("F10 Menu")
        # The shell is ignored. The keys come as a PC sends them, and as an ANSI terminal does.
        caller.send(b"\0\x21h\0\x42sy\r" + RIGHT.encode())
        caller.wait(lambda: setup.read(0) or "[Rights]" in caller.text, "the form")
        same = lambda: picture(caller) == picture(setup, ("▲▼", "\\v"))
        caller.wait(lambda: not setup.read(0) and same(), "equal screens")
        assert "User SYSOP" in caller.text
        caller.socket.shutdown(2)
        assert setup.exit_code() == 10 and setup.is_restored()


def test_avatar_and_the_end_of_a_remote_run(call):
    box, caller = call
    box.write("C:\\BIN\\VLMSETUP.INI", "1\n")
    for options in (("/USEAVT", "/NODROP"), ("/USEMONO", "/COM:2", "/BPS:9600")):
        devices = {"VLM_COM1": "", "VLM_COM2": box.line(1)} if "/COM:2" in options else {}
        process = box.start("vlmsetup", "/USEMODEM", *options, port=1, env=devices)
        try:
            sent = caller.expect("Menu")
            caller.send(b"\0\x2d")
            assert process.wait(60) == 0
        finally:
            stop(process)
        if "/USEAVT" in options:
            assert b"\x16\x08\x01\x01\x16\x01\x70 " in sent and b"\x1b" not in sent
        else:
            assert b"\x1b[1;1H File" in sent and not re.search(rb"\x1b\[[\d;]*m", sent)
    caller.wait_closed()
