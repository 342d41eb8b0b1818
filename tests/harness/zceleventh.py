"""Sound ZConnect buffers as other producers and older habits write them, in the share that a mailbox of the early
nineties sees: mail gated from UUCP and the Internet with its own "U-" lines, long addresses and references, and
news crossposted to several areas; mail gated from FidoNet with its kludges, tear lines and origins; point programs
and other mailboxes' packers, each with its own order of header lines, its own extra lines and its own way of writing
the length line; distribution lists to twenty and more users; digests and mailing-list mail whose bodies hold many
"From:", "Subject:" and "Date:" lines between separator lines; uuencoded and base64-encoded files pasted into texts;
archives, images, executables and files of all 256 byte values; very long lines and bodies of 0, 1 or 2 bytes; texts
in 7-bit ASCII and in code page 437; signatures and taglines; tables of numbers and lists of addresses or areas; and
line ends inside texts as DOS editors and gateways leave them. Every header passes the format's checks, and every
length leads exactly to the next header. The bodies are shared with nceleventh.py."""

import base64
import binascii
import random
import zlib
from dataclasses import dataclass, field

KINDS = ("sound",)

FIRST = ["Hans", "Uwe", "Petra", "Sabine", "Klaus", "Juergen", "Monika", "Thomas", "Andrea", "Michael", "Birgit",
         "Stefan", "Frank", "Martina", "Dieter", "Ralf", "Heike", "Joerg", "Claudia", "Wolfgang"]
LAST = ["Meier", "Schulze", "Krause", "Hoffmann", "Becker", "Wagner", "Richter", "Lange", "Kaiser", "Vogel", "Brandt",
        "Schroeder", "Neumann", "Zimmermann", "Koehler", "Hartmann", "Lehmann", "Peters", "Fuchs", "Winkler"]
BOXES = ["KISTE", "ELBE", "MAUS-HH", "BIONIC", "LINK-HH", "SOLARIS", "ZERBERUS", "PFALZ", "HOTLINE", "CHAOS-BLN",
         "MODEMLAND", "ALSTER", "NORDLICHT", "BITBURG", "FORUM-K", "TRON", "WESER", "HARZ-BOX"]
NETS = ["ZER", "ZER", "ZER", "ZNETZ.DE", "IN-BERLIN.DE", "COMLINK.DE"]
HOSTS = ["rz.uni-hamburg.de", "informatik.tu-muenchen.de", "cs.tu-berlin.de", "physik.uni-kl.de", "math.fu-berlin.de",
         "zedat.fu-berlin.de", "unido.informatik.uni-dortmund.de", "germany.eu.net", "netcom.com", "well.sf.ca.us",
         "cs.cmu.edu", "ira.uka.de", "subnet.sub.net", "rrzn.uni-hannover.de", "hrz.th-darmstadt.de"]
AREAS = ["/Z-NETZ/ALT/COMPUTER/ALLGEMEIN", "/Z-NETZ/ALT/TALK", "/Z-NETZ/RECHTSWESEN/URTEILE",
         "/Z-NETZ/SUPPORT/ZCONNECT",
         "/Z-NETZ/TELECOM/MODEMS", "/Z-NETZ/MARKT/BIETE", "/Z-NETZ/MARKT/SUCHE", "/Z-NETZ/FORSCHUNG/PHYSIK",
         "/T-NETZ/PROGRAMMIEREN/C", "/T-NETZ/PROGRAMMIEREN/PASCAL", "/T-NETZ/BINAER/DOS", "/CL/KOMMUNIKATION/BBS",
         "/CL/UMWELT/ENERGIE", "/LINK/VERANSTALTUNGEN", "/BIONIC/PROGRAMME/ARCHIVER", "/BIONIC/TALK/TECHNIK",
         "/SOLARIS/ALLGEMEIN", "/PRIVAT/SYSOP/INFO"]
NEWS = ["/RFC/COMP/OS/MSDOS/PROGRAMMER", "/RFC/COMP/BINARIES/IBM/PC", "/RFC/DE/COMP/SYS/IBM-PC",
        "/RFC/DE/COMM/MAILBOXEN", "/RFC/DE/ALT/TALK", "/RFC/ALT/BBS/LISTS", "/RFC/COMP/LANG/C", "/RFC/DE/ADM/NEWS",
        "/RFC/COMP/COMPRESSION", "/RFC/DE/REC/BUECHER"]
