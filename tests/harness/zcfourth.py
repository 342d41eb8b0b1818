"""ZConnect buffers of the fourth generator set, with their damage: 3 to 30 messages, private mail to users
NAME@SYSTEM.DOMAIN and area mail to /Z-NETZ/ALT/TEST-style areas (now and then both), texts and binaries with
their FILE, DDA and TYP lines, comment parts, replies, forwards, receipts and priorities where they are allowed,
several EMP and BEZ lines, writers' own lines (Organisation, ORG, Mailer, X- lines, one with a TAB), the header
lines in the usual order, shuffled, or behind the writer's own ones. `read` reads a buffer by the format."""

import random
import re

from . import fourthtext as text
from .fourthdamage import KINDS, Item, Sample, damage

MANDATORY = (b"LEN", b"ABS", b"BET", b"EDA", b"EMP", b"MID", b"ROT")
MOST_LINES = 100
LINE_END = re.compile(rb"[\r\n]")
OWN = ("Organisation: Dorfbox", "ORG: eine kleine box", "Mailer: Foo 1.2", "X-Q.V: 1", "X-Gateway: Gate 0.9",
       "MAILER: Punkt 3.0", "STICHWORT: Modem, DOS", "ZUSAMMENFASSUNG: Frage zum Netcall", "X-Charset: IBM437",
       "U-X-Newsreader: Leser 1.2", "POST: Dorfstraße 3, 12345 Seedorf", "KOP: {address}", "F-TO: {real}",
       "X-Kommentar:\tmit Tab", "ORG: Verein für Datenfernübertragung e.V.", "X-Zeit: 22:15")


def _line(name, value):
    return f"{name}: {value}"


def _recipients(rng):
    pick = rng.random()
    if pick < 0.32:
        return [text.address(rng, rng.random() < 0.7) for _ in range(1 if rng.random() < 0.8 else rng.randint(2, 3))]
    areas = rng.sample(text.AREAS, 1 if rng.random() < 0.85 else rng.randint(2, 4))
    return areas + ([text.address(rng)] if pick > 0.97 else [])


def _sender(rng):
    mail = text.address(rng, rng.random() < 0.7)
    return f"{mail} ({rng.choice(text.REAL)})" if rng.random() < 0.5 else mail


def _mid(rng, taken):
    while True:
        mid = f"{rng.getrandbits(32):X}@{text.box_name(rng)}{rng.choice(text.DOMAINS)}"
        mid = mid if rng.random() < 0.6 else mid.lower()
        if mid not in taken:
            taken.add(mid)
            return mid


def _route(rng):
    hops = [f"{text.box_name(rng)}{rng.choice(text.DOMAINS)}" for _ in range(rng.randint(0, 4))]
    return "!".join(hops)


def _own(rng):
    return rng.choice(OWN).format(address=text.address(rng), real=rng.choice(text.REAL))


def _optional(rng, private, area, binary):
    """The header lines besides the mandatory ones that this message holds."""
    lines = []
    if rng.random() < 0.35:
        lines += [_line("BEZ", f"{rng.getrandbits(28):X}@{text.box_name(rng)}.ZER") for _ in range(rng.randint(1, 3))]
    if rng.random() < 0.1:
        lines.append(_line("ANTWORT-AN", text.address(rng)))
    if rng.random() < 0.1:
        lines.append(_line("TELEFON", rng.choice(("V+49-30-123456", "+49-40-998877", "F+49-221-4711 V+49-221-4712Q"))))
    if rng.random() < 0.08:
        lines += [_line("O-EDA", text.zdate(rng)), _line("OAB", text.address(rng)), _line("WAB", text.address(rng))]
    if private and rng.random() < 0.15:
        lines.append("EB: " if rng.random() < 0.6 else _line("EB", text.address(rng)))
    if private and rng.random() < 0.12:
        lines.append(_line("PRIO", rng.choice(("1", "2", "3"))))
    if private and rng.random() < 0.05:
        lines.append(_line("TRACE", "JA"))
    if area and rng.random() < 0.1:
        lines += [_line("DISKUSSION-IN", rng.choice(text.AREAS)) for _ in range(rng.randint(1, 2))]
    if binary:
        lines += [_line("TYP", "BIN"), _line("FILE", rng.choice(text.FILES)), _line("DDA", text.zdate(rng))]
    return lines


