"""Sound call buffers as other producers and older habits write them, in the share that a mailbox of the early
nineties sees: mail gated from UUCP and the Internet and from FidoNet with long addresses in capitals, news and
echomail crossposted to several areas as one copy an area, distribution lists to twenty and more users as one copy a
user, each packer with its own way of writing senders, paths and message ids; digests and mailing-list mail whose
texts hold many "From:", "Subject:" and "Date:" lines between separator lines; uuencoded and base64-encoded files
pasted into texts; archives, images, executables and files of all 256 byte values; very long lines and texts of 1 or
2 bytes; texts in 7-bit ASCII and in code page 437; signatures and taglines; tables of numbers and lists of addresses
or areas; and line ends inside texts as DOS editors and gateways leave them. Every header passes the format's checks
with either choice of the sender and id checks, every length leads exactly to the next header, and a buffer may end
in a line end, a Ctrl-Z, both, or neither. The bodies are those of zceleventh.py."""

import random

from . import zceleventh as zc
from .zceleventh import Message, Sample

KINDS = ("sound",)
TRAILERS = (b"", b"\r\n", b"\x1a", b"\r\n\x1a")
ORIGINS = {"box": "box-mail", "net": "uucp-gate", "fido": "fido-gate"}


def call_date(rng):
    return f"{rng.choice([91, 92, 93, 93, 94])}{rng.randrange(1, 13):02}{rng.randrange(1, 29):02}" \
           f"{rng.randrange(24):02}{rng.randrange(60):02}"


def call_mid(rng, used, box):
    """A message id of at most 19 characters: a number in front of the writer's box."""
    while True:
        room = max(4, 19 - 1 - len(box))
        mid = f"{rng.randrange(16 ** room):0{room}X}@{box}"[:19]
        if mid not in used and "@" in mid:
            used.add(mid)
            return mid


def recipient_address(rng):
    maker = rng.choices([zc.box_address, zc.net_address, zc.fido_address], [60, 25, 15])[0]
    return maker(rng).upper().replace(" ", "_")


def compose(rng, used):
    """One piece of mail and the recipients it goes to, each getting a copy of its own."""
    origin = rng.choices(["box", "net", "fido"], [55, 30, 15])[0]
    first, last = zc.person(rng)
    sender = {"box": zc.box_address, "net": zc.net_address, "fido": zc.fido_address}[origin](rng, first, last)
    if origin == "box" or rng.random() < 0.5:
        sender = sender.upper()
    fan = rng.random()
    if fan < 0.05:  # a distribution list
        to = [recipient_address(rng) for _ in range(rng.randrange(20, 35))]
    elif fan < 0.15:  # crossposted
        pool = zc.NEWS if origin == "net" else zc.ECHOES if origin == "fido" else zc.AREAS
        to = rng.sample(pool, rng.randrange(2, 6))
    elif fan < 0.5:
        to = [recipient_address(rng)]
    else:
        to = [rng.choice(zc.AREAS + zc.NEWS + zc.ECHOES)]
    binary = rng.random() < 0.1
    body, shapes = zc.pick_body(rng, binary)
    while not body:  # a call buffer's length is never 0
        body, shapes = zc.pick_body(rng, binary)
    subject = rng.choice(zc.CP437_SUBJECTS) if rng.random() < 0.15 else rng.choice(zc.SUBJECTS).encode()
    box = rng.choice(zc.BOXES) + rng.choice(["", ".ZER"])
    route = rng.choice(["", zc.bang_path(rng, rng.randrange(1, 8)).upper(), zc.bang_path(rng, 3),
                        f"{rng.choice(zc.BOXES)}!FIDOGATE 2:240/5"])
    to = list(dict.fromkeys(to))
    if len(to) >= 20:
        shapes = shapes | {"distribution"}
    elif len(to) > 1:
        shapes = shapes | {"crosspost"}
    head = [subject, sender.encode(), call_date(rng).encode(), route.encode(), call_mid(rng, used, box).encode(),
            b"B" if binary else b"T", str(len(body)).encode()]
    return to, head, body, shapes | {ORIGINS[origin]}


def sample(seed, kind="sound"):
    if kind != "sound":
        raise ValueError(f"no such kind: {kind}")
    rng = random.Random(f"nceleventh-{seed}")
    data, messages, used = b"", [], set()
    wanted = rng.randrange(10, 50)
    while len(messages) < wanted:
        to, head, body, shapes = compose(rng, used)
        for name in to[:60 - len(messages)]:
            start = len(data)
            lines = [name.encode()] + head
            top = b"".join(line + b"\r\n" for line in lines)
            data += top + body
            digits = start + len(top) - 2 - len(head[-1])
            messages.append(Message(start, start + len(top), len(data), (digits, digits + len(head[-1])), head[4],
                                    [name.encode()], frozenset(shapes)))
    trailer = rng.choice(TRAILERS)
    return Sample(data + trailer, data + trailer, messages, trailer)


def read(data):
    """The messages of a sound buffer read by the format, as (bytes, id, recipients) each."""
    found, pos = [], 0
    while data[pos:].strip(b"\r\n\x1a"):
        lines, at = [], pos
        for _ in range(8):
            end = data.index(b"\r", at)
            lines.append(data[at:end])
            at = end + 1 + (data[end + 1:end + 2] == b"\n")
        end = at + int(lines[7])
        found.append((data[pos:end], lines[5], [lines[0]]))
        pos = end
    return found
