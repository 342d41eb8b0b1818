"""What both kinds of generated mail buffers share: the text of bodies as boards hold them, and damage.

A generator builds a sound buffer as a list of `Message` records (where each message, its header, its
length line and its body lie), then `damage` spoils it and tells which messages each change touched.
"""

import random
from dataclasses import dataclass, field

CRLF = b"\r\n"
CTRL_Z = b"\x1a"

WORDS = ("der die das und ist nicht ein eine mit auf für von bei mir dir heute morgen gestern Box Netz Brett "
         "Nachricht Antwort Frage Modem Puffer Netcall Sysop Rechner Programm Version Fehler Datei Diskette "
         "Platte Drucker Treiber läuft geht ging wieder schon noch aber doch also wenn weil dass oder über "
         "grüße schön Größe Änderung Übertragung Köln München Düsseldorf Straße the and this that with from "
         "mail board point update patch baud zmodem hayes init string fossil config batch").split()
NAMES = ("Hans Meier", "Anna Schulz", "Peter Krause", "Jürgen Müller", "Uschi Köhler", "Bernd Weiß", "Karin Lange",
         "Tom Becker", "Ute Fuchs", "Heinz Otto")
BOXES = ("DORFBOX.ZER", "BIONIC.ZER", "LINK-K.ZER", "KOMKOM.ZER", "FLOBOX.ZER", "CL-HH.ZER", "MAUS-M.ZER")
AREAS = ("/Z-NETZ/ALT/TEST", "/Z-NETZ/RECHNER/IBM/SOFTWARE", "/T-NETZ/PROGRAMMIEREN/C", "/CL/KOMM/ALLGEMEIN",
         "/Z-NETZ/FORUM/POLITIK", "/BIONIC/MARKT/BIETE", "/ZER/SUPPORT/ZCONNECT", "/Z-NETZ/ALT/FLAME")
# Lines of a body that begin with a name and a colon, as people type them.
COLON_LINES = ("Fon: 030-123456", "Tel.: 0221 / 44 55 66", "PS: nicht vergessen!", "Hinweis: bitte lesen",
               "Datei: UPDATE.ZIP", "Preis: 20 DM", "Ort: Köln", "Antwort: ja", "Mailbox: 0221-9876543",
               "Betreff: das alte Thema", "Termin: 12.03. um 20 Uhr", "Fax: 040-998877")
# Endings without a line end that leave a name and a colon last.
COLON_ENDS = ("see:", "EMP:", "Gruß:", "Siehe auch:", "ABS:", "MID:")
BOX_TOP, BOX_SIDE, BOX_BOTTOM = b"\xda%s\xbf", b"\xb3%s\xb3", b"\xc0%s\xd9"
DOUBLE_TOP, DOUBLE_BOTTOM = b"\xc9%s\xbb", b"\xc8%s\xbc"


def text(words):
    return words.encode("cp437")


def sentence(rng, width):
    line = []
    while sum(len(word) + 1 for word in line) < width:
        line.append(rng.choice(WORDS))
    if rng.random() < 0.2:
        line.append(str(rng.randrange(1, 100000)))
    return text(" ".join(line))


def paragraph(rng, end=CRLF):
    return b"".join(sentence(rng, rng.randrange(20, 72)) + end for _ in range(rng.randrange(1, 7)))


def box_drawing(rng):
    width = rng.randrange(10, 60)
    double = rng.random() < 0.3
    top, bottom = (DOUBLE_TOP, DOUBLE_BOTTOM) if double else (BOX_TOP, BOX_BOTTOM)
    bar = (b"\xcd" if double else b"\xc4") * width
    inner = [BOX_SIDE % sentence(rng, width)[:width].ljust(width) for _ in range(rng.randrange(1, 4))]
    return [top % bar] + inner + [bottom % bar]


