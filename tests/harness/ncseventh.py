"""Netcall 3.8 call buffers of a seventh generator, written from the format alone, apart from the others, in which
one damage hits one message's length line only: a digit put into its number, a digit lost, a digit changed, the
line's CR lost or its LF lost. Nothing else of the buffer changes.

A buffer holds 1 to 40 messages of eight lines ended by CR LF (recipient, subject, sender, date of ten digits,
route, message id, "T" or "B", the body's length, now and then behind a blank) and a body of exactly that length.
Recipients are areas or users, senders come with or without a real name, subjects and routes may be empty. Texts
are German mail with quotes, lines that look like a header's lines, whole call headers quoted plain or behind "> ",
box-drawing lines and signatures; their lines end in CR LF, or all in LF or all in CR; they end with a line end,
a Ctrl-Z, both, a word or sign without a line end, or nothing. Binaries are any bytes, bytes of lines that look
like header lines and whole headers, or digits, line ends and capitals. Behind the last message stands nothing, a
Ctrl-Z, a CR LF or both. The damaged message is the first, the last or any one.

Each buffer is made from one number, which also picks its damage. Damaged buffer `seed` of a kind is that of the
first number from BLOCK * seed on (within BLOCK numbers, all but never) that picks the kind; sound buffer `seed` is
number `seed` before its damage.

    sample(seed, kind) -> Sample; read(data) -> [(message bytes, message id, [recipient])]"""

import random
import re

from .fourthdamage import Item, Sample

KINDS = ("digit+", "digit-", "digit", "cr", "lf")  # in the order in which a number picks them
BLOCK = 100

USERS = ["HANS", "MEIER", "ANNA", "TBECKER", "BECKER", "O'BRIEN", "GUEN22", "SYSOP", "K_LANGE", "4711_X", "P.MUELLER",
         "JMUELLER", "MUELLER", "UWE", "ELKE-S", "\x99ZKAN", "R2D2"]
SYSTEMS = ["BIONIC.ZER", "LINK-K.ZER", "BOX.ZER", "DORFBOX.ZER", "MAILBOX.DE", "CL-HH.COMLINK.DE", "SOLIS.ZER", "B.ZER"]
AREAS = ["/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/ALLGEMEIN", "/Z-NETZ/RECHNER/IBM/DOS", "/T-NETZ/SUCHE", "/CL/FORUM/TALK",
         "/Z-NETZ/WISSENSCHAFT/PHYSIK", "/ALLGEMEIN", "/Z-NETZ/BRETTER/GRUPPE-2", "/MAUS/INFO"]
WORDS = ("der die das und ist nicht ein eine ich du wir Nachricht Brett Netcall Puffer Modem heute morgen gestern "
         "Frage Antwort Problem Datei Programm Fehler Hallo Gruss MfG Tschuess bis bald vielleicht natuerlich "
         "Telefon Baudrate Zmodem Point Box Sysop Rechner Festplatte Treiber Version AT&T Tel.: Fon: "
         "Rolf Peter 1994 12 4711 0221/4711-0 +1 ca. usw. z.B. Mailbox Gebuehren Kosten Uhr").split()
NAMES = ["Hans Meier", "Anna Schulz", "Uwe Kraus", "Elke Sommer", "Rolf Becker", "Peter Mueller"]
SUBJECTS = ["Re: Frage", "Hallo", "Zmodem-Problem", "", "WG: Weitergeleitet", "T", "4711"]
LINE_ENDS = {"digit+": b"\r\n", "digit-": b"\r\n", "digit": b"\r\n", "cr": b"\n", "lf": b"\r"}
TRAILERS = (b"", b"", b"", b"\x1a", b"\r\n", b"\r\n\x1a")


def _address(rng):
    return rng.choice(USERS) + "@" + rng.choice(SYSTEMS)


def _recipient(rng):
    return rng.choice(AREAS) if rng.random() < 0.55 else _address(rng)


def _date(rng):
    return "%02d%02d%02d%02d%02d" % (rng.choice([93, 94, 95, 96]), rng.randint(1, 12), rng.randint(1, 28),
                                     rng.randint(0, 23), rng.randint(0, 59))


