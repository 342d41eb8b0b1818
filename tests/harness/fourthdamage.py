"""Damage for the fourth set of buffer generators, as line noise and disk faults do it: bytes overwritten by a
burst of noise or a bad sector's fill, modem chatter or a resent block put in, bytes lost, stray CRs, lost LFs,
a digit more or less in a length. Where it hits: anywhere by the bytes' share (bodies mostly), in a header, or
near the border of two messages. Also the sample that the generators hand out, and which messages damage
touched."""

import re
from dataclasses import dataclass, field

KINDS = ("overwrite", "insert", "delete", "cr", "lf")
DIGITS = ("digit+", "digit-")
CHATTER = (b"NO CARRIER\r\n", b"+++", b"ATH0\r", b"RING\r\n", b"CONNECT 14400/ARQ/V42BIS\r\n", b"\r\nOK\r\n",
           b"\x18\x18\x18\x18\x18", b"~}~}", b"ATZ\r", b"BUSY\r\n")


@dataclass
class Item:
    """One message of a sound buffer: where it begins, where its body begins and ends, where its length's digits
    stand (a slice), its id and recipients as a reader finds them."""
    start: int
    body: int
    end: int
    length: tuple
    mid: bytes
    recipients: list


@dataclass
class Sample:
    sound: bytes
    messages: list
    trailer: bytes = b""
    data: bytes = b""
    damages: list = field(default_factory=list)
    touched: list = field(default_factory=list)

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


@dataclass
class Damage:
    """At `at` of the sound buffer, `removed` bytes give way to `put`."""
    kind: str
    at: int
    removed: int
    put: bytes


def _spot(rng, made):
    """Where damage hits: by the bytes' share, in a header, or within a few bytes of a border."""
    pick = rng.random()
    if pick < 0.55:
        return rng.randrange(len(made.sound))
    item = rng.choice(made.messages)
    if pick < 0.85:
        return rng.randrange(item.start, item.body)
    return min(max(item.start + rng.randint(-6, 6), 0), len(made.sound) - 1)


def _short(rng, most):
    """1 to `most`, short ones the most often, as bursts of noise are."""
    return min(most, int(rng.paretovariate(1.0))) if rng.random() < 0.6 else rng.randint(1, most)


def _noise(rng, count):
    pick = rng.random()
    if pick < 0.6:
        return rng.randbytes(count)
    if pick < 0.8:
        return bytes([rng.choice((0x00, 0xFF, 0xF6, 0xE5))]) * count
    return bytes(rng.choice(b"etaoinshrdlu ETAOIN.,\r\n") for _ in range(count))


def _overwrite(rng, made):
    at = _spot(rng, made)
    count = min(_short(rng, 16), len(made.sound) - at)
    put = _noise(rng, count)
    while put == made.sound[at:at + count]:
        put = rng.randbytes(count)
    return Damage("overwrite", at, count, put)


def _insert(rng, made):
    at = _spot(rng, made) + (rng.random() < 0.1)
    count = _short(rng, 40)
    pick = rng.random()
    if pick < 0.4:
        put = rng.randbytes(count)
    elif pick < 0.7:
        put = (rng.choice(CHATTER) * 3)[:count]
    else:
        source = rng.randrange(len(made.sound))
        put = made.sound[source:source + count] or b"\r\n"
    return Damage("insert", at, 0, put)


def _delete(rng, made):
    at = _spot(rng, made)
    return Damage("delete", at, min(_short(rng, 60), len(made.sound) - at), b"")


def _cr(rng, made):
    item = rng.choice(made.messages)
    feeds = [found.start() for found in re.finditer(rb"\n", made.sound[item.start:item.end])]
    if feeds and rng.random() < 0.4:
        return Damage("cr", item.start + rng.choice(feeds), 1, b"\r")
    return Damage("cr", rng.randint(item.start + 1, item.end), 0, b"\r")


def _lf(rng, made):
    item = rng.choice(made.messages)
    upto = item.body if rng.random() < 0.5 else item.end
    ends = [found.start() for found in re.finditer(rb"\r\n", made.sound[item.start:upto])]
    return Damage("lf", item.start + rng.choice(ends) + 1, 1, b"")


def _digit(rng, made, more):
    item = rng.choice(made.messages)
    first, last = item.length
    if more:
        return Damage("digit+", rng.randint(first, last), 0, str(rng.randint(0, 9)).encode())
    return Damage("digit-", rng.randrange(first, last), 1, b"")


MAKERS = {"overwrite": _overwrite, "insert": _insert, "delete": _delete, "cr": _cr, "lf": _lf,
          "digit+": lambda rng, made: _digit(rng, made, True), "digit-": lambda rng, made: _digit(rng, made, False)}


def _apart(damages):
    spans = sorted((damage.at, damage.at + damage.removed) for damage in damages)
    return all(end < start for (_, end), (start, _) in zip(spans, spans[1:]))


def _parts(item, first, last):
    length = range(item.length[0], item.length[1] + 1)
    if first == last:
        return {"length" if first in length else "header" if first <= item.body else "body"}
    parts = set()
    if first < item.body:
        parts.add("header")
    if last > item.body:
        parts.add("body")
    if first < item.length[1] and last > item.length[0]:
        parts.add("length")
    return parts


def _touched(made, damages):
    """Per message, the parts that damage changed; bytes behind the last message count for it, and an insertion
    at the border of two messages for the one in front."""
    touched = [set() for _ in made.messages]
    final = len(made.messages) - 1
    for damage in damages:
        first, last = damage.at, damage.at + damage.removed
        for index, item in enumerate(made.messages):
            end = len(made.sound) if index == final else item.end
            if first < last:
                hit = item.start < last and first < end
            else:
                hit = item.start < first <= end or (first == 0 and index == 0)
            if hit:
                touched[index] |= _parts(item, first, last)
    return touched


def damage(rng, made, kind, kinds):
    """Damages `made` in place by `kind` (one of `kinds`, or "mixed": two or three of any of them)."""
    while True:
        chosen = [rng.choice(kinds) for _ in range(rng.choice((2, 3)))] if kind == "mixed" else [kind]
        damages = [MAKERS[name](rng, made) for name in chosen]
        if not _apart(damages):
            continue
        data = bytearray(made.sound)
        for step in sorted(damages, key=lambda damage: damage.at, reverse=True):
            data[step.at:step.at + step.removed] = step.put
        if data != made.sound:
            break
    made.data = bytes(data)
    made.damages = [(step.kind, step.at, step.removed, step.put) for step in damages]
    made.touched = _touched(made, damages)
    return made
