"""Damage as line noise and broken disks make it, for the third set of buffer generators (zcthird.py, ncthird.py).

A damage is made on the sound buffer's offsets: (offset, bytes removed, bytes put in). Its places: anywhere by the
byte (most of a buffer is bodies), inside a header, on a length line, or near the border of two messages. Its
sizes: a few bytes of noise, a burst, or a disk sector (512 bytes, at a sector's border) or a cluster. Several
damages of one buffer never overlap. A message is touched when a damage changes a byte of it; an insertion at the
border of two messages counts for the one in front. Both generators read a buffer back by read_messages."""

from dataclasses import dataclass, field

from .thirdtext import DOS_LINES

SECTOR = 512
MODEM = (b"NO CARRIER\r\n", b"+++", b"ATH0\r", b"RING\r\n", b"CONNECT 14400/ARQ\r\n", b"~{\x7f}", b"\r\nOK\r\n")


@dataclass
class Sample:
    sound: bytes
    data: bytes
    messages: list  # records with start, body, end (offsets of the sound buffer), length, mid, recipients
    touched: list  # per message, the set of its parts ("header", "length", "body") that damage changed
    damages: list = field(default_factory=list)
    trailer: bytes = b""

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


def _part(item, at):
    if item.length[0] <= at < item.length[1]:
        return "length"
    return "header" if at < item.body else "body"


def _owner(messages, at):
    for index, item in enumerate(messages):
        if item.start <= at < item.end:
            return index
    return None


def _foreign(rng, size):
    """Text of some other file of the disk: a batch file, a config, a log, in lines of `name: value` too."""
    data = bytearray()
    while len(data) < size:
        data += rng.choice(DOS_LINES) + b"\r\n"
    return bytes(data[:size])


def _fill(rng, size):
    return rng.choices((lambda: rng.randbytes(size), lambda: b"\0" * size, lambda: b"\xf6" * size,
                        lambda: bytes([rng.randrange(256)]) * size, lambda: _foreign(rng, size)),
                       (40, 20, 8, 7, 25))[0]()


def _place(rng, messages, sound):
    """An offset where a damage begins, and its place."""
    total = messages[-1].end
    place = rng.choices(("any", "header", "length", "border"), (50, 25, 10, 15))[0]
    item = rng.choice(messages)
    if place == "header":
        return rng.randrange(item.start, item.body), place
    if place == "length":
        return rng.randrange(*item.length), place
    if place == "border" and len(messages) > 1:
        border = rng.choice(messages[1:]).start
        return max(0, min(total - 1, border + rng.randint(-8, 8))), place
    return rng.randrange(total), "any"


def _one(rng, kind, sound, messages):
    """One damage of `kind`: (offset, removed, inserted, description)."""
    total = messages[-1].end
    at, place = _place(rng, messages, sound)
    if kind == "overwrite":
        size = rng.choices((rng.randint(1, 6), rng.randint(7, 80), SECTOR), (60, 25, 15))[0]
        if size == SECTOR:
            at -= at % SECTOR
        size = max(1, min(size, total - at))
        new = _fill(rng, size)
        while new == sound[at:at + size]:
            new = rng.randbytes(size)
        return at, size, new, (kind, place, at, size)
    if kind == "insert":
        shape = rng.choices(("noise", "modem", "repeat", "sector", "lines"), (45, 15, 20, 10, 10))[0]
        if shape == "noise":
            new = rng.randbytes(rng.randint(1, 6))
        elif shape == "modem":
            new = rng.choice(MODEM)
        elif shape == "sector":
            new = _fill(rng, SECTOR)
        elif shape == "lines":
            new = _foreign(rng, rng.randint(20, 300))
        else:  # a block sent again: the bytes in front of the place, of the same message
            owner = messages[_owner(messages, at - 1 if at > 0 else 0)]
            back = max(1, min(rng.randint(16, 400), at - owner.start))
            new = sound[at - back:at] if at > owner.start else rng.randbytes(8)
        return at, 0, new, (kind, place, shape, at, len(new))
    if kind == "delete":
        size = rng.choices((rng.randint(1, 6), rng.randint(7, 300), SECTOR * rng.choice((1, 2, 4, 8))), (50, 25, 25))[0]
        if size >= SECTOR:
            at -= at % SECTOR
        size = max(1, min(size, total - at, total // 2 or 1))
        return at, size, b"", (kind, place, at, size)
    if kind == "cr":
        if rng.random() < 0.5:  # in front of the LF of a line end, or at any byte of a header
            item = rng.choice(messages)
            ends = [index for index in range(item.start, item.body) if sound[index] == 0x0A]
            at = rng.choice(ends) if ends and rng.random() < 0.5 else rng.randrange(item.start, item.body)
            place = "header"
        return at, 0, b"\r", (kind, place, at)
    if kind == "lf":
        if rng.random() < 0.6:
            item = rng.choice(messages)
            low, high, place = item.start, item.body, "header"
        else:
            low, high = 0, total
        ends = [index for index in range(low, high) if sound[index] == 0x0A] or \
            [index for index in range(total) if sound[index] == 0x0A]
        at = rng.choice(ends)
        return at, 1, b"", (kind, place, at)
    if kind in ("digit+", "digit-"):
        candidates = [item for item in messages if kind == "digit+" or item.length[1] - item.length[0] > 1] or messages
        item = rng.choice(candidates)
        low, high = item.length
        value = sound[low:high]
        while True:
            spot = rng.randint(low, high if kind == "digit+" else high - 1)
            if kind == "digit-":
                change = (spot, 1, b"")
                new = value[:spot - low] + value[spot - low + 1:]
            else:
                digit = bytes([rng.randint(0x30, 0x39)])
                change = (spot, 0, digit)
                new = value[:spot - low] + digit + value[spot - low:]
            if new.lstrip(b"0") != value.lstrip(b"0"):
                return (*change, (kind, "length", spot))
    raise ValueError(f"unknown damage {kind}")


def damage(rng, sound, messages, kinds):
    """The damaged buffer, the damages and what they touched, for damages of the given kinds (one each)."""
    changes = []
    for kind in kinds:
        for _ in range(50):
            at, removed, new, what = _one(rng, kind, sound, messages)
            if all(at + removed + 1 < other or other + gone + 1 < at for other, gone, _, _ in changes):
                changes.append((at, removed, new, what))
                break
    touched = [set() for _ in messages]
    data = bytearray(sound)
    for at, removed, new, _ in sorted(changes, reverse=True):
        data[at:at + removed] = new
        if removed:
            for spot in range(at, at + removed):
                index = _owner(messages, spot)
                if index is not None:
                    touched[index].add(_part(messages[index], spot))
        else:
            border = any(item.start == at for item in messages[1:]) or at >= messages[-1].end
            index = _owner(messages, at - 1 if border else at)
            touched[index].add(_part(messages[index], at - 1 if border else at))
    return bytes(data), [what for *_, what in changes], touched


def read_messages(data, header, next_line):
    """The messages of a buffer by its format, as (message bytes, message id, recipients): `header(data, at)` gives
    (body start, length, message id, recipients) of a header at `at`, or None; then the body by its length. Where
    that fails, the next try is at `next_line(data, at)`."""
    found, at = [], 0
    while at < len(data):
        found_header = header(data, at)
        if found_header and found_header[0] + found_header[1] <= len(data):
            body, length, mid, recipients = found_header
            found.append((data[at:body + length], mid, recipients))
            at = body + length
        else:
            at = next_line(data, at)
    return found
