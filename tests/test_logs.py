"""What the sysop reads in his logs, which he reads on a terminal: text from outside must not drive it."""

import re
import subprocess

from harness.box import WAITING
from harness.ifcico import OUR_NODE, THEIR_NODE, Ifcico, packet
from harness.netcall import fido_records
from harness.programs import PATIENCE, free_port, listening, stop
from harness.screen import ENTER, HOSTILE, SHOWN

CONTROL = re.compile(rb"[\x00-\x09\x0b\x0c\x0e-\x1f\x7f]")


def assert_harmless_logs(directory):
    """No file of the log directory, and no other log, holds a control byte but its line ends, nor a bare CR or LF."""
    logs = [path for path in directory.rglob("*")
            if path.is_file() and (path.parent.name == "LOG" or path.suffix == ".LOG")]
    assert logs
    for path in logs:
        data = path.read_bytes()
        assert not CONTROL.search(data), (path, CONTROL.search(data))
        assert data.count(b"\r") == data.count(b"\n") == data.count(b"\r\n"), path


def test_no_log_holds_a_control_byte_from_a_ticket_a_caller_or_a_peer(make_box, tmp_path):
    box = make_box(ports=1, records=fido_records(OUR_NODE, "IFCICO", THEIR_NODE, "Sesame"))
    box.write("TIC.CFG", "@NEXTTIC\nTicArea: ECHO\nTicToBrtNr: 03010000\n")
    box.write("C:\\IN\\ECHO.BIN", "from the echo")
    # A code page 437 glyph is no control.
    tickets = {"1.TIC": f"Area {HOSTILE}\u00a2\r\nFile ECHO.BIN\r\n",
               "2.TIC": f"Area ECHO\r\nFile E{HOSTILE}.BIN\r\nDesc {HOSTILE}\r\n",
               "3.TIC": f"Area ECHO\r\nFile ECHO.BIN\r\nDesc {HOSTILE}\r\n"}
    for name, ticket in tickets.items():
        box.path("C:\\IN\\" + name).write_bytes(ticket.encode("cp437"))
    assert box.run("vlmutil", "/TIC:C:\\IN\\").returncode == 0
    spool = box.path("LOG\\SPOOL.LOG").read_bytes()
    assert b"Tic-Area: " + SHOWN + b"\x9b, File: 1.TIC nicht gefunden [Tic]\r\n" in spool
    assert b"Tic-File: E" + SHOWN + b".BIN, File: 2.TIC ung\x81ltig [Tic]\r\n" in spool

    # A caller uploads a file whose name would drive the terminal, and one whose description would.
    sent = tmp_path / "sent"
    sent.mkdir()
    (sent / f"E{HOSTILE}.TXT").write_text("Hostile")
    (sent / "DESC.TXT").write_text("Hostile")
    (sent / "files.bbs").write_bytes(f"DESC.TXT {HOSTILE}\r\n".encode("cp437"))
    anna = box.open().log_in("ANNA")
    anna.command("/FILES/LIST")
    anna.enter("UPLOAD")
    anna.answer(("Describe your files:", "A"), ("Which transfer protocol?", "Z"), ("**\x18B01", ""))
    anna.lend("sz", "--", f"E{HOSTILE}.TXT", "DESC.TXT", "files.bbs", cwd=sent)
    anna.answer(("<any key>", " "), ("FILES.BBS describes your files", " "))
    while "describe the file" in anna.settle(1):
        anna.answer(("File name:", ENTER), ("Is that right?", "\x1b"))
    anna.escape()
    anna.log_off()
    box.wait_for(WAITING)
    assert "DESC.TXT" in box.log()

    # A peer that we did not write calls, with hostile names in its handshake, its packet and its file.
    box.close()
    ifcico = Ifcico(tmp_path / "ifcico", "Sesame")
    ifcico.config.write_bytes(ifcico.config.read_bytes().replace(b"Ifcico on loopback", HOSTILE.encode("latin-1"))
                              .replace(b"Other Sysop", f"Sys{HOSTILE}op".encode("latin-1")))
    names = b"\0".join(f"{field}{HOSTILE}".encode("latin-1") for field in ("To", "From", "Subject")) + b"\0"
    mail = packet(THEIR_NODE, OUR_NODE, "Sesame", HOSTILE.encode("latin-1"))
    ifcico.queue(f"F{HOSTILE}.TXT", mail.replace(b"Sysop\0Velmora test\0Hello\0", names))
    port = free_port()
    answering = box.start("socat", f"TCP-LISTEN:{port},bind=127.0.0.1,reuseaddr", "EXEC:vlmcall /PORT\\:1 /CALLED",
                          env={"VLM_COM1": "-"}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    calling = None
    try:
        listening(port, answering)
        calling = ifcico.call(port)
        calling.wait(2 * PATIENCE)
        answering.wait(PATIENCE)
    finally:
        for process in answering, calling:
            if process:
                stop(process)
    assert "EMSI_DAT" in box.log("RIVURIR.LOG")
    assert_harmless_logs(box.directory)


def test_the_box_logs_its_start_and_an_area_by_its_whole_number(make_box):
    box = make_box(ports=1)
    box.write("C:\\IN\\LETTER.TXT", "Hello\n")
    posted = box.run("vlmutil", "/FROM:SYSOP", "/TO:/LOCAL/TALK", "/SUBJ:Hello", "/FILEPATH:C:\\IN\\LETTER.TXT")
    assert posted.returncode == 0
    sysop = box.open().log_in()
    sysop.command("/LOCAL/TALK")
    sysop.command("COUNTER 1 7 /MODE:ALL")
    sysop.log_off()
    box.wait_for(WAITING)
    assert "Command: C:\\BIN\\VLM.EXE [BBS]" in box.log()
    assert "Counter set to 7 in area 01010000, entry 1 [BBS]" in box.log()
