"""ZConnect buffers of a mailbox's everyday mail, sound or damaged as a line, a disk or a careless program damages
them; written apart from the other sets and from the repairs, from the format alone. The texts and the damage live
here; harness/nctwelfth.py builds call buffers from them."""

import random
from bisect import bisect_right
from dataclasses import dataclass, field

KINDS = ("overwrite", "insert", "delete", "cr", "lf")

FIRST = ("Hans", "Peter", "Susanne", "Klaus", "Monika", "Jürgen", "Gabi", "Uwe", "Birgit", "Thomas", "Jörg", "Anja",
         "Ralf", "Sabine", "Dieter", "Heike", "Björn", "Kerstin", "Matthias", "Ute")
LAST = ("Meier", "Schulz", "Müller", "Köhler", "Wagner", "Becker", "Hoffmann", "Schröder", "Krüger", "Weiß",
        "Lehmann", "Fuchs", "Brandt", "Vogt", "Jäger", "Strauß")
BOXES = ("NORDLICHT.ZER", "KOMBOX.ZER", "SPINNE.ZER", "ELBUFER.ZER", "BIONIC.ZER", "HEXENKUECHE.ZER", "LINK-HH.ZER",
         "MUSENTEMPEL.ZER", "ALPHA.GUN.DE", "OWL.ZER")
AREAS = ("/Z-NETZ/ALLGEMEIN", "/Z-NETZ/COMPUTER/IBM/DOS", "/Z-NETZ/COMPUTER/IBM/HARDWARE", "/Z-NETZ/TELECOM/MODEM",
         "/Z-NETZ/FREIZEIT/REISEN", "/Z-NETZ/MARKT/BIETE", "/Z-NETZ/MARKT/SUCHE", "/Z-NETZ/WISSENSCHAFT/PHYSIK",
         "/T-NETZ/PROGRAMMIEREN/C", "/T-NETZ/PROGRAMMIEREN/PASCAL", "/KOMBOX/LOKAL/PLAUDEREI", "/NORDLICHT/SYSOP",
         "/Z-NETZ/SOZIALES/UMWELT", "/Z-NETZ/MUSIK/JAZZ")
SUBJECTS = ("Modem mit 14400 an der seriellen Karte", "Suche Treiber für Soundkarte",
            "Re: Festplatte macht Geräusche",
            "Verkaufe 386er mit 4 MB", "Re: Urlaub in Dänemark", "Frage zu Turbo Pascal Units", "Netcall klappt nicht",
            "Re: Re: Grüße aus Köln", "Treffen am Samstag?", "Speicherprobleme unter Windows 3.1",
            "Re: Zeiger in C", "Biete Diskettenlaufwerk 5,25\"", "Umweltschutz im Büro", "Jazzkonzert in Hamburg",
            "Wer kennt sich mit Druckern aus?", "Re: Gebühren der Telekom", "Neue Version der Pointsoftware",
            "Maustreiber spinnt", "Re: Übertragungsfehler beim Download", "Frohe Ostern!", "Mailbox-Treffen Süd")
