"""The online box as a whole: calls, log-ins, events and the ends of the program."""

import contextlib
import os
import re
import signal
import struct
import subprocess
import time

import pytest
from harness.board import Board
from harness.box import (DOWN, ONLINE, WAITING, BoxCaller, begin_upload_of_two_archives, crash_the_box, port_status,
                         the_box_of)
from harness.programs import BUILD, PATIENCE, ROOT, SANITIZED, free_port, run, start, stop, wait_until
from harness.screen import DOWN as KEY_DOWN
from harness.screen import ENTER, ESC, alt, function_key

LOCAL_SYSOP = ("/NM", "/USER:sysop", "/PWD:secret")


def test_a_local_session_is_booked_and_its_password_kept_out_of_the_log_and_the_process_list(make_box):
    box = make_box()
    console = box.console(*LOCAL_SYSOP, "/gcpwd:other").prompt()
    assert box.status(box.tools_port).state == ONLINE
    shown = subprocess.run(["ps", "-o", "args=", "-p", str(console.process.pid)], capture_output=True, text=True)
    assert shown.stdout.split() == ["vlm", "/NM", "/USER:sysop", "/PWD:******", "/gcpwd:*****"]
    console.enter("logoff")
    assert console.exit_code() == 0 and console.is_restored()
    assert "SECRET" not in box.log().upper() and box.log().count("/PWD:******") == 2
    assert box.path("LASTCALL.DAT").stat().st_size == 79
    assert box.status(box.tools_port).state == DOWN
    assert box.complaints() == []


def test_each_call_is_booked_once_however_it_ends(make_box):
    box = make_box(ports=1).open()
    anna = box.call()
    anna.expect("Connect to VELMORA - Port: 1 with 38400 BPS\r\n")
    anna.log_in("anna berg", "Secret").see("Main menu")
    anna.close()
    box.wait_for(WAITING)
    assert box.last_callers() == ["ANNA"]

    bert = box.log_in("BERT")
    bert.enter("LOGIN /USER:anna /PWD:secret")
    bert.see("USER: ANNA")
    bert.log_off()
    assert "Thank you for calling" in bert.text
    box.wait_for(WAITING)
    assert box.last_callers() == ["ANNA", "BERT", "ANNA"]

    sysop = box.log_in()
    box.processes[1].terminate()
    sysop.wait_closed()
    assert box.processes[1].wait(60) == 255
    assert box.last_callers()[3:] == ["SYSOP"] and box.status(1).state == DOWN
    assert box.complaints() == []


def test_strangers_are_hung_up_on(make_box):
    box = make_box(ports=1, records="[user BERT]\nactive = no").open()
    for answers in (["ANNA", "wrong"] * 3, ["BERT", "", "X", "Y", "Z", "NOBODY"], ["Guest Account", ""] * 3, ["hangup"]):
        box.wait_for(WAITING)
        caller = box.call()
        for answer in answers:
            caller.wait(lambda: re.search(r"(Username|Passwort):$", caller.text.rstrip()), "a question")
            asked = len(re.findall(rb"Username:|Passwort:", caller.raw))
            caller.send(answer + ENTER)
            caller.wait(lambda: caller.closed or len(re.findall(rb"Username:|Passwort:", caller.raw)) > asked)
        assert caller.closed and b"Main menu" not in caller.raw
    assert box.last_callers() == []


def test_a_guest_applies_and_is_removed_later(make_box):
    box = make_box().open()
    guest = box.call().log_in_as_guest()
    assert box.status(1).name == "GUEST-1"

    thief = box.call()
    for name in ("GUEST-1", "Guest on port 1"):
        thief.expect("Username:")
        thief.send(name + ENTER)
        thief.expect("Nobody here is called")
    thief.close()

    guest.enter("apply")
    guest.expect("Name to log in with")
    # NAME.VAL keeps the sysop's names from applicants, and says so.
    guest.send("sysop2" + ENTER)
    guest.expect("This entry is not allowed here.")
    guest.send("\b" * 6 + "anna" + ENTER)
    guest.expect("That name is taken.")
    guest.send(" ")
    for question, answer in (("Name to log in with", "carla"), ("real name", "Carla Voss"), ("live", "Kiel"),
                             ("assword", "Tulip"), ("", "Tulip")):
        guest.expect(question)
        guest.enter(answer)
    guest.prompt().see("Your account is ready")
    assert "applied already" in guest.command("apply")
    guest.log_off()

    box.wait_for(WAITING)
    users = lambda: len(list(box.path("USERS").iterdir()))
    with_guest = users()
    box.log_in("carla", "tulip").see("Welcome, Carla Voss!")
    assert users() == with_guest - 1
    assert box.complaints() == []


def test_a_guest_may_not_take_a_members_name(make_box):
    box = make_box(ports=1, records="[global]\ncheckGuestName = yes").open()
    guest = box.call()
    guest.answer(("Username:", "gast\r"), ("Which language?", "A"), ("Which terminal?", "1"), ("character set?", "1"),
                 ("Your name:", "anna berg\r"), ("belongs to a member", "Carla Voss\r"), ("top row", ENTER))
    assert "The guest calls himself Carla Voss" in box.log()


