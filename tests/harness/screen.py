"""A program on a pty, or a board called over TCP, as a person sees it."""

import codecs
import fcntl
import inspect
import os
import re
import select
import socket
import struct
import termios
import time

import pyte

from .programs import PATIENCE, start, stop

UP, DOWN, RIGHT, LEFT = "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"
HOME, END, PAGE_UP, PAGE_DOWN = "\x1b[H", "\x1b[F", "\x1b[5~", "\x1b[6~"
ESC, ENTER = "\x1b", "\r"
# Text from outside that would clear a terminal, set its window title and ring: each behind a letter that no text of
# the board puts before it. SHOWN is what a log makes of it.
HOSTILE = "Q\x1b[2JZ\x1b]0;PWNED\x07XK\x7f"
SHOWN = b"Q^[[2JZ^[]0;PWNED^GXK^?"


def function_key(number):
    return "\x1b[%d~" % (11, 12, 13, 14, 15, 17, 18, 19, 20, 21)[number - 1]


def alt(key):
    return ESC + key


class _PcScreen(pyte.Screen):
    """Like the terminal programs of the PC, it homes the cursor when it clears, and, as they do, it passes over an
    erase of a kind it does not know: a transfer's bytes that reach the screen can hold one."""

    def erase_in_display(self, how=0, *args, **kwargs):
        if how not in (0, 1, 2, 3):
            return
        super().erase_in_display(how, *args, **kwargs)
        if how == 2:
            self.cursor_position()

    def erase_in_line(self, how=0, *args, **kwargs):
        if how in (0, 1, 2):
            super().erase_in_line(how, *args, **kwargs)

    def set_margins(self, top=0, bottom=0):
        """Left to itself, the emulator would keep the old bottom when the scroll region is reset."""
        super().set_margins(top or 1, bottom or self.lines)


def _tolerant(method):
    """The same bytes can hold more numbers than a sequence takes, or a "?" in front of one that has no private form:
    the terminal passes over what it does not take."""
    parameters = list(inspect.signature(method).parameters.values())[1:]
    numbers = None if any(p.kind is p.VAR_POSITIONAL for p in parameters) else sum(
        p.kind is p.POSITIONAL_OR_KEYWORD and p.name != "private" for p in parameters)
    private = any(p.name == "private" or p.kind is p.VAR_KEYWORD for p in parameters)

    def tolerant(self, *params, **options):
        if not private:
            options.pop("private", None)
        return method(self, *params[:numbers], **options)
    return tolerant


for _name in set(pyte.Stream.csi.values()):
    setattr(_PcScreen, _name, _tolerant(getattr(_PcScreen, _name)))


class Screen:
    """Reads a descriptor into a terminal emulator. `raw` holds all bytes received so far."""

    def __init__(self, fd, encoding, columns=80, rows=25):
        self.fd, self.encoding = fd, encoding
        self.emulator = _PcScreen(columns, rows)
        self.raw = bytearray()
        self.closed = False
        self._stream = pyte.Stream(self.emulator)
        self._decoder = codecs.getincrementaldecoder(encoding)(errors="replace")
        self._consumed = 0

    @property
    def lines(self):
        return [line.rstrip() for line in self.emulator.display]

    @property
    def text(self):
        return "\n".join(self.lines)

    def cell(self, column, row):
        """With `data`, `fg`, `bg` and `bold`; counted from 1."""
        return self.emulator.buffer[row - 1][column - 1]

    def send(self, keys):
        data = keys if isinstance(keys, bytes) else keys.encode(self.encoding)
        while data:
            data = data[os.write(self.fd, data):]

    def read(self, timeout=0.05):
        """Takes in what has come. False when nothing did."""
        if self.closed or not select.select([self.fd], [], [], timeout)[0]:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        self.closed = not data
        self.feed(data)
        return bool(data)

    def feed(self, data):
        self.raw += data
        text = self._decoder.decode(data)
        # The emulator takes any digit for a number in a sequence and fails on one that is not ASCII ("²"), as the
        # binary data of a transfer cut short may hold behind an ESC.
        if not text.isascii():
            text = "".join("?" if c.isdigit() and not c.isascii() else c for c in text)
        # The emulator would print the tail of the sequence that shapes the cursor.
        self._stream.feed(re.sub(r"\x1b\[\d q", "", text))

    def wait(self, condition, what="the condition", timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        while not (value := condition()):
            if self.closed:
                # A program's end shows on the line a moment before its exit code does.
                settled = time.monotonic() + 1
                while not (value := condition()) and time.monotonic() < settled:
                    time.sleep(0.01)
                assert value, f"closed while waiting for {what}; the screen:\n{self.text}"
                return value
            assert time.monotonic() < deadline, f"waited in vain for {what}; the screen:\n{self.text}"
            self.read()
        return value

    def see(self, text, timeout=PATIENCE):
        """Waits until the screen shows the text, or matches the compiled pattern."""
        shows = text.search if isinstance(text, re.Pattern) else lambda screen: text in screen
        return self.wait(lambda: shows("\n".join(self.emulator.display)), repr(text), timeout)

    def expect(self, text, timeout=PATIENCE):
        """Waits for the bytes behind those that the last `expect` found, and gives what came between."""
        wanted = text if isinstance(text, bytes) else text.encode(self.encoding)
        self.wait(lambda: self.raw.find(wanted, self._consumed) >= 0, repr(text), timeout)
        begin, found = self._consumed, self.raw.find(wanted, self._consumed)
        self._consumed = found + len(wanted)
        return bytes(self.raw[begin:found])

    def settle(self, quiet=0.3):
        """Reads until nothing has come for a moment. For looking around; tests wait for a condition."""
        while self.read(quiet):
            pass
        return self.text

    def wait_closed(self, timeout=PATIENCE):
        self.wait(lambda: self.closed, "the other side to close", timeout)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        os.close(self.fd)


class Console(Screen):
    """A program with a pty as its terminal."""

    def __init__(self, *command, env=None, cwd=None, columns=80, rows=25):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("4H", rows, columns, 0, 0))
        self.process = start(*command, env=env, cwd=cwd, stdin=slave, stdout=slave, stderr=slave,
                             preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        super().__init__(master, "utf-8", columns, rows)

    def exit_code(self, timeout=PATIENCE):
        self.wait(lambda: self.closed or self.process.poll() is not None, "the program to end", timeout)
        self.settle(0)
        return self.process.wait(timeout)

    def is_restored(self):
        """True when the terminal is back in line mode with echo."""
        wanted = termios.ICANON | termios.ECHO
        return termios.tcgetattr(self.fd)[3] & wanted == wanted

    def close(self):
        stop(self.process)
        super().close()


class Caller(Screen):
    """A terminal program in code page 437 on a raw TCP connection. It answers cursor position requests."""

    def __init__(self, port, columns=80, rows=25):
        self.socket = socket.create_connection(("127.0.0.1", port))
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        super().__init__(self.socket.fileno(), "cp437", columns, rows)
        self.emulator.write_process_input = self.send

    def lend(self, *command, cwd=None, timeout=PATIENCE):
        """Runs a program, such as sz or rz, on the connection, and gives its exit code."""
        with open(os.devnull, "wb") as quiet:
            process = start(*command, cwd=cwd, stdin=self.fd, stdout=self.fd, stderr=quiet)
        try:
            return process.wait(timeout)
        finally:
            stop(process)

    def close(self):
        self.socket.close()
