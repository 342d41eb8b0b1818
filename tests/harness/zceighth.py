"""Sound ZConnect buffers as the writers and callers of a DOS-era mailbox leave them, written from the format alone:
headers in any order, a writer's own lines first, private mail to one, two or thirty users, area mail to areas with
digits in their names, message ids with odd signs; bodies in code page 437 that hold quoted header lines (one or two
in a row, also as the last line), lines that begin with a known name and a colon, a name and a colon without a line
end as the last bytes, lone CR or LF line ends, CR LF and Ctrl-Z endings, box drawings, a sysop's long signature, a
forwarded message with its whole header quoted, uuencoded lines, a line of 200 bytes, binary bodies and empty ones.
The body texts are shared with the call buffers of nceighth.py. Every buffer is sound: each `LEN` leads exactly to
the next header, which holds every mandatory kind, and no header line is one that a check would mend."""

import random
from dataclasses import dataclass, field

KINDS = ("sound",)

# Code page 437: the German letters, and the frames of box drawings.
AE, OE, UE, SS, AE_, OE_, UE_ = b"\x84", b"\x94", b"\x81", b"\xe1", b"\x8e", b"\x99", b"\x9a"
DOUBLE = (b"\xc9", b"\xcd", b"\xbb", b"\xba", b"\xc8", b"\xbc")
SINGLE = (b"\xda", b"\xc4", b"\xbf", b"\xb3", b"\xc0", b"\xd9")

BOXES = [b"DORFBOX", b"BIONIC", b"KOMETH", b"LINK-BN", b"MAUS-HB", b"SPINNE", b"C64-TREFF", b"BOX2000"]
NETS = [b".ZER", b".ZER", b".ZER", b".ZNET", b".DE"]
USERS = [b"HANS", b"SYSOP", b"W.MEIER", b"KLAUS_B", b"ANKE", b"J" + UE_ + b"RGEN", b"GAST", b"TOM-1", b"M" + UE_ +
         b"LLER", b"PETRA.S", b"ROLF", b"SABINE"]
AREAS = [b"/Z-NETZ/ALT/TEST", b"/Z-NETZ/ALT/2000/TEST", b"/T-NETZ/C64/HILFE", b"/Z-NETZ/SOFTWARE/DOS/386",
         b"/Z-NETZ/WISSENSCHAFT/PHYSIK", b"/BRETTER/LOKAL/SYSOP", b"/Z-NETZ/RECHT/BTX", b"/CL/KULTUR/KINO-95",
         b"/Z-NETZ/TELECOM/MODEMS/14400", b"/SUB/ALT/V42BIS"]
WORDS = [b"Hallo", b"ich", b"habe", b"gestern", b"das", b"Modem", b"neu", b"eingestellt", b"und", b"jetzt", b"geht",
         b"der", b"Netcall", b"wieder", b"nicht", b"Gr" + UE + SS + b"e", b"aus", b"dem", b"Dorf", b"Box", b"ist",
         b"m" + OE + b"glich", b"f" + UE + b"r", b"die", b"n" + AE + b"chste", b"Woche", b"Puffer", b"Mailer",
         b"Stra" + SS + b"e", b"Br" + UE + b"cke", b"Geb" + UE + b"hren", b"sp" + AE + b"t", b"K" + OE + b"ln",
         b"Telefon", b"Baud", b"ZMODEM", b"Sysop", b"Diskette", b"Festplatte", b"AT&F", b"ATZ", b"(-:", b"8-)",
         b"usw.", b"z.B.", b"ca.", b"DM", b"12,50", b"1994", b"20:00", b"Uhr", b"?", b"!", b"..."]
OWN = ["Organisation", "ORG", "Mailer", "X-Q.V", "X-Mailer", "X-Programm", "POST", "STICHWORT", "X-Gate",
       "U-X-Newsreader"]


@dataclass
class Message:
    start: int
    body: int
    end: int
    length: tuple
    mid: bytes
    recipients: list


@dataclass
class Sample:
    data: bytes
    sound: bytes
    trailer: bytes
    messages: list
    damages: list = field(default_factory=list)
    touched: list = field(default_factory=list)

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


def user(rng):
    return rng.choice(USERS) + b"@" + rng.choice(BOXES) + rng.choice(NETS)


def users(rng, count):
    """`count` different user addresses."""
    found = {}
    while len(found) < count:
        found.setdefault(user(rng))
    return list(found)


