"""ZConnect buffers as the writers of the format make them, damaged on purpose, and how well bfx mends them.

Every message carries its number as a tag ("#0017#") all through its body, so that a text that ends up in another
message shows. For the figures, from tests/: python3 -m harness.zconnect [COUNT] [SEED]
"""

import random
import re
from collections import Counter
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

from harness.programs import run

TAG = re.compile(rb"#(\d{4})#")
AREAS = ["/Z-NETZ/ALT/TEST", "/NET/TALK", "/T-NETZ/PROGRAMMIEREN", "/LOCAL/TALK"]
PEOPLE = ["anna@one.zer", "bert@two.example.org", "carl.dau@bbs.de", "Doris_Eck@box.zer"]
WORDS = ["Hallo", "Welt", "Grüße", "Übertragung", "Netcall", "Puffer", "heute", "morgen", "Mailbox", "ja", "nein",
         "Modem", "Zmodem", "14400", "bps", "läuft", "nicht", "schön", "Größe", "Frage"]
# Lines of a text body that look a little like header lines, as quotes and greetings do.
ODD_LINES = ["Am 24.12.94 schrieb Bert:", "BM> Wer weiss: geht das?", "PS: bis bald", "ABS: quoted@box.zer",
             "Fazit:", "MfG, Anna", "", "-- ", "Tel.: 030-123456"]


def tag(number):
    return b"#%04d#" % number


def text_body(dice, number):
    lines = []
    for _ in range(dice.randrange(12)):
        if dice.random() < 0.2:
            lines.append(dice.choice(ODD_LINES))
        else:
            lines.append(" ".join(dice.choices(WORDS, k=dice.randrange(1, 12))))
    body = b"".join(line.encode("cp437") + b" " + tag(number) + b"\r\n" for line in lines)
    return body if body and dice.random() < 0.8 else body + tag(number)


def binary_body(dice, number):
    parts = [dice.randbytes(dice.randrange(300)) for _ in range(3)]
    return tag(number) + parts[0] + tag(number) + parts[1] + tag(number) + parts[2] + tag(number)


def message(dice, number):
    """One message; a sound buffer of them gives no report at all."""
    binary = dice.random() < 0.25
    body = binary_body(dice, number) if binary else text_body(dice, number)
    recipients = dice.sample(PEOPLE + AREAS, dice.choice([1, 1, 1, 2, 3]))
    personal = all("@" in r for r in recipients)
    upper = dice.random() < 0.9  # some writers put the names of the standard lines in other letters
    name = lambda n: n if upper else n.capitalize()
    lines = [f"{name('EMP')}: {r}" for r in recipients]
    lines += [f"{name('ABS')}: {dice.choice(PEOPLE)} (Anna Berg)", f"{name('BET')}: Betreff {number} ",
              f"{name('EDA')}: 1994122418{number % 60:02d}00W+1", f"{name('MID')}: {number}x{dice.randrange(10**6)}@one.zer",
              f"{name('ROT')}: two.zer!one.zer"]
    extras = ["X-Mailer: Foo 1.2", "ORG: Eine Box", "X-Charset: IBM437", f"BEZ: {number - 1}@one.zer", "X-QV-NTP: 40",
              "TELEFON: V+49-30-123456", "Crypt-Info: none", "X-Gate: ZCONNECT", "O-EDA: 19941224170000W+1"]
    if personal:
        extras += ["EB: ", "PRIO: 1", "TRACE: one.zer"]
    if not any("@" in r for r in recipients):
        extras += ["DISKUSSION-IN: /NET/TALK", "PRIO: 0"]
    lines += dice.sample(extras, dice.randrange(4))
    if binary:
        lines += ["TYP: BIN", f"FILE: DATA{number}.ZIP", "DDA: 19941224170000W+1"]
    lines.insert(dice.randrange(len(lines) + 1), f"{name('LEN')}: {len(body)}")
    if dice.random() < 0.3:
        dice.shuffle(lines)
    header = "".join(line + "\r\n" for line in lines)
    return header.encode("cp437") + b"\r\n" + body


KINDS = ["overwrite", "insert", "delete", "lone-cr", "cr-inserted", "lf-lost"]


@dataclass
class Damage:
    at: int  # where the bytes change
    cut: int  # how many are taken away there
    new: bytes  # what comes in their place


