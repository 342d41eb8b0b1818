"""ZConnect buffers of varied mail as boards hold them, sound or damaged, for measuring the repair.

A message: header lines "NAME: value" with CR LF, an empty line, and a body of exactly `LEN` bytes. Every header
holds the seven kinds a buffer needs (LEN ABS BET EDA EMP MID ROT) in any order, with lines of other kinds and
writers' own lines (also first); nothing in a sound buffer is faulty by the format's checks.
"""

from . import mailtext as mt
from .mailtext import CRLF, Message, text

OWN_LINES = ("Organisation: Dorfbox", "ORG: eine kleine box", "Mailer: Foo 1.2", "X-Q.V: 1", "X-Mailer: Boxer 3.0",
             "U-X-Newsreader: tin 1.2", "POST: Hauptstraße 1, 50667 Köln", "X-Gate: FidoNet 2:2400/10",
             "ZNETZ-CONV: 3.8", "F-TO: Hans Meier", "KOP: anna@flobox.zer", "STICHWORT: modem, init",
             "ZUSAMMENFASSUNG: kurz gesagt", "X-Charset: IBM437", "Lines: 12")


def address(rng, box=None):
    name = rng.choice(mt.NAMES).split()
    user = rng.choice([name[0], name[0] + "." + name[1], name[1][:5] + str(rng.randrange(99))])
    return text(f"{user}@{(box or rng.choice(mt.BOXES))}".lower().replace("ü", "ue").replace("ö", "oe")
                .replace("ä", "ae").replace("ß", "ss"))


def date(rng):
    return text(f"{rng.randrange(1990, 2000)}{rng.randrange(1, 13):02}{rng.randrange(1, 29):02}"
                f"{rng.randrange(24):02}{rng.randrange(60):02}{rng.randrange(60):02}"
                f"{rng.choice('SW')}+{rng.choice('012')}")


def quoted_headers(rng):
    """One or two header lines as people quote them in a body."""
    lines = [rng.choice([b"EMP: " + text(rng.choice(mt.AREAS)), b"EMP: 60", b"ABS: quoted@box Gru\xe1",
                         b"EMP: " + address(rng), b"BET: Re: " + mt.sentence(rng, 20), b"LEN: 1234",
                         b"MID: 4711@" + text(rng.choice(mt.BOXES).lower()), b"EDA: " + date(rng),
                         b"ROT: bionic.zer!dorfbox.zer", b"DISKUSSION-IN: " + text(rng.choice(mt.AREAS)),
                         b"Organisation: Dorfbox", b"ANTWORT-AN: " + address(rng)])]
    if rng.random() < 0.4:
        lines.append(rng.choice([b"EMP: " + text(rng.choice(mt.AREAS)), b"ABS: " + address(rng),
                                 b"BET: " + mt.sentence(rng, 25), b"EMP: 60"]))
    return lines


