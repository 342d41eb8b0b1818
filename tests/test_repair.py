"""tolvarn, bfx and tessarc."""

import itertools
import os
import random
import resource

import pytest
from harness import callbuffer, mailbuffers, netcall38
from harness.programs import run, wait_until
from harness.screen import Console


def call_message(number, to="/AREA", sender="ME@BOX.ZER", length=None, body=None, kind="T"):
    body = b"Text of %d\r\n" % number * 3 if body is None else body
    lines = [to, f"Subject {number}", sender, "9412241805", "BOX", f"{number}@BOX", kind, length or len(body)]
    return "".join(f"{line}\r\n" for line in lines).encode("cp437") + body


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
NAMED, LOST_LF = call_message(8, sender="ME@BOX.ZER (Me)"), call_message(9).replace(b"9\r\nText", b"9\rText", 1)
# Behind NAMED, no length fits: a damaged date, and a length beyond the end of the file, both with real names too.
LOST_LF_HIT = call_message(5, body=b"Hallo\r\nWelt\r\n", length=14).replace(b"9412241805", b"94122x1805")
NO_FIT = call_message(6, sender="ME@BOX.ZER (Me)").replace(b"9412241805", b"94122x1805") + \
    call_message(9, sender="ME@BOX.ZER (Me)", length=900)
PIN = call_message(5, length=3)[:-2] + b"MEIN PIN 4711"  # a text that ends without a line end
LOST_LF_TOO = call_message(5, body=b"a\rb\rc\r\nHallo\rWelt\r\n", length=20)
PLUS_ONE, LAST_B = call_message(5, body=b"Hallo\r\n+1"), call_message(5, body=b"Hallo\r\nB")
LONE_CRS = call_message(5, body=b"a\rb\rc\rd\re\rf\r\nGruss 27591")
# A text with a line end of a lone CR of its own, whose last word, without a line end, is a capital.
ONE_CR_LAST_A = call_message(5, body=b"Hallo\rWelt\r\nGruss A")
ONE_CR_LINE, FAST = call_message(5, body=b"Hallo\rWelt\r\nGruss\rUwe\r"), call_message(7, to="2FAST@X2.SUB.DE")
SIGNED = b"Hallo Hans,\r\nwie geht es?\r\n\r\n-- \r\nKlaus - 0451/975751"  # a signature's number ends it
TEL = call_message(5, body=b"Hallo\r\nTel.: 0221/4711-0")  # a number's slash, not an area's
EMP_END = call_message(5, body=b"Hallo\r\nEMP:")  # a text that ends in a name and its colon, without a line end
ZONE = call_message(5, body=b"Hallo\r\nEDA: 19971009172335W+2")  # ... or in digits and signs behind a capital
LONG_ID = call_message(10**16)
SENT_BY_HANS = call_message(12, sender="HANS@BIONIC.ZER")
WAGNER = call_message(13, to="K_WAGNER@BOX.ZER")
ODD = call_message(20, to="HANS#MEIER@BOX.ZER")  # a recipient that passes the check but is no address
PHONE_END = call_message(5, body=b"Hallo\r\n4711")  # a text that ends in digits, without a line end
SIGNS = call_message(21, to="_2B8@BOX.ZER")
# A body that forwards a whole message, whose length lands on a header quoted behind it.
FORWARDS = call_message(14, body=b"weitergeleitet:\r\n" + call_message(15, body=b"Hallo\r\n") +
                        call_message(16, to="HANS@BIONIC.ZER", body=b"", length=999) + b"Gruss\r\n")
NO_CR = B.replace(b"\r\n33\r\n", b"\r\n33\n")  # a length line that lost its CR
# A binary whose bytes hold whole messages.
INNER = b"\x91\x82" + call_message(17, body=b"\x00\x13") + call_message(18, to="HANS@BIONIC.ZER") + b"\xfd\x0c"
LAST = call_message(19, kind="B", body=INNER)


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
    # ... also a text that holds lone CRs of its own, in a row. A text whose last line is "+1" or "B", or whose lines
    # end in lone CRs, or that holds a lone CR and ends in a word glued to the recipient, is sound as it stands.
    (LOST_LF_TOO + HANS, [], HANS, LOST_LF_TOO),
    *[(ending + HANS, [], ending + HANS, b"") for ending in (PLUS_ONE, LAST_B, LONE_CRS, ONE_CR_LAST_A)],
    # So is one that holds a lone CR and whose lines end in lone CRs too, in front of a recipient that begins with a digit.
    (ONE_CR_LINE + FAST, [], ONE_CR_LINE + FAST, b""),
    *[(end + to, [], end + to, b"") for end in (TEL, EMP_END, ZONE) for to in (HANS, AREA)],
    # A text that gained a stray CR in front of its last line "+1": its length lands on the "1", which with the area
    # name behind passes the check but is no address. Digits in front of an area's slash are the text's.
    (call_message(5, body=b"Hallo\r\n\r+1", length=9) + AREA, [],
     call_message(5, body=b"Hallo\r\n\r+", length=9) + AREA, b"1"),
    # A text that gained stray CRs inside its lines and ends in a number without a line end: its length lands as many
    # bytes early, on the number's last digits glued to the recipient behind, which keeps its own.
    *[(call_message(5, body=spoilt, length=len(SIGNED)) + HANS, [],
       call_message(5, body=spoilt[:len(SIGNED)], length=len(SIGNED)) + HANS, spoilt[len(SIGNED):])
      for spoilt in (SIGNED.replace(b"Hallo", b"Hal\rlo"), SIGNED.replace(b"Hallo", b"Hal\rlo").replace(b"ge", b"g\re"))],
    # A text that lost a byte: its length lands on the sign inside the name behind, where the name's first bytes run on
    # in front of it. A recipient glued to a text begins as a word does.
    (call_message(5, body=b"Hallo\r\nGruss", length=13) + WAGNER, [], WAGNER,
     call_message(5, body=b"Hallo\r\nGruss", length=13)),
    # A recipient that is no address, on which a length lands, begins its message where it begins as a recipient does:
    # with a user's name behind a byte that no address holds, as a binary's, or behind the digits that end a text.
    *[(end + ODD, [], end + ODD, b"") for end in (call_message(5, kind="B", body=b"\x01\xfe"), PHONE_END)],
    # So does a user's address that begins with signs, glued to digits that end a text: no name's front runs on in
    # front of them.
    (call_message(5, body=b"Hallo\r\n134") + SIGNS, [], call_message(5, body=b"Hallo\r\n134") + SIGNS, b""),
    # A text that gained such an end, whose length lands on it at the start of its line: the recipient read there holds
    # a colon, and the message behind is found.
    *[(EMP_END.replace(b"\r\n11\r\n", b"\r\n7\r\n") + to, [], call_message(5, body=b"Hallo\r\n") + to, b"EMP:")
      for to in (AREA, HANS)],
    # The search begins the recipient at an area's slash, not at the capitals of the text in front.
    (PIN + AREA, [], AREA, PIN),
    # So does the forward search where no length fits, behind a byte that no address holds.
    (call_message(5, length=3) + b"xx AN\x07" + AREA + b"\r\n", [], AREA + b"\r\n",
     call_message(5, length=3) + b"xx AN\x07"),
    # The message behind damage is found with a real name behind its sender too.
    (call_message(5, length=3) + NAMED + B, [], NAMED + B, call_message(5, length=3)),
    # ... also where no length behind fits, and the first header that passes every check is taken.
    (call_message(5, length=3) + NAMED + NO_FIT, [], NAMED, call_message(5, length=3) + NO_FIT),
    # A recipient that a body which lost a byte reads late is damage where the buffer holds the whole address
    # elsewhere, as a sender here.
    (SENT_BY_HANS + call_message(5, length=34) + HANS, [], SENT_BY_HANS + HANS, call_message(5, length=34)),
    # A header that damage hit, in front of a body that lost a line feed: its length lands on the next recipient's
    # second byte, which reads as no address, and that recipient begins where its line does.
    (A + LOST_LF_HIT + AREA + B, [], A + AREA + B, LOST_LF_HIT),
    # A header that damage hit: the message in front, whose length lands on it, stands.
    (A + B.replace(b"9412241805", b"94122x1805") + PERSONAL, [], A + PERSONAL, B.replace(b"9412241805", b"94122x1805")),
    (A + B.replace(b"BOX\r\n2@", b"BOX 2@") + PERSONAL, [], A + PERSONAL, B.replace(b"BOX\r\n2@", b"BOX 2@")),
    # ... also where bytes behind the digits of its length line are all the damage: the number is right, the header is
    # not sound. A length with blanks around it is.
    *[(A + B.replace(b"\r\n33\r\n", b"\r\n33%s\r\n" % junk) + PERSONAL, [], A + PERSONAL,
       B.replace(b"\r\n33\r\n", b"\r\n33%s\r\n" % junk)) for junk in (b" Pa", b"\x1a\x1a", b"^4\xfd")],
    *[(A + call_message(5, length=length) + B, [], A + call_message(5, length=length) + B, b"")
      for length in (" 33", "33 ")],
    # A length that lands on a header whole but for a length line that lost its CR, whose number leads on to a sound
    # one: no message inside the body in front ends the damage in front of it.
    (FORWARDS + NO_CR + PERSONAL, [], FORWARDS + PERSONAL, NO_CR),
    # A last message whose length gained a digit and runs past the end of the file, where with one digit fewer it
    # leads exactly to the end (or into the trailer): what its body holds that reads as messages is its own.
    *[(A + LAST.replace(b"\r\n%d\r\n" % len(INNER), b"\r\n%s\r\n" % longer) + trailer, [], A + trailer,
       LAST.replace(b"\r\n%d\r\n" % len(INNER), b"\r\n%s\r\n" % longer))
      for longer in (b"%d0" % len(INNER), b"9%d" % len(INNER)) for trailer in (b"", b"\r\n\x1a")],
], ids=range(54))
def test_tolvarn_parts_the_sound_from_the_damaged(tmp_path, buffer, switches, kept, dropped):
    assert tolvarn(tmp_path, buffer, *switches) == (kept, dropped)


@pytest.mark.parametrize("end", [b"Gruss:", b"bis bald", b"Ende\x1a"])
def test_tolvarn_finds_a_name_glued_to_the_text_whole(tmp_path, end):
    # Behind damage, the text in front ends in a colon, a small letter or a Ctrl-Z, glued to the next recipient: that is
    # where the recipient begins, though the buffer holds a shorter reading of it, another user's address.
    others, behind = call_message(1, to="MUELLER@LINK-K.ZER"), call_message(7, to="JMUELLER@LINK-K.ZER") + B
    for wrong in (3, 40, 700):
        spoilt = call_message(5, body=b"Hallo\r\n" + end, length=wrong)
        assert tolvarn(tmp_path, others + spoilt + behind) == (others + behind, spoilt), (end, wrong)


def test_tolvarn_loses_nothing(tmp_path):
    dice = random.Random(1)
    for _ in range(30):
        buffer, spared = damaged([call_message(n) for n in range(60)], dice)
        kept, dropped = tolvarn(tmp_path, buffer)
        assert len(kept) + len(dropped) >= len(buffer) and all(message in kept for message in spared)


# Where a body lost or gained bytes, its length may land inside the next recipient or in front of it and still read an
# address there that the buffer holds nowhere else, nor the whole address bytes of its line: that damaged buffer is a
# sound buffer as it stands, and tolvarn keeps it as it is (README). With the team's maker, so in about 2 of 100
# buffers with a deletion and in 2 to 3 of 100 with a stray CR in a binary body that ends in address bytes.
@pytest.mark.parametrize("maker, kind, most", [
    *[(callbuffer, kind, 3 if kind in ("delete", "cr-inserted") else 1) for kind in callbuffer.KINDS],
    *[(netcall38, kind, 1) for kind in netcall38.KINDS]], ids=lambda value: getattr(value, "__name__", value))
def test_tolvarn_spares_what_the_damage_missed(tmp_path, maker, kind, most):
    # 100 buffers with one damage each: the untouched messages come out as they were in all but `most` of them, and
    # at most one gives a message another's recipient or text while it reports no damage.
    found = maker.measure(tmp_path, kind, 100, "test")
    assert len(found["changed"]) <= most and len(found["silent"]) <= 1, found


@pytest.mark.parametrize("maker", [callbuffer, netcall38], ids=lambda maker: maker.__name__)
def test_tolvarn_writes_a_buffer_that_reads_as_sound(tmp_path, maker):
    # What a run wrote holds recipients that it cut where damage hit them; another run finds nothing to mend.
    for kind, number in itertools.product(maker.KINDS, range(40)):
        if maker is callbuffer:
            damaged = callbuffer.damaged_buffer(random.Random(f"again/{kind}/{number}"), kind)[0]
        else:
            damaged = netcall38.case("again", kind, number)[0]
        repaired = callbuffer.repair(tmp_path, damaged)[0]
        again, errors, report = callbuffer.repair(tmp_path, repaired)
        assert (again, errors) == (repaired, b"") and "davon 0 fehlerhafte" in report, (kind, number)


@pytest.mark.parametrize("spoilt", [call_message(5, length=5), call_message(5, length=360),
                                    call_message(5).replace(b"Text of 5", b"Text of 5 and more", 1)],
                         ids=["short", "long", "gained"])
@pytest.mark.parametrize("trailer", [b"\r\n", b"\x1a", b"\r\n\x1a"], ids=["crlf", "ctrl-z", "crlf-ctrl-z"])
def test_tolvarn_keeps_the_last_message_behind_damage_where_line_ends_or_a_ctrl_z_end_the_buffer(
        tmp_path, spoilt, trailer):
    # The buffer ends where only the line ends and Ctrl-Z that DOS tools leave behind the last message follow: a length
    # that lands there fits, as one that lands on the end of the file does, and the trailer stays behind. Behind damage,
    # that keeps the last message also where its sender carries a real name.
    assert tolvarn(tmp_path, A + spoilt + NAMED + trailer) == (A + NAMED + trailer, spoilt)


