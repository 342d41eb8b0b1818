"""Mail on its way from board to board, while the program that carries it is killed or finds the disk full at each of
its writes in turn. Without VLM_EVERY_FAULT=1 only some of the writes are struck."""

import itertools
import os
import random
import re
import shutil
import signal
import zipfile

import pytest

from harness.modem import Computer
from harness.netcall import Link, Node
from harness.programs import PATIENCE, wait_until

EVERY_FAULT = bool(os.environ.get("VLM_EVERY_FAULT"))
KILLED = -signal.SIGKILL
# Takes several writes to copy.
LARGE = 150_000


def strike_in_turn(attempt, first=1, step=1 if EVERY_FAULT else 3):
    """`attempt(fault)` checks the outcome and tells whether the program ran to its end. Gives the count of faults."""
    for count, write in enumerate(itertools.count(first, step)):
        # A kill counts renames and deletions too, so it is the last to find nothing more to strike.
        if attempt(f"kill:{write}"):
            print(f"{2 * count} faults")
            return 2 * count
        attempt(f"full:{write}")


def letter(name, size=LARGE):
    return f"<{name}:{random.Random(name).randbytes(size // 2).hex()}>".encode()


def take_files(*directories):
    """Empties the directories, and gives what their files held."""
    contents = []
    for path in sorted(path for directory in directories for path in directory.iterdir()):
        if zipfile.is_zipfile(path):
            with zipfile.ZipFile(path) as archive:
                contents += [archive.read(name) for name in archive.namelist()]
        else:
            contents.append(path.read_bytes())
        path.unlink()
    return contents


def message_texts(queue):
    texts = []
    while queue:
        header, queue = queue.split(b"\r\n\r\n", 1)
        length = int(re.search(rb"\r\nLEN: (\d+)$", header)[1])
        assert len(queue) >= length and header.count(b"LEN: ") == 1
        texts.append(queue[:length])
        queue = queue[length:]
    return texts


@pytest.mark.parametrize("spool", ["SPOOL", "PORT02\\SPOOL"], ids=["shared", "own"])
def test_a_fault_in_flushing_the_local_buffer_loses_no_message(make_board, spool):
    shared = spool == "SPOOL"
    board = make_board(ports=1, records="" if shared else f"[port]\nmultiPort = no\nsingleSpoolDir = C:\\BOX\\{spool}\\")
    board.path(spool).mkdir(exist_ok=True)
    queue, away = board.path(spool) / "QUEUE.ZER", board.path("AWAY")

    def post(text, port=None, **env):
        board.path("C:\\T.TXT").write_bytes(text)
        return board.run("vlmutil", "/FROM:SYSOP", "/TO:joe@far.away", "/SUBJ:hi", "/FILEPATH:C:\\T.TXT", port=port, env=env)

    def attempt(fault):
        queued, buffered, struck, other, last = (letter(f"{name} {fault}") for name in "qbsol")
        post(queued)
        queue.parent.rename(away)
        post(buffered)
        away.rename(queue.parent)

        done = post(struck, VLM_FAULT=fault)
        acknowledged = done.returncode == 0 and "Not sent" not in done.text
        board.run("vlmutil")  # frees the port's semaphores
        post(other, port=1 if shared else None)
        post(last)

        texts = message_texts(queue.read_bytes())
        queue.unlink()
        assert [texts.count(text) for text in (queued, buffered, other, last)] == [1] * 4, fault
        assert texts.count(struck) == len(texts) - 4 in ([1] if acknowledged else [0, 1]), fault
        return done.returncode != KILLED

    assert strike_in_turn(attempt) > 8


@pytest.mark.parametrize("netcall_format, system, jobs", [
    ("Netcall", "preArc = yes", ["/PS", "/P"]),
    ("JanusPlus", "", ["/TU"]),
    ("JanusPlus", "maxNewsAge = 3600", ["/PS", "/PU"]),
    ("JanusPlus", "preArc = yes", ["/PS"]),
    ("FidoFTS", "preArc = yes", ["/PACKFIDO:BETA"]),
], ids=["packed-ahead", "deferred", "numbered", "archives", "bundles"])
def test_a_fault_in_the_packer_loses_no_mail(tmp_path, netcall_format, system, jobs):
    alpha = Node(tmp_path, "ALPHA", "BETA", netcall_format, system=f"{system}\nlogCosts = yes\ncostTable = 1",
                 records="[system-cost 1]\nprivateSent = 0.25", clock_speed=1)
    fido = netcall_format == "FidoFTS"
    set_aside = alpha.board.path("PACKERR")

    def finish():
        for buffer in alpha.outbound.glob("NP*"):
            os.utime(buffer, (0, 1e9))
        assert alpha.pack(*(jobs if fido else ["/PS", "/PU", "/P"])).returncode == 0

    def attempt(fault):
        old, news, private = (letter(f"{name} {fault}") for name in "onp")
        alpha.queue("TXT", old)
        finish()
        alpha.queue("BRT", news)
        alpha.queue("PRV", private)

        done = alpha.pack(*jobs, VLM_FAULT=fault)
        for number, path in enumerate(set_aside.iterdir()):
            path.rename(alpha.board.path(f"PACK\\BETA.{number}"))
        finish()
        finish()

        (alpha.outbound / "SYSCOST.LOG").unlink(missing_ok=True)
        if netcall_format == "Netcall":
            plain = (alpha.outbound / "NP000000").read_bytes()
            (alpha.outbound / "NP000000").unlink()
        shutil.rmtree(alpha.outbound / "UNPACK", ignore_errors=True)
        assert all(re.fullmatch(r"[NP]P\d{6}(\.ZIP)?|\d{8}\.MO1", name) for name in alpha.waiting()), fault
        packed = b"".join(take_files(alpha.outbound))
        assert netcall_format != "Netcall" or packed == plain, fault
        letters = [piece + b">" for piece in packed.split(b">")[:-1]]
        # A gateway's file that is still there when its bundle is finished goes into a second one.
        assert sorted(set(letters) if fido else letters) == sorted([old, news, private]) and packed.endswith(b">"), fault
        assert not any(alpha.board.path("PACK").iterdir()) and not any(set_aside.iterdir()), fault
        return done.returncode != KILLED

    assert strike_in_turn(attempt) > 8


