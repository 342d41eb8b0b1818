"""The utility's walks over 100,000 files in 500 areas, against the same over 25,000."""

import shutil

from harness.board import Board
from measure import Row, best_seconds

AREAS = 500
JOBS = {"file list": "/FLST:C:\\ALL.LST", "search list": "/FILESEARCH:!", "dupe database": "/BF"}


def filled_board(directory, files):
    """Every other area is a native base, made of copies of one real entry; the rest are FILES.BBS lists."""
    board = Board(directory, records="".join(
        f"[area /B/{n}]\nnumber = {50000000 + n}\ntype = {'Bin-FILES.BBS' if n % 2 else 'Bin-VLM'}\n" for n in range(AREAS)))
    board.write("C:\\TEMPLATE.ZIP", "x")
    board.run("vlmutil", "/FROM:SYSOP", "/TO:/FILES/UPLOAD", "/SUBJ:A file like many", "/FILEPATH:C:\\TEMPLATE.ZIP", "/BIN")
    entry = board.path("AREAS\\03010000\\BRTDATA.DAT").read_bytes()
    for n in range(AREAS):
        area = board.path(f"AREAS\\{50000000 + n}")
        names = [f"{(i * AREAS + n) * 2654435761 % 2**32:08X}.ZIP" for i in range(files // AREAS)]
        if n % 2:
            (area / "FILES.BBS").write_text("".join(f"{name} A file like many\r\n" for name in names))
            for name in names:
                (area / name).touch()
        else:
            (area / "BRTDATA.DAT").write_bytes(b"".join(entry.replace(b"TEMPLATE.ZIP", name.encode()) for name in names))
            shutil.copy(board.path("AREAS\\03010000\\BRTTEXT.TXT"), area)
    return board


def run_job(board, option):
    """Gives the peak memory in MB."""
    for path in board.path("FILEDB").glob("FDUPE.*"):
        path.unlink()
    return int(board.run("/usr/bin/time", "-f%M", "vlmutil", option, timeout=None).stderr) / 1024


def measure(folder):
    small, large = filled_board(folder / "small", 25_000), filled_board(folder / "large", 100_000)
    for name, option in JOBS.items():
        ours, peer = (best_seconds(lambda: run_job(board, option)) for board in (large, small))
        yield Row(f"{name}, 100,000 files", ours, "25,000 files", peer, most=5)
        yield Row(f"{name}, 100,000 files: memory", run_job(large, option), "the limit", 32, most=1, unit="MB")
    assert large.read("LISTS\\SEARCH.LST").count(".ZIP ") > 100_000
