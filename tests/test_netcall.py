"""Netcalls between two boards, through their modems and with the real ZMODEM programs."""

import random
import re
import shutil
import struct
import subprocess
import time

import pytest

from harness import crashmail
from harness.modem import Softmodem
from harness.netcall import NUMBER, PUBLIC_AREA, Link, unzipped
from harness.programs import PATIENCE, free_port, stop, wait_until

NEWS, MORE_NEWS, PRIVATE, REPLY = (random.Random(seed).randbytes(30_000) for seed in range(4))


def last_calls(node):
    """Name, bytes sent and bytes received of each record."""
    data = node.board.path("LASTCALL.DAT").read_bytes()
    return [(name.decode(), sent, received) for name, sent, received in struct.iter_unpack("<41p22xi4xi4x", data)]


def assert_next_call_delivers(link):
    assert link.call() == (0, 0)
    assert set(link.beta.received()) == {NEWS}
    assert set(link.alpha.received()) == {REPLY}
    assert link.alpha.waiting() == link.beta.waiting() == []


@pytest.fixture
def loaded(tmp_path):
    """Each side has mail for the other."""
    with Link(tmp_path) as link:
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        yield link


@pytest.mark.parametrize("netcall_format, system, at_beta", [
    ("Janus", "", [NEWS + PRIVATE + MORE_NEWS]),
    ("Netcall", "preArc = yes", [NEWS + PRIVATE + MORE_NEWS]),
    ("JanusExt", "preArc = yes", [NEWS + MORE_NEWS, PRIVATE]),
    ("Fido", "", [NEWS + MORE_NEWS, PRIVATE]),
], ids=["janus", "zerberus", "numbered-archives", "emsi"])
def test_mail_goes_both_ways(tmp_path, netcall_format, system, at_beta):
    with Link(tmp_path, netcall_format, alpha={"system": system}) as link:
        alpha, beta = link.alpha, link.beta
        alpha.queue("BRT", NEWS)
        alpha.pack("/PS", "/DOVOZU")
        alpha.queue("BRT", MORE_NEWS)
        alpha.post("PRV", PRIVATE)
        beta.post("PRV", REPLY)

        assert link.call() == (0, 0)

        assert (beta.received(), alpha.received()) == (at_beta, [REPLY])
        assert alpha.waiting() == beta.waiting() == []
        [(name, sent, received)] = last_calls(alpha)
        assert name == "#>BETA" and last_calls(beta) == [("#>ALPHA", received, sent)] and sent > received > 0
        for node in alpha, beta:
            assert "SESAME" not in node.log().upper() and node.board.errors() == ""
            assert not any(node.board.path("PORT01\\SEND").iterdir())
            assert not any(node.board.path("PORT01\\RECEIVE").iterdir())


@pytest.mark.parametrize("password", ["AB}CD", "X]Y", "Q\x01Z"], ids=["brace", "bracket", "control"])
def test_an_emsi_password_of_any_bytes_admits_and_stays_secret(tmp_path, password):
    both = {"system": f"password = {password}"}
    with Link(tmp_path, "Fido", alpha=both, beta=both) as link:
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        assert_next_call_delivers(link)
        for node in link.alpha, link.beta:
            log = node.log()
            assert "{}{8N1" in log
            # The length in front of the logged copy would count the password.
            copies = re.findall(r"\*\*EMSI_DAT([0-9A-F]{4})(.*) \[Netcall\]$", log, re.M)
            assert len(copies) == 2 and all(int(length, 16) == len(shown) for length, shown in copies)
            for form in password, password.replace("\x01", "?"):
                assert not any(form[start:start + 3] in log for start in range(len(form) - 2))


def test_the_box_hands_a_netcall_over(loaded):
    beta = loaded.beta
    beta.processes.append(beta.board.start_port(1, env=beta.env, stdout=subprocess.DEVNULL))
    assert loaded.dial("/TRYS:5", "/DELAY:1").wait(3 * PATIENCE) == 0
    wait_until(lambda: beta.board.path("LASTCALL.DAT").exists() and "#>ALPHA" in str(last_calls(beta)),
               "the netcall's record")
    assert (beta.received(), loaded.alpha.received()) == ([NEWS], [REPLY])
    assert loaded.alpha.waiting() == beta.waiting() == []