GRUSS = call_message(5, body=b"Hallo\r\nGruss")  # a text that ends without a line end


@pytest.mark.parametrize("buffer, kept, dropped, report", [
    # Bytes that hold no eight lines behind where the last length lands: no message begins there, and the message in
    # front stands where its body can end there, a text behind a line end or its Ctrl-Z, a binary anywhere. They are
    # damage, counted as the one more message that the end of the file cut off.
    *[(A + last + rest, A + last, rest, (3, 1)) for rest in (
        b"abc xyz", b"abc xyz\r\n", b"abc xyz\r\n\x1a", b"Noch eine Zeile Text\r\n", b"\x8f\r\x00\x1a\xfe\n#~\x07",
        b"Zeile\r\n" * 7) for last in (B, call_message(5, body=b"Hallo\r\n\x1a"), call_message(5, kind="B", body=b"\x01\xfe"))],
    # ... as are the first lines of a header, or all but its length line's end.
    (A + B[:20], A, B[:20], (2, 1)),
    (A + B + B[:-40], A + B, B[:-40], (3, 1)),
    # Inside a line of a text, the length may have run on into the rest of a message that lost its header: that
    # message goes whole.
    (A + GRUSS + b" abc xyz\r\n", A, GRUSS + b" abc xyz\r\n", (2, 1)),
    # A length that runs past the end of the file: that message goes whole.
    (A + B[:-1], A, B[:-1], (2, 1)),
    # Line ends and a Ctrl-Z behind the last message are no message of their own.
    (A + B + b"\r\n\x1a", A + B + b"\r\n\x1a", b"", (2, 0)),
], ids=range(23))
def test_tolvarn_reports_what_ends_the_buffer_behind_its_last_message(tmp_path, buffer, kept, dropped, report):
    (tmp_path / "in").write_bytes(buffer)
    done = run("tolvarn", "-iin", "-oout", "-An", "-Mn", cwd=tmp_path)
    errors = tmp_path / "TOLVARN.ERR"
    assert (tmp_path / "out").read_bytes() == kept
    assert (errors.read_bytes() if errors.exists() else b"") == dropped
    read, faulty = report
    assert f"{read} Nachrichten gelesen, davon {faulty} fehlerhafte gelöscht." in done.text, done.text
    assert (f"Fehler in Nachricht {read}. Datei-Ende" in done.text) == (faulty > 0), done.text


@pytest.mark.parametrize("end, to, kind", [
    (b"EMP: /CL/ALT/TEST", "/Z-NETZ/ALT/TEST", "T"), (b"Versand P", "GUEN22@BOX.ZER", "T"),
    (b"Fon: V+49-30-123456", "ANNA@BOX.ZER", "T"),
    # A user's name may begin with digits: behind a line end, they are no end of the text in front.
    (b"Gruss\r\n", "4711_X@BOX.ZER", "T"),
    # A binary has no lines or words: its last bytes are no front of a recipient, glued to it or behind an LF.
    (b"\x01\xfeZA98B", "HANS@BOX.ZER", "B"), (b"\x01\r\nTB", "ELKE-S@BOX.ZER", "B")])
@pytest.mark.parametrize("spoil", [lambda n: n[:1] + n[2:], lambda n: n[:1] + "0" + n[1:]], ids=["digit-lost", "digit-added"])
def test_tolvarn_begins_the_recipient_where_a_length_that_lost_or_gained_a_digit_points(tmp_path, end, to, kind, spoil):
    # Where a length lost or gained a digit, the search finds the next header in a line that the body in front clings
    # to, address bytes of the body and all: its recipient begins at the one place where the length with that digit
    # back, or without it, lands (of a body of 3xx bytes, the only such place in that line).
    body = b"Hallo Leute,\r\n" * 23 + end
    spoilt = call_message(5, body=body, length=spoil(str(len(body))), kind=kind)
    behind = call_message(7, to=to)
    assert tolvarn(tmp_path, A + spoilt + behind) == (A + behind, spoilt)


@pytest.mark.parametrize("body, to, kind, spoil", [
    # A length written behind a blank is read as the format reads it, its digits alone.
    (b"Hallo Leute,\r\n" * 23 + b"Versand P", "GUEN22@BOX.ZER", "T", lambda n: " " + n[:1] + n[2:]),
    # In a binary without a CR in front of the recipient, the length lands in the line that ends in the recipient: what
    # begins there as a header is the one that the search found, read from further in front.
    (b"\x01" * 250 + b"\n" + b"\x02" * 85, "4711_X@BOX.ZER", "B", lambda n: n[:1] + n[2:]),
    # A digit changed gives back the digits that begin a user's name, which the search took for the end of the text.
    (b"Hallo Leute,\r\n" * 23 + b"Gruss\r\n", "4711_X@BOX.ZER", "T", lambda n: n[:1] + "0" + n[2:])],
    ids=["behind-a-blank", "binary", "digit-changed"])
def test_tolvarn_mends_a_damaged_length_by_its_digits_as_the_format_reads_them(tmp_path, body, to, kind, spoil):
    # The message behind the damaged one begins where the length, mended by a digit, lands.
    spoilt = call_message(5, body=body, length=spoil(str(len(body))), kind=kind)
    behind = call_message(7, to=to)
    out, errors = tolvarn(tmp_path, A + spoilt + behind)
    if kind == "B":
        # There the damaged message stands where its own length lands, on what reads as a header that damage hit.
        assert out.startswith(A) and out.endswith(behind)
    else:
        assert (out, errors) == (A + behind, spoilt)


@pytest.mark.parametrize("to, back", [("MAX@Y.DE", "X@Y.DE"), ("/T-NETZ/PROGRAMMIEREN", "/PROGRAMMIEREN")])
@pytest.mark.parametrize("end", [b"\x01", b"Gruss\r\n\x1a", b"#1#"])
def test_tolvarn_keeps_a_recipient_whose_back_part_is_another_address(tmp_path, to, back, end):
    # Behind a body that does not end its line, a recipient that the buffer holds once is where the length lands, also
    # where the buffer holds its back part as an address of its own, again and again.
    often = b"".join(call_message(n, to=back, sender="X@Y.DE") for n in range(3))
    buffer = often + call_message(3, body=b"Hallo\r\n" + end) + call_message(4, to=to)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("to", ["O'BRIEN@BOX.ZER", "MÜLLER@BOX.ZER", "ÄRGER@BOX.ZER", "/Z-NETZ/ÖKO/ALLGEMEIN"])
@pytest.mark.parametrize("end, kind", [(b"Hallo\r\nGruss", "T"), (b"Tel. 4711", "T"), (b"\x01\xfe", "B")])
def test_tolvarn_reads_a_recipient_with_an_apostrophe_or_umlaut_whole(tmp_path, to, end, kind):
    # A user's name may hold an apostrophe, and an address the capital umlauts of the code page: behind a body that
    # does not end its line too, such a recipient is where the length lands.
    buffer = call_message(1, body=end, kind=kind) + call_message(2, to=to) + call_message(3, body=end, kind=kind)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("to, other, sender", [
    ("TBECKER@BOX.ZER", "BECKER@BOX.ZER", "BECKER@BOX.ZER"), ("/Z-NETZ/ALT/TEST", "/ALT/TEST", "BECKER@BOX.ZER"),
    ("4711_X@BOX.ZER", "BECKER@BOX.ZER", "4711_X@BIONIC.ZER")])
@pytest.mark.parametrize("end", [b"\r\n", b"\r\n\x1a"])
def test_tolvarn_finds_a_recipient_that_begins_its_line_whole(tmp_path, to, other, sender, end):
    # Behind a length that damage spoilt, the next message's recipient begins a line of the text in front: it is taken
    # whole, also where the buffer holds its back part elsewhere, as another user or area, and with the digits that a
    # user's name begins with, where the buffer holds that name elsewhere.
    others = call_message(1, to=other, sender=sender) + call_message(2, to=other)
    spoilt = call_message(3, body=b"Hallo\r\n" * 3 + end, length=4)
    behind = call_message(4, to=to)
    assert tolvarn(tmp_path, others + spoilt + behind) == (others + behind, spoilt)


@pytest.mark.parametrize("to, other", [("GUENTER.SCHULZE@BOX.ZER", "SCHULZE@OWL.ZER"),
                                       ("KERSTIN_PETERS@BOX.ZER", "PETERS@OWL.ZER")])
@pytest.mark.parametrize("end, kind", [(b"Hallo\r\nbis gestern.   ", "T"), (b"\x01\xfe\x85", "B")])
def test_tolvarn_cuts_no_recipient_at_the_dot_or_underscore_that_joins_its_names(tmp_path, to, other, end, kind):
    # Behind a length that damage spoilt, the search finds the next recipient behind a text's blanks or a binary's
    # bytes; the buffer holds the back part of its name as another user's name, at another box, which tells nothing of
    # where it begins.
    others = call_message(1, to=other) + call_message(2, sender=other)
    spoilt = call_message(3, body=b"Hallo\r\n" * 3 + end, length=4, kind=kind)
    behind = call_message(4, to=to)
    assert tolvarn(tmp_path, others + spoilt + behind) == (others + behind, spoilt)


@pytest.mark.parametrize("body, kind", [(b"B+1", "T"), (b"MfG", "T"), (b"\x01\xfeA", "B")])
def test_tolvarn_reads_a_length_line_that_lost_its_cr_to_its_lf(tmp_path, body, kind):
    # The length line then runs on into the body, and, where the body holds no CR, into the recipient behind: the
    # number in front of the LF, counted from behind it, says where that recipient begins.
    spoilt = call_message(5, body=body, kind=kind).replace(b"\r\n3\r\n", b"\r\n3\n")
    behind = call_message(7, to="UWE@BOX.ZER")
    assert tolvarn(tmp_path, A + spoilt + behind + B) == (A + behind + B, spoilt)


@pytest.mark.parametrize("spoil", [lambda m: m.replace(b"9412241805", b"94122x1805"),
                                   lambda m: m.replace(b"\r\nT\r\n", b"\r\nX\r\n"),
                                   lambda m: m.replace(b"\r\n3\r\n", b"\r\n3\n")], ids=["date", "type", "no-cr"])
def test_tolvarn_follows_the_length_of_a_damaged_first_header(tmp_path, spoil):
    # Where the buffer's first header is damaged, its own length still says where the message behind begins, also
    # where the text in front clings to that message's recipient.
    spoilt = spoil(call_message(5, body=b"MfG"))
    behind = call_message(7, to="UWE@BOX.ZER")
    assert tolvarn(tmp_path, spoilt + behind + B) == (behind + B, spoilt)


def test_tolvarn_reads_no_length_of_a_damaged_first_header_onto_a_recipient_read_early(tmp_path):
    # Its body gained a CR: its length lands on the Ctrl-Z that ends its text, glued to the recipient behind, which
    # reads as no address there. That message stands whole behind the damage.
    spoilt = call_message(5, body=b"Hal\rlo\r\n\x1a", length=8).replace(b"9412241805", b"94122x1805")
    behind = call_message(7, to="UWE@BOX.ZER")
    assert tolvarn(tmp_path, spoilt + behind) == (behind, spoilt)


@pytest.mark.parametrize("to", ["HANS@BIONIC.ZER", "/Z-NETZ/ALT/TEST"])
def test_tolvarn_keeps_a_message_whose_length_lands_on_a_damaged_header_that_begins_its_line(tmp_path, to):
    # The header behind lost all but its recipient and the front of its subject: the message in front, whose length
    # lands where that recipient begins its line, stands.
    hit = call_message(2, to=to)[:len(to) + 6] + b"Text of 2\r\n"
    assert tolvarn(tmp_path, A + hit + B) == (A + B, hit)
    # A header that lost a line end, behind a text whose last line is an address: read from that line, it is whole and
    # its length fits, but the length in front says that the message begins behind it.
    front = call_message(1, body=b"Hallo\r\n" + to.encode() + b"\r\n")
    hit = call_message(2, to=to).replace(b"Subject 2\r\n", b"Subject 2 ")
    assert tolvarn(tmp_path, front + hit + B) == (front + B, hit)
    # A length that lands on the line behind a whole header's recipient, which does not begin as a header does, ran
    # late: that header is the next message.
    spoilt = call_message(5, length=len(b"Text of 5\r\n" * 3) + len(to) + 2)
    behind = call_message(2, to=to).replace(b"Subject 2", b"WG: Hallo")
    assert tolvarn(tmp_path, spoilt + behind + B) == (behind + B, spoilt)


# A header that damage hit right behind its recipient's first bytes: bytes overwritten from there into the body, or
# lines of a log inserted there.
HIT = call_message(2, to="HANS@BIONIC.ZER")
OVERWRITTEN, INSERTED = HIT[:4] + b"\xff" * 80 + HIT[84:], HIT[:2] + b"12.08.93 06:44:06 CONNECT\r\n" * 3 + HIT[2:]


@pytest.mark.parametrize("front", [A, call_message(1, body=b"Hallo\r\nsiehe:")])
def test_tolvarn_keeps_a_message_whose_length_lands_on_a_recipient_that_damage_hit_behind_its_first_bytes(
        tmp_path, front):
    # The length of the message in front, digits alone, lands where the recipient's first bytes begin their line or
    # stand behind a byte that no address holds: that message stands, with the one behind the damage or without.
    assert tolvarn(tmp_path, front + OVERWRITTEN + B) == (front + B, OVERWRITTEN)
    assert tolvarn(tmp_path, front + OVERWRITTEN) == (front, OVERWRITTEN)
    output, errors = tolvarn(tmp_path, front + INSERTED + B)
    assert output.startswith(front) and output.endswith(B) and errors.startswith(INSERTED[:2])
    # A length line that damage reached tells nothing of where a header begins.
    spoilt = call_message(5, length="3 x", body=b"Hallo\r\nPC-Karte\r\n")
    assert tolvarn(tmp_path, spoilt + B) == (B, spoilt)