SENTENCES = (
    "Ich habe das gestern Abend noch einmal ausprobiert, aber es klappt immer noch nicht.",
    "Vielleicht liegt es an der Interrupt-Einstellung der zweiten seriellen Schnittstelle.",
    "Bei mir läuft das Modem mit 19200 Baud ohne Probleme, allerdings nur mit dem neuen Treiber.",
    "Hat jemand eine Idee, woran das liegen könnte?",
    "Die Festplatte ist eine 120er von Quantum und macht seit letzter Woche komische Geräusche.",
    "Ich würde dir raten, zuerst ein Backup zu machen, bevor du weiter experimentierst.",
    "Das Wetter war übrigens herrlich, wir waren jeden Tag am Strand.",
    "Im Handbuch steht darüber leider überhaupt nichts, jedenfalls nicht in der deutschen Fassung.",
    "Für Pointbetreiber gelten die gleichen Regeln wie für alle anderen Teilnehmer.",
    "Die Gebühren sind seit Januar schon wieder gestiegen, das ärgert mich wirklich.",
    "Der Preis ist Verhandlungssache, Abholung in Hamburg-Altona wäre mir am liebsten.",
    "Mit dem Zeiger auf den Zeiger geht es, du mußt ihn nur vorher initialisieren.",
    "Wir treffen uns wie immer um 19 Uhr in der Kneipe am Marktplatz.",
    "Könnte mir jemand die aktuelle Nodeliste schicken? Meine ist schon drei Monate alt.",
    "Unter DOS 6.0 hat alles funktioniert, erst seit dem Update gibt es Ärger.",
    "Ich bin mir nicht sicher, ob das so stimmt, aber probier es ruhig aus.",
    "Danke für die schnelle Antwort, das hat mir sehr geholfen!",
    "Das Programm stürzt immer genau dann ab, wenn der Netcall beginnt.",
    "Schöne Grüße auch an die anderen aus der Runde vom letzten Samstag.",
    "Die Müllabfuhr kommt bei uns nur noch alle zwei Wochen, das ist im Sommer schon grenzwertig.",
    "Wer spielt eigentlich am Freitag im Jazzkeller? Ich habe das Plakat nicht mehr gefunden.",
    "Mein Drucker druckt nur noch Hieroglyphen, seit ich den neuen Treiber installiert habe.",
    "Übrigens: die Box ist am Wochenende wegen Umbau nicht erreichbar.",
    "Ich schicke dir die Datei als Binärnachricht, dann mußt du sie nicht erst auspacken.",
    "Die Lösung ist ganz einfach: in der CONFIG.SYS die Zeile mit EMM386 auskommentieren.",
)
GREETINGS = ("Hallo {to},", "Moin {to}!", "Hallo zusammen!", "Hi {to},", "Lieber {to},", "Guten Tag,", "Moin moin,")
CLOSINGS = ("Gruß, {me}", "Tschüß\r\n{me}", "Viele Grüße\r\n  {me}", "Bis dann, {me}", "Ciao {me}", "MfG {me}",
            "Schönen Gruß aus {town}\r\n{me}")
TOWNS = ("Hamburg", "Köln", "Bielefeld", "München", "Lübeck", "Göttingen", "Würzburg", "Kiel")
OWN_LINES = (("X-Gruss", "Immer eine Handbreit Wasser unterm Kiel"), ("X-Telefon-Privat", "040/1234567"),
             ("X-Programm", "Eigenbau 0.9"), ("X-Stimmung", "müde, aber zufrieden"), ("ORG", "Mailbox {box}"),
             ("MAILER", "Pointprogramm 2.31"), ("STICHWORT", "Modem, Treiber"), ("X-Point", "{me}"),
             ("ZUSAMMENFASSUNG", "Frage zur seriellen Schnittstelle"), ("X-Wetter", "Regen, 12 Grad"))
MAGIC = (b"PK\x03\x04", b"MZ", b"GIF89a", b"Rar!\x1a\x07\x00", b"\x60\xea", b"\x1f\x8b\x08")
STRAY = ("DEVICE=C:\\DOS\\HIMEM.SYS", "FILES=30", "BUFFERS=20,0", "LH C:\\MOUSE\\MOUSE.COM /Q",
         "SET TEMP=C:\\TEMP", "@ECHO OFF", "IF ERRORLEVEL 1 GOTO FEHLER", "COPY *.PUF D:\\SICHER > NUL",
         " Datenträger in Laufwerk C ist PLATTE_1", " Verzeichnis von C:\\BOX\\NETCALL",
         "ZERBERUS PUF   48213 12.03.94",
         "       12 Datei(en)     1.234.567 Byte frei", "12:04:31 Anruf bei SPINNE, Versuch 2 von 5",
         "12:05:02 CONNECT 14400/ARQ/V32BIS/LAPM/V42BIS", "12:06:17 Übertragung beendet, 38 KB empfangen",
         "Allgemeine Schutzverletzung in Modul KRNL386.EXE", "Abbrechen, Wiederholen, Ignorieren?",
         "Lesefehler auf Laufwerk A:", "NO CARRIER", "ATZ", "OK", "RING", "ATDT 0401234567")
FILES = ("TREIBER.ZIP", "BILD.GIF", "TOOL.EXE", "TEXTE.ARJ", "PATCH.RAR", "LISTE.GZ", "UNITS.ZIP")


def cp437(text):
    return text.encode("cp437")


def person(rng):
    first, last = rng.choice(FIRST), rng.choice(LAST)
    user = f"{first[0]}.{last}".upper().replace("Ü", "UE").replace("Ö", "OE").replace("Ä", "AE").replace("ß", "SS")
    return first, f"{first} {last}", f"{user}@{rng.choice(BOXES)}"


