"""Sound ZConnect buffers whose bodies hold what a repair looks for, in the share that a German mailbox sees it:
mostly plain mail in code page 437 (replies with quotes, signatures, box drawings, CR LF and Ctrl-Z endings), and in
most buffers one to three of these shapes on a few messages: a message of the format forwarded whole inside a body,
a piece of a buffer as a binary body or pasted into a text, a text ending in a whole header without its body, a bug
report quoting a damaged buffer's lines, a body ending without a line end in what a length read a few bytes off
would also leave in front of the next header (a capital, a short word, digits, a sign, address bytes, a lone CR or
LF, a header name with or without its colon; for a binary CR, LF, Ctrl-Z, a colon, a slash or capitals), headers
whose first line is a writer's own in small letters or mixed case, and recipients in every form the format allows.
Every length leads exactly to the next header, so the buffer is sound by the format. The text pieces are shared
with the call-buffer generator of this set."""

import random
from dataclasses import dataclass, field

KINDS = ("sound",)

FIRST = ("Hans", "Erika", "J\u00fcrgen", "Uwe", "Sabine", "Klaus", "G\u00fcnter", "Birgit", "Rainer", "Petra",
         "Wolfgang", "Monika", "Dieter", "Ute", "J\u00f6rg", "Heike", "Bernd", "Karin")
LAST = ("Meier", "Schulze", "M\u00fcller", "Wei\u00df", "K\u00f6hler", "Bauer", "Schr\u00f6der", "Hoffmann",
        "Kr\u00fcger", "Lange", "Vogt", "Becker")
BOXES = ("dorfbox", "kiste", "bionic", "kometh", "sauerland", "hafenbox", "nordlicht", "elbe", "rheinmain",
         "alpha", "teddy", "mausi")
DOMAINS = ("zer", "zer", "zer", "de", "sub.org", "ruhr.de", "in-berlin.de")
AREAS = ("/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/ALLGEMEIN", "/Z-NETZ/RECHNER/IBM/DOS", "/Z-NETZ/BRETTER/NEU",
         "/T-NETZ/SOFTWARE/PD", "/CL/KOMMUNIKATION/BBS", "/Z-NETZ/MAILBOX/SOFTWARE", "/Z-NETZ/FORUM/POLITIK",
         "/Z-NETZ/ALT/2000", "/Z-NETZ/RECHNER/AMIGA/68K", "/SUB/VERKAUFE", "/Z-NETZ/\u00dcBERSICHT")
SENTENCES = (
    "ich habe gestern die neue Version aufgespielt und seitdem l\u00e4uft der Netcall wieder stabil",
    "bei mir h\u00e4ngt das Modem nach dem dritten Anruf, wei\u00df jemand Rat",
    "die Box ist am Wochenende wegen Umzug nicht erreichbar",
    "wer hat noch eine Festplatte mit 40 MB \u00fcbrig, ich zahle auch etwas daf\u00fcr",
    "das Problem liegt wohl an der Schnittstelle, probier mal einen 16550 statt des alten Bausteins",
    "vielen Dank f\u00fcr die schnelle Antwort, jetzt klappt es",
    "ich w\u00fcrde vorschlagen, dass wir das beim n\u00e4chsten Stammtisch besprechen",
    "die Geb\u00fchren f\u00fcr das n\u00e4chste Quartal sind auf dem Konto, bitte kurz best\u00e4tigen",
    "seit Montag kommen die Puffer nur noch halb an, vermutlich ein Fehler beim Packen",
    "gr\u00fc\u00df mir die anderen Sysops, wir sehen uns auf der Messe",
    "das Brett ist f\u00fcr Verkaufsangebote gedacht, bitte keine Diskussionen hier",
    "ich habe die Datei ins Archiv gestellt, sie liegt unter /DOS/UTIL",
    "nach dem Update auf 2.0 fehlen bei mir die Umlaute in den Betreffzeilen",
    "kannst du mir die Telefonnummer der Box in M\u00fcnster schicken",
    "die Nachricht kam bei mir doppelt an, einmal \u00fcber Kiste und einmal direkt",
    "Achtung: ab 1. M\u00e4rz gilt die neue Nummer, die alte wird abgeschaltet")
