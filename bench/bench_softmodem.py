"""ZMODEM through softmodem against the same transfer through a plain relay."""

import os
import random
import socket
import subprocess

from harness.modem import Computer, Softmodem
from harness.programs import free_port, start, stop, wait_until
from measure import Row, idle_row, seconds

MEGABYTES = 20
RUNS = 5


def zmodem_rate(folder, sending, receiving):
    """Until the file is whole: on a pty, the closing handshake may stall for half a minute."""
    target = folder / "in" / "data"
    target.unlink(missing_ok=True)
    rz = start("rz", "-bq", cwd=folder / "in", stdin=receiving, stdout=receiving, stderr=subprocess.DEVNULL)
    sz = start("sz", "-bq", "data", cwd=folder, stdin=sending, stdout=sending, stderr=subprocess.DEVNULL)
    try:
        wait_until(target.exists)
        return MEGABYTES / seconds(lambda: wait_until(lambda: target.stat().st_size == MEGABYTES * 1_000_000))
    finally:
        stop(sz), stop(rz)


def through_softmodem(folder):
    with Softmodem(folder / "com") as modem, Computer(modem.devices[0]) as computer, modem.call() as caller:
        computer.answer()
        return zmodem_rate(folder, computer.fd, caller.fd)


def through_socat(folder):
    port = free_port()
    with socket.create_server(("127.0.0.1", port)) as server:
        relay = start("socat", f"PTY,link={folder}/relay,rawer", f"TCP:127.0.0.1:{port},nodelay")
        connection, _ = server.accept()
        pty = os.open(folder / "relay", os.O_RDWR | os.O_NOCTTY)
        try:
            return zmodem_rate(folder, pty, connection.fileno())
        finally:
            stop(relay)
            os.close(pty)


def measure(folder):
    (folder / "data").write_bytes(random.randbytes(MEGABYTES * 1_000_000))
    (folder / "in").mkdir()
    ours, peer = zip(*((through_softmodem(folder), through_socat(folder)) for _ in range(RUNS)))
    yield Row("ZMODEM through softmodem", max(ours), "socat", max(peer), least=0.8, unit="MB/s")
    with Softmodem(folder / "com") as modem:
        yield idle_row("idle softmodem", modem.process.pid)