def paragraph(rng, low=1, high=4):
    words = " ".join(rng.choice(SENTENCES) for _ in range(rng.randint(low, high))).split(" ")
    lines, line = [], ""
    width = rng.choice((60, 70, 72, 76))
    for word in words:
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return lines + [line]


def text_body(rng, me, to, quoted):
    """A text of everyday mail: a greeting, maybe a quote of the mail answered, own paragraphs, a closing and maybe
    a signature; lines end with CR LF, the last one sometimes not."""
    first, name, _ = me
    lines = [rng.choice(GREETINGS).format(to=to), ""]
    if quoted and rng.random() < 0.6:
        initials = "".join(part[0] for part in quoted[0].split(" ")[:2])
        lines += [f"{quoted[0]} schrieb am {rng.randint(1, 28):02d}.{rng.randint(1, 12):02d}.94:", ""]
        lines += [f"{initials}> {line}" if rng.random() < 0.8 else f"> {line}" for line in quoted[1]] + [""]
    for _ in range(rng.randint(1, 4)):
        lines += paragraph(rng) + [""]
    lines += rng.choice(CLOSINGS).format(me=first, town=rng.choice(TOWNS)).split("\r\n")
    if rng.random() < 0.5:
        lines += ["", "-- ", f"{name} - Mailbox {rng.choice(BOXES).split('.')[0].title()} - "
                              f"0{rng.randint(30, 999)}/{rng.randint(100000, 999999)}"]
    body = cp437("\r\n".join(lines))
    return body if rng.random() < 0.1 else body + b"\r\n"


def binary_body(rng):
    return rng.choice(MAGIC) + rng.randbytes(rng.randint(60, 5000))


def date(rng):
    return (rng.randint(1993, 1995), rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23), rng.randint(0, 59),
            rng.randint(0, 59))


@dataclass
class Item:
    start: int
    body: int
    end: int
    length: tuple
    mid: bytes
    recipients: list


@dataclass
class Sample:
    sound: bytes
    trailer: bytes
    messages: list
    data: bytes = b""
    damages: list = field(default_factory=list)
    touched: list = field(default_factory=list)

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]


def _zconnect_message(rng, number, quoted):
    me, binary = person(rng), rng.random() < 0.08
    private = rng.random() < 0.4
    if private:
        others = [person(rng) for _ in range(rng.choice((1, 1, 1, 2)))]
        recipients = [other[2] for other in others]
        to = others[0][0]
    else:
        recipients = rng.sample(AREAS, rng.choice((1, 1, 1, 2, 3)))
        to = rng.choice(("zusammen", "Leute", "alle", rng.choice(FIRST)))
    if not private and rng.random() < 0.05:
        recipients.append(person(rng)[2])  # a copy to a user besides the areas
    mid = f"{rng.choice('ABCDEFGH')}{number:03d}{rng.randrange(16 ** 5):05X}@{me[2].split('@')[1]}"
    body = binary_body(rng) if binary else text_body(rng, me, to, quoted)
    year, month, day, hour, minute, second = date(rng)
    stamp = f"{year}{month:02d}{day:02d}{hour:02d}{minute:02d}{second:02d}{rng.choice('SW')}+{rng.choice((1, 2))}"
    lines = [("ABS", me[2] if rng.random() < 0.5 else f"{me[2]} ({me[1]})"),
             ("BET", rng.choice(SUBJECTS)), ("EDA", stamp), ("MID", mid)]
    lines += [("EMP", name) for name in recipients]
    lines.append(("ROT", "" if rng.random() < 0.2 else "!".join(
        rng.sample([box.split(".")[0] for box in BOXES], rng.randint(1, 4)))))
    if rng.random() < 0.35:
        lines.append(("BEZ", f"{rng.randrange(16 ** 6):06X}@{rng.choice(BOXES)}"))
    if private and rng.random() < 0.15:
        lines.append(("EB", ""))
    if private and rng.random() < 0.1:
        lines.append(("PRIO", str(rng.choice((1, 2)))))
    if not private and rng.random() < 0.1:
        lines.append(("DISKUSSION-IN", rng.choice(AREAS)))
    if rng.random() < 0.2:
        lines.append(("TELEFON", f"V+49-{rng.randint(30, 999)}-{rng.randint(10000, 999999)}"))
    for name, value in rng.sample(OWN_LINES, rng.choice((0, 0, 1, 1, 2, 3))):
        lines.append((name, value.format(box=rng.choice(BOXES), me=me[1])))
    if binary:
        lines += [("TYP", "BIN"), ("FILE", rng.choice(FILES)),
                  ("DDA", f"{year}{month:02d}{day:02d}{hour:02d}{minute:02d}00W+1")]
    rng.shuffle(lines)
    recipients = [value for name, value in lines if name == "EMP"]
    lines.append(("LEN", str(len(body))))
    head = b"".join(cp437(f"{name}: {value}") + b"\r\n" for name, value in lines) + b"\r\n"
    length_at = len(head) - 2 - 2 - len(str(len(body)))
    quote = (me[1], paragraph(rng, 1, 2)) if not binary else None
    length = (length_at, length_at + len(str(len(body))))
    return head, body, length, mid.encode(), [cp437(name) for name in recipients], quote