def test_a_call_is_charged_to_the_account(make_box):
    box = make_box(records="[user ANNA]\ntimeTable = 2\naccountOn = yes\naccountBalance = 10\n"
                   "[user-cost 1]\nperLogin = 1.5\nperMinute[1] = 0.25", VLM_CLOCK_SPEED=60)
    assert box.run("vlm", "/NM", "/USER:anna", "/PWD:secret", "/MAXTIME:2").returncode == 0
    login, minutes = (line.split()[3:5] for line in box.read("USERS\\ANNA\\USERCOST.LOG").splitlines())
    assert login == ["-1.5000", "8.5000"]
    assert float(minutes[0]) <= -0.25 and float(minutes[1]) == 8.5 + float(minutes[0])


def test_only_the_sysop_may_be_online_twice(make_box):
    box = make_box(ports=3).open()
    box.log_in("ANNA")
    box.log_in()
    second = box.call()
    second.expect("Username:")
    second.send("anna" + ENTER)
    assert b"Passwort:" not in second.expect("You are online on another port already.")
    second.log_in()


def test_the_allow_list_holds_for_guests_too(make_box):
    box = make_box(ports=1, records="[port]\nuseAllowList = yes")
    box.write("PORTUSER.01", "-BERT\n+BERT\n+ANNA\n")
    box.open()
    for keys in ("bert\rsecret\r", "guest\r"):
        caller = box.call()
        caller.expect("Username:")
        caller.send(keys)
        caller.see("reserved for other callers")
        caller.wait_closed()
        box.wait_for(WAITING)
    box.log_in("ANNA")


@pytest.mark.parametrize("records, notice", [
    ("[mailer]\nminSpeed = 38401", "too slow"),
    ("[mailer]\nminSpeed = 38400\nacceptCallers = no", "takes no calls"),
])
def test_a_caller_who_is_turned_away_frees_the_line(make_box, records, notice):
    box = make_box(ports=1, records=records).open()
    caller = box.call()
    caller.expect(notice)
    caller.wait_closed()
    box.call().expect(notice)


@pytest.mark.parametrize("records, notice", [
    ("[user ANNA]\napplicant = yes\n[global]\nadmitApplicants = no", "waiting for the sysop"),
    ("[user ANNA]\nminutesToday = 10\n[user-time 1]\nminutesPerDay = 10", "time for today is used up"),
])
def test_a_user_who_may_not_come_in_is_told_why(make_box, records, notice):
    console = make_box(records=records).console("/NM", "/USER:anna", "/PWD:secret", env={"VLM_CLOCK_SPEED": 1})
    console.see(notice)
    console.wait(lambda: console.closed or notice not in console.text)
    assert b"Main menu" not in console.raw


def test_offered_minutes_end_the_call_of_a_user_without_a_limit(make_box):
    box = make_box(records="[user ANNA]\ntimeTable = 2", VLM_CLOCK_SPEED=60)
    assert box.run("vlm", "/NM", "/USER:anna berg", "/PWD:secret", "/MAXTIME:1").returncode == 0
    assert "limited to the time offered" in box.log() and box.last_callers() == ["ANNA"]


def test_a_box_that_runs_as_a_door_takes_the_caller_from_its_drop_file(make_box):
    box = make_box(ports=1)
    lines = {9: "Anna Berg", 28: 30, 29: -1}
    box.write("PORT02\\TEMP\\VLMINFO1.DEF", "".join(f"{lines.get(number, 0)}\n" for number in range(1, 30)))
    box.console("/VLMINFO", "/PWD:secret").prompt().see(re.compile(r"Min. left: +(30|2\d) (.|\n)*USER: ANNA"))


def test_a_call_outside_the_hours_is_not_answered(make_box):
    box = make_box(ports=1, records="[mailer]\ncallEnd[7] = 11:59:59").open(start=False)
    console = box.console(port=1, env={"VLM_CLOCK_START": "1994-12-24 12:00:00"})
    box.wait_for(WAITING)
    caller = box.call()
    console.see("outside the hours")
    assert not box.modem.lines().dcd and b"Connect" not in caller.raw


def test_a_silent_caller_is_warned_and_dropped(make_box):
    box = make_box(ports=1, records="[global]\nremoteTimeout = 32", VLM_CLOCK_SPEED=10).open()
    anna = box.log_in("ANNA")
    anna.expect("Still there?")
    anna.wait_closed()
    wait_until(lambda: box.last_callers() == ["ANNA"])


def test_a_netcall_ends_the_box_and_keeps_the_line(make_box):
    box = make_box(ports=1).open()
    caller = box.call()
    caller.expect("Username:")
    drops = box.modem.lines().dtr_drops
    caller.send("janus2" + ENTER)
    assert box.processes[1].wait(60) == 2
    lines = box.modem.lines()
    assert lines.dcd and lines.dtr and lines.dtr_drops == drops


def test_a_local_session_is_resumed_after_a_run_time_error(make_box):
    box = make_box()
    console = box.console("/NM", "/USER:anna", "/PWD:secret").prompt()
    console.enter("/local/talk")
    console.see("Talk about anything")
    console.process.send_signal(signal.SIGSEGV)
    assert console.exit_code() == 10

    resumed = box.console("/NM", "/EXECDATA").prompt()
    assert "USER: ANNA" in resumed.text and "Talk about anything" in resumed.text
    resumed.enter("logoff")
    assert resumed.exit_code() == 0 and box.last_callers() == ["ANNA"]
    assert box.console("/NM", "/EXECDATA").exit_code() == 0
    assert box.last_callers() == ["ANNA"]


def test_a_session_that_broke_during_the_log_in_is_resumed_there(make_box):
    box = make_box()
    console = box.console("/NM", "/ONLINE")
    console.see("Username:")
    console.process.send_signal(signal.SIGSEGV)
    assert console.exit_code() == 10
    box.console("/NM", "/EXECDATA").see("Username:")