def _quoted(rng):
    name = rng.choice(MANDATORY + (b"BEZ", b"ORG"))
    value = {b"LEN": str(rng.randint(1, 9999)), b"EMP": rng.choice(text.AREAS), b"EDA": text.zdate(rng),
             b"ROT": _route(rng)}.get(name, text.address(rng))
    return name + b": " + value.encode()


def _message(rng, taken):
    """(header lines without LEN, body, mid, recipients)."""
    recipients = _recipients(rng)
    private = any("@" in name for name in recipients)
    area = any("@" not in name for name in recipients)
    pick = rng.random()
    binary = pick < 0.12
    body = b"" if pick > 0.96 else text.binary(rng) if binary else text.text(rng, _quoted)
    crypt = private and not binary and rng.random() < 0.04
    if crypt:
        body = text.binary(rng)
    mid = _mid(rng, taken)
    usual = [_line("ABS", _sender(rng)), _line("BET", rng.choice(text.SUBJECTS) or rng.choice(("", "<no subject>")))]
    usual += [_line("EMP", name) for name in recipients]
    usual += [_line("EDA", text.zdate(rng)), _line("MID", mid), _line("ROT", _route(rng))]
    usual += _optional(rng, private, area, binary) + ([_line("CRYPT", "QPC")] if crypt else [])
    if rng.random() < 0.06 and body:
        comment = text.cp(f"Hier die Datei, {rng.choice(text.REAL)}\r\n")
        body = comment + body
        usual.append(_line("KOM", str(len(comment))))
    own = [_own(rng) for _ in range(rng.choice((0, 0, 1, 1, 2, 3)))]
    return usual, own, body, mid, recipients


def _header(rng, usual, own, body):
    """The header's bytes and where its length's digits stand in them."""
    order = rng.random()
    length = _line("LEN", str(len(body)))
    if order < 0.55:
        lines = usual + own + [length]
    elif order < 0.75:
        lines = own + usual + [length]
    else:
        lines = usual + own + [length]
        rng.shuffle(lines)
    data = b""
    for line in lines:
        if line is length:
            digits = (len(data) + 5, len(data) + len(line))
        data += text.cp(line) + b"\r\n"
    return data + b"\r\n", digits


def sound(seed):
    rng = random.Random(f"zcfourth {seed}")
    taken, parts, messages, at = set(), [], [], 0
    for _ in range(rng.randint(3, 30)):
        usual, own, body, mid, recipients = _message(rng, taken)
        head, (first, last) = _header(rng, usual, own, body)
        messages.append(Item(at, at + len(head), at + len(head) + len(body), (at + first, at + last), mid.encode(),
                             [name.encode() for name in recipients]))
        parts += [head, body]
        at += len(head) + len(body)
    data = b"".join(parts)
    return Sample(data, messages, b"", data)


def sample(seed, kind):
    made = sound(seed)
    if kind == "sound":
        return made
    return damage(random.Random(f"zcfourth {seed} {kind}"), made, kind, KINDS)


def _read_header(data, at):
    """(body start, LEN, MID, EMP values) of a header at `at`, or None where none begins there."""
    names, mid, recipients, length, pos = set(), None, [], None, at
    for _ in range(MOST_LINES + 1):
        stop = data.find(b"\r\n", pos)
        if stop < 0:
            return None
        line = data[pos:stop]
        pos = stop + 2
        if not line:
            break
        name, colon, value = line.partition(b":")
        if not colon or b"\r" in line or b"\n" in line:
            return None
        name, value = name.upper(), value.lstrip(b" \t")
        names.add(name)
        if name == b"LEN":
            length = int(value) if re.fullmatch(rb"\d+", value) else -1
        elif name == b"MID" and mid is None:
            mid = value
        elif name == b"EMP":
            recipients.append(value.strip())
    else:
        return None
    if at == pos - 2 or length is None or length < 0 or not all(name in names for name in MANDATORY):
        return None
    return pos, length, mid, recipients


def _next_line(data, at):
    found = LINE_END.search(data, at)
    return len(data) if found is None else found.end()


def read(data):
    """The messages of a buffer as (bytes, MID, EMP values): a header, then a body of its LEN; where that fails,
    the next line that begins a header."""
    found, at = [], 0
    while at < len(data):
        header = _read_header(data, at)
        if header is None or header[0] + header[1] > len(data):
            at = _next_line(data, at)
            continue
        body, length, mid, recipients = header
        found.append((data[at:body + length], mid, recipients))
        at = body + length
    return found
