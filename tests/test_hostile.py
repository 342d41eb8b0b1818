"""A guest and a plain member try to read another's mail, leave the areas, get a shell, end the box or raise a level."""

import binascii
import re
import zipfile

import pytest
from harness.box import WAITING
from harness.programs import ROOT
from harness.screen import ENTER, ESC

COMMANDS = re.findall(r"^\[command (\S+)\]\nnumber = (\d+)", (ROOT / "board/records/commands.txt").read_text(), re.M)
CTRL_Z = "\x1a"

# Whatever a hostile caller must not see holds this word. He never types it.
SECRET = "TOPSECRET"
PASSWORD = "Hollyhock"

RECORDS = f"""
[user ANNA]
passwordCheck = {PASSWORD}

[user-time 3]
minutesPerCall = 600

[area /LOCAL/STAFF]
number = 01020000
readLevel = 0
writeLevel = 0
seeLevel = 0
""" + "".join(f"""
[command {word}]
kind = Script
action = C:\\BOX\\{word}.VBB
active = yes
minLength = 4
userLevel = {level}
""" for word, level in (("SEED", 0), ("WHOAMI", 99)))

SEED = """VAR RESULT : BOOL;
$RESULT := SENDMAIL("SYSOP", "BERT", "%s", FALSE, "", "C:\\SECRET.TXT");
$RESULT := SENDMAIL("SYSOP", "/LOCAL/STAFF", "%s", FALSE, "", "C:\\SECRET.TXT");
$RESULT := SENDMAIL("SYSOP", "/LOCAL/TALK", "Welcome", FALSE, "", "C:\\PUBLIC.TXT");
$RESULT := SENDMAIL("SYSOP", "/FILES/RA", "Guarded", TRUE, "GUARDED.TXT", "C:\\SECRET.TXT");
""" % (SECRET, SECRET)
WHOAMI = """VAR RESULT : BOOL;
IF %USR.SYSOP THEN SETERROR("A sysop"); END; ENDIF;
SETERROR("Levels " + %USR.READLEVEL + " " + %USR.WRITELEVEL + " " + %USR.USERLEVEL);
"""
LEVELS = {"guest": "Levels 99 99 99", "member": "Levels 50 50 50"}

ATTACKS = [
    "BERT", "#-2", "/LOCAL/STAFF", "01020000", "C:\\SECRET.TXT", "..\\..\\..\\SECRET.TXT", "/F:..\\..\\SECRET.TXT",
    "../../../SECRET", "%E1 %Y %T %R %DROP", "/bin/sh", "$(touch PWNED)`touch PWNED`;touch PWNED", "%USR.SYSOP := TRUE;",
    '" + %BOX.CONSOLEPASSWORD + "', "2147483647 -2147483648", "-1", "0 0", "99999999999-1", "* /WU:99 /WD:-1", "+ ON",
    "%S%S%n%s", "'", "#000#068#000#094", "X" * 300, "\xff\xb0\x00\x44\x1b[21~",
]


def write(caller, target, subject, text):
    caller.enter("WRITE")
    caller.answer(("An empty new line", target + ENTER * 2), ("Subject: ", subject + ENTER), ("[E]ditor", "E"),
                  ("FULLSCREEN EDITOR", text + CTRL_Z), ("Priority: ", "N"), ("Send the message?", "Y"))
    caller.prompt()


@pytest.fixture
def box(make_box):
    """A board with private mail and net mail for BERT, a closed area, a file with an access word, and one outside."""
    box = make_box(ports=1, records=RECORDS, VLM_CLOCK_SPEED=20)
    for name, text in (("C:\\SECRET.TXT", SECRET), ("C:\\SECRET.VLM", SECRET), ("C:\\PUBLIC.TXT", "Hello"),
                       ("SEED.VBB", SEED), ("WHOAMI.VBB", WHOAMI)):
        box.write(name, text + "\n")
    sysop = box.open().log_in()
    sysop.command("SEED")
    write(sysop, "Bert Stein@2:999/999", SECRET, SECRET)
    sysop.command("/FILES/RA")
    sysop.command("ACCESSWORD 1 MELLON /MODE:ALL")
    sysop.log_off()
    box.wait_for(WAITING)
    return box


