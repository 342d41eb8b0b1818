"""The buffer generators written apart from the repairs (the third, the fourth that the repairs' final figures are
measured on, the fifth, sixth, eighth, ninth, tenth and eleventh of sound buffers only, and the seventh of damaged
length lines): their sound buffers are sound by the formats and read back as their messages, their damage touches what
it says it touches, bfx and tolvarn copy the fifth's unchanged, tolvarn nearly all of the sixth's and ninth's and all
of the eighth's, bfx nearly all of the eighth's and all of the ninth's, both nearly all of the tenth's, both all of the
eleventh's, and tolvarn mends the seventh's; the twelfth's damage touches what it says."""

import re
from collections import Counter

import pytest

from tests.harness import (nceighth, nceleventh, ncfifth, ncfourth, ncninth, ncseventh, ncsixth, nctenth, ncthird,
                           nctwelfth, zceighth, zceleventh, zcfifth, zcfourth, zcninth, zctenth, zcthird, zctwelfth)
from tests.harness.repairmeasure import measure, plain_messages

SEEDS = range(150)
MANDATORY = (b"LEN", b"ABS", b"BET", b"EDA", b"EMP", b"MID", b"ROT")
SINGLE = (b"ABS", b"BET", b"CRYPT", b"DDA", b"EDA", b"FILE", b"LEN", b"MID", b"O-EDA", b"OAB", b"PRIO", b"ROT",
          b"TELEFON", b"TRACE", b"WAB")


def _zconnect_sound(header):
    lines = header.split(b"\r\n")
    names = [line.partition(b":")[0].upper() for line in lines]
    assert all(b":" in line and not re.search(rb"[\x00-\x08\x0a-\x1f]", line) for line in lines)
    assert all(name in names for name in MANDATORY)
    assert all(names.count(name) == 1 for name in SINGLE if name in names)
    values = [(name, line.partition(b":")[2].strip()) for line, name in zip(lines, names)]
    emp = [value for name, value in values if name == b"EMP"]
    private, area = any(b"@" in value for value in emp), any(b"@" not in value for value in emp)
    assert private or not {b"EB", b"CRYPT", b"TRACE"} & set(names)
    assert private or all(value == b"0" for name, value in values if name == b"PRIO")  # area mail keeps PRIO 0
    assert area or b"DISKUSSION-IN" not in names


def _call_sound(header):
    recipient, _, _, date, _, mid, kind, length = header.split(b"\r\n")
    assert recipient and not re.search(rb"[ a-z]", recipient) and b"@" in mid
    assert re.fullmatch(rb"\d{10}", date) and kind in (b"T", b"B") and int(length) > 0


ZCONNECT = (zcthird, zcfourth)


@pytest.mark.parametrize("generator, sound", [(zcthird, _zconnect_sound), (ncthird, _call_sound),
                                              (zcfourth, _zconnect_sound), (ncfourth, _call_sound)])
def test_sound_buffers_follow_the_format_and_read_back(generator, sound):
    for seed in SEEDS:
        made = generator.sample(seed, "sound")
        assert made.data == made.sound
        assert made.sound.endswith(made.trailer) and made.messages[-1].end + len(made.trailer) == len(made.sound)
        for item in made.messages:
            sound(made.sound[item.start:item.body].removesuffix(b"\r\n" * (generator in ZCONNECT) + b"\r\n"))
            assert re.fullmatch(rb"\d+", made.sound[slice(*item.length)])
            assert int(made.sound[slice(*item.length)]) == item.end - item.body
        found = generator.read(made.sound)
        assert [data for data, _, _ in found] == [made.message(index) for index in range(len(made.messages))]
        assert [(mid, sorted(names)) for _, mid, names in found] == \
            [(item.mid, sorted(item.recipients)) for item in made.messages]
        assert len({item.mid for item in made.messages}) == len(made.messages)


@pytest.mark.parametrize("generator", [zcthird, ncthird, zcfourth, ncfourth])
def test_damage_leaves_untouched_messages_whole(generator):
    for kind in generator.KINDS + ("mixed",):
        for seed in SEEDS:
            made = generator.sample(seed, kind)
            assert made.data != made.sound and any(made.touched)
            assert 1 <= len(made.damages) <= (3 if kind == "mixed" else 1)
            for index, touched in enumerate(made.touched):
                if not touched:
                    assert made.message(index) in made.data, (kind, seed, index)


