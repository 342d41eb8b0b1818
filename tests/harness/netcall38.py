"""A second maker of Netcall 3.8 buffers, written from the format alone, for measuring tolvarn on buffers that it was
not tuned on: bodies with quotes, signatures, forwarded headers, box drawings, lone CR or LF line ends and the
endings that DOS editors leave; one damage per buffer.

From tests/: python3 -m harness.netcall38 [COUNT] [SEED]
"""

import random
import re
import sys
import tempfile
from pathlib import Path

from harness.programs import run

MARK = re.compile(rb"\[m(\d{3})\]")
SYSTEMS = ["HEXENKUECHE.ZER", "KNOTEN.ZER", "ZENTRALE.ZER", "BLUEBOX.ZER", "PROLINK.ZER"]
PEOPLE = ["K.MUELLER", "POINT3", "SYSOP", "ZENTRALE", "H-J_WEBER", "MAX"]
BOARDS = ["/Z-NETZ/TELECOM/MODEMS", "/CL/NEWS", "/LOKAL/PLAUDER", "/Z-NETZ/ALT/ALLGEMEIN", "/ZNETZ/BRETTER/TEST"]
NAMES = ["Klaus Mueller", "Hans-Juergen Weber", "Max", "Sysop"]
PROSE = ("ich habe gestern das neue Modem angeschlossen und es laeuft mit 14400 bps ohne Probleme. Die Gebuehren "
         "fuer den Netcall sind aber hoch, deshalb poll ich nur noch nachts. Kann jemand sagen, ob der Puffer so "
         "richtig ist? MfG und bis bald, schoene Gruesse aus dem Ruhrgebiet").split()


def mark(n):
    return b"[m%03d]" % n


def address(dice):
    return f"{dice.choice(PEOPLE)}@{dice.choice(SYSTEMS)}"


def forwarded_header(dice):
    """The header of another message, quoted whole, as a forward shows it."""
    body = "Originaltext\r\n"
    lines = [dice.choice(BOARDS), "Re: Weitergeleitet", address(dice), "9501021030", "KNOTEN", "X1@KNOTEN.ZER", "T",
             str(len(body))]
    return "\r\n".join(lines) + "\r\n" + body


def text(dice, n):
    parts = []
    for _ in range(dice.randrange(1, 8)):
        roll = dice.random()
        if roll < 0.15:
            parts.append("> " + " ".join(dice.sample(PROSE, 6)))
        elif roll < 0.22:
            parts.append("┌" + "─" * 30 + "┐")
        elif roll < 0.27:
            parts.append(forwarded_header(dice).rstrip("\r\n"))
        elif roll < 0.33:
            parts.append(dice.choice(["T", "B", "42", "ENDE", "CU", address(dice), dice.choice(BOARDS)]))
        else:
            parts.append(" ".join(dice.sample(PROSE, dice.randrange(2, 14))))
    if dice.random() < 0.3:
        parts.append("-- \r\n" + dice.choice(NAMES))
    encoded = []
    for part in parts:
        line_end = dice.choices([b"\r\n", b"\r", b"\n"], [90, 5, 5])[0]
        encoded.append(part.encode("cp437") + b" " + mark(n) + line_end)
    body = mark(n) + b"\r\n" + b"".join(encoded)
    ending = dice.choices(["crlf", "none", "crlf-eof", "eof"], [65, 10, 15, 10])[0]
    if ending == "none":
        body = body.rstrip(b"\r\n")
    elif ending == "crlf-eof":
        body += b"\x1a"
    elif ending == "eof":
        body = body.rstrip(b"\r\n") + b"\x1a"
    return body


def binary(dice, n):
    return b"".join(mark(n) + bytes(dice.randrange(256) for _ in range(dice.randrange(10, 150))) for _ in range(3))


def message(dice, n):
    is_binary = dice.random() < 0.1
    body = binary(dice, n) if is_binary else text(dice, n)
    sender = address(dice)
    if dice.random() < 0.4:
        sender += f" ({dice.choice(NAMES)})"
    header = [dice.choice(BOARDS) if dice.random() < 0.6 else address(dice),
              dice.choice(["Re: Modemfrage", "WG: Termine", "Puffer", "Frage zu ZERBERUS", "Hallo"]) + " " + mark(n).decode(),
              sender, f"95{dice.randrange(1, 13):02d}{dice.randrange(1, 29):02d}{dice.randrange(24):02d}{dice.randrange(60):02d}",
              dice.choice(["KNOTEN!ZENTRALE", "ZENTRALE", ""]), f"{dice.randrange(16**6):06X}@{dice.choice(SYSTEMS)}",
              "B" if is_binary else "T", str(len(body))]
    return b"".join(line.encode("cp437") + b"\r\n" for line in header) + body


def head_length(m):
    at = 0
    for _ in range(8):
        at = m.index(b"\r\n", at) + 2
    return at