def build(rng, make, trailers):
    """A sound buffer of 10 to 50 messages made by `make(rng, number, quoted)`."""
    parts, messages, quoted = [], [], None
    at = 0
    for number in range(rng.randint(10, 50)):
        head, body, length, mid, recipients, quote = make(rng, number, quoted)
        quoted = quote or quoted
        messages.append(Item(at, at + len(head), at + len(head) + len(body), (at + length[0], at + length[1]), mid,
                             recipients))
        parts += [head, body]
        at += len(head) + len(body)
    trailer = rng.choice(trailers)
    return Sample(b"".join(parts) + trailer, trailer, messages)


def _size(rng):
    """A few to a few hundred bytes, small ones the most often."""
    return max(1, int(2 ** rng.uniform(0, 8.7)))


def _noise(rng, size):
    return rng.randbytes(size) if rng.random() < 0.7 else bytes(rng.choice(b"~\x7f\xff\x00{}|") for _ in range(size))


def _text(rng, size):
    """Text that no message holds, as another file or the screen leaves it."""
    text = cp437("\r\n".join(rng.choice(STRAY) for _ in range(rng.randint(4, 12)))) + b"\r\n"
    while len(text) < size:
        text += text
    start = rng.randrange(len(text) - size + 1)
    return text[start:start + size]


class _Damage:
    """The damaged buffer with, for each of its bytes, the offset in the source it came from (-1: inserted)."""

    def __init__(self, sample):
        self.sample, self.data, self.origin = sample, bytearray(sample.sound), list(range(len(sample.sound)))
        self.starts = [item.start for item in sample.messages]
        self.touched = [set() for _ in sample.messages]

    def _part(self, source):
        index = max(0, bisect_right(self.starts, source) - 1)
        item = self.sample.messages[index]
        if source < item.body:
            return index, "length" if item.length[0] <= source < item.length[1] else "header"
        return index, "body"

    def _in_front(self, at):
        """The message and part that an insertion in front of byte `at` belongs to: the one in front of it, and a
        length in front of its first digit."""
        if at < len(self.origin) and self.origin[at] >= 0 and self._part(self.origin[at])[1] == "length":
            return self._part(self.origin[at])
        while at > 0 and self.origin[at - 1] < 0:
            at -= 1
        if at == 0:
            return 0, "header"
        index, part = self._part(self.origin[at - 1])
        return index, ("body" if self.origin[at - 1] + 1 == self.sample.messages[index].end else part)

    def _mark(self, at):
        index, part = self._part(self.origin[at]) if self.origin[at] >= 0 else self._in_front(at)
        self.touched[index].add(part)

    def overwrite(self, at, new):
        new = new[:len(self.data) - at]
        for offset, byte in enumerate(new):
            if self.data[at + offset] != byte:
                self._mark(at + offset)
                self.data[at + offset] = byte

    def insert(self, at, new):
        index, part = self._in_front(at)
        self.touched[index].add(part)
        self.data[at:at] = new
        self.origin[at:at] = [-1] * len(new)

    def delete(self, at, size):
        for offset in range(at, min(at + size, len(self.data))):
            self._mark(offset)
        del self.data[at:at + size]
        del self.origin[at:at + size]

    def position(self, source):
        return self.origin.index(source) if source in self.origin else None