SHAPES = {  # what the fourth set's sound bodies must hold somewhere, by the buffer's format
    zcfourth: (rb"\A\Z", rb"\A(PK|MZ|GIF|Rar!|\x1f\x8b|!\x11-lh5-|\x60\xea)", rb"\x1a\Z", rb"\r\n\x1a\Z",
               rb"\n(LEN|EMP|MID|ABS): [^\r\n]+\r\n(LEN|EMP|MID|ABS|ROT|EDA|BET|BEZ|ORG): ",
               rb"\n(LEN|EMP): [^\r\n]+\Z",
               rb"\n(EMP|LEN|ABS|Fon):\Z", rb"\nABS: quoted@box Gru\xe1", rb"\nFon: 030-123456",
               rb"[^\r]\n", rb"\r[^\n]", rb"\xc9\xcd+\xbb", rb"\A.{20000}"),
    ncfourth: (rb"\A(PK|MZ|GIF|Rar!|\x1f\x8b|!\x11-lh5-|\x60\xea)", rb"\x1a\Z", rb"\r\n\x1a\Z", rb"\n[TB]\r\n",
               rb"\n/[A-Z/-]+\r\n", rb"\n\d{10}\r\n", rb"\n(EMP|LEN|ABS|Fon):\Z", rb"[^\r]\n", rb"\r[^\n]",
               rb"\xda\xc4+\xbf|\xc9\xcd+\xbb", rb"\A.{20000}")}


@pytest.mark.parametrize("generator", SHAPES)
def test_fourth_set_bodies_hold_what_real_mail_holds(generator):
    made = [generator.sample(seed, "sound") for seed in range(60)]
    bodies = [one.sound[item.body:item.end] for one in made for item in one.messages]
    missing = [shape for shape in SHAPES[generator] if not any(re.search(shape, body, re.S) for body in bodies)]
    assert not missing
    heads = [one.sound[item.start:item.body] for one in made for item in one.messages]
    assert any(re.match(rb"(Organisation|ORG|Mailer|X-[^:]*): ", head) for head in heads) == (generator is zcfourth)
    assert {one.trailer for one in made} == ({b""} if generator is zcfourth else {b"", b"\x1a", b"\r\n", b"\r\n\x1a"})


def test_tolvarn_copies_the_fifth_sets_sound_buffers_unchanged():
    # Sound call buffers as callers write them: each reads back by the format as its messages, and tolvarn copies
    # every one byte for byte without a report. (Rarely, a text ending glued to the next recipient reads otherwise
    # through what the buffer holds elsewhere, as "see:/Z-NETZ" in front of "/TEST"; none of these seeds do.)
    for seed in range(40):
        made = ncfifth.sample(seed, "sound")
        assert [data for data, _, _ in ncfifth.read(made.sound)] == \
            [made.message(index) for index in range(len(made.messages))]
        for item in made.messages:
            recipient, _, _, date, _, _, kind, length = made.sound[item.start:item.body - 2].split(b"\r\n")
            assert recipient and not re.search(rb"[ a-z\n]", recipient) and re.fullmatch(rb"\d{10}", date)
            assert kind in (b"T", b"B") and int(length) == item.end - item.body > 0
    assert any(re.search(rb"[\x8e\x99\x9a]", ncfifth.sample(seed, "sound").sound) for seed in range(40))
    seen = measure("tolvarn", "sound", 200, processes=4, which="fifth")
    assert (seen["changed"], seen["failed"]) == ([], [])


