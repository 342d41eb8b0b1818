"""Damage for the second pair of buffer generators (harness/zcpost.py, ncpost.py), and the buffer they give.

A generator lays out a sound buffer as messages, each made of regions ("header", "length", "body") in offsets of
the sound buffer. `damage` then picks places by message and part and changes the bytes there, as a failing disk, a
broken line or a crash in the middle of a write does: bytes overwritten, added or lost, a CR added, an LF lost, a
digit added to or lost from a length. An insertion counts for the byte in front of it, so an insertion at the
border of two messages touches the one in front.
"""

import random
from dataclasses import dataclass, field

from . import posttext as pt

BASE_KINDS = ("overwrite", "insert", "delete", "cr", "lf")
DIGIT_KINDS = ("digit+", "digit-")


@dataclass
class Message:
    start: int
    end: int
    mid: bytes
    recipients: list
    regions: list = field(default_factory=list)  # (start, end, part) in offsets of the sound buffer


@dataclass
class Sample:
    sound: bytes
    data: bytes
    messages: list
    touched: list
    damages: list
    trailer: bytes = b""

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


def _size(rng):
    roll = rng.random()
    if roll < 0.55:
        return rng.randint(1, 4)
    if roll < 0.85:
        return rng.randint(5, 60)
    return rng.randint(61, 700)


def _payload(rng, size):
    """Bytes that damage brings: line noise, a cleared stretch, or text of a log or a listing from elsewhere."""
    roll = rng.random()
    if roll < 0.4:
        return bytes(rng.randrange(256) for _ in range(size))
    if roll < 0.55:
        return bytes([rng.choice((0, 0, 0xFF, 0xF6, 0x1A))]) * size
    made = pt.log_lines(rng, size // 20 + 1) if roll < 0.85 else pt.header_like(rng, size // 16 + 1)
    text = pt.cp437("\r\n".join(made) + "\r\n")
    at = rng.randrange(max(1, len(text) - size))
    return text[at:at + size]


def _region(rng, messages, part):
    """(start, end) of the `part` of a message chosen at random: None when that message has none."""
    item = rng.choice(messages)
    spans = [(a, b) for a, b, kind in item.regions if kind == part and b > a]
    return rng.choice(spans) if spans else None


def _pick_part(rng, messages, kind):
    if kind in DIGIT_KINDS:
        order = ("digits",)
    else:
        roll = rng.random()
        order = ("body", "header", "length") if roll < 0.45 else \
            ("header", "body", "length") if roll < 0.8 else ("length", "header", "body")
    for _ in range(20):
        for part in order:
            span = _region(rng, messages, part)
            if span:
                return part, span
    return None


def _one(rng, sound, messages, kind):
    """One damage as (start, end, replacement, text) in offsets of the sound buffer, or None."""
    picked = _pick_part(rng, messages, kind)
    if picked is None:
        return None
    part, (a, b) = picked
    if kind == "overwrite":
        at = rng.randrange(a, b)
        size = min(_size(rng), len(sound) - at)
        new = _payload(rng, size)
        if new == sound[at:at + size]:
            new = bytes(byte ^ 0x55 for byte in new)
        return at, at + size, new, f"{size} bytes overwritten at {at} ({part})"
    if kind == "insert":
        at = rng.randint(a + 1, b)
        size = _size(rng)
        return at, at, _payload(rng, size), f"{size} bytes inserted at {at} ({part})"
    if kind == "delete":
        at = rng.randrange(a, b)
        size = min(_size(rng), len(sound) - at)
        return at, at + size, b"", f"{size} bytes lost at {at} ({part})"
    if kind == "cr":
        at = rng.randint(a + 1, b)
        return at, at, b"\r", f"CR inserted at {at} ({part})"
    if kind == "lf":
        places = [at for at in range(a, b) if sound[at] == 0x0A]
        if not places:
            return None
        at = rng.choice(places)
        return at, at + 1, b"", f"LF lost at {at} ({part})"
    if kind == "digit+":
        at = rng.randint(a, b)
        digit = rng.choice(b"123456789" if at == a else b"0123456789")
        return at, at, bytes([digit]), f"digit {chr(digit)} added to a length at {at}"
    if kind == "digit-":
        at = rng.randrange(a, b)
        return at, at + 1, b"", f"digit {chr(sound[at])} lost from a length at {at}"
    raise ValueError(kind)


def _hit(messages, start, end):
    """Indexes of the messages whose bytes a change of sound[start:end] touches (an insertion: the byte in front)."""
    if start == end:
        start, end = max(0, start - 1), max(1, start)
    return [index for index, item in enumerate(messages) if item.start < end and item.end > start]


def _parts(item, start, end):
    if start == end:
        start, end = max(0, start - 1), max(1, start)
    return {"length" if kind == "digits" else kind for a, b, kind in item.regions if a < end and b > start}


def damage(sound, messages, kind, rng, kinds=BASE_KINDS):
    """(data, touched, damages): `kind` done to the sound buffer; "mixed" is two or three of `kinds`."""
    wanted = [rng.choice(kinds) for _ in range(rng.choice((2, 2, 3)))] if kind == "mixed" else [kind]
    done = []
    for one in wanted:
        for _ in range(50):
            change = _one(rng, sound, messages, one)
            if change is None:
                continue
            start, end = change[0] - 1, max(change[1], change[0]) + 1
            if all(end <= other[0] - 1 or start >= max(other[1], other[0]) + 1 for other in done):
                done.append(change)
                break
    touched = [set() for _ in messages]
    data = sound
    for start, end, new, _ in sorted(done, key=lambda change: change[0], reverse=True):
        data = data[:start] + new + data[end:]
        for index in _hit(messages, start, end):
            touched[index] |= _parts(messages[index], start, end)
    return data, touched, [change[3] for change in sorted(done, key=lambda change: change[0])]


def make(sound, messages, trailer, kind, rng, kinds):
    if kind == "sound":
        return Sample(sound, sound, messages, [set() for _ in messages], [], trailer)
    data, touched, damages = damage(sound, messages, kind, rng, kinds)
    return Sample(sound, data, messages, touched, damages, trailer)


def generator(seed, kind, tag):
    """The random source of buffer `seed` of `kind`: the sound buffer depends on the seed alone."""
    return random.Random(f"{tag}:{seed}"), random.Random(f"{tag}:{seed}:{kind}")
