"""ZConnect buffers as the boxes of the Z-Netz exchanged them, sound and damaged (harness/postdamage.py), and a
reader of buffers by the format: the second generator of the repair measurement (harness/repairmeasure.py).

A message is header lines "NAME: value" ended by CR LF, an empty line, and a body of exactly `LEN` bytes. The
headers hold the seven lines every message needs, in any order, private or area mail to one or more recipients, and
lines that the writers' programs added (also first). The bodies hold what real ones did: quotes, quoted header lines
(also as the last line), lines that begin with a name and a colon, a last line that ends in a colon without a line
end, lone CR or LF, CR LF and Ctrl-Z endings, box drawings, binary and empty bodies.
"""

import string

from . import postdamage as pd
from . import posttext as pt

KINDS = pd.BASE_KINDS
MANDATORY = (b"LEN", b"ABS", b"BET", b"EDA", b"EMP", b"MID", b"ROT")
OWN_LINES = ("Organisation: {box}", "ORG: eine kleine box", "Mailer: {prog}", "X-Q.V: 1", "X-MAILER: {prog}",
             "X-XP-NTP: 2", "CHARSET: IBM437", "POST: {street} {number}, {zip} {town}", "F-TO: {name}",
             "X-Gateway: FidoGate {number}.{zip}", "U-X-Newsreader: {prog}", "ZNETZ-CONV: 1.0", "X-XP-FTO: {name}",
             "STICHWORT: {word}", "ZUSAMMENFASSUNG: {sentence}", "X-Telefon: {phone}", "X-QV-NTP: 40")
PROGRAMS = ("CrossPoint v3.02", "CrossPoint v3.1 R", "Zerberus 4.x", "ZConnect-Box 2.3", "Foo 1.2", "MiniPoint 0.9",
            "Freepoint 1.10", "QWK2Z 2.0")


class _Body:
    """A body as lines with their own line ends, put together paragraph by paragraph."""

    def __init__(self, rng):
        self.rng = rng
        self.parts = []

    def add(self, text_lines, end=b"\r\n"):
        self.parts.extend(pt.cp437(line) + end for line in text_lines)

    def bytes(self):
        return b"".join(self.parts)


def _quoted_header(rng, sender):
    """A header line as writers quoted it."""
    lead = rng.choice(("", "", "", "> ", ">", " ", "HM> "))
    line = rng.choice((f"EMP: {pt.area(rng)}", f"EMP: {pt.user(rng)}", f"ABS: {sender}", f"ABS: {pt.user(rng)} Gruß",
                       f"BET: Re: {pt.sentence(rng)[:40]}", f"EDA: {pt.zdate(rng)}", f"ROT: {pt.box(rng)}",
                       f"MID: {rng.randint(1, 99999)}@{pt.box(rng)}", f"LEN: {rng.randint(1, 9999)}", "EMP: 60",
                       f"BEZ: {rng.randint(1, 99999)}@{pt.box(rng)}", f"TELEFON: V{pt.phone(rng)}"))
    return lead + line


def _name_colon(rng):
    return rng.choice((f"Fon: 0{rng.randint(20, 9999)}-{rng.randint(1000, 999999)}", f"Fax: {pt.phone(rng)}",
                       f"Tel.: {pt.phone(rng)}", f"PS: {pt.sentence(rng)}",
                       f"{rng.choice(pt.FIRST)}: {pt.sentence(rng)}",
                       f"Betreff: {pt.sentence(rng)[:30]}", f"Termin: {rng.choice(('Montag', 'Freitag'))} "
                       f"{rng.randint(17, 21)} Uhr", "ABS: quoted@box Gruß", f"Datum: {rng.randint(1, 28)}.3.94",
                       f"Preis: {rng.randint(5, 500)},- DM", f"Ort: {rng.choice(pt.BOXES).title()}",
                       f"Mailbox: {pt.box(rng)}", f"Achtung: {pt.sentence(rng)}"))


