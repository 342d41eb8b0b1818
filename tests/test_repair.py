"""tolvarn, bfx and tessarc."""

import itertools
import random
import re

import pytest
from harness import callbuffer, zconnect
from harness.programs import run
from harness.screen import Console


def call_message(number, to="/AREA", sender="ME@BOX.ZER", length=None):
    body = b"Text of %d\r\n" % number * 3
    lines = [to, f"Subject {number}", sender, "9412241805", "BOX", f"{number}@BOX", "T", length or len(body)]
    return "".join(f"{line}\r\n" for line in lines).encode() + body


def zconnect_message(number=1, extra=(), body=None, **changes):
    body = b"Text of %d\r\n" % number * 3 if body is None else body
    header = dict(EMP="/AREA", ABS="me@box.zer", BET="Hi", EDA="19941224180500W+1", MID=f"{number}@box.zer", ROT="", LEN=len(body))
    lines = [f"{name}: {value}" for name, value in {**header, **changes}.items() if value is not None]
    return "".join(f"{line}\r\n" for line in [*lines, *extra, ""]).encode("cp437") + body


def damaged(messages, dice):
    """The buffer, and the messages that lie away from the damage."""
    parts, hit = list(messages), dice.sample(range(len(messages)), 4)
    for index in hit:
        at, cut = dice.randrange(len(parts[index])), dice.choice([0, 1, 20])
        parts[index] = parts[index][:at] + dice.randbytes(dice.choice([0, 1, 30])) + parts[index][at + cut:]
    return b"".join(parts), [m for i, m in enumerate(messages) if all(abs(i - index) > 1 for index in hit)]


def tolvarn(folder, buffer, *switches):
    (folder / "in-help").write_bytes(buffer)
    done = run("tolvarn", "-iin-help", "-oOut", *switches, "-An", "-Mn", cwd=folder)
    assert done.returncode == 0, done.text
    errors = folder / "TOLVARN.ERR"
    return (folder / "Out").read_bytes(), errors.read_bytes() if errors.exists() else b""


A, B, PERSONAL = call_message(1), call_message(2), call_message(3, to="YOU@BOX.ZER")
NO_AT = call_message(4, sender="NOBODY")
AREA, HANS = call_message(6, to="/Z-NETZ/ALT/TEST"), call_message(7, to="HANS@BIONIC.ZER")
NAMED, LOST_LF = call_message(8, sender="ME@BOX.ZER (Me)"), call_message(9).replace(b"9\r\nText", b"9\rText")
PIN = call_message(5, length=3)[:-2] + b"MEIN PIN 4711"  # a text that ends without a line end
LONG_ID = call_message(10**16)


@pytest.mark.parametrize("buffer, switches, kept, dropped", [
    (A + NO_AT + PERSONAL, [], A + NO_AT + PERSONAL, b""),
    (A + NO_AT + B, ["-aj"], A + B, NO_AT),
    (A + LONG_ID + NO_AT, ["-Mj"], A + NO_AT, LONG_ID),
    (A + PERSONAL + B, ["-P"], PERSONAL, b""),
    *[(A + call_message(5, length=n) + B, [], A + B, call_message(5, length=n)) for n in (5, -50, 10**12)],
    # A's length lands on the garbage in front of B's recipient: A stands, and so does B.
    (A + b"some garbage " + B, [], A + B, b"some garbage "),
    (b"junk\r\n" * 9 + A, [], A, b"junk\r\n" * 9),
    (A + B[:20], [], A, B[:20]),
    (A + B[:-1], [], A, B[:-1]),
    # Line ends and a Ctrl-Z behind the last message are no message of their own.
    (A + B + b"\r\n\x1a", [], A + B + b"\r\n\x1a", b""),
    # A length beyond the end of the file is damage like any other: the messages behind are found.
    (call_message(5, length=900) + A + B, [], A + B, call_message(5, length=900)),
    # A body that lost a byte or a line feed: the length runs into the recipient behind, whose rest is no address.
    (call_message(5, length=34) + AREA, [], AREA, call_message(5, length=34)),
    (LOST_LF + HANS, [], HANS, LOST_LF),
    # The search begins the recipient at an area's slash, not at the capitals of the text in front.
    (PIN + AREA, [], AREA, PIN),
    # The message behind damage is found with a real name behind its sender too.
    (call_message(5, length=3) + NAMED + B, [], NAMED + B, call_message(5, length=3)),
    # A header that damage hit: the message in front, whose length lands on it, stands.
    (A + B.replace(b"9412241805", b"94122x1805") + PERSONAL, [], A + PERSONAL, B.replace(b"9412241805", b"94122x1805")),
    (A + B.replace(b"BOX\r\n2@", b"BOX 2@") + PERSONAL, [], A + PERSONAL, B.replace(b"BOX\r\n2@", b"BOX 2@")),
], ids=range(19))
def test_tolvarn_parts_the_sound_from_the_damaged(tmp_path, buffer, switches, kept, dropped):
    assert tolvarn(tmp_path, buffer, *switches) == (kept, dropped)


def test_tolvarn_loses_nothing(tmp_path):
    dice = random.Random(1)
    for _ in range(30):
        buffer, spared = damaged([call_message(n) for n in range(60)], dice)
        kept, dropped = tolvarn(tmp_path, buffer)
        assert len(kept) + len(dropped) >= len(buffer) and all(message in kept for message in spared)


@pytest.mark.parametrize("kind, most", [("overwrite", 1), ("insert", 2), ("delete", 5), ("cr-inserted", 2),
                                        ("lf-lost", 1)])
def test_tolvarn_spares_what_the_damage_missed(tmp_path, kind, most):
    # 100 buffers with one damage each: the untouched messages come out as they were in all but a few, where an address
    # that clings to a text or binary body in front of it reads as well with the body's last bytes or without them.
    found = callbuffer.measure(tmp_path, kind, 100, "test")
    assert len(found["changed"]) <= most, found


def test_tolvarn_leaves_a_sound_buffer_as_it_is(tmp_path):
    # Each option drops exactly the messages that its rule names, and nothing else changes.
    def rules(message):
        sender, id, to = message.split(b"\r\n")[2], message.split(b"\r\n")[5], message.split(b"\r\n")[0]
        return {"-Aj": b" " not in sender and b"." in sender.partition(b"@")[2],
                "-Mj": len(id) <= 19 and b"@" in id, "-P": not to.startswith(b"/")}

    for n in range(40):
        dice = random.Random(n)
        messages = callbuffer.sound_buffer(dice)
        padding = dice.choice([b"", b"\x1a", b"\r\n"])
        buffer = b"".join(messages) + padding
        assert tolvarn(tmp_path, buffer) == (buffer, b"")
        for option in ["-Aj", "-Mj", "-P"]:
            kept, dropped = tolvarn(tmp_path, buffer, option)
            wanted = b"".join(m for m in messages if rules(m)[option])
            unwanted = b"".join(m for m in messages if not rules(m)[option])
            assert kept == wanted + padding and dropped == (b"" if option == "-P" else unwanted)


