"""The people on the lines."""

import random
import re
import tempfile
import threading
import time
from pathlib import Path

from harness.box import PROMPT, AtThePrompt
from harness.screen import ENTER, ESC, Caller

from .bases import native_messages
from .ledger import FILE_AREAS, MESSAGE_AREAS, NATIVE_AREAS, content_of, lines_of

MEMBERS = [f"USER{number:02}" for number in range(1, 25)]
SAVE, ERASE_LINE = "\x1a", "\b" * 20
POSITION_REQUEST = b"\x1b[6n"


class BlindCaller(AtThePrompt, Caller):
    """Goes by the bytes alone: two dozen terminal emulators would take more time than the board."""

    @property
    def text(self):
        return re.sub(r"(\x1b\[[\d;]*\w|\s)+", " ", self.raw[-6000:].decode("cp437"))[-600:]

    def feed(self, data):
        unanswered = max(len(self.raw) - len(POSITION_REQUEST) + 1, 0)
        self.raw += data
        self.send("\x1b[24;80R" * self.raw.count(POSITION_REQUEST, unanswered))

    def prompt(self):
        before = self.expect(PROMPT)
        assert b"Sorry" not in before, self.text
        return self


def visit_as_guest(modem, ledger):
    """Adds a record to the user database, which the port's next log-in deletes."""
    with BlindCaller(modem.port) as line:
        line.answer(("Username:", "guest" + ENTER), ("Which language?", "A"), ("Which terminal?", "1"),
                    ("Which character set?", "1"), ("top row", ENTER), ("telephone", "0123" + ENTER))
        line.prompt().log_off()
    ledger.guests.append("GUEST")


class Lobby:
    """Who is in the chat channel, and what each of them is to hear. It closes behind the last one, so they pass
    its door one by one."""

    def __init__(self):
        self._door = threading.Lock()
        self._inside = 0
        self._listeners = {}

    def enter(self, line):
        with self._door:
            if self._inside:
                line.answer(("[J]oin", "j"), ("Channel number:", "1" + ENTER))
            else:
                line.answer(("[O]pen", "o"), ("Admit guests?", "Y"), ("Hide it", "N"), ("Private", "N"),
                            ("password?", "N"), ("Name of the channel", "Lobby" + ENTER), ("Admit levels", "99" + ENTER))
            line.expect("has entered")
            self._inside += 1
            self._listeners[line] = []

    def say(self, line, words):
        with self._door:
            for listener in self._listeners.keys() - {line}:
                self._listeners[listener].append(words)
        line.enter(words)

    def leave(self, line):
        """Stays until all is heard that was said so far, and gives that."""
        with self._door:
            due = self._listeners.pop(line)
        for words in due:
            line.wait(lambda: words.encode() in line.raw, f"the chat line {words}")
        with self._door:
            line.enter(".Q")
            line.expect("C[h]annels")
            self._inside -= 1
        return due


class Call:
    """One call of a user, from the ring to the log-off at the end of the `with` block."""

    def __init__(self, modem, name, ledger):
        self.name, self.ledger, self.tally = name, ledger, ledger.users[name]
        self.line = BlindCaller(modem.port)

    def __enter__(self):
        self.line.log_in(self.name)
        return self

    def __exit__(self, failure, *_):
        with self.line:
            if not failure:
                self.line.log_off()
                self.tally["calls"] += 1

    def write(self, target, subject):
        self.line.enter("WRITE")
        self.line.answer(("An empty new line", ERASE_LINE + target + ENTER * 2), ("Subject: ", subject + ENTER),
                         ("[E]ditor", "E"), ("FULLSCREEN EDITOR", ENTER.join(lines_of(subject)) + SAVE))
        if target in MEMBERS:
            self.line.answer(("Priority: ", "N"))
        self.line.answer(("Send the message?", "Y"))
        self.line.prompt()
        self.tally["messages"] += 1

    def post(self):
        target, subject = random.choice([*MESSAGE_AREAS, *MEMBERS[:2]]), self.ledger.new_name("M")
        self.write(target, subject)
        self.ledger.messages[target].append(subject)

    def upload(self):
        area, name = random.choice(list(FILE_AREAS)), self.ledger.new_name("F") + ".BIN"
        self.line.command(area)
        self.line.enter("UPLOAD")
        self.line.answer(("Describe your files:", "A"), ("Which transfer protocol?", "Z"), ("**\x18B01", ""))
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, name).write_bytes(content_of(name))
            Path(folder, "FILES.BBS").write_text(f"{name} About {name}\r\n")
            assert self.line.lend("sz", name, "FILES.BBS", cwd=folder) == 0
        self.line.answer(("Received from you", ""), ("<any key>", " "), (f"Storing {name}", ""))
        self.line.prompt()
        self.ledger.files[area].append(name)
        self.tally["uploads"] += 1

    def download(self):
        area = random.choice(list(FILE_AREAS))
        self.line.command(area)
        # Most callers want the same few files.
        self.line.enter(f"DOWNLOAD {random.randint(1, min(len(self.ledger.files[area]), 3))}")
        self.line.answer(("Which transfer protocol?", "Z"), ("**\x18B00", ""))
        with tempfile.TemporaryDirectory() as folder:
            assert self.line.lend("rz", "--keep-uppercase", cwd=folder) == 0
            [path] = Path(folder).glob("*.BIN")
            assert path.read_bytes() == content_of(path.name), f"{path.name} arrived torn"
        self.line.answer(("Sent to you", ""), ("<any key>", " "))
        self.line.prompt()
        self.ledger.downloads.append(path.name)
        self.tally.update(downloads=1, bytes_downloaded=len(content_of(path.name)))

    def chat(self, lobby):
        self.line.enter("CHAT")
        self.line.answer(("C[h]annels", "h"))
        lobby.enter(self.line)
        for _ in range(2):
            lobby.say(self.line, self.ledger.new_name("C"))
            time.sleep(0.3)
        due = lobby.leave(self.line)
        self.line.send(ESC)
        self.line.prompt()
        assert all(self.line.raw.count(words.encode()) == 1 for words in due), "a chat line came twice"
        self.ledger.chat_lines += due

    def crunch(self, box):
        """The sysop deletes a message of his own first, so that the entries behind it move."""
        for area in NATIVE_AREAS:
            subject = self.ledger.new_name("X")
            self.write(area, subject)
            subjects = [stored for stored, _ in native_messages(box.path(f"AREAS\\{MESSAGE_AREAS[area]}"))]
            self.line.command(area)
            self.line.enter(f"DELETE {subjects.index(subject) + 1}")
            self.line.answer(("Confirm each entry?", "N"), ("Delete: ", "Y"))
            self.line.prompt().command("CRUNCH")
            self.ledger.jobs.append("crunch")
        for area in FILE_AREAS:
            self.line.command(area)
            self.line.command("CRUNCH")
            self.ledger.jobs.append("crunch")