def _sender(rng):
    address = _address(rng)
    return address + " (" + rng.choice(NAMES) + ")" if rng.random() < 0.5 else address


def _mid(rng):
    return "%s%d@%s" % (rng.choice("ABCDEFGH"), rng.randint(1, 99999), rng.choice(SYSTEMS))


def _header(rng, length, kind=None):
    """The eight lines of a header; a quoted one is of either type."""
    kind = kind or ("B" if rng.random() < 0.12 else "T")
    box = rng.choice(SYSTEMS).split(".")[0]
    # Every choice's alternatives are drawn before the choice, so that each line takes the same draws.
    return [_recipient(rng),
            rng.choice(SUBJECTS + ["Test " + str(rng.randint(1, 999)), "Re^2: Netcall 3.8", "B"]),
            _sender(rng), _date(rng), rng.choice([box, box + "!LINK-K", "", "BIONIC!SOLIS!" + box]), _mid(rng), kind,
            str(length)]


def _lines_bytes(lines):
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def _header_like(rng):
    return rng.choice([_date(rng), "T", "B", str(rng.randint(1, 99999)), _address(rng), rng.choice(AREAS),
                       _sender(rng), _mid(rng), "0", "", "EMP: " + rng.choice(AREAS),
                       "ABS: " + _address(rng) + " Gruss", "Fon: 030-123456", rng.choice(USERS),
                       "ROT: " + rng.choice(SYSTEMS)])


def _sentence(rng):
    return " ".join([rng.choice(WORDS) for _ in range(rng.randint(2, 14))])


def _text(rng):
    eol = "\r\n" if rng.random() < 0.85 else rng.choice(["\n", "\r"])
    lines = []
    for _ in range(rng.choice([0, 1, 2, 3, 5, 8, 15, 40, 120]) if rng.random() < 0.97 else 800):
        x = rng.random()
        if x < 0.55:
            lines.append(_sentence(rng))
        elif x < 0.72:
            lines.append(rng.choice(["> ", "HM> ", ">> ", " > "]) + _sentence(rng))
        elif x < 0.83:
            lines.append(_header_like(rng))
        elif x < 0.86:
            lines.extend(_header(rng, rng.randint(1, 3000)))  # a forwarded message with its header
        elif x < 0.88:
            lines.extend("> " + line for line in _header(rng, rng.randint(1, 3000)))
        elif x < 0.92:
            lines.append("")
        else:
            lines.append(rng.choice(["\xc4" * 20, "\xcd\xcd\xcd\xcd", "\xb3 Tabelle \xb3", "-- ",
                                     "Mit freundlichen Gruessen", rng.choice(NAMES), "siehe:", "EMP:", "MfG",
                                     "Gruss-"]))
    text = eol.join(lines)
    end = rng.random()
    if end < 0.6:
        text += eol
    elif end < 0.72:
        text += eol + "\x1a"
    elif end < 0.78:
        text += "\x1a"
    elif end < 0.85:
        text += rng.choice([" MFG", "siehe:", "EMP:", " 4711", "+1", " B", "\r\nT"])
    return text.encode("latin-1") or b"x"


def _binary(rng):
    size = rng.randint(1, rng.choice([1, 2, 7, 50, 300, 2000, 9000, 40000]))
    x = rng.random()
    if x < 0.5:
        return bytes(rng.randrange(256) for _ in range(size))
    if x < 0.8:  # lines that look like a header's, and whole headers
        parts, held = [], 0
        while held < size:
            parts.append(rng.choice([bytes(rng.randrange(256) for _ in range(rng.randint(1, 40))),
                                     (_header_like(rng) + "\r\n").encode("latin-1"), b"\r\n", b"\r", b"\n",
                                     _lines_bytes(_header(rng, rng.randint(1, 999)))]))
            held += len(parts[-1])
        return b"".join(parts)[:size] or b"\0"
    return bytes(rng.choice(b"0123456789\r\nTB@/.ABCZ") for _ in range(size))