def damage(dice, buffer, kind):
    """The damaged buffer and the stretch of the sound one that the damage hit."""
    if kind == "overwrite":
        at = dice.randrange(len(buffer))
        size = min(dice.randrange(1, 41), len(buffer) - at)
        return buffer[:at] + bytes(dice.randrange(256) for _ in range(size)) + buffer[at + size:], (at, at + size)
    if kind == "insert":
        at = dice.randrange(len(buffer) + 1)
        return buffer[:at] + bytes(dice.randrange(256) for _ in range(dice.randrange(1, 41))) + buffer[at:], (at, at)
    if kind == "delete":
        at = dice.randrange(len(buffer))
        size = dice.randrange(1, 41)
        return buffer[:at] + buffer[at + size:], (at, min(at + size, len(buffer)))
    if kind == "lone-cr":
        at = dice.randrange(len(buffer) + 1)
        return buffer[:at] + b"\r" + buffer[at:], (at, at)
    if kind == "lf-lost":
        at = dice.choice([i for i, byte in enumerate(buffer) if byte == 10])
        return buffer[:at] + buffer[at + 1:], (at, at + 1)
    if kind == "length-digit":
        lines = [m.end() for m in re.finditer(rb"\r\n[TB]\r\n\d+", buffer)]
        at = dice.choice(lines)
        return buffer[:at] + str(dice.randrange(10)).encode() + buffer[at:], (at - 1, at)
    raise ValueError(kind)


KINDS = ["overwrite", "insert", "delete", "lone-cr", "lf-lost", "length-digit"]


def case(seed, kind, n):
    dice = random.Random(f"{seed}:{kind}:{n}")
    messages = [message(dice, i) for i in range(dice.randrange(2, 11))]
    buffer = b"".join(messages)
    if kind == "sound":
        return buffer, messages, set(), set()
    damaged, (begin, end) = damage(dice, buffer, kind)
    hit, header_hit, at = set(), set(), 0
    for i, m in enumerate(messages):
        # A message is hit where the damage overlaps it or touches its ends.
        if at <= end and begin <= at + len(m):
            hit.add(i)
            if begin <= at + head_length(m) and end >= at:
                header_hit.add(i)
        at += len(m)
    return damaged, messages, hit, header_hit


def pieces(output):
    found, at = [], 0
    while output[at:].strip(b"\r\n\x1a"):
        end = at
        for _ in range(8):
            end = output.index(b"\r\n", end) + 2
        count = re.match(rb"[ \t+]*(\d*)", output[at:end].split(b"\r\n")[7])[1]
        found.append(output[at:end + int(count or b"0")])
        at = end + int(count or b"0")
    return found


def verdict(damaged, output, errors, report, messages, hit, header_hit):
    """Whether an untouched message was changed or lost, and whether a message came out with a header or a text that
    is not its own."""
    assert len(output) + len(errors) >= len(damaged), "bytes lost"
    out = pieces(output)
    changed = any(m not in out for i, m in enumerate(messages) if i not in hit)
    wrong = False
    for piece in out:
        if piece in messages:
            continue
        owners = {int(n) for n in MARK.findall(piece)} & set(range(len(messages)))
        # A damaged mark may name no message, or another one: only whole marks of one's own count.
        owners = {n for n in owners if piece.count(mark(n)) > damaged.count(mark(n)) - messages[n].count(mark(n))}
        if len(owners) > 1:
            wrong = True
        for n in owners - header_hit:
            own = messages[n]
            if piece[:head_length(piece)] != own[:head_length(own)]:
                wrong = True
    silent = "davon 0 fehlerhafte" in report and (changed or wrong)
    return changed, wrong, silent


def tolvarn(folder, buffer):
    (folder / "PUFFER").write_bytes(buffer)
    (folder / "TOLVARN.ERR").unlink(missing_ok=True)
    done = run("tolvarn", "-AN", "-MN", "-iPUFFER", "-oREPARIERT", cwd=folder)
    assert done.returncode == 0, done.text
    errors = folder / "TOLVARN.ERR"
    return (folder / "REPARIERT").read_bytes(), errors.read_bytes() if errors.exists() else b"", done.text


def measure(folder, kind, count, seed):
    """Per verdict, the numbers of the buffers that show it."""
    found = {"changed": [], "wrong": [], "silent": []}
    for n in range(count):
        damaged, messages, hit, header_hit = case(seed, kind, n)
        for name, bad in zip(found, verdict(damaged, *tolvarn(folder, damaged), messages, hit, header_hit)):
            if bad:
                found[name].append(n)
    return found


def main(count, seed):
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        changed = 0
        for n in range(count):
            buffer = case(seed, "sound", n)[0]
            output, errors, report = tolvarn(folder, buffer)
            changed += output != buffer or bool(errors) or "davon 0 fehlerhafte" not in report
        print(f"{'sound':13} changed {100 * changed / count:.1f}%", flush=True)
        for kind in KINDS:
            found = measure(folder, kind, count, seed)
            shares = ", ".join(f"{name} {100 * len(numbers) / count:.1f}%" for name, numbers in found.items())
            print(f"{kind:13} {shares}   first: {[numbers[:5] for numbers in found.values()]}", flush=True)


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 600, sys.argv[2] if len(sys.argv) > 2 else "fresh")