def test_a_fault_in_a_tic_import_loses_no_file(board):
    board.write("TIC.CFG", "@NEXTTIC\nTicArea: ECHO\nTicToBrtNr: 3010000\nDelSort: TRUE\n")
    numbers = itertools.count()

    def attempt(fault):
        name, content = f"F{next(numbers)}.BIN", letter(fault)
        board.path(f"FIDO\\IN\\{name}").write_bytes(content)
        board.write("FIDO\\IN\\A.TIC", f"Area ECHO\nFile {name}\nDesc A file\n")
        done = board.run("vlmutil", "/TIC:C:\\BOX\\FIDO\\IN", env={"VLM_FAULT": fault})
        board.run("vlmutil", "/TIC:C:\\BOX\\FIDO\\IN")
        board.run("vlmutil", "/FILESEARCH:!")
        # The piece that a killed run has left keeps the name, and the whole file gets another.
        newest = board.read("LISTS\\SEARCH.LST").split("\n\n")[0].split()[-3]
        assert board.path(f"AREAS\\03010000\\{newest}").read_bytes() == content, fault
        return done.returncode != KILLED

    assert strike_in_turn(attempt) > 4


def call(link, caller_env, called_env):
    """A netcall through new modems. When one mailer is gone, the other loses its carrier."""
    link.close()
    link.plug_in()
    with Computer(link.beta.board.line(1)) as computer:
        caller = link.dial(**caller_env)
        computer.wait(lambda: b"RING" in computer.raw or caller.poll() is not None, "the call")
        computer.send("ATA\r")
        computer.wait(lambda: re.search(rb"CONNECT.*\r\n", computer.raw) or caller.poll() is not None, "the connection")
        mailers = caller, link.beta.mailer("/CALLED", **called_env)
    wait_until(lambda: any(mailer.poll() is not None for mailer in mailers), "the end of a mailer")
    for modem in link.calling_modem, link.answering_modem:
        modem.lines().dtr_drops += 1
    return tuple(mailer.wait(PATIENCE) for mailer in mailers)


@pytest.mark.parametrize("first, step", [(first, 4) for first in range(1, 5)] if EVERY_FAULT else [(9, 13)])
@pytest.mark.parametrize("side", [0, 1], ids=["caller", "called"])
@pytest.mark.parametrize("netcall_format", ["Janus", "FidoFTS"] if EVERY_FAULT else ["Janus"])
def test_a_fault_in_a_netcall_loses_no_mail(tmp_path, netcall_format, side, first, step):
    fido = netcall_format == "FidoFTS"
    options = {"clock_speed": 10, "system": "preArc = yes" if fido else ""}
    with Link(tmp_path, netcall_format, alpha=options, beta=options) as link:
        pairs = (link.alpha, link.beta), (link.beta, link.alpha)

        def attempt(fault):
            mail = {}
            for node, _ in pairs:
                mail[node] = [letter(f"{node.name} {name} {fault}") for name in "ab"]
                node.queue("PRV", mail[node][0])
                if fido:
                    (node.outbound / "12345678.PKT").write_bytes(mail[node][1])
                else:
                    node.queue("BRT", mail[node][1])
                node.pack(f"/PACKFIDO:{node.partner}" if fido else "/PS")

            environments = [{}, {}]
            environments[side] = {"VLM_FAULT": fault}
            codes = call(link, *environments)
            # On a loaded machine a call may also fail by itself, as the clock runs fast.
            assert any(call(link, {}, {}) == (0, 0) for _ in range(5)), fault

            for sender, receiver in pairs:
                arrived = b"\n".join(take_files(receiver.spool, receiver.board.path("FIDO\\IN")))
                assert set(re.findall(rb"<[A-Z]{4,5} [ab] [^<>]*>?", arrived)) == set(mail[sender]), (fault, codes)
                # What came whole in a call that failed is set aside, as a sender may have no other copy of it. Ours
                # has kept it for the next call.
                aside = b"\n".join(take_files(receiver.board.path("PACKERR")))
                assert all(found in mail[sender] for found in re.findall(rb"<[A-Z]{4,5} [ab] [^<>]*>?", aside)), fault
                assert sender.waiting() == [], (fault, codes)
            return codes == (0, 0)

        assert strike_in_turn(attempt, first, step) > 0