def test_tolvarn_asks_and_refuses(tmp_path):
    (tmp_path / "in").write_bytes(A.replace(b"Subject", b"\x1b[2J") + NO_AT)
    done = run("tolvarn", input=b"j\nn\nin\nout\n", cwd=tmp_path)
    assert "2 Nachrichten gelesen, davon 1 fehlerhafte gelöscht." in done.text
    for answers in (b"n\nn\n\n", b"n\nn\nin\n./in\n", b"n\nn\nTOLVARN.ERR\nout\n", b"n\nn\nnone\nout\n"):
        assert run("tolvarn", input=answers, cwd=tmp_path).returncode == 1
        assert (tmp_path / "in").read_bytes().endswith(NO_AT)
    # The screen ends on the last message, however fast the ones before it went by.
    (tmp_path / "shown").write_bytes(A + NO_AT.replace(b"Subject", b"\x1b[2J"))
    with Console("tolvarn", "-A", "-M", "-ishown", "-oout", cwd=tmp_path) as console:
        assert console.exit_code() == 0
        assert console.lines[2:5] == ["Nachricht 2", "/AREA", "←[2J 4"]


M, NEXT = zconnect_message, zconnect_message(2)
MANY = [f"X-{n}: " + "x" * 3 * n for n in range(120)]


@pytest.mark.parametrize("message, report, repaired", [
    (M(LEN=32), "Nachricht würde vergrößert", M()),
    (M(LEN=40), "Nachricht würde gekürzt", M()),
    (M(LEN=5000), "Nachricht würde gekürzt", M()),
    (M(LEN=-200), "Nachricht würde vergrößert", M()),
    (M(LEN=10**12), "LEN würde korrigiert", M()),
    (M(LEN="33 "), "LEN würde korrigiert", M()),
    (M(LEN=1, extra=["LEN: 33"]), "1 mehrfache LEN würde(n) entfernt", M()),
    (M(LEN=None, extra=[*MANY, "LEN: 1", "LEN: 33"]), "1 mehrfache LEN würde(n) entfernt",
     M(LEN=None, extra=[*MANY[:94], "LEN: 33", *MANY[94:]])),
    (M(LEN=5, body=b"X-A: y\r\n" * 249 + M(9, body=b"") + b"tail\r\n"), "Nachricht würde vergrößert",
     M(body=b"X-A: y\r\n" * 249) + M(9, body=b"tail\r\n")),
    (M(BET=None), "BET würde ergänzt", M(BET=None, extra=["BET: (BFX: Betreff fehlt)"])),
    (M(LEN=None, body=b""), "LEN würde ergänzt", M(LEN=None, body=b"", extra=["LEN: 0"])),
    (M(extra=["EB: a@b.c"]), "EB würde aus AM entfernt", M()),
    (M(EMP="a@b.c", extra=["DISKUSSION-IN: /X"]), "DISKUSSION-IN würde aus PM entfernt", M(EMP="a@b.c")),
    (M(PRIO=1, extra=MANY), "PRIO würde aus AM entfernt", M(extra=MANY)),
    (M(extra=["BET: again", "BET: and again", "X: kept"] * 70), "62 mehrfache BET würde(n) entfernt", M(extra=["X: kept"] * 70)),
    (M().replace(b"\r\n", b"\n", 2), "Zeilentrennungen würden korrigiert", M()),
    (M(BET="H\x1bi"), "Warnung: Steuerzeichen in BET", M()),
    (M(EDA="19941324180500"), "Datum würde korrigiert", M(EDA="19941224180500W+0")),
    (M(EDA="202401011200W+1"), "Datum würde korrigiert", M(EDA="20240101120000W+0")),
    (M(FILE="C:\\DIR\\A.ZIP"), "Dateipfad würde entfernt", M(FILE="A.ZIP")),
    (M(ABS="me@box.zer  (Me)"), "Leerzeichen würde aus ABS entfernt", M(ABS="me@box.zer (Me)")),
    (M(TELEFON="V+49-1Q 030"), "Warnung: TELEFON: falsches Format", M(TELEFON="V+49-1Q 030")),
    (b"noise\r\n\r\nmore" + M(BET=None, extra=["BET: x"]), "headerloser Text würde entfernt", M(BET=None, extra=["BET: x"])),
], ids=range(23))
def test_bfx_reports_and_repairs(tmp_path, message, report, repaired):
    source = tmp_path / "Puffer"
    source.write_bytes(message + NEXT)
    checked = run("bfx", "-hzf", source, cwd=tmp_path)
    assert report in checked.text and "\x1b" not in checked.text
    assert report in (tmp_path / "BFX.LOG").read_text("cp437")
    assert checked.returncode == (0 if report.startswith(("Warnung", "headerlos")) else 1)
    run("bfx", "/HR", source)
    assert source.read_bytes() == repaired + NEXT and (tmp_path / "Puffer.BAK").read_bytes() == message + NEXT


def test_bfx_leaves_a_sound_buffer_as_it_is(tmp_path):
    # The bodies look like headers, are empty, span several blocks, or end in lines as a header's, as signatures do.
    signed = [M(body=b"Gruss\r\n" + end, MID=f"{n}@box.zer") for n, end in
              enumerate([b"Fon: 030-123456\r\nWWW: http://box.zer/\r\n", b"X-Mailer: Foo 1.2\r\n", b"PGP-Key: 0x1234ABCD\r\n",
                         b"TELEFON: 030-123456\r\n", b"\x93\x01BEZ: 1@box.zer\r\n", b"O-EDA: 19941224170000W+1\r\n"])]
    buffer = M(body=NEXT) + M(body=b"", extra=MANY) + M(body=random.Random(1).randbytes(300_000), PRIO=0) + NEXT
    buffer += b"".join(signed) + NEXT
    (tmp_path / "in").write_bytes(buffer)
    done = run("bfx", "-h", "in", "out", cwd=tmp_path)
    assert done.returncode == 0 and done.text.endswith("out\n\nNachrichten gesamt:     11\ndavon fehlerhaft:        0\n")
    assert (tmp_path / "out").read_bytes() == buffer


