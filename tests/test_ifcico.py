"""Netcalls with Debian's ifcico, a FidoNet mailer that Velmora did not write, over loopback."""

import random
import struct
import subprocess

import pytest

from harness.board import Board
from harness.ifcico import OUR_NODE, THEIR_NODE, Ifcico, packet
from harness.modem import Softmodem
from harness.netcall import NUMBER, fido_records
from harness.programs import PATIENCE, free_port, listening, processes_of, stop, wait_until

# A brace, a bracket and a control byte, which EMSI_DAT must carry escaped.
PASSWORDS = ["AB}CD", "X]Y", "Q\x01Z"]
# The directory of the starter board's area /FILES/LIST, which allows requests.
LISTED_FILES = "C:\\BOX\\AREAS\\03020000\\"


@pytest.fixture
def link(tmp_path, request):
    """Our board as mkboard makes it, with the link's system record and addresses, and a file in its FILES.BBS
    area; both sides have mail and a file for the other and ask for one of the other's files."""
    password, records = request.param if isinstance(request.param, tuple) else (request.param, "")
    board = Board(tmp_path / "velmora", ports=1,
                  records=fido_records(OUR_NODE, "IFCICO", THEIR_NODE, password, "mayRequestFiles = yes\n" + records))
    board.write(f"{LISTED_FILES}SHARED.TXT", "Shared by Velmora\n")
    board.write(f"{LISTED_FILES}FILES.BBS", "SHARED.TXT A file to request\n")
    assert board.run("vlmutil", "/FILESEARCH:!").returncode == 0
    outbound = board.path("SYSTEMS\\IFCICO")
    ours = packet(OUR_NODE, THEIR_NODE, password, random.Random(1).randbytes(2000))
    (outbound / "12345678.PKT").write_bytes(ours)
    board.write("C:\\GIFT.TXT", "From Velmora\n")
    (outbound / "EXTRA.TRA").write_text("C:\\GIFT.TXT\r\n")
    (outbound / f"00F0000{THEIR_NODE}.REQ").write_text("HELLO.TXT\r\n")

    ifcico = Ifcico(tmp_path / "ifcico", password)
    (ifcico.directory / "public" / "HELLO.TXT").write_bytes(b"Hello from ifcico\n")
    theirs = packet(THEIR_NODE, OUR_NODE, password, random.Random(2).randbytes(2000))
    ifcico.queue("PRESENT.TXT", theirs)
    processes = []
    yield board, ifcico, password, ours, theirs, processes
    for process in processes:
        stop(process)


def assert_exchanged(board, ifcico, password, ours, theirs):
    """Mail and file, each way, byte for byte; and the answer to the caller's request."""
    received = ifcico.inbound()
    assert (received["12345678.PKT"], received["GIFT.TXT"]) == (ours, b"From Velmora\r\n")
    inbound = {path.name: path.read_bytes() for path in board.path("FIDO\\IN").iterdir()}
    assert theirs in inbound.values() and inbound["PRESENT.TXT"] == b"From ifcico\n"
    log = board.log("RIVURIR.LOG")
    for form in password, password.replace("\x01", "?"), password.replace("}", "}}").replace("\x01", "\\01"):
        for start_at in range(len(form) - 2):
            assert form[start_at:start_at + 3] not in log
    assert board.errors() == ""
    return inbound


def assert_booked(board):
    path = board.path("LASTCALL.DAT")
    assert path.exists() and path.read_bytes()[1:9] == b"#>IFCICO", "our side did not book the call"


def call_ifcico(board, ifcico, processes):
    """Our mailer's exit code."""
    port = free_port()
    processes.append(ifcico.answer(port))
    modem = Softmodem(board.line(1), phone_book={NUMBER: port})
    try:
        mailer = board.start("vlmcall", "/CALLER", "/SYSTEM:IFCICO", "/TRYS:1", port=1, stdout=subprocess.DEVNULL)
        processes.append(mailer)
        code = mailer.wait(2 * PATIENCE)
        processes[0].wait(PATIENCE)
        return code
    finally:
        modem.close()


@pytest.mark.parametrize("link", PASSWORDS, indirect=True, ids=["brace", "bracket", "control"])
def test_we_call_ifcico(link):
    board, ifcico, password, ours, theirs, processes = link
    assert call_ifcico(board, ifcico, processes) == 0
    inbound = assert_exchanged(board, ifcico, password, ours, theirs)
    assert inbound["HELLO.TXT"] == b"Hello from ifcico\n"
    assert "remote gave correct password" in ifcico.log() and "maxrc=0" in ifcico.log()
    assert_booked(board)
    # The packet, the file that a send list attached, and the request.
    sent = len(ours) + len(b"From Velmora\r\n") + len(b"HELLO.TXT\r\n")
    assert f"Starting the transfer, {sent} bytes to send [Caller]" in board.log("RIVURIR.LOG")
    assert "CONNECT 38400 with 38400 BPS on COM:1 [Caller]" in board.log("RIVURIR.LOG")