def answer_by_socat(link):
    """BETA answers as docs/netcalls.md has it for EMSI. socat ends its child with SIGTERM when the caller has hung up."""
    beta = link.beta
    listening = free_port()
    socat = beta.board.start("socat", f"TCP-LISTEN:{listening},bind=127.0.0.1,reuseaddr,fork,max-children=1",
                             "EXEC:vlmcall /CALLED", port=1, env={**beta.env, "VLM_COM1": "-"})
    link.calling_modem.close()
    link.calling_modem = Softmodem(link.alpha.board.line(1), phone_book={NUMBER: listening})
    return socat


@pytest.mark.parametrize("netcall_format", ["Fido", "Janus"], ids=["emsi", "janus"])
def test_each_call_that_socat_hands_over_is_booked(tmp_path, netcall_format):
    after = "[port]\nafterAnswerCommand = C:\\SEEN.BAT @U @K\n[system-cost 1]\nperCall = 0.10"
    with Link(tmp_path, netcall_format, beta={"records": after, "system": "logCosts = yes\ncostTable = 1"}) as link:
        beta = link.beta
        beta.board.write("C:\\SEEN.BAT", '#!/bin/sh\necho "$@" >> "$VLM_DRIVE_C/SEEN"\n')
        socat = answer_by_socat(link)
        try:
            for calls in range(1, 4):
                link.alpha.post("BRT", NEWS)
                assert link.dial().wait(PATIENCE) == 0
                wait_until(lambda: beta.board.path("LASTCALL.DAT").exists() and len(last_calls(beta)) == calls,
                           "the netcall's record")
            wait_until(lambda: beta.board.path("C:\\SEEN").exists() and beta.board.read("C:\\SEEN").count("\n") == 3)
        finally:
            stop(socat)
        assert beta.board.read("C:\\SEEN") == "TRUE\n" * 3
        totals = [line.split()[4] for line in (beta.outbound / "SYSCOST.LOG").read_bytes().splitlines()]
        assert totals == [b"-0.1000", b"-0.2000", b"-0.3000"]
        assert beta.received() == [NEWS] * 3


@pytest.mark.parametrize("older", ["alpha", "beta"], ids=["older-calls", "older-answers"])
@pytest.mark.parametrize("netcall_format, transfer", [
    ("Fido", "[transfer 1]\nname = ZMODEM\n[transfer 2]\nname = ASCII"),
    ("FidoFTS", "[transfer 1]\nname = ZMODEM\ndszLog = no"),
], ids=["with-text-protocol", "without-log"])
def test_a_board_that_names_its_protocol_zmodem_exchanges_mail_over_emsi(tmp_path, older, netcall_format, transfer):
    """Boards made by an older release name the first protocol ZMODEM, and offer ASCII as well; some write no log
    of what their protocol moved, which leaves its exit code to tell."""
    records = {"system": "preArc = yes"}
    older_records = {**records, "records": transfer}
    with Link(tmp_path, netcall_format, **{older: older_records, ({"alpha", "beta"} - {older}).pop(): records}) as link:
        alpha, beta = link.alpha, link.beta
        if netcall_format == "Fido":
            alpha.post("BRT", NEWS)
            beta.post("PRV", REPLY)
        else:
            (alpha.outbound / "0000A001.PKT").write_bytes(NEWS)
            (beta.outbound / "0000B001.PKT").write_bytes(REPLY)
        [(sent_name, sent)] = [(path.name, path.read_bytes()) for path in alpha.outbound.iterdir()]
        [(reply_name, reply)] = [(path.name, path.read_bytes()) for path in beta.outbound.iterdir()]
        socat = answer_by_socat(link)
        try:
            assert link.dial().wait(PATIENCE) == 0
            wait_until(lambda: beta.board.path("LASTCALL.DAT").exists(), "the netcall's record")
        finally:
            stop(socat)
        if netcall_format == "Fido":
            assert beta.spool.joinpath("ALPHA.000").read_bytes() == sent
            assert alpha.spool.joinpath("BETA.000").read_bytes() == reply
        else:
            assert beta.board.path(f"FIDO\\IN\\{sent_name}").read_bytes() == sent
            assert alpha.board.path(f"FIDO\\IN\\{reply_name}").read_bytes() == reply
        assert alpha.waiting() == beta.waiting() == []
        for node in alpha, beta:
            assert "{ZMO,ARC,XMA,FNC}" in node.log() and "ASCII" not in node.log()
            assert node.board.errors() == ""