@pytest.mark.parametrize("first", [b"ORG: eine kleine box", b"X-Gate: via netz", b"Fo: bar", b"KOM: hallo welt",
                                   b"X-Q.V: 1", b"A/B: 1"])
def test_bfx_leaves_a_header_alone_that_begins_with_a_writers_own_line(tmp_path, first):
    # Where the buffer begins, or where a sound length leads: behind a text, one without a last line end, a binary body.
    for before in [b"", M(1), M(1, body=b"Gruss"), M(1, body=b"\x00\x01bin\xff", TYP="BIN")]:
        buffer = before + first + b"\r\n" + M(2) + M(3)
        (tmp_path / "in").write_bytes(buffer)
        done = run("bfx", "-r", "in", "out", cwd=tmp_path)
        assert done.returncode == 0 and (tmp_path / "out").read_bytes() == buffer, done.text


@pytest.mark.parametrize("first", [b"E: #0002#", b"X: 1", b"P: /Z-NETZ/ALT", b"X-Q.V: 1\r\nA/B: 1"])
def test_bfx_leaves_a_writers_own_first_lines_alone_behind_a_box_drawing(tmp_path, first):
    # A text may end in box drawings or a Ctrl-Z without a line end, and hold a lone LF or CR, as one that damage hit
    # elsewhere may too, or a binary body that lost its type; lines of names are no text's.
    for end, text in itertools.product([b"\xcd\xcd", b"\x1a", b"\xc4\xc4 Anna", b"#1#\xb0", b"\n\x01\xe9#1#"],
                                       [b"Hallo\r\n", b"Hal\nlo\r\n", b"Hallo\rWelt\r\n", b"Hallo #1#x\nWelt\r\n"]):
        buffer = M(1, body=text + end) + first + b"\r\n" + M(2) + M(3)
        (tmp_path / "in").write_bytes(buffer)
        done = run("bfx", "-r", "in", "out", cwd=tmp_path)
        assert done.returncode == 0 and (tmp_path / "out").read_bytes() == buffer, done.text


def test_bfx_finds_a_header_that_a_body_clings_to(tmp_path):
    # B's LEN runs into C, B's last line clings to C's first, and C's to D's.
    a, c, d, e = M(1), M(3, body=b"A closing note:\r\nsee:", LEN=None), M(4, EMP="/NET/T"), M(5)
    c = b"LEN: 21\r\n" + c
    b_body = b"x" * 11 + b"Look at the next message,\r\nsee:"
    (tmp_path / "in").write_bytes(a + M(2, body=b_body, LEN=60) + c + d + e)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Nachricht gekürzt" in done.text and "vergrößert" not in done.text and "ergänzt" not in done.text
    assert (tmp_path / "out").read_bytes() == a + M(2, body=b_body) + c + d + e
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("name, cut", [("ORG", 2), ("TYP", 1), ("O-EDA", 3)])
def test_bfx_finds_the_front_of_a_name_that_a_length_cut(tmp_path, name, cut):
    # A body that lost bytes and ends in binary: its LEN lands inside the next header's first name.
    body = b"\x01\xfe" * 20
    following = f"{name}: 19941224170000W+1\r\n".encode() + M(2)
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + cut) + following)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Nachricht gekürzt" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + following


@pytest.mark.parametrize("over", [5, 30])
def test_bfx_finds_a_name_of_the_writers_own_that_a_binary_body_clings_to(tmp_path, over):
    # The body lost bytes, holds colons of its own, and the next header's first line clings to its end; the LEN lands
    # on a later line of that header or inside one.
    body = b"\x01:\xfeAB" * 40 + b"Q7: \x02"
    following = b"X-QV-NTP: 40\r\n" + M(2)
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + len(b"X-QV-NTP: 40\r\n") + over) + following)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Nachricht gekürzt" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + following


@pytest.mark.parametrize("last", [b"Tel: 030 FAX: 040", b"Zeit: 12:30 UHR: ok", b"x: X-Note: y"])
def test_bfx_takes_no_word_of_a_text_for_a_name(tmp_path, last):
    # A's body lost a byte; its last line has colons, but the words in front of them are a text's.
    body = b"Hallo\r\n" + last + b"\r\n"
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + 1) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


