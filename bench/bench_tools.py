"""The stand-alone tools against the plain Unix tools that do the least of their work."""

import bisect
import itertools
import random

from harness import mailbuffers
from harness.programs import run
from measure import Row, best_seconds

MESSAGES = 50_000
BODY = (b"Some words of an ordinary message, seventy-six columns wide as mail used to be\r\n" * 25)[:1880]
ZCONNECT = b"EMP: /AREA\r\nABS: me@box.zer\r\nBET: Hi\r\nEDA: 19941224180500W+1\r\nMID: 1@box.zer\r\nROT: box\r\nLEN: %d\r\n\r\n"
NETCALL = b"/AREA\r\nHi\r\nME@BOX.ZER\r\n9412241805\r\nBOX\r\n1@BOX\r\nT\r\n%d\r\n"
HOSTILE = 20_000_000
FRONTS = [b"LE\r", b"LN\r", b"EN\r", b"EM\n", b"AB\r", b"BE\n", b"MI\r", b"RO\n"]
OWN_LINES = [b"X-Foo%d: a\r\n" % n for n in range(90)]


def _name_fronts(dice):
    return b"".join(dice.choice(FRONTS) for _ in range(90))


def _own_lines(dice):
    return b"".join(dice.sample(OWN_LINES, 90))


def _hostile(dice, shape):
    """Messages whose lengths are all wrong, each header with `shape`'s lines in front."""
    messages, size = [], 0
    while size < HOSTILE:
        body = b"Ein ganz gewoehnlicher Text einer Nachricht\r\n" * dice.randrange(1, 8)
        length = max(0, len(body) + dice.choice([-1, 1]) * dice.randrange(1, 300))
        header = ZCONNECT.replace(b"1@box", b"%d@box" % len(messages)) % length
        messages.append(shape(dice) + header + body)
        size += len(messages[-1])
    return b"".join(messages)


def measure(folder):
    def timed(command):
        def once():
            (folder / "out").unlink(missing_ok=True)
            run("sh", "-c", f"{command} >log", cwd=folder)
        return best_seconds(once)

    # Messages of every kind that mail holds, each its own, with bodies of mail's sizes.
    dice, messages, size = random.Random(1), [], 0
    while size < len(BODY) * MESSAGES:
        body = mailbuffers.text_body(dice) * dice.choice([1, 2, 5, 10, 20])
        messages.append(mailbuffers.message(dice, len(messages), body).data)
        size += len(messages[-1])
    (folder / "in").write_bytes(b"".join(messages))
    yield Row("bfx checks 100 MB of varied mail", timed("bfx in"), "md5sum", timed("md5sum in"), most=0.5)
    peak = int(run("/usr/bin/time", "-f%M", "bfx", "in", cwd=folder).stderr) / 1024
    yield Row("bfx checks 100 MB: memory", peak, "the limit", 16, most=1, unit="MB")
    sound = timed("bfx in")
    # A length gone wrong in front of megabytes of lines that read like a header's, as a log or a list holds them.
    lines = b"ABC: x\r\n" * (len(BODY) * MESSAGES // 8)
    (folder / "in").write_bytes(ZCONNECT % 5 + lines + ZCONNECT % 5 + b"Hello")
    yield Row("bfx, 100 MB of header-like lines after a wrong length", timed("bfx in"), "100 MB sound", sound, most=10)
    (folder / "in").write_bytes((ZCONNECT % 100 + BODY) * MESSAGES)
    yield Row("bfx checks 100 MB, every length wrong", timed("bfx in"), "100 MB sound", sound, most=10)
    # Damaged headers, each with many places where one could begin: behind short lines that a stray CR ends and that
    # begin the format's names, or behind writers' own lines that every other header holds too.
    (folder / "in").write_bytes(b"".join(messages[:bisect.bisect(list(itertools.accumulate(map(len, messages))),
                                                                 HOSTILE)]))
    sound = timed("bfx in")
    for name, shape in [("short lines that begin names", _name_fronts), ("writers' own lines", _own_lines)]:
        (folder / "in").write_bytes(_hostile(random.Random(3), shape))
        yield Row(f"bfx, 20 MB of damaged headers behind {name}", timed("bfx in"), "20 MB sound", sound, most=10)

    for name, header, command, most in [("tolvarn copies", NETCALL, "tolvarn -A -M -iin -oout", 2)]:
        (folder / "in").write_bytes((header % len(BODY) + BODY) * MESSAGES)
        yield Row(f"{name} 100 MB", timed(command), "md5sum", timed("md5sum in"), most=most)
        peak = int(run("/usr/bin/time", "-f%M", *command.split(), cwd=folder).stderr) / 1024
        yield Row(f"{name} 100 MB: memory", peak, "the limit", 16, most=1, unit="MB")
        times = []
        for count in (MESSAGES, MESSAGES // 4):
            (folder / "in").write_bytes((header % 100 + BODY) * count)
            times.append(timed(command))
        yield Row(f"{name} 100 MB, all damaged", times[0], "25 MB", times[1], most=5)

    (folder / "in").write_bytes(BODY * MESSAGES)
    yield Row("tessarc adds 100 MB", timed("tessarc a out in"), "cat", timed("(cat in >out)"), most=1.5)

    # The same links in every run, so that runs compare.
    dice = random.Random(2)
    links = [f"h{n % 40_000} h{dice.randrange(40_000)}({dice.randrange(5000)})\n" for n in range(200_000)]
    dice.shuffle(links)
    (folder / "in").write_text("".join(links))
    yield Row("routemap, 200,000 links", timed("routemap -l h0 in"), "sort", timed("LC_ALL=C sort --parallel=1 in"), most=3)
