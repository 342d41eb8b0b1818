"""Sound Netcall 3.8 call buffers of a fifth generator, written from the format alone, apart from the other four, to
hold what real callers write; there is no damage here, only buffers that a repair must copy unchanged. The repair's
readings of text endings were mended on it, so it guards them rather than measuring them afresh.

A message: eight lines ended by CR LF (recipient, subject, sender, date of ten digits, route, message id, "T" or
"B", the body's length) and a body of exactly that many bytes. Recipients are areas or users, whose names may begin
with digits, hold an apostrophe, signs or the capital umlauts of code page 437, and repeat through the buffer.
Texts end as callers leave them, often without a line end: in a word, digits, signs, capitals, "MfG", a name of
their own, an address, an area name, "EMP:", a Ctrl-Z; their lines end in CR LF, LF or CR alone. Binaries are any
bytes, or bytes that look like header lines. Behind the last message stands nothing, a Ctrl-Z, a CR LF or both."""

import random

from .fourthdamage import Item, Sample
from .ncmail import read  # the judge reads every call buffer alike

KINDS = ()

NAMES = ["HANS", "ANNA", "PETER", "MUELLER", "O'BRIEN", "JOE", "K.SCHMIDT", "T_BECKER", "MAX", "X", "GUEN22", "4711",
         "SYSOP", "ADMIN", "R.I.P", "MEIER-LUEDENSCHEID", "A1", "ZZ9", "B", "EVA.M", "FRANZ-JOSEF", "\x8eRGER",
         "M\x9aLLER", "\x99ZT\x9aRK", "HOTTO", "JM", "USER+LIST", "WOLF%RELAY", "GATE!BOB"]
SYSTEMS = ["BOX", "BIONIC", "LINK-K", "DORFBOX", "CL-HH", "SUB", "INFOX", "MAUS-MS", "UNI-KOELN", "B1", "Z"]
DOMAINS = ["ZER", "DE", "ZER.SUB.ORG", "GUN.DE", "UUCP", "ZNET", "COM"]
AREAS = ["/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/ALLGEMEIN", "/T-NETZ/PROGRAMMIEREN", "/ALLGEMEIN", "/TEST", "/BRETT",
         "/Z-NETZ/COMPUTER/DOS/TOOLS", "/CL/KULTUR", "/A", "/MAUS/LOKAL", "/Z-NETZ/ALT/MARKT/BIETE", "/FIDO/R24.GER",
         "/Z-NETZ/NETZWESEN/ADMIN", "/1", "/_INTERN", "/Z-NETZ/SUPPORT/TOLV+", "/Z-NETZ/ALT/\x8eRGER"]
REAL = ["Hans Mueller", "Anna B. Schmidt", "(Peter Meier)", "Dr. K. Schmidt", "\"Joe\" O'Brien", "Sysop",
        "H. M\x81ller", "ANNA", "X"]
WORDS = ("hallo ich habe da eine frage zu dem programm das du neulich in das brett gestellt hast es laeuft bei mir "
         "nicht mit dem treiber fuer die karte gruss bis bald danke schoen viele gruesse und tschuess weiss jemand "
         "wie das geht der compiler meldet immer einen fehler in zeile ich brauche hilfe").split()
CAPITALS = ["MFG", "HANS", "GRUSS", "PS", "OK", "DOS", "FAQ", "ISDN", "BTX", "CU", "AT&T", "BIONIC", "ZER", "EMP",
            "TEST", "UUCP", "A", "B", "T", "JA", "NEIN", "XYZZY", "ANNA@BOX.ZER", "HANS@BIONIC.ZER", "/Z-NETZ/ALT/TEST"]
SIGNS = ["+1", "--", ":-)", ";-)", "!!!", "...", "?", "=", "-", "+", "#", "*", "/", "//", "4711", "0221/4711-0",
         "12.5.93", "100%", "1", "42", "$", "_", "^^", "~~", "|", "EMP:", "see:", "ABS:", "Fon: 030-123456"]
# Last lines that callers leave without a line end.
ENDS = ["bis bald", "Gruss", "4711", "MEIN PIN 4711", "Gruss:", "EMP:", "+1", " ", "\t", "TEL. 0221/4711-", "HANS",
        "ANNA@BOX.", "/Z-NETZ", "ende.", "MfG", "Gruss, Uwe", "MfG\r\nHans", "bis dann, CU", "AT&T", "iX",
        "tschuess\r\n  Anna (SYSOP)"]
LINES = ["EMP: /TEST", "Fon: 030-123456", "EMP: 60", "Organisation: Dorfbox", "ORG: eine kleine box", "X-Q.V: 1", "T",
         "B", "1234567890"]
SUBJECTS = ["Re: Frage", "Hallo", "", "TEST", "Programm gesucht!", "AW: AW: was?", "x" * 60, "EMP: nix", "1",
            "Re^2: Tolvarn"]