def body_text(rng, quoted_headers, size="normal"):
    """A text body and the shapes it holds. `quoted_headers(rng)` gives one or two header lines of the format.

    Shapes: quoted (a header line or two, at any place, also last), colon (a line with a known or any name and
    a colon), lone (lone CR or LF line ends), box (box drawings), and the ending: crlf, ctrlz, bare (no line
    end), colon-end (a name and a colon without line end), box-end, quoted-end, lone-end."""
    shapes = set()
    if size == "short":
        return rng.choice([b"ok", b"Danke!\r\n", b"+1", text(rng.choice(WORDS)), b"\r\n"]), {"short"}
    parts = []
    target = rng.randrange(20000, 64000) if size == "long" else rng.randrange(40, 2500)
    if size == "long":
        shapes.add("long")
    length = 0
    while length < target:
        pick = rng.random()
        if pick < 0.45:
            piece = [paragraph(rng)]
        elif pick < 0.6:
            mark = rng.choice([b"> ", b">> ", b"HM> ", b" > "])
            piece = [mark + sentence(rng, 50) + CRLF for _ in range(rng.randrange(1, 5))]
        elif pick < 0.7:
            piece = [line + CRLF for line in quoted_headers(rng)]
            shapes.add("quoted")
        elif pick < 0.78:
            piece = [text(rng.choice(COLON_LINES)) + CRLF]
            shapes.add("colon")
        elif pick < 0.84:
            piece = [paragraph(rng, rng.choice([b"\n", b"\r"]))]
            shapes.add("lone")
        elif pick < 0.9:
            piece = [line + CRLF for line in box_drawing(rng)]
            shapes.add("box")
        elif pick < 0.95:
            piece = [b"\t" + sentence(rng, 30) + b"\t" + text(str(rng.randrange(100))) + CRLF]
        else:
            piece = [CRLF]
        parts += piece
        length += sum(map(len, piece))
    ending = rng.choices(["crlf", "ctrlz", "bare", "colon-end", "box-end", "quoted-end", "lone-end"],
                         [40, 12, 10, 8, 10, 12, 8])[0]
    shapes.add(ending)
    if ending == "ctrlz":
        parts.append(CTRL_Z)
    elif ending == "bare":
        parts.append(sentence(rng, 30))
    elif ending == "colon-end":
        parts.append(text(rng.choice(COLON_ENDS)))
    elif ending == "box-end":
        parts += [line + CRLF for line in box_drawing(rng)]
    elif ending == "quoted-end":
        parts += [line + CRLF for line in quoted_headers(rng)]
    elif ending == "lone-end":
        parts.append(sentence(rng, 30) + rng.choice([b"\n", b"\r"]))
    return b"".join(parts), shapes


def body_binary(rng):
    return bytes(rng.randrange(256) for _ in range(rng.choice([rng.randrange(1, 300), rng.randrange(300, 20000)])))


@dataclass
class Message:
    """One message of a sound buffer: its place, its length line (value only), its id and recipients."""
    start: int
    body: int  # where the body begins
    end: int
    length: tuple  # the digits of the length value: (begin, end)
    mid: bytes
    recipients: list
    shapes: set = field(default_factory=set)


@dataclass
class Sample:
    """A buffer as generated: `sound` with its `messages`, and `data` as damaged (equal to sound when not).
    `touched[i]` holds "header", "length" and/or "body" for each part of message i that damage changed."""
    sound: bytes
    messages: list
    data: bytes
    touched: list
    damages: list = field(default_factory=list)
    trailer: bytes = b""

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


def buffer(rng, message, count=None):
    """A sound buffer of `count` messages (two to thirty when not given): a Sample whose data is its sound
    bytes. `message(rng, number, offset)` gives the bytes of one message and its record."""
    count = count or rng.choice([rng.randrange(2, 8), rng.randrange(8, 30)])
    parts, messages, offset = [], [], 0
    for number in range(count):
        data, record = message(rng, number, offset)
        parts.append(data)
        messages.append(record)
        offset += len(data)
    sound = b"".join(parts)
    return Sample(sound, messages, sound, [set() for _ in messages])


BASE_KINDS = ("overwrite", "insert", "delete", "cr", "lf")


def _size(rng):
    return rng.choices([1, rng.randrange(2, 9), rng.randrange(9, 65), rng.randrange(65, 600)], [40, 40, 15, 5])[0]


