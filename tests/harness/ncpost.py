"""Netcall 3.8 call buffers as Z-Netz boxes exchanged them, sound and damaged (harness/postdamage.py), and a reader
of buffers by the format: the second generator of the repair measurement (harness/repairmeasure.py).

A message is eight header lines ended by CR LF (recipient, subject, sender, date, route, message id, "T" or "B",
length) and a body of exactly that length. Recipients are areas or users in capitals, senders carry real names,
bodies hold what the ZConnect generator's do (harness/zcpost.py) and, now and then, a forwarded message with its
eight header lines; binary bodies are any bytes. A buffer may end in a Ctrl-Z or a CR LF behind its last message.
"""

from . import postdamage as pd
from . import posttext as pt
from . import zcpost

KINDS = pd.BASE_KINDS + pd.DIGIT_KINDS


def _date(rng):
    return f"{rng.randint(91, 99)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}" \
           f"{rng.randint(0, 59):02}"


def _header(rng, mid, body, binary=False):
    to = pt.user(rng).upper() if rng.random() < 0.35 else pt.area(rng)
    sender = pt.user(rng).upper() + (f" ({pt.name(rng)})" if rng.random() < 0.7 else "")
    route = "" if rng.random() < 0.1 else "!".join(rng.choice(pt.BOXES).upper() for _ in range(rng.randint(1, 4)))
    subject = rng.choice(("", "", "Re: ", "RE: ", "Re^2: ", "WG: ")) + pt.sentence(rng)[:rng.randint(8, 60)]
    lines = [to, subject, sender, _date(rng), route, mid, "B" if binary else "T", str(len(body))]
    return [pt.cp437(line) for line in lines], to


def _forward(rng):
    """A forwarded message as boxes quoted it: its own eight lines and its body, or a short form of its header."""
    body = b"".join(pt.cp437(line) + b"\r\n" for line in pt.lines(rng, rng.randint(1, 6)))
    mid = f"{rng.randrange(16 ** 8):08X}@{rng.choice(pt.BOXES).upper()}.ZER"
    lines, to = _header(rng, mid, body)
    intro = pt.cp437(rng.choice(("--- Weitergeleitete Nachricht ---", "Hier die Nachricht:", "PM weitergeleitet:",
                                 "")) + "\r\n")
    if rng.random() < 0.5:
        return intro + b"".join(line + b"\r\n" for line in lines) + body
    short = [f"Von: {lines[2].decode('cp437')}", f"An: {to}", f"Betreff: {lines[1].decode('cp437')}",
             f"Datum: {lines[3].decode('cp437')}"]
    return intro + b"".join(pt.cp437(line) + b"\r\n" for line in short) + b"\r\n" + body


def _body(rng, sender):
    if rng.random() < 0.05:
        return zcpost._binary_body(rng), True
    body = zcpost._text_body(rng, sender)
    if rng.random() < 0.06:
        body = _forward(rng) + (b"\r\n" + body if rng.random() < 0.7 else b"")
    if rng.random() < 0.03:
        body = b"".join(pt.cp437(letter) + b"\r\n" for letter in rng.sample("ABTCDEFB", rng.randint(2, 6))) + body
    return (body or b"\r\n"), False


def sample(seed, kind):
    """A buffer of `kind` ("sound", one of KINDS or "mixed") from `seed`."""
    rng, damage_rng = pd.generator(seed, kind, "ncpost")
    count = rng.choice((rng.randint(2, 6), rng.randint(5, 15), rng.randint(5, 15), rng.randint(12, 30)))
    sound, messages = b"", []
    for number in range(count):
        body, binary = _body(rng, pt.user(rng))
        mid = f"{rng.choice(('', 'A', 'Z'))}{number}{rng.randrange(16 ** 5):05X}@{rng.choice(pt.BOXES).upper()}.ZER"
        lines, _ = _header(rng, mid, body, binary)
        start, regions = len(sound), []
        for index, line in enumerate(lines):
            at = len(sound)
            sound += line + b"\r\n"
            regions.append((at, len(sound), "length" if index == 7 else "header"))
            if index == 7:
                regions.append((at, at + len(line), "digits"))
        regions.append((len(sound), len(sound) + len(body), "body"))
        sound += body
        messages.append(pd.Message(start, len(sound), b"", [], regions))
    trailer = rng.choice((b"",) * 14 + (b"\x1a", b"\x1a", b"\x1a", b"\r\n", b"\r\n", b"\r\n\x1a"))
    for item, (data, mid, recipients) in zip(messages, read(sound), strict=True):
        assert data == sound[item.start:item.end]
        item.mid, item.recipients = mid, recipients
    assert len({item.mid for item in messages}) == len(messages)
    sound += trailer
    return pd.make(sound, messages, trailer, kind, damage_rng, KINDS)


def _lines(data, at, count):
    """The `count` lines from `at` (each ended by CR, one LF behind it skipped) and the end, or None."""
    lines = []
    for _ in range(count):
        end = data.find(b"\r", at)
        if end < 0:
            return None
        lines.append(data[at:end])
        at = end + (2 if data[end + 1:end + 2] == b"\n" else 1)
    return lines, at


def _message(data, at):
    """(end, MID, recipient) of a message with a sound header at `at`, or None."""
    read = _lines(data, at, 8)
    if read is None:
        return None
    lines, body = read
    to, date, kind, length = lines[0], lines[3], lines[6], lines[7]
    if not to or any(byte in b" \n" or 0x61 <= byte <= 0x7A for byte in to) or len(date) != 10 or \
            not date.isdigit() or kind not in (b"T", b"B") or not length.isdigit() or int(length) == 0 or \
            body + int(length) > len(data):
        return None
    return body + int(length), lines[5], to


def read(data):
    """[(message bytes, message id, [recipient])] of a buffer read by the format: eight header lines and a body of
    their length; where no header begins, the next line that begins one (the bytes in between come as a message
    without id)."""
    found, at, loose = [], 0, None
    while at < len(data):
        message = _message(data, at)
        if message is None:
            loose = at if loose is None else loose
            ends = [place for place in (data.find(b"\r", at), data.find(b"\n", at)) if place >= 0]
            at = min(ends) + 1 if ends else len(data)
            continue
        if loose is not None:
            found.append((data[loose:at], None, []))
            loose = None
        end, mid, to = message
        found.append((data[at:end], mid, [to]))
        at = end
    if loose is not None:
        found.append((data[loose:], None, []))
    return found
