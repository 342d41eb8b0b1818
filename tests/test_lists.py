"""Callers walk the tree, browse and search, fetch the news and read the manual."""

import re
import zipfile

import pytest
from harness.screen import DOWN, ENTER, ESC, LEFT, RIGHT

FILES = 60


def screens(rows):
    return f"[user ANNA]\nscreenLines = {rows}\n[area /FILES/LIST]\ndir = C:\\LIST\\\n"


def leave(caller):
    caller.send(ESC)
    caller.prompt()


@pytest.mark.parametrize("rows", [24, 50])
def test_the_tree_leads_to_files_that_are_listed_marked_and_described(make_box, rows):
    box = make_box(ports=1, records=screens(rows))
    box.write("C:\\LIST\\FILES.BBS", "".join(f"F{n:02}.ZIP Tool number {n}\n" for n in range(1, FILES + 1)))
    for n in range(1, FILES + 1):
        with zipfile.ZipFile(box.path(f"C:\\LIST\\F{n:02}.ZIP"), "w") as archive:
            archive.writestr("file_id.diz", f"Inside of {n}\r\n".ljust(800))
    anna = box.open().log_in("ANNA", rows=rows)

    anna.enter("TREE")
    anna.see("└+<NET>")
    anna.send(RIGHT)
    anna.see("├─[JAM]")
    anna.send(LEFT + DOWN + RIGHT)
    anna.see("└─[UPLOAD]")
    anna.enter("")
    assert "/FILES/LIST" in anna.prompt().text

    per_page = rows - 5
    anna.enter("LIST *")
    anna.see(f"Tool number {FILES + 1 - per_page}")
    assert anna.lines[rows - 1].endswith("|Esc|")
    anna.send("N  ")
    anna.see("KB:2")
    anna.send("I" + ENTER)
    anna.see(f"Inside of {FILES - per_page - 2}")
    anna.send(" ")
    anna.see(re.compile(rf">\*{FILES - per_page} "))

    anna.send("RM")
    anna.see(f"Inside of {FILES - per_page - 1}")
    anna.send(ENTER)
    anna.see(f"Inside of {FILES - per_page}")
    anna.send(ENTER)
    anna.see(f"Tool number {FILES}")
    leave(anna)
    assert box.complaints() == []


@pytest.mark.parametrize("rows", [24, 50])
def test_news_are_listed_read_and_sent_as_an_archive(make_box, tmp_path, rows):
    box = make_box(ports=1, records=screens(rows)).open()
    anna = box.log_in("ANNA", rows=rows)
    for area, subject in (("/FIDO/JAM", "An echo"), ("/LOCAL/TALK", "Small talk"), ("/NET/ZCONNECT", "Not wanted")):
        anna.command(area)
        anna.enter("WRITE")
        anna.answer(("An empty new line", ENTER * 2))
        anna.answer(("Subject: ", subject + ENTER), ("[E]ditor", "E"),
                    ("FULLSCREEN EDITOR", f"Text of {subject}\x1a"), ("Send the message?", "Y"))
        anna.prompt()

    anna.enter("SUBSCRIBE /NET/* /A:ALL /K:1")
    anna.see(">*/NET/ZCONNECT")
    anna.send(" ")
    anna.see("  /NET/ZCONNECT")
    leave(anna)

    anna.enter("NEWS /A:TEXT")
    anna.see("An echo")
    anna.send("+R" + ENTER)
    anna.see("Text of Small talk")
    assert "*>/LOCAL/TALK" in anna.lines[rows - 2] and "the last" in anna.lines[rows - 1]
    anna.send(ENTER)
    anna.see(re.compile(r"> 1 .*Small talk"))
    anna.send("+")
    anna.prompt()

    anna.enter("PACKET /A:TEXT")
    anna.answer(("Export: ", "T"), ("Which archiver?", "Z"), ("Which transfer protocol?", "Z"))
    anna.expect("**\x18B00")
    (received := tmp_path / "received").mkdir()
    assert anna.lend("rz", cwd=received) == 0
    anna.prompt()
    [packet] = received.iterdir()
    text = zipfile.ZipFile(packet).read("DOWNTEXT.TXT").decode("cp437")
    assert re.findall("Text of (.*?)\r", text) == ["An echo", "Small talk"]
    assert box.complaints() == []


def test_the_quick_menu_opens_the_manual(make_box):
    box = make_box(ports=1).open()
    anna = box.log_in("ANNA")
    # The second time the menu comes from its cache.
    for keys in ("07", RIGHT + DOWN + DOWN + ENTER):
        anna.enter("QUICK")
        anna.see("[08] End the call")
        anna.send(keys)
        anna.see("leaves the manual")
        anna.send("f")
        anna.see("searches all file areas")
        anna.send("x")
        anna.prompt()
    assert box.complaints() == [] and "HyperText" not in box.log()


@pytest.mark.parametrize("damage, logged", [
    ("gone", 'Window-File: "QUICK.WIN" not found in C:\\BOX\\SCRIPTS\\ or C:\\BOX\\TEXT\\ [Parse]'),
    ("empty", 'Window-File: "C:\\BOX\\SCRIPTS\\QUICK.WIN" makes no window: it needs an INIT line [Parse]'),
], ids=["gone", "empty"])
def test_a_quick_menu_without_its_window_file_names_the_file_in_the_log(make_box, damage, logged):
    box = make_box(ports=1)
    window = box.path("SCRIPTS\\QUICK.WIN")
    if damage == "gone":
        window.unlink()
    else:
        window.write_bytes(b"")
    anna = box.open().log_in("ANNA")
    anna.enter("QUICK")
    anna.prompt()
    assert [line[20:] for line in box.complaints()] == [logged]


def test_marks_made_by_command_count_in_the_lists_total(make_box):
    box = make_box(ports=1, records=screens(24))
    box.write("C:\\LIST\\FILES.BBS", "".join(f"F{n}.TXT Text number {n}\n" for n in range(1, 10)))
    for n in range(1, 10):
        box.path(f"C:\\LIST\\F{n}.TXT").write_bytes(b"x" * 1024)
    anna = box.open().log_in("ANNA")
    anna.command("/FILES/LIST")
    anna.command("MARK *")
    anna.enter("LIST *")
    anna.see("Text number 9")
    anna.see("KB:9")
    leave(anna)
    assert box.complaints() == []
