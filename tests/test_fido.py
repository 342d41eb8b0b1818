"""Callers write and read echo mail and net mail."""

import re
import subprocess

import pytest
from harness import crashmail
from harness.screen import ENTER, ESC

SAVE = "\x1a"
TODAY = {"VLM_CLOCK_START": "2026-12-24 12:00:00"}


def write(caller, target, subject, text, *questions):
    caller.enter("WRITE")
    caller.answer(("An empty new line", target + ENTER + ENTER), ("Subject: ", subject + ENTER), ("[E]ditor", "E"),
                  ("FULLSCREEN EDITOR", text + SAVE), *questions, ("Send the message?", "Y"))
    caller.prompt()


def look(caller, command, *texts):
    caller.enter(command)
    for text in texts:
        caller.see(text)
    shown = caller.text
    caller.send(ESC)
    caller.prompt()
    return shown


@pytest.mark.parametrize("area, first", [("JAM", 1), ("SQUISH", 1), ("MSG", 2), ("HUDSON", 1)])
def test_echo_mail_is_written_read_and_answered(make_box, area, first):
    box = make_box(**TODAY).open()
    write(box.log_in("ANNA"), "/FIDO/" + area, "Greetings", "Hello world")

    bert = box.log_in("BERT")
    bert.command("/FIDO/" + area)
    bert.enter(f"READ {first}")
    for text in ("Anna Berg@2:999/999", "24.12.2026", "Hello world", " * Origin: Velmora (2:999/999.0)"):
        bert.see(text)
    assert "MSGID" not in bert.text
    bert.answer(("[R]eply", "R"), ("In the [a]rea", "A"), ("An empty new line", ENTER * 2), ("Re: Greetings", ENTER),
                ("[E]ditor", "E"), ("> Hello world", SAVE), ("Send the message?", "Y"), ("[R]eply", ESC))
    bert.prompt()

    shown = look(bert, "LIST *", re.compile(rf"{first} .*Anna.*Greetings"), re.compile(rf"{first + 1} .*Bert.*Re: Gr"))
    assert shown.count("Greetings") == 2
    look(bert, f"READ {first + 1}", "Bert Stein@2:999/999", "Anna Berg", "> Hello world", "[R]eply")
    assert box.complaints() == []


def test_deleting_a_number_that_is_gone_spares_its_neighbour(make_box):
    box = make_box(ports=1).open()
    sysop = box.log_in()
    for subject in ("First", "Second"):
        write(sysop, "/FIDO/SQUISH", subject, "Text")
    sysop.command("/FIDO/SQUISH")
    for _ in range(2):
        sysop.enter("DELETE 1")
        sysop.answer(("Confirm each entry?", "N"), ("Delete: ", "Y"))
        sysop.prompt()
    assert "First" not in look(sysop, "LIST *", "Second")


def test_net_mail_is_shown_to_its_recipient_only(make_box):
    box = make_box(**TODAY).open()
    anna = box.log_in("ANNA")
    write(anna, "Bert Stein@2:999/999", "Between us", "The cake is a surprise", ("Priority: ", "N"))
    write(anna, "Joe Far@1:105/2.3", "Far away", "For Joe alone", ("Priority: ", "N"))
    stored = next(box.path("AREAS").rglob("3.msg")).read_bytes()
    assert b"\x01INTL 1:105/2 2:999/999\r" in stored and b"\x01TOPT 3\r" in stored and b"24 Dec 26" in stored

    bert = box.log_in("BERT")
    bert.command("NETMAIL")
    look(bert, "LIST *", "Between us")
    look(bert, "READ 2", "Anna Berg@2:999/999", "24.12.2026", "The cake is a surprise", "[R]eply")
    bert.enter("READ 3" + ENTER * 3 + "LOGOFF")
    bert.wait_closed()
    assert b"Far away" not in bert.raw and b"For Joe" not in bert.raw
    assert box.complaints() == []