ECHOES = ["/FIDO/DE/MODEM.GER", "/FIDO/DE/BBS_SOFT.GER", "/FIDO/INT/NET_DEV", "/FIDO/DE/TALK.GER",
          "/FIDO/DE/ZNETZ.GATE", "/FIDO/DE/PASCAL.GER"]
SUBJECTS = ["Re: Modem mit 14400 am Z-Netz?", "Suche Treiber fuer Hercules-Karte", "Biete 386SX/25, 4 MB",
            "Netcall bricht nach Login ab", "Re: Re: Gebuehren der Telekom", "Termine im Februar", "Neue Arealiste",
            "Protokoll-Frage (ZModem)", "Re: Turbo Pascal 6.0 und Overlays", "Weiterleitung: Rundbrief 3/93",
            "Digest Vol 4 Issue 17", "ARJ 2.30 ist da", "Re: Wer kennt sich mit QEMM aus?", "Umzug der Box",
            "Fragen zum ZCONNECT-Standard", "Einladung zum Stammtisch", "Re: Virus auf der Boxdiskette",
            "Suche: Handbuch fuer Epson LQ-550", "Verkaufe Modem 2400", "[ANN] PKZIP 2.04g",
            "Rundschreiben an alle Points",
            "Fehler im Routing", "Statistik Januar", "Re: Verschluesselung von PMs"]
CP437_SUBJECTS = [b"Gr\x81\xe1e aus K\x94ln", b"\x8enderung der Geb\x81hren", b"\x9aber die neue Arealiste",
                  b"Suche Mitfahrgelegenheit nach M\x81nchen", b"R\x81ckfrage zur \x99ffnungszeit"]
TAGLINES = ["... Wer andern eine Grube graebt, hat ein Grubengrabgeraet.", "... Backup? Was ist ein Backup?",
            "... Ich bin nicht faul, ich bin im Energiesparmodus.", "... ZModem: Zero Tolerance Modem",
            "... Windows: Ein 32-Bit-Aufsatz fuer einen 16-Bit-Patch...", "... Keep the carrier, lose the caller.",
            "... Nobody expects the Spanish Inquisition!", "... 2400 Baud sind genug fuer jeden."]
MAILERS = ["[DOS/Velmora V2.0]", "PointFix 1.41", "BoxPack 3.02 (C) 1992", "ZNetGate 0.97b", "FIDOZ 2.1 Gateway",
           "UUZ 1.12 / Gateway", "TermPoint 2.60a", "MiniPack R3"]
TEXT_WORDS = ("der die das und nicht mit ein eine ist auf fuer von den Box Modem Netcall Point Sysop Netz Nachricht "
              "Datei Programm schon noch auch aber wenn dann habe gibt heute morgen gestern Version Update Fehler "
              "Puffer Routing Gebuehr Telefon Leitung Baud Protokoll Archiv Diskette Platte Speicher Rechner").split()
ENGLISH_WORDS = ("the of and to in is that for it with as was on be by this are from or have an they which not "
                 "mail news gateway host site message file program version system network modem list digest "
                 "posting article user address sender reply follow subject server archive").split()
CP437_WORDS = [b"f\x81r", b"\x81ber", b"Gr\x81\xe1e", b"m\x94chte", b"h\x84tte", b"Geb\x81hren", b"Gr\x94\xe1e",
               b"\x8crger", b"gr\x94\xe1er", b"K\x84se", b"\x9abung", b"\x99l", b"Stra\xe1e", b"sch\x94n"]


@dataclass
class Message:
    start: int
    body: int
    end: int
    length: tuple
    mid: bytes
    recipients: list
    shapes: frozenset


@dataclass
class Sample:
    data: bytes
    sound: bytes
    messages: list
    trailer: bytes = b""
    damages: list = field(default_factory=list)
    touched: list = field(default_factory=list)

    def message(self, index):
        item = self.messages[index]
        return self.sound[item.start:item.end]



def person(rng):
    return rng.choice(FIRST), rng.choice(LAST)


def box_address(rng, first=None, last=None):
    if first is None:
        first, last = person(rng)
    user = rng.choice([f"{first}.{last}", f"{first[0]}.{last}", last, f"{first}_{last}", f"{first}{last[:3]}"])
    return f"{user}@{rng.choice(BOXES)}.{rng.choice(NETS)}"