@pytest.mark.parametrize("end", [b"init 21496", b"\x07\xf4P@", b"Rechner."])
@pytest.mark.parametrize("to", ["/CL/KOMM/ALLGEMEIN", "B.LEHMANN@BOX.ZER"])
def test_tolvarn_keeps_a_message_whose_length_lands_on_a_damaged_header_glued_to_its_text(tmp_path, end, to):
    # The text in front ends in address bytes without a line end; its length, digits alone, lands on the whole first
    # line of a header whose date and length damage hit, an address up to its CR: that message stands.
    front = call_message(1, body=b"Hallo\r\n" + end)
    hit = call_message(2, to=to, body=b"x" * 870).replace(b"9412241805", b"\xb8\n9412241805")
    hit = hit.replace(b"\r\n870\r\n", b"\r\n87\r\n")
    assert tolvarn(tmp_path, front + hit + B) == (front + B, hit)
    # A length that lands inside a name, behind its capitals, lands on no header, though the rest of the line is an
    # address.
    spoilt = call_message(5, body=b"Hallo\r\nS.FUCHS@BOX.ZER\r\nmehr Text\r\n", length=len(b"Hallo\r\nS.FU"))
    assert tolvarn(tmp_path, spoilt + B) == (B, spoilt)


@pytest.mark.parametrize("hit", [B.replace(b"9412241805", b"94122x1805"), B.replace(b"\r\nT\r\n", b"\r\nX\r\n")])
def test_tolvarn_keeps_a_message_between_two_damaged_ones(tmp_path, hit):
    # Behind a length that lands in its own text, a whole message whose length lands on a header that damage hit
    # stands, and so does the one behind that header.
    spoilt = call_message(5, length=3)
    assert tolvarn(tmp_path, spoilt + A + hit + PERSONAL) == (A + PERSONAL, spoilt + hit)


def test_tolvarn_keeps_a_message_behind_damage_whose_length_lands_on_the_first_bytes_of_a_damaged_recipient(tmp_path):
    # Behind a header without a length, a whole message whose text ends without a line end has a length of digits
    # alone that lands on the first bytes of the next recipient, which a stray CR split: it stands.
    spoilt = call_message(5).replace(b"\r\n33\r\n", b"\r\n\r\n")
    glued = call_message(6, body=b"Hallo\r\nzmodem")
    hit = call_message(7, to="HANS@BIONIC.ZER").replace(b"HANS@BIO", b"HANS@BIO\r")
    assert tolvarn(tmp_path, A + spoilt + glued + hit + B) == (A + glued + B, spoilt + hit)


@pytest.mark.parametrize("end, to, lost", [
    (b"siehe:", "HANS@BIONIC.ZER", 2), (b"Gruss\r\n\x1a", "HANS@BIONIC.ZER", 1), (b"EMP:", "/Z-NETZ/ALT/TEST", 7)])
def test_tolvarn_reads_no_recipient_late_where_its_front_is_glued_to_the_text(tmp_path, end, to, lost):
    # Where a body that lost bytes lets its length run into the recipient behind, and the front of that recipient is
    # glued to a colon or the Ctrl-Z that ends the text, the message behind keeps its whole recipient, and the one in
    # front is damage. Where the length lands right behind the text, both are sound.
    body = b"Hallo\r\n" + end
    behind = call_message(7, to=to)
    assert tolvarn(tmp_path, call_message(5, body=body) + behind) == (call_message(5, body=body) + behind, b"")
    spoilt = call_message(5, body=body, length=len(body) + lost)
    assert tolvarn(tmp_path, spoilt + behind) == (behind, spoilt)


@pytest.mark.parametrize("lost", [2, 3])
def test_tolvarn_reads_no_recipient_late_where_the_texts_last_word_is_glued_to_its_front(tmp_path, lost):
    # A body that lost its last line end, or more, lets its length run into the recipient behind, glued now to the
    # text's last word ("MFG HANSANNA@BOX.ZER"), which reads late as an address that the buffer holds nowhere else
    # ("NA@BOX.ZER"), while it holds the one that begins inside the glued bytes: the message behind keeps that
    # recipient, and the one in front is damage.
    first, behind = call_message(1, to="ANNA@BOX.ZER"), call_message(3, to="ANNA@BOX.ZER")
    body = b"zwei\r\nMFG HANS\r\n"
    spoilt = call_message(2, to="OTTO@BOX.ZER", body=body[:-lost], length=len(body))
    assert tolvarn(tmp_path, first + spoilt + behind + B) == (first + behind + B, spoilt)
    # So does a user's name that the buffer holds at another box, behind the digits or signs that end the text.
    first, behind = call_message(1, to="HANS@OTHER.ZER"), call_message(3, to="HANS@LINK-K.ZER")
    spoilt = call_message(2, body=b"+", length=2)
    assert tolvarn(tmp_path, first + spoilt + behind + B) == (first + behind + B, spoilt)
    # A user's name that begins inside the glued bytes behind a capital tells nothing: a word may end in a name's first
    # capitals. A binary has no words: there an address inside the glued bytes tells nothing either.
    for end, kind, held in [(b"\x01CP", "B", "PKRAUSE@DORFBOX.ZER"), (b"Gruss\r\nMFG UP", "T", "PKRAUSE@DORFBOX.ZER"),
                            (b"\x01CP", "B", "PKRAUSE@FLOBOX.ZER")]:
        buffer = call_message(4, to=held) + call_message(5, body=end, kind=kind) + call_message(6, to="KRAUSE@FLOBOX.ZER")
        assert tolvarn(tmp_path, buffer) == (buffer, b""), (end, held)
    # Nor does a run of slashes in front of an area: texts that end in "/" and "//" in front of the same area.
    buffer = (call_message(4, body=b"Hallo\r\n/") + call_message(5, to="/Z-NETZ/ALT/TEST", body=b"Hallo\r\n//") +
              call_message(6, to="/Z-NETZ/ALT/TEST"))
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("end", [b"siehe /Z-NETZ/ALT/TEST\r\n", b"Tel: 0221/4711\r\n", b"Gruss HANS@BOX.ZER\r\n",
                                 b"siehe /Z-NETZ/ALT/TEST\r\nGRUSS", b"Gruss HANS@BOX.ZER\r\nMFG"])
@pytest.mark.parametrize("to", ["ANNA@BOX.ZER", "/MAUS/LOKAL"])
def test_tolvarn_reads_no_header_from_the_text_in_front_of_a_first_line_that_lost_its_cr(tmp_path, end, to):
    # The length in front lands on a header whose first line lost its CR: its LF ends that line, so what stands there
    # begins as a header does, and no header read from the end of the text in front, with that first line in its
    # subject, ends the message in front, also where the text's last bytes cling to it. That message stands; the one
    # that lost the CR is damage.
    front = call_message(1, body=b"Hallo\r\n" + end)
    hit = call_message(2, to=to).replace(to.encode() + b"\r\n", to.encode() + b"\n", 1)
    assert tolvarn(tmp_path, front + hit + B) == (front + B, hit)


@pytest.mark.parametrize("end, to", [(b"MfG", "HANS@BIONIC.ZER"), (b"AT&T", "HANS@BOX.ZER"), (b"iX", "JM@BOX.ZER"),
                                     (b"bis baldH", "ANS@BIONIC.ZER"), (b"Tel. 0221", "4711_X@BOX.ZER"),
                                     (b"+", "1ANNA@BOX.ZER"), (b"Gruss", "HANS#MEIER@BOX.ZER"),
                                     (b"Ende\x1a", "HANS#MEIER@BOX.ZER"), (b"Gruss", "_Q@BOX.ZER"),
                                     (b"bis bald", "-4711.X@BOX.ZER"), (b"Gruss\r\nX@X2.UUCP", "HANS#MEIER@BOX.ZER"),
                                     (b"GIF89a\x1a\x07\x1aXI", "JUERGEN@BOX.ZER"), (b"\x1a\x0e\t:QUCG", "ANKE@BOX.ZER"),
                                     (b"Tel. 4711\x1a", "#INFO@ELBE.ZER"), (b"Ciao, Erika\x1a", "$KASSE@BOX.ZER"),
                                     (b"Gruss, Ute\x1a", "!SYSOP/Z-NETZ/BRETTER/NEU"), (b"MfG\x1a", "1STBOX/SUB/PD")])
def test_tolvarn_reads_a_recipient_glued_to_a_word_of_the_text_where_the_length_lands(tmp_path, end, to):
    # A word of a text may end in capitals behind a small letter or a sign, and a user's name may begin with digits or
    # signs of an address: a recipient glued to the text is sound, where the buffer holds no other reading of it, also
    # one that passes the check but is no address, and, behind the Ctrl-Z that ends the text, one that begins with
    # digits or signs in front of an area or a user's name. Bytes that hold a Ctrl-Z in front of the colon or
    # Ctrl-Z glued to it are a binary's, not a text that ends there.
    buffer = call_message(5, body=b"Hallo\r\n" + end) + call_message(7, to=to)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("end, to", [(b"Gruss, Ute", "1STBOX/Z-NETZ/BRETTER/NEU"), (b"Ciao, Ute", "#INFO@ELBE.ZER"),
                                     (b"## Box 1.2 ##", "+49/Z-NETZ/ALT"), (b"Punktprogramm 3.1", "$KASSE/SUB/PD"),
                                     (b"behalten.", "\u00c4RGER/Z-NETZ/ALT")])
def test_tolvarn_ends_a_text_where_its_last_word_ends_lines_elsewhere(tmp_path, end, to):
    # A text whose last word ends lines of the buffer elsewhere (a greeting's name, a tagline) ends there: the length
    # that lands behind it is sound, whatever the recipient glued to it begins with.
    word = end.rsplit(b" ", 1)[-1]
    signed = call_message(4, body=b"Hallo\r\nbis dann " + word + b"\r\n")
    buffer = signed + call_message(5, body=b"Hallo\r\n" + end) + call_message(7, to=to)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("end, to, off, held", [(b"", "HANS@BIONIC.ZER", 2, call_message(3, sender="HANS@BIONIC.ZER")),
                                                (b"EMP:", "/Z-NETZ/ALT/TEST", -3, call_message(3, body=b"EMP: 60\r\n"))],
                         ids=["late", "early"])
def test_tolvarn_ends_no_text_in_a_word_that_lines_of_the_buffer_begin_with_longer(tmp_path, end, to, off, held):
    # A length a few bytes off cuts a word: what is left in front ("HA", "E") may end lines elsewhere, but glued to the
    # reading it begins lines of the buffer ("HANS@BIONIC.ZER", "EMP:"), and the message behind keeps its recipient.
    short = call_message(4, body=b"Hallo\r\n" + end[:1] + b" " + to[:2].encode() + b"\r\n" + end[:1] + b"\r\n")
    body = b"Hallo\r\n" + end
    spoilt, behind = call_message(5, body=body, length=len(body) + off), call_message(7, to=to)
    output, errors = tolvarn(tmp_path, held + short + spoilt + behind)
    assert output.startswith(held + short) and output.endswith(behind) and spoilt not in output, output


@pytest.mark.parametrize("body, kind, to", [(b"Hallo\r\n/BIONIC/SYSOP", "T", "SYSOP"),
                                            (b"Gruss\r/AMIGA/TALK", "T", "UUCP!HOST!UWE"),
                                            (b"\x02\xff/AMIGA/TALK", "B", "SYSOP")])
def test_tolvarn_keeps_a_recipient_that_is_no_address_behind_an_address_the_buffer_holds(tmp_path, body, kind, to):
    # A body may end in an area name without a line end, in front of a recipient that passes the check but is no
    # address: where the buffer holds that area elsewhere and the two glued together nowhere, the length that lands
    # between them is sound. Where it holds the glued one, a length that lands in it ran late.
    area = body[body.rindex(b"/", 0, body.rindex(b"/")):].decode()
    buffer = call_message(4, to=area) + call_message(5, body=body, kind=kind) + call_message(6, to=to)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")
    test2 = call_message(1, to="/Z-NETZ/ALT/TEST") + call_message(2, to="/Z-NETZ/ALT/TEST2")
    behind = call_message(7, to="/Z-NETZ/ALT/TEST2")
    spoilt = call_message(5, body=b"Hallo\r\n", kind=kind, length=len("Hallo\r\n/Z-NETZ/ALT/TEST"))
    assert tolvarn(tmp_path, test2 + spoilt + behind) == (test2 + behind, spoilt)


@pytest.mark.parametrize("body, kind", [(b"\x01L\xda", "B"), (b"\x02MAX", "B"), (b"Tel: 030-123456", "T"),
                                        (b"Gruss\r\n+1", "T"), (b"Gruss\r\nMFG@BIONIC.DE", "T")])
@pytest.mark.parametrize("to", ["HANS#MEIER@BOX.ZER", "-4711.X@BOX.ZER", "X3T"])
@pytest.mark.parametrize("as_sender", [True, False], ids=["sender", "recipient"])
def test_tolvarn_keeps_a_recipient_that_the_buffer_holds_whole_elsewhere(tmp_path, body, kind, to, as_sender):
    # A recipient may hold bytes that no address holds, begin with signs, or be no address at all; where the buffer
    # holds it whole elsewhere, as a recipient or a sender, it is no reading of address bytes that a length ran into
    # or landed in front of, behind a binary or a text alike, and not even behind a text that ends in an address
    # ("MFG@BIONIC.DE" glued to "X3T" makes one).
    held = call_message(4, sender=f"{to} (Hans Meier)") if as_sender else call_message(4, to=to)
    buffer = held + call_message(5, body=body, kind=kind) + call_message(6, to=to)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("end, kind", [(b"OK", "T"), (b"Gruss\r\nUWE", "T"), (b"\x8e\x01\n8", "B")])
