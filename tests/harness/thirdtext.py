"""What the mail of German boxes held, for the third set of buffer generators (zcthird.py, ncthird.py): names,
boxes, areas, and bodies with the shapes that real bodies have (quotes, quoted header lines, name-and-colon
lines, signatures in box drawings, lone CR or LF, Ctrl-Z endings, binary and empty bodies)."""

FIRST = ("Hans", "Uwe", "Petra", "Klaus", "Jürgen", "Sabine", "Dirk", "Monika", "Rolf", "Andrea", "Thomas", "Gabi",
         "Wolfgang", "Heike", "Bernd", "Ute", "Frank", "Karin", "Stefan", "Birgit", "Jörg", "Ralf")
LAST = ("Meier", "Schulze", "Krüger", "Hoffmann", "Wagner", "Becker", "Schröder", "Neumann", "Zimmermann", "Braun",
        "Hartmann", "Lange", "Koch", "Weiß", "Fuchs", "Vogel", "Keller", "Roth", "Böhm", "Winter")
BOXES = ("BIONIC", "DORFBOX", "LINK-M", "SOLARIS", "KOMMBOX", "ZAPHOD", "FLORIAN", "CL-HH", "MAUS-K", "NETMBX",
         "BLUEBOX", "TALKER", "ELEPHANT", "GHOST", "INFOMAT", "BIGBYTE")
DOMAINS = ("ZER", "ZER", "ZER", "DE", "SUB.ORG", "IN-BERLIN.DE", "GUN.DE")
AREAS = ("/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/FLOHMARKT", "/Z-NETZ/ALT/TALK", "/T-NETZ/COMPUTER/PC/HARDWARE",
         "/CL/KOMMUNIKATION/MODEM", "/Z-NETZ/SUPPORT/MAILBOXEN", "/SUB/LOKAL/BONN", "/Z-NETZ/STAMMTISCH/MUENCHEN",
         "/Z-NETZ/WISSENSCHAFT/MEDIZIN", "/CL/UMWELT/ENERGIE", "/T-NETZ/ATARI/ST", "/Z-NETZ/FREIZEIT/KOCHEN",
         "/Z-NETZ/BOXEN/NETZ/REGEL", "/AMIGA/PROGRAMMIEREN/C", "/Z-NETZ/RECHT/ALLGEMEIN", "/Z-NETZ/ALT/COMPUTER/MARKT")
WORDS = ("ich", "habe", "das", "Modem", "gestern", "wieder", "nicht", "zum", "Laufen", "gebracht", "und", "die",
         "Box", "hat", "beim", "Netcall", "aufgelegt", "weil", "der", "Puffer", "zu", "groß", "war", "Gruß", "mal",
         "schauen", "ob", "jemand", "eine", "Idee", "Treiber", "Festplatte", "Diskette", "Sysop", "Gebühren",
         "Telekom", "Nachricht", "Brett", "Antwort", "Tarif", "Nacht", "Verbindung", "Fehler", "AUTOEXEC.BAT",
         "CONFIG.SYS", "14400", "Baud", "billig", "verkaufe", "suche", "Preis", "VB", "DM", "heute", "Abend",
         "Stammtisch", "Kneipe", "Uhr", "Programm", "Version", "neue", "alte", "läuft", "super", "schon", "doch",
         "aber", "oder", "wenn", "dann", "über", "für", "mit", "von", "auf", "im", "es", "sie", "wir", "ihr")
SUBJECTS = ("Modem legt auf", "Verkaufe 386er", "Stammtisch am Freitag", "Probleme mit dem Netcall",
            "Suche Treiber für Drucker", "Gebühren ab Januar", "Neue Brettliste", "Frage zu CONFIG.SYS",
            "Kochrezept: Linsensuppe", "Wer hat Erfahrung mit ISDN?", "Test", "Hallo", "Festplatte defekt",
            "Umzug der Box", "Brettordnung", "Mietrecht: Kündigung", "Amiga 500 abzugeben")
QUOTED_KINDS = ("ABS", "EMP", "BET", "EDA", "MID", "BEZ", "ROT", "LEN", "ANTWORT-AN", "TELEFON", "ORG", "DDA")
COLON_LINES = ("Fon: 030-123456", "Tel.: 0221/484712", "Fax: 089-7654321", "Mailbox: 0228-9876543 (2400-14400)",
               "Datum: 12.03.94", "Betreff: Re: Modem", "An: alle", "PS: nicht vergessen!", "Preis: 150,- DM VB",
               "Re: Brettliste", "Hinweis: Bitte nicht quoten", "Adresse: Hauptstr. 12, 53111 Bonn",
               "From: hans@bionic.zer (Hans Meier)", "Subject: Re: Frage", "Zitat: \"Nie wieder Fido\"",
               "Abs: Sysop", "emp: alle Mitleser", "Gruss:", "Antwort:")
TAILS = (b"see:", b"EMP:", b"Tel:", b"ABS:", b"PS:", b"Gruss, Hans\r\nPS:", b"Mfg:", b"siehe:")
DOS_LINES = (b"C:\\NETZ\\MAILER.EXE /P2 /B38400", b"REM Netcall-Batch der Box", b"DEVICE=C:\\DOS\\HIMEM.SYS",
             b"FILES=40", b"BUFFERS=30", b"PATH C:\\DOS;C:\\UTIL;C:\\NETZ", b"11.03.94 02:14:33 Anruf BIONIC ok",
             b"Datum: 12.03.1994", b"Zeit: 02:14", b"Gebuehren: 0,23 DM", b"Status: OK", b"Fehler: 3 (CRC)",
             b"Port: COM2", b"Baud: 19200", b"Anrufer: 1234", b"Online: 00:12:03", b"@ECHO OFF", b"CLS")