def test_bfx_copies_the_fifth_sets_sound_buffers_unchanged():
    # Sound ZConnect buffers as writers make them: each reads back by the format as its messages; some end a body
    # in a quoted EMP line or begin the next header with a writer's own line behind a body ending in CR LF, so that
    # a length lands exactly on a header behind text that reads like one. bfx copies every one byte for byte
    # without a report.
    quoted_emp = own_first = False
    for seed in range(400):
        made = zcfifth.sample(seed, "sound")
        assert made.data == made.sound
        assert [data for data, _, _ in zcfifth.read(made.sound)] == \
            [made.message(index) for index in range(len(made.messages))]
        for index, item in enumerate(made.messages):
            header = made.sound[item.start:item.body].removesuffix(b"\r\n\r\n")
            _zconnect_sound(header)
            assert int(made.sound[slice(*item.length)]) == item.end - item.body
            body = made.sound[item.body:item.end]
            quoted_emp |= re.search(rb"\r\n(> ?| )(EMP|emp): [^\r\n]+(\r\n)?\Z", body) is not None
            own_first |= index > 0 and made.sound[item.start - 2:item.start] == b"\r\n" and \
                header.partition(b":")[0].decode() in zcfifth.OWN
    assert quoted_emp and own_first
    seen = measure("bfx", "sound", 200, processes=4, which="fifth")
    assert (seen["changed"], seen["failed"]) == ([], [])


def test_tolvarn_copies_the_sixth_sets_sound_buffers_unchanged():
    # Sound call buffers of every shape that the format allows read back strictly, by the format, as their messages,
    # among them recipients that are no address glued to a text in front or behind one that ends in a lone CR. tolvarn
    # copies all but about 1 in 370 byte for byte without a report: not a text or binary whose last address bytes run
    # on into the next recipient, as the bytes read where damage made a length run late or land early do, nor a
    # recipient that is no address glued to a binary, where the buffer holds it nowhere else whole and it is no user's
    # address that begins as a name does (README).
    made = [ncsixth.sample(seed, "sound") for seed in range(60)]
    for one in made:
        assert plain_messages("tolvarn", one.sound) == [one.message(index) for index in range(len(one.messages))]
    glued = [one.sound[item.start - 1:item.start + 24] for one in made for item in one.messages[1:]]
    assert any(re.match(rb"[^\r\n\x1a][A-Z0-9\x8e\x99\x9a]*[^-A-Z0-9_.@/!%+'\x8e\x99\x9a\r\n]", end) for end in glued)
    assert any(re.match(rb"\r[^\n]", end) for end in glued)
    seen = measure("tolvarn", "sound", 400, processes=4, which="sixth")
    assert not seen["failed"] and len(seen["changed"]) <= 6, seen["changed"]


def _less_one_digit(longer, shorter):
    return any(longer[at:at + 1].isdigit() and longer[:at] + longer[at + 1:] == shorter for at in range(len(longer)))


def _one_digit_changed(old, new):
    changed = [(was, now) for was, now in zip(old, new) if was != now]
    return len(old) == len(new) and len(changed) == 1 and all(chr(byte).isdigit() for byte in changed[0])


LENGTH_DAMAGE = {  # whether damage of each kind of the seventh set made length line `new` (and its end) of `old`
    "digit+": lambda old, new: _less_one_digit(new, old),
    "digit-": lambda old, new: _less_one_digit(old, new),
    "digit": _one_digit_changed,
    "cr": lambda old, new: new == old[:-2] + b"\n",
    "lf": lambda old, new: new == old[:-2] + b"\r",
}


def test_seventh_set_damages_one_length_line_and_tolvarn_mends_it():
    # Sound buffers read back strictly, by the format, as their messages; damage changes the length line of the one
    # message that it names, by its kind, and nothing else.
    for seed in range(60):
        made = ncseventh.sample(seed, "sound")
        assert made.data == made.sound and made.sound.endswith(made.trailer)
        assert plain_messages("tolvarn", made.sound) == [made.message(index) for index in range(len(made.messages))]
        assert [(mid, names) for _, mid, names in ncseventh.read(made.sound)] == \
            [(item.mid, item.recipients) for item in made.messages]
        for item in made.messages:
            _call_sound(made.sound[item.start:item.body - 2])
            assert re.fullmatch(rb"\d+", made.sound[slice(*item.length)])
            assert int(made.sound[slice(*item.length)]) == item.end - item.body
    for kind, damaged in LENGTH_DAMAGE.items():
        for seed in range(60):
            made = ncseventh.sample(seed, kind)
            (hit,) = [index for index, touched in enumerate(made.touched) if touched]
            item = made.messages[hit]
            line = made.sound.rindex(b"\r\n", item.start, item.body - 2) + 2
            (_, at, removed, put), = made.damages
            assert line <= at and at + removed <= item.body
            assert made.sound[:at] + put + made.sound[at + removed:] == made.data
            grown = len(made.data) - len(made.sound)
            assert damaged(made.sound[line:item.body], made.data[line:item.body + grown]), (kind, seed)
    # tolvarn copies these sound buffers unchanged. Of 200 damaged buffers a kind, it keeps every untouched message
    # in all but 23 of the 1000 (a digit changed, added or lost that still leads to a header can leave the format
    # more than one reading) and mixes an untouched message's text into another in 2: the bounds
    # leave room for noise, not for a length line that sends the reading astray again and again.
    seen = measure("tolvarn", "sound", 200, processes=4, which="seventh")
    assert (seen["changed"], seen["failed"]) == ([], [])
    changed = mixed = 0
    for kind in ncseventh.KINDS:
        seen = measure("tolvarn", kind, 200, processes=4, which="seventh")
        assert not seen["failed"]
        changed, mixed = changed + len(seen["changed"]), mixed + len(seen["mixed"])
    assert changed <= 35 and mixed <= 5, (changed, mixed)


