"""Callers write, answer and forward messages, and change their settings."""

import re
import struct

import pytest
from harness.box import WAITING
from harness.screen import DOWN, END, ENTER, ESC, LEFT, UP


def ctrl(letters):
    return "".join(chr(ord(letter) - 64) for letter in letters)


def start_message(caller, target, subject, source="E"):
    caller.enter("WRITE")
    caller.answer(("An empty new line", target + ENTER + ENTER), ("Subject: ", subject + ENTER), ("[E]ditor", source))


def write(caller, target, subject, text="Text"):
    start_message(caller, target, subject)
    caller.answer(("FULLSCREEN EDITOR", text + ctrl("Z")))
    if not target.startswith("/"):
        caller.answer(("Priority: ", "N"))
    caller.answer(("Send the message?", "Y"))
    caller.prompt()


def read(caller, area, entry, *texts):
    """The reader must show the texts."""
    caller.command(area)
    caller.enter(f"READ {entry}")
    for text in (*texts, "[R]eply"):
        caller.see(text)
    leave(caller)


def leave(caller):
    caller.send(ESC)
    caller.prompt()


@pytest.mark.parametrize("rows", [24, 50])
def test_a_message_is_written_found_and_answered_with_a_quote(make_box, rows):
    box = make_box(records=f"[user ANNA]\nscreenLines = {rows}\n[user BERT]\nscreenLines = {rows}\n").open()
    anna = box.log_in("ANNA", rows=rows)
    start_message(anna, "/local/talk", "Shopping")
    anna.answer(("FULLSCREEN EDITOR", "".join(f"line {number}\r" for number in range(1, 61))))
    anna.see("Line :061")
    anna.wait(lambda: anna.lines[1:rows - 2] == [f"line {number}" for number in range(64 - rows, 61)], "the last lines")
    anna.send(ctrl("A") + DOWN * 3 + ctrl("KB") + ctrl("F") * 2 + ctrl("KKKYA"))
    anna.send(ctrl("A") + ctrl("KB") + DOWN + ctrl("KK") + DOWN * 2 + ctrl("KC"))
    anna.send(UP + END + LEFT + "numbr\x7fer " + ctrl("KH"))
    written = ["line 1", "line 2", "line number 3", "line 1", "line 2", ""]
    anna.see("hide this help")
    anna.wait(lambda: anna.lines[1:7] == written, "the edited text")
    assert anna.lines[rows - 9].startswith("^Z Save") and "hide this help" in anna.lines[rows - 1]
    anna.send(ctrl("KX"))
    anna.answer(("Send the message?", "Y"))
    anna.prompt()

    bert = box.log_in("BERT", rows=rows)
    bert.command("/LOCAL/TALK")
    bert.enter("LIST *")
    bert.see(re.compile(r"1 .*ANNA.*Shopping"))
    leave(bert)
    bert.enter("READ 1")
    bert.see("line number 3")
    bert.answer(("[R]eply", "R"), ("In the [a]rea", "A"), ("An empty new line", ENTER * 2), ("Re: Shopping", ENTER),
           ("[E]ditor", "E"), ("> line number 3", ctrl("FFF") + ENTER + "Milk too" + ctrl("Z")),
           ("Send the message?", "Y"))
    bert.expect("[R]eply")
    leave(bert)

    read(anna, "/LOCAL/TALK", 2, "Re: Shopping", " wrote on ", "> line number 3", "Milk too")
    assert box.complaints() == []


def test_private_mail_reaches_only_its_recipient(make_box):
    box = make_box(ports=3, records="[user CARL]\nrealName = Carl Third\npasswordCheck = secret\nuserLevel = 50\n").open()
    anna, bert, carl = (box.log_in(name) for name in ("ANNA", "BERT", "CARL"))
    write(anna, "bert", "Soon deleted")
    write(anna, "bert", "Between us", "The cake is a surprise")
    read(bert, "PM", 2, "Between us", "The cake is a surprise")
    bert.enter("DELETE 1")
    bert.answer(("Confirm each entry?", "N"), ("Delete: ", "Y"))
    bert.prompt()
    bert.command("CRUNCH")
    read(bert, "PM", 1, "Between us", "The cake is a surprise")

    for area in ("PM", "GO BERT", "/BERT"):
        carl.enter(area + ENTER + "READ 1" + ENTER)
    carl.enter(ENTER * 3 + "LOGOFF")
    carl.wait_closed()
    assert b"Between us" not in carl.raw and b"cake" not in carl.raw
    stored = [path for path in box.path("USERS").rglob("*") if path.is_file()]
    assert stored and not any(b"cake" in path.read_bytes() for path in stored)


