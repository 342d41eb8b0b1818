"""Sound call buffers of the ninth set, written from the format alone: eight header lines, each ended by CR LF, whose
unchecked lines (subject, sender, the fifth line, message id) hold any text, a lone LF too, also what a recipient, a
date, a type or a length line looks like; recipients with digits, underscores, capitals of code page 437, gated or
without a box; a length with leading zeros or blanks; bodies with what mail of a mailbox holds (zcninth.py's texts),
also ending in what a header's lines look like; mail to one, two or thirty users, area mail, in any order of size;
the trailer that DOS tools leave behind the last message."""

import random

from .zcninth import AREAS, BOXES, FIRST, SALT, Message, Sample, binary_body, body, date, message_id, words

KINDS = ("sound",)
TRAILERS = (b"", b"", b"\r\n", b"\x1a", b"\r\n\x1a")
CAPITALS = (b"M\x9aLLER", b"J\x99RG", b"\x8eRGER")  # recipients in code page 437 capitals


def user(rng):
    name = rng.choice(FIRST).upper().encode()
    if rng.random() < 0.1:
        name = rng.choice(CAPITALS)
    if rng.random() < 0.03:  # a gated address, or a user of this box without one
        return rng.choice((name + b"%DORFBOX@BIONIC.ZER", b"UUCP!HOST!" + name, b"SYSOP"))
    return name + b"@" + rng.choice(BOXES).upper().encode()


def area(rng):
    return rng.choice(AREAS).encode()


def look_alike(rng):
    """A line that looks like one of a header's lines."""
    lines = (area(rng), user(rng), b"T", b"B", date(rng, False)[2:12].encode(), str(rng.randrange(1, 99999)).encode())
    return rng.choice(lines + (b"", message_id(rng).upper()))


def subject(rng):
    if rng.random() < 0.15:
        return look_alike(rng)
    return rng.choice((words(rng, rng.randrange(1, 9)), b"", b"Re: " + words(rng, 3), words(rng, 2) + b"   ",
                       b"[Fwd] " + words(rng, 4), b"x" * 200, words(rng, 2) + b"\n" + words(rng, 2)))


def sender(rng):
    if rng.random() < 0.08:
        return look_alike(rng)
    shown = rng.choice(FIRST).encode() + b"@" + rng.choice(BOXES).encode()
    return rng.choice((shown.upper(), shown, shown.upper() + b" (Hans M\x81ller)"))


def fifth(rng):
    if rng.random() < 0.15:
        return look_alike(rng)
    return rng.choice((b"", b"DORFBOX", b"BIONIC!KISTE-3!DORFBOX", b"0", b"HANSE.ZTN", b"DORFBOX\nBIONIC"))


def length_line(rng, length):
    shape = rng.randrange(8)
    if shape == 0:
        return f"{length:0{rng.randrange(2, 10)}}".encode()
    if shape == 1:
        return b" " * rng.randrange(1, 4) + str(length).encode()
    return str(length).encode()


def header_tail(rng):
    """A body's last lines that look like the start of a header or a whole one, each ended by CR LF."""
    lines = [area(rng) if rng.random() < 0.5 else user(rng), subject(rng), sender(rng), date(rng, False)[2:12].encode(),
             fifth(rng), message_id(rng).upper(), rng.choice((b"T", b"B")), str(rng.randrange(1, 999)).encode()]
    return b"".join(line + b"\r\n" for line in lines[:rng.randrange(1, 9)])


def call_body(rng, large):
    if large:
        return b"B", body(rng, True)
    if rng.random() < 0.15:
        return b"B", binary_body(rng)
    text = body(rng) or b"\x1a"
    if rng.random() < 0.2:
        text = text.rstrip(b"\x1a")
        text = (text if text.endswith((b"\r\n", b"\r", b"\n")) or not text else text + b"\r\n") + header_tail(rng)
    return b"T", text or b"\x1a"


def sample(seed, kind="sound"):
    if kind != "sound":
        raise ValueError(f"the ninth set makes sound buffers only, not {kind!r}")
    rng = random.Random(seed * 65537 + SALT + 9)
    count = rng.randrange(10, 61)
    large = rng.randrange(count) if rng.random() < 0.05 else -1
    data, messages = b"", []
    while len(messages) < count:
        room = count - len(messages)
        shape = rng.randrange(20)
        if shape == 0 and room >= 30:
            names = [user(rng) for _ in range(30)]
        elif shape < 4 and room >= 2:
            names = [user(rng), user(rng)]
        elif shape < 9:
            names = [user(rng)]
        else:
            names = [area(rng)]
        kind, text = call_body(rng, len(messages) <= large < len(messages) + len(names))
        mid = look_alike(rng) if rng.random() < 0.03 else message_id(rng)
        lines = [subject(rng), sender(rng), date(rng, False)[2:12].encode(), fifth(rng), mid, kind]
        length = length_line(rng, len(text))
        for name in names:  # mail to several users: one copy for each, with the same id
            head = b"".join(line + b"\r\n" for line in [name] + lines + [length])
            start = len(data)
            data += head + text
            digits = start + len(head) - 2 - len(length.lstrip(b" "))
            messages.append(Message(start, start + len(head), len(data), (digits, start + len(head) - 2), lines[4],
                                    [name]))
    trailer = rng.choice(TRAILERS)
    return Sample(data + trailer, data + trailer, messages, trailer, touched=[set() for _ in messages])