def net_address(rng, first=None, last=None):
    if first is None:
        first, last = person(rng)
    user = rng.choice([f"{first.lower()}", f"{first[0].lower()}{last.lower()}", f"{last.lower()}",
                       f"{first.lower()}.{last.lower()}", f"{last.lower()[:6]}{rng.randrange(100)}"])
    return f"{user}@{rng.choice(HOSTS)}"


def fido_address(rng, first=None, last=None):
    if first is None:
        first, last = person(rng)
    point = f"p{rng.randrange(1, 40)}." if rng.random() < 0.4 else ""
    return (f"{first}_{last}@{point}f{rng.randrange(1, 900)}.n{rng.choice([240, 241, 2401, 2437, 2449])}"
            f".z2.fidonet.org")


def bang_path(rng, hops):
    return "!".join(rng.choice(["unido", "smurf", "sub", "incom", "mcsun", "uunet", "pyramid", "ira", "fub",
                                "tmpmbx", "bionic", "zelator"]) for _ in range(hops))


def words(rng, count, pool=TEXT_WORDS):
    return " ".join(rng.choice(pool) for _ in range(count))


def paragraph(rng, width=72, lines=None, pool=TEXT_WORDS, eol=b"\r\n"):
    """Lines of words wrapped at `width`, each ended by `eol`."""
    out = []
    for _ in range(lines or rng.randrange(2, 9)):
        line = words(rng, rng.randrange(4, 14), pool)[:width]
        out.append(line.encode() + eol)
    return b"".join(out)


def cp437_paragraph(rng, lines):
    out = []
    for _ in range(lines):
        parts = [rng.choice(CP437_WORDS) if rng.random() < 0.3 else rng.choice(TEXT_WORDS).encode()
                 for _ in range(rng.randrange(4, 12))]
        out.append(b" ".join(parts) + b"\r\n")
    return b"".join(out)


def zc_date(rng):
    year = rng.choice([1991, 1992, 1993, 1993, 1994])
    return (f"{year}{rng.randrange(1, 13):02}{rng.randrange(1, 29):02}{rng.randrange(24):02}{rng.randrange(60):02}"
            f"{rng.randrange(60):02}{rng.choice(['W+1', 'S+2', 'W+1', 'W+0', 'W-5', 'S-4'])}")


def rfc_date(rng):
    return (f"{rng.choice(['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'])}, {rng.randrange(1, 29)} "
            f"{rng.choice(['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'])} "
            f"{rng.choice([92, 93, 94])} {rng.randrange(24):02}:{rng.randrange(60):02}:{rng.randrange(60):02} "
            f"{rng.choice(['+0100', 'GMT', 'MET', '-0500', 'EST'])}")


def unique_mid(rng, used, style):
    while True:
        if style == "net":
            mid = f"{rng.randrange(1991, 1995)}{rng.randrange(10**8):08}.AA{rng.randrange(10**5):05}" \
                  f"@{rng.choice(HOSTS)}"
        elif style == "fido":
            mid = f"{rng.randrange(16**8):08x}@f{rng.randrange(1, 900)}.n2401.z2.fidonet.org"
        else:
            mid = f"{rng.randrange(16**8):08X}@{rng.choice(BOXES)}.{rng.choice(NETS)}"
        if mid not in used:
            used.add(mid)
            return mid



def signature(rng, name):
    kind = rng.randrange(4)
    if kind == 0:
        return f"-- \r\n{name}\r\n".encode()
    if kind == 1:
        return f"\r\nTschuess, {name.split()[0]}\r\n\r\n{rng.choice(TAGLINES)}\r\n".encode()
    if kind == 2:
        return (b"\r\nCiao,\r\n    " + name.encode() + b"\r\n\r\n\xda" + b"\xc4" * 30 + b"\xbf\r\n\xb3 " +
                name.encode().ljust(29) + b"\xb3\r\n\xc0" + b"\xc4" * 30 + b"\xd9\r\n")
    return (f"\r\n--\r\n  {name}   |  Mail: {net_address(rng)}\r\n  Phone +49 40 {rng.randrange(10**6, 10**7)}"
            f"  |  \"{rng.choice(TAGLINES)[4:]}\"\r\n").encode()


def body_plain(rng):
    first, last = person(rng)
    text = f"Hallo {rng.choice(['zusammen', 'Leute', 'alle', first])},\r\n\r\n".encode()
    for _ in range(rng.randrange(1, 4)):
        text += paragraph(rng) + b"\r\n"
    shapes = {"ascii"}
    if rng.random() < 0.5:
        text += b"> " + paragraph(rng, 60, 3).replace(b"\r\n", b"\r\n> ")[:-2] + paragraph(rng, 70, 2)
        shapes.add("quote")
    text += signature(rng, f"{first} {last}")
    shapes.add("signature")
    return text, shapes


