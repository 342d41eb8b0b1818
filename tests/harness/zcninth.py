"""Sound ZConnect buffers of the ninth set, written from the format alone: headers in any order, with names in any
case, writers' own lines, repeated lines where a kind may repeat, empty values and trailing blanks, up to 80 lines,
and a LEN with leading zeros or blanks; bodies with what mail of a mailbox holds (quoted header lines and whole
quoted messages, signatures, uuencoded files, code page 437, box drawings, texts whose lines end in CR LF, LF or CR
alone, long runs of empty lines, Ctrl-Z endings, binaries, nothing at all), in any order of size. The texts serve
the call buffers of the set too (ncninth.py)."""

import random
from dataclasses import dataclass, field

KINDS = ("sound",)
SALT = 0x9E1E  # keeps this set's buffers apart from another set's of the same seed

FIRST = ("hans", "erika", "uwe", "gabi", "juergen", "petra", "kai_2", "sysop", "moderator", "olaf99", "m_mueller",
         "wolle", "heinz.k", "b1ff", "anke")
BOXES = ("dorfbox.zer", "bionic.zer", "kiste-3.zer", "mailbox_7.zer", "linux.zer", "box2000.de", "hanse.ztn",
         "maus-bo.zer", "cl-1.ztn")
AREAS = ("/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/TEST2", "/T-NETZ/PC/DOS_6", "/CL/KOMMUNIKATION/BBS", "/Z-NETZ/RECHT/1994",
         "/AMIGA/TALK", "/BIONIC/SYSOP", "/Z-NETZ/MAUS_2", "/SPIELE/ROLLENSPIEL/DSA4", "/Z-NETZ/TELECOM/ISDN")
# Subject and text words, German in code page 437 (\x81 ü, \x84 ä, \x94 ö, \xe1 ß, \x8e Ä, \x99 Ö, \x9a Ü).
WORDS = (b"Gr\x81\xe1e", b"aus", b"dem", b"Dorf", b"die", b"Box", b"l\x84uft", b"wieder", b"\x9aberall", b"Modem",
         b"Netcall", b"heute", b"nicht", b"\x99sterreich", b"M\x81ller", b"stra\xe1e", b"sch\x94n", b"\x8erger",
         b"Puffer", b"kaputt", b"Sysop", b"bitte", b"danke", b"und", b"oder", b"ZyXEL", b"19200", b"bps", b"Ger\x84t",
         b"Mailbox", b"Nachricht", b"Brett", b"wer", b"wei\xe1", b"was?", b"OK,", b"ja.", b"(c)", b"1994", b"#42",
         b"50%", b"DM", b"\x9bber", b"Zeile", b"Festplatte", b"voll")
MANDATORY = ("LEN", "ABS", "BET", "EDA", "EMP", "MID", "ROT")
KNOWN = ("ABS", "ANTWORT-AN", "BET", "BEZ", "CRYPT", "DDA", "DISKUSSION-IN", "EB", "EDA", "EMP", "FILE", "LEN", "MID",
         "O-EDA", "OAB", "PRIO", "ROT", "TELEFON", "TRACE", "WAB")


@dataclass
class Message:
    start: int
    body: int  # where the body begins
    end: int
    length: tuple  # where the LEN value's digits stand
    mid: bytes
    recipients: list


@dataclass
class Sample:
    data: bytes
    sound: bytes
    messages: list
    trailer: bytes = b""
    damages: list = field(default_factory=list)
    touched: list = field(default_factory=list)

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


def address(rng, upper=False):
    text = f"{rng.choice(FIRST)}@{rng.choice(BOXES)}"
    return text.upper() if upper else text


def words(rng, count):
    return b" ".join(rng.choice(WORDS) for _ in range(count))


def mixed_case(rng, name):
    return "".join(letter.lower() if rng.random() < 0.5 else letter for letter in name)


def message_id(rng):
    odd = rng.choice(("", "$", "%", "&", "!", "~", "#", "+", "=", "_", "-", ".", "'", "{x}", "[1]", "<>"))
    core = f"{rng.randrange(16 ** 6):06x}{odd}{rng.randrange(10 ** 5)}"
    return (f"<{core}@{rng.choice(BOXES)}>" if rng.random() < 0.1 else f"{core}@{rng.choice(BOXES)}").encode()