def ctrl(letter):
    return chr(ord(letter) - 64)


def start_message(caller, subject, target="/local/talk" + ENTER):
    """In an area, that area is the recipient already."""
    caller.enter("WRITE")
    caller.answer(("An empty new line", target + ENTER), ("Subject: ", subject + ENTER), ("[E]ditor", "E"))


def in_the_editor(caller):
    start_message(caller, "Second", target=ENTER)
    caller.answer(("FULLSCREEN EDITOR", "Half a thought"))
    caller.see("Half a thought")


def in_a_list(caller):
    caller.enter("LIST *")
    caller.see(re.compile(r"1 .*ANNA.*Kept"))


@pytest.mark.parametrize("where", [lambda caller: None, in_the_editor, in_a_list], ids=["menu", "editor", "list"])
def test_a_crash_keeps_the_caller_who_goes_on_from_his_session(make_box, where):
    box = make_box(ports=1).open(script=[1])
    script = box.processes[1]
    anna = box.log_in("ANNA")
    start_message(anna, "Kept")
    anna.answer(("FULLSCREEN EDITOR", "Written before" + ctrl("Z")), ("Send the message?", "Y"))
    anna.prompt()
    anna.command("/LOCAL/TALK")
    where(anna)
    drops = box.modem.lines().dtr_drops

    crash_the_box(script)
    anna.see("Sorry, the board stumbled. Your session goes on.")
    anna.prompt()
    assert box.modem.lines().dtr_drops == drops and "Talk about anything" in anna.text
    anna.enter("READ 1")
    anna.see("Written before")
    anna.send(ESC)
    anna.prompt()
    anna.log_off()
    wait_until(lambda: box.last_callers() == ["ANNA"])
    [speed] = struct.unpack_from("<51xi", box.path("LASTCALL.DAT").read_bytes())
    assert speed > 0 and box.log().count("### RUNTIME-ERROR") == 1
    box.wait_for(WAITING)
    box.log_in("BERT")


@pytest.mark.parametrize("where", ["script", "booked"])
def test_a_crash_in_the_log_off_ends_the_call_and_books_it_once(make_box, where):
    box = make_box(ports=1, VLM_CLOCK_SPEED=1)
    usual = box.read("SCRIPTS\\LOGOFF.VBB")
    if where == "script":
        box.write("SCRIPTS\\LOGOFF.VBB", 'VAR RESULT : STRING;\nWRITE("Leaving now");\n$RESULT := WAITKEYFOR("", 60);\n')
    script = box.open(script=[1]).processes[1]
    anna = box.log_in("ANNA")
    anna.enter("LOGOFF")
    if where == "script":
        anna.expect("Leaving now")
    else:
        # The pause before the hang-up.
        wait_until(lambda: box.last_callers() == ["ANNA"])
    crash_the_box(script)
    anna.wait_closed()
    wait_until(lambda: box.log().count("### RUNTIME-ERROR") == 1)
    box.wait_for(WAITING)
    assert box.last_callers() == ["ANNA"] and "Sorry, the board stumbled" not in anna.text
    assert len(re.findall(r"ANNA.*\[Logoff\]", box.log())) == 1
    box.write("SCRIPTS\\LOGOFF.VBB", usual)
    box.log_in("BERT").log_off()
    assert box.last_callers() == ["ANNA", "BERT"]


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's allocator reports the broken heap itself")
def test_a_crash_inside_the_allocator_ends_the_box_all_the_same_and_the_next_one_takes_the_call_over(make_box):
    box = make_box(ports=1, records=FOUR_MINUTES, **one_clock()).open(start=False)
    # In the storing of a message, the heap breaks: the report, and all else that allocates, then waits for ever.
    script = box.start_script(env={"VLM_FAULT": "heap:1@ENTRY"})
    anna = box.log_in("ANNA")
    start_message(anna, "Lost")
    anna.answer(("FULLSCREEN EDITOR", "Half a thought" + ctrl("Z")), ("Send the message?", "Y"))
    crashed = the_box_of(script)
    wait_until(lambda: not os.path.exists(f"/proc/{crashed}"), "the end of the broken box")
    anna.expect("Sorry, the board stumbled. Your session goes on.")
    anna.prompt()
    assert 0 < int(MINUTES_LEFT.search(anna.text)[1]) <= 4
    anna.log_off()
    wait_until(lambda: box.last_callers() == ["ANNA"])
    box.wait_for(WAITING)
    box.log_in("BERT")


def one_clock():
    """Every box that the start script runs takes the board's time up where the last one left it, as a host's does."""
    return {"VLM_CLOCK_SPEED": 6, "VLM_CLOCK_ORIGIN": time.time()}


FOUR_MINUTES = "[user-time 4]\nminutesPerCall = 4\n[user ANNA]\ntimeTable = 4"
MINUTES_LEFT = re.compile(r"Min. left: +(\d+) ")


def test_a_call_that_crashes_twice_goes_on_and_ends_with_its_limit(make_box):
    box = make_box(ports=1, records=FOUR_MINUTES, **one_clock())
    script = box.open(script=[1]).processes[1]
    anna = box.log_in("ANNA")
    anna.command("/LOCAL/TALK")
    in_the_editor(anna)

    for _ in range(2):
        crash_the_box(script)
        anna.expect("Sorry, the board stumbled. Your session goes on.")
        anna.prompt()
        assert int(MINUTES_LEFT.search(anna.text)[1]) <= 4
    anna.wait_closed(timeout=120)

    wait_until(lambda: box.last_callers() == ["ANNA"])
    logoff, login = struct.unpack_from("<41xii", box.path("LASTCALL.DAT").read_bytes())
    assert 4 * 60 <= logoff - login < 5 * 60
    assert box.log().count("### RUNTIME-ERROR") == 2
    box.wait_for(WAITING)