def one_damage(dice, buffer, kind):
    if kind == "overwrite":
        at = dice.randrange(len(buffer))
        size = min(dice.randrange(1, 31), len(buffer) - at)
        return Damage(at, size, dice.randbytes(size))
    if kind == "insert":
        return Damage(dice.randrange(len(buffer) + 1), 0, dice.randbytes(dice.randrange(1, 31)))
    if kind == "delete":
        return Damage(dice.randrange(len(buffer)), dice.randrange(1, 31), b"")
    if kind == "lone-cr":
        return Damage(dice.choice([m.start() for m in re.finditer(b"\r\n", buffer)]) + 1, 1, b"")
    if kind == "cr-inserted":
        return Damage(dice.randrange(len(buffer) + 1), 0, b"\r")
    if kind == "lf-lost":
        return Damage(dice.choice([m.start() for m in re.finditer(b"\n", buffer)]), 1, b"")
    raise ValueError(kind)


def damaged_buffer(dice, kind):
    """A damaged buffer, its messages as they were, and the numbers of those that the damage touched."""
    messages = [message(dice, n) for n in range(1, dice.randrange(4, 13))]
    starts = [0]
    for m in messages:
        starts.append(starts[-1] + len(m))
    buffer = b"".join(messages)
    kinds = dice.sample(KINDS, dice.randrange(2, 4)) if kind == "mixed" else [kind]
    touched = set()
    # From the back, so that the earlier places stay where they were.
    damages = sorted((one_damage(dice, buffer, k) for k in kinds), key=lambda d: d.at, reverse=True)
    previous = len(buffer) + 1
    for d in damages:
        if d.at + d.cut >= previous:
            continue
        previous = d.at
        for i in range(len(messages)):
            # Bytes put between two messages touch both of them.
            if (starts[i] < d.at + d.cut and d.at < starts[i + 1]) if d.cut else starts[i] <= d.at <= starts[i + 1]:
                touched.add(i + 1)
        buffer = buffer[:d.at] + d.new + buffer[d.at + d.cut:]
    return buffer, messages, touched


def split(buffer):
    """The messages of a sound buffer by their LEN lines; None when it is not one."""
    messages, at = [], 0
    while at < len(buffer):
        end = buffer.find(b"\r\n\r\n", at)
        if end < 0:
            return None
        lengths = [line.split(b":", 1)[1] for line in buffer[at:end].split(b"\r\n") if line.upper().startswith(b"LEN:")]
        if len(lengths) != 1 or not lengths[0].strip().removeprefix(b"+").isdigit():
            return None
        following = end + 4 + int(lengths[0])
        if following > len(buffer):
            return None
        messages.append(buffer[at:following])
        at = following
    return messages


@dataclass
class Verdict:
    changed: bool  # an untouched message did not come out as it was
    merged: bool  # a message holds the text of another one
    spoilt: bool  # ... where one of the two is untouched
    lost: bool  # a message's tags are all gone that the damaged buffer still had


def judge(damaged, repaired, messages, touched):
    pieces = split(repaired)
    if pieces is None:
        return Verdict(True, True, True, True)
    kept = set(pieces)
    changed = any(m not in kept for i, m in enumerate(messages, 1) if i not in touched)
    # Damage may turn a tag into a number that no message has, or into another message's: a piece shows a message's
    # text only where it holds more of its tags than the damage made.
    made = Counter(TAG.findall(damaged))
    made.subtract(TAG.findall(b"".join(messages)))
    numbers = [{int(n) for n, times in Counter(TAG.findall(piece)).items() if times > made[n]} &
               set(range(1, len(messages) + 1)) for piece in pieces]
    merged = [tags for tags in numbers if len(tags) > 1]
    lost = {int(n) for n in TAG.findall(damaged)} - {int(n) for n in TAG.findall(repaired)}
    return Verdict(changed, bool(merged), any(tags - touched for tags in merged), bool(lost))


def repair(folder, damaged):
    (folder / "in").write_bytes(damaged)
    done = run("bfx", "-r", "in", "out", cwd=folder)
    assert done.returncode in (0, 1), done.text
    return (folder / "out").read_bytes(), done


def measure(folder, kind, count, seed):
    """Per verdict, the seeds of the buffers that show it."""
    found = {"changed": [], "merged": [], "spoilt": [], "lost": []}
    for n in range(count):
        dice = random.Random(f"{seed}/{kind}/{n}")
        damaged, messages, touched = damaged_buffer(dice, kind)
        verdict = judge(damaged, repair(folder, damaged)[0], messages, touched)
        for name in found:
            if getattr(verdict, name):
                found[name].append(n)
    return found


if __name__ == "__main__":
    count, seed = int(sys.argv[1]) if len(sys.argv) > 1 else 1000, sys.argv[2] if len(sys.argv) > 2 else "figures"
    with tempfile.TemporaryDirectory() as folder:
        for kind in [*KINDS, "mixed"]:
            found = measure(Path(folder), kind, count, seed)
            shares = ", ".join(f"{name} {100 * len(seeds) / count:.1f}%" for name, seeds in found.items())
            print(f"{kind:12} {shares}   first: {[seeds[:5] for seeds in found.values()]}", flush=True)