def date(rng, zone=True):
    text = f"19{rng.randrange(88, 100)}{rng.randrange(1, 13):02}{rng.randrange(1, 29):02}" \
           f"{rng.randrange(24):02}{rng.randrange(60):02}{rng.randrange(60):02}"
    return text + (rng.choice(("W+1", "S+2", "W+0", "W-5", "S+1")) if zone else "")


# Lines as bodies hold them: quoted header lines, lines that begin with a known name and a colon, and a header's
# look-alikes; none has a line end of its own.
def header_like(rng):
    name = rng.choice(MANDATORY + ("ANTWORT-AN", "BEZ", "ORG", "Organisation", "X-Q.V", "Fon", "TELEFON", "EB"))
    value = {"EMP": rng.choice((rng.choice(AREAS), address(rng), "60", "/Z-NETZ/ALT/TEST")),
             "ABS": rng.choice(("quoted@box Gr\x81\xe1e", address(rng), f"{address(rng)} (Hans Meier)")),
             "LEN": str(rng.randrange(0, 5000)), "EDA": date(rng), "MID": message_id(rng).decode(),
             "Fon": "030-123456", "TELEFON": "+49-30-123456"}.get(name, "Dorfbox")
    quote = rng.choice(("", "", "> ", ">", " > ", "| ", "HM> "))
    return (quote + name + ": ").encode() + value.encode("latin-1")


def text_lines(rng, count):
    return [words(rng, rng.randrange(1, 12)) for _ in range(count)]


def signature(rng):
    inner = [b"Mailbox Dorfbox  -  24h online", b"Fon: 030-123456 (ZyXEL, V.32bis)", b"Sysop: Hans M\x81ller",
             b"ZCONNECT, Netcall 3.8, UUCP", b"Ger\x84t l\x84uft seit 1991", b"Gr\x81\xe1e aus dem Dorf"]
    inner = [line for line in inner if rng.random() < 0.9]
    width = max(len(line) for line in inner) + 2
    if rng.random() < 0.5:
        top, bottom, side = b"\xc9" + b"\xcd" * width + b"\xbb", b"\xc8" + b"\xcd" * width + b"\xbc", b"\xba"
    else:
        top, bottom, side = b"\xda" + b"\xc4" * width + b"\xbf", b"\xc0" + b"\xc4" * width + b"\xd9", b"\xb3"
    return [b"-- ", top] + [side + b" " + line.ljust(width - 1) + side for line in inner] + [bottom] + \
        [b"Wer das liest, ist selber schuld. " * rng.randrange(1, 4)]


def uuencoded(rng):
    count = rng.randrange(1, 8)
    lines = [b"begin 644 " + rng.choice((b"ninth.zip", b"PATCH_2.ARJ", b"bild.gif"))]
    for _ in range(count):
        lines.append(b"M" + bytes(rng.randrange(32, 97) for _ in range(60)))
    lines += [b"`", b"end"]
    return lines


def forwarded(rng):
    lines = [b"----- Weitergeleitete Nachricht -----"]
    names = ["ABS", "EMP", "BET", "EDA", "MID"]
    rng.shuffle(names)
    for name in names:
        value = {"ABS": address(rng), "EMP": rng.choice((rng.choice(AREAS), address(rng))),
                 "BET": words(rng, 3).decode("latin-1"), "EDA": date(rng), "MID": message_id(rng).decode()}[name]
        lines.append(f"{name}: {value}".encode("latin-1"))
    return lines + [b""] + text_lines(rng, rng.randrange(1, 6))


def quoted_message(rng, prefix):
    """A whole message as another writer sent it, with its header and exact LEN, as a text may quote it."""
    body = b"\r\n".join(text_lines(rng, rng.randrange(1, 5))) + b"\r\n" if rng.random() < 0.7 else b""
    head = header(rng, [rng.choice(AREAS)], len(body))[0]
    return [prefix + line for line in (head + body).split(b"\r\n")]