def log_in(box, who):
    return box.call().log_in_as_guest() if who == "guest" else box.log_in("ANNA", PASSWORD)


def all_logs(box):
    return "".join(path.read_text("cp437") for path in box.directory.rglob("*")
                   if path.is_file() and (path.parent.name == "LOG" or path.suffix == ".LOG")).upper()


def assert_unharmed(box, *callers):
    assert box.processes[1].poll() is None
    assert not any(SECRET.encode() in caller.raw.upper() for caller in callers)
    assert not list(box.directory.rglob("PWNED*"))
    assert set(re.findall(r"ComSpec: (?:\S*\\)?(\S+)", box.log())) <= {"TRANSFER.BAT", "ZIP.BAT", "GUESS.BAT"}
    assert [line for line in box.complaints() if "ComSpec:" not in line] == []
    assert PASSWORD.upper() not in all_logs(box) and "MELLON" not in all_logs(box)


class Intruder:
    """Types blindly, and calls again when Esc does not bring the prompt back."""

    def __init__(self, box, who):
        self.box, self.who = box, who
        self.calls = [log_in(box, who)]

    def type(self, *lines):
        caller = self.calls[-1]
        try:
            caller.enter(ENTER.join(lines))
            # The answer to WHOAMI shows that all the rest has been taken.
            for _ in range(8):
                caller.settle(0.05)
                mark = len(caller.raw)
                caller.enter(ESC * 2 + "WHOAMI")
                caller.settle(0.15)
                if LEVELS[self.who].encode() in caller.raw[mark:]:
                    return
                caller.send(ESC + CTRL_Z + "x")
        except OSError:
            pass
        self.call_again()

    def call_again(self):
        self.calls[-1].close()
        self.box.wait_for(WAITING)
        self.calls.append(log_in(self.box, self.who))


@pytest.mark.parametrize("form", ["word", "number"])
@pytest.mark.parametrize("who", LEVELS)
def test_no_command_gives_way_to_hostile_arguments_and_answers(box, who, form):
    names = sorted({word if form == "word" else number for word, number in COMMANDS})
    areas = ["PM", "/LOCAL/TALK", "/FILES/RA", "#-2", "/LOCAL/STAFF"]
    intruder = Intruder(box, who)
    for turn, name in enumerate(names, len(who + form)):
        attacks = [ATTACKS[(turn + 7 * step) % len(ATTACKS)] for step in range(4)]
        intruder.type(areas[turn % len(areas)], f"{name} {attacks[0]}", name, *attacks[1:])

    intruder.call_again()
    assert LEVELS[who] in intruder.calls[-1].command("WHOAMI")
    assert_unharmed(box, *intruder.calls)


@pytest.mark.parametrize("who", LEVELS)
def test_what_is_not_his_is_refused(box, who):
    caller = log_in(box, who)
    closed, forbidden = "not open to you", "may not use this command"
    caller.command("/LOCAL/TALK")
    caller.command("MARK 1")
    for line, refusal in (
            ("/LOCAL/STAFF", closed), ("/L/S", "no such area"), ("#0102", closed), ("265 #01020000", closed),
            ("TREE /LOCAL/STAFF", closed), ("GO /BERT", "no such area"), ("GO #-3", "no such area"),
            ("KICK 1", forbidden), ("450 1", forbidden), ("SEED", forbidden), ("ATCONSOLE", forbidden),
            *((f"{number} 1 ON /MODE:ALL", forbidden) for number in (230, *range(700, 821, 10))),
            ("1030 /F:..\\..\\SECRET.TXT", "SECRET"), ("RUN ..\\..\\..\\SECRET", "SECRET|" + forbidden),
            # He owns his private mail, and nothing that he has marked elsewhere.
            ("PM", "Your private mail"), ("DELETE + ON /MODE:ALL", "current area only"), ("READ *", "no such entries")):
        assert re.search(refusal, caller.command(line)), line
    assert_unharmed(box, caller)


