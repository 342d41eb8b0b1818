"""Sound Netcall 3.8 call buffers of a sixth generator, written from the format alone, apart from the other five;
there is no damage here, only buffers that a repair must copy unchanged. It reaches for every shape that the format
lets a sound buffer hold, rather than for what most callers write.

A message: eight lines ended by CR LF (recipient, subject, sender, date of ten digits, route, message id, "T" or
"B", the body's length, now and then with blanks around it) and a body of exactly that many bytes. Recipients are
areas or users of every shape that the check lets through (no blank, no small letter, no CR or LF): names that begin
with digits or signs of an address or hold bytes that no address holds ("HANS#MEIER"), capital umlauts of code page
437, and any such bytes at all; they repeat through the buffer. Senders carry real names, message ids are of any
length or have no "@", subjects are any bytes but a CR. Texts are German mail in code page 437 with quotes,
signatures and lines that look like a header's lines (dates, a lone "T" or "B", numbers, addresses, area names, a
quoted header whole), lines that end in CR LF, LF or CR, mixed too, and ends with a line end, a Ctrl-Z or none.
Binaries are any bytes, or bytes that look like eight header lines. Behind the last message stands nothing, a
Ctrl-Z, a CR LF or both."""

import random

from .fourthdamage import Item, Sample

KINDS = ()
CRLF = b"\r\n"

FIRST = ["HANS", "PETER", "ANNA", "MUELLER", "SCHMIDT", "O'BRIEN", "J.MEIER", "K_WAGNER", "SYSOP", "4711_X",
         "2FAST", "B", "T", "X", "UWE-KARL", "M%FOO", "HANS#MEIER", "A!B", "INFO", "POSTMASTER", "FRAN\x9aK",
         "\x8eRGER", "B\x99SE", "\x9aBEL", "H+M", "N.N.", "Z", "ZZ9", "DR_WHO", "1", "007", "ADMIN", "GAST",
         "TBECKER", "BECKER", "ANS", "MFG", "LIST-REQUEST", "R$", "USER.NAME.LONG.ONE"]
SYSTEMS = ["BIONIC", "LINK-K", "BOX", "DORFBOX", "CL-HH", "MAUS", "SUB", "NADESHDA", "HEXE", "BLN", "A", "X2",
           "BOX1", "K\x99LN", "MAILBOX-24", "ZERBERUS"]
DOMAINS = ["ZER", "ZER.SUB.ORG", "DE", "SUB.DE", "GUN.DE", "IN-BERLIN.DE", "CL.SUB.DE", "FIDO", "ZER.DE", "UUCP",
           "A.B.C.D"]
AREAS = ["/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/ALLGEMEIN", "/Z-NETZ/RECHTS/URTEILE", "/T-NETZ/PLAUDER", "/CL/NEWS",
         "/ALLGEMEIN", "/TEST", "/Z-NETZ/COMPUTER/IBM/PROGRAMMIEREN", "/CL/MENSCHENRECHTE/AI", "/SUB/BRETTER",
         "/Z-NETZ/ALT/PC/SOFTWARE/TOOLS", "/UNZUSTELLBAR", "/", "/X", "/Z-NETZ/ALT/\x9aBERSICHT",
         "/Z-NETZ/B\x99RSE", "/A1/B2/C3", "/Z-NETZ/ALT/TEST.GRUPPE", "/ZNETZ/_INTERN", "/Z-NETZ/ALT/T",
         "/FIDO/ECHO/R24.GERMAN", "/1/2/3", "/Z-NETZ/ALT/B"]
REALNAMES = ["Hans Meier", "Anna Sch\x94n", "Peter M\x81ller", "J\x81rgen Gro\xe1", "Dr. K. Wagner",
             "O'Brien, Liam", "Sysop", "\x8ergerlich", "Uwe-Karl B\x94hm (Sysop)", "a b c"]
WORDS = ("der die das und ist nicht mit f\x81r auf im Mailbox Netcall Brett Nachricht Gr\x81\xe1e \x8enderung "
         "\x99ffnung \x9abersicht sch\x94n m\x94glich Stra\xe1e heute morgen Modem Baud Zmodem Sysop Box Point "
         "Antwort Frage Hallo Tsch\x81\xe1 vielleicht ja nein OK MfG AT&T PC DOS CONFIG.SYS AUTOEXEC.BAT "
         "Telefon 030-123456 ISDN 14400 V.32bis Treffen Samstag um 20 Uhr Kneipe Linux Atari Amiga").split()