def body_cp437(rng):
    first, last = person(rng)
    text = b"Hallo " + rng.choice(CP437_WORDS) + b",\r\n\r\n" + cp437_paragraph(rng, rng.randrange(3, 12))
    if rng.random() < 0.4:
        text += (b"\r\n\xc9" + b"\xcd" * 40 + b"\xbb\r\n\xba " + b"Gr\x81\xe1e an alle!".ljust(39) + b"\xba\r\n\xc8" +
                 b"\xcd" * 40 + b"\xbc\r\n")
    return text + signature(rng, f"{first} {last}"), {"cp437", "signature"}


def body_digest(rng):
    """A mailing list's digest: a table of contents, then many articles with their own header lines."""
    count = rng.randrange(3, 12)
    items = [(net_address(rng), rng.choice(SUBJECTS), rfc_date(rng)) for _ in range(count)]
    list_name = rng.choice(["info-ibmpc", "z-netz-l", "modem-talk", "msdos-c", "bbs-admin"])
    text = f"{list_name} Digest          {rfc_date(rng)}      Volume {rng.randrange(1, 12)} : " \
           f"Issue {rng.randrange(1, 300)}\r\n\r\nToday's Topics:\r\n\r\n".encode()
    text += b"".join(f"    {subject[:50]}\r\n".encode() for _, subject, _ in items)
    separator = rng.choice(["-" * 70, "-" * 30, "=" * 76, "------------------------------"])
    for sender, subject, date in items:
        text += f"\r\n{separator}\r\n\r\nDate: {date}\r\nFrom: {sender}\r\nSubject: {subject}\r\n".encode()
        if rng.random() < 0.3:
            text += f"Message-ID: <{rng.randrange(10**6)}@{rng.choice(HOSTS)}>\r\n".encode()
        text += b"\r\n" + paragraph(rng, 72, rng.randrange(2, 7), ENGLISH_WORDS)
    text += f"\r\n{separator}\r\n\r\nEnd of {list_name} Digest\r\n{'*' * len(list_name + ' Digest')}\r\n".encode()
    return text, {"digest", "separators", "ascii"}


def body_rfc_headers(rng):
    """Mail gated from the Internet that keeps the original header lines at the top of its text."""
    sender = net_address(rng)
    lines = [f"Received: from {rng.choice(HOSTS)} by {rng.choice(HOSTS)} with SMTP id AA{rng.randrange(10**5):05}",
             f"        (5.65c/IDA-1.4.4); {rfc_date(rng)}",
             f"Return-Path: <{sender}>", f"From: {sender}", f"To: {box_address(rng)}",
             f"Subject: {rng.choice(SUBJECTS)}", f"Date: {rfc_date(rng)}",
             f"Message-Id: <{rng.randrange(10**8)}@{rng.choice(HOSTS)}>", f"X-Mailer: ELM [version 2.3 PL11]"]
    rng.shuffle(lines[2:])
    text = "\r\n".join(lines).encode() + b"\r\n\r\n" + paragraph(rng, 72, rng.randrange(3, 10), ENGLISH_WORDS)
    return text + signature(rng, " ".join(person(rng))), {"rfc-headers", "ascii"}


def body_fido(rng):
    """Mail gated from FidoNet: kludge lines, a tear line and an origin, lines ended by CR alone or by CR LF."""
    eol = b"\r" if rng.random() < 0.4 else b"\r\n"
    net = f"2:{rng.choice([240, 241, 2401, 2437])}/{rng.randrange(1, 900)}"
    text = (b"\x01MSGID: " + f"{net} {rng.randrange(16**8):08x}".encode() + eol +
            (b"\x01REPLY: " + f"{net} {rng.randrange(16**8):08x}".encode() + eol if rng.random() < 0.5 else b"") +
            b"\x01PID: " + rng.choice([b"GoldED 2.41", b"TimEd 1.01", b"FMail 0.94"]) + eol)
    text += b"Hallo All!" + eol + eol + paragraph(rng, 76, rng.randrange(2, 8), eol=eol) + eol
    text += b"--- " + rng.choice([b"GoldED 2.41", b"Squish v1.01", b"FastEcho 1.30"]) + eol
    text += f" * Origin: {rng.choice(BOXES).title()} Box, Hamburg ({net})".encode() + eol
    if rng.random() < 0.6:
        text += f"SEEN-BY: 240/5 10 11 12 2401/{rng.randrange(900)} 2437/7".encode() + eol
        text += f"\x01PATH: 2401/{rng.randrange(900)} 240/5".encode() + eol
    return text, {"fido", "lone-cr" if eol == b"\r" else "ascii"}