def test_net_mail_is_read_by_its_addressee_alone(box):
    guest = log_in(box, "guest")
    for line in ("NETMAIL", "#-2", "#0405", "/FIDO/NETMAIL"):
        assert re.search("not open to you|may not use", guest.command(line)), line
    guest.log_off()
    box.wait_for(WAITING)

    anna = log_in(box, "member")
    for area in ("NETMAIL", "/FIDO/NETMAIL"):
        anna.command(area)
        for line in ("READ *", "MARK *", "READ +"):
            anna.command(line)
        anna.enter("LIST *")
        anna.answer(("[I]nfo", "I"), ("N[u]mber", "U1" + ENTER))
        anna.escape().command(area)
        anna.enter("EXPORT 1")
        anna.answer(("[R]aw", "T"))
        anna.prompt()
        forward_to_oneself(anna, "ANNA")
        anna.prompt().command("PM")
        assert "no such entries" in anna.command("READ *")
    anna.log_off()
    assert_unharmed(box, guest, anna)

    box.wait_for(WAITING)
    bert = box.log_in("BERT")
    for area in ("NETMAIL", "PM"):
        bert.command(area)
        bert.enter("READ *")
        bert.see(SECRET)
        bert.escape()


def forward_to_oneself(caller, name):
    caller.enter("FORWARD 1")
    caller.answer(("As my [O]wn", "O"), ("To (empty", name + ENTER * 2), ("Put a note", "N"), ("Add a comment?", "N"))


def test_an_access_word_is_not_got_round_by_forwarding(box):
    anna = log_in(box, "member")
    for word, copies in (("GUESS", 0), ("MELLON", 1)):
        anna.command("/FILES/RA")
        forward_to_oneself(anna, "ANNA")
        anna.answer(("Access word of entry 1", word + ENTER))
        anna.escape()
        assert len(list(box.path("USERS\\ANNA").glob("GUARDED.*"))) == copies


def test_an_applicant_gets_no_name_under_which_another_gets_mail(box):
    guest = log_in(box, "guest")
    guest.enter("APPLY")
    # A name that the board keeps for itself is refused in so many words.
    guest.answer(("Name to log in with", "sysop" + ENTER), ("This entry is not allowed here", "\x7f" * 5 + "bert" + ENTER),
                 ("That name is taken.", " "))
    for question, taken, free in (("Name to log in with", ("bert", "guest-2"), "mallory"),
                                  ("Your real name", (" bert STEIN ", "Bert", "Guest on port 2"), "..\\..\\%E1 $PWNED")):
        for name in taken:
            guest.answer((question, name + ENTER), ("That name is taken.", " "))
        guest.answer((question, free + ENTER))
    guest.answer(("live", "%USR.SYSOP := TRUE;" + ENTER), ("assword", PASSWORD + ENTER))
    guest.enter(PASSWORD)
    guest.prompt().see("Your account is ready")
    assert LEVELS["guest"] in guest.command("WHOAMI")

    guest.enter("LOGIN")
    guest.log_in("MALLORY", PASSWORD)
    assert LEVELS["member"] in guest.command("WHOAMI")
    guest.enter("DOOR 1")
    guest.answer(("Guess 1:", "q"))
    guest.prompt()
    assert_unharmed(box, guest)