# The port's temporary directory, which holds the saved session, may be moved in setup.
@pytest.mark.parametrize("last, temp", [(signal.SIGSEGV, None), (signal.SIGKILL, None),
                                        (signal.SIGSEGV, "C:\\BOX\\ELSEWHERE\\")],
                         ids=["crash", "kill", "crash, temporary directory moved"])
def test_a_call_that_breaks_at_every_resume_is_told_to_call_again_and_hung_up(make_box, last, temp):
    box = make_box(ports=1, records=f"[port 1]\ntempDir = {temp}\n" if temp else "")
    if temp:  # the start script's TEMP for the programs stays
        box.path("C:\\BOX\\PORT01\\TEMP").mkdir()
    box.open(start=False)
    script = box.start_script(stderr=subprocess.PIPE)
    anna = box.log_in("ANNA")
    for _ in range(2):
        crash_the_box(script)
        anna.expect("Sorry, the board stumbled. Your session goes on.")
        anna.prompt()
    os.kill(the_box_of(script), last)
    anna.expect("Please call again in a few minutes.")
    anna.wait_closed()
    assert script.wait(60) == 10 and b"fails at every start" in script.stderr.read()
    assert box.log().count("### RUNTIME-ERROR") == 2 + (last == signal.SIGSEGV) and not box.modem.lines().dtr
    assert box.status(1).state == DOWN


def test_a_box_that_took_a_call_over_and_is_told_to_stop_stops_the_port(make_box):
    box = make_box(ports=1).open(script=[1])
    script = box.processes[1]
    anna = box.log_in("ANNA")
    crash_the_box(script)
    anna.expect("Sorry, the board stumbled. Your session goes on.")
    anna.prompt()
    os.kill(the_box_of(script), signal.SIGTERM)
    anna.wait_closed()
    assert script.wait(60) == 255 and box.last_callers() == ["ANNA"]
    assert box.status(1).state == DOWN


def test_an_upload_cut_by_a_crash_gives_its_time_back_as_a_whole_one_does(make_box, tmp_path):
    records = "[global]\nrefundUploadTime = yes\n" + FOUR_MINUTES.replace("= 4\n", "= 30\n", 1)
    box = make_box(ports=1, records=records, **one_clock())
    script, anna, area = begin_upload_of_two_archives(box, tmp_path)
    before = int(MINUTES_LEFT.search(area)[1])
    sender = start("sz", "A.ZIP", "B.ZIP", cwd=tmp_path, stdin=anna.fd, stdout=anna.fd, stderr=subprocess.DEVNULL)
    try:
        # The first file is whole once the second one begins; three of the board's minutes go by in the transfer.
        wait_until(lambda: list(box.directory.rglob("B.ZIP")), "the second file")
        sender.send_signal(signal.SIGSTOP)
        time.sleep(30)
        crash_the_box(script)
        anna.expect("Sorry, the board stumbled. Your session goes on.")
    finally:
        stop(sender)
    anna.prompt()
    assert int(MINUTES_LEFT.search(anna.text)[1]) >= before - 1


def test_the_upload_screens_show_the_minutes_that_the_caller_has(make_box, tmp_path):
    box = make_box(ports=1, records=FOUR_MINUTES.replace("= 4\n", "= 30\n", 1))
    _, anna, _ = begin_upload_of_two_archives(box, tmp_path)
    assert anna.lend("sz", "A.ZIP", cwd=tmp_path) == 0
    # The time stands still while the files come, and the screens show what is left of it.
    for shown, key in (("Files:          1", ""), ("<any key>", " "), ("Please describe the file", None)):
        anna.expect(shown)
        assert int(MINUTES_LEFT.search(anna.text)[1]) <= 30, anna.text
        if key is not None:
            anna.send(key)


@pytest.mark.parametrize("where", ["transfer", "description"])
def test_an_upload_cut_by_a_crash_ends_its_sender_and_keeps_the_file_that_came_whole(make_box, tmp_path, where):
    box = make_box(ports=1)
    script, anna, _ = begin_upload_of_two_archives(box, tmp_path)
    if where == "transfer":
        sender = start("sz", "A.ZIP", "B.ZIP", cwd=tmp_path, stdin=anna.fd, stdout=anna.fd, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: list(box.directory.rglob("B.ZIP")), "the second file")
            # Held while the box breaks, so that it is still sending when the next box takes the call over.
            sender.send_signal(signal.SIGSTOP)
            crash_the_box(script)
            wait_until(lambda: box.log().count("### RUNTIME-ERROR") == 1)
            sender.send_signal(signal.SIGCONT)
            assert sender.wait(30) != 0
        finally:
            stop(sender)
        anna.escape()
    else:
        assert anna.lend("sz", "A.ZIP", cwd=tmp_path) == 0
        anna.answer(("Files:          1", ""), ("<any key>", " "))
        anna.expect("Please describe the file")
        crash_the_box(script)
        # Waited for, not pressed through: an Esc that reaches the resumed prompt is a command of the caller's own.
        anna.expect("Sorry, the board stumbled. Your session goes on.")
        anna.prompt()
    assert "USER: ANNA" in anna.text
    after = box.log().split("### RUNTIME-ERROR", 1)[1]
    assert [line for line in after.splitlines() if re.search(r"Command: (?!C:.*VLM.EXE|REM)", line)] == []
    [kept] = re.findall(r"A\.ZIP of ANNA for /FILES/UPLOAD, 30\d+ bytes, .* kept as (\S+) \[Upload\]", after)
    assert kept == "C:\\BOX\\LOG\\UPLOADS\\A.ZIP"
    assert box.path(kept).read_bytes() == (tmp_path / "A.ZIP").read_bytes()
    assert not list(box.directory.rglob("B.ZIP")) and not list(box.path("PORT01\\UPLOAD").iterdir())
    anna.log_off()
    wait_until(lambda: box.last_callers() == ["ANNA"])


