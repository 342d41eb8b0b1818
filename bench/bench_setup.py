"""The setup program when it waits, and its list of many users against that of few."""

import time

from harness.board import Board
from harness.screen import function_key
from harness.setup import Setup
from measure import Row, idle_row


def list_seconds(setup, users):
    """From the key until the list is on the screen; the best of several."""
    times = []
    for _ in range(10):
        setup.desktop().settle(0.1)
        begin = time.perf_counter()
        setup.send(function_key(8))
        setup.expect(f"Users ({users})")
        times.append(time.perf_counter() - begin)
        setup.escape()
    return min(times)


def measure(folder):
    seconds = {}
    for users in (100, 10_000):
        records = "".join(f"[user U{number}]\nrealName = User {number}\n" for number in range(users - 2))
        with Setup(Board(folder / str(users), records=records)) as setup:
            seconds[users] = list_seconds(setup, users)
            if users == 10_000:
                setup.send(function_key(8))
                setup.settle()
                yield idle_row("setup idle, a list open", setup.process.pid, span=10)
    yield Row("list of 10,000 users", seconds[10_000], "of 100", seconds[100], most=2)
