"""A port that waits and one whose caller is idle; and the file search against grep."""

import random
import re
import subprocess
from pathlib import Path

from harness.box import Box
from measure import Row, best_seconds, idle_row, seconds

WORDS = "editor game utility driver source graphics sound modem archive manual font picture library demo".split()


def resident_megabytes(pid):
    return int(re.search(r"VmRSS:\s*(\d+)", Path(f"/proc/{pid}/status").read_text())[1]) / 1024


def search_seconds(caller):
    """From the key that starts the search to the board's answer."""
    caller.prompt().send("find /s:zyzzyva")
    caller.settle()
    return seconds(lambda: (caller.enter(""), caller.expect("No file was found")))


def measure(folder):
    with Box(folder / "board", ports=1, VLM_CLOCK_SPEED=1).open() as box:
        pid = box.processes[1].pid
        yield idle_row("waiting port", pid, span=10)
        yield Row("memory of a waiting port", resident_megabytes(pid), "the limit", 16, most=1, unit="MB")

        caller = box.log_in()
        yield idle_row("port with an idle caller", pid, span=10)

        files = (f"{number:9} 24.12.1994 {f'F{number}.ZIP':12} {' '.join(random.choices(WORDS, k=6))}\n"
                 for number in range(1, 100_001))
        path = box.write("LISTS\\SEARCH.LST", "@NextSearchArea\n/FILES/UPLOAD\n" + "".join(files))
        ours = min(search_seconds(caller) for _ in range(5))
        grep = best_seconds(lambda: subprocess.run(["grep", "-i", "zyzzyva", path]), runs=5)
        yield Row("file search in 100,000 lines", ours, "grep -i", grep, most=5)
