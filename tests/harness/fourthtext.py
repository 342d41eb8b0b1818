"""Names, dates and bodies for the fourth set of buffer generators (harness/zcfourth.py and ncfourth.py): the
users, boxes and areas of a small mail net, and bodies as real mail holds them, code page 437 throughout: prose
with quotes and signatures, quoted header lines, lines that begin with a name and a colon, lone CR or LF line
ends, box drawings, file lists of tens of kilobytes, archives and programs, a few bytes, nothing at all."""

BOXES = ("DORFBOX", "MOORBOX", "ELBTAL", "KIEZNET", "WALDMAUS", "SPREEBOX", "HAFENBOX", "ZUGSPITZ", "LOEWENZN",
         "KELLERBX", "MUEHLE", "LEUCHTTM")
DOMAINS = (".ZER", ".ZER", ".ZER", ".ZER", ".SUB.ORG", ".NORTH.DE", ".IN-BERLIN.DE")
USERS = ("HANS", "K.MEIER", "SYSOP", "P.SCHULZE", "TOMMY", "ANKE.B", "JOERG", "ULI", "W.KRAUSE", "POSTMASTER",
         "MAUS", "FRANK_W", "T.KERNER", "SABINE", "OLLI", "R2D2", "BERND.K", "GAST")
REAL = ("Hans Mueller", "Klaus Meier", "Petra Schulze", "Thomas Kerner", "Anke Brandt", "Jörg Weiß", "Uli Hoffmann",
        "Werner Krause", "Frank Wolters", "Sabine Özdemir", "Oliver Sänger", "Bernd Kühn")
AREAS = ("/Z-NETZ/ALT/TEST", "/Z-NETZ/TELECOM/MODEM", "/Z-NETZ/RECHNER/PC/DOS", "/Z-NETZ/RECHNER/AMIGA",
         "/Z-NETZ/BRETTER/NEU", "/Z-NETZ/SOFTWARE/SHAREWARE", "/Z-NETZ/MAILBOX/SYSOPS", "/T-NETZ/ANNOUNCE",
         "/REGIONAL/BERLIN/MARKT", "/REGIONAL/HAMBURG/TREFFEN", "/DORFBOX/INTERN", "/FORUM/POLITIK",
         "/Z-NETZ/WISSENSCHAFT/PHYSIK", "/BINAER/TOOLS", "/SPIELE/ADVENTURE")
SUBJECTS = ("Modem auf 19200 einstellen?", "Re: Netcall-Zeiten", "Suche 40 MB Platte", "Usertreffen Samstag",
            "Re: Re: FOSSIL-Treiber", "Neue Version im Dateibrett", "Gebühren", "Frage zu ARJ", "Hallo!",
            "Re: Hallo!", "Absturz beim Entpacken", "Verkaufe 386SX", "Wer kennt sich mit Fido aus?",
            "Brettliste", "Test, bitte ignorieren", "Antwort auf Deine PM", "WG: Termin", "Drucker spinnt",
            "Mailer hängt nach dem Login", "Frohe Weihnachten", "Dateiliste der Box", "")
SENTENCES = (
    "kann mir jemand sagen, wie man das Modem auf 19200 bps einstellt?",
    "Bei mir läuft der Mailer seit gestern nicht mehr, er bleibt nach dem Login hängen.",
    "Die Box ist ab Montag wieder normal erreichbar, die Platte ist getauscht.",
    "Ich habe das Update in die Dateibretter gestellt, bitte mal testen.",
    "Das Problem liegt am FOSSIL-Treiber, nicht am Terminalprogramm.",
    "Wer hat noch eine 40 MB Platte über? Zahle auch was dafür.",
    "Der Netcall um drei Uhr nachts ist am billigsten, tagsüber wird es teuer.",
    "Thanks for the quick answer, it works now.",
    "Please reply by PM, the area is busy enough.",
    "Die Gebühren für Ferngespräche sind schon wieder gestiegen.",
    "Mit ARJ gepackt ist die Datei nur halb so groß wie mit PKZIP.",
    "Die neue Version hat einen Fehler beim Entpacken langer Dateien.",
    "Für Anfänger empfehle ich erst einmal das Handbuch zu lesen.",
    "Wer kommt zum Usertreffen am Samstag in die Kneipe am Markt?",
    "Mein Modem macht nur noch 2400 bps, woran kann das liegen?",
    "Die Brettliste hänge ich unten an, sie ist leider etwas lang geworden.",
    "Ich habe den Puffer zweimal geschickt, weil der erste Anruf abgebrochen ist.",
    "Bei 80 Zeichen pro Zeile bricht mein Editor automatisch um.",
    "Hat schon jemand die neue Box-Software ausprobiert?",
    "Das Terminalprogramm zeigt nur Hieroglyphen, wenn ich ANSI einschalte.",
    "Ganz einfach: COM2, IRQ 3, und im Setup die Hardware-Flusskontrolle an.",
    "Das ist kein Fehler der Box, sondern der Telefonleitung.",
    "I'd rather not post my phone number in a public area.",
    "Über Ostern bleibt die Box zu, der Sysop ist im Urlaub.",
)
GREETINGS = ("Hallo zusammen,", "Hallo {first}!", "Moin {first},", "Hi all,", "Liebe Leute,", "Tach auch!")
CLOSINGS = ("Gruß, {first}", "Tschüß und bis zum nächsten Netcall", "Ciao {first}", "MfG {real}", "Bye")
NAME_LINES = ("ABS: quoted@box Gruß", "Fon: 030-123456", "Tel.: 0221/4711-0", "EMP: alle, die es angeht",
              "BET: siehe oben", "Datum: 12.03.94", "Betreff: Treffen am Samstag", "An: alle Sysops",
              "Von: {real}", "MID: weiß ich nicht mehr", "Fax: 040-998877", "ROT: über die Dorfbox",
              "PS: Nicht vergessen!", "Achtung: Box ab 22 Uhr down", "Modem: 14400 mit V.42bis")