def odd_mid(rng, serial):
    signs = rng.choice([b"", b"$", b"%!", b"~+", b"_=", b"#", b"&'", b"-..-", b"{}", b"^"])
    tail = rng.choice([b"", b".", b"-" + bytes([65 + rng.randrange(26)])])
    return b"%d%s%X%s@%s%s" % (serial, signs, rng.randrange(1 << 20), tail, rng.choice(BOXES).lower(), b".zer")


def zdate(rng):
    return b"%04d%02d%02d%02d%02d%02d%s" % (rng.randrange(1988, 2000), rng.randrange(1, 13), rng.randrange(1, 29),
                                           rng.randrange(24), rng.randrange(60), rng.randrange(60),
                                           rng.choice([b"W+1", b"S+2", b"W+0", b"W-5"]))


def sentence(rng, words=None):
    return b" ".join(rng.choice(WORDS) for _ in range(words or rng.randrange(3, 14)))


def _paragraph(rng, end):
    return b"".join(sentence(rng) + end for _ in range(rng.randrange(1, 5)))


def _quoted_header(rng):
    name = rng.choice([b"EMP", b"EMP", b"LEN", b"ABS", b"MID", b"BET", b"ROT", b"EDA", b"BEZ", b"ORG"])
    value = {b"EMP": rng.choice([rng.choice(AREAS), user(rng)]), b"LEN": b"%d" % rng.randrange(1, 4000),
             b"ABS": user(rng), b"MID": odd_mid(rng, rng.randrange(99)), b"BET": sentence(rng, 3),
             b"ROT": rng.choice(BOXES) + b"!" + rng.choice(BOXES), b"EDA": zdate(rng),
             b"BEZ": odd_mid(rng, rng.randrange(99)), b"ORG": b"eine kleine box"}[name]
    return name + b": " + value


def _box(rng, end):
    frame = rng.choice([DOUBLE, SINGLE])
    width = rng.randrange(12, 60)
    text = sentence(rng, 3)[:width - 2].ljust(width - 2)
    return (frame[0] + frame[1] * (width - 2) + frame[2] + end + frame[3] + text + frame[3] + end +
            frame[4] + frame[1] * (width - 2) + frame[5] + end)


def _signature(rng, end):
    lines = [b"-- ", b"   ___________________________________________________",
             b"  /  " + rng.choice(BOXES) + b" - die Mailbox im Dorf  *  Sysop: " + rng.choice(USERS),
             b" /   Fon: 0" + b"%d" % rng.randrange(2000, 9999) + b"-" + b"%d" % rng.randrange(10000, 999999) +
             b"  (14400 V.32bis, 24h)",
             b"|    Fax: 030-123456   BTX: *" + b"%d" % rng.randrange(10000, 99999) + b"#",
             b"|    Z-Netz, T-Netz, CL, Fido 2:" + b"%d/%d" % (rng.randrange(200, 250), rng.randrange(1, 999)),
             b" \\   Gastzugang: GAST, kein Pa" + SS + b"wort, 60 Minuten am Tag",
             b"  \\___________________________________________________"]
    return end.join(lines) + end


def _forwarded(rng, end, last=False):
    """A forwarded message: its header quoted whole, with its empty line, then its text; as the body's `last` part
    its length leads exactly to the body's end."""
    text = _paragraph(rng, end)
    lines = [b"ABS: " + user(rng), b"EMP: " + rng.choice([rng.choice(AREAS), user(rng)]),
             b"BET: " + sentence(rng, 4), b"EDA: " + zdate(rng), b"MID: " + odd_mid(rng, rng.randrange(999)),
             b"ROT: " + rng.choice(BOXES), b"LEN: %d" % len(text)]
    rng.shuffle(lines)
    quoted = end.join(lines) + end + end + text
    if last:
        return quoted
    return (b"---------- Weitergeleitete Nachricht ----------" + end + quoted +
            b"---------- Ende der Weiterleitung ----------" + end)


def _form(rng, end):
    """A filled-in form: lines of a name, a colon and a value, as a user application or a bug report holds."""
    fields = [b"Name: " + rng.choice(USERS).title(), b"Ort: K" + OE + b"ln", b"Modem: 2400 MNP5",
              b"Baudrate: 19200", b"Software: " + rng.choice([b"CrossPoint", b"Terminate", b"Telix"]),
              b"Fon: 030-123456", b"Datum: 24.12.94", b"Betreff: Antrag", b"Pa" + SS + b"wort: (geheim)",
              b"Box: " + rng.choice(BOXES), b"User-ID: " + b"%d" % rng.randrange(100, 9999)]
    return b"".join(line + end for line in rng.sample(fields, rng.randrange(2, len(fields))))


