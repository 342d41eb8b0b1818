"""Sound call buffers whose bodies hold what a repair looks for, in the share that a German mailbox sees it, with the
texts and body shapes of the ZConnect generator of this set (harness/zctenth.py): mostly plain mail, and in most
buffers one to three shapes on a few messages: a message of the format forwarded whole inside a body, a piece of a
buffer as a binary body or pasted into a text, a text ending in a whole header without its body, a bug report quoting
a damaged buffer's lines, a body ending without a line end in what a length read a few bytes off would also leave in
front of the next recipient, and header fronts that the format allows and a repair may doubt: recipients that begin
with digits, signs or the capital umlauts of code page 437, senders with a real name behind the address, message ids
of every form that the id check allows. Every length leads exactly to the next header; behind the last message DOS
tools may leave a CR LF, a Ctrl-Z or both."""

import random

from . import zctenth
from .zctenth import AREAS, Item, Made, cp, plan, shaped_body

KINDS = ("sound",)
SHAPES = ("forward", "piece", "pasted", "header_end", "bug_report", "short_end", "lone_end", "binary_end",
          "name_end", "recipients")
# Fronts of recipients that begin with digits, signs or capital umlauts, where the line's check allows them.
ODD_FRONTS = ("4711", "0815", "1STBOX", "2000", "!SYSOP", "_GAST", "#INFO", "-UWE", "$KASSE", "+49", "&CO", "'HANS",
              "\u00c4RGER", "\u00d6KO", "\u00dcBERALL", "\u00c4LTESTER", "\u00dcWE")


class Writer(zctenth.Writer):
    """Call-buffer messages and the pieces of them that bodies hold."""

    TOOL = "tolvarn"

    def box(self):
        return self.text.box().upper()

    def recipient(self, varied):
        rng, text = self.rng, self.text
        if not varied:
            return cp(rng.choice((rng.choice(AREAS), text.address().upper())))
        return cp(rng.choice((
            lambda: rng.choice(ODD_FRONTS) + "@" + self.box(),
            lambda: rng.choice(ODD_FRONTS) + "/" + rng.choice(AREAS)[1:],
            lambda: rng.choice(AREAS) + "/" + str(rng.randint(1, 99)),
            lambda: f"{self.box()}!{text.user().upper()}",
            lambda: f"{text.user().upper()}%{self.box()}@{self.box()}",
            lambda: rng.choice(AREAS).replace("/", "/\u00d6", 1) if rng.random() < 0.3 else rng.choice(AREAS),
        ))())

    def sender(self, varied):
        address = self.text.address()
        forms = [address.upper(), address.upper(), address]
        if varied or self.rng.random() < 0.2:
            forms += [f"{address.upper()} ({self.text.name()})", f"{address} ({self.text.name()})"]
        return cp(self.rng.choice(forms))

    def mid(self, varied):
        self.count += 1
        rng, number = self.rng, self.rng.randrange(16**6)
        forms = [f"{number:06X}{self.count}@{self.box()}", f"{self.count}{number % 9999}@{self.box()}"]
        if varied:
            forms += [f"{number:x}@{self.text.box()}", f"{self.count}@K", f"${number:X}@B.DE", f"@{self.box()}",
                      f"{self.text.user()}{self.count}@", f"<{self.count}@{self.box()}>", f"A B{self.count}@C"]
        mid = cp(rng.choice(forms))[:19]
        return mid if b"@" in mid else mid[:-1] + b"@"

    def date(self):
        rng = self.rng
        return cp(f"{rng.randint(90, 99)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}"
                  f"{rng.randint(0, 59):02}")

    def header(self, body, binary, varied=False):
        rng, recipient, mid = self.rng, self.recipient(varied), self.mid(varied)
        subject = rng.choice(("Re: ", "", "", "AW: ")) + rng.choice(
            ("Modem h\u00e4ngt", "Netcall", "Verkaufe 386er", "Stammtisch", "frage zu puffern", "Umzug der Box",
             "Geb\u00fchren", "Test", "Update 2.0", "Fehlerbericht", ""))
        route = rng.choice(("", self.box(), f"{self.box()}!{self.box()}", f"{self.box()}!{self.box()}!{self.box()}"))
        lines = [recipient, cp(subject), self.sender(varied), self.date(), cp(route), mid, b"TB"[binary:binary + 1],
                 str(len(body)).encode()]
        return lines, mid, recipient

    def head(self, body, varied=False, binary=False):
        lines, mid, recipient = self.header(body, binary, varied)
        return b"".join(line + b"\r\n" for line in lines), mid, recipient

    def damaged_lines(self):
        rng = self.rng
        lines, _, _ = self.header(b"x" * rng.randint(50, 900), False)
        at = rng.randrange(8)
        lines[at] = lines[at][:rng.randint(0, max(0, len(lines[at]) - 1))]
        if rng.random() < 0.4:
            lines[7] += b"7"  # a length one digit too long
        if rng.random() < 0.3:
            lines[0] = lines[0].lower()
        if rng.random() < 0.4:
            del lines[rng.randrange(8)]
        return lines + [cp(rng.choice(("Hallo Hans,", "> und dann", "Gru\u00df")))] * (rng.random() < 0.5)


def sample(seed, kind="sound"):
    if kind not in KINDS:
        raise ValueError(kind)
    rng = random.Random(f"nctenth-{seed}")
    writer = Writer(rng)
    count = rng.randint(10, 60)
    shapes = plan(rng, count, SHAPES)
    data, messages = b"", []
    for index in range(count):
        mine = shapes.get(index, set())
        body_shapes = sorted(mine - {"recipients"})
        if body_shapes:
            body, binary = shaped_body(writer, rng.choice(body_shapes))
        elif rng.random() < 0.06:
            body, binary = writer.text.binary(), True
        else:
            body, binary = writer.text.letter(), False
        head, mid, recipient = writer.head(body, "recipients" in mine, binary)
        start, length = len(data), len(str(len(body)))
        digits = start + len(head) - 2 - length
        data += head + body
        messages.append(Item(start, start + len(head), len(data), (digits, digits + length), mid, [recipient],
                             frozenset(mine)))
    trailer = rng.choice((b"", b"", b"\r\n", b"\x1a", b"\r\n\x1a"))
    return Made(data + trailer, messages, trailer=trailer, touched=[set() for _ in messages])
