"""What the mail of German boxes held, for the second pair of buffer generators (harness/zcpost.py, ncpost.py):
people, boxes, areas and the pieces that bodies are made of, in code page 437.

Text comes from words put together at random, so that a run of a dozen bytes nearly always belongs to one message.
"""

FIRST = ("Hans", "Jürgen", "Petra", "Uwe", "Sabine", "Klaus", "Monika", "Dieter", "Andrea", "Wolfgang", "Birgit",
         "Thomas", "Heike", "Stefan", "Gabi", "Frank", "Ralf", "Ute", "Jörg", "Bernd", "Anja", "Horst", "Susanne",
         "Matthias", "Kerstin", "Björn", "Elke", "Günter", "Silke", "Detlef")
LAST = ("Meier", "Müller", "Schulze", "Köhler", "Krüger", "Wagner", "Becker", "Hoffmann", "Schäfer", "Bauer",
        "Weiß", "Jäger", "Böhm", "Lehmann", "Fuchs", "Brandt", "Vogel", "Hübner", "Ziegler", "Kühn", "Peters", "Sommer")
BOXES = ("dorfbox", "bionic", "link-goe", "sfc", "blackbox", "tbx", "kbbs", "ruhrnet", "pfalzbox", "elefant",
         "mausbau", "heide", "kiste", "nordlicht", "bytebox", "kaefer", "tronic", "hafen", "isar", "spree")
DOMAINS = (".zer", ".zer", ".zer", ".zer.sub.org", ".comlink.de", ".gun.de", ".north.de", ".de")
NETS = ("/Z-NETZ", "/Z-NETZ", "/Z-NETZ", "/T-NETZ", "/CL", "/ZNETZ", "/MAUS", "/FIDO")
GROUPS = ("ALT/TEST", "RECHNER/IBM/HARDWARE", "TELECOM/MODEM", "PC/SOFTWARE", "MEDIEN/PRESSE", "FORUM/POLITIK",
          "SUPPORT/CROSSPOINT", "HAUS/ALLGEMEIN", "ALT/FLOHMARKT", "SF/LITERATUR", "ALT/WITZE", "MAILBOX/ZERBERUS",
          "RECHNER/ATARI", "RECHNER/AMIGA", "UMWELT/ENERGIE", "WISSENSCHAFT/PHYSIK", "BRETTER/ANKUENDIGUNG",
          "ALT/ZNETZ/DISKUSSION", "SOFTWARE/SHAREWARE", "REGIONAL/HAMBURG", "REGIONAL/RUHR", "MUSIK/ROCK")
WORDS = ("das", "Modem", "läuft", "seit", "gestern", "nicht", "mehr", "und", "ich", "weiß", "nicht", "warum",
         "Box", "Netcall", "Puffer", "kaputt", "Sysop", "Platte", "voll", "neue", "Version", "ausprobiert", "Treiber",
         "Fehler", "beim", "Entpacken", "Brett", "Nachricht", "Frage", "Antwort", "vielleicht", "doch", "wieder",
         "morgen", "Abend", "Treffen", "Stammtisch", "Kneipe", "Bier", "Rechner", "Speicher", "Festplatte", "Diskette",
         "Drucker", "Tastatur", "Bildschirm", "Karte", "Baudrate", "Leitung", "Telekom", "Gebühren", "teuer",
         "billig", "Mark", "Pfennig", "Zeit", "schnell", "langsam", "Übertragung", "Protokoll", "Zmodem", "Archiv",
         "gepackt", "Datei", "Liste", "Verzeichnis", "Stunde", "Minute", "Samstag", "Sonntag", "Woche", "Jahr",
         "Problem", "Lösung", "gelöst", "einfach", "schwierig", "eigentlich", "sowieso", "allerdings", "übrigens",
         "natürlich", "Grüße", "Hallo", "Leute", "alle", "jemand", "niemand", "etwas", "nichts", "viel", "wenig",
         "groß", "klein", "alt", "neu", "gut", "schlecht", "Software", "Hardware", "Update", "Patch", "Fehlermeldung",
         "Absturz", "Neustart", "Konfiguration", "Einstellung", "Menü", "Bildschirmschoner", "Virus", "Scanner",
         "Mausklick", "Benutzer", "Passwort", "Anruf", "besetzt", "Verbindung", "abgebrochen", "Übertragungsrate",
         "Gebührenzähler", "Kabel", "Stecker", "Netzteil", "Lüfter", "Grafikkarte", "Soundkarte", "Arbeitsspeicher",
         "Prozessor", "Mathe-Koprozessor", "Bus", "Steckplatz", "Jumper", "Interrupt", "Adresse", "Port", "Handbuch",
         "Hotline", "Händler", "Versand", "Paket", "Post", "Briefkasten", "Wetter", "Regen", "Urlaub", "Ostsee")