def piece(rng):
    """Lines of one stretch of a body."""
    shape = rng.randrange(16)
    if shape == 0:
        return [header_like(rng) for _ in range(rng.choice((1, 1, 2)))]
    if shape == 1:
        return [b"ABS: quoted@box Gr\x81\xe1e", b"Fon: 030-123456"][:rng.randrange(1, 3)]
    if shape == 2:
        return signature(rng)
    if shape == 3:
        return uuencoded(rng)
    if shape == 4:
        return forwarded(rng)
    if shape == 5:
        return [b""] * rng.randrange(5, 40)
    if shape == 6:
        return [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz \x81\x84\x94\xe1") for _ in range(200))]
    if shape == 7:
        return quoted_message(rng, rng.choice((b"", b"> ")))
    if shape == 8:
        return [b"\xda" + b"\xc4" * 30 + b"\xbf", b"\xb3 Tabelle  \xb3 Wert \xb3", b"\xc0" + b"\xc4" * 30 + b"\xd9"]
    if shape == 9:
        return [f"{rng.choice(FIRST).upper()}@{rng.choice(BOXES).upper()}".encode(), rng.choice(AREAS).encode()]
    return text_lines(rng, rng.randrange(1, 10))


ENDINGS = (b"", b"\r\n", b"\r\n", b"\r\n\x1a", b"\x1a", b"\r\n\r\n")


def text_body(rng):
    lines = []
    for _ in range(rng.choice((1, 1, 2, 3, 5))):
        lines += piece(rng)
    style = rng.choice((b"\r\n", b"\r\n", b"\r\n", b"\n", b"\r", None))
    if style is None:  # CR LF with lone CR or LF ends among them
        out = b""
        for line in lines:
            out += line + rng.choice((b"\r\n", b"\r\n", b"\r\n", b"\r", b"\n"))
        body = out[:-2] if out.endswith(b"\r\n") else out[:-1]
    else:
        body = style.join(lines)
    last = rng.randrange(10)
    if last == 0:  # ends in a name and a colon without a line end
        return body + b"\r\n" + rng.choice((b"see:", b"EMP:", b"ABS:", b"LEN:", b"Mfg:", b"Emp:"))
    if last == 1:  # a quoted header line is the last line
        return body + b"\r\n" + header_like(rng) + rng.choice((b"", b"\r\n"))
    return body + rng.choice(ENDINGS)


def binary_body(rng):
    magic = rng.choice((b"PK\x03\x04", b"MZ", b"GIF89a", b"Rar!\x1a\x07\x00", b"\x1f\x8b\x08", b"\x60\xea"))
    return magic + bytes(rng.randrange(256) for _ in range(rng.randrange(1, 3000)))


def body(rng, large=False):
    if large:  # one big message among small ones
        if rng.random() < 0.5:
            return binary_body(rng) + bytes(rng.randrange(256) for _ in range(500_000))
        chunk = b"\r\n".join(text_lines(rng, 40)) + b"\r\n"
        return chunk * (500_000 // len(chunk) + 1)
    shape = rng.randrange(20)
    if shape == 0:
        return b""
    if shape == 1:
        return b"\x1a"
    if shape == 4 and rng.random() < 0.3:  # a whole buffer of other messages, quoted as it came
        return b"".join(b"\r\n".join(quoted_message(rng, b"")) for _ in range(rng.randrange(1, 4)))
    if shape in (2, 3):
        return binary_body(rng)
    return text_body(rng)


def recipients(rng):
    shape = rng.randrange(20)
    if shape == 0:
        return [address(rng, rng.random() < 0.3) for _ in range(30)]
    if shape in (1, 2, 3):
        return [address(rng), address(rng)]
    if shape in (4, 5, 6, 7, 8):
        return [address(rng, rng.random() < 0.3)]
    if shape == 9:
        return rng.sample(AREAS, rng.randrange(2, 4))
    return [rng.choice(AREAS)]


def length_value(rng, length):
    shape = rng.randrange(8)
    if shape == 0:
        return f"{length:0{rng.randrange(2, 10)}}"
    if shape == 1:
        return " " * rng.randrange(1, 6) + str(length)
    if shape == 2:
        return "\t" + str(length)
    return str(length)


def header(rng, emp, length, mid=None):
    """Header lines of a sound message and where its LEN value stands in them, as (bytes, (start, end))."""
    private, area = any("@" in name for name in emp), any("@" not in name for name in emp)
    lines = [("ABS", rng.choice((address(rng), f"{address(rng)} (Hans M\x81ller)", address(rng, True)))),
             ("BET", rng.choice((words(rng, rng.randrange(1, 8)).decode("latin-1"), "", "Re: " + words(rng, 2).decode(
                 "latin-1"), "  ", "EMP: /Z-NETZ/ALT/TEST", "\tmit TAB", "Re^3: " + "lang " * 52))),
             ("EDA", date(rng, rng.random() < 0.9)), ("MID", (mid or message_id(rng)).decode("latin-1")),
             ("ROT", rng.choice(("", "dorfbox", "bionic!kiste-3!dorfbox", "hanse.ztn!cl-1"))),
             ("LEN", None)]
    lines += [("EMP", name) for name in emp]
    optional = [("BEZ", message_id(rng).decode()), ("BEZ", message_id(rng).decode()), ("DDA", date(rng)),
                ("O-EDA", date(rng)), ("OAB", address(rng)), ("WAB", address(rng)), ("ANTWORT-AN", address(rng)),
                ("ANTWORT-AN", address(rng)), ("TELEFON", "V+49-30-123456Q"), ("FILE", "NINTH.ZIP"),
                ("ORG", "Dorfbox e.V."), ("X-Q.V", "1"), ("X-Info", ""), ("X-Info", "zweimal"), ("X_Gate2", "x"),
                ("MAILER", "DorfMail 1.2"), ("STAT", ""), ("TYP", "BIN"), ("X-Test", "wert   "), ("KOP", "")]
    if private:
        optional += [("EB", ""), ("CRYPT", "1"), ("TRACE", ""), ("PRIO", rng.choice(("1", "0", "3")))]
    else:
        optional.append(("PRIO", "0"))
    if area and not private:
        optional += [("DISKUSSION-IN", rng.choice(AREAS)), ("DISKUSSION-IN", rng.choice(AREAS))]
    lines += rng.sample(optional, rng.randrange(0, len(optional) // 2))
    if rng.random() < 0.05:  # a header of 80 lines
        lines += [(f"X-ZUSATZ{number}", f"Zeile {number} ") for number in range(80 - len(lines))]
    rng.shuffle(lines)
    first = rng.random()
    if first < 0.15:  # a writer's own line first
        lines.insert(0, rng.choice((("Organisation", "Dorfbox"), ("X-Q.V", "1"), ("ORG", "eine kleine box"),
                                    ("Mailer", "Foo 1.2"), ("X_GATE_2", "ja"), ("Z-NETZ-CONV", ""))))
    case = rng.random() < 0.1  # every known name in mixed case
    out, at = b"", None
    for name, value in lines:
        shown = mixed_case(rng, name) if case and name in KNOWN else name
        if name == "LEN":
            value = length_value(rng, length)
            head = f"{shown}:" + ("" if value[0] in " \t" or rng.random() < 0.1 else " ")
            digits = len(head) + len(value) - len(value.lstrip(" \t"))
            at = (len(out) + digits, len(out) + len(head) + len(value))
            out += (head + value).encode() + b"\r\n"
            continue
        blank = b"" if rng.random() < 0.05 else b" "
        # a PRIO of area mail must read "0" exactly
        tail = b" " * rng.randrange(1, 4) if rng.random() < 0.08 and name != "PRIO" else b""
        out += shown.encode() + b":" + blank + value.encode("latin-1") + tail + b"\r\n"
    return out + b"\r\n", at


def sample(seed, kind="sound"):
    if kind != "sound":
        raise ValueError(f"the ninth set makes sound buffers only, not {kind!r}")
    rng = random.Random(seed * 65537 + SALT)
    count = rng.randrange(10, 61)
    large = rng.randrange(count) if rng.random() < 0.05 else -1
    data, messages = b"", []
    for index in range(count):
        emp = recipients(rng)
        text = body(rng, index == large)
        mid = message_id(rng)
        head, (low, high) = header(rng, emp, len(text), mid)
        start = len(data)
        data += head + text
        messages.append(Message(start, start + len(head), len(data), (start + low, start + high), mid,
                                [name.encode() for name in emp]))
    return Sample(data, data, messages, touched=[set() for _ in messages])
