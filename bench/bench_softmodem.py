"""ZMODEM through softmodem against the same transfer through a plain relay."""

import os
import random
import socket

from harness.modem import Computer, Softmodem
from harness.programs import free_port, start, stop, wait_until
from measure import Row, idle_row, seconds

MEGABYTES = 20


def zmodem_rate(folder, sending, receiving):
    """Until the file is whole: the closing handshake has pauses of its own."""
    rates = []
    for _ in range(3):
        target = folder / "in" / "data"
        target.unlink(missing_ok=True)
        rz = start("rz", "-bq", cwd=folder / "in", stdin=receiving, stdout=receiving)
        sz = start("sz", "-bq", "data", cwd=folder, stdin=sending, stdout=sending)
        whole = lambda: target.exists() and target.stat().st_size == MEGABYTES * 1_000_000
        wait_until(target.exists)
        rates.append(MEGABYTES / seconds(lambda: wait_until(whole)))
        sz.wait(), rz.wait()
    return max(rates)


def measure(folder):
    (folder / "data").write_bytes(random.randbytes(MEGABYTES * 1_000_000))
    (folder / "in").mkdir()
    with Softmodem(folder / "com") as modem, Computer(modem.devices[0]) as computer:
        idle = idle_row("idle softmodem", modem.process.pid)
        with modem.call() as caller:
            computer.answer()
            ours = zmodem_rate(folder, computer.fd, caller.fd)

    port = free_port()
    with socket.create_server(("127.0.0.1", port)) as server:
        relay = start("socat", f"PTY,link={folder}/relay,rawer", f"TCP:127.0.0.1:{port},nodelay")
        connection, _ = server.accept()
        pty = os.open(folder / "relay", os.O_RDWR | os.O_NOCTTY)
        peer = zmodem_rate(folder, pty, connection.fileno())
        stop(relay)
        os.close(pty)
    yield Row("ZMODEM through softmodem", ours, "socat", peer, least=0.8, unit="MB/s")
    yield idle