ROUTES = ["", "BOX", "BOX;BIONIC", "BIONIC!BOX!LINK-K", "0", "Pfad ueber alles"]
TRAILERS = (b"", b"\x1a", b"\r\n", b"\r\n\x1a")


def _address(rng, users):
    if users and rng.random() < 0.6:
        return rng.choice(users)
    name = rng.choice(NAMES)
    if rng.random() < 0.2:
        name += rng.choice(["1", "2", "22", "_X", ".JR"])
    return f"{name}@{rng.choice(SYSTEMS)}.{rng.choice(DOMAINS)}"


def _word(rng, users):
    x = rng.random()
    if x < 0.6:
        return rng.choice(WORDS)
    if x < 0.8:
        return rng.choice(CAPITALS)
    if x < 0.9:
        return rng.choice(SIGNS)
    return _address(rng, users) if x < 0.95 else rng.choice(AREAS)


def _line(rng, users):
    x = rng.random()
    if x < 0.06:
        return rng.choice(LINES + ["ABS: " + _address(rng, users) + " Gruss", "> " + _address(rng, users),
                                   _address(rng, users), rng.choice(AREAS)])
    if x < 0.10:
        return ""
    if x < 0.14:
        return "\xc4" * rng.randint(3, 40) if rng.random() < 0.5 else "\xc9\xcd\xcd\xbb \xba x \xba"
    line = " ".join(_word(rng, users) for _ in range(rng.randint(1, 12)))
    if rng.random() < 0.2:
        line = line.capitalize()
    return line.upper() if rng.random() < 0.1 else line


def _text(rng, users):
    eol = rng.choice([b"\r\n"] * 8 + [b"\n", b"\r"])
    lines = [_line(rng, users).encode("latin-1") for _ in range(rng.choice([0, 1, 1, 2, 3, 5, 8, 15, 30]))]
    body = eol.join(lines)
    front = eol if lines else b""
    x = rng.random()
    if x < 0.25:
        pass
    elif x < 0.45:
        body += front + _word(rng, users).encode("latin-1")
    elif x < 0.55:
        body += front + rng.choice(SIGNS + CAPITALS).encode("latin-1")
    elif x < 0.62:
        body += rng.choice(ENDS).encode("latin-1")
    else:
        body += eol
    body += rng.choice([b"\x1a"] * 10 + [b"\r\n\x1a"] * 5 + [b"\r"] * 2 + [b"\n"] * 2 + [b""] * 81)
    return body or rng.choice([b"x", b"A", b"1", b"\r\n", b"\x1a", b" "])


def _binary(rng):
    size = rng.choice([1, 2, 5, 17, 100, 513, 2048, 3000])
    if rng.random() < 0.5:
        return rng.randbytes(size)
    return bytes(rng.choice(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@./-\r\n\x1a\x00 ") for _ in range(size))


def _message(rng, users):
    recipient = rng.choice(AREAS) if rng.random() < 0.5 else _address(rng, users)
    sender = _address(rng, users)
    if rng.random() < 0.4:
        sender += " " + rng.choice(REAL)
    date = "".join(rng.choice("0123456789") for _ in range(10)) if rng.random() < 0.2 else \
        f"{rng.randint(90, 99)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}" \
        f"{rng.randint(0, 59):02}"
    mid = rng.choice([f"{rng.randint(1, 99999)}@{rng.choice(SYSTEMS)}.{rng.choice(DOMAINS)}",
                      f"A{rng.randint(1, 10**12)}@{rng.choice(SYSTEMS)}.{rng.choice(DOMAINS)}.LANG.ZER", "12345",
                      f"<{rng.randint(1, 999)}@x>"])
    binary = rng.random() < 0.12
    body = _binary(rng) if binary else _text(rng, users)
    head = b"".join(line.encode("latin-1") + b"\r\n" for line in [recipient, rng.choice(SUBJECTS), sender, date,
                                                                     rng.choice(ROUTES), mid, "TB"[binary]])
    return head, str(len(body)).encode(), body, mid.encode("latin-1"), recipient.encode("latin-1")


def sample(seed, kind):
    """A sound buffer from `seed`; there is no other kind."""
    if kind != "sound":
        raise ValueError(f"the fifth generator makes sound buffers only, not {kind}")
    rng = random.Random(f"ncfifth {seed}")
    users = [_address(rng, []) for _ in range(rng.randint(1, 6))]
    parts, messages, at = [], [], 0
    for _ in range(rng.randint(1, 14)):
        head, length, body, mid, recipient = _message(rng, users)
        body_start = at + len(head) + len(length) + 2
        messages.append(Item(at, body_start, body_start + len(body), (at + len(head), at + len(head) + len(length)),
                             mid, [recipient]))
        parts += [head, length, b"\r\n", body]
        at = body_start + len(body)
    trailer = rng.choice(TRAILERS)
    data = b"".join(parts) + trailer
    return Sample(data, messages, trailer, data)