def test_tolvarn_learns_nothing_of_a_recipient_from_copies_of_the_bytes_in_front(tmp_path, end, kind):
    # One message to many users is written once for each. Where copies that end in capitals or digits without a line
    # end stand in front of the same user's name at two boxes, the buffer holds the glued name ("OKVOGEL") twice,
    # each time behind the same bytes: that is no user whose address a length ran into.
    users = ["HANS@BOX.ZER", "VOGEL@SOLARIS.IN-BERLIN.DE", "UWE@BOX.ZER", "VOGEL@SOLARIS.ZNETZ.DE", "ME@BOX.ZER"]
    buffer = b"".join(call_message(7, to=to, body=end, kind=kind) for to in users)
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


def test_tolvarn_reads_a_recipient_late_behind_a_lost_line_feed_though_the_buffer_holds_the_rest(tmp_path):
    # A shorter address that the buffer holds is another user's: the text in front lost a line feed, and its length
    # runs a byte into the recipient behind.
    lost = call_message(5, body=b"Hallo\rWelt\r\n", length=len(b"Hallo\r\nWelt\r\n"))
    hotto, otto = call_message(6, to="HOTTO@BIONIC.ZER"), call_message(7, sender="OTTO@BIONIC.ZER")
    assert tolvarn(tmp_path, otto + lost + hotto) == (otto + hotto, lost)


@pytest.mark.parametrize("end, to", [(b"Gruss eine", "KARIN@BIONIC.ZER"), (b"Gruss Sysop", "UKOEHLER@BIONIC.ZER"),
                                     (b"siehe:", "HMEIER@KOMKOM.ZER")])
def test_tolvarn_begins_the_recipient_a_byte_early_behind_a_text_that_lost_a_line_feed(tmp_path, end, to):
    # A text whose lines end in CR LF, but one that lost its LF, lets its length land a byte late, inside the recipient
    # behind, which still reads as an address: the message behind keeps its whole recipient, and the one in front is
    # damage. With its length right, a text with a lone CR of its own is sound.
    body, behind = b"Hallo\r\nWelt\r\n" + end, call_message(7, to=to)
    lost = call_message(5, body=body.replace(b"\r\n", b"\r", 1), length=len(body))
    assert tolvarn(tmp_path, A + lost + behind + B) == (A + behind + B, lost)
    sound = A + call_message(5, body=body.replace(b"\r\n", b"\r", 1)) + behind + B
    assert tolvarn(tmp_path, sound) == (sound, b"")


@pytest.mark.parametrize("end", [b"Hallo\rWelt\r\nGruss A", b"Modem\rsiehe /Z-NETZ/ALT/TEST", b"Modem\rjetzt AT&F"])
def test_tolvarn_keeps_a_recipient_glued_to_a_text_with_a_lone_cr_of_its_own(tmp_path, end):
    # A text with one lone CR may end in a word of one capital, in address bytes, or in a word that lines of the buffer
    # end in elsewhere, glued to the recipient behind: there its length lands where the message behind begins.
    behind = call_message(7, to="JUERGEN@BOX.ZER")
    buffer = call_message(4, body=b"Init: AT&F\r\n") + call_message(5, body=end + b"\r\nGruss " + end[-1:]) + \
        call_message(6, body=end) + behind
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("to, late", [("/Z-NETZ/ALT/TEST", "T"), ("/ARCHIV/9412241805", "9412241805")])
def test_tolvarn_takes_no_header_line_of_a_type_or_digits_for_a_recipient_held_elsewhere(tmp_path, to, late):
    # Every header holds a type line and lines of digits alone; a length that ran late into a recipient onto such a
    # rest reads nothing that the buffer holds as a recipient.
    spoilt = call_message(5, body=b"Hallo\r\n", length=len(b"Hallo\r\n") + len(to) - len(late))
    behind = call_message(7, to=to)
    assert tolvarn(tmp_path, A + spoilt + behind) == (A + behind, spoilt)


def test_tolvarn_reads_no_ctrl_z_that_ends_a_text_into_the_recipient_behind(tmp_path):
    # Texts that end in a Ctrl-Z stand in front of the same recipient more than once: the length of a body that gained
    # a byte lands on the Ctrl-Z, which begins no recipient, though the buffer holds it with the recipient behind
    # elsewhere at the start of a line.
    ends, to = call_message(5, body=b"Hallo\r\n\x1a"), call_message(7, to="HANS@BIONIC.ZER")
    gained = call_message(6, body=b"Hal\rlo\r\n\x1a", length=8)
    assert tolvarn(tmp_path, ends + to + gained + to) == (ends + to + gained[:-1] + to, b"\x1a")


@pytest.mark.parametrize("end, to", [(b"DR_WHO@A.ZER.DE", ".UWKJF8S10V@KOELN.DE"), (b"Z@BOX.ZER", "-9CJM.M.KYW@BOX.ZER"),
                                     (b"MUELLER@BOX.ZER", ".NL.'G@BLN.ZER")])
def test_tolvarn_keeps_a_doubted_recipient_that_both_lengths_lead_to(tmp_path, end, to):
    # A text that ends in an address, glued to a recipient that begins with a sign: the length in front may have run
    # into that recipient, but no other reading of the bytes fits, and the header's own length leads exactly to the
    # next one. It is the message there, so that the buffer holds no join that a run would write and then doubt
    # again ("HANS#MEIER@X.DE" glued to the address).
    buffer = call_message(5, body=b"Hallo\r\n" + end) + call_message(6, to=to) + call_message(7, to="HANS#MEIER@X.DE")
    assert tolvarn(tmp_path, buffer) == (buffer, b"")


@pytest.mark.parametrize("spoil", [lambda m: m.replace(b"9412241805", b"94122x1805"),
                                   lambda m: m.replace(b"\r\nT\r\n", b"\r\nX\r\n")], ids=["date", "type"])
@pytest.mark.parametrize("behind", [b"", B], ids=["end", "sound"])
@pytest.mark.parametrize("to", ["XYZ", "Z-NETZ/ALT/TEST"])
def test_tolvarn_keeps_a_sound_message_that_only_a_damaged_ones_length_leads_to(tmp_path, spoil, behind, to):
    # The length of a message whose header damage hit leads exactly to a sound header whose recipient reads as no
    # address, and that header's own length leads exactly to a sound header or to the end: it is the message there.
    spoilt, doubted = spoil(call_message(5)), call_message(7, to=to)
    assert tolvarn(tmp_path, A + spoilt + doubted + behind) == (A + doubted + behind, spoilt)
    # Where that length lands on the Ctrl-Z that ends its text, the search reads the same header with the address
    # behind it as its recipient: that reading is the message there.
    spoilt = spoil(call_message(5, body=b"Hal\rlo\r\n\x1a", length=8))
    uwe = call_message(7, to="UWE@BOX.ZER")
    assert tolvarn(tmp_path, A + spoilt + uwe + behind) == (A + uwe + behind, spoilt)
    # Where the header's own length leads on to no sound header (its text gained a CR), nothing tells that a message
    # begins there: the damaged length ran late into the recipient, and "Z/ALT/TEST" is no recipient.
    spoilt = spoil(call_message(5, length=33 + len("/Z-NET")))
    gained = call_message(6, to="/Z-NETZ/ALT/TEST", body=b"Hal\rlo\r\nWelt", length=11)
    assert tolvarn(tmp_path, A + spoilt + gained + behind) == (A + behind, spoilt + gained)
    # Nor inside a line: a damaged length that ran late into a recipient that is no address ("ABC" of "XYZ-ABC").
    spoilt, late = spoil(call_message(5, length=33 + len("XYZ-"))), call_message(6, to="XYZ-ABC")
    assert tolvarn(tmp_path, A + spoilt + late + behind) == (A + behind, spoilt + late)


@pytest.mark.parametrize("end, to, gained", [
    (b"Gruss 4711", "HANS@BIONIC.ZER", 1), (b"Gruss 4711", "HANS@BIONIC.ZER", 3), (b"+1", "ANNA@BOX.ZER", 1),
    (b"Gruss 4711", "/Z-NETZ/ALT/TEST", 2), (b"Gruss --", "HANS@BIONIC.ZER", 2), (b"Gruss ._.", "ANNA@BOX.ZER", 3)])
def test_tolvarn_reads_no_recipient_early_where_digits_or_signs_of_the_text_cling_to_it(tmp_path, end, to, gained):
    # A recipient begins with a user's name or an area's slash. Where a body that gained bytes lets its length land in
    # the digits or signs that end the text, in front of an address that the buffer holds, what is read there is damage,
    # reported, and the message behind keeps its recipient; where the length lands right behind them, both are sound.
    others = call_message(1, to=to) + call_message(2, to=to)
    body = b"Hallo\r\n" + end
    behind = call_message(7, to=to)
    sound = others + call_message(5, body=body) + behind
    assert tolvarn(tmp_path, sound) == (sound, b"")
    buffer = others + call_message(5, body=body, length=len(body) - gained) + behind
    output, errors = tolvarn(tmp_path, buffer)
    assert output.startswith(others) and output.endswith(behind) and errors, (output, errors)
    assert len(output) + len(errors) == len(buffer)


@pytest.mark.parametrize("to", ["A.MUELLER@LINK-HH.ZER", "/Z-NETZ/MUSIK/JAZZ", "/KOMBOX/LOKAL/PLAUDEREI"])
@pytest.mark.parametrize("length", [9999, 3], ids=["beyond", "short"])
def test_tolvarn_parts_a_recipient_from_the_phone_number_that_ends_the_text_in_front(tmp_path, to, length):
    # A signature's number that ends a text without a line end holds slashes of its own: a user's name holds none, and
    # an area begins at the slash that a name the buffer's areas begin with follows, else at the first that no digits
    # stand on both sides of. Where the length in front is damaged, the search finds the message behind with its
    # recipient whole, also one that the buffer holds nowhere, and an area whose first name it holds nowhere.
    others = call_message(1, to="/Z-NETZ/ALT/TEST") + call_message(2, to="YOU@BOX.ZER")
    body = b"Hallo\r\n\r\n-- \r\nKlaus Meier - Mailbox Owl - 0451/975751"
    behind = call_message(7, to=to) + call_message(8, to="YOU@BOX.ZER")
    sound = others + call_message(5, body=body) + behind
    assert tolvarn(tmp_path, sound) == (sound, b"")
    buffer = others + call_message(5, body=body, length=length) + behind
    output, errors = tolvarn(tmp_path, buffer)
    assert output == others + behind and len(errors) == len(buffer) - len(output), (output, errors)


@pytest.mark.parametrize("to", ["P.MEIER@SPINNE.ZER", "/Z-NETZ/MUSIK/JAZZ"])
def test_tolvarn_reads_no_area_out_of_the_phone_number_in_front_of_a_damaged_header(tmp_path, to):
    # The header behind lost the line end behind its recipient. The search reads no area from the number that ends the
    # text in front, whose slash has digits on both sides: the message in front stands, and the damaged one is dropped.
    front = call_message(1, body=b"Hallo\r\n\r\n-- \r\nKlaus Meier - Mailbox Owl - 0451/975751\r\n")
    hit = call_message(2, to=to).replace(b"\r\nSubject", b"Subject", 1)
    assert tolvarn(tmp_path, front + hit + B) == (front + B, hit)


@pytest.mark.parametrize("to", ["O'BRIEN@BOX.ZER", "/Z-NETZ/ALT/TEST", "HANS\tMEIER@BOX.ZER"])
@pytest.mark.parametrize("end", [b"\r\n", b"\r\n\x1a", b"Welt\r"], ids=["crlf", "crlf-ctrl-z", "cr"])
def test_tolvarn_reads_a_recipient_that_begins_its_line_where_the_length_lands(tmp_path, to, end):
    # Behind a body that ends its line, with a lone CR too, the header where the length lands is the next message, also
    # one whose recipient passes the check but is no address.
    messages = [call_message(1, body=b"Hallo\r\n" + end), call_message(2, to=to), call_message(3, to="YOU@BOX.ZER")]
    (tmp_path / "in").write_bytes(b"".join(messages))
    for switches in ([], ["-Aj"], ["-Mj"], ["-P"]):
        done = run("tolvarn", "-iin", "-oout", *switches, "-An", "-Mn", cwd=tmp_path)
        kept = b"".join(m for m in messages if switches != ["-P"] or not m.startswith(b"/"))
        assert done.returncode == 0 and "davon 0 fehlerhafte" in done.text, (switches, done.text)
        assert (tmp_path / "out").read_bytes() == kept, switches