GREETINGS = ("Hallo {name},", "Hallo zusammen,", "Moin {name}!", "Servus {name},", "Liebe Leute,",
             "Hi {name}!", "Sehr geehrter Herr {last},")
CLOSINGS = ("Gru\u00df", "Gr\u00fc\u00dfe", "Tsch\u00fc\u00df", "Ciao", "MfG", "Viele Gr\u00fc\u00dfe",
            "Bis dann")
TAGLINES = ("## Dorfbox-Mailer 1.2 ##", "*** Ein Netz, viele Boxen ***",
            "Wer Rechtschreibfehler findet, darf sie behalten.", "--- Gesendet mit dem Punktprogramm 3.1")


def cp(text):
    return text.encode("cp437")


@dataclass
class Item:
    start: int
    body: int
    end: int
    length: tuple  # where the digits of the length line stand
    mid: bytes
    recipients: list
    shapes: frozenset = frozenset()  # what the generator put into the message


@dataclass
class Made:
    data: bytes
    messages: list
    trailer: bytes = b""
    damages: list = field(default_factory=list)
    touched: list = field(default_factory=list)

    @property
    def sound(self):
        return self.data

    def message(self, index):
        item = self.messages[index]
        return self.data[item.start:item.end]


class Text:
    """Mail texts of a German mailbox, as code page 437 bytes with CR LF line ends."""

    def __init__(self, rng):
        self.rng = rng

    def name(self):
        return f"{self.rng.choice(FIRST)} {self.rng.choice(LAST)}"

    def user(self):
        first, last = self.rng.choice(FIRST), self.rng.choice(LAST)
        plain = cp(first).translate(bytes.maketrans(b"\x81\x84\x94\xe1", b"uaos")).decode("cp437")
        return self.rng.choice((plain, f"{plain}.{cp(last)[:4].decode('cp437')}", plain[:1] + "meier", "sysop"))

    def box(self):
        return f"{self.rng.choice(BOXES)}.{self.rng.choice(DOMAINS)}"

    def address(self):
        return f"{self.user()}@{self.box()}"

    def sentence(self):
        text = self.rng.choice(SENTENCES)
        return text[0].upper() + text[1:] + self.rng.choice((".", ".", "!", "?", " :-)"))

    def paragraph(self, width=72):
        words = " ".join(self.sentence() for _ in range(self.rng.randint(1, 4))).split(" ")
        lines, line = [], ""
        for word in words:
            if line and len(line) + 1 + len(word) > width:
                lines.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
        return lines + [line]

    def quote(self, who):
        mark = self.rng.choice(("> ", "> ", who[:1] + who.split()[-1][:1] + "> ", " > "))
        return [mark + line for line in self.paragraph(66)]

    def box_drawing(self):
        width = self.rng.randint(20, 40)
        if self.rng.random() < 0.5:
            return ["\u2554" + "\u2550" * width + "\u2557", "\u2551" + " Termine im M\u00e4rz".ljust(width) + "\u2551",
                    "\u255a" + "\u2550" * width + "\u255d"]
        return ["\u250c" + "\u2500" * width + "\u2510", "\u2502" + " Preisliste".ljust(width) + "\u2502",
                "\u2514" + "\u2500" * width + "\u2518"]

    def signature(self, who):
        lines = ["", f"{self.rng.choice(CLOSINGS)}, {who.split()[0]}"]
        if self.rng.random() < 0.6:
            lines += ["", "-- ", who, self.rng.choice(TAGLINES)]
        return lines

    def lines(self):
        """The lines of a plain letter, a reply with quotes now and then."""
        to, who = self.name(), self.name()
        lines = [self.rng.choice(GREETINGS).format(name=to.split()[0], last=to.split()[1]), ""]
        if self.rng.random() < 0.45:
            lines += [f"{to} schrieb am {self.rng.randint(1, 28)}.{self.rng.randint(1, 12)}.:", ""]
            lines += self.quote(to) + [""]
        for _ in range(self.rng.randint(1, 3)):
            lines += self.paragraph() + [""]
        if self.rng.random() < 0.12:
            lines += self.box_drawing() + [""]
        return lines[:-1] + self.signature(who)

    def letter(self):
        """A plain letter with one of the endings that DOS writers leave."""
        text = cp("\r\n".join(self.lines()))
        return text + self.rng.choice((b"\r\n", b"\r\n", b"\r\n", b"\r\n\x1a", b"", b"\r\n\r\n", b"\x1a"))

    def letter_open(self):
        """A letter that ends in a line end, for a text that is continued."""
        return cp("\r\n".join(self.lines())) + b"\r\n"

    def binary(self, size=None):
        size = size or self.rng.choice((self.rng.randint(30, 400), self.rng.randint(400, 6000)))
        magic = self.rng.choice((b"PK\x03\x04\x14\x00", b"MZ\x90\x00\x03\x00", b"GIF89a", b"\x1f\x8b\x08\x00",
                                 b"Rar!\x1a\x07\x00", b"\x60\xea"))
        return magic + bytes(self.rng.randrange(256) for _ in range(size))