def test_a_carrier_lost_in_the_editor_stores_nothing(make_box):
    box = make_box(ports=1).open()
    anna = box.log_in("ANNA")
    start_message(anna, "/local/talk", "Unfinished")
    anna.answer(("FULLSCREEN EDITOR", "Half a thought"))
    anna.see("Half a thought")
    anna.socket.shutdown(2)
    box.wait_for(WAITING)
    assert not any(b"Half a thought" in path.read_bytes() for path in box.directory.rglob("*") if path.is_file())
    assert "Message to" not in box.log() and box.complaints() == []


def test_what_the_caller_sends_before_the_transfer_program_starts_reaches_it(make_box, tmp_path):
    box = make_box(ports=1).open()
    (tmp_path / "early.txt").write_bytes(b"Sent\tby ZMODEM at once\r\n")
    anna = box.log_in("ANNA")
    # More than the line's own buffer takes, typed with the choice, before the box asks for it.
    text = "".join(f"{number:04} " + "x" * 89 + "\r\n" for number in range(100))
    start_message(anna, "/local/talk", "Ahead", "A" + text + ctrl("Z"))
    anna.answer(("Edit the text?", "N"), ("Look at the text?", "N"), ("Send the message?", "Y"))
    anna.prompt()
    # The caller types ahead of the receiver, and his sender starts at the notice, before the receiver runs. (A sender
    # that starts before the notice has come reads its letters as a receiver's call for another protocol.)
    start_message(anna, "/local/talk", "At once", "B")
    anna.answer(("Which transfer protocol?", "Zrz\r"))
    anna.expect("end a text with Ctrl-Z.")
    assert anna.lend("sz", "early.txt", cwd=tmp_path) == 0
    anna.answer(("Send the message?", "Y"))
    anna.prompt()
    assert stored_texts(box).count(b"LEN: 9600\r\n\r\n" + text.encode()) == 1
    assert [path.read_bytes() for path in box.path("AREAS").rglob("EARLY.TXT")] == [b"Sent\tby ZMODEM at once\r\n"]
    assert box.complaints() == []


def test_an_upload_that_brings_nothing_is_told(make_box):
    """The caller's own program may say that all went through when the receiver got nothing."""
    box = make_box(ports=1).open()
    anna = box.log_in("ANNA")

    def by_zmodem():
        anna.answer(("Which transfer protocol?", "Z"))
        anna.expect("**\x18B01")
        assert anna.lend("printf", "\\030" * 10 + "\\010" * 10) == 0

    for start, cancel in ((lambda: start_message(anna, "/local/talk", "Lost", "B"), by_zmodem),
                          (lambda: start_message(anna, "/local/talk", "Lost", "A"),
                           lambda: anna.answer(("Get ready to send", ctrl("X")))),
                          (lambda: (anna.command("/FILES/UPLOAD"), anna.enter("UPLOAD"),
                                    anna.answer(("Describe your files:", "A"))), by_zmodem)):
        start()
        cancel()
        anna.answer(("Nothing arrived, so nothing was stored.", ENTER))
        anna.prompt()
    assert b"Lost" not in stored_texts(box)
    assert [line.split(" ExecStr: ")[-1] for line in box.complaints()] == [
        f"{protocol} RECEIVE C:\\BOX\\PORT01\\{target} [Error]"
        for protocol, target in (("ZMODEM", "UPLOAD\\"), ("ASCII", "TEMP\\EDIT.TMP"), ("ZMODEM", "UPLOAD\\"))]


