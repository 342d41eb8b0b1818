"""The databases that waiting boxes keep open, when a box dies in the middle of a change or a file is damaged: the board
heals without anyone stopping its ports. Without VLM_EVERY_FAULT=1 only some of the writes are struck."""

import itertools
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time
from pathlib import Path

import pytest

from harness.board import Board
from harness.box import WAITING
from harness.programs import run, stop, wait_until
from harness.screen import ENTER, alt
from harness.setup import OK, Setup

EVERY_FAULT = bool(os.environ.get("VLM_EVERY_FAULT"))
KILLED = -signal.SIGKILL
STEP = 1 if EVERY_FAULT else 3
EVENTS = 60
DAY = "1994-12-24"
# Where a record of USER.DAT and AREAS.DAT keeps its name and its row or column in the subscription matrix.
USERS = "USER.DAT", 1452, 224, 5
AREAS = "AREAS.DAT", 815, 41, 9
# An addition writes the subscription matrix first: a fault plan that counts from there strikes inside it.
IN_THE_ADDITION = "@USERNEWS"

# A modem command that reached a caller as text: what the box says to its modem begins with AT and ends with CR.
MODEM_COMMAND = re.compile(rb"(?:^|[\r\n])AT[A-Z&+\\%][^\r\n]*\r")


def at(number):
    """Each event has a minute of its own."""
    return f"{1 + number // 60:02}:{number % 60:02}"


def once(number):
    return (f"[event ONCE{number:02}]\nstart = {at(number)}\nkind = Dos\ncommand = C:\\BOX\\RAN.BAT ONCE{number:02}\n"
            "port = 1\nactive = yes\ndays = XXXXXXX\nonce = yes\n")


def waiting_boxes(box, *ports, clock=None):
    """Boxes that wait for calls; their clock runs from `clock` ("HH:MM:SS" on DAY), else from the host's time."""
    env = {"VLM_CLOCK_SPEED": "1", **({"VLM_CLOCK_START": f"{DAY} {clock}"} if clock else {})}
    for port in ports:
        box.processes[port] = box.start("vlm", port=port, stdout=subprocess.DEVNULL, env=env)
    for port in ports:
        box.wait_for(WAITING, port)


def locks_of(process):
    """The locks that the process holds, as /proc shows them."""
    held = set()
    for info in Path(f"/proc/{process.pid}/fdinfo").iterdir():
        try:
            held.update(tuple(line.split()[2:]) for line in info.read_text().splitlines() if line.startswith("lock:"))
        except OSError:
            pass
    return held


