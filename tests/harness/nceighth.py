"""Sound call buffers as the callers of a DOS-era mailbox leave them, written from the format alone: eight header
lines and a body of the stated length, private mail to one user, to two or to thirty (a copy for each), area mail to
areas with digits in their names, senders with and without a real name, message ids with odd signs; the bodies of
zceighth.py (code page 437, quoted header lines of both formats, lone CR or LF, CR LF and Ctrl-Z endings, box
drawings, signatures, forwarded messages, uuencoded lines, long lines, binaries), never empty, since a length of 0
is no message; and behind the last message what DOS tools leave there: nothing, CR LF, a Ctrl-Z or both."""

import random

from .zceighth import AREAS, BOXES, USERS, Message, Sample, body, odd_mid, sentence, user, users

KINDS = ("sound",)
TRAILERS = (b"", b"", b"\r\n", b"\x1a", b"\r\n\x1a")


def _date(rng):
    return b"%02d%02d%02d%02d%02d" % (rng.randrange(88, 100), rng.randrange(1, 13), rng.randrange(1, 29),
                                      rng.randrange(24), rng.randrange(60))


def _quoted_call(rng):
    """A forwarded call-buffer message: its eight header lines quoted whole, then its text."""
    text = sentence(rng) + b"\r\n"
    lines = [rng.choice(AREAS + [user(rng)]), sentence(rng, 3), user(rng), _date(rng), b"",
             odd_mid(rng, rng.randrange(999)), b"T", b"%d" % len(text)]
    return b"Weitergeleitet:\r\n" + b"".join(line + b"\r\n" for line in lines) + text


def _text(rng):
    text, binary = body(rng, empty=False)
    if not binary and rng.random() < 0.12:
        text = _quoted_call(rng) + text
    elif not binary and rng.random() < 0.05:  # forwarded last: its length ends where the body ends
        text += _quoted_call(rng)
    if not binary and rng.random() < 0.06:
        text += rng.choice([b"T\r\n", b"B\r\n", b"9412241830\r\n", rng.choice(AREAS) + b"\r\n"])
    return (text or b"\r\n"), binary


def sample(seed, kind="sound"):
    if kind != "sound":
        raise ValueError(f"no buffers of kind {kind!r}")
    rng = random.Random(f"nceighth-{seed}")
    data, messages, wanted, serial = bytearray(), [], rng.randrange(10, 61), 0
    while len(messages) < wanted:
        text, binary = _text(rng)
        mid, serial = odd_mid(rng, serial), serial + 1
        roll = rng.random()
        if roll < 0.45:
            recipients = [rng.choice(AREAS)]
        elif roll < 0.75:
            recipients = [user(rng)]
        elif roll < 0.95 or wanted - len(messages) < 30:  # private mail to two users: a copy for each
            recipients = users(rng, 2)
        else:
            recipients = users(rng, 30)
        recipients = recipients[:wanted - len(messages)] or recipients[:1]
        subject = rng.choice([sentence(rng, 4), b"Re: " + sentence(rng, 3), b"", b"RUNDSCHREIBEN", b"T", b"B",
                             b"EMP: " + rng.choice(AREAS)])
        sender = rng.choice(USERS) + b"@" + rng.choice(BOXES) + b".ZER" + \
            rng.choice([b"", b"", b" (Hans Meier)", b" (Sysop)"])
        date, route = _date(rng), rng.choice([b"", rng.choice(BOXES), b"!".join(rng.sample(BOXES, 3)),
                                          b"!".join(rng.choice(BOXES) for _ in range(40))])
        for recipient in recipients:
            lines = [recipient, subject, sender, date, route, mid, b"B" if binary else b"T", b"%d" % len(text)]
            head = b"".join(line + b"\r\n" for line in lines)
            start = len(data)
            data += head + text
            at = start + len(head) - 2 - len(lines[7])
            messages.append(Message(start, start + len(head), len(data), (at, at + len(lines[7])), mid, [recipient]))
    trailer = rng.choice(TRAILERS)
    data = bytes(data + trailer)
    return Sample(data, data, trailer, messages, [], [set() for _ in messages])