@pytest.mark.parametrize("to", ["&CO/SUB/VERKAUFE", "#INFO@MAUSI.DE", "$KASSE/Z-NETZ/ALT/TEST"])
@pytest.mark.parametrize("end", [b"\r\n", b"\r\n\x1a"], ids=["crlf", "crlf-ctrl-z"])
def test_tolvarn_reads_signs_that_begin_a_line_where_the_length_lands_as_the_recipients_own(tmp_path, to, end):
    # Signs in front of an area or a user's name that begin a line of the text in front are all that a recipient may
    # hold there: personal mail stays personal, to its own user, also where the buffer holds the area behind them.
    area = to[to.find("/"):] if "/" in to else "/Z-NETZ/ALT/TEST"
    messages = [call_message(1, to=area), call_message(2, body=b"Hallo\r\n" + end), call_message(3, to=to),
                call_message(4, to=area)]
    assert tolvarn(tmp_path, b"".join(messages)) == (b"".join(messages), b"")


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
    # Blanks around an answer are no part of it: a name on the command line cannot hold them either.
    done = run("tolvarn", input=b" j\r\nn\n in\t\nout \r\n", cwd=tmp_path)
    assert "2 Nachrichten gelesen, davon 1 fehlerhafte gelöscht." in done.text
    assert (tmp_path / "out").read_bytes() == A.replace(b"Subject", b"\x1b[2J")
    for answers in (b"n\nn\n\n", b"n\nn\nin\n./in\n", b"n\nn\nTOLVARN.ERR\nout\n", b"n\nn\nnone\nout\n"):
        assert run("tolvarn", input=answers, cwd=tmp_path).returncode == 1
        assert (tmp_path / "in").read_bytes().endswith(NO_AT)
    assert run("tolvarn", input=b"n\nn\nnone\nout\n", cwd=tmp_path).text.endswith("\nKann Datei none nicht öffnen\n")
    # The output is first written beside it, under a name that must not be the input's.
    (tmp_path / "x.$$$").write_bytes(NO_AT)
    assert run("tolvarn", "-ix.$$$", "-ox", "-An", "-Mn", cwd=tmp_path).returncode == 1
    assert (tmp_path / "x.$$$").read_bytes() == NO_AT and not (tmp_path / "x").exists()
    # An earlier error file goes at the start, also when the run goes no further; but not one that the command line
    # names as a buffer, which is refused.
    (tmp_path / "TOLVARN.ERR").write_bytes(NO_AT)
    assert run("tolvarn", "-iTOLVARN.ERR", "-oout", "-An", "-Mn", cwd=tmp_path).returncode == 1
    assert (tmp_path / "TOLVARN.ERR").read_bytes() == NO_AT
    assert run("tolvarn", input=b"n\nn\n\n", cwd=tmp_path).returncode == 1
    assert not (tmp_path / "TOLVARN.ERR").exists()
    # An input that cannot be read whole (2 GB and more) is refused by its size before an earlier output is made anew.
    with (tmp_path / "huge").open("wb") as huge:
        huge.truncate(2**31)
    done = run("tolvarn", "-ihuge", "-oout", "-An", "-Mn", cwd=tmp_path)
    assert done.returncode == 1 and "Datei 'huge' ist zu groß: 2147483648 Bytes" in done.text, done.text
    assert (tmp_path / "out").read_bytes() == A.replace(b"Subject", b"\x1b[2J")
    # The screen ends on the last message, however fast the ones before it went by.
    (tmp_path / "shown").write_bytes(A + NO_AT.replace(b"Subject", b"\x1b[2J"))
    with Console("tolvarn", "-A", "-M", "-ishown", "-oout", cwd=tmp_path) as console:
        assert console.exit_code() == 0
        assert console.lines[2:5] == ["Nachricht 2", "/AREA", "←[2J 4"]
    # With -P, the count of personal messages stands beside a personal one.
    for buffer, shown in [(A + B, "Nachricht 2"), (A + PERSONAL, f"{'Nachricht 2':39}Persönliche Nachricht 1")]:
        (tmp_path / "shown").write_bytes(buffer)
        with Console("tolvarn", "-A", "-M", "-P", "-ishown", "-oout", cwd=tmp_path) as console:
            assert console.exit_code() == 0 and console.lines[2] == shown


@pytest.mark.parametrize("words, helps", [(["?"], True), (["-?"], True), (["/H"], True), (["-h"], True),
                                          (["-iin", "hilfe"], True), (["/HELP"], True), (["h"], False)])
def test_tolvarn_shows_its_syntax_when_asked(tmp_path, words, helps):
    done = run("tolvarn", *words, cwd=tmp_path)
    assert ("Syntax: tolvarn" in done.text, done.returncode) == (helps, 0 if helps else 1), done.text


SPOILT = call_message(5, length=3)


@pytest.mark.parametrize("fault, text", [("fail:1@out", "Fehler bei WRITE! ENDE!!!"), ("close:1", "Fehler bei CLOSE!"),
                                         ("close:2", "Fehler bei CLOSE!")])
def test_tolvarn_leaves_an_earlier_output_as_it_was_after_a_failure(tmp_path, fault, text):
    # Writing or closing the output or the error file: no part of a run's output or its error file is left.
    (tmp_path / "in").write_bytes(A + SPOILT + B)
    (tmp_path / "out").write_bytes(b"old")
    done = run("tolvarn", "-iin", "-oout", "-An", "-Mn", cwd=tmp_path, env={"VLM_FAULT": fault})
    assert (done.returncode, done.text.splitlines()[-1]) == (1, text), done.text
    assert sorted(path.name for path in tmp_path.iterdir()) == ["in", "out"]
    assert (tmp_path / "out").read_bytes() == b"old"


def test_tolvarn_puts_its_output_in_place_whole_or_not_at_all(tmp_path):
    (tmp_path / "in").write_bytes(b"".join(call_message(n, body=b"x" * 100_000) for n in range(1, 6)) + SPOILT + B)
    for n in itertools.count(1):
        (tmp_path / "out").write_bytes(b"old")
        (tmp_path / "out").chmod(0o604)
        done = run("tolvarn", "-iin", "-oout", "-An", "-Mn", cwd=tmp_path, env={"VLM_FAULT": f"kill:{n}"})
        if done.returncode != -9:
            break
        assert (tmp_path / "out").read_bytes() == b"old", n
    assert n > 3 and done.returncode == 0 and (tmp_path / "out").read_bytes().endswith(B)
    # As though it had been written over.
    assert (tmp_path / "out").stat().st_mode & 0o777 == 0o604


def test_tolvarn_broken_off_keeps_what_it_had_read(tmp_path):
    # Each damaged message shows a line; the terminal, not read, holds the run until Ctrl-C has come. The run ends
    # there as any other: what it copied is the output, and the error file holds the rest of what it read.
    (tmp_path / "in").write_bytes((A + SPOILT) * 20_000 + B)
    (tmp_path / "out").write_bytes(b"old")
    with Console("tolvarn", "-iin", "-oout", "-An", "-Mn", cwd=tmp_path) as console:
        wait_until(lambda: (tmp_path / "TOLVARN.ERR").exists(), "the error file")
        console.send("\x03")
        assert console.exit_code() == 1 and b"Abbruch ueber Tastatur!" in console.raw
        assert b"TOLVARN.ERR" in console.raw.split(b"Abbruch")[-1]
    assert sorted(path.name for path in tmp_path.iterdir()) == ["TOLVARN.ERR", "in", "out"]
    out, error = (tmp_path / "out").read_bytes(), (tmp_path / "TOLVARN.ERR").read_bytes()
    assert out.startswith(A) and (tmp_path / "in").read_bytes().startswith(A + error[: len(SPOILT)])
    assert len(out) + len(error) < len((tmp_path / "in").read_bytes())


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
    (M(LEN=5, body=b"X-A: y\r\n" * 249 + b"tail\r\n"), "Nachricht würde vergrößert", M(body=b"X-A: y\r\n" * 249 + b"tail\r\n")),
    (M(BET=None), "BET würde ergänzt", M(BET=None, extra=["BET: (BFX: Betreff fehlt)"])),
    (M(LEN=None, body=b""), "LEN würde ergänzt", M(LEN=None, body=b"", extra=["LEN: 0"])),
    (M(extra=["EB: a@b.c"]), "EB würde aus AM entfernt", M()),
    (M(EMP="a@b.c", extra=["DISKUSSION-IN: /X"]), "DISKUSSION-IN würde aus PM entfernt", M(EMP="a@b.c")),
    (M(PRIO=1, extra=MANY), "PRIO würde aus AM entfernt", M(extra=MANY)),
    (M(extra=["BET: again", "BET: and again", "X: kept"] * 70), "62 mehrfache BET würde(n) entfernt", M(extra=["X: kept"] * 70)),
    (M().replace(b"\r\n", b"\n", 2), "Zeilentrennungen würden korrigiert", M()),
    # Joined, a line that a stray CR parted is examined as far as a line read whole: its colon lies beyond.
    (M(extra=["Notiz\r" + "x" * 250 + ": y"]), "unlesbare Headerzeile würde entfernt", M()),
    (M(BET="H\x1bi"), "Warnung: Steuerzeichen in BET", M()),
    (M(EDA="19941324180500"), "Datum würde korrigiert", M(EDA="19941224180500W+0")),
    (M(EDA="202401011200W+1"), "Datum würde korrigiert", M(EDA="20240101120000W+0")),
    (M(FILE="C:\\DIR\\A.ZIP"), "Dateipfad würde entfernt", M(FILE="A.ZIP")),
    (M(ABS="me@box.zer  (Me)"), "Leerzeichen würde aus ABS entfernt", M(ABS="me@box.zer (Me)")),
    (M(TELEFON="V+49-1Q 030"), "Warnung: TELEFON: falsches Format", M(TELEFON="V+49-1Q 030")),
    (b"noise\r\n\r\nmore" + M(BET=None, extra=["BET: x"]), "headerloser Text würde entfernt", M(BET=None, extra=["BET: x"])),
], ids=range(24))
def test_bfx_reports_and_repairs(tmp_path, message, report, repaired):
    source = tmp_path / "Puffer"
    source.write_bytes(message + NEXT)
    checked = run("bfx", "-hzf", source, cwd=tmp_path)
    # A control character of the buffer reaches neither the screen nor the log as it is: both may end on a terminal.
    log = (tmp_path / "BFX.LOG").read_text("cp437")
    assert report in checked.text and report in log and "\x1b" not in checked.text + log
    assert checked.returncode == (0 if report.startswith(("Warnung", "headerlos")) else 1)
    run("bfx", "/HR", source)
    assert source.read_bytes() == repaired + NEXT and (tmp_path / "Puffer.BAK").read_bytes() == message + NEXT


@pytest.mark.parametrize("rest", [b"\r\n", b"\x1a", b"\x1a\r\n", b"xyz"], ids=["crlf", "ctrl-z", "ctrl-z-crlf", "text"])
def test_bfx_gives_the_bytes_behind_the_last_message_to_its_body(tmp_path, rest):
    # They hold no header: no message is made of them, with lines that nobody wrote.
    (tmp_path / "in").write_bytes(M() + NEXT + rest)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert done.returncode == 1 and "2@box.zer                              Nachricht vergrößert" in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M() + M(2, body=b"Text of 2\r\n" * 3 + rest)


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
    for before in [b"", M(1), M(1, body=b"Gruss"), M(1, body=b"Gruss\r\nV"), M(1, body=b"\x00\x01bin\xff", TYP="BIN")]:
        buffer = before + first + b"\r\n" + M(2) + M(3)
        (tmp_path / "in").write_bytes(buffer)
        done = run("bfx", "-r", "in", "out", cwd=tmp_path)
        assert done.returncode == 0 and (tmp_path / "out").read_bytes() == buffer, done.text


# A distribution list, and a long thread's references in front of a line that private mail alone may hold.
LIST, THREAD = [f"EMP: /Z-NETZ/AREA{n}" for n in range(121)], ["EB: me@box.zer", *(f"BEZ: {n}@box.zer" for n in range(121))]


@pytest.mark.parametrize("order", ["first", "last", "spread"])
@pytest.mark.parametrize("lines, to", [(LIST, "/AREA"), (THREAD, "you@box.zer")], ids=["list", "thread"])
def test_bfx_leaves_a_header_of_more_lines_than_it_examines_as_it_is(tmp_path, lines, to, order):
    # Where a length lands on it, the header is whole by all its lines, and of the type of mail of all its
    # recipients, wherever its mandatory lines stand: in front of the others, behind them, or among them on both
    # sides of the examined ones.
    own = M(2, EMP=to).split(b"\r\n\r\n")[0].decode().split("\r\n")
    header = {"first": own + lines, "last": lines + own}.get(order, list(lines))
    if order == "spread":
        for k, line in enumerate(own):
            header.insert(20 * k + 10, line)
    buffer = M(1) + "".join(f"{line}\r\n" for line in [*header, ""]).encode() + b"Text of 2\r\n" * 3 + M(3)
    (tmp_path / "in").write_bytes(buffer)
    assert run("bfx", "-h", "in", cwd=tmp_path).returncode == 0
    done = run("bfx", "-hr", "in", "out", cwd=tmp_path)
    assert done.returncode == 0 and (tmp_path / "out").read_bytes() == buffer, done.text


def test_bfx_ends_the_search_behind_damage_at_a_header_of_more_lines_than_it_examines(tmp_path):
    # A's length is a byte short; B's leads to C, whose mandatory lines stand behind the examined ones: B keeps its
    # body, and C its lines.
    c = "".join(f"{line}\r\n" for line in LIST).encode() + M(3)
    (tmp_path / "in").write_bytes(M(1, LEN=32) + M(2) + c + M(4))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "2@box.zer" not in done.text and (tmp_path / "out").read_bytes() == M(1) + M(2) + c + M(4), done.text


def test_bfx_leaves_a_writers_own_first_line_alone_that_more_headers_hold_than_the_text_glued_to_it(tmp_path):
    # A text may end in a word without a line end in front of a writer's own first line ("Gruss OK" and
    # "Organisation: ..."), also where another header holds them in one, behind a text's line end ("OKOrganisation").
    first = b"Organisation: Dorfbox\r\n"
    buffer = b"".join([M(1, body=b"Gruss OK"), first, M(2, body=b"Hallo\r\nOK"), first, M(3), first, M(4), first, M(5)])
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


@pytest.mark.parametrize("end", [b"Gruss\r\n\x1a", b"see:", b"\xc4\xd9"])
@pytest.mark.parametrize("first", [b"LEN:33", b"MID:2@box.zer", b"PRIO:0"])
def test_bfx_finds_a_header_whose_first_value_follows_its_colon_directly(tmp_path, end, first):
    # A's length is damaged so that it tells nothing, read with digits in the place of what cannot be read too, and
    # its body ends without a line end; B's first line has no blank behind its colon.
    name = first.split(b":")[0].decode()
    b = first + b"\r\n" + M(2, **{name: None})
    for wrong in (b"LEN: 99", b"LEN: xx"):
        a = M(1, body=b"Hallo\r\n" + end)
        (tmp_path / "in").write_bytes(a.replace(b"LEN: %d" % (len(end) + 7), wrong) + b + M(3))
        done = run("bfx", "-r", "in", "out", cwd=tmp_path)
        assert "2@box.zer" not in done.text and "ergänzt" not in done.text, done.text
        assert (tmp_path / "out").read_bytes() == a + b + M(3)


