"""A running board behind softmodem, and callers who log in to it."""

import contextlib
import os
import random
import re
import signal
import struct
import subprocess
import zipfile
from collections import namedtuple

from .board import SYSOP_PASSWORD, Board
from .modem import Softmodem
from .programs import stop, wait_until
from .screen import ENTER, ESC, Caller, Console

PROMPT = "Command: "
# What a checked build logs before it stops such a loop.
SPINNING = "reads keys after the end of the line"
# The board's clock runs this much faster, which shortens its pauses.
CLOCK_SPEED = 5

# Every command is logged, nobody runs out of time, and there are two members with the password "secret".
TEST_RECORDS = """
[global]
boxLogLevel = 5
loginTimeout = 3600
remoteTimeout = 3600
localTimeout = 3600
screenSaverMinutes = 0

[user-time 1]
minutesPerDay = 0
minutesPerCall = 600
""" + "".join(f"""
[user {name}]
realName = {real_name}
passwordCheck = secret
readLevel = 50
writeLevel = 50
userLevel = 50
areasByNumber = no
subscribe = *
""" for name, real_name in (("ANNA", "Anna Berg"), ("BERT", "Bert Stein")))

PortStatus = namedtuple("PortStatus", "name activity state")
ONLINE, DOWN, WAITING = 0, 2, 5


def port_status(board, port):
    path = board.path("PORTS\\PORTSTAT.DAT")
    record = path.read_bytes()[(port - 1) * 145:port * 145] if path.exists() else b""
    if len(record) < 145:
        return PortStatus("", "", None)
    name, activity, state = struct.unpack_from("41p41p9xB", record)
    return PortStatus(name.decode("cp437"), activity.decode("cp437"), state)


def the_box_of(script):
    """The process of the box that the start script runs, once it runs one."""
    def only_child():
        with open(f"/proc/{script.pid}/task/{script.pid}/children", "rb") as children:
            words = children.read().split()
        return len(words) == 1 and words[0].isdigit() and int(words[0])
    return wait_until(only_child, "the box of the start script")


def crash_the_box(script):
    """kill -SEGV of the box that the start script runs."""
    os.kill(the_box_of(script), signal.SIGSEGV)


def begin_upload_of_two_archives(box, directory):
    """Opens the box with the start script on port 1 and makes, in `directory`, A.ZIP, which a transfer has whole in a
    moment, and B.ZIP, which takes a while. ANNA begins an upload in /FILES/UPLOAD, described afterwards, whose
    receiver waits for her sender. Gives the script, ANNA and the screen of the area."""
    box.open(script=[1])
    for name, size in ("A.ZIP", 30000), ("B.ZIP", 24 << 20):
        with zipfile.ZipFile(directory / name, "w") as archive:
            archive.writestr("INSIDE.BIN", random.randbytes(size))
    anna = box.log_in("ANNA")
    area = anna.command("/FILES/UPLOAD")
    anna.enter("UPLOAD")
    anna.answer(("Describe your files:", "A"), ("Which transfer protocol?", "Z"))
    anna.expect("**\x18B01")
    return box.processes[1], anna, area


class AtThePrompt:
    """What a screen can do that shows the starter board."""

    _typed_at = 0

    def log_in(self, name="SYSOP", password=SYSOP_PASSWORD):
        self.expect("Username:")
        self.send(name + ENTER)
        self.expect("Passwort:")
        self.enter(password)
        return self.prompt()

    def log_in_as_guest(self):
        self.answer(("Username:", "guest" + ENTER), ("Which language?", "A"), ("Which terminal?", "1"),
                    ("Which character set?", "1"), ("top row", ENTER), ("telephone", "0123" + ENTER))
        return self.prompt()

    def enter(self, line):
        """Types a line and does not wait."""
        self._typed_at = len(self.raw)
        self.send(line + ENTER)

    def prompt(self):
        """Waits until the board asks for a command."""
        self.wait(self._asks, "the prompt")
        return self

    def _asks(self):
        cursor = self.emulator.cursor
        return (cursor.x == len(PROMPT) and self.lines[cursor.y] == PROMPT.strip()
                and (self.encoding != "cp437" or PROMPT.encode() in self.raw[self._typed_at:]))

    def command(self, line):
        """Runs a command that asks nothing, and gives the screen afterwards."""
        self.enter(line)
        return self.prompt().text

    def escape(self):
        """Presses Esc until the board asks for a command."""

        def left():
            self.settle(0.15)
            if not self._asks():
                self.send(ESC)
            return self._asks()

        self.wait(left, "the way back to the prompt")
        # An Esc too many may still be on its way; the empty command comes after it.
        self.enter("REM")
        self._typed_at = self.wait(lambda: self.raw.find(b"REM", self._typed_at) + 1, "the echo")
        return self.prompt()

    def answer(self, *steps):
        """Each step is a text that the board sends, and the keys that answer it."""
        for question, keys in steps:
            self.expect(question)
            self.send(keys)

    def log_off(self):
        self.enter("LOGOFF")
        self.wait_closed()


