"""ZConnect buffers of the third set, written from the format alone: private and area mail to one or more
recipients, headers in any order with the writers' own lines (also first), bodies of what boxes carried
(thirdtext.py), damage by thirddamage.py.

    sample(seed, kind) -> Sample; read(data) -> [(message bytes, MID, [EMP values])]

A sound buffer holds only what the format's checker finds sound: every header has all seven mandatory kinds, a
`LEN` that lands on the next header, lines of the kinds that its type allows, no kind twice that may not repeat,
CR LF line ends and no control characters in its lines."""

import random
from dataclasses import dataclass

from . import thirdtext as text
from .thirddamage import Sample, damage, read_messages

KINDS = ("overwrite", "insert", "delete", "cr", "lf")
OWN_LINES = ("Organisation: Dorfbox e.V.", "ORG: eine kleine box", "Mailer: Foo 1.2", "X-Q.V: 1", "X-Charset: IBM437",
             "MAILER: PunktWerk 2.1", "CHARSET: IBM437", "U-X-Newsreader: tin 1.2", "X-XP-BOX: DORFBOX",
             "POST: Hauptstr. 12, 53111 Bonn", "ZUSAMMENFASSUNG: kurz gesagt nein", "STICHWORT: Modem; Netcall",
             "X-Gateway: ZCONNECT DORFBOX", "U-Lines: 12", "KOP: ralf@kommbox.zer", "ORG:\tMailbox im Keller")
KNOWN = ("ABS", "ANTWORT-AN", "BET", "BEZ", "CRYPT", "DDA", "DISKUSSION-IN", "EB", "EDA", "EMP", "FILE", "LEN", "MID",
         "O-EDA", "OAB", "PRIO", "ROT", "TELEFON", "TRACE", "WAB")


@dataclass
class Message:
    start: int
    body: int
    end: int
    length: tuple  # offsets of the LEN value's digits
    mid: bytes
    recipients: list


def _date(rng):
    return (f"{rng.randint(1992, 1997)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}"
            f"{rng.randint(0, 59):02}{rng.randint(0, 59):02}{rng.choice('SW')}{rng.choice(('+1', '+2', '+0', '-0'))}")


def _mid(rng, serial=None):
    letters = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789$")
                      for _ in range(rng.randint(5, 11)))
    tag = "" if serial is None else f"{serial:02X}"
    return f"{letters}{tag}@{rng.choice(text.BOXES).lower()}.{rng.choice(text.DOMAINS).lower()}"


def _sender(rng):
    address = text.user(rng)
    if rng.random() < 0.5:
        return f"{address} ({' '.join(text.person(rng))})"
    return address


def _value(rng, kind):
    return {"ABS": lambda: _sender(rng), "EMP": lambda: rng.choice((rng.choice(text.AREAS), text.user(rng), "60")),
            "BET": lambda: rng.choice(text.SUBJECTS), "EDA": lambda: _date(rng), "DDA": lambda: _date(rng),
            "MID": lambda: _mid(rng), "BEZ": lambda: _mid(rng), "ANTWORT-AN": lambda: text.user(rng),
            "ROT": lambda: f"{rng.choice(text.BOXES).lower()}!{rng.choice(text.BOXES).lower()}",
            "LEN": lambda: str(rng.randint(1, 4000)), "TELEFON": lambda: "V+49-30-123456",
            "ORG": lambda: "Dorfbox e.V."}[kind]()


def _quoted_line(rng):
    kind = rng.choice(text.QUOTED_KINDS)
    return f"{kind}: {_value(rng, kind)}".encode("cp437")


def _forwarded(rng):
    lines = [f"ABS: {_sender(rng)}", f"BET: {rng.choice(text.SUBJECTS)}", f"EDA: {_date(rng)}",
             f"EMP: {text.user(rng)}"]
    if rng.random() < 0.3:  # the whole header as it stood, the mandatory kinds all there
        lines += [f"MID: {_mid(rng)}", f"ROT: {rng.choice(text.BOXES).lower()}", f"LEN: {rng.randint(50, 900)}"]
    return [line.encode("cp437") for line in lines] + [b""]