def senders(box):
    """The sz processes that send files of this board."""
    found = []
    for entry in os.scandir("/proc"):
        with contextlib.suppress(OSError):
            words = open(f"/proc/{entry.name}/cmdline", "rb").read().split(b"\0")
            if os.path.basename(words[0]) == b"sz" and str(box.directory).encode() in b" ".join(words):
                found.append(int(entry.name))
    return found


def start_download_then_stall(make_box, tmp_path):
    """ANNA downloads a small file and a large one with real sz and rz, under the start script; once the first is whole
    her receiver stands still, which keeps the second from ending. Gives the box, the script, ANNA, her receiver and
    its directory."""
    box = make_box(ports=1)
    script, anna, _ = begin_upload_of_two_archives(box, tmp_path)
    (tmp_path / "files.bbs").write_text("A.ZIP The small one\nB.ZIP The big one\n")
    assert anna.lend("sz", "A.ZIP", "B.ZIP", "files.bbs", cwd=tmp_path) == 0
    anna.answer(("Files:          3", ""), ("<any key>", " "), ("FILES.BBS describes your files", " "))
    anna.prompt()
    anna.command("MARK *")
    anna.enter("DOWNLOAD #")
    anna.answer(("Which transfer protocol?", "Z"))
    anna.expect("**\x18B00")

    (received := tmp_path / "received").mkdir()
    receiver = start("rz", "--keep-uppercase", cwd=received, stdin=anna.fd, stdout=anna.fd, stderr=subprocess.DEVNULL)
    wait_until(lambda: (received / "B.ZIP").exists(), "the second file")
    receiver.send_signal(signal.SIGSTOP)
    assert senders(box)
    return box, script, anna, receiver, received


def test_a_download_cut_by_a_crash_is_booked_for_what_arrived_and_its_sender_ends_first(make_box, tmp_path):
    box, script, anna, receiver, received = start_download_then_stall(make_box, tmp_path)
    try:
        crashed = the_box_of(script)
        crash_the_box(script)
        wait_until(lambda: box.log().count("### RUNTIME-ERROR") == 1 and not os.path.exists(f"/proc/{crashed}"))
        assert senders(box) == []
    finally:
        stop(receiver)
    anna.escape()
    assert re.findall(r"(\w\.ZIP).*\[Download\]", box.log()) == ["A.ZIP"]
    assert (received / "A.ZIP").read_bytes() == (tmp_path / "A.ZIP").read_bytes()
    # Booked by the box that took the session over, after the crashed one had ended.
    resumed = box.log().split("Command: C:\\BIN\\VLM.EXE /EXECDATA", 1)[1]
    assert re.findall(r"(\w\.ZIP).*\[Download\]", resumed) == ["A.ZIP"]
    anna.log_off()
    wait_until(lambda: box.last_callers() == ["ANNA"])


def test_a_download_cut_by_a_crash_ends_the_callers_receiver_when_the_sender_could_not(make_box, tmp_path):
    box, script, anna, receiver, _ = start_download_then_stall(make_box, tmp_path)
    try:
        # A sender that stands still ends without a word to the receiver: only the next box can cancel.
        for sender in senders(box):
            os.kill(sender, signal.SIGSTOP)
        receiver.send_signal(signal.SIGCONT)
        crash_the_box(script)
        assert receiver.wait(PATIENCE) != 0
    finally:
        stop(receiver)
    anna.escape()
    after = box.log().split("### RUNTIME-ERROR", 1)[1]
    assert [line for line in after.splitlines() if re.search(r"Command: (?!C:.*VLM.EXE|REM)", line)] == []
    assert "USER: ANNA" in anna.text


def test_a_box_killed_in_a_download_leaves_no_sender_on_the_line_of_the_next(make_box, tmp_path):
    box, script, anna, receiver, _ = start_download_then_stall(make_box, tmp_path)
    try:
        killed = the_box_of(script)
        os.kill(killed, signal.SIGKILL)
        wait_until(lambda: not os.path.exists(f"/proc/{killed}") and senders(box) == [], "the sender's end")
        box.wait_for(WAITING)
    finally:
        stop(receiver)


def test_a_box_killed_in_a_guest_call_comes_back_by_itself_while_the_other_ports_wait(make_box):
    box = make_box(ports=3).open(script=[1])
    script = box.processes[1]
    first = box.call().log_in_as_guest()
    assert box.status(1).name == "GUEST-1"

    os.kill(the_box_of(script), signal.SIGKILL)
    box.wait_for(WAITING, 1)
    # The box that comes back hangs up before it speaks to its modem.
    first.wait_closed()
    assert not re.search(rb"AT[A-Z&]", first.raw.split(b"Main menu")[-1])
    guest = box.call().log_in_as_guest()
    assert box.status(1).name == "GUEST-1"
    guest.log_off()
    assert script.poll() is None and all(box.processes[port].poll() is None for port in (2, 3))
    assert "could not be made" not in box.log() and "Fatal" not in box.log()