class BoxCaller(AtThePrompt, Caller):
    def __init__(self, port, meanwhile=lambda: None, **screen):
        super().__init__(port, **screen)
        self._meanwhile = meanwhile

    def read(self, timeout=0.05):
        self._meanwhile()
        return super().read(timeout)


class BoxConsole(AtThePrompt, Console):
    """The console paints changes only, so `command` may return early here: `see` what you wait for."""


class Box(Board):
    """The starter board with TEST_RECORDS and `records`. A `with` block stops all that was started through it.

        with Box(tmp_path / "board").open() as box:
            anna = box.log_in("ANNA")
            anna.command("/LOCAL/TALK")
            anna.log_off()
            assert box.complaints() == []
    """

    def __init__(self, directory, ports=2, records="", **env):
        super().__init__(directory, ports, TEST_RECORDS + records)
        self.ports = ports
        self.extra_env = {"VLM_CLOCK_SPEED": CLOCK_SPEED, **env}
        self.modem = None
        self.processes = {}
        self._screens = []

    def env(self, port=None, **extra):
        return super().env(port, **{**self.extra_env, **extra})

    def open(self, start=True, script=(), **modem_options):
        """Starts the modem and, unless told not to, a box on every port: on the ports in `script` under the sysop's
        start script, whose process stands in `processes`. Calls ring the first free port."""
        self.modem = Softmodem(*(self.line(port) for port in range(1, self.ports + 1)), **modem_options)
        try:
            for port in range(1, self.ports + 1) if start else ():
                if port in script:
                    self.start_script(port, wait=False)
                else:
                    self.processes[port] = self.start("vlm", port=port, stdout=subprocess.DEVNULL)
            for port in self.processes:
                self.wait_for(WAITING, port)
        except BaseException:
            self.close()
            raise
        return self

    def start_script(self, port=1, env=None, wait=True, **options):
        """After `open(start=False)`: the sysop's start script on `port`, with the box's settings and `env`, whose
        process stands in `processes` and is given. Waits until the port waits for calls, unless told not to."""
        options.setdefault("stdout", subprocess.DEVNULL)
        script = self.processes[port] = self.start_port(port, env={**self.extra_env, **(env or {})}, **options)
        if wait:
            self.wait_for(WAITING, port)
        return script

    @contextlib.contextmanager
    def lines_of_their_own(self):
        """Instead of `open`: a box on every port, each line behind a modem, and so a number, of its own. Gives the
        modems' ports to call, by port; the modems close with the `with`."""
        with contextlib.ExitStack() as modems:
            lines = [modems.enter_context(Softmodem(self.line(port))) for port in range(1, self.ports + 1)]
            for port in range(1, self.ports + 1):
                self.processes[port] = self.start("vlm", port=port, stdout=subprocess.DEVNULL)
                self.wait_for(WAITING, port)
            yield [line.port for line in lines]

    def call(self, **screen):
        self._screens.append(BoxCaller(self.modem.port, self._read_consoles, **screen))
        return self._screens[-1]

    def log_in(self, name="SYSOP", password=SYSOP_PASSWORD, **screen):
        """A caller at the main menu. `rows=50` needs a user with `screenLines = 50`."""
        return self.call(**screen).log_in(name, password)

    def console(self, *options, port=None, env=None, **screen):
        """vlm on a terminal, as in `console("/NM", "/USER:SYSOP", "/PWD:secret").prompt()`."""
        self._screens.append(BoxConsole("vlm", *options, env=self.env(port, **(env or {})), **screen))
        return self._screens[-1]

    def _read_consoles(self):
        """A box stands still while nobody takes what it writes to its terminal."""
        for screen in self._screens:
            if isinstance(screen, BoxConsole):
                screen.read(0)

    def status(self, port):
        return port_status(self, port)

    def wait_for(self, state, port=1):
        wait_until(lambda: self._read_consoles() or self.status(port).state == state, f"state {state} of port {port}")

    def last_callers(self):
        """The names in LASTCALL.DAT."""
        path = self.path("LASTCALL.DAT")
        return [name.decode("cp437") for name, in struct.iter_unpack("41p38x", path.read_bytes() if path.exists() else b"")]

    def complaints(self):
        """The log's lines about script errors, other errors and missing texts."""
        return [line for line in self.log().splitlines() if re.search(r"\[Parse\]|\[Error\]|not avaible", line)]

    def close(self):
        for screen in self._screens:
            screen.close()
        for process in self.processes.values():
            stop(process)
        if self.modem:
            self.modem.close()

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        self.close()
        # Debug and sanitizer builds stop a box whose loop goes on reading keys after the line is gone.
        assert failure or SPINNING not in self.log() + self.errors(), "a loop read keys after the end of the line"
