"""Two boards, ALPHA and BETA, that know each other and are joined by their modems."""

import io
import subprocess
import zipfile

from .board import Board
from .modem import Computer, Softmodem
from .programs import PATIENCE, stop

NUMBER = "5551234"
FIDO_ADDRESSES = {"ALPHA": "2:240/1", "BETA": "2:240/2", "GAMMA": "2:240/3"}
PUBLIC_AREA = """
    [area /FILES/PUBLIC]
    number = 03090000
    type = Bin-FILES.BBS
    dir = C:\\PUBLIC\\
    """


def fido_records(own_node, partner, partner_node, password, more=""):
    """A board at 2:240/`own_node` that knows `partner` at 2:240/`partner_node` by the password and reaches it at
    NUMBER, as docs/netcalls.md sets one up; `more` follows the system record."""
    return f"""
        [mailer]
        fidoAddress = 2:240/{own_node}
        [system {partner}]
        netName = {partner}
        addresses = 2:240/{partner_node}
        password = {password}
        format = FidoFTS
        netcallsAllowed = yes
        phones.number[1] = {NUMBER}
        {more}
        """


class Node:
    """One board, with its record of the other."""

    def __init__(self, directory, name, partner, netcall_format, system="", records="", clock_speed=3):
        self.name, self.partner = name, partner
        self.env = {"VLM_CLOCK_SPEED": clock_speed, "MB_CACHE": "OFF"}
        self.processes = []
        address = FIDO_ADDRESSES[partner] if netcall_format == "FidoFTS" else "example.org"
        self.board = Board(directory / name, ports=1, records=f"""
            [global]
            boxName = {name}
            [mailer]
            fidoAddress = {FIDO_ADDRESSES[name]}
            [system {partner}]
            netName = {partner}
            addresses = {address}
            password = Sesame
            format = {netcall_format}
            netcallsAllowed = yes
            mayRequestFiles = yes
            packer = 1
            arcWaitCount = 120
            phones.number[1] = {NUMBER}
            phones.protocol[1] = 1
            {system}
            {records}
            """)
        self.outbound = self.board.path(f"SYSTEMS\\{partner}")
        self.spool = self.board.path("SPOOL")

    def queue(self, extension, data):
        """Plays the spooler."""
        self.board.path(f"PACK\\{self.partner}.{extension}").write_bytes(data)

    def pack(self, *options, **env):
        return self.board.run("vlmpack", *(options or ["/PS"]), env={**self.env, **env})

    def post(self, extension, data):
        self.queue(extension, data)
        assert self.pack().returncode == 0

    def offer(self, names):
        """Lists the files as those of PUBLIC_AREA."""
        lines = "".join(f"{number:09} 24.12.1994 {name:13}A file\n" for number, name in enumerate(names, 1))
        self.board.write("LISTS\\SEARCH.LST", f"\n@NextSearchArea\n03090000\n{lines}")

    def wrap_protocol(self, before="true", after="true"):
        """Puts two shell commands, which see its arguments, around the protocol. Gives what undoes that."""
        script = self.board.path("TOOLS\\TRANSFER.BAT")
        real = script.rename(script.with_name("REAL.BAT"))
        self.board.write("TOOLS\\TRANSFER.BAT", f'#!/bin/bash\n{before}\n"{real}" "$@"\ncode=$?\n{after}\nexit $code\n')
        return lambda: real.replace(script)

    def mailer(self, *options, **env):
        self.processes.append(self.board.start("vlmcall", *options, port=1, env={**self.env, **env},
                                               stdout=subprocess.DEVNULL))
        return self.processes[-1]

    def waiting(self):
        """The names in the partner's directory."""
        return sorted(path.name for path in self.outbound.iterdir())

    def received(self):
        """What each file of the spool holds, unpacked. Empty buffers are left out."""
        files = [path.read_bytes() for path in sorted(self.spool.glob(f"{self.partner}.*"))]
        return [unzipped(data) for data in files if data != b"\r\n"]

    def log(self):
        return self.board.log("RIVURIR.LOG")


def unzipped(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        return b"".join(archive.read(name) for name in archive.namelist())


class Link:
    """ALPHA calls BETA. `alpha` and `beta` hold further arguments for each Node."""

    def __init__(self, directory, netcall_format="Janus", alpha=None, beta=None):
        self.alpha = Node(directory, "ALPHA", "BETA", netcall_format, **(alpha or {}))
        self.beta = Node(directory, "BETA", "ALPHA", netcall_format, **(beta or {}))
        self.plug_in()

    def plug_in(self):
        """New modems, after `close`."""
        self.answering_modem = Softmodem(self.beta.board.line(1))
        self.calling_modem = Softmodem(self.alpha.board.line(1), phone_book={NUMBER: self.answering_modem.port})

    def dial(self, *options, **env):
        return self.alpha.mailer("/CALLER", "/SYSTEM:beta", "/TRYS:1", *options, **env)

    def answer(self, *options, **env):
        """Picks up the phone and leaves the call to BETA's mailer."""
        with Computer(self.beta.board.line(1)) as computer:
            computer.answer()
            return self.beta.mailer("/CALLED", *options, **env)

    def connect(self, *options):
        self.answering_modem.lines().dtr = True
        return self.dial(*options), self.answer()

    def call(self, *options):
        """A whole netcall; gives both exit codes."""
        return tuple(mailer.wait(2 * PATIENCE) for mailer in self.connect(*options))

    def close(self):
        for process in self.alpha.processes + self.beta.processes:
            stop(process)
        self.alpha.processes, self.beta.processes = [], []
        self.calling_modem.close()
        self.answering_modem.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
