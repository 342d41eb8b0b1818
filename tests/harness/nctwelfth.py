"""Call buffers of a mailbox's everyday mail, sound or damaged as a line, a disk or a careless program damages them,
a digit added to or taken from a length line among it; written apart from the other sets and from the repairs, from
the format alone, with the texts and the damage of harness/zctwelfth.py."""

import random
import re

from .zctwelfth import AREAS, BOXES, FILES, SUBJECTS, binary_body, build, cp437, damaged, date, next_line, person, \
    paragraph, text_body

KINDS = ("overwrite", "insert", "delete", "cr", "lf", "digit+", "digit-")
TRAILERS = (b"", b"", b"\x1a", b"\r\n", b"\r\n\x1a")


def _call_message(rng, number, quoted):
    me, binary = person(rng), rng.random() < 0.08
    if rng.random() < 0.35:
        other = person(rng)
        recipient, to = other[2], other[0]
    else:
        recipient, to = rng.choice(AREAS), rng.choice(("zusammen", "Leute", "alle"))
    body = binary_body(rng) if binary else text_body(rng, me, to, quoted)
    if not body:
        body = b"\r\n"
    year, month, day, hour, minute, _ = date(rng)
    subject = rng.choice(SUBJECTS) if not binary else rng.choice(FILES)
    route = "" if rng.random() < 0.1 else "!".join(rng.sample([box.split(".")[0] for box in BOXES], rng.randint(1, 4)))
    mid = f"{number:02d}{rng.randrange(16 ** 5):05X}@{me[2].split('@')[1]}"[:19]
    lines = [recipient, subject, me[2], f"{year % 100:02d}{month:02d}{day:02d}{hour:02d}{minute:02d}", route, mid,
             "B" if binary else "T", str(len(body))]
    head = b"".join(cp437(line) + b"\r\n" for line in lines)
    length_at = len(head) - 2 - len(lines[7])
    quote = (me[1], paragraph(rng, 1, 2)) if not binary else None
    return head, body, (length_at, length_at + len(lines[7])), mid.encode(), [cp437(recipient)], quote


def sample(seed, kind):
    rng = random.Random(f"nctwelfth-{seed}-{kind}")
    made = build(rng, _call_message, TRAILERS)
    if kind == "sound":
        made.data, made.touched = made.sound, [set() for _ in made.messages]
        return made
    return damaged(rng, made, kind, KINDS)


def _header(data, start):
    """(body start, body end, message id, recipient) of a sound header at `start`, or None: eight lines, each ended
    by CR and one LF after it skipped."""
    lines, pos = [], start
    for _ in range(8):
        end = data.find(b"\r", pos)
        if end < 0:
            return None
        lines.append(data[pos:end])
        pos = end + 1 + (data[end + 1:end + 2] == b"\n")
    recipient, stamp, kind, length = lines[0], lines[3], lines[6], lines[7]
    if not recipient or re.search(rb"[ a-z\n]", recipient) or not re.fullmatch(rb"\d{10}", stamp):
        return None
    if kind not in (b"T", b"B") or not re.fullmatch(rb"\d+", length) or int(length) == 0:
        return None
    return pos, pos + int(length), lines[5], recipient


def read(data):
    """The messages of a call buffer by the format, as (bytes, message id, [recipient]): a header, then a body by
    its length; where that fails, on from the next line on which a sound header begins; a trailer of line ends and
    Ctrl-Z ends it."""
    found, pos = [], 0
    while pos < len(data) and data[pos:].strip(b"\r\n\x1a"):
        header = _header(data, pos)
        if header is None or header[1] > len(data):
            pos = next_line(data, pos)
            continue
        found.append((data[pos:header[1]], header[2], [header[3]]))
        pos = header[1]
    return found