def event(name, start_time, command, kind="Dos"):
    return f"[event {name}]\nstart = {start_time}\nkind = {kind}\ncommand = {command}\nport = 1\nactive = yes\ndays = XXXXXXX\n"


def test_an_event_ends_the_box_once_a_day(make_box):
    box = make_box(ports=1, records=event("POLL", "03:00", "%E7", kind="Mail") + event("NIGHT", "04:00", "%E5"))
    box.open(start=False)
    at = lambda time: {"VLM_CLOCK_START": time}
    assert box.run("vlm", port=1, env=at("1994-12-24 03:59:57")).returncode == 5

    console = box.console(port=1, env=at("1994-12-24 04:10:00"))
    console.see("!REORG!")
    console.see(re.compile(r"POLL +03:00:00 done(.|\n)*NIGHT +04:00:00 done"))
    console.send(alt("x"))
    assert console.exit_code() == 0

    assert box.run("vlm", port=1, env=at("1994-12-25 04:00:00")).returncode == 5
    assert box.log().count("Event: NIGHT") == 2

    set_back = box.console(port=1, env=at("1994-12-20 04:10:00"))
    set_back.see("!REORG!")
    set_back.send(alt("x"))
    assert set_back.exit_code() == 0
    assert box.run("vlm", port=1, env=at("1994-12-21 04:00:00")).returncode == 5


def test_an_event_runs_a_program_of_the_board_and_names_one_it_does_not_find(make_box):
    host_command, script = "touch /tmp/ran.txt", "C:\\BOX\\BATCH\\NIGHT.BAT"
    records = event("HOST", "04:00", host_command) + event("NIGHT", "04:01", f"{script} C:\\BOX\\RAN.TXT")
    box = make_box(ports=1, records=records + event("END", "04:02", "%E5"))
    # As the docs show: a script on the board calls the host's program.
    box.write(script, '#!/bin/sh\nexec touch "$@"\n')
    box.open(start=False)
    assert box.run("vlm", port=1, env={"VLM_CLOCK_START": "1994-12-24 04:05:00"}).returncode == 5
    assert box.path("RAN.TXT").exists()
    assert "ComSpec: touch ExecStr: /tmp/ran.txt - not found: name a program on a drive of the board" in box.log()
    assert f"Dos_SwapExec: OK, ComSpec: {script}" in box.log()


def test_a_mailer_that_an_event_runs_leaves_the_waiting_port_as_it_was_however_it_ends(make_box):
    """The mailer runs in the box's turn: one that fails and one that breaks in a call leave the port waiting."""
    mailer = "C:\\BOX\\BATCH\\MAILER.BAT /CALLER /SYSTEM:"
    records = ("[extcall 1]\ncommand = C:\\BOX\\BATCH\\BREAK.BAT\n[system FAR]\nnetName = FAR\nformat = Janus\n"
               "externalCall = 1\n" + event("FAIL", "04:00", mailer + "NOBODY") + event("BREAK", "04:01", mailer + "FAR"))
    box = make_box(ports=1, records=records)
    box.write("C:\\BOX\\BATCH\\MAILER.BAT", '#!/bin/sh\nexec vlmcall "$@"\n')
    box.write("C:\\BOX\\BATCH\\BREAK.BAT", '#!/bin/sh\nkill -SEGV $PPID\nsleep 10\n')
    console = box.open(start=False).console(port=1, env={"VLM_CLOCK_START": "1994-12-24 03:59:58"})
    console.see(re.compile(r"BREAK +04:01:00 done"))
    wait_until(lambda: port_status(box, 1) == ("Wait", "", WAITING), "the port to wait")
    assert "RUNTIME-ERROR" in box.errors()
    console.send(alt("x"))
    assert console.exit_code() == 0


def test_the_sysop_works_the_waiting_console(make_box):
    box = make_box(ports=1, records=event("FIRST", "22:00", "A.BAT") + event("SECOND", "23:00", "B.BAT"))
    console = box.open(start=False).console(port=1, env={"VLM_CLOCK_START": "1994-12-24 12:00:00"})
    console.see(re.compile(r"Next event +FIRST"))
    for keys, shown in ((function_key(1), "look after the events"), (" " + alt("e") + "d", "22:00:00 done"),
                        (KEY_DOWN + "v", "B.BAT"), (" k", "!REORG!"), ("k", "Username:")):
        console.send(keys)
        console.see(shown)
    console.send("sysop\rsecret\r")
    console.prompt().enter("g")
    console.see(re.compile(r"Calls in all +1 (.|\n)*Last caller +SYSOP"))
    assert "SECOND" not in console.text

    box.wait_for(WAITING)
    box.log_in("ANNA")
    console.see("Welcome, Anna Berg!")


@contextlib.contextmanager
def paused(process):
    process.send_signal(signal.SIGSTOP)
    try:
        yield
    finally:
        process.send_signal(signal.SIGCONT)