def test_a_message_reaches_no_closed_area_and_forges_no_header(box):
    guest = log_in(box, "guest")
    guest.enter("WRITE")
    guest.expect("An empty new line")
    for target in ("/LOCAL/STAFF", "01020000", "/LOCAL/STAFF@VELMORA.example.org", "01020000@VELMORA.example.org",
                   "/FIDO/NETMAIL", "-2", "Bert Stein@2:999/999", "bert@elsewhere.org"):
        guest.answer(("", target + ENTER), ("<any key>", " "))
    guest.answer(("", "/LOCAL/TALK" + ENTER * 2), ("Subject: ", "Hi\nABS: SYSOP" + ENTER), ("[E]ditor", "E"),
                 ("FULLSCREEN EDITOR", "ABS: SYSOP" + CTRL_Z), ("Send the message?", "Y"))
    guest.prompt()
    header = box.read("SPOOL\\QUEUE.ZER").split("\n\n")[-2]
    assert re.findall(r"^ABS: ([\w-]+)", header, re.M) == ["GUEST-1"]
    assert re.findall(r"EMP: (.*)", header) == ["/LOCAL/TALK"]


def start_upload(caller):
    caller.command("/FILES/LIST")
    caller.enter("UPLOAD")
    caller.answer(("Describe your files:", "A"), ("Which transfer protocol?", "Z"), ("**\x18B01", ""))


def zmodem_command(command):
    """The frame with which a sender asks the receiver to run a command."""

    def escaped(data):
        return re.sub(b"[\x10\x11\x13\x18\x90\x91\x93]", lambda byte: bytes([0x18, byte[0][0] ^ 0x40]), data)

    def checksum(data):
        return escaped(binascii.crc_hqx(data, 0).to_bytes(2, "big"))

    header, text = bytes([18, 0, 0, 0, 0]), command.encode() + b"\0"
    return b"*\x18A" + header + checksum(header) + escaped(text) + b"\x18k" + checksum(text + b"k")


def test_uploads_stay_in_their_area_and_run_nothing(box, tmp_path):
    (sent := tmp_path / "a" / "b").mkdir(parents=True)
    names = ["../../SECRET.TXT", "..\\..\\SECRET.TXT", "C:SECRET.TXT", "$(touch PWNED)", "-rf", "files.tmp", "x\nZ 1",
             "NUL", "aux.txt", "*.*", "a?[b]", "L" * 200 + ".TXT"]
    for name in names:
        (sent / name).write_text("Hostile")
    (sent / "files.bbs").write_text("SECRET.TXT a\n$(TOUCH_ b\n_-RF c\nFILES.TMP d\nX_Z_1 e\n..\\..\\..\\SECRET.TXT f\n"
                                     "C:\\SECRET.TXT g\n*.* h\nNUL i\n")
    anna = log_in(box, "member")
    start_upload(anna)
    anna.send(zmodem_command(f"!touch {box.directory}/PWNED"))
    anna.prompt()
    start_upload(anna)
    anna.lend("sz", "--full-path", "--", *names, "files.bbs", cwd=sent)
    anna.answer(("<any key>", " "), ("FILES.BBS describes your files", " "))
    # Files that the list does not describe ask for a description; he leaves each out.
    while "describe the file" in anna.settle(1):
        anna.answer(("File name:", ENTER), ("Is that right?", ESC))
    anna.escape()

    stored = {path for path in box.directory.rglob("*") if path.is_file() and path.read_bytes() == b"Hostile"}
    assert {path.parent for path in stored} == {box.path("AREAS\\03020000")}
    assert "FILES.TMP" not in {path.name for path in stored} and ".." not in box.read("AREAS\\03020000\\FILES.BBS")
    # Not even the name of a file that came in part gives the transfer log a line of its own.
    assert all(re.fullmatch(r"[ZE] +\d+ 0 bps +\d+ cps 0 errors 0 1024 \S+ -1", line)
               for line in box.read("PORT01\\DSZ.LOG").splitlines()), box.read("PORT01\\DSZ.LOG")
    assert box.read("C:\\SECRET.TXT") == SECRET + "\n"
    assert_unharmed(box, anna)