def _sound_samples_read_back(tool, generator, shapes):
    """The first 60 sound buffers of `generator` and the headers of their messages, once each has read back strictly,
    by its format, as its messages with lengths that fit, every shape is found in them, and one text goes to thirty
    recipients somewhere (in one message, or in as many copies with one id)."""
    made = [generator.sample(seed, "sound") for seed in range(60)]
    for one in made:
        assert one.data == one.sound and 10 <= len(one.messages) <= 60
        assert plain_messages(tool, one.sound) == [one.message(index) for index in range(len(one.messages))]
        assert all(int(one.sound[slice(*item.length)]) == item.end - item.body for item in one.messages)
    data = b"".join(one.sound for one in made)
    assert not [shape for shape in shapes if not re.search(shape, data)]
    mail = Counter((id(one), item.mid) for one in made for item in one.messages)
    assert max(max(len(item.recipients) for one in made for item in one.messages), *mail.values()) >= 30
    return made, [one.sound[item.start:item.body] for one in made for item in one.messages]


EIGHTH = {  # what the eighth set's sound buffers must hold somewhere, by the buffer's format
    "bfx": (zceighth, (rb"\r\n\r\n\r\n[^\r]", rb"\r\n\r\n(?=(EMP|ABS|ROT|LEN|BET|EDA|MID)\b)",
                       rb"\r\n(> ?| )?EMP: [^\r\n]+(\r\n)?\r\n(ABS|EMP|BET|EDA|MID|ROT|LEN|Organisation|X-Q.V):",
                       rb"(MID|ABS|EMP|BET|LEN|ROT|EDA): [^\r\n]+\r\n\r\n[^\r\n]+\r\n(\S+: [^\r\n]*\r\n){6}",
                       rb"\r\n(EMP|ABS|LEN|see):(?=(Organisation|ORG|Mailer|X-Q.V|ABS|EMP|LEN|BET|EDA|MID|ROT):)",
                       rb"\r\nEMP: /[A-Z/-]*\d", rb"\r\nLEN: 0\r\n\r\n")),
    "tolvarn": (nceighth, (rb"\r\n(/[A-Z/-]+|[A-Z.]+@[A-Z.-]+)\r\n[^\r\n]*\r\n[^\r\n]*\r\n\d{10}\r\n",
                           rb"[A-Z]@[A-Z-]+\.(ZER|DE|ZNET)(?=/[A-Z]|[A-Z.]+@)", rb"\x1a(?=/|[A-Z])")),
}
SHARED = (rb"begin 644 \S+\r\n(M[ -`]{60}\r\n)+", rb"[^\r\n]{200}", rb"\r\n\x1a", rb"[^\r]\n", rb"\r[^\n]",
          rb"\xc9\xcd+\xbb|\xda\xc4+\xbf", rb"Gr\x81\xe1e", rb"\n(ABS: quoted@box Gru\xe1|Fon: 030-123456)",
          rb"\r\n(PK|MZ|GIF|Rar!|\x1f\x8b|\x60\xea)")