# What a body may end in without a line end: a length read a few bytes off would leave the same in front of the
# next header.
SHORT_ENDS = (b"X", b"K", b"MFG", b"CU", b"OK", b"PS", b"4711", b"1994", b"0", b"+", b"-", b"!", b"#", b"/", b"*",
              b"HANS@DORFBOX.ZER", b"dorfbox.zer", b"@KISTE.ZER", b"SYSOP@BIONIC", b"uwe@")
NAME_ENDS = (b"Gruss, EMP:", b"X-", b"EMP", b"EMP:", b"ABS:", b"LEN:", b"Gru\xe1, MID", b"Organisation:", b"Fon:",
             b"see:", b"BET", b"ROT:")
BINARY_ENDS = (b"\r", b"\n", b"\x1a", b":", b"/", b"ABC", b"Z", b"\r\n", b"EMP", b"\x1a\x1a")
OWN_LINES = ("Organisation: Dorfbox e.V.", "ORG: eine kleine box", "Mailer: Dorfpost 1.2", "X-Q.V: 1",
             "x-mailer: selbstgestrickt 0.9", "X-Gate: kiste.zer", "organisation: privat", "Reply-To: uwe@kiste.zer",
             "x_gate_2: Netzkopplung", "X-Charset: IBM437", "Mime-Version: 1.0", "X-Zeit: 12:30")


