"""Debian's crashmail, a tosser that we did not write, in a folder of its own."""

import subprocess

from .programs import PATIENCE


def toss(folder, aka, node, areas):
    """Tosses what lies in folder/in. `areas` are prefs lines: NETMAIL, AREA and EXPORT. It cuts long paths, so
    the paths are relative to the folder. Returns crashmail's result."""
    (folder / "work").mkdir(parents=True, exist_ok=True)
    (folder / "prefs").write_text("\n".join([
        'SYSOP "Sysop"', 'LOGFILE "log"', 'DUPEFILE "dupes" 100', "DEFAULTZONE 2", 'INBOUND "in"',
        'OUTBOUND "work"', 'TEMPDIR "work"', 'CREATEPKTDIR "work"', 'PACKETDIR "work"', 'STATSFILE "stats"',
        f"AKA {aka}", f"NODE {node}", *areas]) + "\n")
    return subprocess.run(["crashmail", "SETTINGS", "prefs", "TOSS"], cwd=folder, capture_output=True,
                          timeout=PATIENCE)