def damage_once(rng, damage, kind):
    """One damage of `kind` at a place drawn in proportion to the bytes; its description, or None where it cannot
    be done on this buffer."""
    data, sound = damage.data, damage.sample.sound
    at = rng.randrange(len(data))
    if kind == "overwrite":
        size = min(_size(rng), len(data) - at)
        how = rng.choice(("noise", "noise", "text"))
        new = _noise(rng, size) if how == "noise" else _text(rng, size)
        if new == bytes(data[at:at + size]):
            return None
        damage.overwrite(at, new)
        return f"overwrite {size} at {at} with {how}"
    if kind == "insert":
        how = rng.choice(("noise", "line", "block"))
        if how == "noise":
            new = _noise(rng, _size(rng))
        elif how == "line":
            new = cp437(rng.choice(STRAY)) + rng.choice((b"\r\n", b"\r\n", b"\n", b""))
        else:  # a block of another message, often from its start, as a program that wrote it twice
            item = rng.choice(damage.sample.messages)
            begin = item.start if rng.random() < 0.5 else rng.randrange(item.start, item.end)
            new = sound[begin:begin + _size(rng) + 20]
        damage.insert(at, new)
        return f"insert {len(new)} at {at}: {how}"
    if kind == "delete":
        size = min(_size(rng), len(data) - at)
        damage.delete(at, size)
        return f"delete {size} at {at}"
    if kind == "cr":
        damage.insert(at, b"\r")
        return f"stray CR at {at}"
    if kind == "lf":
        ends = [offset for offset, byte in enumerate(data) if byte == 0x0A]
        if not ends:
            return None
        at = rng.choice(ends)
        damage.delete(at, 1)
        return f"lost LF at {at}"
    item = rng.choice(damage.sample.messages)  # digit+ and digit-: one length line
    digits = [damage.position(source) for source in range(*item.length)]
    if None in digits or digits != list(range(digits[0], digits[0] + len(digits))):
        return None
    if kind == "digit+":
        where = rng.randint(0, len(digits))
        damage.insert(digits[0] + where, str(rng.randint(1 if where == 0 else 0, 9)).encode())
        return f"digit added to the length of the message at {item.start}"
    where = rng.randrange(len(digits))
    damage.delete(digits[where], 1)
    return f"digit taken from the length of the message at {item.start}"


def damaged(rng, sample, kind, kinds):
    """`sample` with one damage of `kind`, or two or three of random kinds for "mixed"."""
    while True:
        damage = _Damage(sample)
        wanted = [rng.choice(kinds) for _ in range(rng.randint(2, 3))] if kind == "mixed" else [kind]
        done = []
        for one in wanted:
            said = None
            while said is None:
                said = damage_once(rng, damage, one)
            done.append(said)
        if bytes(damage.data) != sample.sound:
            sample.data, sample.damages, sample.touched = bytes(damage.data), done, damage.touched
            return sample


def sample(seed, kind):
    rng = random.Random(f"zctwelfth-{seed}-{kind}")
    made = build(rng, _zconnect_message, (b"",))
    if kind == "sound":
        made.data, made.touched = made.sound, [set() for _ in made.messages]
        return made
    return damaged(rng, made, kind, KINDS)


def _header(data, start):
    """(body start, body end, MID, EMP values) of a whole header at `start`, or None."""
    names, pos, mid, recipients, length = set(), start, None, [], None
    while True:
        end = data.find(b"\r\n", pos)
        if end < 0:
            return None
        line, pos = data[pos:end], end + 2
        if not line:
            break
        name, colon, value = line.partition(b":")
        if not colon or not name or b"\r" in line or b"\n" in line:
            return None
        name, value = name.upper(), value.strip(b" \t")
        names.add(name)
        if name == b"MID" and mid is None:
            mid = value
        elif name == b"EMP":
            recipients.append(value)
        elif name == b"LEN":
            if not value.isdigit():
                return None
            length = int(value)
    if length is None or not {b"ABS", b"BET", b"EDA", b"EMP", b"MID", b"ROT"} <= names:
        return None
    return pos, pos + length, mid, recipients


def next_line(data, pos):
    """Where the line after the one at `pos` begins."""
    while pos < len(data) and data[pos] not in b"\r\n":
        pos += 1
    return pos + 1 + (data[pos:pos + 2] == b"\r\n")


def read(data):
    """The messages of a buffer by the format, as (bytes, MID, recipients): a header, then a body by its length;
    where that fails, on from the next line on which a whole header begins."""
    found, pos = [], 0
    while pos < len(data):
        header = _header(data, pos)
        if header is None or header[1] > len(data):
            pos = next_line(data, pos)
            continue
        found.append((data[pos:header[1]], header[2], header[3]))
        pos = header[1]
    return found