def _uuencoded(rng, end):
    lines = [b"begin 644 " + rng.choice([b"TOOL.ZIP", b"BILD.GIF", b"PATCH.EXE"])]
    for _ in range(rng.randrange(2, 12)):
        lines.append(b"M" + bytes(rng.randrange(32, 96) for _ in range(60)))
    lines += [b"%c" % (32 + rng.randrange(1, 45)) + bytes(rng.randrange(32, 96) for _ in range(8)), b"`", b"end"]
    return end.join(lines) + end


def _binary(rng):
    magic = rng.choice([b"PK\x03\x04", b"MZ", b"GIF89a", b"Rar!\x1a\x07", b"\x1f\x8b\x08", b"\x60\xea"])
    size = rng.choice([rng.randrange(1, 300), rng.randrange(300, 6000)])
    return magic + bytes(rng.randrange(256) for _ in range(size))


ENDINGS = [b"", b"\r\n", b"\r\n", b"\r\n\x1a", b"\x1a", b"\r\n\r\n", b"\r", b"\n", b"\n\x1a", b"\r\n\x1a\x1a"]


def body(rng, empty=True):
    """One body, and whether it is binary: text of several shapes, binary, or (with `empty`) none at all."""
    roll = rng.random()
    if roll < 0.06:
        return _binary(rng), True
    if empty and roll < 0.09:
        return b"", False
    end = b"\r\n" if rng.random() < 0.85 else rng.choice([b"\n", b"\r"])
    parts = [rng.choice([b"", b"", b"", end, end + end]) + sentence(rng, 2) + end]
    for _ in range(rng.randrange(1, 5)):
        shape = rng.randrange(15)
        if shape < 4:
            parts.append(_paragraph(rng, end))
        elif shape == 4:  # quoted header lines, one or two in a row, plain or quoted
            lead = rng.choice([b"", b"", b"> ", b" ", b">"])
            parts.append(b"".join(lead + _quoted_header(rng) + end for _ in range(rng.randrange(1, 3))))
        elif shape == 5:
            parts.append(rng.choice([b"ABS: quoted@box Gru" + SS, b"Fon: 030-123456", b"BET: Re: Modem",
                                     b"Tel.: 0221/123456", b"Re: Netcall"]) + end)
        elif shape == 6:  # a lone CR or LF inside the text
            parts.append(sentence(rng) + rng.choice([b"\r", b"\n"]) + sentence(rng) + end)
        elif shape == 7:
            parts.append(_box(rng, end))
        elif shape == 8:
            parts.append(_signature(rng, end))
        elif shape == 9:
            parts.append(_forwarded(rng, end))
        elif shape == 10:
            parts.append(_uuencoded(rng, end))
        elif shape == 11:  # a long line of 200 bytes
            parts.append((sentence(rng, 60) * 3)[:200] + end)
        elif shape == 13:
            parts.append(_form(rng, end))
        elif shape == 12:
            parts.append(b"Am " + b"%02d.%02d.%02d" % (rng.randrange(1, 29), rng.randrange(1, 13), rng.randrange(
                88, 100)) + b" schrieb " + user(rng) + b":" + end + b"> " + sentence(rng) + end)
        else:
            parts.append(b"Gr" + UE + SS + b"e aus " + rng.choice([b"K" + OE + b"ln", b"M" + UE + b"nchen",
                                                                   b"Br" + UE + b"hl"]) + end)
    text = b"".join(parts)
    closing = rng.random()
    if closing < 0.04:  # a forwarded message whose own length ends where the body ends
        text += _forwarded(rng, end, last=True)
    elif closing < 0.12:  # the last line is a quoted header line, with or without its line end
        text += _quoted_header(rng) + rng.choice([b"", end])
    elif closing < 0.2:  # a name and a colon as the last bytes
        text += rng.choice([b"see:", b"EMP:", b"ABS:", b"LEN:", b"Fon:", b"Tsch" + UE + b"s:"])
    elif closing < 0.25:
        text += _box(rng, end)
    elif closing < 0.28:  # an address or an area as the last bytes, as a signature or a quote leaves them
        text += rng.choice([b"-- " + end, b"Gru" + SS + b", ", b"siehe "]) + rng.choice([user(rng), rng.choice(AREAS)])
    else:
        text = text.removesuffix(end) + rng.choice(ENDINGS)
    return text, False