def test_the_sysop_decides_about_a_call(make_box):
    box = make_box(ports=1).open(start=False)
    console = box.console(port=1)
    for key, logged in (("\x02", "The caller is refused"), ("\x01", "abandons the call")):
        console.see("F1 Help")
        with paused(console.process):
            rings = box.modem.lines().rings
            caller = box.call()
            wait_until(lambda: box.modem.lines().rings > rings)
            # The waiting loop may take one before it sees the ring.
            console.send(key * 2)
        console.wait(lambda: logged in box.log())
        if key == "\x02":
            caller.expect("takes no calls")
            caller.wait_closed()
    assert "Log-in begins" not in box.log()


def test_the_waiting_box_looks_after_its_modem(make_box):
    box = make_box(ports=1, records="[mailer]\nmodemInitMinutes = 1", VLM_CLOCK_SPEED=30).open(start=False)
    console = box.console(port=1)
    console.see("F1 Help")
    console.wait(lambda: console.text.count("Initialising") > 1, "the modem's next initialisation")
    console.send("A")
    console.wait(lambda: "No connection within a minute" in box.log())
    console.see("F1 Help")
    console.send(alt("j"))
    console.answer(('"exit"', "echo $((6 * 7))x; exit\r"), ("42x", ""))
    console.expect("F1 Help")
    console.send("~")
    assert console.exit_code() == 0 and box.status(1).state == DOWN


def test_a_box_that_is_confined_to_its_console_ignores_its_options(make_box):
    box = make_box(records="[global]\nlocalConsoleOnly = yes\nconsolePassword = OPEN\n[port]\nconsoleException = yes")
    console = box.console(*LOCAL_SYSOP, "/GCPWD:wrong")
    console.see("K Log in")
    console.send("k")
    console.see("Username:")
    console.send("logoff\r")
    console.see("K Log in")
    console.send(alt("x"))
    assert console.exit_code() == 0
    box.console(*LOCAL_SYSOP, "/GCPWD:open").prompt()
    assert "OPEN" not in box.log()


BUSY = "[command BUSY]\nkind = Script\naction = %S:BUSY.VBB\nactive = yes\nminLength = 4\nuserLevel = 99\n"
LOOP = "VAR I : INTEGER;\nREPEAT $I := $I + 1; UNTIL FALSE;\n"


# A run without the carrier check goes on after a hang-up, as it may have to book what the caller did; SIGTERM ends it
# all the same, and the box books the call that it kept from its log-off.
@pytest.mark.parametrize(
    "end, script",
    [("hang-up", LOOP), ("SIGTERM", LOOP), ("SIGTERM", 'VAR OK : BOOL;\n$OK := RUNSCRIPT("LOOP.VBB", FALSE);\n')],
    ids=["hang-up", "SIGTERM", "SIGTERM-unchecked"],
)
def test_a_script_that_only_calculates_ends_with_the_call(make_box, end, script):
    box = make_box(ports=1, records=BUSY).open()
    box.write("SCRIPTS\\BUSY.VBB", script)
    box.write("SCRIPTS\\LOOP.VBB", LOOP)
    anna = box.log_in("ANNA")
    anna.enter("BUSY")
    wait_until(lambda: "Command: BUSY" in box.log())
    time.sleep(1)
    ended = time.monotonic()
    if end == "hang-up":
        anna.close()
        box.wait_for(WAITING)
    else:
        box.processes[1].terminate()
        assert box.processes[1].wait(60) == 255
    assert time.monotonic() - ended < 5 and box.last_callers() == ["ANNA"]
    if end == "hang-up":
        box.call().expect("Username:")


def test_the_door_gets_its_drop_file_and_the_line(make_box):
    anna = make_box(ports=1).open().log_in("ANNA")
    anna.enter("doors")
    anna.see("Higher or lower, a guessing game")
    anna.enter("1")
    anna.expect("Hello, Anna Berg!")
    anna.expect("Guess 1:")
    anna.enter("0")
    anna.expect("Higher.")
    anna.expect("Guess 2:")
    anna.send("q")
    anna.prompt().see("Main menu")


def test_a_script_error_names_its_place(make_box):
    box = make_box(ports=1, records="[command OOPS]\nkind = Script\naction = %S:OOPS.VBB\nactive = yes\nminLength = 4")
    box.write("SCRIPTS\\OOPS.VBB", "VAR RESULT : BOOL;\nWRITENUMBER(1 / 0);\n")
    box.open().log_in().command("oops")
    assert [bool(re.search(r"File:\S+OOPS.VBB ,Line:2 ,Pos:\d+ ", line)) for line in box.complaints()] == [True]


def test_the_example_of_the_script_guide_greets_the_caller(make_box):
    example = re.search(r"```\n(.*?)```", (ROOT / "docs/script-language.md").read_text(), re.S)[1]
    greet = "[command GREET]\nkind = Script\naction = %S:GREET.VBB\nactive = yes\nminLength = 5\nuserLevel = 99\n"
    box = make_box(ports=1, records=greet)
    box.write("SCRIPTS\\GREET.VBB", example)
    anna = box.open().log_in("ANNA")
    anna.enter("GREET")
    anna.expect("<any key>")
    assert anna.lines[:3] == [f"Hello ANNA, for time number {number}" for number in (1, 2, 3)]
    anna.send(" ")
    anna.prompt().see("Main menu")
    assert box.complaints() == []


