"""mkboard, and the two host scripts that it writes."""

import os
import random
import shutil
import tempfile
from pathlib import Path

import pytest

from harness.board import Board
from harness.programs import run
from harness.screen import Console

PASSWORD = {"VLM_SYSOP_PASSWORD": "secret"}


def test_refusals_leave_the_directory_as_it_was(board, tmp_path):
    users = board.path("USERDB\\USER.DAT").read_bytes()
    again = run("mkboard", board.directory, env={"VLM_SYSOP_PASSWORD": "other"})
    assert again.returncode == 1 and "holds a board" in again.text
    assert board.path("USERDB\\USER.DAT").read_bytes() == users

    new = tmp_path / "new"
    for options, env, typed in [(["--ports", 29], PASSWORD, b""), (["--with", tmp_path / "missing"], PASSWORD, b""),
                                ([], {}, b""), ([], {}, b"one\nother\n"), ([], {}, b"\n\n")]:
        assert run("mkboard", *options, new, env=env, input=typed).returncode == 1
        assert not new.exists()
    for options, wrong in [(["--bogus", new], "unknown option --bogus"), (["--ports"], "--ports needs a number"),
                           ([new, "other"], "one directory only, not also other"), ([], "no directory given")]:
        refused = run("mkboard", *options, env=PASSWORD)
        assert (refused.returncode, refused.text.splitlines()[0]) == (2, "mkboard: " + wrong)
        assert not new.exists()


def test_a_typed_password_is_not_kept_in_the_clear(tmp_path):
    directory = tmp_path / "it's a board"
    assert run("mkboard", "--ports", 28, directory, input=b"swordfish\nswordfish\n").returncode == 0
    assert not any(b"SWORDFISH" in path.read_bytes().upper() for path in directory.rglob("*") if path.is_file())

    shown = run("sh", "-c", '. "$0/env"; printf "%s|" "$VLM_DRIVE_C" "$MB_PORT" "$TEMP"', directory)
    assert shown.text == f"{directory}|29|C:\\BOX\\PORT29\\TEMP\\|"


def test_a_terminal_does_not_show_the_password(tmp_path):
    with Console("mkboard", tmp_path / "new") as console:
        for question in ("Password for SYSOP:", "Once more:"):
            console.expect(question)
            console.send("swordfish\r")
        assert console.exit_code() == 0 and console.is_restored()
        assert b"is ready" in console.raw and b"swordfish" not in console.raw


def test_a_start_without_the_boards_settings_says_what_is_missing(board, tmp_path, tmp_path_factory):
    no_port = "No port number: set MB_PORT (a board's env file does) or give /PORT:nn.\n"
    no_data = "No data directory: set MB_DATA (a board's env file does) or give /DATA:dir.\n"
    no_backslash = ('This port is not set up: "C:\\BOXPORTDATA.03" does not exist; '
                    "the data directory must end with a backslash: C:\\BOX\\\n")
    # The data directory is cut to 80 characters.
    short_link = tmp_path_factory.mktemp("b") / "board"
    short_link.symlink_to(board.directory)
    for program in ("vlm", "vlmutil"):
        forgotten = run(program, cwd=tmp_path)
        assert (forgotten.returncode, forgotten.text) == (0, no_port + no_data)
        assert board.run(program, env={"MB_DATA": "C:\\BOX"}).text == no_backslash
        assert board.run(program, env={"MB_PORT": ""}).text == no_port
        assert board.run(program, env={"MB_PORT": 9}).text == 'This port is not set up: "C:\\BOX\\PORTDATA.09" does not exist\n'
        # A host path for the data directory, and a port that is no number, each get the one refusal that is true.
        no_board = "; set VLM_DRIVE_C to the board's folder, as the board's env file does"
        for host_path, dos_path in (("/srv/board/BOX/", "C:\\BOX\\"), (f"{short_link}/BOX/AREAS", "C:\\BOX\\AREAS\\")):
            refused = board.run(program, env={"MB_DATA": host_path}).text
            assert refused == f'This port is not set up: "{host_path}PORTDATA.03" does not exist; MB_DATA is a DOS path, such as {dos_path}{no_board}\n'
        assert board.run(program, env={"MB_PORT": "3 "}).text == 'The port number must lie between 1 and 99. Given: MB_PORT="3 "\n'
        # Without VLM_DRIVE_C, drive C: is the folder that the program starts from. The board's own port record says
        # where its drive lies, and the advice works as written.
        advice = f"; set VLM_DRIVE_C={board.directory} and MB_DATA=C:\\BOX\\, as the board's env file does: . {board.directory}/env\n"
        for folder, data in ((tmp_path, f"{short_link}/BOX/"), (short_link / "BOX", "C:\\"), ("/", f"{short_link}/BOX/")):
            settings = {name: value for name, value in board.env().items() if name != "VLM_DRIVE_C"}
            refused = run(program, "/NOMODEM" if program == "vlm" else "/FLST:", env={**settings, "MB_DATA": data}, cwd=folder)
            assert refused.returncode == 0 and refused.text.endswith(advice), (folder, refused.text)
        followed = run("sh", "-c", f". {board.directory}/env && cd / && vlmutil /FLST:", cwd=tmp_path)
        assert followed.returncode == 0 and "does not exist" not in followed.text, followed.text
        no_log = board.run(program, env={"DSZLOG": "C:\\NONE\\DSZ.LOG"})
        assert (no_log.returncode, no_log.text) == (1, "The transfer log cannot be emptied. Check the path in DSZLOG.\n")
    # Without TEMP a program warns and goes on with C:\.
    no_temp = board.run("vlmpack", "/PACKSPOOL", env={"TEMP": ""})
    assert no_temp.returncode == 0 and ' [ERROR]: "SET TEMP=" in AUTOEXEC.BAT need !' in no_temp.text, no_temp.text
    # The start script of a port that the board lacks names no transfer log of that port.
    beyond = run(board.directory / "start", 9)
    assert (beyond.returncode, beyond.text) == (0, 'This port is not set up: "C:\\BOX\\PORTDATA.09" does not exist\n')
    # Each program's help reads as sentences too, where no VELMORA.REZ is found.
    for program, option in (("vlm", "/NOMODEM"), ("vlmutil", "/FLST:"), ("vlmcall", "/CALLER"), ("vlmpack", "/PACKSPOOL"),
                            ("vlmarea", "/BLEN:")):
        shown = run(program, "/?", cwd=tmp_path).text
        assert option in shown and "not init" not in shown, shown