def _header_lines(rng, serial, recipients, private, body, binary):
    lines = [("ABS", _sender(rng)), ("BET", rng.choice(text.SUBJECTS)), ("EDA", _date(rng)),
             ("MID", _mid(rng, serial)), ("ROT", rng.choice(("", f"{rng.choice(text.BOXES).lower()}")))]
    lines += [("EMP", name) for name in recipients]
    for _ in range(rng.choice((0, 0, 1, 1, 2))):
        lines.append(("BEZ", _mid(rng)))
    extras = {"ANTWORT-AN": 0.05, "TELEFON": 0.08, "O-EDA": 0.03, "OAB": 0.03, "WAB": 0.03, "F-TO": 0.03}
    extras.update({"EB": 0.08, "PRIO": 0.05, "CRYPT": 0.01} if private else {"DISKUSSION-IN": 0.03})
    for kind, share in extras.items():
        if rng.random() < share:
            lines.append((kind, {"ANTWORT-AN": text.user(rng), "TELEFON": rng.choice(("V+49-30-123456",
                                 "+49-228-9876543", "F+49-89-7654321 V+49-89-7654320Q")), "O-EDA": _date(rng),
                                 "OAB": text.user(rng), "WAB": text.user(rng), "F-TO": " ".join(text.person(rng)),
                                 "EB": "", "PRIO": str(rng.choice((0, 1, 10, 20))), "CRYPT": "QPC",
                                 "DISKUSSION-IN": rng.choice(text.AREAS)}[kind]))
    if binary:
        lines += [("TYP", "BIN"), ("FILE", rng.choice(("NODELIST.ZIP", "BILD.GIF", "TREIBER.ARJ"))),
                  ("DDA", _date(rng))]
    lines.append(("LEN", str(len(body))))
    raw = [f"{name}: {value}" for name, value in lines]
    for line in rng.sample(OWN_LINES, rng.choice((0, 0, 1, 1, 2, 3))):
        raw.append(line)
    return raw


def _order(rng, raw, style):
    """The writer's order: the buffer's writer keeps one order of names, some messages come from elsewhere."""
    if rng.random() < 0.4:
        rng.shuffle(raw)
    else:
        raw.sort(key=lambda line: style.get(line.split(":")[0], 99))
    if rng.random() < 0.2:  # a writer's own line first
        own = [index for index, line in enumerate(raw) if line.split(":")[0] not in KNOWN]
        first = raw.pop(rng.choice(own)) if own and rng.random() < 0.5 else rng.choice(OWN_LINES)
        if first not in raw:
            raw.insert(0, first)
    return raw


def _buffer(rng):
    count = rng.choices((rng.randint(1, 3), rng.randint(4, 12), rng.randint(13, 30)), (15, 60, 25))[0]
    style = {name: rng.random() for name in ("ABS", "BET", "EDA", "EMP", "MID", "ROT", "LEN", "BEZ", "TELEFON",
                                              "ORG", "MAILER", "X-Q.V", "TYP", "FILE", "DDA")}
    data, messages = bytearray(), []
    for serial in range(count):
        private = rng.random() < 0.35
        many = rng.choices((1, 2, 3), (80, 15, 5))[0]
        if private:
            recipients = [text.user(rng) for _ in range(many)]
        else:
            recipients = rng.sample(text.AREAS, many) + ([text.user(rng)] if rng.random() < 0.05 else [])
        binary = rng.random() < 0.05
        body = text.binary_body(rng) if binary else b"" if rng.random() < 0.04 else \
            text.text_body(rng, _quoted_line, _forwarded)
        raw = _order(rng, _header_lines(rng, serial, recipients, private, body, binary), style)
        start = len(data)
        for line in raw:
            if line.startswith("LEN: "):
                digits = len(data) + 5
            data += line.encode("cp437") + b"\r\n"
        data += b"\r\n"
        head = len(data)
        data += body
        mid = next(line for line in raw if line.startswith("MID: "))[5:].encode()
        messages.append(Message(start, head, len(data), (digits, digits + len(str(len(body)))), mid,
                                [name.encode("cp437") for name in recipients]))
    return bytes(data), messages


def sample(seed, kind):
    rng = random.Random(f"zcthird:{kind}:{seed}")
    sound, messages = _buffer(rng)
    if kind == "sound":
        return Sample(sound, sound, messages, [set() for _ in messages])
    kinds = [rng.choice(KINDS) for _ in range(rng.randint(2, 3))] if kind == "mixed" else [kind]
    data, damages, touched = damage(rng, sound, messages, kinds)
    return Sample(sound, data, messages, touched, damages)


def _header(data, at):
    """(body start, LEN, MID, recipients) of a header at `at`, or None."""
    pos, length, mid, recipients = at, None, None, []
    for _ in range(120):
        end = data.find(b"\n", pos)
        if end < 0:
            return None
        line = data[pos:end].removesuffix(b"\r")
        pos = end + 1
        if not line:
            break
        name, colon, value = line.partition(b":")
        if not colon:
            return None
        name, value = name.upper(), value.strip(b" \t")
        if name == b"LEN":
            if not value.isdigit():
                return None
            length = int(value)
        elif name == b"MID" and mid is None:
            mid = value
        elif name == b"EMP":
            recipients.append(value)
    else:
        return None
    return None if length is None else (pos, length, mid, recipients)


def read(data):
    """The messages of a buffer by the format: a header, then the body by its `LEN`; where that fails, the next
    line that begins a header."""
    return read_messages(data, _header, _after_line_feed)


def _after_line_feed(data, at):
    end = data.find(b"\n", at)
    return len(data) if end < 0 else end + 1