def _place(rng, messages, sound, part):
    """A position in a random message's part ("header": its header without the length value, "length": in the
    length value, "body")."""
    for _ in range(100):
        item = rng.choice(messages)
        if part == "body" and item.end > item.body:
            return rng.randrange(item.body, item.end)
        if part == "length":
            return rng.randrange(*item.length)
        if part == "header":
            where = rng.randrange(item.start, item.body)
            if not item.length[0] <= where < item.length[1]:
                return where
    return rng.randrange(len(sound))


def _draw(rng, kind, messages, sound, digits):
    """One damage: (position, bytes removed, bytes put in)."""
    if kind in ("digit+", "digit-"):
        item = rng.choice(messages)
        where = rng.randrange(item.length[0], item.length[1] + (kind == "digit+"))
        return (where, 0, text(rng.choice("0123456789"))) if kind == "digit+" else (where, 1, b"")
    if kind == "lf":
        part = rng.choices(["header", "body"], [40, 60])[0]
        feeds = [i for i in range(len(sound)) if sound[i] == 10 and _part_of(messages, i) == part] or \
            [i for i in range(len(sound)) if sound[i] == 10]
        return rng.choice(feeds), 1, b""
    part = rng.choices(["body", "header", "length"], [60, 25, 15])[0]
    where = _place(rng, messages, sound, part)
    if kind == "cr":
        return where, 0, b"\r"
    size = _size(rng) if part != "length" else rng.randrange(1, 3)
    if part == "length":
        new = bytes(rng.choice(digits) if rng.random() < 0.7 else rng.randrange(32, 127) for _ in range(size))
    elif rng.random() < 0.5:
        new = bytes(rng.randrange(256) for _ in range(size))
    elif rng.random() < 0.6:
        new = bytes(rng.randrange(32, 127) for _ in range(size))
    else:  # a stretch of the same message sent twice
        begin = next(item.start for item in messages if item.start <= where < item.end)
        new = sound[max(begin, where - size):where] or b"\0" * size
    if kind == "insert":
        return where, 0, new
    size = min(size, len(sound) - where)
    if kind == "delete":
        return where, size, b""
    new = bytes((byte + 1 + rng.randrange(255)) % 256 if byte == old else byte
                for byte, old in zip(new[:size].ljust(size, b"\0"), sound[where:where + size]))
    return where, size, new


def _part_of(messages, offset):
    for item in messages:
        if item.start <= offset < item.end:
            if item.length[0] <= offset < item.length[1]:
                return "length"
            return "body" if offset >= item.body else "header"
    return None


def damage(sample, kind, rng, digits=b"0123456789", kinds=BASE_KINDS):
    """Spoils `sample` by one damage of `kind`, or two or three of `kinds` for "mixed"; fills in what was touched.

    An insertion at the border of two messages touches the one in front (its stated end is left behind); one in
    front of the first message touches none."""
    messages, sound = sample.messages, sample.sound
    count = rng.choice([2, 2, 3]) if kind == "mixed" else 1
    damages = []
    while len(damages) < count:
        one = _draw(rng, rng.choice(kinds) if kind == "mixed" else kind, messages, sound, digits)
        if all(one[0] + one[1] + 1 < other[0] or other[0] + other[1] + 1 < one[0] for other in damages):
            damages.append(one)
    data = bytearray(sound)
    touched = [set() for _ in messages]
    for where, removed, new in sorted(damages, reverse=True):
        data[where:where + removed] = new
        offsets = range(where, where + removed) if removed else [where]
        for offset in offsets:
            for index, item in enumerate(messages):
                if removed == 0 and offset == item.start:
                    if index:
                        touched[index - 1].add("body" if messages[index - 1].end > messages[index - 1].body
                                               else "header")
                elif item.start <= offset < item.end or (removed == 0 and offset == item.end == len(sound)):
                    touched[index].add(_part_of(messages, offset) or "body")
    sample.data, sample.touched, sample.damages = bytes(data), touched, damages
    return sample


def random_generator(seed):
    """The generators' source of chance: the same seed gives the same buffer on every machine."""
    return random.Random(seed)