class Writer:
    """ZConnect messages and the pieces of them that bodies hold."""

    TOOL = "bfx"

    def __init__(self, rng):
        self.rng = rng
        self.text = Text(rng)
        self.count = 0

    def mid(self):
        self.count += 1
        number = self.rng.randrange(16**6)
        return cp(self.rng.choice((f"{number:06X}{self.count}@{self.text.box()}",
                                   f"{self.count}.{number}@{self.text.box()}",
                                   f"<{number:x}.{self.count}@{self.text.box()}>",
                                   f"T{self.count}X{number % 999}@{self.text.box().upper()}")))

    def date(self):
        rng = self.rng
        return cp(f"{rng.randint(1990, 1999)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}"
                  f"{rng.randint(0, 59):02}{rng.randint(0, 59):02}{rng.choice('SW')}{rng.choice('+-')}"
                  f"{rng.choice((0, 1, 1, 2, 5))}")

    def recipients(self, varied):
        """EMP values: one area or user mostly; with `varied`, any form that the format allows."""
        text, rng = self.text, self.rng
        forms = [lambda: rng.choice(AREAS), text.address, lambda: text.address().upper()]
        if varied:
            forms += [lambda: rng.choice(AREAS).lower(), lambda: rng.choice(AREAS)[1:].replace("/", "."),
                      lambda: f"{text.user()}%{text.box()}@{text.box()}", lambda: f"{text.box()}!{text.user()}",
                      lambda: rng.choice(AREAS) + "/" + str(rng.randint(1, 99)), lambda: "/" + text.user().upper()]
        number = 1 if not varied or rng.random() < 0.4 else rng.choice((2, 2, 3, 5, 12, 30))
        return [cp(rng.choice(forms)()) for _ in range(number)]

    def header(self, body, *, varied=False, own=None):
        """The header lines of a message with `body`, in a writer's order, and its id and recipients."""
        rng, text = self.rng, self.text
        emp = self.recipients(varied)
        private = any(b"@" in value for value in emp)
        area = any(b"@" not in value for value in emp)
        sender = text.address()
        mid = self.mid()
        lines = [b"ABS: " + cp(rng.choice((sender, f"{sender} ({text.name()})", sender.upper())))]
        lines += [b"EMP: " + value for value in emp]
        subject = rng.choice(("Re: ", "", "", "AW: ")) + rng.choice(
            ("Modem h\u00e4ngt", "Netcall", "Verkaufe 386er", "Stammtisch", "Frage zu Puffern", "Umzug der Box",
             "Geb\u00fchren", "Test", "Update 2.0", "Fehlerbericht"))
        lines += [b"BET: " + cp(subject), b"EDA: " + self.date(), b"MID: " + mid,
                  b"ROT: " + cp(rng.choice(("", text.box(), f"{text.box()}!{text.box()}")))]
        extra = []
        if rng.random() < 0.4:
            extra += [b"BEZ: " + self.mid() for _ in range(rng.randint(1, 2))]
        if rng.random() < 0.2:
            extra.append(b"ORG: " + cp(rng.choice(("Dorfbox e.V.", "privat", "Computerclub S\u00fcd"))))
        if rng.random() < 0.1:
            extra.append(b"TELEFON: V+49-" + cp(str(rng.randint(20, 9999))) + b"-" + cp(str(rng.randint(1000, 99999))))
        if rng.random() < 0.15:
            extra.append(b"X-Mailer: " + cp(rng.choice(TAGLINES[:1]) + " DOS"))
        if private and not area and rng.random() < 0.1:
            extra.append(rng.choice((b"EB: ", b"PRIO: 1")))
        if area and not private and rng.random() < 0.1:
            extra.append(b"DISKUSSION-IN: " + cp(rng.choice(AREAS)))
        if rng.random() < 0.1:
            extra.append(b"O-EDA: " + self.date())
        lines += extra
        lines.append(b"LEN: " + str(len(body)).encode())
        if rng.random() < 0.3:
            rng.shuffle(lines)
        if own is not None:
            lines.insert(0, own)
        return lines, mid, emp

    def head(self, body, varied=False):
        """A whole header, through its empty line, for `body`."""
        lines, mid, emp = self.header(body, varied=varied)
        return b"\r\n".join(lines) + b"\r\n\r\n", mid, emp

    def message(self, body, varied=False):
        head, mid, emp = self.head(body, varied)
        return head + body, mid, emp

    def buffer_piece(self):
        """A few whole messages of a buffer, cut at arbitrary bytes."""
        whole = b"".join(self.message(self.text.letter())[0] for _ in range(self.rng.randint(2, 3)))
        start = self.rng.randrange(len(whole) // 2)
        return whole[start:self.rng.randint(start + 40, len(whole))]

    def damaged_lines(self):
        """A damaged buffer's lines, as a bug report quotes them."""
        rng = self.rng
        lines, _, _ = self.header(b"x" * rng.randint(50, 900))
        lines = list(lines)
        at = rng.randrange(len(lines))
        lines[at] = lines[at][:rng.randint(2, max(2, len(lines[at]) - 1))]  # a line cut short
        if rng.random() < 0.5:
            lines.insert(rng.randrange(len(lines)), b"LEN: " + str(rng.randint(1, 9999)).encode() + b"7")
        if rng.random() < 0.5:
            lines.append(cp(rng.choice(SENTENCES)[:rng.randint(5, 40)]))  # a body run into the header
        return lines


SHAPES = ("forward", "piece", "pasted", "header_end", "bug_report", "short_end", "lone_end", "binary_end",
          "name_end", "own_first", "recipients")


def shaped_body(writer, shape):
    """A body of one of the shapes that concern the body, by `writer` of either format; (body, whether it is
    binary)."""
    rng, text = writer.rng, writer.text
    if shape == "forward":
        inner, _, _ = writer.message(text.letter(), varied=rng.random() < 0.3)
        intro = cp(rng.choice(("Hier die Nachricht, um die es geht:", "---- Weitergeleitete Nachricht ----",
                               "Das kam heute bei mir an:"))) + b"\r\n\r\n"
        outro = rng.choice((b"", b"", b"\r\n" + cp("Was meinst du dazu?") + b"\r\n", b"\r\n---- Ende ----\r\n"))
        return text.letter_open() * (rng.random() < 0.5) + intro + inner + outro, False
    if shape == "piece":
        return text.binary(rng.randint(20, 300)) + writer.buffer_piece() + text.binary(rng.randint(0, 200)) * \
            (rng.random() < 0.5), True
    if shape == "pasted":
        return text.letter_open() + cp("So sieht der Puffer an der Stelle aus:") + b"\r\n" + writer.buffer_piece() + \
            rng.choice((b"", b"\r\n", b"\r\n\r\n" + cp("Gru\u00df, Uwe") + b"\r\n")), False
    if shape == "header_end":
        return text.letter_open() + writer.head(b"y" * rng.randint(1, 3000), rng.random() < 0.3)[0], False
    if shape == "bug_report":
        indent = rng.choice((b"", b"", b"    ", b"> ", b"| "))
        quoted = b"".join(indent + line + b"\r\n" for line in writer.damaged_lines())
        return cp(f"Hallo Sysop,\r\n\r\n{writer.TOOL} meldet bei diesem Puffer einen Fehler, hier die Zeilen:\r\n\r\n") + \
            quoted + rng.choice((b"", b"\r\n" + cp("Was ist da kaputt?") + b"\r\n")), False
    if shape == "short_end":
        return text.letter_open() + rng.choice(SHORT_ENDS), False
    if shape == "lone_end":
        return text.letter_open()[:-2] + rng.choice((b"\r", b"\n")), False
    if shape == "binary_end":
        return text.binary() + rng.choice(BINARY_ENDS), True
    if shape == "name_end":
        return text.letter_open()[:-2] + rng.choice((b"\r\n", b" ", b"\r\n\r\n")) + rng.choice(NAME_ENDS), False
    raise ValueError(shape)


def plan(rng, count, shapes=SHAPES):
    """Which message gets which shape: one to three shapes in most buffers, each on one to three messages."""
    chosen = [] if rng.random() < 0.12 else rng.sample(shapes, rng.choice((1, 1, 2, 2, 3)))
    where = {}
    for shape in chosen:
        for index in rng.sample(range(count), min(count, rng.randint(1, 3))):
            where.setdefault(index, set()).add(shape)
    return where


def sample(seed, kind="sound"):
    if kind not in KINDS:
        raise ValueError(kind)
    rng = random.Random(f"zctenth-{seed}")
    writer = Writer(rng)
    count = rng.randint(10, 60)
    shapes = plan(rng, count)
    data, messages = b"", []
    for index in range(count):
        mine = shapes.get(index, set())
        body_shapes = sorted(mine - {"own_first", "recipients"})
        if body_shapes:
            body, _ = shaped_body(writer, rng.choice(body_shapes))
        elif rng.random() < 0.06:
            body = writer.text.binary()
        elif rng.random() < 0.02:
            body = b""
        else:
            body = writer.text.letter()
        own = cp(rng.choice(OWN_LINES)) if "own_first" in mine else None
        lines, mid, emp = writer.header(body, varied="recipients" in mine, own=own)
        head = b"\r\n".join(lines) + b"\r\n\r\n"
        length = str(len(body)).encode()
        digits = len(data) + sum(len(line) + 2 for line in lines[:lines.index(b"LEN: " + length)]) + 5
        start = len(data)
        data += head + body
        messages.append(Item(start, start + len(head), len(data), (digits, digits + len(length)), mid, emp,
                             frozenset(mine)))
    return Made(data, messages, touched=[set() for _ in messages])