@pytest.mark.parametrize("tool", EIGHTH)
def test_eighth_sets_sound_buffers_read_back_and_the_repair_keeps_them(tool):
    # Sound buffers of both formats with what writers and callers put in them, written from the formats alone and
    # never tuned on: each reads back strictly, by its format, as its messages.
    generator, shapes = EIGHTH[tool]
    made, heads = _sound_samples_read_back(tool, generator, shapes + SHARED)
    assert any(re.match(rb"(Organisation|ORG|Mailer|X-Q.V): ", head) for head in heads) == (tool == "bfx")
    assert any(re.match(rb"[a-z-]+:", head) for head in heads) == (tool == "bfx")
    # tolvarn copies all of 10,000 byte for byte without a report; bfx all but 1 of 10,000, a text that ends without
    # a line end in name characters glued to a header whose first name begins with a small letter ("...KOMETH.ZER" +
    # "x-z-post:"), which it takes for a name that a length cut (README). Seeds 0 to 399 hold none; the bound leaves
    # room for noise only.
    seen = measure(tool, "sound", 400, processes=4, which="eighth")
    assert not seen["failed"] and len(seen["changed"]) <= (1 if tool == "bfx" else 0), seen["changed"]


NINTH = {  # what the ninth set's sound buffers must hold somewhere, by the buffer's format
    "bfx": (zcninth, (rb"\r\n(?i:len):( +|\t)?0+[1-9]", rb"\r\n(?i:len):  +[1-9]",
                      rb"\r\n[A-Z][-A-Z]*: [^\r\n]*[^ ] +\r\n",
                      rb"\r\n(?=[A-Z-]*[a-z])(?i:emp|abs|mid|len|bet|eda|rot): ", rb"\r\n[A-Za-z]+[_\d][\w-]*: ",
                      rb"\r\nBEZ: [^\r\n]*\r\nBEZ: ", rb"\r\n[A-Z-]+:\r\n", rb"\r\nLEN: 0\r\n\r\n",
                      rb"\r\n\r\n\x1a(?=(?i:abs|bet|eda|emp|len|mid|rot|organisation|org|mailer|x-q.v|x_gate_2):)",
                      rb"(\r\n[A-Za-z_-]+: [^\r\n]*){6}\r\n\r\n(> )?[A-Za-z_-]+: [^\r\n]*\r\n(> )?[A-Za-z_-]+: ")),
    "tolvarn": (ncninth, (rb"\r\n0+[1-9]\d*\r\n", rb"\r\n +[1-9]\d*\r\n", rb"\r\n[A-Z_\d.]+@[A-Z_\d.-]+\r\n",
                          rb"\r\n(T|B|\d{10}|/[A-Z/_\d-]+)\r\n[^\r\n]*\r\n\d{10}\r\n",
                          rb"\r\nT\r\n(/|[A-Z\x8e\x99\x9a])", rb"[a-z]\n[A-Za-z\x81-\x9a]")),
}
NINTH_SHARED = (rb"begin 644 \S+\r\n(M[ -`]{60}\r\n)+", rb"[^\r\n]{200}", rb"[^\r\n]\r[^\r\n]{3,}\r[^\n]",
                rb"[^\r\n]\n[^\r\n]{3,}\n", rb"(\r\n){10}", rb"\xc9\xcd+\xbb|\xda\xc4+\xbf", rb"Gr\x81\xe1e",
                rb"\r\n(see|EMP|LEN):")