def test_a_buffer_that_the_log_does_not_name_as_sent_stays(tmp_path):
    with Link(tmp_path, "Fido") as link:
        alpha, beta = link.alpha, link.beta
        alpha.post("BRT", NEWS)
        alpha.post("PRV", PRIVATE)
        beta.post("PRV", REPLY)
        # Both buffers go through, but ZMODEM's log forgets the private one.
        forget = 'log=$VLM_DRIVE_C/$(printf %s "${DSZLOG:3}" | tr "\\\\" /); sed -i "/PP000000/d" "$log"'
        undo = alpha.wrap_protocol(after=f"[ $2 = SEND ] && {{ {forget}; }}")
        assert link.call() == (0, 0)
        assert "Not sent whole, stays for the next netcall: PP000000.ZIP" in alpha.log()
        assert "PP000000" in alpha.waiting() and not any(name.startswith("NP") for name in alpha.waiting())
        assert beta.received() == [NEWS, PRIVATE]
        undo()
        assert link.call() == (0, 0)
        assert (beta.received(), alpha.waiting()) == ([NEWS, PRIVATE, PRIVATE], [])


def test_a_transfer_that_logs_nothing_sent_keeps_the_buffers(tmp_path):
    with Link(tmp_path, "Fido") as link:
        alpha, beta = link.alpha, link.beta
        alpha.post("BRT", NEWS)
        beta.post("PRV", REPLY)
        # ALPHA's ZMODEM sends all, but writes no log of it.
        undo = alpha.wrap_protocol(before="[ $2 = SEND ] && unset DSZLOG")
        assert link.call() == (1, 0)
        assert "sent nothing whole: every buffer stays" in alpha.log()
        assert "NP000000" in alpha.waiting() and not alpha.board.path("LASTCALL.DAT").exists()
        # BETA has its own buffer's arrival in its log, and lets it go.
        assert (beta.received(), alpha.received(), beta.waiting()) == ([NEWS], [REPLY], [])
        undo()
        assert link.call() == (0, 0)
        assert (beta.received(), alpha.waiting()) == ([NEWS, NEWS], [])


def test_the_text_protocol_carries_no_netcall(tmp_path):
    with Link(tmp_path, "JanusPlus", alpha={"system": "phones.protocol[1] = 2"}) as link:
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        assert link.call() == (1, 1)
        assert "No netcall by a protocol that carries only text" in link.alpha.log()
        assert link.alpha.received() == link.beta.received() == []
        assert link.alpha.waiting() and link.beta.waiting()


def test_a_refused_emsi_caller_learns_it_at_once(tmp_path):
    with Link(tmp_path, "Fido", alpha={"system": "password = Barley"}) as link:
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        # The refusal is a failed log-in: with /BAD:1, no second try follows.
        caller, called = link.connect("/TRYS:3", "/BAD:1")
        assert caller.wait(PATIENCE) == 1
        called.wait(PATIENCE)
        assert "The called system holds all traffic (HAT): it refuses this call" in link.alpha.log()
        assert "tries so far: 1" not in link.alpha.log()
        assert "Wrong password from ALPHA" in link.beta.log() and "Netzzugriff" not in link.alpha.log()
        assert link.alpha.received() == link.beta.received() == []
        assert link.alpha.waiting() and link.beta.waiting()


