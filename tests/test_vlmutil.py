"""The maintenance utility as cron and a sysop run it."""

import re

from harness.screen import Console

NET_MAIL = "joe@2:999/1"
MESSAGE_AREAS = ["/LOCAL/TALK", "/NET/ZCONNECT", "/FIDO/JAM", "/FIDO/SQUISH", "/FIDO/MSG", "/FIDO/HUDSON", NET_MAIL]
FILE_AREAS = ["/FILES/UPLOAD", "/FILES/LIST", "/FILES/RA"]


def util(board, *options):
    done = board.run("vlmutil", *options)
    assert done.returncode == 0, done.text
    return done.text


def copies_in_areas(board, content):
    return sum(path.read_bytes().count(content) for path in board.path("AREAS").rglob("*") if path.is_file())


def test_posts_into_every_area(board):
    for number, area in enumerate(MESSAGE_AREAS + FILE_AREAS):
        content = f"Greetings number {number}!"
        board.write("C:\\T.TXT", content + "\n")
        binary = ["/BIN"] if area in FILE_AREAS else []
        assert "Not sent" not in util(board, "/FROM:SYSOP", f"/TO:{area}", "/SUBJ:hi", "/FILEPATH:C:\\T.TXT", *binary), area
        assert copies_in_areas(board, content.encode()) == 1, area
    assert "EMP: /NET/ZCONNECT\n" in board.read("SPOOL\\QUEUE.ZER")
    assert board.errors() == ""


def test_mail_waits_for_a_spool_that_cannot_be_written_and_is_queued_once(board):
    board.write("C:\\T.TXT", "Text\n")
    queue = board.write("SPOOL\\QUEUE.ZER", "")
    for subject, mode in (("first", 0o400), ("second", 0o600)):
        queue.chmod(mode)
        assert "Not sent" not in util(board, "/FROM:SYSOP", "/TO:/NET/ZCONNECT", f"/SUBJ:{subject}", "/FILEPATH:C:\\T.TXT")
        assert len(list(board.directory.rglob("LOCALBBS.*"))) == (subject == "first")
    assert re.findall("BET: (.*)", board.read("SPOOL\\QUEUE.ZER").lower(), re.I) == ["first", "second"]
    assert [index.stat().st_size for index in board.path("AREAS").rglob("ENTRY.IDX")] == [2 * 139]


def test_an_imported_file_is_in_the_lists_of_the_next_run(board):
    board.write("TIC.CFG", re.sub(r"^;(?=\S)", "", board.read("TIC.CFG"), flags=re.M))
    board.write("FIDO\\IN\\nodediff.z01", "x" * 2000)
    board.write("FIDO\\IN\\ab.tic", "Area NODEDIFF\nFile NODEDIFF.Z01\nDesc This week\nPw CHOOSE-ONE\n")
    board.write("C:\\NIGHT.RSP", "; every night\n/tic:C:\\BOX\\FIDO\\IN\\ and a remark\n/FLST:ALL.LST\n/FILESEARCH:!\n/BF\n")

    util(board, "@C:\\NIGHT.RSP", "/pwd:hush")
    assert list(board.path("FIDO\\IN").iterdir()) == [] and not board.path("C:\\ALL.LST").exists()
    assert "Command: C:\\BIN\\VLMUTIL.EXE /TIC:C:\\BOX\\FIDO\\IN\\ /FLST:ALL.LST /FILESEARCH:! /BF /PWD:*** [" in board.log("SPOOL.LOG")

    output = util(board, "@C:\\NIGHT.RSP")
    assert "Area: /FILES/UPLOAD\n" in output and not re.search("Entry|[\r\x1b]", output)
    assert re.search(r"^NODEDIFF.Z01      2000 \d\d-\d\d-\d\d \[00\] This week$", board.read("C:\\ALL.LST"), re.M)
    assert re.search(r"^03010000\n000000001 \d\d\.\d\d\.\d{4} NODEDIFF.Z01 This week$", board.read("LISTS\\SEARCH.LST"), re.M)
    assert b"NODEDIFF.Z01" in board.path("FILEDB\\FDUPE.DAT").read_bytes()
    assert board.errors() == ""


def test_help_and_failures_end_with_code_0(board):
    text = util(board, "/?", "/FILESEARCH:!")
    assert "/HOLDSYS:name" in text and "/CDEVER" in text and not re.search(r"31\d\d\d", text)
    assert not board.path("LISTS\\SEARCH.LST").exists()
    assert "not set up" in util(board, "/PORT:9")
    assert "Ignored: /CDDEL:256" in util(board, "/CDDEL:256", "/FLST:Q:\\X", "/FILESEARCH:Q:\\Y", "/TIC:Q:\\", "nonsense")


def test_a_terminal_gets_panels_and_few_status_lines(board):
    board.write("AREAS\\03020000\\FILES.BBS", "".join(f"F{number}.ZIP A file\n" for number in range(5000)))
    with Console("vlmutil", "/FILESEARCH:!", env=board.env()) as console:
        assert console.exit_code() == 0 and console.is_restored()
        assert b"-Filelist/Message" in console.raw
        log, status = console.text.split(" Status ")
        assert "Make Filesearch-database" in log and "Area: /FILES/LIST" in status
        assert len(console.raw) < 30_000