BOX_TOP, BOX_SIDE, BOX_BOTTOM, BOX_RULE = b"\xc9\xcd\xbb", b"\xba", b"\xc8\xcd\xbc", b"\xc4\xb3\xda\xbf\xc0\xd9"


def cp437(text):
    return text.encode("cp437")


def person(rng):
    return rng.choice(FIRST), rng.choice(LAST)


def user(rng, capitals=False):
    """A mail address of a user of some box, with the box's own way of writing it."""
    first, last = person(rng)
    local = rng.choice((f"{first[0]}.{last}", f"{first}_{last}", last, f"{first}{last[0]}", f"{first}.{last}"))
    local = local.replace("ö", "oe").replace("ü", "ue").replace("ä", "ae").replace("ß", "ss")
    local = local.replace("Ö", "OE").replace("Ü", "UE").replace("Ä", "AE")
    address = f"{local}@{rng.choice(BOXES)}.{rng.choice(DOMAINS)}"
    return address.upper() if capitals or rng.random() < 0.5 else address.lower()


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(3, 14))]
    return " ".join(words).capitalize() + rng.choice((".", ".", "!", "?", "...", ":-)"))


def paragraph(rng, width=76):
    """Lines of text of at most `width` characters, as str."""
    lines, line = [], ""
    for _ in range(rng.randint(1, 6)):
        for word in sentence(rng).split():
            if len(line) + len(word) + 1 > width:
                lines.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
    lines.append(line)
    return lines


def box_signature(rng, name):
    inner = f" {name} * {rng.choice(BOXES).title()} ".encode("cp437")
    return [BOX_TOP[:1] + BOX_TOP[1:2] * len(inner) + BOX_TOP[2:], BOX_SIDE + inner + BOX_SIDE,
            BOX_BOTTOM[:1] + BOX_BOTTOM[1:2] * len(inner) + BOX_BOTTOM[2:]]


def _line_ends(rng):
    style = rng.choices(("crlf", "lf", "cr", "mixed"), (75, 8, 5, 12))[0]
    if style == "mixed":
        return lambda: rng.choices((b"\r\n", b"\n", b"\r"), (88, 8, 4))[0]
    end = {"crlf": b"\r\n", "lf": b"\n", "cr": b"\r"}[style]
    return lambda: end


def text_body(rng, quoted_line, forwarded):
    """A text body as bytes. `quoted_line(rng)` gives one header line of the buffer's format as a body quotes it,
    `forwarded(rng)` the lines of a whole header, as a forwarded message shows it."""
    first, last = person(rng)
    lines = [cp437(rng.choice((f"Hallo {rng.choice(FIRST)},", "Moin,", "Hi Leute,", "Liebe Mitleser,",
                               f"{rng.choice(FIRST)} schrieb:", "")))]
    if rng.random() < 0.4:
        prefix = rng.choice(("> ", ">", f"{rng.choice(FIRST)[0]}{rng.choice(LAST)[0]}> ", " > "))
        quoted = paragraph(rng, 70)
        lines += [cp437(prefix + line) for line in quoted]
        if rng.random() < 0.3:
            lines.insert(rng.randint(1, len(lines)), cp437(prefix) + quoted_line(rng))
        lines.append(b"")
    for _ in range(rng.randint(1, 4)):
        lines += [cp437(line) for line in paragraph(rng)]
        if rng.random() < 0.25:
            lines.append(cp437(rng.choice(COLON_LINES)))
        if rng.random() < 0.12:
            lines += [quoted_line(rng) for _ in range(rng.randint(1, 2))]
        if rng.random() < 0.1:
            lines.append(rng.choice((b"MEIN PIN 4711", b"ACHTUNG: BOX AB MONTAG UNTER NEUER NUMMER",
                                     b"VERKAUFE 2400ER MODEM 50 DM", b"NICHT VERGESSEN!!!")))
        lines.append(b"")
    if rng.random() < 0.05:
        lines += [b"---- Weitergeleitete Nachricht ----"] + forwarded(rng) + [cp437(line) for line in paragraph(rng)]
    if rng.random() < 0.15:
        lines += box_signature(rng, f"{first} {last}")
    else:
        lines += [cp437(rng.choice((f"Gruss, {first}", f"Tschüß {first}", f"-- \r\n{first} {last}",
                                    f"MfG {first} {last}", f"Ciao, {first[0]}.")))]
    end = _line_ends(rng)
    data = bytearray()
    for index, line in enumerate(lines):
        data += line + (end() if index < len(lines) - 1 else b"")
    ending = rng.choices(("crlf", "ctrlz", "open", "tail", "quoted", "box"), (40, 12, 12, 10, 14, 12))[0]
    if ending == "crlf":
        data += end()
    elif ending == "ctrlz":
        data += b"\r\n\x1a"
    elif ending == "tail":
        data += end() + rng.choice(TAILS)
    elif ending == "quoted":
        data += end()
        for _ in range(rng.randint(1, 2)):
            data += quoted_line(rng) + end()
        if rng.random() < 0.3:
            data = data.rstrip(b"\r\n")
    elif ending == "box":
        data += end() + b"\r\n".join(box_signature(rng, first)) + rng.choice((b"", b"\r\n", b"\r\n\x1a"))
    return bytes(data)


def binary_body(rng):
    data = rng.randbytes(rng.choice((rng.randint(20, 400), rng.randint(400, 6000))))
    return rng.choice((b"PK\x03\x04", b"MZ", b"\x1f\x8b", b"")) + data
