"""Netcall 3.8 call buffers of varied mail, sound or damaged, for measuring the repair.

A message: eight lines ended by CR LF (recipient, subject, sender, date of ten digits, route, message id, "T" or
"B", the body's length) and a body of exactly that many bytes. Recipients are in capitals without blanks;
senders may carry a real name in brackets. A sound buffer may end in a Ctrl-Z or a CR LF behind its last message,
as DOS tools leave it.
"""

from . import mailtext as mt
from .mailtext import CRLF, Message, text

KINDS = mt.BASE_KINDS + ("digit+", "digit-")


def address(rng, box=None):
    name = rng.choice(mt.NAMES).split()
    user = rng.choice([name[0], name[1][:6], name[0][0] + name[1][:6]])
    return text(f"{user}@{box or rng.choice(mt.BOXES)}".upper().replace("Ü", "UE").replace("Ö", "OE")
                .replace("Ä", "AE"))


def date(rng):
    return text(f"{rng.randrange(90, 100)}{rng.randrange(1, 13):02}{rng.randrange(1, 29):02}"
                f"{rng.randrange(24):02}{rng.randrange(60):02}")


def header_lines(rng, number, length, binary=False):
    recipient = address(rng) if rng.random() < 0.35 else text(rng.choice(mt.AREAS))
    sender = address(rng)
    if rng.random() < 0.3:
        sender += b" (" + text(rng.choice(mt.NAMES)) + b")"
    mid = text(f"{rng.randrange(16 ** 5):05X}{number % 100}@") + sender.split(b"@")[1].split(b".")[0][:10]
    subject = (rng.choice([b"", b"Re: ", b"WG: "]) + mt.sentence(rng, rng.randrange(3, 40))
               if rng.random() > 0.03 else b"")
    route = rng.choice([b"", b"DORFBOX", b"BIONIC!DORFBOX", b"LINK-K!CL-HH!MAUS-M"])
    return [recipient, subject, sender, date(rng), route, mid, b"B" if binary else b"T", text(str(length))]


def quoted_headers(rng):
    """Lines of a body that look like parts of a header: a quoted header, a lone type letter, a line of ten
    digits, a line of capitals (one or two in a row)."""
    choices = [header_lines(rng, rng.randrange(100), rng.randrange(1, 5000))[rng.randrange(8)],
               text(rng.choice(mt.AREAS)), address(rng), b"T", b"B", date(rng), b"MEIN PIN 4711",
               text(str(rng.randrange(1, 99999))), b"ACHTUNG", b"0221123456"]
    lines = [rng.choice(choices)]
    if rng.random() < 0.4:
        lines.append(rng.choice(choices))
    return lines


def forwarded(rng):
    """A whole quoted header, as a forwarded message shows it."""
    return b"".join(line + CRLF for line in header_lines(rng, rng.randrange(100), rng.randrange(1, 3000)))


def message(rng, number, offset):
    pick = rng.random()
    binary = pick < 0.08
    if binary:
        body, shapes = mt.body_binary(rng), {"binary"}
    else:
        size = "long" if pick < 0.15 else "short" if pick < 0.2 else "normal"
        body, shapes = mt.body_text(rng, quoted_headers, size)
        if rng.random() < 0.05:
            body, shapes = forwarded(rng) + body, shapes | {"forwarded"}
    lines = header_lines(rng, number, len(body), binary)
    head = b"".join(line + CRLF for line in lines)
    at = offset + len(head) - 2 - len(lines[7])
    record = Message(offset, offset + len(head), offset + len(head) + len(body), (at, at + len(lines[7])),
                     lines[5], [lines[0]], shapes | {"pm" if not lines[0].startswith(b"/") else "am"})
    return head + body, record


def sample(seed, kind):
    """A buffer of `kind` ("sound", one of KINDS or "mixed") from `seed`."""
    rng = mt.random_generator(f"{kind}:{seed}")
    made = mt.buffer(rng, message)
    if kind == "sound":
        if rng.random() < 0.1:
            made.trailer = rng.choice([mt.CTRL_Z, CRLF])
            made.data = made.sound + made.trailer
        return made
    return mt.damage(made, kind, rng, kinds=KINDS)


# How the judge reads a call buffer: eight lines and a body by their length, and where that fails, the next line
# from which eight lines read as a sound header.

def read_lines(data, pos, count=8):
    lines = []
    for _ in range(count):
        end = data.find(b"\r", pos)
        if end < 0:
            return None, pos
        lines.append(data[pos:end])
        pos = end + 1 + (data[end + 1:end + 2] == b"\n")
    return lines, pos


def _sound(lines):
    first, date, kind, length = lines[0], lines[3], lines[6], lines[7]
    return first and b" " not in first and first == first.upper() and b"\n" not in first and \
        len(date) == 10 and date.isdigit() and kind in (b"T", b"B") and length.isdigit() and int(length) > 0


def read(data):
    """The messages of a call buffer: (bytes, message id, recipients) each."""
    found, pos = [], 0
    while pos < len(data):
        lines, body = read_lines(data, pos)
        if lines and _sound(lines) and body + int(lines[7]) <= len(data):
            found.append((data[pos:body + int(lines[7])], lines[5], [lines[0]]))
            pos = body + int(lines[7])
            continue
        end = data.find(b"\r", pos)
        if end < 0:
            break
        pos = end + 1 + (data[end + 1:end + 2] == b"\n")
    return found