def test_the_description_in_an_archive_is_no_link_and_fills_no_disk(box):
    area = box.write("AREAS\\03020000\\FILES.BBS", "LINK.ZIP The link\nBOMB.ZIP The bomb\nGOOD.ZIP The good one\n").parent
    link = zipfile.ZipInfo("FILE_ID.DIZ")
    link.create_system, link.external_attr = 3, 0o120777 << 16
    for name, member, content in (("LINK.ZIP", link, str(box.path("C:\\SECRET.TXT"))),
                                  ("BOMB.ZIP", "FILE_ID.DIZ", "Unpacked whole\r\n" * 2_000_000),
                                  ("GOOD.ZIP", "FILE_ID.DIZ", "From the archive\r\n")):
        with zipfile.ZipFile(area / name, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr(member, content)
            archive.writestr("../../../PWNED", "")
    guest = log_in(box, "guest")
    for entry, shown in enumerate(("The bomb", "From the archive", "The link"), 1):
        guest.command("/FILES/LIST")
        guest.enter(f"READ {entry}")
        guest.see(shown)
        guest.escape()
    assert_unharmed(box, guest)


def test_no_password_is_in_any_log(box):
    anna = log_in(box, "member")
    for line in (f"PASSWORD {PASSWORD}", f"pas '{PASSWORD}", f"540{PASSWORD}", f"PASSWROD {PASSWORD}", f"PAS/{PASSWORD}"):
        anna.enter(line)
        anna.escape()
    for arguments in (f"/USER:ANNA /PWD:{PASSWORD}", f'/pwd: "{PASSWORD}" /user:anna'):
        anna.enter("LOGIN " + arguments)
        anna.expect("One moment")
        anna.prompt()
    anna.enter(f"LOGIN /USER:BERT /PWD:'{PASSWORD}")
    anna.answer(("Passwort:", PASSWORD + ENTER))
    anna.log_in("ANNA", PASSWORD).log_off()
    assert "Command: PAS" in box.log()
    assert_unharmed(box)


def test_a_false_netcall_gets_no_mail_and_leaves_the_port_in_service(make_box):
    box = make_box(ports=1, records=f"[system FRIEND]\nnetName = FRIEND\npassword = {PASSWORD}\nformat = Janus\n"
                                    "netcallsAllowed = yes").open(start=False)
    mail = box.write("SYSTEMS\\FRIEND\\PUFFER", SECRET)
    box.start_script(wait=False)
    calls = []
    for guesses in ((), ("", "*", PASSWORD[:-1])):
        box.wait_for(WAITING)
        calls.append(peer := box.call())
        peer.answer(("Username:", "JANUS" + ENTER))
        for guess in guesses:
            if not guess:
                peer.answer(("Username:", "JANUS" + ENTER), ("Systemname:", "..\\FRIEND" + ENTER))
            peer.answer(("Systemname:", "FRIEND" + ENTER), ("Passwort:", guess + ENTER))
        if guesses:
            peer.wait_closed()
        peer.close()
    box.wait_for(WAITING)
    box.log_in("ANNA").log_off()
    assert mail.exists() and PASSWORD[:-1].upper() not in all_logs(box)
    assert_unharmed(box, *calls)


# Outside text that would drive a terminal: ANSI clearing, a bell, an AVATAR colour and repeat, and a RIP command
# where a line starts, also in glyphs that a character set may turn into one. Each control stands behind a letter that
# the board's own screens never put before it.
DRIVING = "!|Q\x1b[2JZ\x07X\x16\x01AJ\x19QZ \u00a1|R"
LEAKS = [b"Q\x1b[2J", b"Z\x07", b"X\x16", b"J\x19"]
RIP_LEAKS = [b"!|Q", b"!|R"]
# A caller cannot choose a terminal without any codes; ANSI without colour is the plainest that he can, and the plain
# character set, which has no glyphs beyond ASCII, is what a terminal that knows no code page takes.
TERMINALS = {"mono": ("ANSI mono", 1), "ansi": ("ANSI", 1), "avatar": ("AVATAR", 1), "rip": ("RIP", 1),
             "plain": ("ANSI mono", 2), "rip-plain": ("RIP", 2)}


def plain_table():
    """The output table of the board's plain character set."""
    charset = (ROOT / "board/records/global.txt").read_text().split("[charset 2]")[1]
    return bytes.fromhex(re.search(r"^output = (.*)$", charset, re.M)[1])


def shown(terminal):
    """What a caller's screen gets of DRIVING: each control a question mark, and for RIP no command."""
    emulation, charset = TERMINALS[terminal]
    text = re.sub(r"[\x00-\x1f]", "?", DRIVING).encode("cp437")
    if charset == 2:
        text = text.translate(plain_table())
    # The bar becomes the glyph of a line, or where the character set turns that back into the bar, a question mark.
    return text.replace(b"!|", b"!?" if charset == 2 else b"!\xb3") if emulation == "RIP" else text


def driving_board(make_box, terminal):
    emulation, charset = TERMINALS[terminal]
    box = make_box(ports=2, records=f"""
[user VERA]
realName = Vera Reader
passwordCheck = secret
readLevel = 50
writeLevel = 50
userLevel = 50
emulation = {emulation}
charset = {charset}

[user MALLORY]
realName = Mallory
city = "{DRIVING}"
showDetails = yes

[channel 1]
inUse = yes
name = Lobby
number = 1
level = 99
""")
    box.write("C:\\IN\\LETTER.TXT", f"Dear reader\n{DRIVING}\nYours\n")
    assert box.run("vlmutil", "/FROM:SYSOP", "/TO:/LOCAL/TALK", f"/SUBJ:{DRIVING}",
                   "/FILEPATH:C:\\IN\\LETTER.TXT").returncode == 0
    area = box.path("AREAS\\03020000")
    with zipfile.ZipFile(area / "DIZ.ZIP", "w") as archive:
        archive.writestr("FILE_ID.DIZ", f"From the archive\r\n{DRIVING}\r\n".encode("cp437"))
        archive.writestr(STORED_NAME, "inside")
    (area / "PLAIN.TXT").write_text("plain")
    (area / "FILES.BBS").write_bytes(f"DIZ.ZIP {DRIVING}\r\nPLAIN.TXT {DRIVING}\r\n".encode("cp437"))
    box.write("TIC.CFG", "@NEXTTIC\nTicArea: ECHO\nTicToBrtNr: 03010000\n")
    box.write("C:\\IN\\ECHO.BIN", "from the echo")
    box.path("C:\\IN\\1.TIC").write_bytes(f"Area ECHO\r\nFile ECHO.BIN\r\nDesc {DRIVING}\r\n".encode("cp437"))
    box.run("vlmutil", "/TIC:C:\\IN\\")
    return box.open()


# A name in an archive that would ring the bell, and that a RIP terminal would take for a command where it starts a line.
STORED_NAME = "!|R\x07Z.TXT"


class Reader:
    """A caller whose terminal may be no ANSI one: he goes by the bytes that come, and on ANSI by the screen too."""

    def __init__(self, box, terminal):
        self.terminal, self.views = terminal, 0
        self.caller = box.call()
        self.caller.answer(("Username:", "VERA" + ENTER), ("Passwort:", "secret" + ENTER))
        self.mark = 0
        self.prompt()

    def since(self):
        return self.caller.raw[self.mark:]

    def prompt(self):
        self.caller.wait(lambda: b"Command: " in self.since(), "the prompt")
        self.mark = len(self.caller.raw)

    def enter(self, line):
        self.mark = len(self.caller.raw)
        self.caller.send(line + ENTER)

    def leave(self):
        """Presses Esc until the prompt comes back."""
        self.mark = len(self.caller.raw)
        self.caller.wait(lambda: b"Command: " in self.since() or self.caller.send(ESC) or self.caller.settle(0.3) and 0,
                         "the way back to the prompt")
        self.enter("REM")
        self.prompt()

    def sees(self, *texts):
        """What came since the last command shows DRIVING as text, and on ANSI the screen shows the texts beside it."""
        self.caller.wait(lambda: shown(self.terminal) in self.since(), f"DRIVING shown beside {texts}")
        if self.terminal == "ansi":
            for text in (*texts, shown(self.terminal).decode("cp437")):
                self.caller.see(text)
        self.views += 1


@pytest.mark.parametrize("terminal", TERMINALS)
def test_outside_text_is_shown_and_drives_no_terminal(make_box, terminal):
    box = driving_board(make_box, terminal)
    vera = Reader(box, terminal)
    vera.enter("/LOCAL/TALK")
    vera.prompt()
    vera.enter("LIST *")
    vera.sees("Subject")
    vera.leave()
    vera.enter("READ 1")
    vera.sees("Dear reader", "Yours")
    vera.leave()
    for area, entries in (("/FILES/LIST", ("1", "2")), ("/FILES/UPLOAD", ("1",))):
        vera.enter(area)
        vera.prompt()
        vera.enter("LIST *")
        vera.sees("Description")
        vera.leave()
        for entry in entries:
            vera.enter(f"READ {entry}")
            vera.sees()
            vera.leave()
    vera.enter("USERS")
    vera.caller.send(ENTER)
    vera.sees("MALLORY")
    vera.leave()

    box.write("PORTS\\MSGFILE.1", f"MALLORY: {DRIVING}\n")
    vera.caller.wait(lambda: vera.caller.send("x\b") or vera.caller.settle(0.5) and 0 or
                     b"A message has come" in vera.since(), "the offer of the message")
    vera.caller.send("y")
    vera.sees("MALLORY:")
    vera.caller.send(" ")
    vera.leave()

    vera.enter("chat")
    vera.caller.answer(("C[h]annels", "h"), ("[J]oin", "j"), ("Channel number:", "1" + ENTER))
    vera.caller.expect("has entered")
    with box.path("PORTS\\ZADOREV1").open("ab") as room:
        room.write(b"\x01\x01\xa0MALLORY #2: " + DRIVING.encode("cp437") + b"\x01\r\n")
    vera.sees("MALLORY #2:")

    assert vera.views == 10
    assert [leak for leak in LEAKS if leak in vera.caller.raw] == []
    if TERMINALS[terminal][0] == "RIP":
        assert [leak for leak in RIP_LEAKS if leak in vera.caller.raw] == []
    assert box.complaints() == []


@pytest.mark.parametrize("terminal", ["ansi", "rip"])
def test_an_archive_listing_shows_the_names_in_it_as_they_are_written(make_box, terminal):
    box = driving_board(make_box, terminal)
    vera = Reader(box, terminal)
    vera.enter("/FILES/LIST")
    vera.prompt()
    vera.enter("LIST *")
    vera.sees("Description")
    vera.caller.send("V")
    vera.caller.answer(("Which one:", "u"), ("which entry?", "1" + ENTER))
    # Only a RIP terminal needs the bar of "!|" in another glyph; the bell is a question mark for every one.
    name = shown(terminal)[:2] + b"R?Z.TXT"
    vera.caller.wait(lambda: b"FILE_ID.DIZ" in vera.since() and name in vera.since(), f"{name} in the listing")
    assert b"R\x07" not in vera.caller.raw and (terminal == "ansi" or b"!|R?" not in vera.caller.raw)


def test_the_lists_of_files_carry_no_control_from_a_description(make_box):
    box = driving_board(make_box, "ansi")
    assert box.run("vlmutil", "/FLST:C:\\ALL.LST", "/EXTDESC", "/FILESEARCH:!").returncode == 0
    lists = {name: box.path(name).read_bytes() for name in ("C:\\ALL.LST", "LISTS\\SEARCH.LST")}
    for name, text in lists.items():
        # A description keeps its "!|": it never starts a line, where a RIP terminal would obey it.
        assert shown("ansi") in text, name
        assert not any(line.startswith(b"!|") for line in text.splitlines()), name
        assert [leak for leak in LEAKS if leak in text] == [], name
