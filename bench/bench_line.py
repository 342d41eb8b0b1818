"""A caller's terminal on each driver against cat, behind the same software modem."""

import os
import select
import statistics
import subprocess
from contextlib import contextmanager

from harness.modem import Computer, Softmodem
from harness.programs import BUILD, start, stop
from measure import Row, best_seconds, idle_row, seconds

MEGABYTES = 5


def exchange(caller, key):
    """Sends a key and reads until it has come back."""
    os.write(caller.fd, key)
    while True:
        assert select.select([caller.fd], [], [], 30)[0], "the line is silent"
        if os.read(caller.fd, 1 << 20).endswith(key):
            return


def echo_micros(caller):
    return statistics.median(seconds(lambda: exchange(caller, b"x")) for _ in range(2000)) * 1e6


def file_rate(caller):
    return MEGABYTES / best_seconds(lambda: exchange(caller, b"!"), runs=5)


@contextmanager
def call(folder, *command, on_line=False):
    with Softmodem(folder / "com") as modem, Computer(modem.devices[0]) as computer, modem.call() as caller:
        computer.answer()
        os.set_blocking(computer.fd, True)
        line = computer.fd if on_line else subprocess.DEVNULL
        process = start(*command, cwd=folder, stdin=line, stdout=line,
                        env={"VLM_DRIVE_C": folder, "VLM_COM1": modem.devices[0]})
        try:
            yield caller, process
        finally:
            stop(process)


def measure(folder):
    row = b"\x1b[1;33m" + b"The quick brown fox jumps over the lazy dog. " + b"\x1b[0m" + b"-" * 22 + b"\r\n"
    (folder / "BIG.ANS").write_bytes(row * (MEGABYTES * 1_000_000 // len(row)))
    with call(folder, "cat", on_line=True) as (caller, _):
        cat_echo = echo_micros(caller)
    with call(folder, "sh", "-c", "while head -c1 >/dev/null; do cat BIG.ANS; printf !; done", on_line=True) as (caller, _):
        cat_rate = file_rate(caller)

    for kind in ("FOSSIL", "UART"):
        with call(folder, BUILD / "bench" / "line_driver", kind, "C:\\BIG.ANS") as (caller, process):
            yield Row(f"{kind}: echo of a key", echo_micros(caller), "cat", cat_echo, most=2, unit="µs")
            yield idle_row(f"{kind}: waiting for a key", process.pid)
            yield Row(f"{kind}: display file", file_rate(caller), "cat", cat_rate, least=0.25, unit="MB/s")
