"""Netcall 3.8 call buffers as point and box software writes them, damaged on purpose, and how well tolvarn mends them.

Every message carries its number as a tag ("#0017#") in its subject and all through its body, so that a text or a
header that ends up in another message shows. For the figures, from tests/: python3 -m harness.callbuffer [COUNT] [SEED]
"""

import random
import re
import sys
import tempfile
from collections import Counter
from dataclasses import dataclass
from pathlib import Path

from harness.programs import run
from harness.zconnect import one_damage

TAG = re.compile(rb"#(\d{4})#")
AREAS = ["/Z-NETZ/ALT/TEST", "/T-NETZ/PROGRAMMIEREN", "/LOCAL/TALK", "/Z-NETZ/BRETTER/NEU"]
USERS = ["HANS@BIONIC.ZER", "ANNA@ONE.ZER", "C.DAU@BBS.ZER", "SYSOP@KISTE.ZER", "X@Y.DE"]
WORDS = ["Hallo", "Welt", "Grüße", "Netcall", "Puffer", "heute", "morgen", "Mailbox", "ja", "nein", "Modem",
         "14400", "bps", "läuft", "nicht", "schön", "MEIN", "PIN", "4711", "OK"]
# Lines of a text that look like lines of a header: quotes of one, numbers, addresses, a lone type letter.
ODD_LINES = ["T", "B", "123", "HANS@BIONIC.ZER", "/Z-NETZ/ALT/TEST", "9412241805", "MEIN PIN 4711", "73", "",
             "Am 24.12.94 schrieb Hans:", "-- ", "\xc4" * 20]
# What a text may end in: a line end, a line end and a Ctrl-Z, a Ctrl-Z alone, or nothing.
ENDINGS = [b"\r\n", b"\r\n", b"\r\n", b"\r\n\x1a", b"\x1a", b""]


def tag(number):
    return b"#%04d#" % number


def text_body(dice, number):
    lines = []
    for _ in range(dice.randrange(1, 14)):
        if dice.random() < 0.25:
            lines.append(dice.choice(ODD_LINES))
        else:
            lines.append(" ".join(dice.choices(WORDS, k=dice.randrange(1, 12))) + " " + tag(number).decode())
    body = b"\r\n".join(line.encode("cp437") for line in lines) + dice.choice(ENDINGS)
    return tag(number) + b"\r\n" + body


def binary_body(dice, number):
    parts = [dice.randbytes(dice.randrange(200)) for _ in range(3)]
    return tag(number) + parts[0] + tag(number) + parts[1] + tag(number) + parts[2]


def message(dice, number):
    """One message, its eight header lines and its body."""
    binary = dice.random() < 0.15
    body = binary_body(dice, number) if binary else text_body(dice, number)
    sender = dice.choice(USERS)
    if dice.random() < 0.3:
        sender += " (Hans Wurst)"  # a writer's real name behind the address
    lines = [dice.choice(AREAS + USERS), f"Betreff {tag(number).decode()} {dice.choice(WORDS)}", sender,
             f"94122418{number % 60:02d}", dice.choice(["BIONIC", "ONE!BIONIC", ""]),
             f"{number}X{dice.randrange(10**5)}@{sender.split('@')[1].split()[0]}", "B" if binary else "T",
             str(len(body))]
    return "".join(f"{line}\r\n" for line in lines).encode("cp437") + body


def sound_buffer(dice):
    return [message(dice, n) for n in range(1, dice.randrange(3, 13))]


KINDS = ["overwrite", "insert", "delete", "cr-inserted", "lf-lost"]


def damaged_buffer(dice, kind):
    """A damaged buffer, its messages as they were, and the numbers of those that the damage touched, and of those
    whose header it touched."""
    messages = sound_buffer(dice)
    starts = [0]
    for m in messages:
        starts.append(starts[-1] + len(m))
    buffer = b"".join(messages)
    d = one_damage(dice, buffer, kind)
    touched, headers = set(), set()
    for i, m in enumerate(messages):
        # Bytes put between two messages touch both of them.
        if (starts[i] < d.at + d.cut and d.at < starts[i + 1]) if d.cut else starts[i] <= d.at <= starts[i + 1]:
            touched.add(i + 1)
            if d.at < starts[i] + header_size(m):
                headers.add(i + 1)
    return buffer[:d.at] + d.new + buffer[d.at + d.cut:], messages, touched, headers


