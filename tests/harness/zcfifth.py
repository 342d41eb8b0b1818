"""Sound ZConnect buffers of a fifth generator, written from the format alone, apart from the other four; there is
no damage here, only buffers that a repair must copy unchanged. bfx's readings of where a length lands exactly were
mended on it, so it guards them rather than measuring them afresh.

A buffer: one to six messages, each a header of "NAME: value" lines ended by CR LF, an empty line and a body of
exactly its LEN. The mandatory kinds stand in any order among the others the message may hold, and writers' own
lines ("X-Mailer", "WEB", "TEMP", "U-Content-Type", ...) anywhere, first too; now and then a line has no blank
behind its colon. Mail goes to one to three users, areas or both. Bodies end as real ones do: in quoted header
lines ("> EMP: hans@b.de"), "Fon: 030-123456", a name of the format glued to a value or to "see:", glued words,
CR LF, two of them, CR LF and a Ctrl-Z, a Ctrl-Z, CR or LF alone, or no line end; their lines end in CR LF, CR or LF
and hold box drawings, umlauts of code page 437 and overlong lines. Binaries are any bytes, up to nine thousand;
some bodies are empty."""

import random

from .fourthdamage import Item, Sample
from .zcmail import read  # the judge reads every ZConnect buffer alike

KINDS = ()

USERS = ["hans", "erika.mustermann", "sysop", "k_meier", "Uwe", "GAST", "b1"]
HOSTS = ["box.zer.de", "hof.ruhr.de", "x.in-berlin.de", "ALPHA.ZER", "b.de"]
BOARDS = ["/Z-NETZ/ALT/TEST", "/T-NETZ/PC/DOS", "/ZER/ALLGEMEIN", "/sub/Fragen", "/A/B"]
WORDS = ["Hallo", "Gruss", "Hans", "see", "also", "Modem", "Fon", "LEN", "ABS", "emp", "Telefon", "Charset", "O-",
         "X-", "EDA", "MID", "ROT", "BET", "Ende", "und", "oder", "Preis", "DM", "Box", "Ja", "nein", "ABSENDER",
         "Betreff", "Re", "OK"]
UMLAUTS = ["\x81", "\x84", "\xe1"]  # ü ä ß in code page 437, as latin-1 text
MUELLER = "M\x81ller"
UML = b"\x84\x94\x81\x8e\x99\x9a\xe1\x82\xa4"  # äöüÄÖÜßéñ
BOX = bytes([0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xB0, 0xB1, 0xB2, 0xDB])
OWN = ["X-Mailer", "WEB", "TEMP", "U-X-Mailer", "X-Charset", "CHARSET", "ORG", "POST", "X-Info", "U-Content-Type",
       "MIME-Version", "X-Telefon", "STAT", "X-ZC-Gate", "Q-Info", "X-QV-NTP"]
NAMES = ["ABS", "ANTWORT-AN", "BET", "BEZ", "CRYPT", "DDA", "DISKUSSION-IN", "EB", "EDA", "EMP", "FILE", "LEN", "MID",
         "O-EDA", "OAB", "PRIO", "ROT", "TELEFON", "TRACE", "WAB"]
LABELS = ["Fon", "Fax", "Tel", "Modem", "Mailbox", "Betreff", "see", "EMP", "ABS", "LEN", "Charset", "Telefon"]
# Line ends that texts end in, each below a share of the picks.
ENDINGS = ((0.30, b"\r\n"), (0.40, b"\r\n\x1a"), (0.48, b"\x1a"), (0.54, b"\r"), (0.60, b"\n"), (0.66, b"\r\n\r\n"))
GLUED = [b"see:", b"EMP:", b"X-", b"O-", b"Gruss Hans", b"HANS", b"4711", b"ABS:", b"Tschuess", b"LEN:"]


def _address(rng):
    return f"{rng.choice(USERS)}@{rng.choice(HOSTS)}"


def _date(rng):
    return "%04d%02d%02d%02d%02d%02d" % (rng.randint(1980, 2099), rng.randint(1, 12), rng.randint(1, 28),
                                         rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59)) + \
        rng.choice(["W+1", "S+2", "W+0", "W-5", "W+1:30", "S+0"])


def _word(rng):
    word = rng.choice(WORDS)
    pick = rng.random()
    if pick < 0.15:
        return word.upper()
    if pick < 0.25:
        return word.lower()
    if pick < 0.32:
        return str(rng.randint(0, 99999))
    if pick < 0.38:
        return word + rng.choice(UMLAUTS)
    return word


def _words(rng, most):
    return " ".join(_word(rng) for _ in range(rng.randint(1, most))).encode("latin-1")


def _quoted_name(rng):
    name = rng.choice(NAMES + OWN)
    return name.lower() if rng.random() < 0.4 else name


def _line(rng):
    pick = rng.random()
    if pick < 0.35:
        return _words(rng, 12)
    if pick < 0.42:
        return (rng.choice(LABELS) + ": " +
                rng.choice(["030-123456", "+49 30 123456", "hans@box.de", "715", "IBM437", "/Z-NETZ/A"])).encode()
    if pick < 0.50:
        name = _quoted_name(rng)
        return (rng.choice(["> ", ">", "HB> ", " "]) + name + ": " +
                rng.choice([_address(rng), "Test", _date(rng), "715"])).encode()
    if pick < 0.56:
        return bytes(rng.choice(BOX) for _ in range(rng.randint(1, 60)))
    if pick < 0.60:
        return UML * rng.randint(1, 5)
    if pick < 0.64:
        return (_word(rng) * rng.randint(50, 200)).encode("latin-1")[:rng.randint(254, 1200)]
    if pick < 0.68:
        return b""
    if pick < 0.72:
        return ("see:" + rng.choice(NAMES) + ": " + _word(rng)).encode("latin-1")
    if pick < 0.76:
        return (rng.choice(NAMES) + ":" + rng.choice(["715", _address(rng), "x", ""])).encode()
    if pick < 0.80:
        return "".join(_word(rng) for _ in range(rng.randint(1, 4))).encode("latin-1")
    return _words(rng, 8)