def test_requests_are_served_up_to_the_limit_with_a_report_that_a_tosser_reads(tmp_path):
    with Link(tmp_path, "FidoFTS", alpha={"system": "preArc = yes"},
              beta={"records": PUBLIC_AREA + "[mailer]\nrequestMaxFiles = 3"}) as link:
        alpha, beta = link.alpha, link.beta
        names = [f"FILE{number}.TXT" for number in range(5)]
        for name in names:
            beta.board.write(f"C:\\PUBLIC\\{name}", name)
        beta.board.write("C:\\PUBLIC\\FILES.BBS", "".join(f"{name} A file\n" for name in names))
        beta.board.run("vlmutil", "/FILESEARCH:!")
        (alpha.outbound / "00F00002.REQ").write_text("".join(f"{name.lower()}\r\n" for name in names))
        (alpha.outbound / "EXTRA.TRA").write_text("C:\\BOX\\TEXT\\NOREQ.TXT\r\n")
        alpha.board.path("PACK\\12345678.PKT").write_bytes(NEWS)
        alpha.pack("/PACKFIDO:BETA")

        assert link.call() == (0, 0)

        inbound = alpha.board.path("FIDO\\IN")
        files = sorted(path.name for path in inbound.iterdir())
        assert files[2:] == names[:3] and all(name.endswith(".PKT") for name in files[:2])
        assert sorted(path.name for path in beta.board.path("FIDO\\IN").iterdir()) == ["00000000.MO1", "NOREQ.TXT"]
        assert unzipped(beta.board.path("FIDO\\IN\\00000000.MO1").read_bytes()) == NEWS
        assert alpha.waiting() == []

    report = toss(tmp_path / "tosser", inbound)
    assert b"File-request report" in report and b"FILE2.TXT         9 Bytes" in report
    assert report.count(b"the limit of files is reached") == 2


def toss_all(folder, inbound, own="2:240/1", partner="2:240/2"):
    """The messages that crashmail imports from the packets in the inbound, of which it must take each. It cuts long
    paths, so they are relative."""
    for name in "netmail", "bad":
        (folder / name).mkdir(parents=True)
    (folder / "in").symlink_to(inbound)
    done = crashmail.toss(folder, own, f'{partner} "" "Sesame"', [f'NETMAIL "NETMAIL" {own} MSG "netmail"',
                                                                  f'AREA "BAD" {own} MSG "bad"'])
    assert not [path.name for path in inbound.iterdir() if ".PK" in path.name], done.stdout
    assert not list((folder / "bad").glob("*.msg")), done.stdout
    return [path.read_bytes() for path in sorted((folder / "netmail").glob("*.msg"))], done.stdout


def toss(folder, inbound):
    """The one message that crashmail imports from the packets in the inbound."""
    messages, output = toss_all(folder, inbound)
    assert len(messages) == 1, output
    return messages[0]


def test_the_packets_of_a_poll_and_of_a_file_request_are_all_tossed(tmp_path):
    """Our own packets take new names in each call; a tosser takes none that the inbound had to rename."""
    with Link(tmp_path, "FidoFTS", alpha={"system": "preArc = yes"}, beta={"records": PUBLIC_AREA}) as link:
        alpha, beta = link.alpha, link.beta
        beta.board.write("C:\\PUBLIC\\FILE.TXT", "A file")
        beta.board.write("C:\\PUBLIC\\FILES.BBS", "FILE.TXT A file\n")
        beta.board.run("vlmutil", "/FILESEARCH:!")
        assert link.call() == (0, 0)
        (alpha.outbound / "00F00002.REQ").write_text("FILE.TXT\r\n")
        assert link.call() == (0, 0)
        inbound = alpha.board.path("FIDO\\IN")
        assert alpha.board.path("FIDO\\IN\\FILE.TXT").read_bytes() == b"A file"
        polls = list(beta.board.path("FIDO\\IN").glob("*.PKT"))
    assert b"File-request report" in toss(tmp_path / "tosser", inbound)
    # The poll's packet, without messages, came to the other side too.
    assert polls
    assert toss_all(tmp_path / "other tosser", polls[0].parent, own="2:240/2", partner="2:240/1")[0] == []


@pytest.mark.parametrize("netcall_format", ["Fido", "Janus"], ids=["emsi", "janus"])
def test_a_caller_that_a_busy_port_turns_away_logs_what_it_was_told(tmp_path, netcall_format):
    with Link(tmp_path, netcall_format) as link:
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        held = link.beta.board.hold_semaphore("P-ALPHA")
        assert link.call() == (1, 1)
        assert "The caller is turned away: another port is using its buffers" in link.beta.log()
        log = link.alpha.log()
        assert "The called system turns us away, saying: Netzzugriff zur Zeit nicht moeglich [Caller]" in log
        assert "The transfer failed" not in log and "did not get ready" not in log
        held.close()
        assert_next_call_delivers(link)


