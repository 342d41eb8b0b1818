"""softmodem, and the computer's end of one of its lines."""

import mmap
import os
import struct
from pathlib import Path

from .programs import free_port, start, stop, wait_until
from .screen import Caller, Screen


class Softmodem:
    """Listens on `port`. `devices` are the paths of its lines; `phone_book` maps numbers to ports."""

    def __init__(self, *devices, telnet=False, phone_book=None, port=None):
        self.devices = [Path(device) for device in devices]
        self.port = port or free_port()
        options = ["--listen", self.port] + ["--telnet"] * telnet
        if phone_book:
            book = self.devices[0].with_suffix(".phonebook")
            book.write_text("".join(f"{number} 127.0.0.1:{to}\n" for number, to in phone_book.items()))
            options += ["--phonebook", book]
        self.process = start("softmodem", *options, *self.devices)
        wait_until(lambda: self.devices[-1].exists() or self.process.poll() is not None, "the modem")
        assert self.process.poll() is None, "softmodem did not start"

    def call(self, **screen):
        return Caller(self.port, **screen)

    def lines(self, index=0):
        return ModemLines(self.devices[index])

    def close(self):
        stop(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class ModemLines:
    """The side file of a line; its fields read and write as attributes."""

    _FIELDS = {"dtr": ("?", 0), "rts": ("?", 1), "dtr_drops": ("I", 4), "speed": ("I", 8),
               "dcd": ("?", 12), "dsr": ("?", 13), "cts": ("?", 14), "rings": ("I", 16)}

    def __init__(self, device):
        with open(f"{device}.lines", "r+b") as file:
            self.__dict__["_map"] = mmap.mmap(file.fileno(), 0)

    def __getattr__(self, name):
        form, offset = self._FIELDS[name]
        return struct.unpack_from(form, self._map, offset)[0]

    def __setattr__(self, name, value):
        form, offset = self._FIELDS[name]
        struct.pack_into(form, self._map, offset, value)


class Computer(Screen):
    """Stands in for a program on a modem's line."""

    def __init__(self, device):
        super().__init__(os.open(device, os.O_RDWR | os.O_NOCTTY), "cp437")
        self.modem_lines = ModemLines(device)
        self.modem_lines.dtr = True

    def command(self, text, result="OK"):
        self.send(text + "\r")
        before = self.expect(result)
        self.expect("\r\n")
        return before

    def answer(self):
        self.expect("RING")
        self.command("ATA", "CONNECT")

    def hang_up(self):
        self.modem_lines.dtr_drops += 1
        self.expect("NO CARRIER")