@pytest.mark.parametrize("name, damage, refusal", [
    ("GLOBDATA.DAT", lambda size: b"", "is missing or holds no whole record"),
    ("PORTDATA.01", lambda size: b"", "is missing or holds no whole record"),
    ("GLOBDATA.DAT", random.Random(44).randbytes, "is damaged, as its field domains holds what no program writes"),
    ("GLOBDATA.DAT", lambda size: (b"All work and no play. " * size)[:size],
     "is damaged, as its field fidoOrigin holds what no program writes"),
    # As a crash leaves a file whose blocks never reached the disk.
    ("GLOBDATA.DAT", bytes, "holds only zero bytes, which no program writes"),
    ("PORTDATA.01", bytes, "holds only zero bytes, which no program writes"),
], ids=["global record empty", "port record empty", "global record of random bytes", "global record of text",
        "global record of zeros", "port record of zeros"])
def test_a_port_whose_settings_cannot_be_read_says_which_file_in_its_log_and_starts_once_it_is_copied_back(
        make_box, tmp_path, name, damage, refusal):
    box = make_box(ports=1)
    settings = box.path(name)
    settings.write_bytes(damage(settings.stat().st_size))
    started = run(box.directory / "start", 1, env=box.extra_env)
    line = (f"C:\\BOX\\{name} {refusal}: copy it back from a backup, or from a new board that mkboard makes, and set "
            "it up again with vlmsetup")
    assert (started.returncode, started.text) == (1, line + "\n")
    # The port's own record names its log.
    assert (line in box.errors()) == (name == "GLOBDATA.DAT")

    # A new board of the same ports, as the refusal advises.
    settings.write_bytes(Board(tmp_path / "fresh", ports=1).path(name).read_bytes())
    box.open().log_in("ANNA").log_off()


def test_a_board_that_this_program_may_not_write_is_refused_at_once_and_works_once_it_may(board):
    advice = (" may not be read and written by this program, which ends: let the user who runs the board read and "
              "write the board's files (chown -R, chmod -R u+rwX)\n")
    named = lambda dos_path: f"{dos_path} ({board.path(dos_path)})"
    # Root may write where the mode forbids it, but no file without its write bit, which is read-only for DOS too.
    for leftover, env, refused in ((None, {}, "C:\\BOX\\PORTS\\SEMAPHOR.DAT"),
                                   ("PORTLOCK.03", {}, "C:\\BOX\\PORTLOCK.03"),
                                   (None, {"DSZLOG": "C:\\BOX\\PORT03\\DSZ.LOG"}, "C:\\BOX\\PORT03\\DSZ.LOG")):
        board.path("PORTLOCK.03").unlink(missing_ok=True)
        board.path("PORT03\\DSZ.LOG").touch()
        if leftover:
            board.path(leftover).touch()
        run("chmod", "-R", "a-w", board.path("C:\\BOX"))
        for program in "vlmutil", "vlm":
            done = board.run(program, env={"DSZLOG": "", **env})
            # The utility shows the machine first.
            assert (done.returncode, done.text.splitlines(True)[-1]) == (1, named(refused) + advice), program
            assert "Error" not in done.text
        run("chmod", "-R", "u+rwX", board.path("C:\\BOX"))
        assert board.run("vlmutil", env=env).returncode == 0