def _ending(rng):
    pick = rng.random()
    for below, ending in ENDINGS:
        if pick < below:
            return ending
    if pick < 0.74:
        quoted = b""
        for _ in range(rng.randint(1, 2)):
            name = _quoted_name(rng)
            quoted += b"\r\n" + (rng.choice(["> ", ">", " "]) + name + ": " + _address(rng)).encode()
        return quoted + (b"\r\n" if rng.random() < 0.5 else b"")
    if pick < 0.80:
        return rng.choice(GLUED)
    return b""


def _text(rng):
    lines = [_line(rng) for _ in range(rng.randint(0, 12))]
    body = b""
    for index, line in enumerate(lines):
        pick = rng.random()
        end = b"\r" if pick < 0.06 else b"\n" if pick < 0.12 else b"\r\n"
        body += line + (end if index < len(lines) - 1 else b"")
    return body + _ending(rng)


def _body(rng):
    pick = rng.random()
    if pick < 0.08:
        return b""
    if pick < 0.22:
        size = rng.choice([1, 2, 3, 10, 100, 1000, rng.randint(0, 9000)])
        return bytes(rng.getrandbits(8) for _ in range(size))
    return _text(rng)


def _header(rng, length):
    """(header lines with their names, MID) of a message whose body is `length` bytes long."""
    private = rng.random() < 0.5
    mixed = rng.random() < 0.1
    lines = []

    def add(name, value):
        blank = "" if rng.random() < 0.12 else " " if rng.random() < 0.9 else "  "
        if not value:
            blank = rng.choice(["", " "])
        lines.append((name, (name + ":" + blank + value).encode("latin-1")))

    add("LEN", str(length))
    add("ABS", _address(rng) + rng.choice(["", f" (Hans {MUELLER})", " (Sysop)"]))
    add("BET", rng.choice(["Test", "Re: Frage", f"{MUELLER} fragt", "LEN: 5", "EMP: x", "", "ABS:",
                           "a" * rng.randint(1, 200)]))
    add("EDA", _date(rng))
    recipients = []
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        if mixed:
            recipients.append(rng.choice([_address(rng), rng.choice(BOARDS)]))
        else:
            recipients.append(_address(rng) if private else rng.choice(BOARDS))
    for name in recipients:
        add("EMP", name)
    to_user = any("@" in name for name in recipients)
    to_area = any("@" not in name for name in recipients)
    mid = f"{rng.randint(1, 10**9):X}@{rng.choice(HOSTS)}"
    add("MID", mid)
    add("ROT", rng.choice(["", "box.zer", "a!b!c", "HOF!RUHR"]))

    optional = ["BEZ", "ANTWORT-AN", "DDA", "TELEFON", "O-EDA", "OAB", "WAB", "FILE"]
    optional += ["EB", "TRACE", "EB" if to_area else "CRYPT", "PRIO"] if to_user else ["PRIO 0"]
    optional += ["DISKUSSION-IN"] if to_area else []
    once = set()
    for _ in range(rng.randint(0, 3)):
        name = rng.choice(optional)
        if name not in ("EB", "BEZ", "ANTWORT-AN", "DISKUSSION-IN"):
            if name.split()[0] in once:
                continue
            once.add(name.split()[0])
        if name == "PRIO 0":
            add("PRIO", "0")
        elif name == "PRIO":
            add("PRIO", str(rng.randint(0, 20)))
        elif name == "CRYPT":
            add("CRYPT", "PMC")
        elif name in ("DDA", "O-EDA"):
            add(name, _date(rng))
        elif name == "TELEFON":
            add(name, "V+49-30-123456")
        elif name == "FILE":
            add(name, "readme.txt")
        elif name == "DISKUSSION-IN":
            add(name, rng.choice(BOARDS))
        elif name == "BEZ":
            add(name, f"{rng.randint(1, 9999)}@b.de")
        else:
            add(name, _address(rng))
    for _ in range(rng.randint(0, 4)):
        name = rng.choice(OWN)
        if name == "X-QV-NTP":
            add(name, str(rng.choice([0, 40, 3, 12])))
        else:
            add(name, rng.choice(["IBM437", "Velmora 1.0", "text/plain", "1.0", "x", MUELLER, "a:b: c", ""]))
    rng.shuffle(lines)
    return lines, mid


def sample(seed, kind):
    """A sound buffer from `seed`; there is no other kind."""
    if kind != "sound":
        raise ValueError(f"the fifth generator makes sound buffers only, not {kind}")
    rng = random.Random(f"zcfifth {seed}")
    parts, messages, at = [], [], 0
    for _ in range(rng.randint(1, 6)):
        body = _body(rng)
        lines, mid = _header(rng, len(body))
        recipients = [line[4:].strip() for name, line in lines if name == "EMP"]
        head = b""
        for name, line in lines:
            if name == "LEN":
                digits = at + len(head) + len(line) - len(str(len(body))), at + len(head) + len(line)
            head += line + b"\r\n"
        head += b"\r\n"
        messages.append(Item(at, at + len(head), at + len(head) + len(body), digits, mid.encode(), recipients))
        parts += [head, body]
        at += len(head) + len(body)
    data = b"".join(parts)
    return Sample(data, messages, b"", data)