def _text_body(rng, sender):
    body = _Body(rng)
    if rng.random() < 0.3:
        body.add([rng.choice(("Hallo", "Moin", "Hi", "Tach", "Hallo Leute", "Liebe Leute")) + rng.choice(
            (",", "!", " zusammen,", " Hans,", "")), ""])
    for _ in range(rng.choice((1, 1, 2, 3, 4, 6, 10))):
        roll = rng.random()
        if roll < 0.45:
            body.add(pt.lines(rng, rng.randint(1, 8)))
        elif roll < 0.6:
            lead = rng.choice(("> ", ">", "HM> ", " > ", ">> "))
            body.add([lead + line for line in pt.lines(rng, rng.randint(1, 5), 66)])
        elif roll < 0.68:
            body.add([_quoted_header(rng, sender) for _ in range(rng.choice((1, 1, 2)))])
        elif roll < 0.76:
            body.add([_name_colon(rng) for _ in range(rng.randint(1, 3))])
        elif roll < 0.83:
            body.add(pt.box_drawing(rng))
        elif roll < 0.88:
            # a line of a text written on another system: a lone LF or CR
            line = pt.lines(rng, 1)[0]
            body.add([line], rng.choice((b"\n", b"\r")))
        elif roll < 0.92:
            body.add([f"{rng.randint(1, 999):>4} {rng.choice(string.ascii_uppercase)}"
                      for _ in range(rng.randint(2, 6))])
        elif roll < 0.96:
            body.add([f"{word}{rng.randint(1, 99)}.ZIP  {rng.randint(1000, 999999):>7}  {pt.sentence(rng)[:40]}"
                      for word in [rng.choice(pt.WORDS)[:6].upper() for _ in range(rng.randint(2, 12))]])
        else:
            body.add([""])
    if rng.random() < 0.5:
        body.add(["", f"Gruß, {pt.name(rng)}" if rng.random() < 0.5 else "-- ", pt.name(rng)] +
                 ([f"## {rng.choice(PROGRAMS)} ##"] if rng.random() < 0.4 else []))
    if rng.random() < 0.08:
        body.add([line for line in pt.lines(rng, rng.randint(1, 4))], b"\n")  # a gated text, LF alone
    data = body.bytes()
    ending = rng.random()
    if ending < 0.55:
        return data
    if ending < 0.7:
        return data + b"\x1a"
    if ending < 0.78:
        return data[:-2]  # the last line without a line end
    if ending < 0.86:
        return data + pt.cp437(rng.choice(("see:", "EMP:", "Gruß, Hans:", "Fon:", "siehe:", "ABS:")))
    if ending < 0.93:
        return data + pt.cp437(_quoted_header(rng, sender)) + rng.choice((b"\r\n", b"", b"\r\n\x1a"))
    return data + pt.cp437("".join(pt.box_drawing(rng)[-1:])) + rng.choice((b"\r\n", b""))


def _binary_body(rng):
    size = rng.choice((rng.randint(1, 200), rng.randint(200, 6000)))
    head = rng.choice((b"PK\x03\x04", b"MZ", b"GIF89a", b"\x1a\x0b", b"LHA", b""))
    return head + bytes(rng.randrange(256) for _ in range(size))


def _fill(rng, template):
    return template.format(box=rng.choice(pt.BOXES).title(), prog=rng.choice(PROGRAMS), street=rng.choice(pt.LAST),
                           number=rng.randint(1, 99), zip=rng.randint(10000, 99999), town=rng.choice(pt.BOXES).title(),
                           name=pt.name(rng), word=rng.choice(pt.WORDS), sentence=pt.sentence(rng)[:50],
                           phone=pt.phone(rng))


def _message(rng, number):
    """(header lines, body, mid, recipients) of one message."""
    roll = rng.random()
    kind = "pm" if roll < 0.4 else "am" if roll < 0.97 else "both"
    recipients = []
    if kind in ("pm", "both"):
        recipients += [pt.user(rng) for _ in range(rng.choice((1, 1, 1, 2, 3)))]
    if kind in ("am", "both"):
        recipients += [pt.area(rng) for _ in range(rng.choice((1, 1, 1, 1, 2, 3)))]
    sender = pt.user(rng) + (f" ({pt.name(rng)})" if rng.random() < 0.5 else "")
    mid = f"{rng.choice(('', 'A', 'Z'))}{number}{rng.randrange(16 ** 6):06X}@{pt.box(rng)}"
    binary = rng.random() < 0.05
    body = b"" if rng.random() < 0.04 else _binary_body(rng) if binary else _text_body(rng, sender)
    route = "" if rng.random() < 0.2 else "!".join(rng.choice(pt.BOXES) for _ in range(rng.randint(1, 4)))
    lines = [f"ABS: {sender}"] + [f"EMP: {to}" for to in recipients] + [
        f"BET: {rng.choice(('', '', 'Re: ', 'RE: ', 'Re^2: ', 'WG: '))}{pt.sentence(rng)[:60]}",
        f"EDA: {pt.zdate(rng)}", f"MID: {mid}", f"ROT: {route}"]
    extra = []
    if rng.random() < 0.4:
        extra += [f"BEZ: {rng.randint(1, 99999)}@{pt.box(rng)}" for _ in range(rng.choice((1, 1, 2)))]
    if kind != "am":
        if rng.random() < 0.15:
            extra.append(rng.choice(("EB: ", f"EB: {pt.user(rng)}")))
        if rng.random() < 0.05:
            extra.append(f"PRIO: {rng.choice((1, 2, 10))}")
        if rng.random() < 0.05:
            extra.append("CRYPT: QPC")
    if kind != "pm" and rng.random() < 0.1:
        extra.append(f"DISKUSSION-IN: {pt.area(rng)}")
    for name, chance, value in (("ANTWORT-AN", 0.05, pt.user), ("OAB", 0.05, pt.user), ("WAB", 0.05, pt.user),
                                ("O-EDA", 0.05, pt.zdate), ("TELEFON", 0.1, lambda r: "V" + pt.phone(r))):
        if rng.random() < chance:
            extra.append(f"{name}: {value(rng)}")
    if binary:
        extra += [f"FILE: {rng.choice(pt.WORDS)[:8].upper()}.{rng.choice(('ZIP', 'ARJ', 'LZH', 'EXE', 'GIF'))}",
                  "TYP: BIN", f"DDA: {pt.zdate(rng)}"]
    own = [_fill(rng, rng.choice(OWN_LINES)) for _ in range(rng.choice((0, 0, 1, 1, 2, 3)))]
    length = f"LEN:{rng.choice((' ', ' ', ' ', ' ', '', '  '))}{len(body)}"
    order = rng.random()
    if order < 0.45:  # the writer's program's order, its own lines behind
        header = lines + extra + own + [length]
    elif order < 0.6:  # the length first
        header = [length] + lines + extra + own
    elif order < 0.8:  # the writer's own lines first
        rest = lines + extra + [length]
        rng.shuffle(rest)
        header = own + rest
    else:
        header = lines + extra + own + [length]
        rng.shuffle(header)
    if rng.random() < 0.03:  # names as some writers spelled them
        header = [line[:3].title() + line[3:] if line[:4] in ("ABS:", "EMP:", "BET:") else line for line in header]
    return header, body


