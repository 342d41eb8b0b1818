"""A new board in a directory, and its programs."""

import fcntl
import os
from pathlib import Path

from .programs import run, start

SYSOP_PASSWORD = "secret"
# SEMAPHOR.DAT: 49 slots, each a name of up to 10 bytes behind its length; behind them, each slot's mode for 29 ports.
SEMAPHORE_SLOTS, SEMAPHORE_NAME, SEMAPHORE_MODES, SEMAPHORE_PORTS = 49, 11, 539, 29
SEMAPHORE_TABLE = SEMAPHORE_MODES + SEMAPHORE_SLOTS * SEMAPHORE_PORTS


class Board:
    """The starter board, changed by `records` (the text form of board/README.md)."""

    def __init__(self, directory, ports=2, records=""):
        self.directory = Path(directory)
        self.tools_port = ports + 1
        made = run("mkboard", "--ports", ports, "--with", "/dev/stdin", self.directory,
                   input=records.encode(), env={"VLM_SYSOP_PASSWORD": SYSOP_PASSWORD})
        assert made.returncode == 0, made.text

    def env(self, port=None, **extra):
        """What `. env` sets, for the tools' port unless another is given."""
        port = port or self.tools_port
        own = f"C:\\BOX\\PORT{port:02}\\"
        return {"VLM_DRIVE_C": self.directory, "MB_DATA": "C:\\BOX\\", "MB_PORT": port, "TEMP": own + "TEMP\\",
                "DSZLOG": own + "DSZ.LOG", "COMSPEC": "/bin/sh", "VLM_COM1": self.line(port), **extra}

    def line(self, port):
        """Where `start` looks for the port's device: give it to Softmodem."""
        return self.directory / f"line{port}"

    def run(self, *command, port=None, env=None, **options):
        return run(*command, env=self.env(port, **(env or {})), **options)

    def start(self, *command, port=None, env=None, **options):
        """The caller stops the process."""
        return start(*command, env=self.env(port, **(env or {})), **options)

    def start_port(self, port, *box_options, **options):
        """Runs the sysop's own start script. The caller stops the process."""
        return start(self.directory / "start", port, *box_options, **options)

    def path(self, dos_path):
        """The host path of "C:\\BOX\\X", or of "X" in the data directory."""
        rooted = dos_path[3:] if dos_path[1:3] == ":\\" else "BOX\\" + dos_path
        return self.directory.joinpath(*rooted.replace("/", "\\").split("\\"))

    def read(self, dos_path):
        """A text file with plain line ends; empty when it is missing."""
        path = self.path(dos_path)
        return path.read_bytes().decode("cp437").replace("\r\n", "\n") if path.exists() else ""

    def write(self, dos_path, text):
        """Writes a DOS text file or, if it begins with "#!", an executable host script."""
        path = self.path(dos_path)
        path.parent.mkdir(parents=True, exist_ok=True)
        if text.startswith("#!"):
            path.write_text(text)
            path.chmod(0o700)
        else:
            path.write_bytes(text.replace("\n", "\r\n").encode("cp437"))
        return path

    def log(self, name="BBS.LOG"):
        return self.read("LOG\\" + name)

    def errors(self):
        """The error logs of all ports."""
        return "".join(self.log(path.name) for path in sorted(self.path("LOG").glob("ERROR.*")))

    def semaphore_holders(self, name):
        """The ports that hold the named semaphore, with their modes."""
        table = next(self.directory.rglob("SEMAPHOR.DAT")).read_bytes()[:SEMAPHORE_TABLE]
        for slot in range(SEMAPHORE_SLOTS):
            at = SEMAPHORE_NAME * slot
            if table[at + 1:at + 1 + table[at]] == name.encode():
                modes = table[SEMAPHORE_MODES + SEMAPHORE_PORTS * slot:][:SEMAPHORE_PORTS]
                return {port + 1: mode for port, mode in enumerate(modes) if mode}
        return {}

    def hold_semaphore(self, name, port=3):
        """Plays a program on the port that holds the named semaphore (mode 2) for as long as the returned file is
        open."""
        running = self.path(f"PORTLOCK.{port:02}").open("a+b")
        fcntl.lockf(running, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0, os.SEEK_SET)
        semaphores = next(self.directory.rglob("SEMAPHOR.DAT")).open("r+b")
        fcntl.lockf(semaphores, fcntl.LOCK_EX, SEMAPHORE_TABLE)
        table = bytearray(semaphores.read(SEMAPHORE_TABLE))
        slot = next(slot for slot in range(SEMAPHORE_SLOTS) if table[SEMAPHORE_NAME * slot] == 0)
        table[SEMAPHORE_NAME * slot:SEMAPHORE_NAME * slot + 1 + len(name)] = bytes([len(name)]) + name.encode()
        table[SEMAPHORE_MODES + SEMAPHORE_PORTS * slot + port - 1] = 2
        semaphores.seek(0)
        semaphores.write(table)
        semaphores.flush()
        fcntl.lockf(semaphores, fcntl.LOCK_UN, SEMAPHORE_TABLE)
        semaphores.close()
        return running