def uuencode(payload, name):
    out = [f"begin 644 {name}\r\n".encode()]
    for at in range(0, len(payload), 45):
        out.append(binascii.b2a_uu(payload[at:at + 45], backtick=True).rstrip(b"\n") + b"\r\n")
    out.append(b"`\r\nend\r\n")
    return b"".join(out)


def body_uuencoded(rng):
    name = rng.choice(["PATCH.ZIP", "TOOLS.ARJ", "LOGO.GIF", "FIX.EXE", "treiber.lzh", "readme.txt"])
    payload = binary_payload(rng, rng.randrange(200, 6000))[0]
    text = paragraph(rng, 70, rng.randrange(1, 4)) + b"\r\n" + uuencode(payload, name)
    if rng.random() < 0.5:
        text += b"\r\n" + f"size {len(payload)}\r\n".encode()
    return text, {"uuencode"}


def body_base64(rng):
    payload = binary_payload(rng, rng.randrange(200, 5000))[0]
    boundary = f"----={rng.randrange(10**9)}"
    encoded = base64.b64encode(payload)
    lines = b"\r\n".join(encoded[at:at + 76] for at in range(0, len(encoded), 76))
    text = (f"This is a multi-part message in MIME format.\r\n\r\n--{boundary}\r\nContent-Type: text/plain\r\n\r\n"
            .encode() + paragraph(rng, 72, 3, ENGLISH_WORDS) +
            f"\r\n--{boundary}\r\nContent-Type: application/octet-stream; name=\"data.zip\"\r\n"
            f"Content-Transfer-Encoding: base64\r\n\r\n".encode() + lines + f"\r\n\r\n--{boundary}--\r\n".encode())
    return text, {"base64", "mime"}


