import random

import pytest
from harness.modem import Computer, Softmodem
from harness.programs import PATIENCE, free_port, run, start, stop, wait_until


def test_calls_are_answered_and_ended_by_either_side(tmp_path):
    with Softmodem(tmp_path / "com") as modem, Computer(modem.devices[0]) as computer:
        lines = computer.modem_lines
        with modem.call() as caller:
            caller.send("early")
            computer.answer()
            assert lines.dcd and lines.rings >= 1
            assert computer.expect("early") == b""
            with modem.call() as second:
                second.expect("busy")
                second.wait_closed()
            computer.send("good-bye")
            computer.hang_up()
            caller.expect("good-bye")
            caller.wait_closed()
            assert not lines.dcd

        computer.command("ATS0=1")
        with modem.call() as caller:
            computer.expect("CONNECT")
            caller.send("last words")
        computer.expect("last words")
        computer.expect("NO CARRIER")
        assert not lines.dcd
    assert not list(tmp_path.iterdir())


def test_a_call_outlives_a_hand_over_but_not_the_last_program(tmp_path):
    with Softmodem(tmp_path / "com") as modem, modem.call() as caller:
        with Computer(modem.devices[0]) as box:
            box.answer()
            caller.send("before")
        caller.send(" between")
        with Computer(modem.devices[0]) as mailer:
            mailer.expect("before between")
            mailer.send("taken over")
            caller.expect("taken over")
        caller.wait_closed(timeout=10)
        assert not modem.lines().dtr and not modem.lines().dcd


def test_dialling_and_escaping(tmp_path):
    with Softmodem(tmp_path / "far") as far, Computer(far.devices[0]) as answering:
        book = {"030-555": far.port, "999": free_port()}
        with Softmodem(tmp_path / "a", tmp_path / "b", phone_book=book) as near, \
                Computer(near.devices[0]) as first, Computer(near.devices[1]) as second:
            first.command(f"ATD127.0.0.1:{far.port}", "NO CARRIER")
            first.command("ATD999", "NO ANSWER")
            first.command("ATS12=2")
            first.command("ATDT030 555", "CONNECT")
            answering.answer()
            second.command("ATD030555", "BUSY")

            first.send("a+++b")
            answering.expect("a+++b")
            first.settle()
            first.send("+++")
            first.expect("OK")
            first.command("ATO", "CONNECT")
            first.settle()
            first.send("+++")
            first.expect("OK")
            first.command("ATH")
            answering.expect("NO CARRIER")


@pytest.mark.parametrize("telnet", [False, True])
def test_zmodem_beside_a_stalled_line_and_a_garbled_one(tmp_path, telnet):
    payload = random.Random(1).randbytes(20_000_000)
    (tmp_path / "data").write_bytes(payload)
    (tmp_path / "in").mkdir()
    with Softmodem(*(tmp_path / name for name in "abc"), telnet=telnet) as far, \
            Softmodem(tmp_path / "near", telnet=telnet, phone_book={"1": far.port}) as near, \
            Computer(far.devices[0]) as stalled, Computer(far.devices[1]) as receiver, \
            Computer(far.devices[2]) as garbled, Computer(near.devices[0]) as sender, far.call() as flood:
        stalled.answer()
        flood.socket.setblocking(False)
        with pytest.raises(BlockingIOError):
            for _ in range(10_000):
                flood.socket.send(payload[:65536].replace(b"\xff", b"x"))
        garbled.send(payload[:200_000])
        sender.command("ATD1", "CONNECT")
        receiver.answer()

        # On a pty, sz and rz may flush their own last words away and then wait for each other.
        rz = start("rz", "-bq", cwd=tmp_path / "in", stdin=receiver.fd, stdout=receiver.fd)
        sz = start("sz", "-bq", "data", cwd=tmp_path, stdin=sender.fd, stdout=sender.fd)
        arrived = tmp_path / "in" / "data"
        wait_until(lambda: arrived.exists() and arrived.stat().st_size == len(payload), "the file", PATIENCE * 3)
        stop(sz), stop(rz)
    assert arrived.read_bytes() == payload


def test_what_cannot_start_says_why(tmp_path):
    (tmp_path / "book").write_text("# comment\n1 :23\n2 nowhere\n")
    (tmp_path / "file").write_text("precious")
    with Softmodem(tmp_path / "com") as modem:
        for arguments, reason in [
            (["--listen", modem.port, "new"], "Address already in use"),
            (["--phonebook", "book", "new"], "book:3: "),
            (["com"], "in use by another modem"),
            (["file"], "exists already"),
            (["--listen"], "softmodem: --listen needs a value\nusage: "),
            (["--bogus", "new"], "softmodem: unknown option --bogus\nusage: "),
            ([], "softmodem: no device given\nusage: "),
        ]:
            done = run("softmodem", *arguments, cwd=tmp_path)
            assert done.returncode != 0 and reason in done.text
        helped = run("softmodem", "--help", cwd=tmp_path)
        assert helped.returncode == 0 and "--phonebook FILE " in helped.text
        assert modem.devices[0].exists() and (tmp_path / "file").read_text() == "precious"
