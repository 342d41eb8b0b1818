"""Call buffers of the third set, written from the format alone: eight header lines (recipient, subject, sender,
date, route, message id, type, length) ended by CR LF, then the body of exactly that length; recipients in
capitals, senders often with their real name behind, text and binary bodies of what boxes carried
(thirdtext.py), forwarded messages quoting a header, and now and then line ends or a Ctrl-Z behind the last
message. Damage by thirddamage.py, with a digit added to or lost from a length line besides.

    sample(seed, kind) -> Sample; read(data) -> [(message bytes, message id, [recipient])]"""

import random
from dataclasses import dataclass

from . import thirdtext as text
from .thirddamage import Sample, damage, read_messages

KINDS = ("overwrite", "insert", "delete", "cr", "lf", "digit+", "digit-")
TRAILERS = (b"", b"\x1a", b"\r\n", b"\r\n\x1a")


@dataclass
class Message:
    start: int
    body: int
    end: int
    length: tuple  # offsets of the length line's digits
    mid: bytes
    recipients: list


def _date(rng):
    return f"{rng.randint(92, 97)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}" \
           f"{rng.randint(0, 59):02}"


def _mid(rng, serial=None):
    tag = "" if serial is None else f"{serial:02X}"
    letters = "".join(rng.choice("0123456789ABCDEF") for _ in range(rng.randint(3, 7)))
    box = rng.choice(text.BOXES)
    return f"{letters}{tag}@{box}.{'ZER' if rng.random() < 0.8 else rng.choice(text.DOMAINS)}"


def _sender(rng):
    address = text.user(rng, capitals=True)
    return f"{address} ({' '.join(text.person(rng))})" if rng.random() < 0.4 else address


def _recipient(rng):
    return rng.choice(text.AREAS) if rng.random() < 0.65 else text.user(rng, capitals=True)


def _lines(rng, serial, length, binary):
    return [_recipient(rng), rng.choice(text.SUBJECTS + ("", "Re: Test", "AW: Hallo")), _sender(rng), _date(rng),
            rng.choice(("", f"{rng.choice(text.BOXES)}!{rng.choice(text.BOXES)}", rng.choice(text.BOXES))),
            _mid(rng, serial), "B" if binary else "T", str(length)]


def _quoted_line(rng):
    return rng.choice((_recipient(rng), _sender(rng), _date(rng), _mid(rng), "T", str(rng.randint(1, 3000)))) \
        .encode("cp437")


def _forwarded(rng):
    return [line.encode("cp437") for line in _lines(rng, None, rng.randint(40, 900), False)] + [b""]


def _buffer(rng):
    count = rng.choices((rng.randint(1, 3), rng.randint(4, 12), rng.randint(13, 30)), (15, 60, 25))[0]
    data, messages = bytearray(), []
    for serial in range(count):
        binary = rng.random() < 0.1
        body = text.binary_body(rng) if binary else text.text_body(rng, _quoted_line, _forwarded)
        lines = _lines(rng, serial, len(body), binary)
        start = len(data)
        for line in lines[:7]:
            data += line.encode("cp437") + b"\r\n"
        digits = len(data)
        data += lines[7].encode() + b"\r\n"
        head = len(data)
        data += body
        messages.append(Message(start, head, len(data), (digits, digits + len(lines[7])), lines[5].encode(),
                                [lines[0].encode()]))
    return bytes(data), messages


def sample(seed, kind):
    rng = random.Random(f"ncthird:{kind}:{seed}")
    sound, messages = _buffer(rng)
    trailer = rng.choices(TRAILERS, (75, 12, 8, 5))[0]
    sound += trailer
    if kind == "sound":
        return Sample(sound, sound, messages, [set() for _ in messages], trailer=trailer)
    kinds = [rng.choice(KINDS) for _ in range(rng.randint(2, 3))] if kind == "mixed" else [kind]
    data, damages, touched = damage(rng, sound, messages, kinds)
    return Sample(sound, data, messages, touched, damages, trailer)


def _next_line(data, at):
    end = data.find(b"\r", at)
    if end < 0:
        return len(data)
    return end + 2 if data[end + 1:end + 2] == b"\n" else end + 1


def _header(data, at):
    """(body start, length, message id, [recipient]) of a header at `at`, or None."""
    fields, pos = [], at
    for _ in range(8):
        end = data.find(b"\r", pos)
        if end < 0 or end - pos > 400:
            return None
        fields.append(data[pos:end])
        pos = _next_line(data, pos)
    recipient, _, _, date, _, mid, kind, length = fields
    if not recipient or b" " in recipient or b"\n" in recipient or any(0x61 <= c <= 0x7A for c in recipient):
        return None
    if len(date) != 10 or not date.isdigit() or kind not in (b"T", b"B") or not length.isdigit() or not int(length):
        return None
    return pos, int(length), mid, [recipient]


def read(data):
    """The messages of a buffer by the format: a header, then the body by its length; where that fails, the next
    line that begins a header."""
    return read_messages(data, _header, _next_line)