def test_a_message_may_be_uploaded_as_text_or_as_a_file(make_box, tmp_path):
    box = make_box(ports=1).open()
    (tmp_path / "note.txt").write_bytes(b"Sent\tby ZMODEM\r\n")
    anna = box.log_in("ANNA")
    after_text = (("Edit the text?", "N"), ("Look at the text?", "N"))
    for source, questions in (("A", after_text), ("T", after_text), ("B", ())):
        start_message(anna, "/local/talk", "Uploaded", source)
        if source == "A":
            anna.answer(("Get ready to send", "Sent\tas ASCII\r\n" + ctrl("Z")))
        else:
            anna.answer(("Which transfer protocol?", "Z"))
            anna.expect("**\x18B01")
            assert anna.lend("sz", "note.txt", cwd=tmp_path) == 0
        anna.answer(*questions, ("Send the message?", "Y"))
        anna.prompt()
    read(anna, "/LOCAL/TALK", 1, "Sent    as ASCII")
    read(anna, "/LOCAL/TALK", 2, "Sent    by ZMODEM")
    assert [path.read_bytes() for path in box.path("AREAS").rglob("NOTE.TXT")] == [b"Sent\tby ZMODEM\r\n"]
    assert box.complaints() == []


def stored_texts(box):
    return b"".join(path.read_bytes() for path in box.path("AREAS").rglob("*") if path.is_file())


def test_an_uploaded_text_keeps_every_line_whole(make_box):
    """A terminal program ends the lines it uploads with CR alone, and lines may be longer than any screen."""
    box = make_box(ports=1, records="[area /LOCAL/TALK]\nmaxMessageSize = 200000\n").open()
    anna = box.log_in("ANNA")
    words = [f"word{number:03}" for number in range(125)]
    lines = ["First line", "a" * 299 + "!", " ".join(words) + "?", "b" * 59999 + "?", "c" * 59999 + "?", "Last line"]
    start_message(anna, "/local/talk", "Too long to edit", "A")
    anna.answer(("end a text with Ctrl-Z", "\r".join(lines) + "\r" + ctrl("Z")), ("Look at the text?", "N"),
                ("Send the message?", "Y"))
    anna.prompt()
    assert b"Edit the text?" not in anna.raw
    stored = stored_texts(box)
    assert all(f"{line}\r\n".encode() in stored for line in lines)

    # What fits the editor is broken between words for it, and nothing is cut off.
    start_message(anna, "/local/talk", "Edited", "A")
    edited = words[:37]
    anna.answer(("Get ready to send", "\r\n".join(["Top", "d" * 199 + "!", " ".join(edited)]) + ctrl("Z")),
                ("Edit the text?", "Y"), ("FULLSCREEN EDITOR", ""))
    anna.see("d" * 39 + "!")
    anna.send(ctrl("Z"))
    anna.answer(("Look at the text?", "N"), ("Send the message?", "Y"))
    anna.prompt()
    # Ten words and their blanks are 79 characters.
    broken = ["Top", "d" * 80, "d" * 80, "d" * 39 + "!",
              *(" ".join(edited[first:first + 10]) for first in range(0, len(edited), 10))]
    assert "\r\n".join(broken).encode() + b"\r\n" in stored_texts(box)
    read(anna, "/LOCAL/TALK", 2, "Edited", "d" * 39 + "!", "word036")
    assert box.complaints() == []


def test_a_private_message_is_hidden_from_the_sysop_unless_he_writes_it(make_box):
    box = make_box(ports=1).open()
    for name, target, hidden in ("ANNA", "BERT", True), ("SYSOP", "ANNA", False):
        caller = box.log_in(name)
        start = len(caller.raw)
        write(caller, target, "Between us")
        assert (b"Hidden from sysop" in caller.raw[start:]) == hidden, name
        caller.log_off()
    assert box.complaints() == []


def test_the_sysop_moves_a_message_and_crunches_the_area(make_box):
    box = make_box(ports=1).open()
    sysop = box.log_in()
    write(sysop, "/local/talk", "Wrong area", "About the net")
    write(sysop, "/local/talk", "Right area")
    sysop.command("/LOCAL/TALK")
    sysop.enter("FORWARD 1")
    sysop.answer(("[K]eep the sender", "K"), ("To (empty: done): ", "/net/z" + ENTER + "anna" + ENTER * 2),
           ("forwarded?", "Y"), ("Delete the entries", "Y"), ("Add a comment?", "Y"),
           ("FULLSCREEN EDITOR", "This belongs here" + ctrl("Z")))
    sysop.prompt()
    sysop.command("CRUNCH")

    read(sysop, "/LOCAL/TALK", 1, "Right area")
    forwarded = ("--- Forwarded on", "About the net")
    read(sysop, "/NET/ZCONNECT", 1, *forwarded)
    assert "This belongs here" in box.read("SPOOL\\QUEUE.ZER")
    sysop.log_off()
    box.wait_for(WAITING)
    read(box.log_in("ANNA"), "PM", 1, *forwarded)
    assert box.complaints() == []