def _recipients(rng):
    roll = rng.random()
    if roll < 0.45:
        return [rng.choice(AREAS)] + ([rng.choice(AREAS)] if rng.random() < 0.15 else [])
    if roll < 0.7:
        return [user(rng)]
    if roll < 0.9:  # private mail to two users
        return users(rng, 2)
    if roll < 0.96:
        return users(rng, 30)
    return [user(rng), rng.choice(AREAS)]


def header(rng, serial, text, binary):
    """The header lines (without line ends) of one message with body `text`, and its id and recipients."""
    mid = odd_mid(rng, serial)
    recipients = list(dict.fromkeys(_recipients(rng)))
    private, area = any(b"@" in r for r in recipients), any(b"@" not in r for r in recipients)
    lines = [b"ABS: " + user(rng) + rng.choice([b"", b" (Hans Meier)", b" (J" + UE + b"rgen M" + UE + b"ller)"]),
             b"BET: " + rng.choice([sentence(rng, 4), b"Re: " + sentence(rng, 3), b"", b"Gr" + UE + SS + b"e"]),
             b"EDA: " + zdate(rng), b"MID: " + mid, b"ROT: " + rng.choice([b"", rng.choice(BOXES), b"!".join(
                 rng.sample(BOXES, 3)), b"!".join(rng.choice(BOXES) for _ in range(40))])]
    lines += [b"EMP: " + r for r in recipients]
    optional = [b"BEZ: " + odd_mid(rng, serial + 1), b"ANTWORT-AN: " + user(rng), b"OAB: " + user(rng),
                b"TELEFON: V+49-221-123456Q", b"O-EDA: " + zdate(rng), b"WAB: " + user(rng),
                b"X-Z-POST: " + sentence(rng, 2), b"F-TO: Hans Meier", b"STAT: " + rng.choice([b"CTL", b"NOKOP"])]
    if private and not area:
        optional += [b"EB: ", b"TRACE: " + user(rng), b"CRYPT: QPC"]
    if area and not private:
        optional += [b"DISKUSSION-IN: " + rng.choice(AREAS), b"PRIO: 0"]
    if binary:
        optional += [b"FILE: " + rng.choice([b"TOOL.ZIP", b"BILD.GIF", b"NODELIST.A12"]), b"TYP: BIN",
                     b"DDA: " + zdate(rng)]
    lines += rng.sample(optional, rng.randrange(0, len(optional) + 1) // 2)
    lines.append(b"LEN: %d" % len(text))
    rng.shuffle(lines)
    if rng.random() < 0.1:  # writers that spell a known name in small letters, or put a TAB behind the colon
        at = rng.randrange(len(lines))
        name, _, value = lines[at].partition(b": ")
        if name != b"LEN":
            lines[at] = rng.choice([name.title() + b": ", name + b":\t", name.lower() + b":"]) + value
    if rng.random() < 0.3:  # a writer's own lines first
        lines[:0] = [name.encode() + b": " + value for name, value in rng.sample(
            [("Organisation", b"Dorfbox"), ("ORG", b"eine kleine box"), ("Mailer", b"Foo 1.2"), ("X-Q.V", b"1"),
             ("X-Mailer", b"CrossPoint v3.02"), ("X-Programm", b"Puffer-Tool 0.9"), ("POST", b"Dorfstr. 1"),
             ("STICHWORT", b"Modem"), ("X-Gate", b"Fido2ZC"), ("U-X-Newsreader", b"tin 1.2")], rng.randrange(1, 3))]
    return lines, mid, recipients


def sample(seed, kind="sound"):
    if kind != "sound":
        raise ValueError(f"no buffers of kind {kind!r}")
    rng = random.Random(f"zceighth-{seed}")
    data, messages = bytearray(), []
    for serial in range(rng.randrange(10, 61)):
        text, binary = body(rng)
        lines, mid, recipients = header(rng, serial, text, binary)
        start = len(data)
        head = b"".join(line + b"\r\n" for line in lines) + b"\r\n"
        at = start + head.index(b"LEN: %d\r\n" % len(text)) if head.startswith(b"LEN: ") else \
            start + head.index(b"\r\nLEN: %d\r\n" % len(text)) + 2
        data += head + text
        messages.append(Message(start, start + len(head), len(data), (at + 5, at + 5 + len(b"%d" % len(text))), mid,
                                recipients))
    data = bytes(data)
    return Sample(data, data, b"", messages, [], [set() for _ in messages])