COLON_ENDS = (b"see:", b"EMP:", b"siehe:", b"ABS:", b"Fon:", b"LEN:", b"Gr\x81\xe1e an:")
ARCHIVES = (b"PK\x03\x04\x14\x00\x00\x00\x08\x00", b"\x60\xea\x29\x00\x1e\x07\x01\x00", b"\x1f\x8b\x08\x00",
            b"!\x11-lh5-", b"GIF89a\x40\x01\xc8\x00", b"Rar!\x1a\x07\x00")
FILES = ("TERM.ZIP", "FOSSIL.ARJ", "MAILER.LZH", "BRETTER.TXT", "SETUP.EXE", "BILD.GIF", "QUELLE.ZIP",
         "UPDATE.RAR", "TREIBER.ZIP", "LIESMICH.TXT")
BOX_PIECES = ("╔═╗║╚╝", "┌─┐│└┘", "╒═╕│╘╛", "╓─╖║╙╜")


def cp(text):
    return text.encode("cp437")


def box_name(rng):
    return rng.choice(BOXES)


def address(rng, upper=True):
    """A user's address NAME@SYSTEM.DOMAIN."""
    text = f"{rng.choice(USERS)}@{rng.choice(BOXES)}{rng.choice(DOMAINS)}"
    return text if upper else text.lower()


def _first(rng):
    return rng.choice(REAL).split()[0]


def _filled(rng, text):
    real = rng.choice(REAL)
    return text.format(first=real.split()[0], real=real)