@pytest.mark.parametrize("tool", NINTH)
def test_ninth_sets_sound_buffers_read_back_and_the_repair_keeps_them(tool):
    # Sound buffers of both formats in the shapes that the format allows beyond the eighth set's, written from the
    # formats alone and never tuned on: each reads back strictly, by its format, as its messages.
    generator, shapes = NINTH[tool]
    made, heads = _sound_samples_read_back(tool, generator, shapes + NINTH_SHARED)
    lines = [head.count(b"\r\n") - (tool == "bfx") for head in heads]  # a ZConnect header ends in an empty line
    assert max(lines) >= 80 if tool == "bfx" else set(lines) == {8}
    assert len({len(one.trailer) for one in made}) == (4 if tool == "tolvarn" else 1)
    sizes = [item.end - item.body for one in made for item in one.messages]
    assert (0 in sizes) == (tool == "bfx") and 1 in sizes
    big = [generator.sample(seed, "sound") for seed in (82, 45)]
    assert any(max(item.end - item.body for item in one.messages) >= 500_000 for one in big)
    # bfx copies all of 10,000 byte for byte without a report; tolvarn all but 15 of 10,000, each where a body ends
    # without a line end in what begins a recipient and the next recipient passes the check glued to it: an area's name
    # that no other line of the buffer begins with in front of one that is no address ("/CL/KOMMUNIKATION/BBS" +
    # "UUCP!HOST!UWE", "/" + "SYSOP" behind a binary), or capitals behind the colon that ends a binary without a Ctrl-Z
    # in front of an address (":QUCG+" + "B1FF@MAUS-BO.ZER"). The run reads the glued recipient, sends the message in
    # front to TOLVARN.ERR and counts it faulty (README). Seeds 0 to 399 hold none of them; the bound leaves room for
    # noise only.
    seen = measure(tool, "sound", 400, processes=4, which="ninth")
    assert not seen["failed"] and len(seen["changed"]) <= (0 if tool == "bfx" else 2), seen["changed"]


TENTH = {  # what the tenth set's sound bodies (first) and headers (second) must hold somewhere
    "bfx": (zctenth, (rb"\r\n(ABS|EMP|MID|LEN): [^\r\n]+\r\n(\S+: [^\r\n]*\r\n)+\r\n[^\r\n]",
                      rb"\r\nLEN: \d+\r\n\r\n\Z", rb"\A(PK|MZ|GIF|\x1f\x8b)[\s\S]*\r\nLEN: \d+\r\n",
                      rb"\r\n([A-Z]|[A-Z]{2,3}|\d+|[-+!#/*])\Z", rb"[A-Z]+@[A-Z]+\.ZER\Z", rb"[^\r\n]\r\Z",
                      rb"[^\r\n]\n\Z", rb"(EMP:|X-)\Z", rb"\x1a\Z", rb"\r\n\x1a\Z", rb"\xc9\xcd+\xbb", rb"\n> "),
            (rb"\A[a-z][\w.-]*: ", rb"\A(Organisation|ORG|Mailer|X-Q.V): ", rb"\nEMP: /[a-z]", rb"\nEMP: Z-NETZ\.",
             rb"\nABS: [^\r\n]+@[^\r\n]+ \(")),
    "tolvarn": (nctenth, (rb"\r\n\d{10}\r\n[^\r\n]*\r\n[^\r\n]*@[^\r\n]*\r\n[TB]\r\n\d+\r\n[^\r\n]",
                          rb"\r\n[TB]\r\n\d+\r\n\Z", rb"\r\n([A-Z]|[A-Z]{2,3}|\d+|[-+!#/*])\Z",
                          rb"[^\r\n]\r\Z", rb"[^\r\n]\n\Z", rb"(EMP:|X-)\Z", rb"\x1a\Z", rb"\r\n\x1a\Z"),
                (rb"\A\d", rb"\A[-!#$&'+_]", rb"\A[\x8e\x99\x9a]", rb"\A[^\r]*\r\n[^\r]*\r\n[^\r ]+@[^\r ]+ \(",
                 rb"\r\n[^\r\n]*@\r\n[TB]\r\n", rb"\r\n[^\r\n]* [^\r\n]*@[^\r\n]*\r\n[TB]\r\n")),
}