def test_a_wrong_password_loses_nothing(loaded):
    systems = loaded.alpha.board.path("SYSDB\\SYSTEME.DAT")
    right = systems.read_bytes()
    systems.write_bytes(right.replace(b"Sesame", b"Barley"))
    assert loaded.call() == (1, 1)
    assert loaded.beta.received() == [] and not loaded.beta.board.path("LASTCALL.DAT").exists()
    systems.write_bytes(right)
    assert_next_call_delivers(loaded)


def test_a_carrier_cut_in_the_middle_of_a_file_loses_nothing(loaded):
    stalled = loaded.beta.board.path("STALLED")
    # Only the start of BETA's buffer gets onto the line.
    undo = loaded.beta.wrap_protocol(before=f'[ $2 = SEND ] && exec > >(dd bs=1 count=9000 status=none; touch "{stalled}"; sleep 60)')
    mailers = loaded.connect()
    wait_until(stalled.exists)
    loaded.answering_modem.lines().dtr_drops += 1
    assert [mailer.wait(PATIENCE) for mailer in mailers] == [1, 1]
    assert loaded.alpha.received() == loaded.beta.received() == []
    undo()
    assert_next_call_delivers(loaded)


@pytest.mark.parametrize("moment, other_code", [
    ({"before": "[ $2 = SEND ] && kill -KILL $PPID && exit 1"}, 1),
    ({"before": "[ $2 = RECEIVE ] && kill -KILL $PPID"}, 0),
    ({"before": "[ $2 = RECEIVE ] && kill -TERM $PPID && exit 1"}, 1),
], ids=["before-sending", "while-the-protocol-finishes", "terminated"])
def test_a_killed_mailer_loses_nothing(loaded, moment, other_code):
    undo = loaded.alpha.wrap_protocol(**moment)
    caller, called = loaded.connect()
    assert caller.wait(PATIENCE) not in (0, 1)
    assert called.wait(PATIENCE) == other_code
    undo()
    assert_next_call_delivers(loaded)


@pytest.mark.parametrize("killed, seen, moment", [
    ("caller", "alpha", "Starting the EMSI handshake"),  # the answering side waits for the caller's EMSI
    ("called", "beta", "Waiting for the other side's EMSI_DAT"),  # the caller waits for it to take its EMSI_DAT
], ids=["caller", "called"])
def test_the_line_of_a_killed_mailer_drops_its_call(tmp_path, killed, seen, moment):
    with Link(tmp_path, "Fido") as link:
        mailers = dict(zip(["caller", "called"], link.connect()))
        wait_until(lambda: moment in getattr(link, seen).log(), "the moment")
        victim = mailers.pop(killed)
        victim.kill()
        victim.wait()
        killed_at = time.monotonic()
        [other] = mailers.values()
        own, far = link.calling_modem, link.answering_modem
        if killed == "called":
            own, far = far, own
        wait_until(lambda: not far.lines().dcd, "the end of the call", timeout=10)
        assert other.wait(PATIENCE) != 0 and time.monotonic() - killed_at < 10
        assert not own.lines().dtr
        log = (link.beta if killed == "caller" else link.alpha).log()
        assert "The carrier was lost" in log
        assert "does not speak EMSI" not in log and "was not acknowledged" not in log


@pytest.mark.parametrize("side, ending", [
    (0, "[ $2 = RECEIVE ] && exit 1"),
    (1, "[ $2 = SEND ] && exit 1"),
    (1, "[ $2 = SEND ] && kill -TERM $PPID && sleep 60"),
], ids=["caller", "called", "called-terminated"])
def test_a_call_that_fails_at_its_very_end_on_one_side_loses_nothing(loaded, side, ending):
    node = (loaded.alpha, loaded.beta)[side]
    node.wrap_protocol(after=ending)
    assert loaded.call()[side] != 0 and node.waiting()
    assert f"The transfer failed [{('Caller', 'Called')[side]}]" in node.log()
    assert (loaded.beta.received(), loaded.alpha.received()) == ([NEWS], [REPLY])