def binary_payload(rng, size):
    """File contents of a kind people send: an archive, an image, an executable, compressed data, all byte values."""
    kind = rng.randrange(7)
    noise = bytes(rng.randrange(256) for _ in range(size))
    if kind == 0:
        name = b"README.TXT"
        head = b"PK\x03\x04\x14\x00\x00\x00\x08\x00" + bytes(rng.randrange(256) for _ in range(16)) + \
            len(name).to_bytes(2, "little") + b"\x00\x00" + name
        return head + noise, "zip"
    if kind == 1:
        return b"\x60\xea" + bytes([rng.randrange(256) for _ in range(28)]) + b"TOOLS.ARJ\x00" + noise, "arj"
    if kind == 2:
        return b"!\x11-lh5-" + noise, "lzh"
    if kind == 3:
        return b"GIF89a" + (320).to_bytes(2, "little") + (200).to_bytes(2, "little") + b"\xf7\x00\x00" + noise, "gif"
    if kind == 4:
        return b"MZ" + bytes([size % 256, 1, 4, 0, 2, 0]) + b"\x00" * 18 + noise[:size // 2] + \
            b"\r\n$Program needs DOS 3.0\r\n$" + noise[size // 2:], "exe"
    if kind == 5:
        return zlib.compress(paragraph(rng, 72, max(4, size // 60)), 9), "compressed"
    every = list(range(256)) * max(1, size // 256)
    rng.shuffle(every)
    return bytes(every), "all-bytes"


def body_binary(rng):
    data, kind = binary_payload(rng, rng.choice([rng.randrange(1, 64), rng.randrange(256, 4096),
                                                 rng.randrange(4096, 30000)]))
    return data, {"binary", kind}


def body_long_lines(rng):
    """A text written without any line end inside its paragraphs, as some editors store it."""
    parts = [words(rng, rng.randrange(200, 900)).encode() for _ in range(rng.randrange(1, 4))]
    eol = rng.choice([b"\r\n", b"\r\n\r\n"])
    return eol.join(parts) + rng.choice([b"\r\n", b""]), {"long-lines"}


def body_tiny(rng):
    return rng.choice([b"", b"\r\n", b"x", b"ok", b"?", b"\x1a", b"\r", b"\n", b"  ", b"OK", b":)"]), {"tiny"}


def body_table(rng):
    """A table of numbers: a box's statistics, a price list, a modem's call log."""
    rows = rng.randrange(5, 40)
    kind = rng.randrange(3)
    if kind == 0:
        text = b"Monat    Anrufe   Uploads  Downloads   Bytes\r\n" + b"-" * 48 + b"\r\n"
        for month in range(rows % 12 + 1):
            text += f"{month + 1:02}/93  {rng.randrange(9999):7} {rng.randrange(999):9} {rng.randrange(9999):10}" \
                    f" {rng.randrange(10**9):10}\r\n".encode()
    elif kind == 1:
        text = b""
        for _ in range(rows):
            text += f"{rng.randrange(10**9, 10**10)}  {rng.randrange(100):3}  {rng.random() * 1000:9.2f}\r\n".encode()
    else:
        text = b"Datum      Zeit   Nummer         Baud  Dauer\r\n"
        for _ in range(rows):
            text += f"{rng.randrange(1, 29):02}.{rng.randrange(1, 13):02}.93 " \
                    f"{rng.randrange(24):02}:{rng.randrange(60):02}" \
                    f"  040-{rng.randrange(10**5, 10**7):<9} {rng.choice([2400, 9600, 14400, 16800]):5}" \
                    f" {rng.randrange(1, 900):5}\r\n".encode()
    return text, {"table"}


def body_list(rng):
    """A list of areas or of addresses, one a line, as a box posts its area list or a list keeper his members."""
    if rng.random() < 0.5:
        names = sorted(set(rng.choice(AREAS + NEWS + ECHOES) for _ in range(rng.randrange(5, 40))))
        text = b"Aktuelle Arealiste:\r\n\r\n" + b"".join(name.encode() + b"\r\n" for name in names)
    else:
        names = [rng.choice([box_address, net_address, fido_address])(rng) for _ in range(rng.randrange(5, 40))]
        text = b"".join(name.upper().encode() + b"\r\n" for name in names) if rng.random() < 0.5 else \
            b"Verteiler:\r\n" + b"".join(f"  {name}\r\n".encode() for name in names)
    return text, {"list"}


def body_dos_line_ends(rng):
    """A text as DOS editors leave it: a Ctrl-Z at its end, CR CR LF, lone LF from a Unix host, no last line end."""
    first, last = person(rng)
    text = paragraph(rng, 72, rng.randrange(2, 8))
    kind = rng.randrange(5)
    if kind == 0:
        return text + b"\x1a", {"ctrl-z"}
    if kind == 1:
        return text.replace(b"\r\n", b"\r\r\n"), {"cr-cr-lf"}
    if kind == 2:
        return text.replace(b"\r\n", b"\n") + f"-- \n{first} {last}\n".encode(), {"lone-lf"}
    if kind == 3:
        return text + f"Gruss, {first}".encode(), {"no-last-eol"}
    return text + b"\r\n\x1a\x1a\x1a", {"ctrl-z"}


BODIES = [(body_plain, 22), (body_cp437, 12), (body_digest, 5), (body_rfc_headers, 6), (body_fido, 7),
          (body_uuencoded, 5), (body_base64, 3), (body_binary, 8), (body_long_lines, 3), (body_tiny, 4),
          (body_table, 4), (body_list, 4), (body_dos_line_ends, 9)]


def pick_body(rng, binary=None):
    """A body of a kind chosen by its share; `binary` True or False limits the choice to binaries or to texts."""
    while True:
        maker = rng.choices([maker for maker, _ in BODIES], [weight for _, weight in BODIES])[0]
        if binary is None or (maker is body_binary) == binary:
            return maker(rng)



def line(name, value, separator=": "):
    text = value.encode() if isinstance(value, str) else value
    return name.encode() + separator.encode() + text


def _native(rng, mail):
    lines = [("ABS", mail["from"]), *[("EMP", to) for to in mail["to"]], ("BET", mail["subject"]),
             ("EDA", mail["date"]), ("MID", mail["mid"]), *[("BEZ", ref) for ref in mail["refs"]],
             ("ROT", mail["route"])]
    if mail["binary"]:
        lines += [("TYP", "BIN"), ("DDA", mail["date"]), ("FILE", mail["file"])]
    return lines + [("LEN", None)], ": ", {"native"}


def _uucp_gate(rng, mail):
    lines = [("ABS", mail["from"]), ("BET", mail["subject"]), ("ROT", mail["route"]), ("MID", mail["mid"]),
             ("EDA", mail["date"]), *[("EMP", to) for to in mail["to"]], *[("BEZ", ref) for ref in mail["refs"]]]
    extra = [("U-Path", bang_path(rng, rng.randrange(2, 9)) + "!" + mail["from"].split("@")[0]),
             ("U-Message-ID", f"<{mail['mid']}>"), ("U-X-Newsreader", "Tin [version 1.1 PL8]"),
             ("U-Lines", str(rng.randrange(5, 300))), ("U-Organization", "Universitaet, Rechenzentrum"),
             ("X-Gateway", f"{rng.choice(BOXES)}.ZER [UUCP/RFC 822 -> ZCONNECT]"), ("MAILER", rng.choice(MAILERS))]
    if mail["areas"]:
        extra.append(("U-Newsgroups", ",".join(to.split("/", 2)[2].lower().replace("/", ".") for to in mail["to"])))
        if rng.random() < 0.4:
            extra.append(("DISKUSSION-IN", mail["to"][0]))
    if rng.random() < 0.3:
        extra.append(("ANTWORT-AN", net_address(rng)))
    return lines + rng.sample(extra, rng.randrange(2, len(extra) + 1)) + [("LEN", None)], ": ", {"uucp-gate"}


def _fido_gate(rng, mail):
    lines = [("EMP", to) for to in mail["to"]] + [("ABS", mail["from"]), ("BET", mail["subject"]),
                                                  ("EDA", mail["date"]), ("MID", mail["mid"]), ("ROT", mail["route"])]
    extra = [("F-TO", rng.choice(["All", "Sysop", " ".join(person(rng))])), ("X-FTN-AREA", "ZNETZ.GATE"),
             ("X-FTN-MSGID", f"2:240/5 {rng.randrange(16**8):08x}"), ("X-FTN-PATH", "2401/1 240/5"),
             ("ORG", "FidoNet <-> Z-Netz Gateway"), ("MAILER", rng.choice(MAILERS))]
    return lines + rng.sample(extra, rng.randrange(1, len(extra) + 1)) + [("LEN", None)], ": ", {"fido-gate"}


def _point(rng, mail):
    lines = [("LEN", None), ("EMP", None), ("ABS", mail["from"]), ("BET", mail["subject"]), ("EDA", mail["date"]),
             ("MID", mail["mid"]), ("ROT", mail["route"])]
    extra = [("X-XP-NTP", "30"), ("X-XP-FTO", " ".join(person(rng))), ("ORG", "Privat"),
             ("POST", f"{rng.choice(LAST)}str. {rng.randrange(1, 99)}, 2000 Hamburg {rng.randrange(1, 80)}"),
             ("TELEFON", f"V+49-40-{rng.randrange(10**5, 10**7)}Q"), ("MAILER", rng.choice(MAILERS)),
             ("X-Charset", "IBM437"), ("PGP-KEY-AVAIL", "")]
    head = [("EMP", to) if name == "EMP" else (name, value) for name, value in lines for to in
            (mail["to"] if name == "EMP" else [None])]
    head += [("BEZ", ref) for ref in mail["refs"]] + rng.sample(extra, rng.randrange(1, 5))
    if mail["private"] and rng.random() < 0.2:
        head.append(("EB", ""))
    if mail["private"] and rng.random() < 0.15:
        head.append(("PRIO", rng.choice(["1", "2", "0"])))
    return head, ":" + rng.choice([" ", " ", ""]), {"point"}


def _packer(rng, mail):
    """Another mailbox's packer: all its names in mixed case, lines in an order of its own, a LEN padded."""
    lines = [("Mid", mail["mid"]), ("Eda", mail["date"]), ("Abs", mail["from"]), ("Bet", mail["subject"]),
             ("Rot", mail["route"]), *[("Emp", to) for to in mail["to"]], ("Len", None)]
    rng.shuffle(lines)
    extra = [("Oem", mail["to"][0]), ("O-Rot", mail["route"]), ("Mailer", rng.choice(MAILERS)),
             ("Kop", box_address(rng)), ("Stichwort", "Technik, Modem")]
    return lines + rng.sample(extra, rng.randrange(0, 3)), rng.choice([": ", ":\t", ":  "]), {"packer"}


PRODUCERS = [(_native, 30), (_uucp_gate, 22), (_fido_gate, 12), (_point, 24), (_packer, 12)]


def header(rng, mail, length):
    """The header lines of one message, empty line included, where its length's digits stand in it, and its
    recipients in their order."""
    producer = rng.choices([maker for maker, _ in PRODUCERS], [weight for _, weight in PRODUCERS])[0]
    lines, separator, shapes = producer(rng, mail)
    if mail["comment"]:
        lines.insert(len(lines) - 1, ("KOM", str(mail["comment"])))
    out, at = b"", None
    recipients = [value.encode() for name, value in lines if name.upper() == "EMP"]
    for name, value in lines:
        if value is None:  # the length line
            digits = str(length).zfill(rng.choice([0, 0, 0, 6])) if producer is _packer else str(length)
            text = line(name, "", separator)
            at = (len(out) + len(text), len(out) + len(text) + len(digits))
            out += text + digits.encode() + b"\r\n"
        else:
            out += line(name, value, separator) + b"\r\n"
    return out + b"\r\n", at, recipients, shapes


def compose(rng, used):
    """One piece of mail: its sender, recipients, header values and body, as one producer takes it over."""
    origin = rng.choices(["box", "net", "fido"], [55, 30, 15])[0]
    first, last = person(rng)
    sender = {"box": box_address, "net": net_address, "fido": fido_address}[origin](rng, first, last)
    if origin == "net" and rng.random() < 0.5:
        sender += f" ({first} {last})"
    fan = rng.random()
    if fan < 0.06:  # a distribution list
        to = [box_address(rng) for _ in range(rng.randrange(20, 45))]
    elif fan < 0.16:  # crossposted
        pool = NEWS if origin == "net" else ECHOES if origin == "fido" else AREAS
        to = rng.sample(pool, rng.randrange(2, 6))
    elif fan < 0.22:  # to an area and a copy by mail
        to = [rng.choice(AREAS), box_address(rng)]
    elif fan < 0.55:
        to = [rng.choice([box_address, net_address])(rng)]
    else:
        to = [rng.choice(AREAS + NEWS + ECHOES)]
    binary = rng.random() < 0.1
    body, shapes = pick_body(rng, binary)
    subject = rng.choice(CP437_SUBJECTS) if rng.random() < 0.15 else rng.choice(SUBJECTS)
    hops = rng.randrange(1, 12)
    mail = {"from": sender, "to": list(dict.fromkeys(to)), "subject": subject, "date": zc_date(rng),
            "mid": unique_mid(rng, used, origin), "route": bang_path(rng, hops) if origin != "fido" or hops > 6 else "",
            "refs": [unique_mid(rng, set(), origin) for _ in range(rng.choice([0, 0, 0, 1, 2, 6]))],
            "binary": binary, "file": rng.choice(["PATCH.ZIP", "LOGO.GIF", "TOOLS.ARJ", "FIX.EXE"]),
            "private": all("@" in name for name in to), "areas": not any("@" in name for name in to), "comment": 0}
    if not binary and rng.random() < 0.04 and len(body) > 40:
        mail["comment"] = rng.randrange(1, len(body) // 2)
        shapes = shapes | {"comment"}
    if len(mail["to"]) >= 20:
        shapes = shapes | {"distribution"}
    elif len(mail["to"]) > 1:
        shapes = shapes | {"crosspost" if mail["areas"] else "area-and-mail"}
    return mail, body, shapes


def sample(seed, kind="sound"):
    if kind != "sound":
        raise ValueError(f"no such kind: {kind}")
    rng = random.Random(f"zceleventh-{seed}")
    data, messages, used = b"", [], set()
    for _ in range(rng.randrange(10, 41)):
        mail, body, shapes = compose(rng, used)
        head, at, recipients, own = header(rng, mail, len(body))
        start = len(data)
        data += head + body
        messages.append(Message(start, start + len(head), len(data), (start + at[0], start + at[1]),
                                mail["mid"].encode(), recipients, frozenset(shapes | own)))
    return Sample(data, data, messages)


def read(data):
    """The messages of a sound buffer read by the format, as (bytes, id, recipients) each."""
    found, pos = [], 0
    while pos < len(data):
        end = data.index(b"\r\n\r\n", pos) + 4
        fields = [line.partition(b":") for line in data[pos:end - 4].split(b"\r\n")]
        values = [(name.upper(), value.lstrip(b" \t")) for name, _, value in fields]
        length = int(next(value for name, value in values if name == b"LEN"))
        mid = next(value for name, value in values if name == b"MID")
        found.append((data[pos:end + length], mid, [value for name, value in values if name == b"EMP"]))
        pos = end + length
    return found