def sample(seed, kind):
    """A buffer of `kind` ("sound", one of KINDS or "mixed") from `seed`."""
    rng, damage_rng = pd.generator(seed, kind, "zcpost")
    count = rng.choice((rng.randint(2, 6), rng.randint(5, 15), rng.randint(5, 15), rng.randint(12, 30)))
    sound, messages = b"", []
    for number in range(count):
        header, body = _message(rng, number)
        start, regions, at = len(sound), [], len(sound)
        for line in header:
            data = pt.cp437(line) + b"\r\n"
            regions.append((at, at + len(data), "length" if line.startswith("LEN:") else "header"))
            sound += data
            at += len(data)
        sound += b"\r\n"
        regions.append((at, at + 2, "header"))
        regions.append((at + 2, at + 2 + len(body), "body"))
        sound += body
        messages.append(pd.Message(start, len(sound), b"", [], regions))
    for item, (data, mid, recipients) in zip(messages, read(sound), strict=True):
        assert data == sound[item.start:item.end]
        item.mid, item.recipients = mid, recipients
    assert len({item.mid for item in messages}) == len(messages)
    return pd.make(sound, messages, b"", kind, damage_rng, KINDS)


def _line(data, at):
    """(text, end of the line with its line end) or None when no line end follows."""
    cr, lf = data.find(b"\r", at), data.find(b"\n", at)
    ends = [place for place in (cr, lf) if place >= 0]
    if not ends:
        return None
    end = min(ends)
    return data[at:end], end + (2 if data[end:end + 2] == b"\r\n" else 1)


def _header(data, at):
    """(size of the header, `LEN`, MID, recipients) of a header with every needed line at `at`, or None."""
    seen, mid, recipients, length, start = set(), None, [], None, at
    while True:
        line = _line(data, at)
        if line is None:
            return None
        text, at = line
        if not text:
            break
        name, colon, value = text.partition(b":")
        if not colon:
            return None
        name, value = name.upper(), value.strip(b" \t")
        seen.add(name)
        if name == b"MID" and mid is None:
            mid = value
        elif name == b"EMP":
            recipients.append(value)
        elif name == b"LEN" and length is None:
            if not value.isdigit():
                return None
            length = int(value)
    if not seen.issuperset(MANDATORY) or at + length > len(data):
        return None
    return at - start, length, mid, recipients


def read(data):
    """[(message bytes, MID, recipients)] of a buffer read by the format: a header, a body of its `LEN`; where no
    header begins, the next line that begins one (the bytes in between come as a message without MID)."""
    found, at, loose = [], 0, None
    while at < len(data):
        header = _header(data, at)
        if header is None:
            loose = at if loose is None else loose
            at = _next_line(data, at)
            continue
        if loose is not None:
            found.append((data[loose:at], None, []))
            loose = None
        size, length, mid, recipients = header
        found.append((data[at:at + size + length], mid, recipients))
        at += size + length
    if loose is not None:
        found.append((data[loose:], None, []))
    return found


def _next_line(data, at):
    ends = [place for place in (data.find(b"\r", at), data.find(b"\n", at)) if place >= 0]
    return min(ends) + 1 if ends else len(data)