def message(rng, number, offset):
    """The bytes of one sound message at `offset`, and its record."""
    private = rng.random() < 0.45
    many = rng.choices([1, 2, 3], [70, 20, 10])[0]
    recipients = list(dict.fromkeys(address(rng) if private else text(rng.choice(mt.AREAS)) for _ in range(many)))
    shapes = {"pm" if private else "am"} | ({"several"} if len(recipients) > 1 else set())
    pick = rng.random()
    binary = pick < 0.08
    if binary:
        body, kind_shapes = mt.body_binary(rng), {"binary"}
    elif pick < 0.13:
        body, kind_shapes = b"", {"empty"}
    else:
        size = "long" if pick < 0.2 else "short" if pick < 0.25 else "normal"
        body, kind_shapes = mt.body_text(rng, quoted_headers, size)
    shapes |= kind_shapes
    sender = address(rng)
    if rng.random() < 0.4:
        sender += b" (" + text(rng.choice(mt.NAMES)) + b")"
    mid = text(f"{rng.randrange(16 ** 6):06X}{number}@") + sender.split(b"@")[1].split(b" ")[0]
    lines = [b"ABS: " + sender, b"BET: " + (rng.choice([b"Re: ", b""]) + mt.sentence(rng, rng.randrange(5, 50))),
             b"EDA: " + date(rng), b"MID: " + mid,
             rng.choice([b"ROT: " + text(rng.choice(["bionic.zer!dorfbox.zer", "link-k.zer", "cl-hh.zer!maus-m.zer"])),
                         b"ROT: ", b"ROT:"])]
    lines += [b"EMP: " + recipient for recipient in recipients]
    optional = [b"BEZ: " + text(f"{rng.randrange(10 ** 6)}@") + text(rng.choice(mt.BOXES).lower()),
                b"ANTWORT-AN: " + address(rng), b"TELEFON: V+49-221-" + text(str(rng.randrange(10 ** 6))),
                b"O-EDA: " + date(rng), b"OAB: " + address(rng), b"WAB: " + address(rng)]
    optional += [b"EB: ", b"EB: " + sender.split(b" ")[0], b"PRIO: 1", b"TRACE: ", b"CRYPT: QPC"] if private else \
        [b"DISKUSSION-IN: " + text(rng.choice(mt.AREAS)), b"PRIO: 0"]
    lines += rng.sample(optional, rng.choice([0, 0, 1, 2, 3]))
    if binary:
        lines += [b"TYP: BIN", b"FILE: " + text(rng.choice(["UPDATE.ZIP", "bild.gif", "NODELIST.A22"])),
                  b"DDA: " + date(rng)]
    own = [text(line) for line in rng.sample(OWN_LINES, rng.choice([0, 0, 1, 2, 3]))]
    lines += own
    lines.append(b"LEN: " + text(str(len(body))))
    rng.shuffle(lines)
    if own and rng.random() < 0.5:
        lines.remove(own[0])
        lines.insert(0, own[0])
        shapes.add("own-first")
    head = b"".join(line + CRLF for line in lines) + CRLF
    at = head.index(b"LEN: ") + 5 if head.startswith(b"LEN: ") else head.index(b"\r\nLEN: ") + 7
    record = Message(offset, offset + len(head), offset + len(head) + len(body),
                     (offset + at, offset + at + len(str(len(body)))), mid, recipients, shapes)
    return head + body, record


def sample(seed, kind):
    """A buffer of `kind` ("sound", one of mailtext.BASE_KINDS, or "mixed") from `seed`."""
    rng = mt.random_generator(f"{kind}:{seed}")
    made = mt.buffer(rng, message)
    return made if kind == "sound" else mt.damage(made, kind, rng)


# How the judge reads a buffer: the format's own reading, and where it fails the next place that reads as a
# header with a length, a message id and a recipient.

def _header(data, start):
    """(lines, body start, length) of a header at `start` with all seven kinds, or None."""
    lines, pos = [], start
    while True:
        end = data.find(CRLF, pos)
        if end < 0:
            return None
        line = data[pos:end]
        pos = end + 2
        if not line:
            break
        if b":" not in line or b"\r" in line or b"\n" in line:
            return None
        lines.append(line)
    names = [line.split(b":", 1)[0].upper() for line in lines]
    if not {b"LEN", b"ABS", b"BET", b"EDA", b"EMP", b"MID", b"ROT"} <= set(names):
        return None
    value = lines[names.index(b"LEN")].split(b":", 1)[1].strip()
    if not value.isdigit() or pos + int(value) > len(data):
        return None
    return lines, pos, int(value)


def read(data):
    """The messages of a buffer: (bytes, message id, recipients) each."""
    found, pos = [], 0
    while pos < len(data):
        header = _header(data, pos)
        if header is None:
            pos = data.find(CRLF, pos)
            if pos < 0:
                break
            pos += 2
            continue
        lines, body, length = header
        values = {}
        for line in lines:
            name, value = line.split(b":", 1)
            values.setdefault(name.upper(), []).append(value.strip())
        found.append((data[pos:body + length], values[b"MID"][0], values[b"EMP"]))
        pos = body + length
    return found
