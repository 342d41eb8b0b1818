"""Debian's ifcico, a FidoNet mailer that Velmora did not write, as node 2:240/2 of a link with a board of ours, and
the packets of mail that the two exchange."""

import struct
import subprocess

from harness.programs import listening, start

IFCICO = "/usr/lib/ifmail/ifcico"
OUR_NODE, THEIR_NODE = 1, 2  # of net 2:240


def packet(origin, destination, password, text):
    """A type-2 packet of one private net mail message from node `origin` to `destination`."""
    header = struct.pack("<12H2B8s4H2BH4H4x", origin, destination, 2026, 11, 24, 12, 0, 0, 0, 2, 240, 240, 0, 0,
                         password.encode("latin-1")[:8], 2, 2, 0, 0x100, 0, 1, 1, 2, 2, 0, 0)
    message = struct.pack("<7H", 2, origin, destination, 240, 240, 1, 0) + b"24 Dec 26  12:00:00\0"
    return header + message + b"Sysop\0Velmora test\0Hello\0" + text + b"\0\0\0"


class Ifcico:
    """ifcico as node 2:240/2 with a config of its own in `directory`; it knows us by the password."""

    def __init__(self, directory, password):
        self.directory = directory
        for name in "inbound", "outbound", "public":
            (directory / name).mkdir(parents=True)
        self.config = directory / "config"
        self.config.write_bytes(f"""
            logfile {directory}/log
            debugfile {directory}/debug
            address 2:240/{THEIR_NODE}
            password 2:240/{OUR_NODE} {password}
            inbound {directory}/inbound
            listinbound {directory}/inbound
            protinbound {directory}/inbound
            outbound {directory}/outbound
            public {directory}/public
            nodelist {directory}/nodelist
            database {directory}/ifdbm
            sequencer {directory}/sequencer
            Name Ifcico on loopback
            Location Here
            SysOp Other Sysop
            Phone 00-0-000
            Speed 9600
            Flags XA
            """.replace("\n            ", "\n").encode("latin-1"))

    def queue(self, name, data):
        """Mail and a file for node 1: in its outbound as packet and file list."""
        outbound = self.directory / "outbound"
        (outbound / f"00f0000{OUR_NODE}.out").write_bytes(data)
        (self.directory / name).write_bytes(b"From ifcico\n")
        (outbound / f"00f0000{OUR_NODE}.flo").write_text(f"{self.directory / name}\n")

    def answer(self, port):
        """Waits for one call on the port, as a getty would start it."""
        return listening(port, start("socat", f"TCP-LISTEN:{port},bind=127.0.0.1,reuseaddr",
                                     f"EXEC:{IFCICO} -I {self.config}", stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL))

    def call(self, port):
        """Asks for a file of ours as well. We answer the requests of a caller only, as the calling side
        serves none."""
        (self.directory / "outbound" / f"00f0000{OUR_NODE}.req").write_text("SHARED.TXT\n")
        return start(IFCICO, "-I", self.config, "-a", f"127.0.0.1:{port}", f"f{OUR_NODE}.n240.z2",
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def inbound(self):
        return {path.name.upper(): path.read_bytes() for path in (self.directory / "inbound").iterdir()
                if path.is_file()}

    def log(self):
        return (self.directory / "log").read_text("latin-1")