def test_run_makes_a_board_takes_telnet_calls_and_stops_cleanly(tmp_path):
    port = free_port()
    env = {"VLM_BUILD": BUILD, "VLM_BOARD": tmp_path / "board", "VLM_SYSOP_PASSWORD": "secret", "VLM_CLOCK_SPEED": 5}
    process = start(ROOT / "run", "--listen", port, "--ports", 2, env=env, stdout=subprocess.PIPE, text=True,
                    preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        assert any(f"telnet localhost {port}" in line for line in process.stdout)
        with BoxCaller(port) as caller:
            caller.log_in()
            process.send_signal(signal.SIGINT)
            caller.wait_closed()
        assert process.wait(60) == 0
    finally:
        stop(process)
    assert (tmp_path / "board/BOX/LASTCALL.DAT").stat().st_size == 79
    status = (tmp_path / "board/BOX/PORTS/PORTSTAT.DAT").read_bytes()
    assert [status[91], status[145 + 91]] == [DOWN, DOWN]


def test_run_tells_of_a_port_whose_start_ends_and_the_other_ports_take_the_calls(tmp_path):
    board = Board(tmp_path / "board", ports=2)
    # As a crash leaves it: the port refuses to start.
    board.path("PORTDATA.01").write_bytes(bytes(board.path("PORTDATA.01").stat().st_size))
    port = free_port()
    env = {"VLM_BUILD": BUILD, "VLM_BOARD": board.directory, "VLM_CLOCK_SPEED": 5}
    shown = tmp_path / "shown.txt"
    with shown.open("w") as output:
        process = start(ROOT / "run", "--listen", port, env=env, stdout=output,
                        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        told = f"\nPort 1 is down: its start ended with exit code 1. In a terminal of its own, {board.directory}/start 1"
        wait_until(lambda: told in shown.read_text(), "the word that port 1 is down")
        wait_until(lambda: port_status(board, 2).state == WAITING, "port 2 to wait")
        with BoxCaller(port) as caller:
            caller.log_in()
        process.send_signal(signal.SIGINT)
        assert process.wait(60) == 0
    finally:
        stop(process)
    refusal = run(board.directory / "start", 1).text
    assert refusal.startswith("C:\\BOX\\PORTDATA.01 holds only zero bytes"), refusal


def children(pid):
    """None once the process has ended."""
    with contextlib.suppress(FileNotFoundError), open(f"/proc/{pid}/task/{pid}/children") as listed:
        return [int(child) for child in listed.read().split()]


def test_a_second_run_is_refused_and_leaves_the_running_board_alone(tmp_path):
    port = free_port()
    env = {"VLM_BUILD": BUILD, "VLM_BOARD": tmp_path / "board", "VLM_SYSOP_PASSWORD": "secret", "VLM_CLOCK_SPEED": 5}
    board = start(ROOT / "run", "--listen", port, "--ports", 2, env=env, stdout=subprocess.PIPE, text=True)
    try:
        assert any(f"telnet localhost {port}" in line for line in board.stdout)
        for options, board_env, said in [
            (["--listen", free_port()], env, "takes calls already"),
            (["--listen", port, "--ports", 2], env, "takes calls already"),
            (["--listen", port], {**env, "VLM_BOARD": tmp_path / "other"}, "The modem did not start."),
        ]:
            refused = run(ROOT / "run", *options, env=board_env)
            assert (refused.returncode, said in refused.text) == (2, True), refused.text

        # The box of the last port starts again on the same line.
        [start_2] = [pid for pid in children(board.pid) if open(f"/proc/{pid}/cmdline").read().endswith("start\0" "2\0")]
        [killed] = children(start_2)
        os.kill(killed, signal.SIGKILL)
        wait_until(lambda: children(start_2) not in (None, [], [killed]), "the box to start again")
        with BoxCaller(port) as first, BoxCaller(port) as second:
            for caller in first, second:
                caller.log_in()
    finally:
        stop(board)


def test_a_second_program_on_a_busy_port_waits_for_it_or_ends_and_touches_none_of_its_files(make_box):
    box = make_box(ports=1, records=event("INDEX", "03:00", "C:\\BOX\\INDEX.BAT"))
    # What the box runs on its own port works in the box's turn.
    box.write("INDEX.BAT", f'#!/bin/sh\nvlmutil /FILESEARCH:! >/dev/null; echo $? > "{box.path("RAN.TXT")}"\n')
    box.open(start=False)
    box.processes[1] = box.start("vlm", port=1, stdout=subprocess.DEVNULL, env={"VLM_CLOCK_START": "1994-12-24 02:59:58"})
    wait_until(lambda: box.path("RAN.TXT").exists() and box.path("RAN.TXT").read_text() == "0\n", "the event")
    box.wait_for(WAITING)

    transfer_log = box.path("C:\\BOX\\PORT01\\DSZ.LOG")
    transfer_log.write_text("the box's\n")
    refused = box.run("vlmutil", "/FILESEARCH:!", port=1, env={"VLM_CLOCK_SPEED": 120})
    assert refused.returncode == 1 and refused.text.splitlines()[-2:] == [
        "Waiting up to a minute for another program to let go of port 1",
        "This program ends, as another program still works port 1"]
    assert transfer_log.read_text() == "the box's\n" and box.status(1).state == WAITING

    waiting = box.start("vlmutil", "/FILESEARCH:!", port=1, env={"VLM_CLOCK_SPEED": 1}, stdout=subprocess.PIPE)
    shown = bytearray()
    wait_until(lambda: shown.extend(waiting.stdout.read1()) or b"let go of port 1" in shown, "the second one to wait")
    box.processes[1].terminate()
    assert box.processes[1].wait(PATIENCE) == 255 and waiting.wait(PATIENCE) == 0
    assert transfer_log.read_text() == ""
