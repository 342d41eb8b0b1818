"""What a caller finds on a new board."""

import re

import pytest
from harness.programs import ROOT
from harness.screen import ESC

COMMANDS = (ROOT / "board/records/commands.txt").read_text()
# What it takes to come back from the commands that Esc does not end.
WAYS_OUT = {"TREE": ("Area:", "MAIN\r"), "FILES": ("Area:", "MAIN\r"), "MANUAL": ("leaves the manual", "x")}
NOT_ON_THEIR_OWN = {"LOGOFF", "GOODBYE", "LOGIN", "EXPLAIN"}

POSTER = """
[command POST]
kind = Script
action = C:\\BOX\\POST.VBB
active = yes
minLength = 4
"""


def put_files(box, files):
    for name in files:
        box.write(f"AREAS\\03020000\\{name}", f"This is {name}.\n")
    box.write("AREAS\\03020000\\FILES.BBS", "".join(f"{name:12} {description}\n" for name, description in files.items()))


@pytest.mark.parametrize("area", ["/LOCAL/TALK", "/FILES/LIST"])
@pytest.mark.parametrize("half", [0, 1])
def test_a_walk_through_every_command_leaves_no_complaint(make_box, area, half):
    box = make_box(ports=1, records=POSTER)
    put_files(box, {"README.TXT": "Read me first"})
    box.write("POST.VBB", 'VAR RESULT : BOOL;\n'
              '$RESULT := SENDMAIL("SYSOP", "/LOCAL/TALK", "Hello", FALSE, "", "C:\\BOX\\POST.VBB");\n')
    sysop = box.open().log_in()
    sysop.command("post")

    for word in re.findall(r"^\[command (\S+)\]", COMMANDS, re.M)[half::2]:
        if word in NOT_ON_THEIR_OWN:
            continue
        sysop.command(area)
        sysop.enter(word)
        if word in WAYS_OUT:
            sysop.see(WAYS_OUT[word][0])
            sysop.send(WAYS_OUT[word][1])
            sysop.prompt()
        else:
            sysop.escape()
    for words in ("READ *", "LIST *", "MARK *", "LIST +", "NEWS /A:ALL", "AREAS * /A:ALL /K:1", "TOP 1", "LOAD 1 1",
                  *(f"EXPLAIN {word}" for word in ("READ", "GO", "TELL", "BLINK", "DELETE", "HELP"))):
        sysop.command(area)
        sysop.enter(words)
        sysop.escape()
    sysop.log_off()

    assert box.complaints() == []
    for fault in (b"not avaible", b"no function of that number", b"no such command", b"no explanation of READ"):
        assert fault not in sysop.raw


def test_the_menus_show_where_the_caller_is(make_box):
    anna = make_box(ports=1).open().log_in("ANNA")
    for line, shown in (("pm", "PM: ANNA"), ("netmail", "Net mail"), ("/f/j", "Echo in a JAM base"), ("#0301", "File area"),
                        ("delete 1", "may not use this command"), ("prev", "Echo|Net mail|Files kept"), ("s", "Privacy")):
        assert re.search(shown, anna.command(line)), line
    anna.send(ESC)
    anna.see("Main menu  ")

    anna.prompt().command("go num")
    anna.enter("tree main")
    anna.see("Area:")
    anna.send("\r")
    anna.see("Talk about anything")
    anna.enter("")
    anna.prompt().see("Message area")


def test_a_caller_who_chose_plain_ascii_gets_nothing_else(make_box):
    anna = make_box(ports=1, records="[user ANNA]\ncharset = 2").open().log_in("ANNA")
    menu = anna.raw[anna.raw.index(b"Main menu"):]
    assert b"| " in menu and menu.isascii()
    assert "Nobody has called before you" in anna.command("callers")


def test_the_hits_of_a_file_search_can_be_downloaded(make_box, tmp_path):
    box = make_box(ports=1, records="[user ANNA]\nprotocol = 1")
    files = {"CHESS.TXT": "A board game", "EDIT.TXT": "Writes texts", "LEVEL.TXT": "An editor for mazes"}
    put_files(box, files)
    anna = box.open().log_in("ANNA")
    assert "no index of the files" in anna.command("find")
    assert box.run("vlmutil", "/FILESEARCH:!").returncode == 0
    assert "No file was found" in anna.command("find /s:chess /d:01.01.2037")

    anna.enter("find")
    anna.expect("Part of a name")
    anna.enter("edit")
    anna.see("EDIT.TXT")
    anna.see("Esc|")
    assert "LEVEL.TXT" in anna.text and "CHESS.TXT" not in anna.text
    anna.send("dt")
    anna.expect(b"**\x18B00")
    anna.lend("rz", "-bq", cwd=tmp_path)
    assert (tmp_path / "LEVEL.TXT").read_bytes() == b"This is LEVEL.TXT.\r\n"
    assert box.complaints() == []