@pytest.mark.parametrize("evaluated", [False, True], ids=["by-exit-code", "log-evaluated"])
def test_a_sending_run_without_a_log_that_fails_keeps_its_buffers(tmp_path, evaluated):
    # Without a log only the exit code tells what went: a run that failed may have moved nothing whole.
    beta = {"system": "evaluateLog = yes" if evaluated else "", "records": "[transfer 1]\ndszLog = no"}
    with Link(tmp_path, "JanusPlus", beta=beta) as link:
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        undo = link.beta.wrap_protocol(after="[ $2 = SEND ] && exit 1")
        assert link.call()[1] != 0
        assert "PP000000" in link.beta.waiting()
        undo()
        assert_next_call_delivers(link)


@pytest.mark.parametrize("evaluated, unlogged", [(False, False), (True, False), (False, True)],
                         ids=["set-aside-whole", "log-evaluated", "set-aside-without-log"])
def test_the_first_file_of_a_call_that_breaks_off_in_the_second(tmp_path, evaluated, unlogged):
    both = {"system": "evaluateLog = yes" if evaluated else ""}
    # A receiving protocol that writes no log leaves no telling which files are whole.
    alpha = {**both, "records": "[transfer 1]\ndszLog = no" if unlogged else ""}
    with Link(tmp_path, "JanusPlus", alpha=alpha, beta=both) as link:
        link.beta.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        link.beta.wrap_protocol(before="[ $2 = SEND ] && exec > >(dd bs=1 count=45000 status=none)")
        assert link.call() == (1, 1)
        assert "NP000000.ZIP" in link.alpha.board.read("PORT01\\DSZ.LOG")
        assert link.alpha.received() == [NEWS] * evaluated
        aside = [unzipped(path.read_bytes()) for path in link.alpha.board.path("PACKERR").glob("*")]
        # Whole or not, what came is the only copy if the other side deletes each file that it sent.
        assert aside == [NEWS] * (not evaluated)
        assert ("NP000000" in link.beta.waiting()) != evaluated and "PP000000" in link.beta.waiting()


def test_a_protocol_that_goes_both_ways_runs_once(tmp_path):
    both = {"records": "[transfer 1]\nbothWays = yes\nsendCommand = BOTH.BAT %F %D\nbatchSendCommand = BOTH.BAT %F %D"}
    with Link(tmp_path, alpha=both, beta=both) as link:
        send, receive = '"${0%/*}/TRANSFER.BAT" ZMODEM SEND "$1"', '"${0%/*}/TRANSFER.BAT" ZMODEM RECEIVE "$2"'
        link.alpha.board.write("TOOLS\\BOTH.BAT", f"#!/bin/sh\n{send} && {receive}\n")
        link.beta.board.write("TOOLS\\BOTH.BAT", f"#!/bin/sh\n{receive} && {send}\n")
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        assert_next_call_delivers(link)


def test_a_full_spool_loses_nothing(loaded):
    fillers = [loaded.beta.spool / f"ALPHA.{number:03}" for number in range(1000)]
    for filler in fillers:
        filler.touch()
    assert loaded.call() == (0, 1)
    assert "kept for the next netcall" in loaded.beta.board.errors()
    for filler in fillers:
        filler.unlink()
    assert_next_call_delivers(loaded)


@pytest.fixture
def small_disk(tmp_path):
    """An empty directory on a file system of 40 MB of its own, which root may mount."""
    disk = tmp_path / "BETA"
    disk.mkdir()
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=40m", "tmpfs", disk], stderr=subprocess.DEVNULL).returncode:
        pytest.skip("mounting a small disk needs root")
    yield disk
    subprocess.run(["umount", "-l", disk], check=True)


