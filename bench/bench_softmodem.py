"""ZMODEM through softmodem against the same transfer through a plain relay."""

import os
import random
import socket
import subprocess
import time

from harness.modem import Computer, Softmodem
from harness.programs import PATIENCE, free_port, start, stop
from measure import Row, idle_row

MEGABYTES = 100
RUNS = 7


def zmodem_rate(folder, sending, receiving):
    """From the start of sz until the file is whole, looked at every half millisecond: on a pty, the closing
    handshake may stall for half a minute."""
    target = folder / "in" / "data"
    target.unlink(missing_ok=True)
    rz = start("rz", "-bq", cwd=folder / "in", stdin=receiving, stdout=receiving, stderr=subprocess.DEVNULL)
    began = time.perf_counter()
    sz = start("sz", "-bq", "data", cwd=folder, stdin=sending, stdout=sending, stderr=subprocess.DEVNULL)
    try:
        while size_of(target) < MEGABYTES * 1_000_000:
            assert time.perf_counter() - began < PATIENCE, "the transfer did not end"
            time.sleep(0.0005)
        return MEGABYTES / (time.perf_counter() - began)
    finally:
        stop(sz), stop(rz)


def size_of(path):
    try:
        return path.stat().st_size
    except FileNotFoundError:
        return 0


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