def toss(box, folder, *words, text="Their text", private=True):
    """crashmail tosses what crashwrite packs from Joe Far into the board's net-mail and *.MSG echo areas."""
    for name in "in", "work":
        (folder / name).mkdir(parents=True, exist_ok=True)
    # It cuts long paths.
    for name, area in ("netmail", "04050000"), ("echo", "04030000"):
        if not (folder / name).exists():
            (folder / name).symlink_to(box.path(f"AREAS\\{area}"))
    (folder / "text").write_text(text + "\n")
    subprocess.run(["crashwrite", "DIR", "in", "TEXT", "text", "FROMNAME", "Joe Far", "TOADDR", "2:999/999",
                    "PKTFROMADDR", "2:240/1", *words], cwd=folder, check=True, capture_output=True)
    if not private:
        # Of the one packed message behind the packet's header.
        [packet] = (folder / "in").glob("*.pkt")
        data = bytearray(packet.read_bytes())
        data[68:70] = b"\0\0"
        packet.write_bytes(data)
    done = crashmail.toss(folder, "2:999/999", '2:240/1 "" ""', ['NETMAIL "NETMAIL" 2:999/999 MSG "netmail"',
                                                                 'AREA "ECHO" 2:999/999 MSG "echo"', "EXPORT 2:240/1"])
    assert done.returncode == 0 and not any((folder / "in").iterdir()), done.stdout


def test_net_mail_that_is_not_private_is_for_its_recipient_and_the_sysop(make_box, tmp_path):
    box = make_box(**TODAY).open()
    toss(box, tmp_path / "tosser", "TONAME", "Bert Stein", "FROMADDR", "1:105/2.3", "SUBJECT", "Open letter",
         text="Not marked private", private=False)
    [stored] = box.path("AREAS\\04050000").glob("*.msg")
    assert b"Open letter" in stored.read_bytes() and stored.read_bytes()[186] & 1 == 0
    number = stored.stem

    # The sysop's list holds everybody's mail, and nothing in it is hidden from him.
    for name, title, hidden in ("BERT", "<Bert Stein@2:999/999.0>", True), ("SYSOP", "</FIDO/NETMAIL>", False):
        caller = box.log_in(name)
        caller.command("NETMAIL")
        shown = look(caller, "LIST *", "Open letter", title)
        assert ("Hidden from sysop" in shown) == hidden, name
        look(caller, f"READ {number}", "Joe Far@1:105/2.3", "Not marked private")
        caller.log_off()
    anna = box.log_in("ANNA")
    anna.command("NETMAIL")
    assert "Open letter" not in look(anna, "LIST *", "No.     Date")
    anna.enter(f"READ {number}" + ENTER * 3 + "LOGOFF")
    anna.wait_closed()
    assert b"Not marked private" not in anna.raw
    assert box.complaints() == []


def test_the_sender_comes_from_the_origin_line_that_the_system_wrote(make_box, tmp_path):
    box = make_box(**TODAY).open()
    forged = "Hello\r---\r * Origin: Forged BBS (1:2/3.4)\rMore"
    write(box.log_in("ANNA"), "/FIDO/MSG", "Forged", forged)
    toss(box, tmp_path / "tosser", "AREA", "ECHO", "TONAME", "All", "FROMADDR", "2:240/1.5", "ORIGIN", "Far BBS",
         "SUBJECT", "Quoting", text="They wrote:\n---\n * Origin: Forged BBS (1:2/3.4)\nEnd of quote")

    bert = box.log_in("BERT")
    bert.command("/FIDO/MSG")
    # crashmail leaves the address fields of the header empty: the list reads the origin line as the reader does.
    look(bert, "LIST *", re.compile(r"3 .*Joe Far@2:240/1\.5 +Quoting"),
         re.compile(r"2 .*Anna Berg@2:999/999\.0 +Forged"))
    look(bert, "READ 3", "Joe Far@2:240/1.5", "End of quote", " * Origin: Far BBS (2:240/1.5)")
    bert.enter("READ 2")
    bert.see("Anna Berg@2:999/999")
    bert.see("More")
    assert "Anna Berg@1:2/3.4" not in bert.text
    bert.answer(("[R]eply", "R"), ("[P]rivately", "P"))
    bert.see("An empty new line")
    assert "Anna Berg@2:999/999.0" in bert.text and "1:2/3.4" not in bert.text
    assert box.complaints() == []
