"""Callers upload, look into and download files by ZMODEM."""

import random
import re
import zipfile

import pytest
from harness.screen import ENTER, ESC

RECORDS = """
[area /FILES/UPLOAD]
runCheck = yes
"""


def make_zip(path, *members):
    with zipfile.ZipFile(path, "w") as archive:
        for member in members:
            archive.writestr(member, random.randbytes(30000))
    return path.name


def upload(caller, directory, *names):
    caller.command("/FILES/UPLOAD")
    caller.enter("UPLOAD")
    caller.answer(("Describe your files:", "A"), ("Which transfer protocol?", "Z"))
    caller.expect("**\x18B01")
    assert caller.lend("sz", *names, cwd=directory) == 0
    caller.answer((f"Files:          {len(names)}", ""), ("<any key>", " "))
    if "files.bbs" in names:
        caller.answer(("FILES.BBS describes your files and is not stored itself.", " "))


def import_by_tic(box, name):
    """The dupe database learns of the file in the run after the import."""
    box.write("TIC.CFG", "@NEXTTIC\nTicArea: ECHO\nTicToBrtNr: 03020000\nDelSort: TRUE\n")
    box.write("C:\\IN\\1.TIC", f"Area ECHO\nFile {name}\n")
    box.write("C:\\IN\\" + name, "from the echo")
    box.run("vlmutil", "/TIC:C:\\IN")
    box.run("vlmutil", "/BF")


def stored_files(box):
    return sorted(path.name for path in box.path("AREAS").rglob("*.ZIP"))


@pytest.mark.parametrize("rows", [24, 50])
def test_uploads_are_described_checked_and_refused(make_box, tmp_path, rows):
    box = make_box(ports=1, records=RECORDS + f"[user ANNA]\nscreenLines = {rows}\n").open()
    box.write("BATCH\\CHECK.BAT", '#!/bin/sh\ntest "$2" = ZIP && unzip -tq "$1" >/dev/null\n')
    anna = box.log_in("ANNA", rows=rows)

    make_zip(tmp_path / "good.zip", "README.TXT")
    (tmp_path / "broken.zip").write_bytes(b"no archive")
    (tmp_path / "files.bbs").write_text("GOOD.ZIP A good one\r\nBROKEN.ZIP A bad one\r\nKNOWN.ZIP Seen before\r\n")
    upload(anna, tmp_path, "good.zip", "broken.zip", "files.bbs")
    anna.answer(("BROKEN.ZIP did not pass the check", " "))
    anna.prompt()
    assert stored_files(box) == ["GOOD.ZIP"]

    import_by_tic(box, "KNOWN.ZIP")
    upload(anna, tmp_path, make_zip(tmp_path / "known.zip", "A"), make_zip(tmp_path / "A%E1.ZIP", "A"), "files.bbs")
    anna.answer(("Description:", "An odd name" + ENTER * 2), ("Is that right?", "Y"), ("Store ", "Y"),
                ("This board has KNOWN.ZIP already", " "))
    anna.prompt()
    assert stored_files(box) == ["A_E1.ZIP", "GOOD.ZIP", "KNOWN.ZIP"]
    log = box.log()
    assert log.count("The uploaded FILES.BBS gave the descriptions and was not stored.") == 2
    assert log.count("[Upload]") == 4 and not any(box.path("PORT01\\UPLOAD").iterdir())

    anna.enter("LIST *")
    anna.see(re.compile(r"A_E1\.ZIP.*An odd name.*\n.*GOOD\.ZIP.*A good one"))
    assert [line for line in box.complaints() if "CHECK.BAT" not in line and "FDUPE" not in line] == []