@pytest.mark.parametrize("tool", TENTH)
def test_tenth_sets_sound_buffers_read_back_and_the_repair_keeps_nearly_all(tool):
    # Sound buffers whose bodies hold messages of the format and endings that a length a few bytes off would also
    # leave, behind headers whose fronts the format allows: each reads back strictly, by its format, as its messages.
    generator, in_bodies, in_heads = TENTH[tool]
    made = [generator.sample(seed, "sound") for seed in range(60)]
    for one in made:
        assert one.data == one.sound and 10 <= len(one.messages) <= 60 and not one.damages
        assert plain_messages(tool, one.sound) == [one.message(index) for index in range(len(one.messages))]
        assert all(int(one.sound[slice(*item.length)]) == item.end - item.body for item in one.messages)
    bodies = [one.sound[item.body:item.end] for one in made for item in one.messages]
    heads = [one.sound[item.start:item.body] for one in made for item in one.messages]
    assert not [shape for shape in in_bodies if not any(re.search(shape, body) for body in bodies)]
    assert not [shape for shape in in_heads if not any(re.search(shape, head) for head in heads)]
    assert tool == "tolvarn" or max(len(item.recipients) for one in made for item in one.messages) >= 30
    assert {one.trailer for one in made} == ({b""} if tool == "bfx" else {b"", b"\r\n", b"\x1a", b"\r\n\x1a"})
    shaped = Counter(len({shape for item in one.messages for shape in item.shapes}) for one in made)
    assert shaped[0] < 15 and shaped[1] + shaped[2] + shaped[3] == 60 - shaped[0]  # a few shapes a buffer
    # bfx copies all but 5 of 10,000 byte for byte without a report, each a body without a line end in front of a
    # header whose first name is a writer's own that begins with a small letter, and whose last bytes may begin a
    # name: a word that begins its line or capitals behind a binary's byte or an address's "@" ("PS" +
    # "organisation:", "@KISTE.ZER" + "x_gate_2:"); it takes them for the front of a name that a length cut. tolvarn
    # copies all but 72: in all but a few a recipient that begins with a sign, digits or an umlaut in front of an
    # area, or with a sign in front of an address, glued to a binary's bytes or to a word of the text in front that
    # ends no other line of the buffer ("MfG, Ute" + "1STBOX/Z-NETZ/..."), whose front it sends to TOLVARN.ERR as text
    # left glued to it (one that begins a line of the text or stands behind its Ctrl-Z is read whole, and so is one
    # behind a word that ends other lines, a greeting's name or a tagline: "Dieter" + "#INFO@ELBE.ZER"); in the few, a
    # text ending without a line end glued to the next recipient ("OK" + "SYSOP@...", "/" + "/T-NETZ/..."). Seeds 0 to
    # 399 hold none and 1 of them; the bounds leave room for noise only.
    seen = measure(tool, "sound", 400, processes=4, which="tenth")
    assert not seen["failed"] and len(seen["changed"]) <= (1 if tool == "bfx" else 4), seen["changed"]


ELEVENTH = {  # what the eleventh set's sound buffers must hold somewhere (bytes), and the kinds of mail put in them
    "bfx": (zceleventh, (rb"\r\n(U-Path|U-Message-ID|U-Newsgroups|X-FTN-MSGID|F-TO|X-XP-NTP|Oem): ",
                         rb"\r\n(Len|Emp|Abs|Mid):\t", rb"\r\nLen: 0{2,}\d+\r\n", rb"\r\nLEN:\d+\r\n",
                         rb"\r\nABS: [^\r\n]+@[^\r\n]+ \(", rb"(\r\nEMP: /[^\r\n]+){3}", rb"\r\nLEN: 0\r\n\r\n",
                         rb"\r\nKOM: \d+\r\n", rb"\r\nTYP: BIN\r\n"),
            ("native", "uucp-gate", "fido-gate", "point", "packer", "crosspost", "area-and-mail", "comment")),
    "tolvarn": (nceleventh, (rb"\r\n/(RFC|FIDO)/[A-Z/._-]+\r\n", rb"\r\n[A-Z._]+@[A-Z0-9.-]*FIDONET\.ORG\r\n",
                             rb"\r\n[a-z_.]+@[a-z.-]+\r\n\d{10}\r\n", rb"\r\n[TB]\r\n[12]\r\n[^\r\n]{1,2}[A-Z/]"),
                ("box-mail", "uucp-gate", "fido-gate", "crosspost")),
}
ELEVENTH_SHARED = (rb"\r\nbegin 644 \S+\r\n(M[!-`]{60}\r\n)+", rb"\r\n[A-Za-z0-9+/]{76}\r\n",
                   rb"(\r\nFrom: [^\r\n]+\r\nSubject: [^\r\n]+\r\n[\s\S]{0,2000}){3}", rb"\x01MSGID: 2:\d+/\d+ ",
                   rb"\r\n? \* Origin: [^\r]+\(2:", rb"\r\n(PK\x03\x04|MZ|GIF89a|\x60\xea|!\x11-lh5-)",
                   rb"[^\r\n]{2000}",
                   rb"\r\r\n", rb"[^\r]\n", rb"\r[^\n]", rb"\x1a(?!\Z)", rb"Gr\x81\xe1e", rb"\xc9\xcd+\xbb")