def stop_between_steps(process):
    """Stops a waiting program where it holds only the locks that it holds while it waits, so that it blocks no other
    program while it is stopped."""
    waiting = locks_of(process)
    for _ in range(3):
        time.sleep(0.1)
        waiting &= locks_of(process)
    while True:
        process.send_signal(signal.SIGSTOP)
        wait_until(lambda: Path(f"/proc/{process.pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "T",
                   "the stopped program")
        if locks_of(process) <= waiting:
            return
        process.send_signal(signal.SIGCONT)
        time.sleep(0.01)


def test_a_box_killed_at_any_write_of_an_event_change_comes_back_and_the_event_runs_once(make_box):
    box = make_box(ports=3, records="".join(once(number) for number in range(1, EVENTS + 1)))
    box.write("RAN.BAT", f'#!/bin/sh\necho "$1" >> "{box.path("RAN.TXT")}"\n')
    box.open(start=False)
    waiting_boxes(box, 2, 3)
    runs = lambda: box.path("RAN.TXT").read_text().split() if box.path("RAN.TXT").exists() else []

    def port_one(number, **env):
        """Runs port 1 at the event's time until it has run the event, or has waited a while without it."""
        clock = {"VLM_CLOCK_START": f"{DAY} {at(number)}:30", "VLM_CLOCK_SPEED": "1", **env}
        process = box.start("vlm", port=1, stdout=subprocess.DEVNULL, env=clock)
        deadline = time.monotonic() + 20
        while process.poll() is None and f"ONCE{number:02}" not in runs() and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(1)
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
        return process.wait(60)

    step = 1 if EVERY_FAULT else 3
    for number, write in enumerate(range(1, EVENTS * step, step), 1):
        code = port_one(number, VLM_FAULT=f"kill:{write}")
        if code == KILLED:
            assert port_one(number) == 255, write
        assert runs().count(f"ONCE{number:02}") == 1, (write, runs())
        assert all(box.processes[port].poll() is None for port in (2, 3)), write
        if code != KILLED:
            break
    assert number > 5 and runs() == [f"ONCE{n:02}" for n in range(1, number + 1)]
    assert "HALT" not in box.log() and "Fatal" not in box.log()


def test_a_waiting_port_lets_go_of_the_events_for_a_port_that_rebuilds_them(make_box):
    box = make_box(ports=3, records=once(1))
    box.write("RAN.BAT", f'#!/bin/sh\necho "$1" >> "{box.path("RAN.TXT")}"\n')
    box.open(start=False)
    # At the event's minute, whatever the host's time of day.
    due = f"{at(1)}:30"
    waiting_boxes(box, 2, clock=due)
    # Port 2 looks at the events every second and would rebuild them itself if it saw the damage before port 1 asks
    # for them: it waits until port 1 has asked.
    stop_between_steps(box.processes[2])
    try:
        events = next(box.directory.rglob("EVENT.DAT"))
        with events.open("r+b") as file:
            file.seek(20)
            file.write(b"\x01")
        box.processes[1] = box.start("vlm", port=1, stdout=subprocess.DEVNULL,
                                     env={"VLM_CLOCK_SPEED": "1", "VLM_CLOCK_START": f"{DAY} {due}"})
        wait_until(lambda: 1 in box.semaphore_holders("R-EVENT"), "port 1's request for the events")
    finally:
        box.processes[2].send_signal(signal.SIGCONT)
    box.wait_for(WAITING, 1)
    # The board heals itself: that is no error.
    assert "Closed for port 1, which rebuilds it: EVENT [System]" in box.log()
    assert "rebuilds it" not in box.errors()
    wait_until(lambda: box.path("RAN.TXT").exists(), "the event")
    assert box.processes[2].poll() is None
    for port in 1, 2:
        stop(box.processes.pop(port))
    assert box.path("RAN.TXT").read_text() == "ONCE01\n"


def test_a_caller_is_told_while_another_port_rebuilds_a_database_and_served_once_its_program_died(make_box):
    box = make_box(ports=1).open()
    # Port 3's program runs, and holds the user database to rebuild it.
    semaphores = box.hold_semaphore("I-USER", port=3)

    caller = box.call()
    caller.expect("The board is being repaired. Please call again in a few minutes.")
    caller.wait_closed()
    assert "port 3 makes or rebuilds the database: USER" in box.log()
    assert "A caller is turned away" in box.log()

    box.wait_for(WAITING)
    semaphores.close()
    box.log_in("ANNA").log_off()
    assert "port 3 runs no program, freed what it held: I-USER" in box.log()


def _wrong_record_length(users):
    data = bytearray(users.read_bytes())
    struct.pack_into("<i", data, 12, struct.unpack_from("<i", data, 12)[0] + 4)
    users.write_bytes(data)


def _broken_free_chain(users):
    data = bytearray(users.read_bytes())
    struct.pack_into("<ii", data, 0, 99999, 1)
    users.write_bytes(data)


def _rubbish_in_the_locks(users):
    users.with_suffix(".DIA").write_bytes(b"rubbish" * 300)


@pytest.mark.parametrize("damage, logged", [
    (_wrong_record_length, "names records of 1456 bytes and 2 keys, in place of 1452"),
    (_broken_free_chain, "Free chain damaged, cut off until the next rebuild: USER"),
    (_rubbish_in_the_locks, "OpenFile IsamError:10180"),
], ids=["record length", "free chain", "lock file"])
def test_a_damaged_user_database_heals_with_every_user(make_box, damage, logged):
    box = make_box(ports=1)
    users = next(box.directory.rglob("USER.DAT"))
    live = lambda: (lambda pool: pool[2] - pool[1])(struct.unpack_from("<iiii", users.read_bytes()))
    before = live()
    damage(users)
    box.open()
    box.call().log_in_as_guest().log_off()
    box.wait_for(WAITING)
    box.log_in("ANNA").log_off()
    box.wait_for(WAITING)
    assert logged in box.log() and "could not be made" not in box.log()
    assert live() == before and box.last_callers() == ["GUEST-1", "ANNA"]


def rows(box, database):
    """The names of the live records of a database, with their rows in the subscription matrix."""
    name, length, name_at, row_at = database
    data = next(box.directory.rglob(name)).read_bytes()
    found = {}
    for start in range(length, len(data) - length + 1, length):
        record = data[start:start + length]
        if not record[4]:
            found[record[name_at + 1:name_at + 1 + record[name_at]].decode("cp437")] = struct.unpack_from(
                "<i", record, row_at)[0]
    return found


def guest_reads_news(caller, program=None):
    """A guest's log-in deletes the port's last guest account and adds a new one. Gives False when the box died first."""
    died = lambda: program is not None and program.poll() is not None
    for question, keys in (("Username:", "guest" + ENTER), ("Which language?", "A"), ("Which terminal?", "1"),
                           ("Which character set?", "1"), ("top row", ENTER), ("telephone", "0123" + ENTER)):
        caller.wait(lambda: question.encode() in caller.raw[caller._consumed:] or died(), repr(question))
        if died():
            return False
        caller.expect(question)
        caller.send(keys)
    caller.wait(lambda: caller._asks() or died(), "the prompt")
    if program is not None or not caller._asks():
        return caller._asks()
    caller.enter("NEWS /A:ALL")
    caller.escape()
    return True


def check_healed(box, added):
    """Every record keeps its row, and the waiting ports are up."""
    assert all(row > 0 for database in (USERS, AREAS) for row in rows(box, database).values()), added
    assert "points zero" not in box.errors() and "HALT" not in box.log(), added
    assert all(box.processes[port].poll() is None for port in box.processes), added


def test_a_box_killed_at_any_write_of_a_guest_account_comes_back_and_the_account_is_made_again(make_box):
    box = make_box(ports=3).open(start=False)
    waiting_boxes(box, 2, 3)

    def port_one_serves_two_guests():
        """Port 1 makes its guest's account anew, and port 2 that of a guest who calls meanwhile."""
        box.processes[1] = box.start("vlm", port=1, stdout=subprocess.DEVNULL)
        box.wait_for(WAITING, 1)
        first = box.call()
        assert guest_reads_news(first)
        second = box.call()
        assert guest_reads_news(second) and box.status(2).name == "GUEST-2"
        for caller in first, second:
            caller.log_off()
        for port in 1, 2:
            box.wait_for(WAITING, port)
        stop(box.processes.pop(1))

    # Each log-in deletes the last guest's account first, so each strike meets the same writes.
    port_one_serves_two_guests()
    for write in itertools.count(1, STEP):
        killed = box.start("vlm", port=1, stdout=subprocess.DEVNULL, env={"VLM_FAULT": f"kill:{write}{IN_THE_ADDITION}"})
        box.wait_for(WAITING, 1)
        caller = box.call()
        if guest_reads_news(caller, killed):
            break
        assert killed.wait(60) == KILLED
        caller.close()
        check_healed(box, write)
        port_one_serves_two_guests()
        check_healed(box, write)
        assert {"GUEST-1", "GUEST-2"} <= rows(box, USERS).keys()
    stop(killed)
    print(f"struck at {write // STEP} writes")
    assert write > 10


def test_setup_killed_at_any_write_of_a_new_area_leaves_a_board_that_heals(make_box):
    box = make_box(ports=3).open(start=False)
    waiting_boxes(box, 1, 2, 3)

    def add_area(name, **env):
        """Gives the setup's exit code. Without a name it only starts and ends."""
        with Setup(box, env=env) as setup:
            setup.desktop()
            if name:
                setup.menu("an" + ENTER, "New area")
                setup.fill(Name=name, Title="A new area")
                setup.send(OK)
                setup.wait(lambda: "F10 Menu" in setup.text and "New area" not in setup.text
                           or setup.process.poll() is not None, "the area")
                if setup.process.poll() is not None:
                    return setup.exit_code()
            # The strike may also land on a write after the area is stored, as the setup ends.
            setup.send(alt("x"))
            code = setup.exit_code()
            assert code == KILLED or setup.is_restored()
            return code

    for write in itertools.count(1, STEP):
        name = f"/LOCAL/A{write}"
        code = add_area(name, VLM_FAULT=f"kill:{write}{IN_THE_ADDITION}")
        assert code in (0, KILLED), write
        check_healed(box, write)
        # Nobody need start the setup again: the next caller's box frees what the dead one held.
        guest = box.call()
        assert guest_reads_news(guest), write
        guest.log_off()
        box.wait_for(WAITING, 1)
        check_healed(box, write)
        # The sysop makes the area if it is missing.
        if code == KILLED and name not in rows(box, AREAS):
            assert add_area(name) == 0, write
        assert name in rows(box, AREAS), write
        if code == 0:
            break
    print(f"struck at {write // STEP} writes")
    assert write > 4 and f"port {box.tools_port} runs no program, freed what it held: I-AREAS" in box.log()
    assert "still has the database" not in box.log() and "turned away" not in box.log()


def test_a_user_database_that_holds_nothing_turns_callers_away_and_every_port_waits_again(make_box):
    box = make_box(ports=2)
    next(box.directory.rglob("USER.DAT")).write_bytes(b"")
    scripts = dict(box.open(script=[1, 2]).processes)

    for _ in range(2):
        callers = [box.call(), box.call()]
        for caller in callers:
            caller.expect("The board is being repaired. Please call again in a few minutes.")
            caller.wait_closed()
            assert not MODEM_COMMAND.search(caller.raw), caller.raw
        for port in 1, 2:
            box.wait_for(WAITING, port)
    assert all(script.poll() is None for script in scripts.values())
    assert "OpenFile: C:\\BOX\\USERDB\\USER.DAT holds no whole record, so USER cannot be opened" in box.log()
    assert ("OpenFile: copy USER.DAT back from a backup and delete USER.IX, or delete USER.DAT, .IX and .DIA to "
            "begin empty") in box.log()
    assert "HALT" not in box.log()


def test_a_setup_killed_at_any_write_of_a_new_user_holds_up_no_port_and_nobody_has_to_start_it_again(make_box):
    box = make_box(ports=2).open(start=False)
    waiting_boxes(box, 1, 2)

    for write in itertools.count(1, STEP):
        name = f"CARLA{write}"
        with Setup(box, env={"VLM_FAULT": f"kill:{write}{IN_THE_ADDITION}"}) as setup:
            setup.desktop()
            setup.menu("un" + ENTER, "New user")
            setup.fill(User_name=name, Real_name=f"Carla Dunn {write}")
            setup.send(OK)
            setup.wait(lambda: "New user" not in setup.text or setup.process.poll() is not None, "the user")
            if setup.process.poll() is None:
                setup.desktop()
                setup.send(alt("x"))
            code = setup.exit_code()
        assert code in (0, KILLED), write
        # The next caller's box frees what the dead setup held, and rebuilds what it left in the middle of a change.
        guest = box.call()
        assert guest_reads_news(guest), write
        assert not MODEM_COMMAND.search(guest.raw), write
        guest.log_off()
        box.wait_for(WAITING, 1)
        check_healed(box, write)
        if code == 0:
            break
    print(f"struck at {write // STEP} writes")
    assert write > 4 and name in rows(box, USERS)
    assert f"port {box.tools_port} runs no program, freed what it held: I-USER" in box.log()
    assert "still has the database" not in box.log() and "turned away" not in box.log()


def patch_user(box, name, **fields):
    """Writes 32-bit fields, by their offsets, into a user's record: `at608=0`."""
    users = next(box.directory.rglob("USER.DAT"))
    data = bytearray(users.read_bytes())
    length, name_at = USERS[1], USERS[2]
    start = next(start for start in range(length, len(data), length)
                 if data[start + name_at + 1:start + name_at + 1 + data[start + name_at]] == name.encode())
    for field, value in fields.items():
        struct.pack_into("<i", data, start + int(field[2:]), value)
    users.write_bytes(data)


@pytest.mark.parametrize("row", [0, 999999, None], ids=["row lost", "row past the end", "another's row"])
def test_damaged_fields_of_a_user_record_are_mended_at_log_in_and_his_subscriptions_stay(make_box, row):
    box = make_box(ports=1)
    before = rows(box, USERS)
    own_row = before["ANNA"]
    if row is None:
        row = next(other for name, other in before.items() if name != "ANNA" and other > 0)
    patch_user(box, "ANNA", at5=row, at608=0, at596=77, at604=-3)
    box.open()

    anna = box.log_in("ANNA")
    anna.command("NEWS /A:ALL")
    anna.escape()
    anna.log_off()
    box.wait_for(WAITING)
    assert b"\x1b[-" not in anna.raw
    assert rows(box, USERS)["ANNA"] == own_row
    users = next(box.directory.rglob("USER.DAT")).read_bytes()
    start = next(start for start in range(USERS[1], len(users), USERS[1])
                 if users[start + 225:start + 229] == b"ANNA")
    assert struct.unpack_from("<iiii", users, start + 596) == (1, 1, 1, 24)
    for mended in (f"subscription row {row} became {own_row}", "screen lines 0 became 24", "terminal 77 became 1",
                   "character set -3 became 1"):
        assert f"Mended in the account of ANNA: {mended}" in box.log()
    assert "does not fit" not in box.log() + box.errors() and "points zero" not in box.errors()
    assert box.complaints() == []


def test_an_event_database_that_holds_nothing_leaves_the_port_waiting_for_callers(make_box):
    box = make_box(ports=1)
    next(box.directory.rglob("EVENT.DAT")).write_bytes(b"")
    script = box.open(script=[1]).processes[1]
    box.log_in("ANNA").log_off()
    box.wait_for(WAITING)
    assert script.poll() is None
    assert "OpenFile: C:\\BOX\\EVENT.DAT holds no whole record, so EVENT cannot be opened" in box.log()


@pytest.mark.parametrize("name, damage, refusal", [
    ("MAILER.01", lambda size: b"", "is missing or holds no whole record"),
    ("MODEM.01", bytes, "holds only zero bytes, which no program writes"),
    ("COMPORT.01", lambda size: b"", "is missing or holds no whole record"),
], ids=["mailer record empty", "modem record of zeros", "serial port record empty"])
def test_a_port_whose_line_or_mailer_record_cannot_be_read_says_so_and_waits_once_it_is_copied_back(
        make_box, name, damage, refusal):
    box = make_box(ports=1)
    settings = box.path(name)
    kept = settings.read_bytes()
    settings.write_bytes(damage(len(kept)))
    box.open(start=False)
    # Not the end that the sysop asks for, which would end start too, but a refusal.
    assert box.start_script(wait=False).wait(60) == 1
    assert (f"C:\\BOX\\{name} {refusal}: copy it back from a backup, or from a new board that mkboard makes, and set "
            "it up again with vlmsetup") in box.errors()

    settings.write_bytes(kept)
    box.start_script()
    box.log_in("ANNA").log_off()
    assert box.last_callers() == ["ANNA"]


@pytest.mark.parametrize("database", ["USERDB\\USER", "EVENT"])
def test_a_database_file_that_may_not_be_opened_is_named_with_the_cause_and_the_port_works_once_it_may(
        make_box, database):
    box = make_box(ports=1)
    data = box.path(database + ".DAT")
    data.chmod(0)
    box.open()
    if database == "EVENT":
        box.log_in("ANNA").log_off()
    else:
        caller = box.call()
        caller.expect("The board is being repaired. Please call again in a few minutes.")
        caller.wait_closed()
    box.wait_for(WAITING)
    name = database.rsplit("\\", 1)[-1]
    assert (f"OpenFile: C:\\BOX\\{database}.DAT may not be read and written by this program (access denied), "
            f"so {name} cannot be opened") in box.log()
    assert f"let the board's user read and write it (chown, chmod u+rw) and the next open finds it: {data}" in box.log()
    assert "IsamError:10355" not in box.log() and "HALT" not in box.log()

    data.chmod(0o640)
    box.log_in("ANNA").log_off()
    assert box.last_callers()[-1] == "ANNA"


@pytest.mark.parametrize("name, refusal", [("TOPIC.DAT", "holds no @NEWTOPIC section or cannot be read"),
                                            ("IDENT.DEF", "names no statement or cannot be read")])
def test_a_vocabulary_file_that_holds_nothing_turns_callers_away_until_it_is_copied_back(make_box, name, refusal):
    box = make_box(ports=1)
    words = box.path(name)
    kept = words.read_bytes()
    words.write_bytes(b"")
    box.open()
    caller = box.call()
    caller.expect("The board is being repaired. Please call again in a few minutes.")
    caller.wait_closed()
    box.wait_for(WAITING)
    assert (f"C:\\BOX\\{name} {refusal}, so no script can run: copy it back from a backup, or from a board that "
            "mkboard makes") in box.errors()
    assert "A caller is turned away: the board's scripts cannot run" in box.log()
    # The sysop at the console reads it there.
    box.console("/NM", "/ONLINE").see(f"{name} {refusal.split()[0]}")

    words.write_bytes(kept)
    box.log_in("ANNA").log_off()
    assert box.last_callers() == ["ANNA"]


@pytest.mark.skipif(os.geteuid() != 0 or not shutil.which("runuser"), reason="plays another user")
@pytest.mark.parametrize("name", ["TOPIC.DAT", "IDENT.DEF"])
def test_a_vocabulary_file_that_the_board_may_not_read_is_named_with_the_rights_it_needs(name):
    # The board is nobody's, but for the one file that root copied in; copying it back once more would mend nothing.
    home = Path(tempfile.mkdtemp(dir="/tmp"))
    try:
        home.chmod(0o755)
        board = Board(home / "board", ports=1)
        run("chown", "-R", "nobody", board.directory)
        words = board.path(name)
        run("chown", "root", words)
        words.chmod(0o600)
        as_nobody = ("runuser", "-u", "nobody", "--", "vlm", "/NM", "/USER:SYSOP", "/PWD:X")
        assert board.run(*as_nobody, port=1).returncode == 0
        assert (f"C:\\BOX\\{name} may not be read by this program, so no script can run: let the user who runs the "
                f"board read it (chown, chmod u+r): {words}") in board.errors()
        assert "A caller is turned away: the board's scripts cannot run" in board.log()

        run("chown", "nobody", words)
        box = board.start(*as_nobody, port=1, stdout=subprocess.DEVNULL)
        try:
            wait_until(lambda: "Name given: SYSOP" in board.log(), "the log-in")
        finally:
            stop(box)
    finally:
        shutil.rmtree(home)


@pytest.mark.parametrize("junk", [random.Random(1994).randbytes, lambda size: (b"All work and no play. " * size)[:size]],
                         ids=["random bytes", "text"])
def test_a_user_database_of_junk_is_rebuilt_and_kept_as_it_was_until_a_backup_is_copied_back(make_box, junk):
    box = make_box(ports=1)
    users = box.path("USERDB\\USER.DAT")
    backup = users.read_bytes()
    damaged = junk(len(backup))
    users.write_bytes(damaged)
    box.open()
    caller = box.call()
    caller.expect("Username:")
    caller.close()
    box.wait_for(WAITING)
    held = len(backup) // USERS[1] - 1
    assert (f"Reorg: kept 0 of the {held} records that C:\\BOX\\USERDB\\USER.DAT held; the file as it was is "
            "C:\\BOX\\USERDB\\USER.D01; copy a backup back and delete USER.IX while no program has the database open"
            ) in box.errors()
    assert box.path("USERDB\\USER.D01").read_bytes() == damaged

    # As the sysop would, while the port waits.
    users.write_bytes(backup)
    users.with_suffix(".IX").unlink()
    box.log_in("ANNA").log_off()
    assert box.last_callers()[-1] == "ANNA"


def test_a_damaged_subscription_matrix_turns_callers_away_until_its_three_files_are_copied_back(make_box):
    box = make_box(ports=1)
    matrix = [box.path(f"MATRIX\\USERNEWS.{extension}") for extension in ("DAT", "X", "Y")]
    backup = [path.read_bytes() for path in matrix]
    for damage in b"", random.Random(1994).randbytes(len(backup[0]) + 100):
        matrix[0].write_bytes(damage)
        box.open() if box.modem is None else None
        caller = box.call()
        caller.expect("The board is being repaired. Please call again in a few minutes.")
        caller.wait_closed()
        box.wait_for(WAITING)
    assert box.errors().count("Open: C:\\BOX\\MATRIX\\USERNEWS.DAT, .X and .Y do not hold together: while no program "
                              "has them open, copy all three back from one backup") == 2

    for path, kept in zip(matrix, backup):
        path.write_bytes(kept)
    box.log_in("ANNA").log_off()
    assert box.last_callers() == ["ANNA"]


def test_a_subscription_file_that_may_not_be_opened_is_named_with_the_cause_and_callers_come_in_once_it_may(make_box):
    box = make_box(ports=1)
    data, names = box.path("MATRIX\\USERNEWS.DAT"), box.path("MATRIX\\USERNEWS.Y")
    kept = names.read_bytes()
    # Without its write bit, even for root.
    data.chmod(0o440)
    names.unlink()
    box.open()
    for mend in lambda: names.write_bytes(kept), lambda: data.chmod(0o640):
        caller = box.call()
        caller.expect("The board is being repaired. Please call again in a few minutes.")
        caller.wait_closed()
        box.wait_for(WAITING)
        mend()
    assert ("Open: C:\\BOX\\MATRIX\\USERNEWS.Y cannot be opened: while no program has them open, copy all three back "
            "from one backup") in box.errors()
    assert "Open: C:\\BOX\\MATRIX\\USERNEWS.DAT may not be read and written by this program" in box.errors()
    assert f"Open: let the board's user read and write it (chown, chmod u+rw): {data}" in box.errors()
    assert "do not hold together" not in box.errors()
    box.log_in("ANNA").log_off()
    assert box.last_callers() == ["ANNA"]


@pytest.mark.parametrize("junk", [random.Random(1960).randbytes, lambda size: (b"rubbish " * size)[:size]],
                         ids=["random bytes", "text"])
def test_a_semaphore_file_of_junk_is_cleared_and_callers_come_in(make_box, junk):
    box = make_box(ports=1).open()
    # While the port waits: a port that starts clears it before its log is open.
    box.path("PORTS\\SEMAPHOR.DAT").write_bytes(junk(1960))
    box.log_in("ANNA").log_off()
    box.wait_for(WAITING)
    # Whichever look at the table comes first, the waiting port's or the log-in's, clears it.
    assert re.search(r"Semaphore_\w+: \d+ damaged slots of C:\\BOX\\PORTS\\SEMAPHOR.DAT cleared", box.log())
    assert "port ?" not in box.log() and "turned away" not in box.log()