def test_marked_files_arrive_whole_and_are_booked_once(make_box, tmp_path):
    box = make_box(ports=1).open()
    names = [make_zip(tmp_path / name, "DOC/INSIDE.TXT", "GAME.EXE") for name in ("A.ZIP", "B.ZIP", "C.ZIP")]
    (tmp_path / "files.bbs").write_text("".join(f"{name} The file {name}\n" for name in names))
    anna = box.log_in("ANNA")
    upload(anna, tmp_path, *names, "files.bbs")
    anna.prompt()

    anna.enter("LIST *")
    anna.answer(("[V]iew", "V"), ("[T]his entry", "T"))
    anna.see(re.compile(r"INSIDE\.TXT +30000 +30000 .* stored *\nGAME\.EXE"))
    anna.answer(("[S]tart again", "M"), ("[V]iew", ESC))
    anna.prompt()

    anna.command("MARK 1")
    anna.command("MARK 3")
    anna.enter("DOWNLOAD #")
    anna.answer(("Which transfer protocol?", "Z"))
    anna.expect("**\x18B00")
    (received := tmp_path / "received").mkdir()
    assert anna.lend("rz", "--keep-uppercase", cwd=received) == 0
    anna.answer(("Sent to you", ""), ("<any key>", " "))
    anna.prompt()

    assert {path.name: path.read_bytes() for path in received.glob("*.ZIP")} == {
        name: (tmp_path / name).read_bytes() for name in ("A.ZIP", "C.ZIP")}
    assert [path.read_text().split() for path in received.glob("*.BBS")] == [
        "A.ZIP The file A.ZIP C.ZIP The file C.ZIP".split()]
    assert re.findall(r"(\w\.ZIP).*\[Download\]", box.log()) == ["A.ZIP", "C.ZIP"]
    assert not any(box.path("PORT01\\DOWNLOAD").iterdir()) and box.complaints() == []


def test_an_ascii_download_is_the_file_alone(make_box, tmp_path):
    """Without a protocol, the caller keeps what comes between the screen that the box clears for the text and the
    next one that it draws."""
    box = make_box(ports=1).open()
    text = b"".join(b"Line %d\tof a greeting %s\r\n" % (number, b"!" * number) for number in range(1, 200))
    (tmp_path / "hello.txt").write_bytes(text)
    (tmp_path / "files.bbs").write_text("HELLO.TXT A greeting file\r\n")
    anna = box.log_in("ANNA")
    upload(anna, tmp_path, "hello.txt", "files.bbs")
    anna.prompt()
    anna.command("MARK 1")
    anna.enter("DOWNLOAD #")
    anna.answer(("Which transfer protocol?", "A"))
    shown = len(anna.raw)
    anna.answer(("Sent to you", ""), ("Files:          1", ""), ("<any key>", " "))
    anna.prompt()
    captured = re.search(rb"\x1b\[2J\x1b\[1;1H(.*?)\x1b\[", anna.raw[shown:], re.S)
    assert captured and captured[1] == text
    assert b"A greeting file" not in anna.raw[shown:]
    assert box.log().count("[Download]") == 1 and box.complaints() == []


def test_a_script_receives_a_file_and_sends_it_back(make_box, tmp_path):
    box = make_box(ports=1, records="[command ECHO]\nnumber = 2900\nminLength = 4\nactive = yes\nsysopLevel = 99\n"
                                    "userLevel = 99\nkind = Script\naction = %S:ECHO.VBB\n")
    box.write("SCRIPTS\\ECHO.VBB", 'VAR RESULT : BOOL;\nIF RECEIVEFILE(TRUE, "C:\\KEPT.ZIP", 0) THEN\n'
                                   '$RESULT := SENDFILE(TRUE, "C:\\KEPT.ZIP", 0);\nENDIF;\n')
    anna = box.open().log_in("ANNA")
    name = make_zip(tmp_path / "mine.zip", "A")
    anna.enter("ECHO")
    anna.answer(("Which transfer protocol?", "Z"), ("**\x18B01", ""))
    assert anna.lend("sz", name, cwd=tmp_path) == 0
    anna.answer(("<any key>", " "), ("Which transfer protocol?", "Z"), ("**\x18B00", ""))
    assert anna.lend("rz", "--keep-uppercase", cwd=tmp_path) == 0
    assert (tmp_path / "KEPT.ZIP").read_bytes() == (tmp_path / name).read_bytes()
    assert box.complaints() == []