# Where the user's record keeps each setting.
SWITCHES = {"VISIBLE": 1179, "CHATS": 1184, "TELLS": 1183, "DETAILS": 1182, "HOTKEYS": 1196, "MAILCHECK": 1194,
            "BLINK": 1199, "STEADY": 1199, "BULLETINS": 1187, "REALNAME": 1189, "PHONE": 1190, "ADDRESS": 1191,
            "EXPERT": 1193, "PAGING": 1198, "WATCH": 1329}
INVERTED = {"VISIBLE", "STEADY", "PAGING"}
VALUES = (("ARCHIVER", "Which archiver?", "Z", "588xi", 1),
          ("PROTOCOL", "Which transfer protocol?", "A", "592xi", 2),
          ("TERMINAL", "Which terminal?", "2", "596xi", 2),
          ("CHARSET", "Which character set?", "2", "604xi", 2),
          ("LANGUAGE", "Which language?", "A", "600xi", 1),
          ("LINES", "(22 to 50)", "30\r", "608xi", 30),
          ("REDIRECT", "Redirect to:", "anna@box.de\r", "427x101p", b"anna@box.de"),
          ("MOTTO", "About you:", "Carpe diem\r", "1017x61p", b"Carpe diem"),
          ("SINCE", "DD.MM.YYYY", "24.12.1994\r", "572xi", 788227200))


def drop_text(rez, number):
    """Takes a caller text out of a language file, as one of an older release lacks the numbers that came later."""
    data = rez.read_bytes()
    count, kept, at = struct.unpack_from("<I", data, 20)[0], [], 24
    for _ in range(count):
        found, length = struct.unpack_from("<HH", data, at)
        if found != number:
            kept.append(data[at:at + 4 + length])
        at += 4 + length
    rez.write_bytes(data[:20] + struct.pack("<I", len(kept)) + b"".join(kept))


def test_a_text_that_an_older_board_lacks_is_the_programs_own(make_box):
    box = make_box(ports=1)
    drop_text(box.path("ENGLISH.REZ"), 24447)
    anna = box.open().log_in("ANNA")
    anna.enter("PROTOCOL XYZ")
    anna.answer(("XYZ is not one of the choices; the command alone lists them.", ""), ("<any key>", " "))
    anna.prompt()
    assert "not avaible" not in box.log()