def header_size(m):
    at = 0
    for _ in range(8):
        at = m.index(b"\r\n", at) + 2
    return at


def split(buffer):
    """The messages of a buffer that tolvarn wrote, by their length lines."""
    messages, at = [], 0
    while buffer[at:].strip(b"\r\n\x1a"):
        end = at
        for _ in range(8):
            end = buffer.index(b"\r\n", end) + 2
        # tolvarn reads the number that the length line begins with.
        following = end + int(re.match(rb"[ \t+]*(\d*)", buffer[at:end].split(b"\r\n")[7])[1] or b"0")
        messages.append(buffer[at:following])
        at = following
    return messages


@dataclass
class Verdict:
    changed: bool  # an untouched message did not come out as it was
    misread: bool  # a message came out with a header that is not its own, or with another's text
    silent: bool  # ... while the run reported no damage


def judge(damaged, repaired, errors, report, messages, touched, headers):
    pieces = split(repaired)
    kept = set(pieces)
    changed = any(m not in kept for i, m in enumerate(messages, 1) if i not in touched)
    made = Counter(TAG.findall(damaged))
    made.subtract(TAG.findall(b"".join(messages)))
    misread = False
    for piece in pieces:
        if piece in messages:
            continue
        numbers = {int(n) for n, times in Counter(TAG.findall(piece)).items() if times > made[n]}
        numbers &= set(range(1, len(messages) + 1))
        if len(numbers) > 1:
            misread = True
        for n in numbers:
            own = messages[n - 1]
            if n not in headers and piece[:header_size(piece)] != own[:header_size(own)]:
                misread = True
    assert len(repaired) + len(errors) >= len(damaged), "bytes lost"
    return Verdict(changed, misread, "davon 0 fehlerhafte" in report and (changed or misread))


def repair(folder, damaged, *switches):
    (folder / "in").write_bytes(damaged)
    (folder / "TOLVARN.ERR").unlink(missing_ok=True)
    done = run("tolvarn", "-An", "-Mn", "-iin", "-oout", *switches, cwd=folder)
    assert done.returncode == 0, done.text
    errors = folder / "TOLVARN.ERR"
    return (folder / "out").read_bytes(), errors.read_bytes() if errors.exists() else b"", done.text


def measure(folder, kind, count, seed):
    """Per verdict, the seeds of the buffers that show it."""
    found = {"changed": [], "misread": [], "silent": []}
    for n in range(count):
        dice = random.Random(f"{seed}/{kind}/{n}")
        damaged, messages, touched, headers = damaged_buffer(dice, kind)
        verdict = judge(damaged, *repair(folder, damaged), messages, touched, headers)
        for name in found:
            if getattr(verdict, name):
                found[name].append(n)
    return found


def sound_changed(folder, count, seed):
    """The seeds of sound buffers that did not come out byte for byte."""
    found = []
    for n in range(count):
        buffer = b"".join(sound_buffer(random.Random(f"{seed}/sound/{n}")))
        repaired, errors, report = repair(folder, buffer)
        if repaired != buffer or errors or "davon 0 fehlerhafte" not in report:
            found.append(n)
    return found


if __name__ == "__main__":
    count, seed = int(sys.argv[1]) if len(sys.argv) > 1 else 600, sys.argv[2] if len(sys.argv) > 2 else "figures"
    with tempfile.TemporaryDirectory() as folder:
        print(f"{'sound':12} changed {100 * len(found := sound_changed(Path(folder), count, seed)) / count:.1f}%"
              f"   first: {found[:5]}", flush=True)
        for kind in KINDS:
            found = measure(Path(folder), kind, count, seed)
            shares = ", ".join(f"{name} {100 * len(seeds) / count:.1f}%" for name, seeds in found.items())
            print(f"{kind:12} {shares}   first: {[seeds[:5] for seeds in found.values()]}", flush=True)