def _made(number):
    """(sound buffer, messages, trailer, kind of damage, damaged message, where its length line begins, the line as
    damage leaves it) of `number`."""
    rng = random.Random(number)
    heads, bodies = [], []
    for _ in range(rng.choice([1, 2, 2, 3, 4, 5, 6, 8, 12, 20, 40])):
        binary = rng.random() < 0.15
        body = _binary(rng) if binary else _text(rng)
        lines = _header(rng, len(body), "B" if binary else "T")
        if rng.random() < 0.05:
            lines[7] = " " + lines[7]
        heads.append(lines)
        bodies.append(body)
    where = rng.random()
    hit = 0 if where < 0.25 else len(bodies) - 1 if where < 0.5 else rng.randrange(len(bodies))
    kind = rng.choice(KINDS)
    trailer = rng.choice(TRAILERS)
    messages, parts, at = [], [], 0
    for lines, body in zip(heads, bodies):
        front = _lines_bytes(lines[:7])
        if len(messages) == hit:
            begin = at + len(front)
        digits = at + len(front) + len(lines[7]) - len(lines[7].lstrip(" "))
        body_start = at + len(front) + len(lines[7]) + 2
        messages.append(Item(at, body_start, body_start + len(body), (digits, body_start - 2),
                             lines[5].encode("latin-1"), [lines[0].encode("latin-1")]))
        parts += [front, lines[7].encode() + b"\r\n", body]
        at = body_start + len(body)
    line = bytearray(heads[hit][7].encode())
    digits = [index for index, byte in enumerate(line) if 48 <= byte <= 57]
    if kind == "digit+":
        line.insert(rng.randint(min(digits), max(digits) + 1), rng.choice(b"0123456789"))
    elif kind == "digit-":
        del line[rng.choice(digits)]
    elif kind == "digit":
        index = rng.choice(digits)
        line[index] = rng.choice([byte for byte in b"0123456789" if byte != line[index]])
    return b"".join(parts) + trailer, messages, trailer, kind, hit, begin, bytes(line) + LINE_ENDS[kind]


def sample(seed, kind):
    """Sound buffer `seed`, or damaged buffer `seed` of `kind`."""
    if kind == "sound":
        sound, messages, trailer, *_ = _made(seed)
        return Sample(sound, messages, trailer, sound, [], [set() for _ in messages])
    if kind not in KINDS:
        raise ValueError(f"the seventh generator damages a length line only, not by {kind}")
    number = BLOCK * seed
    while True:
        sound, messages, trailer, picked, hit, begin, put = _made(number)
        if picked == kind:
            break
        number += 1
    end = messages[hit].body
    old = sound[begin:end]
    same = 0
    while same < min(len(old), len(put)) and old[same] == put[same]:
        same += 1
    tail = 0
    while tail < min(len(old), len(put)) - same and old[-1 - tail] == put[-1 - tail]:
        tail += 1
    damage = (kind, begin + same, len(old) - same - tail, put[same:len(put) - tail])
    touched = [{"length"} if index == hit else set() for index in range(len(messages))]
    return Sample(sound, messages, trailer, sound[:begin] + put + sound[end:], [damage], touched)


def _header_at(data, at):
    """(body start, length, message id, recipient) of a header at `at`, or None: a line ends at CR, and one LF
    behind it is skipped; blanks around the length are allowed."""
    lines, pos = [], at
    for _ in range(8):
        stop = data.find(b"\r", pos)
        if stop < 0:
            return None
        lines.append(data[pos:stop])
        pos = stop + 1 + (data[stop + 1:stop + 2] == b"\n")
    recipient, _, _, date, _, mid, kind, length = lines
    length = length.strip(b" ")
    if not recipient or re.search(rb"[ a-z\n]", recipient) or len(date) != 10 or not date.isdigit():
        return None
    if kind not in (b"T", b"B") or not length.isdigit() or int(length) == 0:
        return None
    return pos, int(length), mid, recipient


LINE_END = re.compile(rb"[\r\n]")


def read(data):
    """The messages of a buffer as (bytes, message id, [recipient]): eight header lines, then a body of the length
    that the eighth gives; where that fails, the next line that begins a header."""
    found, at = [], 0
    while at < len(data):
        header = _header_at(data, at)
        if header is not None and header[0] + header[1] <= len(data):
            body, length, mid, recipient = header
            found.append((data[at:body + length], mid, [recipient]))
            at = body + length
            continue
        step = LINE_END.search(data, at)
        if step is None:
            break
        at = step.end()
    return found