def test_every_setting_can_be_changed(make_box):
    box = make_box(ports=1, records="[charset 2]\nnames[1] = OTHER\n").open()
    anna = box.log_in("ANNA")

    def change(command, *steps, result):
        anna.enter(command)
        anna.answer(*steps, (result, ""), ("<any key>", " "))
        anna.prompt()

    def stored(field):
        users = box.path("USERDB\\USER.DAT").read_bytes()
        return struct.unpack_from("<" + field, users, users.index(b"\x04ANNA") // 1452 * 1452)[0]

    for command, offset in SWITCHES.items():
        change(command + " ON", result="Yes.")
        assert stored(f"{offset}x?") == (command not in INVERTED), command
        change(command, ("[Y]es", "N"), result="No.")
        assert stored(f"{offset}x?") == (command in INVERTED), command
    for command, question, keys, field, value in VALUES:
        change(command, (question, keys), result="Your setting is saved.")
        assert stored(field) == value, command
    change("PROTOCOL XYZ", result="XYZ is not one of the choices; the command alone lists them.")
    assert stored("592xi") == 2

    change("PASSWORD opensesame", ("again: ", "OpenSesame\r"), ("Old password: ", "secret\r"), result="saved")
    anna.log_off()
    box.wait_for(WAITING)
    box.log_in("ANNE\x7fA", "opensesamy\x7fe")
    assert "OPENSESAME" not in box.log().upper() and box.complaints() == []


def test_write_addresses_the_targets_of_its_command_line(make_box):
    box = make_box().open()
    sysop = box.log_in()
    sysop.enter("WRITE Joe@2:999/1 /local/talk")
    sysop.answer(("/LOCAL/TALK", ENTER), ("JOE@2:999/1", ENTER * 2),
                 ("Subject: ", "Both" + ENTER), ("[E]ditor", "E"),
                 ("FULLSCREEN EDITOR", "To two" + ctrl("Z")), ("Priority: ", "N"), ("Send the message?", "Y"))
    sysop.prompt()
    read(sysop, "/LOCAL/TALK", 1, "Both", "To two")
    stored = [path for path in box.directory.rglob("*") if path.is_file() and b"To two" in path.read_bytes()]
    assert any(b"JOE" in path.read_bytes().upper() and b"/LOCAL/" not in str(path).upper().encode()
               for path in stored), stored
    assert box.complaints() == []


def test_a_message_names_each_area_that_could_not_store_it_and_is_booked_for_the_others(make_box):
    tariff = "upload.kind = LocalEntryCash\nupload.negate = yes\nupload.rate = 0.5\n"
    box = make_box(ports=1, records="[user ANNA]\naccountOn = yes\naccountBalance = 10\n"
                   f"[area /FIDO/JAM]\n{tariff}[area /FIDO/MSG]\n{tariff}").open()
    anna = box.log_in("ANNA")

    def send(targets, *after):
        anna.enter("WRITE")
        anna.answer(("An empty new line", "".join(target + ENTER for target in targets) + ENTER),
                    ("Subject: ", "Both" + ENTER), ("[E]ditor", "E"),
                    ("FULLSCREEN EDITOR", "Who keeps me?" + ctrl("Z")),
                    *[("Do you agree?", "Y")] * any(target != "/local/talk" for target in targets),
                    ("Send the message?", "Y"), *after)
        anna.prompt()

    def writable(folder, on):
        for path in (folder, *folder.rglob("*")):
            path.chmod(path.stat().st_mode | 0o200 if on else path.stat().st_mode & ~0o222)

    send(["/fido/jam", "/local/talk"])
    # The board reads a folder that it may not write as read-only.
    folders = [box.path("AREAS\\04010000"), box.path("AREAS\\01010000")]
    for folder in folders:
        writable(folder, False)
    try:
        send(["/fido/jam", "/fido/msg"], ("could not be stored in: /FIDO/JAM", ENTER))
        send(["/fido/jam"], ("your message could not be stored", ENTER))
        send(["/local/talk"], ("your message could not be stored", ENTER))
    finally:
        for folder in folders:
            writable(folder, True)
    log = box.log()
    assert [log.count(f"Message to {area}:") for area in ("/FIDO/JAM", "/LOCAL/TALK", "/FIDO/MSG")] == [1, 1, 1]
    assert log.count("The message to /FIDO/JAM was not stored.") == 2
    assert log.count("The message to /LOCAL/TALK was not stored.") == 1
    charges = [line.split()[3] for line in box.read("USERS\\ANNA\\USERCOST.LOG").splitlines()]
    assert charges == ["-0.5000", "-0.5000"]
    assert stored_texts(box).count(b"Who keeps me?") == 3
    # What an area could not take does not go out by the net either.
    assert box.read("SPOOL\\QUEUE.ZER").count("Who keeps me?") == 1


@pytest.mark.parametrize("area, size, longest", [("/FIDO/HUDSON", 19200, 16320), ("/FIDO/SQUISH", 61397, 34000)])
def test_a_text_longer_than_the_area_keeps_is_refused_and_may_go_elsewhere(make_box, area, size, longest):
    roomy = "maxMessageSize = 100000\n"
    box = make_box(ports=1, records=f"[area {area}]\n{roomy}[area /LOCAL/TALK]\n{roomy}").open()
    lines = [f"{number:03}" + " word" * 18 + "." for number in range(size // 96)]
    text = "\r\n".join(lines) + "\r\n" + "y" * (size % 96)
    anna = box.log_in("ANNA")
    start_message(anna, area.lower(), "Long", "A")
    fits_editor = size < 20000
    anna.answer(("Get ready to send", text + ctrl("Z")), *[("Edit the text?", "N")] * fits_editor,
                ("Look at the text?", "N"))
    anna.see(re.compile(f"{area} holds at most {longest} characters a message \\(this: [0-9]+\\)"))
    # The time is stopped meanwhile; the time line still shows what is left: the call's 600 minutes, or a few less.
    assert re.search(r"Min\. left: +(59[0-9]|600) ", anna.lines[0])
    # The caller keeps his text, and sends it to an area that holds it.
    anna.answer(("<any key>", ENTER), (area, "\x7f" * len(area) + "/local/talk" + ENTER + ENTER),
                ("Subject: ", ENTER), ("[E]ditor", "E"))
    if fits_editor:
        anna.answer(("FULLSCREEN EDITOR", ctrl("Z")))
    anna.answer(("Send the message?", "Y"))
    anna.prompt()
    log = box.log()
    assert f"Message to {area}" not in log and "Message to /LOCAL/TALK" in log
    # The editor breaks the lines that are wider than the screen.
    stored = re.sub(rb"\s+", b" ", stored_texts(box))
    assert stored.count(" ".join([*lines, "y" * (size % 96)]).encode()) == 1
    assert box.complaints() == []


def test_a_message_whose_copy_for_the_net_cannot_be_written_is_told_so(make_box):
    box = make_box(ports=1).open()
    anna = box.log_in("ANNA")
    # Where a directory stands, the port's buffer for the net cannot be written.
    box.path("PORT01\\TEMP").mkdir(exist_ok=True)
    (box.path("PORT01\\TEMP") / "LOCALBBS.$$$").mkdir()
    start_message(anna, "/net/zconnect", "Out")
    anna.answer(("FULLSCREEN EDITOR", "To the net" + ctrl("Z")), ("Send the message?", "Y"),
                ("Stored, but not handed to the net for: /NET/ZCONNECT", ENTER))
    anna.prompt()
    assert "The message to /NET/ZCONNECT was stored, but its copy for the net could not be written." in box.log()
    assert stored_texts(box).count(b"To the net") == 1
    assert not box.path("SPOOL\\QUEUE.ZER").exists()


def test_a_message_to_an_area_that_passes_it_through_goes_to_the_net_and_is_booked(make_box):
    box = make_box(ports=1, records="[area /NET/ZCONNECT]\npassThrough = yes\n").open()
    anna = box.log_in("ANNA")
    start_message(anna, "/net/zconnect", "Out")
    anna.answer(("FULLSCREEN EDITOR", "Only the net keeps me" + ctrl("Z")), ("Send the message?", "Y"))
    anna.prompt()
    log = box.log()
    assert "Message to /NET/ZCONNECT:" in log and "was not stored" not in log
    assert box.read("SPOOL\\QUEUE.ZER").count("Only the net keeps me") == 1
    assert box.complaints() == []


def test_a_hudson_area_stores_a_text_that_fills_it_whole_and_refuses_one_character_more(make_box):
    box = make_box(ports=1, records="[area /FIDO/HUDSON]\nmaxMessageSize = 100000\n").open()
    anna = box.log_in("ANNA")
    refusal = re.compile(r"/FIDO/HUDSON holds at most 16320 characters a message \(this: ([0-9]+)\)")

    def text(size):
        lines = "".join(f"{number:04} " + "x" * 89 + "\r\n" for number in range((size - 2) // 96))
        return lines + "z" * (size - len(lines) - 2) + "\r\n"

    def upload(size):
        anna.answer(("Get ready to send", text(size) + ctrl("Z")), ("Edit the text?", "N"),
                    ("Look at the text?", "N"))

    def again(size):
        anna.answer(("<any key>", ENTER), ("/FIDO/HUDSON", ENTER + ENTER), ("Subject: ", ENTER), ("[E]ditor", "A"))
        upload(size)

    start_message(anna, "/fido/hudson", "Full", "A")
    upload(16320)
    anna.see(refusal)
    # What the base adds to the text: its control lines, tear line and origin.
    added = int(refusal.search(anna.text)[1]) - 16320
    again(16320 - added + 1)
    anna.see("(this: 16321)")
    again(16320 - added)
    anna.answer(("Send the message?", "Y"))
    anna.prompt()
    blocks = box.path("AREAS\\04040000\\MSGTXT.BBS").read_bytes()
    stored = b"".join(blocks[at + 1:at + 1 + blocks[at]] for at in range(0, len(blocks), 256))
    assert len(stored) == 16320 and stored.count(text(16320 - added).encode()) == 1
    assert box.log().count("Message to /FIDO/HUDSON") == 1 and box.complaints() == []