def _wrapped(rng, width=72):
    """A paragraph of a few sentences broken into lines."""
    words = " ".join(rng.choice(SENTENCES) for _ in range(rng.randint(1, 5))).split()
    lines, line = [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return lines + [line]


def _quote(rng):
    mark = rng.choice(("> ", ">> ", "KM> ", "HM>", " > "))
    return [mark + line for line in _wrapped(rng, 64)]


def _drawing(rng):
    corner, across, right, side, low, lowright = rng.choice(BOX_PIECES)
    width = rng.randint(12, 60)
    label = rng.choice(("DORFBOX Berlin", "Netcall-Plan", "Ihre Box im Norden", "Gebühren 1994", "MENÜ"))
    inner = label.center(width)[:width]
    rows = [corner + across * width + right, side + inner + side]
    rows += [side + " " * width + side] * rng.randint(0, 2)
    rows.append(low + across * width + lowright)
    if rng.random() < 0.3:
        rows.append("░▒▓█" * rng.randint(2, 12))
    return rows


def _file_list(rng, size):
    lines, total = [], 0
    while total < size:
        line = (f"{rng.choice(FILES).split('.')[0]}{rng.randint(1, 99):<4}.{rng.choice(('ZIP', 'ARJ', 'LZH', 'TXT'))}"
                f" {rng.randint(800, 900000):>8}  {rng.randint(1, 28):02}.{rng.randint(1, 12):02}."
                f"{rng.randint(90, 96)}  {rng.choice(SENTENCES)[:44]}")
        lines.append(line)
        total += len(line) + 2
    return lines


def size(rng):
    """How long a body is: mostly a screenful or two, now and then a few bytes or tens of kilobytes."""
    pick = rng.random()
    if pick < 0.12:
        return rng.randint(1, 80)
    if pick < 0.75:
        return rng.randint(80, 2500)
    if pick < 0.95:
        return rng.randint(2500, 12000)
    return rng.randint(12000, 60000)


def _prose(rng, want):
    lines = [_filled(rng, rng.choice(GREETINGS)), ""]
    if rng.random() < 0.4:
        lines += [f"{rng.choice(REAL)} schrieb am {rng.randint(1, 28):02}.{rng.randint(1, 12):02}.94:", ""]
        lines += _quote(rng) + [""]
    while sum(len(line) + 2 for line in lines) < want:
        lines += (_quote(rng) if rng.random() < 0.25 else _wrapped(rng)) + [""]
    lines += [_filled(rng, rng.choice(CLOSINGS))]
    if rng.random() < 0.4:
        phone = f"0{rng.randint(20, 99)}-{rng.randint(10000, 999999)}"
        lines += ["-- ", f"{rng.choice(REAL)} * {rng.choice(BOXES).title()} * {phone}"]
    return lines


def _insert(rng, lines, extra):
    at = rng.randint(0, len(lines))
    lines[at:at] = extra


def text(rng, quoted):
    """A text body. `quoted` gives one header line of the buffer's own format, as a writer quotes it."""
    want = size(rng)
    if want < 60:
        lines = [rng.choice(("ok", "Danke!", "Test", "Geht wieder.", "+1", "Hallo Welt", "Ja."))]
    elif want > 12000 and rng.random() < 0.6:
        lines = ["Dateiliste " + rng.choice(BOXES), "=" * 40] + _file_list(rng, want)
    else:
        lines = _prose(rng, want)
    lines = [cp(line) for line in lines]
    if rng.random() < 0.25:
        _insert(rng, lines, [quoted(rng) for _ in range(rng.randint(1, 2))])
    if rng.random() < 0.25:
        _insert(rng, lines, [cp(_filled(rng, rng.choice(NAME_LINES)))])
    if rng.random() < 0.12:
        _insert(rng, lines, [cp(row) for row in _drawing(rng)])
    return _joined(rng, lines, quoted)


def _joined(rng, lines, quoted):
    usual = b"\n" if rng.random() < 0.06 else b"\r\n"
    ends = [usual] * len(lines)
    if rng.random() < 0.15:
        for _ in range(rng.randint(1, 3)):
            ends[rng.randrange(len(ends))] = rng.choice((b"\r", b"\n"))
    data = b"".join(line + end for line, end in zip(lines, ends))
    ending = rng.choices(("crlf", "none", "ctrlz", "crlf-ctrlz", "colon", "quoted"), (50, 15, 8, 10, 8, 9))[0]
    if ending == "none":
        return data[:len(data) - len(ends[-1])]
    if ending == "ctrlz":
        return data[:len(data) - len(ends[-1])] + b"\x1a"
    if ending == "crlf-ctrlz":
        return data + b"\x1a"
    if ending == "colon":
        return data + rng.choice(COLON_ENDS)
    if ending == "quoted":
        data += b"".join(quoted(rng) + b"\r\n" for _ in range(rng.randint(1, 2)))
        return data[:-2] if rng.random() < 0.3 else data
    return data


def binary(rng):
    """An archive, a program or a picture: random bytes behind a signature, a program with runs of zeros."""
    want = rng.randint(1, 60) if rng.random() < 0.08 else rng.randint(200, 40000)
    if rng.random() < 0.25:
        parts, total = [b"MZ\x90\x00\x03\x00\x00\x00\x04\x00"], 10
        while total < want:
            part = rng.choice((bytes(rng.randint(8, 300)), rng.randbytes(rng.randint(20, 600)),
                               b"Runtime error \x00", b"\xcd\x21\xb4\x4c\xcd\x21"))
            parts.append(part)
            total += len(part)
        return b"".join(parts)[:want]
    return (rng.choice(ARCHIVES) + rng.randbytes(want))[:want]


def zdate(rng):
    """A ZConnect date: year to second, summer or winter time, the zone in hours."""
    zone = rng.choice(("W+1", "S+2", "W+0", "W-5", "S+1", "W+1"))
    return (f"{rng.randint(1991, 1996)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}"
            f"{rng.randint(0, 59):02}{rng.randint(0, 59):02}{zone}")


def ndate(rng):
    """A call buffer's date: ten digits, year to minute."""
    return (f"{rng.randint(91, 96)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}"
            f"{rng.randint(0, 59):02}")