LOG_WORDS = ("CONNECT", "NO CARRIER", "RING", "ATZ", "OK", "BUSY", "Sende", "Empfange", "Fehlversuch", "Paket",
             "Block", "CRC", "Zeitüberschreitung", "Abbruch", "Port", "Puffer", "Sitzung", "Gast", "Upload")
BOX_CHARS = "═║╔╗╚╝─│┌┐└┘├┤┬┴┼░▒▓█▀▄■"


def name(rng):
    return f"{rng.choice(FIRST)} {rng.choice(LAST)}"


def ascii_fold(text):
    return (text.replace("ä", "ae").replace("ö", "oe").replace("ü", "ue").replace("ß", "ss").replace("Ä", "Ae")
            .replace("Ö", "Oe").replace("Ü", "Ue"))


def user(rng):
    """A user's address (lower case, as ZConnect boxes wrote it)."""
    first, last = ascii_fold(rng.choice(FIRST)).lower(), ascii_fold(rng.choice(LAST)).lower()
    local = rng.choice((f"{first}.{last}", f"{first[0]}.{last}", last, f"{first}_{last}",
                        f"{first[:4]}{rng.randint(1, 99)}", "sysop"))
    return f"{local}@{box(rng)}"


def box(rng):
    return rng.choice(BOXES) + rng.choice(DOMAINS)


def area(rng):
    group = rng.choice(GROUPS)
    if rng.random() < 0.3:
        group += "/" + rng.choice(("DISKUSSION", "GESUCHE", "ANGEBOTE", "TECHNIK", "FRAGEN", "LOKAL"))
    return rng.choice(NETS) + "/" + group


def sentence(rng, words=WORDS):
    chosen = [rng.choice(words) for _ in range(rng.randint(3, 13))]
    if rng.random() < 0.15:
        chosen.insert(rng.randrange(len(chosen)), str(rng.randint(2, 99999)))
    text = " ".join(chosen)
    return text[0].upper() + text[1:] + rng.choice(".....?!")


def lines(rng, count, width=72, words=WORDS):
    """`count` wrapped lines of prose."""
    out, line = [], ""
    while len(out) < count:
        piece = sentence(rng, words)
        if len(line) + len(piece) + 1 > width:
            out.append(line)
            line = piece
        else:
            line = f"{line} {piece}".strip()
    return out


def zdate(rng):
    """A ZConnect date."""
    return (f"{rng.randint(1991, 1999)}{rng.randint(1, 12):02}{rng.randint(1, 28):02}{rng.randint(0, 23):02}"
            f"{rng.randint(0, 59):02}{rng.randint(0, 59):02}{rng.choice('SW')}+{rng.choice((1, 1, 2, 0))}")


def phone(rng):
    return f"+49-{rng.randint(20, 9999)}-{rng.randint(10000, 9999999)}"


def box_drawing(rng):
    """A few lines of a frame or a bar in box drawings."""
    width = rng.randint(12, 60)
    inner = sentence(rng)[:width - 4].ljust(width - 4)
    style = rng.randrange(4)
    if style == 0:
        return ["╔" + "═" * (width - 2) + "╗", "║ " + inner + " ║", "╚" + "═" * (width - 2) + "╝"]
    if style == 1:
        return ["┌" + "─" * (width - 2) + "┐", "│ " + inner + " │", "├" + "─" * (width - 2) + "┤",
                "│ " + sentence(rng)[:width - 4].ljust(width - 4) + " │", "└" + "─" * (width - 2) + "┘"]
    if style == 2:
        return ["".join(rng.choice("░▒▓█") for _ in range(width)), inner]
    return ["".join(rng.choice(BOX_CHARS) for _ in range(rng.randint(1, width)))]


def log_lines(rng, count):
    """Lines of a log or a list: what damage brings in from outside."""
    out = []
    for _ in range(count):
        when = f"{rng.randint(1, 28):02}.{rng.randint(1, 12):02}.9{rng.randint(2, 8)} " \
               f"{rng.randint(0, 23):02}:{rng.randint(0, 59):02}:{rng.randint(0, 59):02}"
        words = " ".join(rng.choice(LOG_WORDS) for _ in range(rng.randint(1, 5)))
        out.append(f"{when} {words} {rng.randint(0, 65535)}")
    return out


def header_like(rng, count):
    """Lines of a name, a colon and a value that no header kind has: a listing, a form, a log of settings."""
    names = ("Datei", "Groesse", "Pfad", "Status", "Zeit", "X-Log", "Zaehler", "Eintrag", "Modus", "Wert", "Knoten")
    out = []
    for _ in range(count):
        label = f"{rng.choice(names)}{rng.randint(0, 999)}"
        out.append(f"{label}: {' '.join(rng.choice(LOG_WORDS) for _ in range(rng.randint(1, 3)))}")
    return out


def cp437(text):
    return text.encode("cp437", errors="replace")
