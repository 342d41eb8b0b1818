"""What a benchmark reports, and how it takes its figures."""

import time
from dataclasses import dataclass

from harness.programs import cpu_seconds


@dataclass
class Row:
    """The target is on ours / peer: `most` for costs, `least` for rates."""

    name: str
    ours: float
    peer_name: str
    peer: float
    most: float = None
    least: float = None
    unit: str = "s"


def seconds(work):
    begin = time.perf_counter()
    work()
    return time.perf_counter() - begin


def best_seconds(work, runs=3):
    return min(seconds(work) for _ in range(runs))


def idle_row(name, pid, span=3):
    """A waiting process against one whole core."""
    before = cpu_seconds(pid)
    time.sleep(span)
    return Row(name, cpu_seconds(pid) - before, "one core", span, most=0.01)