def ifcico_calls(board, ifcico, processes):
    """ifcico's exit code. We answer as the sysop's guide answers EMSI callers: the mailer on a port of its own,
    behind socat, which ends it with SIGTERM at the hang-up."""
    port = free_port()
    answering = listening(port, board.start("socat", f"TCP-LISTEN:{port},bind=127.0.0.1,reuseaddr",
                                            "EXEC:vlmcall /PORT\\:1 /CALLED", env={"VLM_COM1": "-"},
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    processes.append(answering)
    caller = ifcico.call(port)
    processes.append(caller)
    code = caller.wait(2 * PATIENCE)
    answering.wait(PATIENCE)
    return code


@pytest.mark.parametrize("link", PASSWORDS, indirect=True, ids=["brace", "bracket", "control"])
def test_ifcico_calls_us(link):
    board, ifcico, password, ours, theirs, processes = link
    assert ifcico_calls(board, ifcico, processes) == 0
    # The signal waits until the call is booked.
    wait_until(lambda: board.path("LASTCALL.DAT").exists(), "our side books the call")
    assert "successful" in ifcico.log()
    assert_exchanged(board, ifcico, password, ours, theirs)
    assert b"Shared by Velmora\r\n" in ifcico.inbound().values()
    assert_booked(board)
    # What the answering side knows before the requests come: the packet and the file that a send list attached.
    sent = len(ours) + len(b"From Velmora\r\n")
    assert f"Starting the transfer, {sent} bytes to send [Called]" in board.log("RIVURIR.LOG")


@pytest.mark.parametrize("link", [("SESAME", "[transfer 1]\nname = XMODEM")], indirect=True, ids=["unknown-code"])
@pytest.mark.parametrize("we_call", [True, False], ids=["we-call", "it-calls"])
def test_a_partner_without_a_common_protocol_gets_no_transfer(link, we_call):
    board, ifcico, _, ours, _, processes = link
    if we_call:
        assert call_ifcico(board, ifcico, processes) == 1
        assert "refusing remote: no common protocols" in ifcico.log()
    else:
        ifcico_calls(board, ifcico, processes)
        assert "remote refused us: no common protos" in ifcico.log()
    wait_until(lambda: "offers none of our protocols" in board.log("RIVURIR.LOG"), "our side refuses")
    assert "Starting the transfer" not in board.log("RIVURIR.LOG")
    assert "12345678.PKT" not in ifcico.inbound() and not any(board.path("FIDO\\IN").iterdir())
    assert (board.path("SYSTEMS\\IFCICO") / "12345678.PKT").read_bytes() == ours
    assert not board.path("LASTCALL.DAT").exists()


@pytest.mark.parametrize("link", ["SESAME"], indirect=True)
@pytest.mark.parametrize("we_call", [True, False], ids=["we-call", "it-calls"])
def test_a_wrong_password_is_told_to_the_caller_and_logged_as_the_other_side_said(link, we_call):
    board, ifcico, _, ours, theirs, processes = link
    ifcico.config.write_bytes(ifcico.config.read_bytes().replace(b"password 2:240/1 SESAME", b"password 2:240/1 BARLEY"))
    if we_call:
        assert call_ifcico(board, ifcico, processes) == 1
        assert "refusing remote: bad password presented" in ifcico.log()
        log = board.log("RIVURIR.LOG")
        assert "The called system holds all traffic (HAT): it refuses this call" in log
        assert "The transfer failed" not in log and "Starting the transfer" not in log
    else:
        ifcico_calls(board, ifcico, processes)
        wait_until(lambda: "Wrong password from IFCICO" in board.log("RIVURIR.LOG"), "our side refuses")
        assert "remote refused us" in ifcico.log() and "too many tries getting EMSI_DAT" not in ifcico.log()
        assert "BARLEY" not in board.log("RIVURIR.LOG").upper()
    assert "12345678.PKT" not in ifcico.inbound() and not any(board.path("FIDO\\IN").iterdir())
    assert (board.path("SYSTEMS\\IFCICO") / "12345678.PKT").read_bytes() == ours
    assert not board.path("LASTCALL.DAT").exists()


@pytest.mark.parametrize("link", ["SESAME"], indirect=True)
def test_ifcico_calls_four_times_in_a_row_and_each_call_is_its_own(link):
    """The sysop's guide with socat's fork and max-children=1: socat takes the next call while the mailer of the
    last one still books it, and the new mailer waits for the port."""
    board, ifcico, password, ours, theirs, processes = link
    port = free_port()
    processes.append(listening(port, board.start(
        "socat", f"TCP-LISTEN:{port},bind=127.0.0.1,reuseaddr,fork,max-children=1", "EXEC:vlmcall /PORT\\:1 /CALLED",
        env={"VLM_COM1": "-"}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)))
    sent, received = [ours], [theirs]
    for call in range(4):
        if call > 0:
            sent.append(packet(OUR_NODE, THEIR_NODE, password, random.Random(10 + call).randbytes(3000 * call)))
            received.append(packet(THEIR_NODE, OUR_NODE, password, random.Random(20 + call).randbytes(3000 * call)))
            (board.path("SYSTEMS\\IFCICO") / f"0000000{call}.PKT").write_bytes(sent[-1])
            (ifcico.directory / "outbound" / f"00f0000{OUR_NODE}.out").write_bytes(received[-1])
        caller = ifcico.call(port)
        processes.append(caller)
        assert caller.wait(2 * PATIENCE) == 0

    bookings = board.path("LASTCALL.DAT")
    wait_until(lambda: bookings.exists() and bookings.stat().st_size == 4 * 79, "four bookings")
    wait_until(lambda: not processes_of("vlmcall", board), "the mailers to end")
    assert [list(ifcico.inbound().values()).count(mail) for mail in sent] == [1] * 4
    arrived = [path.read_bytes() for path in board.path("FIDO\\IN").iterdir()]
    assert [arrived.count(mail) for mail in received] == [1] * 4
    assert not list(board.path("SYSTEMS\\IFCICO").glob("*.PKT"))
    # Each booking counts its own call: the packets, and the few files of the first call besides.
    for (out, back), mail_out, mail_back in zip(struct.iter_unpack("<63xi4xi4x", bookings.read_bytes()), sent, received):
        assert len(mail_out) <= out < len(mail_out) + 1000 and len(mail_back) <= back < len(mail_back) + 1000
    assert board.errors() == ""