ELEVENTH_KINDS = ("ascii", "cp437", "signature", "quote", "digest", "rfc-headers", "fido", "uuencode", "base64",
                  "binary", "zip", "arj", "lzh", "gif", "exe", "all-bytes", "long-lines", "tiny", "table", "list",
                  "ctrl-z", "cr-cr-lf", "lone-lf", "lone-cr", "no-last-eol", "distribution")


@pytest.mark.parametrize("tool", ELEVENTH)
def test_eleventh_sets_sound_buffers_read_back_and_the_repairs_keep_them(tool):
    # Sound buffers as other producers and older habits write them, written from the formats alone and never tuned
    # on: each reads back strictly, by its format, as its messages, and every kind of mail meant is in them.
    generator, shapes, kinds = ELEVENTH[tool]
    made, heads = _sound_samples_read_back(tool, generator, shapes + ELEVENTH_SHARED)
    assert [(data, mid, names) for one in made for data, mid, names in generator.read(one.sound)] == \
        [(one.message(index), item.mid, item.recipients) for one in made for index, item in enumerate(one.messages)]
    meant = {shape for one in made for item in one.messages for shape in item.shapes}
    assert not [kind for kind in kinds + ELEVENTH_KINDS if kind not in meant]
    sizes = {item.end - item.body for one in made for item in one.messages}
    assert {1, 2} <= sizes and (0 in sizes) == (tool == "bfx")
    assert {one.trailer for one in made} == ({b""} if tool == "bfx" else {b"", b"\r\n", b"\x1a", b"\r\n\x1a"})
    # Both copy all of 10,000 byte for byte without a report, tolvarn also where copies of one distribution list
    # whose text ends without a line end ("OK") stand in front of copies to users of the same name at other boxes,
    # so that the buffer holds the glued name ("OKVOGEL@") twice, behind the same bytes.
    seen = measure(tool, "sound", 400, processes=4, which="eleventh")
    assert not seen["failed"] and not seen["changed"], seen["changed"]


TWELFTH = {"bfx": zctwelfth, "tolvarn": nctwelfth}


@pytest.mark.parametrize("tool", TWELFTH)
def test_twelfth_sets_sound_buffers_are_sound_and_its_damage_touches_what_it_says(tool):
    # Everyday mail damaged as a line, a disk or a careless program does, written apart and never tuned on: the
    # sound buffers read strictly, by the format, as their messages; each damage changes the buffer, leaves every
    # message it does not name whole, and the one-byte kinds change the size by one byte in the part they name.
    generator = TWELFTH[tool]
    for seed in range(60):
        made = generator.sample(seed, "sound")
        messages = [made.message(index) for index in range(len(made.messages))]
        assert made.data == made.sound and plain_messages(tool, made.sound) == messages
        assert generator.read(made.sound) == [(data, item.mid, item.recipients)
                                              for data, item in zip(messages, made.messages)]
        assert all(int(made.sound[slice(*item.length)]) == item.end - item.body for item in made.messages)
        assert made.sound.endswith(made.trailer) and made.messages[-1].end + len(made.trailer) == len(made.sound)
    sizes = {"cr": 1, "lf": -1, "digit+": 1, "digit-": -1}
    for kind in generator.KINDS + ("mixed",):
        for seed in range(60):
            made = generator.sample(seed, kind)
            assert made.data != made.sound and any(made.touched), (kind, seed)
            assert 1 <= len(made.damages) <= (3 if kind == "mixed" else 1)
            for index, touched in enumerate(made.touched):
                if not touched:
                    assert made.message(index) in made.data, (kind, seed, index)
            if kind in sizes:
                assert len(made.data) - len(made.sound) == sizes[kind]
                assert sum(map(len, made.touched)) == 1
            if kind.startswith("digit"):
                assert [parts for parts in made.touched if parts] == [{"length"}]
            if kind == "lf":
                assert made.sound.count(b"\n") - made.data.count(b"\n") == 1
