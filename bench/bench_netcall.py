"""How the packer and the request server scale, and what a netcall costs over bare ZMODEM."""

import random
import shutil

from harness.board import Board
from harness.modem import Computer
from harness.netcall import NUMBER, PUBLIC_AREA, Link
from harness.programs import start
from measure import Row, seconds

MEGABYTES = 20
RUNS = 3


def packing_seconds(folder, files):
    """40 systems, each with spool files of many extensions. Flushing the host's cache is left out."""
    systems = [f"SYS{number}" for number in range(40)]
    board = Board(folder, records="".join(f"[system {name}]\nnetName = {name}\nformat = JanusPlus\n" for name in systems))

    def once():
        for number in range(files):
            board.path(f"PACK\\{systems[number % 40]}.{number // 40:03}").write_bytes(b"x" * 2000)
        took = seconds(lambda: board.run("vlmpack", "/PS", env={"MB_CACHE": "OFF"}))
        assert not any(board.path("PACK").iterdir())
        return took

    return min(once() for _ in range(RUNS))


def stamp_protocol(node):
    """Gives a function that tells when each of the last call's two protocol runs began and ended."""
    stamps = node.board.path("STAMPS")
    stamp = f'echo $EPOCHREALTIME >> "{stamps}"'
    node.wrap_protocol(before=stamp, after=stamp)
    return lambda: [float(line.replace(",", ".")) for line in stamps.read_text().split()[-4:]]


def request_seconds(folder):
    """For 1 and for 100 requests: the time between receiving them and starting to send."""
    with Link(folder, "FidoFTS", beta={"records": PUBLIC_AREA + "[mailer]\nrequestMaxFiles = 100"}) as link:
        names = [f"F{number:07}.ZIP" for number in random.sample(range(100_000), 100_000)]
        link.beta.offer(names)
        for name in names[::1000]:
            link.beta.board.write(f"C:\\PUBLIC\\{name}", name)
        stamps = stamp_protocol(link.beta)

        def once(wanted):
            (link.alpha.outbound / "00F00002.REQ").write_text("\r\n".join(wanted))
            assert link.call() == (0, 0) and link.alpha.board.path(f"FIDO\\IN\\{wanted[-1]}").exists()
            return stamps()[2] - stamps()[1]

        return [min(once(wanted) for _ in range(RUNS)) for wanted in (names[:1], names[::1000])]


def transfer_rates(folder):
    """Of the caller's sending run in a netcall, and of sz to rz through the same modems."""
    data = folder / "data"
    with Link(folder, "JanusPlus", alpha={"system": "preArc = yes"}) as link:
        data.write_bytes(random.randbytes(MEGABYTES * 1_000_000))
        stamps = stamp_protocol(link.alpha)

        def netcall():
            shutil.copy(data, link.alpha.outbound / "NP000000.ZIP")
            assert link.call() == (0, 0)
            return stamps()[1] - stamps()[0]

        def bare(run):
            (target := folder / f"in{run}").mkdir()
            with Computer(link.alpha.board.line(1)) as caller, Computer(link.beta.board.line(1)) as called:
                caller.send(f"ATD{NUMBER}\r")
                called.answer()
                caller.expect("CONNECT")
                rz = start("rz", "-bq", cwd=target, stdin=called.fd, stdout=called.fd)
                took = seconds(lambda: start("sz", "-bq", data, stdin=caller.fd, stdout=caller.fd).wait())
                rz.kill(), rz.wait()
                caller.hang_up()
                called.expect("NO CARRIER")
            assert (target / "data").stat().st_size == data.stat().st_size
            return took

        times = [(netcall(), bare(run)) for run in range(RUNS)]
        return [MEGABYTES / min(column) for column in zip(*times)]


def measure(folder):
    few, many = (packing_seconds(folder / f"pack{files}", files) for files in (1000, 4000))
    yield Row("packing 4,000 spool files", many, "1,000 files", few, most=5)
    one, hundred = request_seconds(folder / "requests")
    yield Row("100 requests in 100,000 lines", hundred, "one request", one, most=10)
    ours, bare = transfer_rates(folder / "transfer")
    yield Row("20 MB netcall", ours, "sz to rz", bare, least=0.9, unit="MB/s")
