"""Callers write and read echo mail and net mail."""

import re

import pytest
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