@pytest.mark.parametrize("wrong", [-4, 3])
def test_bfx_ends_the_stretch_at_a_header_whose_len_line_is_glued_to_the_text_in_front(tmp_path, wrong):
    # A's length is damaged; B's LEN line is glued to A's text, which ends in a name and its colon, and B's own length
    # lands on C, glued behind a quote's mark: C is the next message, whole.
    body = b"Text of 1\r\nText of 1\r\nEMP:"
    b = b"LEN:14\r\n" + M(2, LEN=None, body=b"Text of 2\r\n>> ")
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "3@box.zer" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


@pytest.mark.parametrize("name, cut, body, behind", [("ORG", 2, b"\x01\xfe" * 20, False),
                                                     ("TYP", 1, b"\x01\xfe" * 20, False),
                                                     ("O-EDA", 3, b"\x01\xfe" * 20, False),
                                                     ("ZUSAMMENFASSUNG", 1, b"Hallo\r\n", False),
                                                     ("ZNETZ-CONV", 1, b"Hallo\r\n", False),
                                                     ("ZNETZ-CONV", 3, b"Gruss", False),
                                                     ("X-Q.V", 4, b"\x01\xfe" * 20, False),
                                                     ("ZNETZ-CONV", 1, b"Hallo\r\n", True),
                                                     ("ZNETZ-CONV", 3, b"Gruss", True)])
def test_bfx_finds_the_front_of_a_name_that_a_length_cut(tmp_path, name, cut, body, behind):
    # A body that lost bytes: its LEN lands inside the next header's first name, on what reads as a name too, but not
    # as a writer names a line (not behind a capital), or as the end of one of the format's names, or of a writer's
    # own that another header holds, in front or behind ("NETZ-CONV" of "ZNETZ-CONV").
    held = M(0, extra=[f"{name}: 3.8"])
    following = f"{name}: 19941224170000W+1\r\n".encode() + M(2)
    front, back = (b"", held) if behind else (held, b"")
    (tmp_path / "in").write_bytes(front + M(1, body=body, LEN=len(body) + cut) + following + back)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Nachricht gekürzt" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == front + M(1, body=body) + following + back


@pytest.mark.parametrize("last", [b"Tel: 030 FAX: 040", b"Zeit: 12:30 UHR: ok", b"x: X-Note: y"])
def test_bfx_takes_no_word_of_a_text_for_a_name(tmp_path, last):
    # A's body lost a byte; its last line has colons, but the words in front of them are a text's.
    body = b"Hallo\r\n" + last + b"\r\n"
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + 1) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


@pytest.mark.parametrize("wrong", [5, -3])
@pytest.mark.parametrize("end", [b"Gruss aus der Box ", b"Netcall?      ", b"HM> BET: Re: Karte ", b"Gruss\t"])
def test_bfx_finds_a_header_behind_the_blank_that_ends_a_text(tmp_path, wrong, end):
    # A's length is a few bytes off, and its text ends in a blank without a line end, to which B's first line clings.
    body = b"Hallo\r\n" + end
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


@pytest.mark.parametrize("wrong", [5, -3])
@pytest.mark.parametrize("end", [b"neue Soundkarte.", b"am Stammtisch.", b"Fehler 24082", b"\xfe\xd7;7", b"\xd2\xd5-"])
def test_bfx_begins_a_writers_line_behind_the_dot_or_the_digits_that_end_a_text(tmp_path, wrong, end):
    # A's length is a few bytes off, and its text ends in a sentence's dot, in digits or in a dash without a line end,
    # to which B's first line, a writer's own, clings: the dot ends the text, and a name begins with a letter.
    body = b"Hallo\r\n" + end
    b = b"U-X-Newsreader: tin 1.2\r\n" + M(2)
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


@pytest.mark.parametrize("wrong", [5, -3])
@pytest.mark.parametrize("end, b", [(b">BEZ: 7@box.zer", M(2)), (b"HM> EMP: 60", M(2)),
                                    (b">ABS: quoted@box Gru\xe1", M(2, EMP=None, extra=["EMP: /AREA"])),
                                    (b">LEN: 1003", b"LEN: 33\r\n" + M(2, LEN=None))],
                         ids=["bez", "stray-emp", "abs-first", "len-first"])
def test_bfx_begins_a_header_at_its_own_name_behind_a_quoted_line_without_a_line_end(tmp_path, wrong, end, b):
    # A's length is a few bytes off, and its text ends in a quoted header line without a line end, to which B's first
    # line clings: B begins at its own name, not at the quoted one's.
    body = b"Hallo\r\n" + end
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


BINARY = bytes(c for c in range(256) if c not in b"\r\n")  # a binary body's bytes, no line end among them


@pytest.mark.parametrize("wrong", [47, 75, -40])
@pytest.mark.parametrize("end, first", [(b"Gruss\r\n\x1a", b"Organisation: Dorfbox\r\nX-Gate: FidoNet 2:2400/10"),
                                         (b"Hallo\r\n\x1a\x1a", b"KOP: anna@flobox.zer"),
                                         (BINARY, b"X-Q.V: 1\r\nPOST: Hauptstrasse 1, 50667 Koeln\r\nMailer: Foo 1.2"),
                                         (b"\x00\x1b\xe4XA", b"X-Charset: IBM437"),
                                         (b"\x00\x1b\xe4", b"U-X-Newsreader: tin 1.2")],
                         ids=["ctrl-z-writers", "ctrl-z-format", "binary", "binary-name-characters", "binary-dash"])
def test_bfx_begins_a_header_at_the_first_line_behind_bytes_that_no_text_ends_with(tmp_path, wrong, end, first):
    # A's body lost or gained bytes, so that its length points far from B, whose first lines cling to the Ctrl-Z that
    # ends A's text or to A's binary bytes: they are B's, however near to a later line of B the length points, for no
    # text's line holds such bytes. Name characters of a binary in front of a writer's "X-" are A's, unless a dash
    # joins them to it.
    body = b"Text of 1\r\n" * 9 + end
    b = first + b"\r\n" + M(2)
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


@pytest.mark.parametrize("wrong", [5, -3])
def test_bfx_leaves_a_quoted_recipient_to_the_text(tmp_path, wrong):
    # A's length is a few bytes off, and its text ends in a quote of a recipient line: B gains no recipient.
    body = b"Hallo\r\n> EMP: /DORF/PLAUDER\r\n"
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


@pytest.mark.parametrize("wrong", [5, -3, "unreadable"])
@pytest.mark.parametrize("body", [b"Gruss\r\nEMP: 60\r\n", b"Hallo\r\nEMP: \r\n", b"Gruss\r\nORG: Dorfbox\r\nEMP: 60\r\n"])
def test_bfx_leaves_a_quoted_recipient_that_no_header_holds_to_the_text(tmp_path, wrong, body):
    # A's length is a few bytes off or says nothing, and its text ends in a recipient line that is neither an address
    # nor an area's name, also behind a writer's line: the readings of B from each of these lines and from its own
    # first line explain as much, and its own stands.
    length = f"{len(body)}x" if wrong == "unreadable" else len(body) + wrong
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=length) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


@pytest.mark.parametrize("wrong", [5, -3])
@pytest.mark.parametrize("body", [b"Hallo\r\nBET: Re: Treffen\r\nEMP: /DORF/PLAUDER\r\n",
                                  b"Gruss\r\nEMP: 60\r\nEMP: /DORF/PLAUDER\r\n"], ids=["subject", "stray"])
def test_bfx_leaves_a_recipient_behind_a_quoted_line_to_the_text(tmp_path, wrong, body):
    # A's length is a few bytes off, and its text ends in a recipient line behind a quoted one that B cannot hold (it
    # has a subject, and a recipient is no number): the recipient is the quote's too.
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)


@pytest.mark.parametrize("end, lost", [(b"Gruss\r\n", 61), (b"Termin: 12.03. um 20 Uhr\r\nEMP: /Z-NETZ/COMPUTER/IBM\r\n", 7)],
                         ids=["far-into-the-header", "near-behind-quoted-lines"])
def test_bfx_takes_a_header_back_as_far_as_the_length_that_missed_points_into_it(tmp_path, end, lost):
    # A's text lost bytes in its middle, so that its length points into B's header, 31 bytes behind its recipient line
    # and 61 behind its first line: the body lost 31 bytes at least, and may well have lost twice that, and B keeps
    # its own first lines. Where the length points 7 bytes behind B's first line, the text's quoted lines in front lie
    # farther than twice that and than 32 bytes: A keeps them.
    b = b"X-Wetter: 12\r\nBEZ: 1@owl.zer\r\n" + M(2, EMP="/Z-NETZ/COMPUTER/IBM/HARDWARE")
    whole = b"Hallo\r\n" + b"Ein Satz, der nichts sagt.\r\n" * 4 + end
    body = whole[:10] + whole[10 + lost:]
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(whole)) + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


def test_bfx_takes_a_header_back_to_its_own_first_lines_of_kinds_that_its_later_ones_lack(tmp_path):
    # A's text lost 47 bytes, so that its length points 5 bytes into the ABS line of B and 42 behind its first line,
    # farther than the lines near there tell: B's own first lines, from the text's last line on, are of kinds that its
    # lines behind them lack, a line of the format's and a writer's own that another header names so.
    b = b"X-Wetter: Regen\r\nBEZ: 1@owl.zer\r\n" + M(2)
    c = M(3, extra=["X-Wetter: Sonne"])
    whole = b"Hallo\r\n" + b"Ein Satz, der nichts sagt.\r\n" * 4 + b"Gruss\r\n"
    body = whole[:10] + whole[10 + 47:]
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(whole)) + b + c)
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + c


@pytest.mark.parametrize("wrong", [5, -3])
@pytest.mark.parametrize("quoted, b", [(b"DISKUSSION-IN: /X", M(2, EMP="hans@box.zer")),
                                       (b"EMP: /DORF/PLAUDER", M(2, EMP="hans@box.zer")),
                                       (b"EMP: anna@dorf.zer", M(2, EMP=None, extra=("EMP: /AREA",)))],
                         ids=["area-line-to-private", "area-to-private", "user-to-area"])
def test_bfx_gives_no_header_a_quoted_line_of_another_type_of_mail(tmp_path, wrong, quoted, b):
    # A's length is a few bytes off, and its text ends in a quoted line of a type of mail that B's own recipients do
    # not make: private mail gets no area's line and stays private, and area mail goes to no user.
    body = b"Hallo\r\n" + quoted + b"\r\n"
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) + wrong) + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


@pytest.mark.parametrize("first, later", [("anna@dorf.zer", "/AREA"), ("/AREA", "anna@dorf.zer")],
                         ids=["user-in-front-of-area", "area-in-front-of-user"])
def test_bfx_keeps_a_header_s_first_recipient_of_another_type_of_mail_where_the_buffers_headers_mix_them(
        tmp_path, first, later):
    # The first header sends its message to an area and to a user, and so, in this buffer, does C's. A's text lost
    # 9 bytes, so that its length points into the first line of C, a recipient of the other type of mail than the one
    # behind it: C keeps it, and A's text keeps its own end.
    a = M(1, extra=("EMP: hans@box.zer",))
    c = M(3, EMP=first, extra=(f"EMP: {later}",))
    whole = b"Hallo\r\n" + b"Ein Satz, der nichts sagt.\r\n" * 4 + b"Gruss\r\n"
    body = whole[:10] + whole[10 + 9:]
    (tmp_path / "in").write_bytes(a + M(2, body=body, LEN=len(whole)) + c + M(4))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == a + M(2, body=body) + c + M(4)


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
    # The lines of a log overwrote B's first ones: what is left of them goes, the line with a colon too, so that the
    # check of what was written finds A's length on a header's first line, not inside a name.
    b = M(2, LEN=None).replace(b"EMP: /AREA\r\nABS: me", b"RC 3520\r\n24.04.95 03ABS: me")
    (tmp_path / "in").write_bytes(a + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    repaired = (tmp_path / "out").read_bytes()
    assert repaired.startswith(a + b"BET: Hi\r\n") and repaired.endswith(M(3)), repaired
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("a, b", [
    # Behind the Ctrl-Z that ends A's text, damage hit B's first name, inside which a writer's own name begins.
    (M(1, body=b"Gruss\r\n\x1a"), M(2).replace(b"EMP: /AREA", b"EMPp0)pP: /AREA")),
    # Damage glued bytes in front of the name of B's second line; from that name on, a header lacks only B's first line.
    (M(1), b"ROT: box\r\n" + M(2, ROT=None).replace(b"EMP: /AREA", b": EMP: /AREA")),
], ids=["first-name", "glued-name-behind"])
def test_bfx_keeps_the_text_in_front_where_a_length_lands_on_a_header_that_damage_hit(tmp_path, a, b):
    (tmp_path / "in").write_bytes(a + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "\n1@box.zer" not in done.text and "2@box.zer" in done.text, done.text
    repaired = (tmp_path / "out").read_bytes()
    assert repaired.startswith(a) and repaired.endswith(M(3)), repaired
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("b", [b"X-Mailer: Foo 1.2\r\n" + M(2), M(2)], ids=["writers-own", "formats"])
@pytest.mark.parametrize("gained", [b"Viele Gruesse\r\nHans - Dorfbox", b"Gruesse\r\nHans - Dorfbox"],
                         ids=["line", "inside-line"])
def test_bfx_reads_a_text_the_length_points_at_as_the_end_of_the_body_glued_to_the_header_behind(tmp_path, b, gained):
    # A's text ends in a greeting and a signature glued to B's first name; A's body gained bytes, and its length points
    # at the greeting: that is A's text, and B comes out whole.
    body = b"Hallo\r\n\r\nViele Gruesse\r\nHans - Dorfbox"
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) - len(gained)) + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("b, lost", [
    (M(2, EMP="anna@box.zer"), "ABS"),
    (b"ABS: me@box.zer\r\n" + M(2, ABS=None), "EMP"),
    (b"BET: Hi\r\n" + M(2, BET=None), "EMP"),
    (b"ROT: \r\n" + M(2, ROT=None), "EMP"),
    (b"X-Mailer: Foo 1.2\r\n" + M(2), "EMP"),
    (b"MID: 2@box.zer\r\nLEN: 33\r\n" + M(2, MID=None, LEN=None), "LEN"),
], ids=["recipient", "sender", "subject", "empty-value", "writers-own", "length"])
def test_bfx_keeps_the_message_in_front_where_a_header_s_first_line_lost_its_line_end(tmp_path, b, lost):
    # A's length lands on B's first line, which lost its CR LF to the second: B begins there, its first line holding
    # the second glued to it, and only the kind glued in is missing. A keeps its body, and B its recipient.
    a = M(1, body=b"Hallo\r\n")
    joined = b.replace(b"\r\n", b"", 1)
    (tmp_path / "in").write_bytes(a + joined + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "1@box.zer" not in done.text and f"{lost} ergänzt" in done.text, done.text
    repaired = (tmp_path / "out").read_bytes()
    assert repaired.startswith(a + joined[:joined.index(b"\r\n\r\n")]) and repaired.endswith(M(3)), repaired
    assert b"/UNZUSTELLBAR" not in repaired or lost == "EMP"
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("end", [b"Gruss:", b"EMP:"])
def test_bfx_leaves_a_word_and_colon_glued_to_the_next_header_to_the_body_that_gained_its_bytes(tmp_path, end):
    # A's text ends in a word and its colon without a line end, glued to B's first line, and A gained as many bytes
    # as that end: A's length lands on the start of that line. No blank follows the colon, as in a header's line: the
    # end is A's, and B begins behind it.
    body, b = b"Text of 1\r\n" + end, b"ABS: me@box.zer\r\n" + M(2, ABS=None)
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) - len(end)) + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "1@box.zer                              Nachricht vergrößert" in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + b + M(3)