@pytest.mark.parametrize("room, named", [
    (100_000, "The disk is nearly full: C: has .0 MB free, for C:\\BOX\\PORT01\\RECEIVE\\"),
    # The protocol deletes the file that it could not finish, which frees the room again.
    (2_500_000, "The disk ran full during the transfer: C: has 2.4 MB free again, after a file that could not be "
                "finished had taken 2.4 MB, for C:\\BOX\\PORT01\\RECEIVE\\"),
], ids=["before", "during"])
def test_a_netcall_on_a_full_disk_names_the_disk(tmp_path, small_disk, room, named):
    large = random.Random(9).randbytes(4_000_000)
    with Link(tmp_path) as link:
        link.alpha.post("BRT", large)
        link.beta.post("PRV", REPLY)
        filler = small_disk / "FILLER"
        filler.write_bytes(bytes(shutil.disk_usage(small_disk).free - room))
        assert link.call() == (1, 1)
        assert named in link.beta.board.errors()
        filler.unlink()
        assert link.call() == (0, 0)
        assert (link.beta.received(), link.alpha.received()) == ([large], [REPLY])
        assert link.alpha.waiting() == link.beta.waiting() == []


def test_a_command_that_ends_the_mailer_keeps_the_outcome(tmp_path):
    ports = "[port]\nbeforeCallCommand = C:\\SEEN.BAT @S @K\nafterCallCommand = %E7"
    with Link(tmp_path, alpha={"records": ports}, beta={"records": "[port]\nafterAnswerCommand = C:\\SEEN.BAT @U @K"}) as link:
        for node in link.alpha, link.beta:
            node.board.write("C:\\SEEN.BAT", '#!/bin/sh\necho "$@" > "$VLM_DRIVE_C/SEEN"\n')
        link.alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        link.answering_modem.lines().dtr = True
        mailers = link.dial(), link.answer("/USERNAME:%E9 @K")
        assert [mailer.wait(2 * PATIENCE) for mailer in mailers] == [7, 0]
        assert link.beta.board.read("C:\\SEEN") == "%E9 @K TRUE\n"
        assert link.alpha.received() == [REPLY] and link.alpha.waiting() == []
        assert link.alpha.board.read("C:\\SEEN") == "BETA TRUE\n"


def test_a_second_try_sends_all_again(tmp_path):
    with Link(tmp_path, "JanusPlus") as link:
        alpha = link.alpha
        alpha.post("BRT", NEWS)
        link.beta.post("PRV", REPLY)
        (alpha.outbound / "EXTRA.TRA").write_text("C:\\BOX\\TEXT\\NOREQ.TXT\r\n")
        failed = alpha.board.path("FAILED")
        alpha.wrap_protocol(after=f'[ $2 = SEND ] && mkdir "{failed}" 2>/dev/null && exit 1')
        caller, called = link.connect("/TRYS:9", "/DELAY:3")
        assert called.wait(PATIENCE) == 1
        assert (link.answer().wait(PATIENCE), caller.wait(PATIENCE)) == (0, 0)
        assert (link.beta.received(), alpha.received(), alpha.waiting()) == ([NEWS], [REPLY], [])
        assert link.beta.board.path("FIDO\\IN\\NOREQ.TXT").exists()


def test_exit_codes_without_a_netcall(make_board):
    board = make_board(records="""
        [extcall 1]
        command = C:\\CALL.BAT @I
        checkExitCode = yes
        successExitCode = 3
        [system FAR]
        netName = FAR
        format = Janus
        externalCall = 1
        [system NEAR]
        netName = NEAR
        format = JanusPlus
        """)
    board.write("C:\\CALL.BAT", '#!/bin/sh\necho mail > "$1/CALLED.ZIP"\nexit 3\n')
    mailer = lambda *options, **more: board.run("vlmcall", *options, env={"VLM_CLOCK_SPEED": 50}, **more)
    assert "/SYSTEM:<name>" in mailer("/?").text
    assert mailer().returncode == 0
    assert mailer("/CALLER", "/SYSTEM:NOBODY").returncode == 1
    assert mailer("/CALLER", "/SYSTEM:FAR", port=1).returncode == 1  # the port has no device
    assert mailer("/CALLER", "/SYSTEM:FAR").returncode == 0
    assert mailer("/CALLER", "/SYSTEM:NEAR", "/EIL").returncode == 1
    assert "no such mail" in board.log("RIVURIR.LOG") and board.read("SPOOL\\FAR.000") == "mail\n"