def test_bfx_trusts_a_right_length_on_a_header_whose_first_line_is_unreadable(tmp_path):
    # B's first line, one of two recipients', was overwritten; A's length lands on it, and A's text quotes a sender.
    a = M(1, body=b"Hallo\r\nABS: quoted@box.zer\r\n")
    b = M(2, extra=["EMP: /NET/T"]).replace(b"EMP: /AREA", b"EM\x03@: /AREA")
    (tmp_path / "in").write_bytes(a + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "2@box.zer" in done.text and "vergrößert" not in done.text, done.text
    assert (tmp_path / "out").read_bytes().startswith(a) and (tmp_path / "out").read_bytes().endswith(M(3))
    # Bytes overwrote B's first two lines, leaving one line without a name.
    b = M(2).replace(b"EMP: /AREA\r\nABS: me@box.zer", b"E\x01\x93\xe2x\x7fr")
    (tmp_path / "in").write_bytes(a + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "unlesbare Headerzeile entfernt" in done.text and "vergrößert" not in done.text, done.text
    assert (tmp_path / "out").read_bytes().startswith(a) and (tmp_path / "out").read_bytes().endswith(M(3))
    # B lost its ABS and LEN lines to damage that left a line no writer makes: A's quote stays A's.
    b = M(2, ABS=None, LEN=None, extra=["LBS: me@box.zer"])
    (tmp_path / "in").write_bytes(a + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes().startswith(a + b"EMP: /AREA\r\n")


def test_bfx_trusts_a_right_length_on_a_header_that_damage_hit_in_several_lines(tmp_path):
    # Damage took B's subject, date, message ID and length in one line, and B ends the buffer.
    a = M(1)
    b = b"EMP: /AREA\r\nABS: me@box.zer\r\nLEN\xce>\x0b\xcc\x94}:\x0c\x1a:\xdb\t\xc4199D: 2@box.zer\r\nROT: \r\n\r\nText 2\r\n"
    (tmp_path / "in").write_bytes(a + b)
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    messages = zconnect.split((tmp_path / "out").read_bytes())
    assert messages[0] == a and messages[1].startswith(b"EMP: /AREA\r\nABS: me@box.zer\r\n"), messages


@pytest.mark.parametrize("name", [b"EMP", b"ABS", b"MID", b"LEN", b"ROT"])
def test_bfx_joins_a_name_that_a_stray_cr_parted_from_its_colon(tmp_path, name):
    (tmp_path / "in").write_bytes(M(1) + M(2).replace(name + b":", name + b"\r:") + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Zeilentrennungen korrigiert" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1) + M(2) + M(3)


def test_bfx_finds_a_name_that_a_stray_cr_parted_from_its_colon_behind_a_binary_body(tmp_path):
    # A's body gained bytes, so its length falls short; B clings to A's end and a CR came in between its name and colon.
    body = b"\x01\xfeAB" * 40
    a, b = M(1, body=body + b"\x93\xe2gained"), M(2)
    (tmp_path / "in").write_bytes(a.replace(b"LEN: %d" % len(body + b"\x93\xe2gained"), b"LEN: %d" % len(body)) +
                                  b.replace(b"EMP:", b"EMP\r:", 1) + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Nachricht vergrößert" in done.text and "Zeilentrennungen korrigiert" in done.text, done.text
    assert "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == a + b + M(3)


def cut_front(header, end):
    """A header whose first bytes, up to `end` within a later line, are gone but for the front of its first name."""
    return header[:2] + header[header.index(end) :]


@pytest.mark.parametrize(
    "b",
    [
        cut_front(M(2, extra=["EMP: /NET/T"]), b"REA\r\n"),  # every kind is left
        cut_front(M(2), b"x.zer\r\n"),  # two kinds went
        (b"LEN: 33\r\n" + M(2, LEN=None))[6:],  # only the length went, and no name is left
    ],
)
def test_bfx_trusts_a_right_length_on_the_rest_of_a_header_that_lost_its_first_bytes(tmp_path, b):
    a = M(1, body=b"Hallo\r\nMfG\r\n")
    (tmp_path / "in").write_bytes(a + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    repaired = (tmp_path / "out").read_bytes()
    assert "1@box.zer" not in done.text and "gekürzt" not in done.text, done.text
    assert repaired.startswith(a) and repaired.endswith(b"\r\n\r\n" + b"Text of 2\r\n" * 3 + M(3)), repaired


@pytest.mark.parametrize("last", [b"bps \xf6\xcfX:\xc7\xd2m #1", b"Fa\xe7\xdd\x9eHLzit: #1"])
def test_bfx_gives_a_line_that_damage_hit_to_the_body_where_a_short_length_lands_in_it(tmp_path, last):
    # Bytes came into A's last line, so its length lands on a name that no writer makes, in front of B.
    body = b"Hallo\r\n" + last + b"\r\n"
    a = M(1, body=body)
    (tmp_path / "in").write_bytes(a.replace(b"LEN: %d" % len(body), b"LEN: %d" % body.index(last[-8:])) + M(2) + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Nachricht vergrößert" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == a + M(2) + M(3)


@pytest.mark.parametrize("lone_lf", [False, True])
def test_bfx_gives_the_lines_of_a_text_back_to_it_where_its_length_lost_a_digit(tmp_path, lone_lf):
    # A's length lost its last digit, and perhaps a CR with it: it lands inside A's first line of words around a
    # colon, lines in front of B.
    body = b"Am 24.12.94 schrieb Bert: ja\r\nBM> Wer weiss: geht das?\r\n"
    a = M(1, body=body, LEN=len(body) // 10)
    (tmp_path / "in").write_bytes((a.replace(b"\r\nROT", b"\nROT") if lone_lf else a) + M(2) + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert done.returncode == 1 and "Nachricht vergrößert" in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


@pytest.mark.parametrize("length, hit", [
    (-1, b"A\xbc\x8a2\xf0\x1eBS: me"), (1, b"A\xbc\x8a2\xf0\x1eBS: me"), (25, b"A\xbc\x8a2\xf0\x1eBS: me"),
    # A's length is right; the damage ran B's sender into a line of its own, leaving bytes of no text but no control
    # one.
    (0, b"X-Gate: ZC\x95\xff\xf4f\x8cg\xb4 me"),
    # Or into a line of its own that it leaves as text: only the sender's address and name tell.
    (0, b"X-Mailer: Fe@box.zer (Me Too)"),
])
def test_bfx_leaves_a_quoted_line_in_its_body_where_damage_hit_that_line_of_the_next_header(tmp_path, length, hit):
    # A's text ends in a sender's line; damage hit B's own, and A's length may be wrong.
    body = b"Hallo\r\nABS: quoted@box.zer\r\n"
    a = M(1, body=body, LEN=len(body) + length)
    b = M(2, ABS=None, extra=[hit.decode("cp437")]) if length == 0 else M(2).replace(b"ABS: me", hit)
    (tmp_path / "in").write_bytes(a + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    messages = zconnect.split((tmp_path / "out").read_bytes())
    assert messages[0].endswith(body) and b"quoted" not in messages[1] and messages[2] == M(3), messages


@pytest.mark.parametrize("quoted, length", [
    (b"ABS: quoted@box.zer #1", 0), (b"ABS: quoted@box.zer #1", -1), (b"ABS: quoted@box.zer #1", 1),
    (b"ABS: quoted@box.zer #1", 3), (b"ABS: quoted@box.zer #1", 20), (b"IABS: quoted@box.zer #1", 0),
    (b"ABS: quoted@box.zer #1", "x1"),
])
def test_bfx_leaves_a_quoted_sender_in_its_body_where_the_next_header_lost_its_own(tmp_path, quoted, length):
    # A's text ends in a sender's line with words behind the address, as no writer makes one; damage took B's own
    # sender line, and A's length may be wrong or unreadable.
    body = b"Hallo\r\n" + quoted + b"\r\n"
    a = M(1, body=body, LEN=len(body) + length if isinstance(length, int) else length)
    (tmp_path / "in").write_bytes(a + M(2, ABS=None) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    messages = zconnect.split((tmp_path / "out").read_bytes())
    assert messages[0].endswith(body) and b"quoted" not in messages[1] and messages[2] == M(3), messages


KINDS = {"ABS": 1, "ANTWORT-AN": 3, "BET": 1, "BEZ": 3, "CRYPT": 1, "DDA": 1, "DISKUSSION-IN": 2, "EB": 1, "EDA": 1,
         "EMP": 3, "FILE": 1, "LEN": 1, "MID": 1, "O-EDA": 1, "OAB": 1, "PRIO": 1, "ROT": 1, "TELEFON": 1, "TRACE": 1,
         "WAB": 1}  # 1 once, 2 repeated in area mail only, 3 repeated anywhere
PERSONAL_ONLY = {"CRYPT", "EB", "TRACE"}
LINES = [b"Hello world", b"A closing note:", b"note:", b"see: the rest", b"PS: bye", b"BET: quoted", b"", b"x" * 300]


def random_message(dice, number):
    """Headers begin with a mandatory line, as the writers make them; bodies end anyhow and look like headers."""
    shape = dice.random()
    if shape < 0.1:
        body = dice.randbytes(dice.randrange(400))
    elif shape < 0.2:
        body = b"Forwarded:\r\n" + random_message(dice, number + 1000)
    else:
        body = b"\r\n".join(dice.choices(LINES, k=dice.randrange(8)))
        body += dice.choice([b"\r\n", b"", b"see:", b"note:\r\nsee:"])
    header = dict(EMP=dice.choice(["/NET/T", "bert@box.zer"]), ABS="me@box.zer", BET=f"Hi {number}",
                  EDA="19941224180500W+1", MID=f"{number}@box.zer", ROT="", LEN=len(body))
    lines = [f"{name}: {value}" for name, value in dice.sample(list(header.items()), len(header))]
    for extra in dice.choices(["X-VLM-OAB: someone", "ORG: Box", "TYP: BIN", "BEZ: 1@box.zer"], k=dice.randrange(3)):
        lines.insert(dice.randrange(1, len(lines) + 1), extra)
    return "".join(f"{line}\r\n" for line in [*lines, ""]).encode() + body


def is_sound(buffer):
    """Whether bfx may call the buffer clean: a chain of whole headers without faults, each with its body."""
    at = 0
    while at < len(buffer):
        end = buffer.find(b"\r\n\r\n", at)
        if end < 0:
            return False
        lines = buffer[at:end].split(b"\r\n")
        if any(b"\r" in line or b"\n" in line or b":" not in line for line in lines):
            return False
        names = [line.split(b":")[0].decode("cp437").upper() for line in lines]
        values = {name: line.partition(b":")[2].lstrip(b" \t") for name, line in zip(names, lines)}
        personal = any(b"@" in line.partition(b":")[2] for name, line in zip(names, lines) if name == "EMP")
        area = any(b"@" not in line.partition(b":")[2] for name, line in zip(names, lines) if name == "EMP") or "EMP" not in names
        kind = 3 if personal and area else 1 if personal else 2
        for name in set(names) & KINDS.keys():
            if names.count(name) > 1 and KINDS[name] == 1 or name in PERSONAL_ONLY and kind & 1 == 0:
                return False
            if name == "DISKUSSION-IN" and kind & 2 == 0 or name == "PRIO" and kind == 2 and values[name] != b"0":
                return False
        length = values.get("LEN", b"").decode("cp437")
        if not {"ABS", "BET", "EDA", "EMP", "MID", "ROT"} <= set(names) or not re.fullmatch(r" *[+-]?\d+", length):
            return False
        at = end + 4 + int(length)
        if at > len(buffer):
            return False
    return True


def damage(dice, messages):
    """The buffer with up to three stretches damaged, and the messages whose bytes and end the damage spared."""
    buffer, starts = b"".join(messages), list(itertools.accumulate(map(len, messages), initial=0))
    ends = [start + message.index(b"\r\n\r\n") + 4 for start, message in zip(starts[1:], messages[1:])] + [len(buffer)]
    spared = set(range(len(messages)))
    for at in sorted(dice.sample(range(len(buffer)), dice.randrange(1, 4)), reverse=True):
        cut, new = dice.choice([(dice.randrange(1, 30), dice.randbytes(dice.randrange(30))), (1, b"\r"), (1, b"")])
        spared -= {i for i in spared if starts[i] <= at + max(cut, 1) and at - 1 < ends[i]}
        buffer = buffer[:at] + new + buffer[at + cut:]
    return buffer, b"".join(messages[i] for i in sorted(spared)), [messages[i] for i in sorted(spared)]


@pytest.mark.parametrize("seed", range(10))
def test_bfx_repairs_random_damage_and_spares_the_rest(tmp_path, seed):
    dice = random.Random(seed)
    for _ in range(100):
        messages = [random_message(dice, n) for n in range(dice.randrange(3, 10))]
        buffer, _, spared = damage(dice, messages)
        (tmp_path / "in").write_bytes(buffer)
        assert run("bfx", "in", "out", cwd=tmp_path).returncode in (0, 1)
        repaired = (tmp_path / "out").read_bytes()
        assert is_subsequence(spared, repaired), buffer
        assert run("bfx", "out", cwd=tmp_path).returncode == (0 if is_sound(repaired) else 1), buffer


def is_subsequence(messages, buffer):
    at = 0
    for message in messages:
        at = buffer.find(message, at)
        if at < 0:
            return False
        at += len(message)
    return True


def test_bfx_keeps_the_messages_around_a_damaged_header(tmp_path):
    public = M(1, body=b"Public text\r\n")
    private = M(2, EMP="anna@box.zer", BET="Very private", body=b"Secret text\r\n")
    last = M(3, extra=["X-Mailer: Foo"], body=b"Last text\r\n")
    broken = private.replace(b"private", b"pri\rvate")
    for buffer, repaired in [(public + broken + last, public + private + last), (broken + last, private + last)]:
        (tmp_path / "in").write_bytes(buffer)
        done = run("bfx", "-r", "in", "out", cwd=tmp_path)
        assert done.returncode == 1 and "vergrößert" not in done.text and "headerlos" not in done.text, done.text
        assert (tmp_path / "out").read_bytes() == repaired
    # A later line of its header hit by bytes that hold line ends: its own LEN still leads on to the last message.
    hit = private.replace(b"BET: Very private", b"\n\xd6\nn\xa1\x0cz")
    (tmp_path / "in").write_bytes(public + hit + last)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    repaired = (tmp_path / "out").read_bytes()
    assert "vergrößert" not in done.text and "gekürzt" not in done.text, done.text
    assert repaired.startswith(public) and repaired.endswith(b"\r\n\r\nSecret text\r\n" + last), repaired
    # Damage took the front of a header's first line: the length before lands on the rest, which is the header's.
    (tmp_path / "in").write_bytes(public + private[7:] + last)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    repaired = (tmp_path / "out").read_bytes()
    assert "unlesbare Headerzeile entfernt" in done.text and "EMP ergänzt" in done.text, done.text
    assert repaired.startswith(public + b"ABS:") and repaired.endswith(b"\r\n\r\nSecret text\r\n" + last), repaired
    # A header too long to be examined whole, hit by a stray separator: none of its lines is lost or glued to another.
    long = M(2, extra=[f"X-L{n:03d}: value{n:03d}" for n in range(107)])
    (tmp_path / "in").write_bytes(public + long.replace(b"value097", b"val\rue097") + last)
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    repaired = (tmp_path / "out").read_bytes()
    assert all(b"X-L%03d: value%03d\r\n" % (n, n) in repaired for n in range(107) if n != 97), repaired
    assert repaired.startswith(public) and repaired.endswith(last)
    # Found by the search, whatever name without blanks a writer gives a line, with a length too short or too long.
    for extra in ["X-Mailer: Foo", "X-Foo.Bar: 1", "X-A/B: 1"]:
        following = M(3, extra=[extra], body=b"Last text\r\n") + M(4)
        for wrong in (5, len(M(1)) + 20):
            (tmp_path / "in").write_bytes(M(1, LEN=wrong) + following)
            run("bfx", "-r", "in", "out", cwd=tmp_path)
            assert (tmp_path / "out").read_bytes() == M(1) + following, (extra, wrong)


def test_bfx_keeps_a_header_apart_that_damage_hit_in_several_lines(tmp_path):
    # The body in front gained bytes, so its length falls short; the header behind it lost a line end and got a stray
    # CR in another line, so that no reading finds it whole. It still begins a message of its own, mended.
    first, second, third = M(1, body=b"First text\r\n"), M(2, body=b"Second text\r\n"), M(3)
    grown = first.replace(b"First text", b"First \xee\xf5\x9e text")
    hit = second.replace(b"BET: Hi\r\nEDA", b"BET: Hi\rEDA").replace(b"MID: 2@b", b"MID: 2@b\r")
    (tmp_path / "in").write_bytes(grown + hit + third)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert re.search(r"2@box\.zer +Zeilentrennungen korrigiert", done.text), done.text
    assert (tmp_path / "out").read_bytes() == grown.replace(b"LEN: 12", b"LEN: 16") + second + third
    # So is the first header, whose first line bytes overwrote: only they go as text without a header.
    (tmp_path / "in").write_bytes(b"E\x8a\x8f\xa9\r\xa2?" + hit[len(b"EMP: /AREA"):] + third)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "headerloser Text entfernt" in done.text and "EMP ergänzt" in done.text, done.text
    repaired = (tmp_path / "out").read_bytes()
    assert repaired.endswith(b"\r\n\r\nSecond text\r\n" + third) and b"MID: 2@box.zer\r\n" in repaired, repaired


def test_bfx_splits_two_headers_that_ran_into_each_other_where_damage_hit_the_second_ones_end(tmp_path):
    # A lost its empty line and its body; bytes overwrote B's empty line. No reading finds B whole, but A repeats
    # every kind of its own: B begins where the kinds begin again.
    first = M(1, body=b"First text\r\n")
    a = first[: first.index(b"\r\n\r\n") + 2]
    b = M(2, extra=["X-Mailer: Foo"], body=b"Second text\r\n").replace(b"Foo\r\n\r\nSec", b"Fo\x04\x96\x10Hsec")
    (tmp_path / "in").write_bytes(a + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    messages = zconnect.split((tmp_path / "out").read_bytes())
    assert "mehrfache" not in done.text and len(messages) == 3, done.text
    assert b"MID: 1@box.zer" in messages[0] and b"2@box.zer" not in messages[0], messages
    assert b"MID: 2@box.zer" in messages[1] and b"second text" in messages[1] and messages[2] == M(3), messages


def test_bfx_removes_a_repeated_line_of_a_sound_header_and_splits_nothing(tmp_path):
    sound = b"EMP: /AREA\r\nABS: a@b.zer\r\nBET: s\r\nEDA: 19941224180000W+1\r\nMID: 2@b\r\nROT: \r\nLEN: 4\r\n\r\nbody"
    repeating = (b"MID: 1@b\r\nROT: \r\nABS: a@b.zer\r\nBET: s\r\nEDA: 19941224180000W+1\r\nEMP: /AREA\r\nLEN: 13\r\n"
                 b"ABS: a@c.zer\r\n\r\nHello there\r\n")
    (tmp_path / "in").write_bytes(repeating + sound)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "1 mehrfache ABS entfernt" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == repeating.replace(b"ABS: a@c.zer\r\n", b"") + sound


@pytest.mark.parametrize("last, lost", [
    (M(3, extra=["PRIO: 1"], body=b"Last text\r\n"), b"\r\n\r\n"),
    (M(3, body=b"Last text\r\n"), b"11\r\n\r\n"),
], ids=["PRIO", "LEN"])
def test_bfx_keeps_a_body_that_the_last_header_line_swallowed(tmp_path, last, lost):
    # The last header lost its empty line, and its last line holds the body: the checks must not take that away.
    (tmp_path / "in").write_bytes(M(1) + last.replace(lost + b"Last", b"Last"))
    assert run("bfx", "-r", "in", "out", cwd=tmp_path).returncode == 1
    repaired = (tmp_path / "out").read_bytes()
    body = repaired[repaired.rindex(b"\r\n\r\n") + 4:]
    assert repaired.startswith(M(1)) and body.endswith(b"Last text\r\n"), repaired


@pytest.mark.parametrize("lost, kept", [(b"\r\n\r\n", b"LEN: 11\r\n\r\nFazit: ok\r\n"), (b"11\r\n\r\nFa", b"\r\n\r\nzit: ok\r\n")],
                         ids=["empty line", "number and front of the body"])
def test_bfx_keeps_the_rest_of_a_body_that_ran_into_the_length_line(tmp_path, lost, kept):
    # Damage took a header's empty line, perhaps with its length and the body's front: what is left of the body in the
    # LEN line stays that message's, and the header behind keeps every line.
    second = M(2, body=b"Fazit: ok\r\n")
    (tmp_path / "in").write_bytes(M(1) + second.replace(lost, b"", 1) + M(3))
    assert run("bfx", "-r", "in", "out", cwd=tmp_path).returncode == 1
    repaired = (tmp_path / "out").read_bytes()
    assert repaired.startswith(M(1)) and repaired.endswith(kept + M(3)), repaired


FIRST, SECOND, THIRD = M(1, body=b"First text\r\n"), M(2, body=b"Second text\r\n"), M(3)
WITH_OWN_LINES = M(1, extra=["X-Mailer: FXoo 1.2", "X-Gate: ZC"], body=b"First text\r\n")
WORD_LINE_LAST = M(1, body=b"Some text\rFazit: ok\r\n")
LOST_EMPTY_LINE = M(2, extra=["EMP: /OTHER"], body=b"Second text\r\n")
NAMED_RECIPIENT = M(2, EMP="anna@one.zer (Anna Berg)", body=b"Second text\r\n")


@pytest.mark.parametrize("buffer, repaired", [
    # Stray line ends in a value made an empty line in front of the header's own lines: they stay its own.
    (WITH_OWN_LINES.replace(b"FXo", b"F\x01\n\nXo") + SECOND + THIRD, WITH_OWN_LINES + SECOND + THIRD),
    # A length falls short of a body's last line, a word's behind a stray CR: the line stays in that body.
    (WORD_LINE_LAST.replace(b"LEN: 21", b"LEN: 10") + SECOND + THIRD, WORD_LINE_LAST + SECOND + THIRD),
    # A header lost its empty line and the front of its body, and the length before was wrong: the line that the
    # damage made stays in that header, not in front of the next.
    (M(1, LEN=12, body=b"First \x01\x02\x03 text\r\n") + LOST_EMPTY_LINE.replace(b"ER\r\n\r\nSec", b"") + THIRD,
     b"EMP: /OTHond text\r\n\r\n" + THIRD),
    # A header lost its empty line and its body, in front of one whose recipient has a name in brackets: a writer's
    # name, not a text that ran into that line, which stays with its header.
    (FIRST[: FIRST.index(b"\r\n\r\n") + 2] + NAMED_RECIPIENT + THIRD, NAMED_RECIPIENT + THIRD),
], ids=["stray empty line", "word line", "lost empty line", "recipient's name"])
def test_bfx_keeps_each_line_with_its_message_where_damage_hid_the_border(tmp_path, buffer, repaired):
    (tmp_path / "in").write_bytes(buffer)
    assert run("bfx", "-r", "in", "out", cwd=tmp_path).returncode == 1
    assert (tmp_path / "out").read_bytes().endswith(repaired)


@pytest.mark.parametrize("kind", [*zconnect.KINDS, "mixed"])
def test_bfx_spares_what_the_damage_missed(tmp_path, kind):
    # 100 buffers of up to eleven messages each: the untouched messages come out as they were in 99 of them at least,
    # no text of an untouched message goes into another one, and nothing is dropped.
    found = zconnect.measure(tmp_path, kind, 100, "test")
    assert len(found["changed"]) <= 1 and not found["merged"] and not found["lost"], found


@pytest.mark.parametrize("kind, seed, number", [
    ("overwrite", "q6", 1010), ("insert", "m7", 483), ("insert", "m8", 570), ("delete", "n8", 1331),
    ("delete", "q3", 1419), ("mixed", "m4", 303), ("mixed", "m4", 644), ("mixed", "m4", 1135), ("mixed", "m6", 1471),
    ("mixed", "m7", 361), ("mixed", "m7", 505), ("mixed", "m7", 859), ("mixed", "n1", 1191), ("mixed", "p2", 1653),
    ("mixed", "m3", 360), ("mixed", "n5", 373), ("mixed", "p1", 27), ("mixed", "p3", 1276), ("mixed", "p7", 150),
    ("mixed", "q3", 93), ("mixed", "r1", 969), ("mixed", "r2", 1458), ("mixed", "r2", 1519), ("mixed", "r2", 1896),
    ("mixed", "r3", 249), ("mixed", "r5", 521), ("mixed", "s8", 1080), ("insert", "s7", 1754),
    ("delete", "t1", 484), ("overwrite", "t3", 1618), ("mixed", "other", 1728), ("mixed", "n1", 942),
    ("mixed", "n2", 662), ("mixed", "n4", 1731), ("mixed", "u4", 435), ("mixed", "p7", 1398), ("mixed", "q5", 399),
    ("mixed", "s8", 99), ("delete", "v6", 1864), ("delete", "y3", 1408), ("insert", "v1", 1497), ("mixed", "p5", 1237),
    ("mixed", "t4", 121), ("mixed", "t5", 822), ("mixed", "z1", 1239), ("mixed", "k1", 1242), ("mixed", "v7", 1226),
    ("mixed", "m4", 1604), ("mixed", "t2", 376), ("mixed", "t2", 178), ("mixed", "x4", 1498), ("mixed", "y4", 1847),
    ("mixed", "k4", 1379), ("mixed", "z5", 840), ("insert", "g2", 375), ("insert", "g8", 677), ("insert", "j1", 1774),
    ("overwrite", "j2", 1878), ("mixed", "j8", 1847), ("mixed", "f5", 891), ("mixed", "e2", 1358),
    ("mixed", "x6", 1872), ("mixed", "e7", 1485), ("delete", "y7", 1698), ("mixed", "h8", 1910), ("mixed", "u7", 1582),
    ("mixed", "v5", 670), ("mixed", "y5", 1425), ("mixed", "c7", 1966), ("delete", "c7", 1291),
    ("overwrite", "l3", 1233), ("mixed", "l1", 471), ("mixed", "i4", 1799), ("mixed", "i6", 454),
    ("mixed", "l7", 764), ("mixed", "l7", 1335), ("mixed", "o7", 492), ("mixed", "l4", 460), ("mixed", "a6", 105),
    ("mixed", "c8", 174), ("mixed", "z1", 1215), ("insert", "r9", 434), ("delete", "s9", 572),
    ("cr-inserted", "i9", 588), ("mixed", "z5", 1467), ("insert", "a10", 1132), ("insert", "l11", 1173),
    ("delete", "v11", 885), ("insert", "h12", 154),
    ("mixed", "r12", 28), ("mixed", "e11", 385), ("mixed", "a11", 635), ("mixed", "a11", 927), ("mixed", "i9", 515),
    ("overwrite", "b1", 1166), ("overwrite", "m2", 1325),
    ("delete", "eleventh", 1542), ("insert", "f13", 470), ("delete", "u2", 981), ("insert", "r11", 1528),
    ("mixed", "y3", 105), ("mixed", "c10", 1401), ("mixed", "k7", 1895), ("mixed", "q10", 259), ("mixed", "e12", 1392),
    ("mixed", "j1", 1739), ("mixed", "o12", 596), ("mixed", "z13", 1583), ("mixed", "h14", 48), ("mixed", "h14", 1314),
    ("mixed", "k12", 1446), ("mixed", "a13", 1522), ("mixed", "u14", 1255), ("insert", "x15", 1003),
    ("insert", "a16", 1605), ("mixed", "d16", 896), ("overwrite", "e3", 295), ("delete", "o9", 1746),
    ("mixed", "z8", 710), ("overwrite", "d14", 1919), ("mixed", "f2", 283), ("insert", "i2", 327),
    ("insert", "k5", 1635), ("mixed", "w15", 1904), ("mixed", "x15", 1796), ("mixed", "t16", 1296),
    ("insert", "k17", 987), ("cr-inserted", "m1", 264), ("insert", "s1", 1063), ("mixed", "i17", 1428),
    ("delete", "z19", 1639),
])
def test_bfx_keeps_apart_what_generated_buffers_once_merged(tmp_path, kind, seed, number):
    # Each of these once gave one message the text of another, or lost all of one's.
    damaged, messages, touched = zconnect.damaged_buffer(random.Random(f"{seed}/{kind}/{number}"), kind)
    verdict = zconnect.judge(damaged, zconnect.repair(tmp_path, damaged)[0], messages, touched)
    assert not verdict.merged and not verdict.lost, verdict


@pytest.mark.parametrize("kind, seed, number", [
    ("insert", "eleventh", 226), ("overwrite", "m5", 1017), ("insert", "t1", 1961), ("insert", "g2", 0),
    ("cr-inserted", "m8", 1393), ("cr-inserted", "q6", 1178), ("delete", "i1", 467), ("delete", "l1", 105),
    ("delete", "z9", 1908), ("delete", "a10", 214), ("delete", "b4", 1099), ("mixed", "eighth", 9),
    ("delete", "f16", 34), ("delete", "f16", 446), ("delete", "f16", 737), ("delete", "f16", 28),
    ("delete", "f16", 285), ("delete", "f16", 404), ("delete", "f16", 1019), ("delete", "s13", 1229),
    ("overwrite", "a10", 340), ("overwrite", "fourth", 984),
])
def test_bfx_leaves_alone_what_generated_buffers_once_changed(tmp_path, kind, seed, number):
    # A header's first line glued to a body's end, hit by damage or not, a stray CR behind its first letter or in its
    # value too, the first lines of one glued to a binary body whose length the damage shortened, and what a deletion
    # left of a first line behind a sound length: each of these once went to the body in front.
    damaged, messages, touched = zconnect.damaged_buffer(random.Random(f"{seed}/{kind}/{number}"), kind)
    verdict = zconnect.judge(damaged, zconnect.repair(tmp_path, damaged)[0], messages, touched)
    assert not verdict.changed and not verdict.merged, verdict


@pytest.mark.parametrize("buffer", [b"LEN:\nLEN:-123\n\r", b"LEN: -5\r\n\r\n\r\nEMP: x\r\n\r\n", b"\r", b":",
                                    b"T:\nLEN\n: IDN:\rEMP:\nABS:\nBET:\nEDA:\nMID:\nROT:\nLEN:\n\n"])
def test_bfx_mends_a_few_bytes_of_anything(tmp_path, buffer):
    # A negative length, read where the header goes on behind an empty line, once sent the reading before the file.
    (tmp_path / "in").write_bytes(buffer)
    assert run("bfx", "-r", "in", "out", cwd=tmp_path).returncode in (0, 1)
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


def test_bfx_never_destroys_its_source(tmp_path):
    buffer = M(LEN=1) + NEXT
    for name, arguments, fault in [("a", ["-da"], ""), ("a.BAK", ["-r"], ""), ("a.$$$", ["-r"], ""), ("a.BAK", ["a"], ""),
                                   ("BFX.LOG", ["-f"], ""), ("mpuffer.1", ["-r"], ""), ("a", ["b", "c"], ""),
                                   ("a", ["-q"], ""), ("a", ["-r"], "full:1")]:
        (tmp_path / name).write_bytes(buffer)
        assert run("bfx", name, *arguments, cwd=tmp_path, env={"VLM_FAULT": fault}).returncode == 2, arguments
        assert (tmp_path / name).read_bytes() == buffer
    assert run("bfx", "a", "good", "-dbad", cwd=tmp_path).returncode == 1
    assert ((tmp_path / "good").read_bytes(), (tmp_path / "bad").read_bytes()) == (NEXT, M())
    # The log is open before the error file is made, and says why the run ended: a file that reads, but is not made.
    (tmp_path / "BFX.LOG").unlink(missing_ok=True)
    assert run("bfx", "-f", "-d/proc/version", "a", cwd=tmp_path).returncode == 2
    log = (tmp_path / "BFX.LOG").read_bytes().decode("cp437")
    assert log.endswith("Kann Fehlerausgabedatei \"/proc/version\" nicht öffnen.\r\n\r\n"), log


def test_tessarc(tmp_path):
    tessarc = lambda *words, **env: run("tessarc", *words, cwd=tmp_path, env=env)
    (tmp_path / "in").mkdir()
    for name in ("b.1", "a.1", "c"):
        (tmp_path / "in" / name).write_text(name * 400_000)
    archive = tmp_path / "in" / "all"
    assert tessarc("a", archive, "in\\*.1").stdout == b"Adding: in/a.1\nAdding: in/b.1\n"
    whole = archive.read_text()
    assert whole == "a.1" * 400_000 + "b.1" * 400_000

    assert tessarc("m", archive, "in/a.1", VLM_FAULT="full:2").returncode == 1
    assert archive.read_text() == whole and (tmp_path / "in" / "a.1").exists()
    assert tessarc("M", archive, "in/../in/*.*").returncode == 0
    assert [path.name for path in archive.parent.iterdir()] == ["all"]
    assert (tessarc("x", archive, "in").returncode, tessarc("e", archive, ".").returncode) == (0, 0)
    assert archive.read_text() == (tmp_path / "all").read_text() == whole * 2 + "c" * 400_000

    for words, text in [(["l", "x"], "No params"), (["a"], "No file"), (["e", "all", "none"], "No dest-dir"), ([], "TESSARC a(dd)")]:
        assert tessarc(*words).returncode == 1 and text in tessarc(*words).text

    # An archive beyond what a size can say is left whole.
    with open(tmp_path / "huge", "wb") as huge:
        huge.truncate(2**31 + 10)
        huge.seek(2**31 + 5)
        huge.write(b"tail")
    assert tessarc("m", "huge", "all").returncode == 1
    assert (tmp_path / "huge").stat().st_size == 2**31 + 10 and (tmp_path / "all").exists()
