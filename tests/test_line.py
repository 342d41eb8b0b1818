"""The box on each of its drivers, from the modem's first answer to the sysop's keys."""

import re
import socket
import subprocess
import time

import pytest

from harness.box import WAITING
from harness.programs import PATIENCE, free_port, listening, processes_of, stop, wait_until
from harness.screen import ENTER, ESC, alt, function_key

XON, XOFF = "\x11", "\x13"
each_driver = pytest.mark.parametrize("driver", ["UART", "FOSSIL"])


@each_driver
def test_the_console_shows_the_modem_and_a_second_call_works(make_box, tmp_path, driver):
    box = make_box(ports=1, records=f"[comport]\nkind = {driver}\nspeed = 19200").open(start=False)
    with open(tmp_path / "console", "wb") as console:
        box.processes[1] = box.start("vlm", port=1, stdout=console)
    box.wait_for(WAITING)
    for name in ("ANNA", "BERT"):
        box.log_in(name).close()
        box.wait_for(WAITING)
    shown = (tmp_path / "console").read_text()
    assert re.search(r" ATE0Q0V1X4&C1&D2\n.* OK\n(.|\n)* RING\n(.|\n)* CONNECT 19200\n", shown), shown
    assert box.log().count("CONNECT 19200 with 19200 BPS") == 2
    assert box.last_callers() == ["ANNA", "BERT"] and box.complaints() == []


@each_driver
@pytest.mark.parametrize("flow", ["xonXoff", "rtsCts"])
def test_flow_control_halts_a_large_display_file_and_loses_nothing(make_box, driver, flow):
    box = make_box(ports=1, records=f"[comport]\nkind = {driver}\n{flow} = yes", VLM_CLOCK_SPEED=2)
    picture = box.write("SCREENS\\BIG.ANS", "".join(f"{number:078}\n" for number in range(5000))).read_bytes()
    box.write("SCRIPTS\\LOGOFF.VBB", 'VAR SHOWN : BOOL;\nWRITE("Ready?");\n%SYS.LASTKEY := WAITKEYFOR("", 600);\n'
                                     '$SHOWN := SHOWFILE("BIG", FALSE);\nEND;\n')
    anna = box.open().log_in("ANNA")
    anna.enter("LOGOFF")
    anna.expect("Ready?")
    anna.feed = anna.raw.extend  # the emulator is too slow for this much

    def hold(held):
        if flow == "rtsCts":
            box.modem.lines().cts = not held
        else:
            anna.send(XOFF if held else XON)

    hold(True)
    anna.send(" ")
    anna.settle(1)
    assert picture[:80] not in anna.raw
    hold(False)
    anna.wait_closed()
    assert picture in anna.raw


def test_the_sysop_breaks_in_for_a_chat_and_opens_a_shell_that_the_caller_never_sees(make_box):
    box = make_box(ports=1).open(start=False)
    console = box.console(port=1)
    box.wait_for(WAITING)
    anna = box.log_in("ANNA")
    console.send(function_key(4))
    anna.see("PORT #1:SYSOP")
    console.send("Hello")
    anna.see("Hello")
    console.send(ESC)
    anna.see("Main menu")

    console.send(function_key(10))
    console.see('Type "exit"')
    console.send("echo $((6 * 7))unseen; exit\r")
    console.expect("42unseen")
    assert "no such command" in anna.prompt().command("xyzzy")
    assert b"unseen" not in anna.raw and box.complaints() == []


def test_a_chat_in_the_editor_leaves_the_time_stopped_until_the_writing_ends(make_box):
    box = make_box(ports=1, records="[user-time 4]\nminutesPerCall = 4\n[user ANNA]\ntimeTable = 4", VLM_CLOCK_SPEED=10)
    console = box.open(start=False).console(port=1)
    box.wait_for(WAITING)
    anna = box.log_in("ANNA")
    anna.enter("WRITE")
    anna.answer(("An empty new line", "/local/talk" + ENTER * 2), ("Subject: ", "Long" + ENTER), ("[E]ditor", "E"),
                ("FULLSCREEN EDITOR", "Begun"))
    anna.see("Begun")
    console.send(function_key(4))
    anna.see("PORT #1:SYSOP")
    console.send("Hello")
    anna.see("Hello")
    console.send(ESC)
    anna.settle(1)
    time.sleep(30)  # five minutes on the board's clock, more than the call has
    anna.send(" and ended" + chr(26))
    anna.answer(("Send the message?", "Y"))
    anna.expect("Your time is nearly up!")
    anna.wait_closed()
    stored = b"".join(path.read_bytes() for path in box.path("AREAS").rglob("*") if path.is_file())
    assert b"Begun and ended" in stored and box.complaints() == []