@pytest.mark.parametrize("spoiled, kept", [
    (b"LEN: 3553", b""), (b"LEN: 35x3", b""), (b"LEN: 3#~53", b""), (b"LEN: 3x3", b""), (b"LEN: #~3", b""),
    # bytes came into the name, took a letter's place or were lost: the line stays as one of no kind, its control
    # characters gone
    (b"LE\xfb\xc9N: 353", b"LE\xfb\xc9N: 353\r\n"), (b"LEN{\x0e:353", b"LEN{:353\r\n"), (b"LEX: 353", b"LEX: 353\r\n"),
    (b"LE: 353", b"LE: 353\r\n"),
    # its last digit and its CR were overwritten, which the lone LF behind tells
    (b"LEN: 3504\n", b""), (b"LEN: 35Xi\n", b""),
], ids=["digit", "sign", "two", "overwritten", "two-overwritten", "name-gained", "name-gained-control", "name-changed",
        "name-lost", "end-digits", "end-letters"])
@pytest.mark.parametrize("front", [b"", M(0)], ids=["first", "behind"])
def test_bfx_reads_a_length_line_that_damage_hit_as_it_leads_to_a_header(tmp_path, spoiled, kept, front):
    # A's text ends in a quoted recipient, and its length points nowhere: without what came in, or with digits in the
    # place of what cannot be read, it leads to B alone; so where a lone LF ends the line, without its last character,
    # or with a digit in the place of the one in front. So does the value of the one line whose name damage may have
    # made of "LEN", where A holds no LEN line.
    a = M(1, body=b"Text of 1\r\n" * 30 + b"EMP: /Z-NETZ/ALT/TEST\r\n")
    line = b"LEN: 353\r\n" if spoiled.endswith(b"\n") else b"LEN: 353"
    (tmp_path / "in").write_bytes(front + a.replace(line, spoiled) + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == front + a.replace(b"LEN: 353", kept + b"LEN: 353") + M(2) + M(3)
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("quoted, b", [
    (b">LEN: 5471", b"LE:33\r\n" + M(2, LEN=None)),
    (b"MID: 4711@dorfbox.zer", M(2).replace(b"MID:", b"MD:")),
    (b"EMP: 60", M(2).replace(b"EMP:", b"EMMP:")),
], ids=["length-lost-byte", "id-lost-byte", "recipient-gained-byte"])
def test_bfx_keeps_a_header_whose_name_damage_hit_behind_a_quoted_line_of_that_kind(tmp_path, quoted, b):
    # A's text ends in a quoted line of a mandatory kind, and damage hit the name of B's own line of that kind: A's
    # length lands right on B, whose lines read from the quote on are whole. B begins where the length lands, and
    # A keeps its text.
    a = M(1, body=b"Text of 1\r\n" + quoted + b"\r\n")
    (tmp_path / "in").write_bytes(a + b + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    repaired = (tmp_path / "out").read_bytes()
    assert repaired.startswith(a) and repaired.endswith(M(3)), repaired
    assert quoted not in repaired[len(a):] and b[:b.index(b"\r\n")] in repaired[len(a):], repaired
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("left", [
    b"LEN: 864.09.96 23:25:07 BUSY 28679\r\n10.02.97 04:02:58 Sende Port CRC 52832\r\n",
    b"ORG: eine kleine box\r\nLEN: 559\r\nEDA: 1999E\x01\x93\x8b|\xef\r\nfe\x9c\r\n",
    b"ORG: eine kleine box\r\nROT: heide\r\nTELEFON: V+49-8260\r 21:43:14 Upload 29031\r\n26.04.98 13:41:02 OK\r\n",
    b"ABS: moni76@ruh" + b"\x1a" * 40 + b"\r\n10.02.97 04:02:58 Sende Port CRC 52832\r\n",
], ids=["len-line", "damaged-line", "stray-cr", "damaged-first-line"])
@pytest.mark.parametrize("front", [b"", M(0, LEN=7)], ids=["first", "behind-damage"])
def test_bfx_keeps_a_message_whose_length_lands_where_damage_took_the_next_header(tmp_path, left, front):
    # Damage overwrote B's header from its first lines on with the lines of a log: A's length still lands on B, which
    # is repaired from what is left of its header, its body the rest up to C. So too where A stands in a stretch that
    # damage in front of it began.
    b = left + b"Uhr Liste Platte Zeit.\r\n > Patch morgen\r\n"
    (tmp_path / "in").write_bytes(front + M(1) + b + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "\n1@box.zer" not in done.text and f"Nachrichten gesamt:      {3 + len(front[:1])}" in done.text, done.text
    parts = mailbuffers.split((tmp_path / "out").read_bytes())
    assert parts[-3] == M(1) and parts[-1] == M(3) and b"Uhr Liste Platte Zeit." in parts[-2], parts


@pytest.mark.parametrize("end, gained", [
    (b"Bis dann. Mehr Text\n", b"Mehr Text\n"), (b"Gruss\nHans M.\n", b"Hans M.\n"),
    (b"und noch mehr Text von Hans Meier\r", b"und noch mehr Text von Hans Meier\r"),
    (b"Gruss\r\nModem\n", b"Modem\n"),  # a word that makes no longer name of the format's "EMP" behind it
    (b"Gruss\r\nund noch mehr Text von Hans Meier\r\n", b"ch mehr Text von Hans Meier\r\n"),
    (b"Gruss\r\nund noch mehr Text von Hans Meier\r\n", b" mehr Text von Hans Meier\r\n"),
    # a word and a colon behind a blank, in a line that a name and colon begin, as a quoted subject
    (b"BET: Re: Treffen\r\n", b"e: Treffen\r\n"), (b"> BET: Re: Treffen\r\n", b"e: Treffen\r\n"),
    # at a capital inside a word, in front of the text's last lines, which lone LFs end: each is a line of its own
    (b"GEPACK18.ZIP  455736  Minute\r\nMORGEN83.ZIP  397576  Wetter\r\nAllerdings Regen?\n\nSowieso teuer.\nBillig!\n",
     b"CK18.ZIP  455736  Minute\r\nMORGEN83.ZIP  397576  Wetter\r\nAllerdings Regen?\n\nSowieso teuer.\nBillig!\n")])
def test_bfx_leaves_the_end_of_a_text_to_the_body_that_gained_it(tmp_path, end, gained):
    # A's body gained bytes: its length lands on its last line, which a lone separator ends as a body's lines may, or
    # inside a word of it.
    body = b"Text of 1\r\n" + end
    (tmp_path / "in").write_bytes(M(1, body=body, LEN=len(body) - len(gained)) + M(2) + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "vergrößert" in done.text and "Zeilentrennungen" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1, body=body) + M(2) + M(3)
    # Where the length lands exactly, a word in front of the first name is that name's front that a stray CR parted.
    (tmp_path / "in").write_bytes(M(1) + b"Organis\ration: Dorfbox\r\n" + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes().startswith(M(1) + b"Organisation: Dorfbox\r\n" + M(2)[:20])
    # Where it lands exactly behind a text that ends in a word, on a capital, damage took the colon of B's first line.
    (tmp_path / "in").write_bytes(M(1, body=b"Gruss Hans") + b"ORGeine kleine box\r\n" + M(2) + M(3))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1, body=b"Gruss Hans") + M(2) + M(3)


@pytest.mark.parametrize("name", [b"EMP", b"ABS", b"MID", b"LEN", b"ROT"])
def test_bfx_joins_a_name_that_a_stray_cr_parted_from_its_colon(tmp_path, name):
    (tmp_path / "in").write_bytes(M(1) + M(2).replace(name + b":", name + b"\r:") + M(3))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Zeilentrennungen korrigiert" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1) + M(2) + M(3)


@pytest.mark.parametrize("separator", [b"\r", b"\n"])
def test_bfx_keeps_the_last_line_of_a_header_behind_a_stray_separator_where_only_that_fits_its_length(
        tmp_path, separator):
    # Read as ending at the empty line that the separator made, B's header lacks its MID line, and its length leads
    # into its binary body's last bytes, which cling to C's first name, far from its colon: that is no header's start,
    # so the length fits only where the MID line is B's.
    sound = M(2, body=BINARY, MID=None, extra=["MID: 08BE7B0.from-a-long-id@maus-m.zer"])
    c = b"ZUSAMMENFASSUNG: kurz\r\n" + M(3)
    (tmp_path / "in").write_bytes(M(1) + sound.replace(b"\r\nMID", b"\r\n" + separator + b"MID") + c)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Zeilentrennungen korrigiert" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1) + sound + c
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


@pytest.mark.parametrize("front", [b"LEN: ", b"L", b"LE"], ids=["value", "name", "name-later"])
@pytest.mark.parametrize("separator", [b"\r", b"\n"])
def test_bfx_reads_a_length_that_a_stray_separator_cut_with_its_rest(tmp_path, separator, front):
    # The body ends in quoted header lines: with the length read whole, they stay the body's. So too where the
    # separator cut the name.
    quoting = M(2, body=b"Gruss\r\nEMP: /QUOTED/AREA\r\nMailer: Foo\r\n")
    cut = quoting.replace(b"\r\nLEN: ", b"\r\n" + front + separator + b"LEN: "[len(front):])
    (tmp_path / "in").write_bytes(M(1) + cut + M(3, extra=["X-Own: first"]))
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "Zeilentrennungen korrigiert" in done.text and "Nachricht " not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == M(1) + quoting + M(3, extra=["X-Own: first"])


@pytest.mark.parametrize("rest", [b"BUS", b"\x8d\xe2\x9au7r\xe0"], ids=["word", "binary"])
def test_bfx_reads_a_length_whose_line_end_damage_overwrote_without_what_cut_it(tmp_path, rest):
    # Damage took the LF of B's LEN line: its CR cuts the line, and the rest, which no number goes on in, is damage.
    quoting = M(2, body=b"Gruss\r\nEMP: /QUOTED/AREA\r\nMailer: Foo\r\n")
    cut = quoting.replace(b"LEN: 39\r\n", b"LEN: 39\r" + rest + b"\n")
    (tmp_path / "in").write_bytes(M(1) + cut + M(3, extra=["X-Own: first"]))
    run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert (tmp_path / "out").read_bytes() == M(1) + quoting + M(3, extra=["X-Own: first"])
    assert run("bfx", "out", cwd=tmp_path).returncode == 0


def test_bfx_removes_a_repeated_line_of_a_sound_header_and_splits_nothing(tmp_path):
    sound = b"EMP: /AREA\r\nABS: a@b.zer\r\nBET: s\r\nEDA: 19941224180000W+1\r\nMID: 2@b\r\nROT: \r\nLEN: 4\r\n\r\nbody"
    repeating = (b"MID: 1@b\r\nROT: \r\nABS: a@b.zer\r\nBET: s\r\nEDA: 19941224180000W+1\r\nEMP: /AREA\r\nLEN: 13\r\n"
                 b"ABS: a@c.zer\r\n\r\nHello there\r\n")
    (tmp_path / "in").write_bytes(repeating + sound)
    done = run("bfx", "-r", "in", "out", cwd=tmp_path)
    assert "1 mehrfache ABS entfernt" in done.text and "ergänzt" not in done.text, done.text
    assert (tmp_path / "out").read_bytes() == repeating.replace(b"ABS: a@c.zer\r\n", b"") + sound


# Bodies as mail holds them, each in front of a header that begins with a writer's own line or a known one.
SOUND_SHAPES = {
    "quoted recipient last": [b"Hallo\r\nEMP: /Z-NETZ/ALT/TEST\r\n", b"Gruss\r\nEMP: 60\r\n"],
    "two quoted lines": [b"ABS: quoted@box Gru\xe1\r\nFon: 030-123456\r\n", b"BET: Re: Treffen\r\nMID: 1@abc.zer\r\n"],
    "name and colon, no line end": [b"see:", b"EMP:", b"Hallo\r\nABS:"],
    "dos endings": [b"Hallo\r\n", b"Hallo\r\n\x1a", b"Hallo\x1a", b""],
    "box drawings": [b"\xc9\xcd\xcd\xbb", b"\xc4\xc4 Anna\r\n\xc8\xcd\xbc", b"Hal\nlo\r\xb3\xb3"],
    "binary": [bytes(range(256)), b"\r\n\r\n\x00\x1a"],
    "a word with a dash, no line end": [b"Gruss-", b"Hallo\r\nX-", b"Hallo\nsee:X-"],
    "a word of a text's line, no line end": [b"Tschuess, Ute", b"mit Version 3.1", b"darf sie behalten.",
                                              b"Gruss, J\x81rgen", b"Gruss\r\n4711", b"\x9b\x18\xd6\xa1t"],
}
WRITERS_FIRST = ["Organisation: Dorfbox", "ORG: eine kleine box", "Mailer: Foo 1.2", "X-Q.V: 1", "EMP: anna@one.zer",
                 "WEB: www.b.de", "TEMP: 20", "Charset: IBM437", "x-z-post: 8-) fuer", "organisation:Dorfbox",
                 "x-Mailer: Foo", "z-NetZ-Conv: 3.8"]


@pytest.mark.parametrize("shape", SOUND_SHAPES)
def test_bfx_trusts_every_length_that_lands_on_a_whole_header(tmp_path, shape):
    # Nothing moves across a boundary that a length shows, whatever the body in front ends with.
    buffer = b"".join(first.encode() + b"\r\n" + M(n, body=body)
                      for n, (body, first) in enumerate(itertools.product(SOUND_SHAPES[shape], WRITERS_FIRST)))
    code, repaired, again = mailbuffers.run_bfx(tmp_path, buffer + M(99), "-r")
    assert (code, again) == (0, 0) and repaired == buffer + M(99)


@pytest.mark.parametrize("end", [b"Gruss\r\nPS", b"\x9b\x18\xd6lH", b"\x9b\x18\xd6\nTW"])
def test_bfx_trusts_a_length_that_lands_on_a_small_name_that_the_buffers_headers_hold(tmp_path, end):
    # A text ends where a name could begin, at a line's start or a capital glued to a small letter, in front of a
    # writer's line named in small letters: the buffer's other headers hold that name, and none a longer one.
    own = b"x-mailer: Dorfpost 1.2\r\n"
    buffer = own + M(1) + own + M(2, body=end) + own + M(3) + M(4)
    code, repaired, again = mailbuffers.run_bfx(tmp_path, buffer, "-r")
    assert (code, again) == (0, 0) and repaired == buffer


def test_bfx_leaves_generated_sound_buffers_as_they_are(tmp_path):
    for number in range(300):
        buffer = b"".join(m.data for m in mailbuffers.sound_buffer(random.Random(f"sound/{number}")))
        code, repaired, _ = mailbuffers.run_bfx(tmp_path, buffer, "-r")
        assert code == 0 and repaired == buffer, number


def test_bfx_keeps_the_neighbours_of_a_header_that_ran_on(tmp_path):
    # B's empty line was overwritten: its header runs on into its body, whose last lines read like a header's, or into
    # C's header. A's length leads to B, and B's own length, counted back from C, to where B's body begins.
    quoting = M(2, body=b"Hallo\r\nORG: eine kleine box\r\nTEL: 0711/123\r\n")
    for b in [quoting.replace(b"\r\n\r\nHallo", b"\r\n\x01\x02Hallo"),
              M(2, body=b"BET: Re: Treffen\r\n").replace(b"\r\n\r\nBET", b"\r\n\x01\x02\x03\x04T")]:
        code, repaired, again = mailbuffers.run_bfx(tmp_path, M(1) + b + M(3) + M(4), "-r")
        assert (code, again) == (1, 0) and repaired.startswith(M(1)) and repaired.endswith(M(3) + M(4)), repaired


def test_bfx_gives_no_whole_message_to_the_body_of_a_header_that_ran_on(tmp_path):
    # Damage took B's empty line and the front of its body, whose lines read like a header's. Counted back from D,
    # B's length would begin its body inside those lines and take C whole, though C's own length leads to D.
    rest = b"Fon: 0711\r\nHallo Welt, wie geht es.\r\n\r\nNoch mehr Text.\r\n"
    header = M(2, LEN=len(rest) + len(M(3)), body=b"")[: -len(b"\r\n")]
    buffer = M(1) + header + b"Preis: 381,- DM\r\n" + rest + M(3) + M(4)
    code, repaired, again = mailbuffers.run_bfx(tmp_path, buffer, "-r")
    parts = mailbuffers.split(repaired)
    assert (code, again, len(parts)) == (1, 0, 4) and parts[0] == M(1) and parts[2:] == [M(3), M(4)], parts


@pytest.mark.parametrize("behind", [b"", M(3)], ids=["last", "in-front-of-another"])
def test_bfx_reads_no_line_of_a_binary_body_into_a_header_that_ran_on(tmp_path, behind):
    # A line of a log overwrote B's LEN line and its empty line: its header runs on into its binary body, whose lines
    # hold control characters and colons, up to an empty line that the body holds. Those lines stay the body's, byte
    # for byte, and what bfx wrote reads as sound.
    body = (bytes(range(1, 256)) + b"\r\n") * 4 + b"\r\n" + bytes(range(100, 200))
    b = M(2, LEN=None, body=b"")[: -len(b"\r\n")] + b"LE34: Fehlversuch RING Upload\r\n" + body
    code, repaired, again = mailbuffers.run_bfx(tmp_path, M(1) + b + behind, "-r")
    parts = mailbuffers.split(repaired)
    assert (code, again) == (1, 0) and parts[0] == M(1) and parts[1].endswith(body) and repaired.endswith(behind), parts


@pytest.mark.parametrize("end, left, lost", [
    (b"Gruss\r\n", b" 0", {}), (b"Gruss\r\n", b"291", {}), (b"Gruss Hans", b"\xb4)\xd0: 975", {}),
    (b"Gruss\r\n\x1a", b"l\x9dN:168", {}), (b"", b"\x1a\x1a\x1a69", {}), (b"Gruss\r\n", b"@box.zer", {"ABS": None}),
    (b"Gruss\r\n", b"BEZ: 9te Netcall", dict.fromkeys(["EMP", "ABS", "BET", "EDA", "ROT"])),
    (b"Gruss\r\n\x1a", b"X-Mailer: Foo 1.2", dict.fromkeys(["EMP", "ABS", "BET", "EDA", "ROT"])),
    (b"Gruss\r\n", b"din", dict.fromkeys(["EMP", "ABS", "BET"])), (b"Gruss\r\n", b"jo", dict.fromkeys(["EMP", "ABS"])),
    (b"Gruss Hans", b"rlich.", dict.fromkeys(["EMP", "ABS", "BET"]))])
def test_bfx_ends_a_message_where_its_length_lands_on_a_header_that_lost_its_first_lines(tmp_path, end, left, lost):
    # Damage overwrote B's first line, its LEN line, or the next one too, or took all of its first lines but a rest of
    # one, a BEZ or a writer's line, and its MID line: A's length lands on what is left, in front of the rest of B's
    # header, which reads whole nowhere. A ends there, and B's body runs up to C.
    a = M(1, body=end)
    b = left + b"\r\n" + M(2, LEN=None, **lost)
    code, repaired, again = mailbuffers.run_bfx(tmp_path, a + b + M(3), "-r")
    parts = mailbuffers.split(repaired)
    assert (code, again) == (1, 0) and parts[0] == a and parts[-1] == M(3) and b"2@box.zer" in parts[1], parts


# A run of B's bytes sent twice, as a retransmission does: its header repeats kinds that may not repeat, and reads
# whole only from the second copy on. A's length lands on B's first line: A ends there, and C stands.
REPEATED_B = (b"BEZ: 4711.0815@dorfbox.zer\r\nBEZ: 4712.0902@dorfbox.zer\r\nMID: 2.1224@zerberus.box.zer\r\n"
              b"LEN: 37\r\nABS: juerg@zerberus.box.zer (Juerg Meier)\r\nEDA: 19941224180500W+1\r\nBET: Re: Treffen\r\n"
              b"ROT: dorfbox.zer\r\nEMP: /Z-NETZ/ALT/TEST\r\nOAB: anna@dorfbox.zer\r\n\r\n"
              b"Der Text der Nachricht, lang genug.\r\n")


@pytest.mark.parametrize("first, last", [(b"BEZ: 4712", b"ABS: juerg"), (b"Text of 1\r\n", b"ABS: juerg"),
                                         (b"MID: 2", b"EDA: 1994")], ids=["inside", "border", "across LEN"])
def test_bfx_ends_a_message_where_its_length_lands_on_a_header_that_repeats_bytes(tmp_path, first, last):
    front = M(1)
    buffer = front + REPEATED_B + M(3) + M(4)
    start = buffer.rindex(first, 0, len(front) + len(REPEATED_B))
    stop = buffer.index(last, len(front)) + len(last)
    code, repaired, again = mailbuffers.run_bfx(tmp_path, buffer[:stop] + buffer[start:stop] + buffer[stop:], "-r")
    assert (code, again) == (1, 0) and repaired.startswith(front) and repaired.endswith(M(3) + M(4)), repaired


# Where a length that damage shortened or lengthened lands among lines that read like a header's, quoted or a writer's
# own, bfx cannot tell the body's end from the header's beginning, and where it lands right on a later line of the
# header, the bytes are a sound buffer's (README): 2 to 3 buffers in 100 of the kinds that change lengths.
@pytest.mark.parametrize("kind, most", [("overwrite", 1), ("insert", 3), ("delete", 2), ("lone-cr", 1),
                                        ("cr-inserted", 1), ("lf-lost", 1), ("mixed", 2)])
def test_bfx_keeps_what_the_damage_missed(tmp_path, kind, most):
    # 100 damaged buffers: what bfx writes is sound, no message that the damage missed gains a recipient or another's
    # text, and such messages come out as they were in all but `most` of them.
    verdicts = [mailbuffers.measure_one(tmp_path, kind, "test", number) for number in range(100)]
    assert sum(v.unsound for v in verdicts) <= 1
    assert not any(v.gained for v in verdicts) and not any(v.merged for v in verdicts)
    assert sum(bool(v.changed) for v in verdicts) <= most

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
                                   ("a", ["-q"], ""), ("a", ["-r"], "full:1"), ("a", ["-r"], "close:1"),
                                   ("a", ["-dERR"], "close:1")]:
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


def test_bfx_leaves_no_part_of_a_buffer_under_the_targets_name(tmp_path):
    # Killed at any write, a run leaves the target whole or not there at all, and what it held before in its .BAK.
    buffer = b"".join(M(n, body=b"x" * 100_000) for n in range(1, 6))
    (tmp_path / "in").write_bytes(buffer)
    for n in itertools.count(1):
        (tmp_path / "out").write_bytes(b"old")
        done = run("bfx", "in", "out", cwd=tmp_path, env={"VLM_FAULT": f"kill:{n}"})
        if done.returncode != -9:
            break
        assert (tmp_path / "out.BAK").read_bytes() == b"old"
        assert not (tmp_path / "out").exists() or (tmp_path / "out").read_bytes() == buffer, n
    assert n > 3 and done.returncode == 0 and (tmp_path / "out").read_bytes() == buffer


def test_a_file_size_limit_ends_a_repair_as_a_full_disk_does(tmp_path):
    # Instead of a signal that kills the run halfway through its output, without a word and with the output left.
    limited = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
    (tmp_path / "a").write_bytes(M(LEN=1) + NEXT)
    done = run("bfx", "-r", "a", cwd=tmp_path, preexec_fn=limited)
    assert (done.returncode, done.text.splitlines()[-1]) == (2, "Fehler: Diskette/Platte voll"), done.text
    assert sorted(path.name for path in tmp_path.iterdir()) == ["a"] and (tmp_path / "a").read_bytes() == M(LEN=1) + NEXT
    (tmp_path / "in").write_bytes(A + B)
    (tmp_path / "out").write_bytes(b"old")
    done = run("tolvarn", "-iin", "-oout", "-An", "-Mn", cwd=tmp_path, preexec_fn=limited)
    assert (done.returncode, done.text.splitlines()[-1]) == (1, "Fehler bei WRITE! ENDE!!!"), done.text
    assert (tmp_path / "out").read_bytes() == b"old" and not (tmp_path / "out.$$$").exists()


def test_bfx_keeps_the_mode_of_what_it_repairs_and_refuses_what_it_cannot_read_whole(tmp_path):
    source = tmp_path / "Puffer"
    source.write_bytes(M(LEN=1) + NEXT)
    source.chmod(0o664)
    # A group that shares the buffer keeps it: one that is not this process's own, where it may give one.
    group = next((gid for gid in (1, 2, 3) if gid != os.getgid()), None)
    try:
        os.chown(source, -1, group)
    except OSError:
        group = None
    assert run("bfx", "-r", source, cwd=tmp_path).returncode == 1
    assert source.stat().st_mode & 0o777 == 0o664 and source.read_bytes() == M() + NEXT
    if group is not None:
        assert source.stat().st_gid == group
    huge = tmp_path / "huge"
    with huge.open("wb") as file:
        file.truncate(2**31)
    # Refused before anything is moved: a named target stays where it was.
    (tmp_path / "target").write_bytes(b"kept")
    for words in (["-r", huge], [huge, "target"]):
        done = run("bfx", *words, cwd=tmp_path)
        assert done.returncode == 2 and "ist zu groß: 2147483648 Bytes" in done.text, done.text
    assert not (tmp_path / "huge.$$$").exists() and not (tmp_path / "target.BAK").exists()
    assert (tmp_path / "target").read_bytes() == b"kept"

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
