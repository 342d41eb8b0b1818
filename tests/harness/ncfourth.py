"""Call buffers of the fourth generator set, with their damage: 3 to 30 messages of eight header lines (recipient,
subject, sender, date, route, message id, type, length) and a body of that length. Recipients are users or areas,
senders come with or without a real name, routes may be empty, bodies are texts (T) or binaries (B), and behind
the last message stands nothing, a Ctrl-Z, a CR LF or a CR LF and a Ctrl-Z. `read` reads a buffer by the format."""

import random
import re

from . import fourthtext as text
from .fourthdamage import DIGITS, KINDS as BASE_KINDS, Item, Sample, damage

KINDS = BASE_KINDS + DIGITS
TRAILERS = (b"", b"\x1a", b"\r\n", b"\r\n\x1a")
LINE_END = re.compile(rb"\r\n?|\n")


def _recipient(rng):
    return rng.choice(text.AREAS) if rng.random() < 0.6 else text.address(rng)


def _sender(rng):
    mail = text.address(rng)
    return f"{mail} ({rng.choice(text.REAL)})" if rng.random() < 0.4 else mail


def _mid(rng, taken):
    while True:
        mid = f"{rng.getrandbits(20):05X}@{text.box_name(rng)}.ZER"
        if mid not in taken:
            taken.add(mid)
            return mid


def _route(rng):
    return "!".join(text.box_name(rng) for _ in range(rng.randint(0, 4)))


def _quoted(rng):
    """A call buffer's header line as a writer quotes it in a text."""
    return text.cp(rng.choice((_recipient(rng), text.address(rng), text.ndate(rng), "T", "B",
                               str(rng.randint(1, 20000)), _mid(rng, set()), _route(rng))))


def _message(rng, taken):
    binary = rng.random() < 0.15
    body = (text.binary(rng) if binary else text.text(rng, _quoted)) or b"\r\n"
    recipient, mid = _recipient(rng), _mid(rng, taken)
    lines = [recipient, rng.choice(text.SUBJECTS), _sender(rng), text.ndate(rng), _route(rng), mid,
             "B" if binary else "T"]
    head = b"".join(text.cp(line) + b"\r\n" for line in lines)
    digits = (len(head), len(head) + len(str(len(body))))
    return head + str(len(body)).encode() + b"\r\n", digits, body, mid, recipient


def sound(seed):
    rng = random.Random(f"ncfourth {seed}")
    taken, parts, messages, at = set(), [], [], 0
    for _ in range(rng.randint(3, 30)):
        head, (first, last), body, mid, recipient = _message(rng, taken)
        messages.append(Item(at, at + len(head), at + len(head) + len(body), (at + first, at + last), mid.encode(),
                             [recipient.encode()]))
        parts += [head, body]
        at += len(head) + len(body)
    trailer = rng.choice(TRAILERS)
    data = b"".join(parts) + trailer
    return Sample(data, messages, trailer, data)


def sample(seed, kind):
    made = sound(seed)
    if kind == "sound":
        return made
    return damage(random.Random(f"ncfourth {seed} {kind}"), made, kind, KINDS)


def _read_header(data, at):
    """(body start, length, message id, recipient) of a header at `at`, or None where none begins there: a line
    ends at CR, and one LF behind it is skipped."""
    lines, pos = [], at
    for _ in range(8):
        stop = data.find(b"\r", pos)
        if stop < 0:
            return None
        lines.append(data[pos:stop])
        pos = stop + 1 + (data[stop + 1:stop + 2] == b"\n")
    recipient, _, _, date, _, mid, kind, length = lines
    if not recipient or re.search(rb"[ a-z\n]", recipient) or not re.fullmatch(rb"\d{10}", date):
        return None
    if kind not in (b"T", b"B") or not re.fullmatch(rb"\d+", length) or int(length) == 0:
        return None
    return pos, int(length), mid, recipient


def read(data):
    """The messages of a buffer as (bytes, message id, [recipient]): eight header lines, then a body of the
    length that the eighth gives; where that fails, the next line that begins a header."""
    found, at = [], 0
    while at < len(data):
        header = _read_header(data, at)
        if header is None or header[0] + header[1] > len(data):
            step = LINE_END.search(data, at)
            at = len(data) if step is None else step.end()
            continue
        body, length, mid, recipient = header
        found.append((data[at:body + length], mid, [recipient]))
        at = body + length
    return found