def _user(r):
    name = r.choice(FIRST) if r.random() < 0.85 else "".join(
        r.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.'\x8e\x99\x9a") for _ in range(r.randint(1, 12)))
    return f"{name}@{r.choice(SYSTEMS)}.{r.choice(DOMAINS)}"


def _area(r):
    if r.random() < 0.8:
        return r.choice(AREAS)
    return "/" + "/".join("".join(r.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.\x8e\x99\x9a")
                                  for _ in range(r.randint(1, 10))) for _ in range(r.randint(1, 5)))


def _recipient(r):
    x = r.random()
    if x < 0.45:
        return _area(r)
    if x < 0.9:
        return _user(r)
    # Anything the check lets through: no blank, no small letter, no CR or LF, not empty.
    allowed = [c for c in range(1, 256) if c not in (10, 13, 32) and not (97 <= c <= 122)]
    if r.random() < 0.5:
        allowed = [c for c in allowed if c >= 33 and c != 127 and c < 128]
    return bytes(r.choice(allowed) for _ in range(r.randint(1, 30))).decode("latin-1")


def _sender(r, user=None):
    user = user or _user(r)
    x = r.random()
    if x < 0.4:
        return user
    if x < 0.75:
        return f"{user} ({r.choice(REALNAMES)})"
    if x < 0.9:
        return f"{user.encode('latin-1').lower().decode('latin-1')} ({r.choice(REALNAMES)})"
    return f"{r.choice(REALNAMES)} <{user}>"


def _date(r):
    return f"{r.randint(0, 99):02d}{r.randint(1, 12):02d}{r.randint(1, 28):02d}{r.randint(0, 23):02d}" \
           f"{r.randint(0, 59):02d}"


def _route(r):
    x = r.random()
    if x < 0.2:
        return ""
    hops = [r.choice(SYSTEMS) for _ in range(r.randint(1, 6))]
    sep = r.choice(["!", "!", ";", " "])
    return sep.join(hops) if r.random() < 0.8 else sep.join(h.encode("latin-1").lower().decode("latin-1") for h in hops)


def _mid(r):
    x = r.random()
    if x < 0.5:
        return f"{r.getrandbits(32):X}@{r.choice(SYSTEMS)}.{r.choice(DOMAINS)}"
    if x < 0.7:
        return f"{r.randint(0, 99999)}@{r.choice(SYSTEMS)}"
    if x < 0.85:  # long ones
        return "".join(r.choice("0123456789ABCDEFabcdef") for _ in range(r.randint(15, 60))) + \
               ("@" + r.choice(SYSTEMS) + "." + r.choice(DOMAINS)).encode("latin-1").lower().decode("latin-1")
    if x < 0.93:
        return "".join(r.choice("0123456789ABCDEF") for _ in range(r.randint(0, 12)))  # no "@"
    return "<" + "".join(r.choice("0123456789abcdef.$") for _ in range(r.randint(1, 30))) + "@x>"


def _subject(r):
    x = r.random()
    if x < 0.6:
        return " ".join(r.choice(WORDS) for _ in range(r.randint(1, 8)))
    if x < 0.7:
        return "Re: " + " ".join(r.choice(WORDS) for _ in range(r.randint(1, 6)))
    if x < 0.75:
        return ""
    if x < 0.85:
        return r.choice(["T", "B", "1234567890", "0", "/Z-NETZ/ALT/TEST", "HANS@BIONIC.ZER", "123", "  ", "@"])
    # any bytes but CR (an LF directly behind the CR of the line in front is its line end, so none first)
    out = bytes(r.choice([c for c in range(256) if c != 13]) for _ in range(r.randint(1, 80)))
    return out.lstrip(b"\n").decode("latin-1")


def _line(r, known):
    x = r.random()
    if x < 0.55:
        return " ".join(r.choice(WORDS) for _ in range(r.randint(1, 12)))
    if x < 0.65:
        return r.choice(["> ", "HM> ", ">> ", "> > "]) + " ".join(r.choice(WORDS) for _ in range(r.randint(1, 10)))
    if x < 0.7:
        return ""
    # Lines that look like a header's lines
    choices = [_date(r), "T", "B", str(r.randint(1, 99999)), str(r.randint(0, 9)), _user(r), _area(r),
               r.choice(known) if known else "X", "-- ", "MfG", "Gr\x81\xe1e, Hans", _mid(r), _route(r),
               _recipient(r), r.choice(known) + " schrieb:" if known else "", "EMP: " + _area(r),
               "ABS:" + _user(r), "see:", "Tel: 030-123456", "+1", "4711", "MEIN PIN 4711",
               r.choice(known).encode("latin-1").upper().decode("latin-1") if known else "Q"]
    return r.choice(choices)


def _text(r, known):
    end = r.choice([b"\r\n"] * 6 + [b"\n", b"\r"])
    lines = []
    for _ in range(r.choice([1, 1, 2, 3, 5, 8, 15, 30, 60, 200]) if r.random() < 0.97 else r.randint(500, 2500)):
        lines.append(_line(r, known).encode("latin-1"))
    if r.random() < 0.5:  # signature
        lines += [b"-- ", r.choice(REALNAMES).encode("latin-1"), _user(r).encode("latin-1")]
    if r.random() < 0.15:  # a quoted call header inside
        head = [_recipient(r), _subject(r), _sender(r), _date(r), _route(r), _mid(r),
                r.choice("TB"), str(r.randint(1, 500))]
        at = r.randint(0, len(lines))
        lines[at:at] = [h.encode("latin-1") for h in head]
    mixed = r.random() < 0.1
    data = b""
    for index, line in enumerate(lines):
        sep = r.choice([b"\r\n", b"\n", b"\r"]) if mixed else end
        data += line + (sep if index + 1 < len(lines) else b"")
    tail = r.random()
    if tail < 0.55:
        data += end
    elif tail < 0.62:
        data += end + b"\x1a"
    elif tail < 0.65:
        data += b"\x1a"
    elif tail < 0.68:
        data += end + end
    # else: no line end
    if not data:
        data = r.choice([b"x", b"\r\n", b"T", b"\x1a", b" "])
    return data


def _binary(r, known):
    x = r.random()
    if x < 0.5:
        size = r.choice([1, 2, 3, 10, 100, 1000, 5000, 30000]) if r.random() < 0.9 else r.randint(1, 70000)
        return bytes(r.getrandbits(8) for _ in range(size))
    if x < 0.75:  # bytes that look like header lines
        head = [_recipient(r), _subject(r), _sender(r), _date(r), _route(r), _mid(r),
                r.choice("TB"), str(r.randint(1, 500))]
        pre = bytes(r.getrandbits(8) for _ in range(r.randint(0, 50)))
        post = bytes(r.getrandbits(8) for _ in range(r.randint(0, 50)))
        return pre + b"\r\n".join(h.encode("latin-1") for h in head) + r.choice([b"\r\n", b""]) + post
    # printable binary: a uuencoded or text file
    return _text(r, known)


def sample(seed, kind):
    """A sound buffer from `seed`; there is no other kind."""
    if kind != "sound":
        raise ValueError(f"the sixth generator makes sound buffers only, not {kind}")
    r = random.Random(f"ncsixth {seed}")
    users = [_user(r) for _ in range(r.randint(1, 8))]
    known = users + [_area(r) for _ in range(r.randint(1, 5))]
    parts, messages, at = [], [], 0
    for _ in range(r.choice([1, 2, 3, 4, 5, 8, 12, 20, 40])):
        if r.random() < 0.6:
            recipient = r.choice(known)
        else:
            recipient = _recipient(r)
            known.append(recipient)
        btype = "B" if r.random() < 0.15 else "T"
        body = _binary(r, known) if btype == "B" else _text(r, known)
        length = str(len(body))
        if r.random() < 0.03:  # blanks around the number are allowed
            length = r.choice([" ", "  "]) + length + r.choice(["", " "])
        head = [recipient, _subject(r), _sender(r, r.choice(users) if r.random() < 0.5 else None),
                _date(r), _route(r), _mid(r), btype]
        front = b"".join(line.encode("latin-1") + CRLF for line in head)
        body_start = at + len(front) + len(length) + 2
        messages.append(Item(at, body_start, body_start + len(body), (at + len(front), at + len(front) + len(length)),
                             head[5].encode("latin-1"), [recipient.encode("latin-1")]))
        parts += [front, length.encode(), CRLF, body]
        at = body_start + len(body)
    trailer = r.choice([b"", b"", b"\x1a", b"\r\n", b"\r\n\x1a"])
    data = b"".join(parts) + trailer
    return Sample(data, messages, trailer, data)