def test_a_console_key_without_a_meaning_types_nothing_at_the_callers_prompts(make_box):
    box = make_box(ports=1).open(start=False)
    console = box.console(port=1)
    box.wait_for(WAITING)
    rounds = iter(range(10))

    def keys_without_a_meaning():
        """Alt-X, F7 and F8, whose scan codes read as "-", "A" and "B"; then F5 or F6 shows that they were taken."""
        minutes = ("+5", "-5")[next(rounds) % 2]
        console.send(alt("x") + function_key(7) + function_key(8) + function_key(5 if minutes == "+5" else 6))
        console.see(f"User-Time: {minutes} Min.")

    anna = box.call()
    anna.expect("Username:")
    keys_without_a_meaning()
    anna.send("anna" + ENTER)
    anna.expect("Passwort:")
    keys_without_a_meaning()
    anna.enter("secret")
    anna.prompt()

    anna.enter("WRITE")
    anna.answer(("An empty new line", "/local/talk" + ENTER + ENTER), ("Subject: ", "Shopping" + ENTER),
                ("[E]ditor", "E"), ("FULLSCREEN EDITOR", "Milk\x1a"), ("Send the message?", "Y"))
    anna.prompt().command("/LOCAL/TALK")
    anna.enter("READ 1")
    anna.answer(("[R]eply", "R"))
    anna.expect("In the [a]rea")
    keys_without_a_meaning()
    anna.send("P")
    anna.see("To: users")
    anna.see("ANNA@")
    assert "/LOCAL/TALK" not in "\n".join(anna.lines[2:-1])
    assert "Wrong password" not in box.log() and box.complaints() == []


@pytest.mark.parametrize("command", ["", "%T"])
def test_a_special_result_without_a_program_opens_no_shell(make_box, command):
    special = {"text": "CONNECT 38400", "active": "yes", "command": command}
    box = make_box(ports=1, records="[modem]\n" + "".join(f"specialResults.{k}[1] = {v}\n" for k, v in special.items()))
    console = box.open(start=False).console(port=1)
    box.wait_for(WAITING)
    box.call().wait_closed()
    assert b"to return to Velmora" not in console.raw and box.last_callers() == []
    # The special result is no failure of the modem.
    assert box.log().count("Special result") == 1 and "Async: 9941" not in box.log()


# The starter board's limits: a member has 60 minutes a call and 120 a day, a guest 20 a call.
MEMBER_LIMITS = "[user-time 1]\nminutesPerDay = 120\nminutesPerCall = 60\n[user ANNA]\nminutesToday = 100\n"
NEXT_DAY = {"VLM_CLOCK_START": "2031-03-14 12:00:00"}


def minutes_left(caller):
    found = re.search(r"Min\. left: +(-?\d+)", caller.lines[0])
    return int(found.group(1)) if found else None


@pytest.mark.parametrize("who, clock, left", [
    ("ANNA", NEXT_DAY, 60),  # her first call of the day: the call's limit binds
    ("ANNA", {}, 20),  # she has called today already, and the rest of the day binds
    ("guest", NEXT_DAY, 20),
    ("guest", {}, 20),
])
def test_the_sysop_gives_and_takes_minutes_and_a_chat_costs_none(make_box, who, clock, left):
    box = make_box(ports=1, records=MEMBER_LIMITS, VLM_CLOCK_SPEED=10, **clock).open(start=False)
    console = box.console(port=1)
    box.wait_for(WAITING)
    caller = box.log_in(who) if who == "ANNA" else box.call().log_in_as_guest()
    caller.wait(lambda: minutes_left(caller) in (left, left - 1), f"{left} minutes left")

    def after(key, wanted):
        before = minutes_left(caller)
        console.send(key)
        caller.wait(lambda: minutes_left(caller) in (before + wanted, before + wanted - 1), f"{wanted:+} minutes")

    after(function_key(5), 5)
    after(function_key(5), 5)
    after(function_key(6), -5)
    console.see("User-Time: -5 Min.")

    before = minutes_left(caller)
    console.send(function_key(4))
    caller.see("PORT #1:SYSOP")
    time.sleep(18)  # three minutes on the board's clock
    console.send(ESC)
    caller.see("Main menu")
    caller.wait(lambda: minutes_left(caller) in (before, before - 1), "the minutes of before the chat")
    assert box.complaints() == []


def test_callers_in_a_row_under_socat_each_have_the_port_to_themselves_and_leave_no_box_behind(make_box):
    """As the guide runs a port for callers who are connected already: socat takes the next call while the box of
    the last one still books it."""
    box = make_box(ports=1)
    port = free_port()
    recipe = lambda *options: listening(port, box.start(
        "socat", f"TCP-LISTEN:{port},bind=127.0.0.1,reuseaddr,fork,max-children=1",
        f"EXEC:{box.directory}/start 1" + "".join(" " + option for option in options), env={"VLM_COM1": "-"},
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def call():
        with socket.create_connection(("127.0.0.1", port)) as line:
            line.settimeout(PATIENCE)
            heard = b""
            while b"Username:" not in heard and (more := line.recv(4096)):
                heard += more
            return heard

    socat = recipe("/ONLINE")
    for _ in range(10):
        heard = call()
        assert b"Username:" in heard and not re.search(rb"AT[A-Z&]", heard)
        # The box that asks has waited for the last one to end.
        assert len(processes_of("vlm", box)) == 1
    stop(socat)
    wait_until(lambda: not processes_of("vlm", box), "the boxes to end")
    assert box.log().count("Command: C:\\BIN\\VLM.EXE /ONLINE") == 10

    # Without /ONLINE the box hangs up its only call before it speaks to a modem, and ends.
    socat = recipe()
    assert call() == b""
    wait_until(lambda: "The line's only call has ended" in box.log(), "the box to give up its line")
    wait_until(lambda: not processes_of("vlm", box), "the box to end")
    stop(socat)