@pytest.mark.skipif(os.geteuid() != 0 or not shutil.which("runuser"), reason="plays another user")
def test_another_users_board_is_refused_as_one_he_may_not_read_and_works_once_it_is_his():
    # The board's files are the sysop's alone, but the way to them is open.
    home = Path(tempfile.mkdtemp(dir="/tmp"))
    try:
        home.chmod(0o755)
        board = Board(home / "board", ports=1)
        as_nobody = lambda program: board.run("runuser", "-u", "nobody", "--", program, env={"DSZLOG": ""})
        portdata = "C:\\BOX\\PORTDATA.02"
        for program in "vlmutil", "vlm":
            done = as_nobody(program)
            lines = done.text.splitlines()
            assert done.returncode == 1, done.text
            assert lines[0].endswith('Language-File: "C:\\BOX\\VELMORA.REZ" may not be read by this program'), program
            assert lines[-1].startswith(f"{portdata} ({board.path(portdata)}) may not be read and written"), program
            assert "not found" not in done.text and "does not exist" not in done.text
        run("chown", "-R", "nobody", board.directory)
        assert as_nobody("vlmutil").returncode == 0
    finally:
        shutil.rmtree(home)


def test_the_box_starts_cleanly_on_a_new_board_and_rebuilds_lost_indexes(make_box):
    box = make_box(ports=1).open()
    box.log_in().log_off()
    assert box.errors() == ""

    other = make_box(ports=1)
    lost = ["USERDB\\USER", "AREAS\\AREAS", "COMMAND"]
    for name in lost:
        other.path(name + ".IX").unlink()
    anna = other.open().log_in("ANNA")
    assert "/LOCAL/TALK" in anna.command("/LOCAL/TALK")
    anna.log_off()
    assert other.errors().count("*.IX file not found") == len(other.errors().splitlines()) == len(lost)


def run_port(board, tmp_path, exit_codes, *options):
    """Runs `start 2` over stand-ins for the programs, which end with the given codes in turn. Those told to drop the
    saved session are named in the file `dropped`."""
    (tmp_path / "codes").write_text("\n".join(map(str, exit_codes)) + "\n")
    (tmp_path / "dropped").write_text("")
    told = f'[ -z "${{VLM_DROP_SESSION-}}" ] || echo NAME "$@" >> {tmp_path}/dropped'
    stand_in = (f'{{ echo NAME "$@"; {told}; code=$(head -n 1 {tmp_path}/codes); sed -i 1d {tmp_path}/codes; '
                'return "$code"; }')
    with open(board.directory / "env", "a") as env:
        env.writelines(f"{name}() {stand_in.replace('NAME', name)}\n" for name in ("vlm", "vlmcall"))
    done = run(board.directory / "start", 2, *options)
    return done.stdout.decode().splitlines(), done.returncode


def test_start_hands_over_to_the_mailer_and_resumes_after_a_crash(board, tmp_path):
    assert run_port(board, tmp_path, [2, 1, 10, 0, 0]) == (["vlm", "vlmcall /CALLED", "vlm", "vlm /EXECDATA", "vlm"], 0)
    assert run_port(board, tmp_path, [2, 0], "/ONLINE") == (["vlm /ONLINE", "vlmcall /CALLED"], 0)
    assert run_port(board, tmp_path, [10, 10, 0, 0]) == (["vlm", "vlm /EXECDATA", "vlm /EXECDATA", "vlm"], 0)
    assert run_port(board, tmp_path, [10, 0], "/ONLINE") == (["vlm /ONLINE", "vlm /EXECDATA /ONLINE"], 0)
    # At the limit, the last box finds no session to take up, and tells a caller who is still on so.
    assert run_port(board, tmp_path, [10] * 20) == (["vlm"] + ["vlm /EXECDATA"] * 3, 10)
    assert run_port(board, tmp_path, [137] * 20) == (["vlm"] * 3 + ["vlm /EXECDATA"], 10)
    # Only the last box is told to drop the saved session, which it deletes from where the port keeps it.
    assert (tmp_path / "dropped").read_text() == "vlm /EXECDATA\n"
