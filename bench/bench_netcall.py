"""How the packer and the request server scale, what a netcall costs over bare ZMODEM, and how long a small one takes
against ifcico."""

import random
import shutil
import subprocess
import time

from harness.board import Board
from harness.ifcico import IFCICO, Ifcico, packet
from harness.modem import Computer, Softmodem
from harness.netcall import NUMBER, PUBLIC_AREA, Link, fido_records
from harness.programs import PATIENCE, free_port, listening, start, stop, wait_until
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


def transfer_seconds(folder):
    """Of a netcall in which the caller sends the file, from the caller's start to the end of both mailers, and of the
    same netcall without the file plus sz to rz of the file through the same modems."""
    data = folder / "data"
    with Link(folder, "JanusPlus", alpha={"system": "preArc = yes"}) as link:
        data.write_bytes(random.randbytes(MEGABYTES * 1_000_000))

        def call():
            assert link.call() == (0, 0)

        def netcall(sending):
            if sending:
                shutil.copy(data, link.alpha.outbound / "NP000000.ZIP")
            took = seconds(call)
            received = list(link.beta.spool.glob(f"{link.beta.partner}.*"))
            assert sum(path.stat().st_size for path in received) >= sending * data.stat().st_size
            for path in received:
                path.unlink()
            return took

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
            shutil.rmtree(target)
            return took

        full, empty, transfer = (min(column) for column in zip(*((netcall(True), netcall(False), bare(run))
                                                                  for run in range(RUNS))))
        return full, empty + transfer


def small_netcall_seconds(folder):
    """One small packet each way over EMSI, to a board that answers as docs/netcalls.md says: called by our mailer
    through the software modems, and by ifcico straight over TCP. Each from the caller's start to its end."""
    called = Board(folder / "called", ports=1, records=fido_records(1, "NODE2", 2, "SESAME"))
    caller = Board(folder / "caller", ports=1, records=fido_records(2, "NODE1", 1, "SESAME"))
    ifcico = Ifcico(folder / "ifcico", "SESAME")
    port = free_port()
    answering = listening(port, called.start("socat", f"TCP-LISTEN:{port},bind=127.0.0.1,reuseaddr,fork,max-children=1",
                                             "EXEC:vlmcall /PORT\\:1 /CALLED", env={"VLM_COM1": "-"},
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    modem = Softmodem(caller.line(1), phone_book={NUMBER: port})
    answered = called.path("FIDO\\IN")

    def exchange(call, outbound):
        """Times one call, then waits until the called board has put away what came."""
        (called.path("SYSTEMS\\NODE2") / "11111111.PKT").write_bytes(packet(1, 2, "SESAME", b"to the caller"))
        outbound.write_bytes(packet(2, 1, "SESAME", b"to the called board"))
        began = time.perf_counter()
        assert call().wait(PATIENCE) == 0
        took = time.perf_counter() - began
        wait_until(lambda: any(answered.iterdir()) and not any(called.path("SYSTEMS\\NODE2").iterdir()),
                   "the called board's mail")
        for path in answered.iterdir():
            path.unlink()
        return took

    def ours():
        return exchange(lambda: caller.start("vlmcall", "/CALLER", "/SYSTEM:NODE1", "/TRYS:1", port=1,
                                             stdout=subprocess.DEVNULL), caller.path("SYSTEMS\\NODE1\\22222222.PKT"))

    def theirs():
        return exchange(lambda: start(IFCICO, "-I", ifcico.config, "-a", f"127.0.0.1:{port}", "f1.n240.z2",
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
                        ifcico.directory / "outbound" / "00f00001.out")

    try:
        return min(ours() for _ in range(RUNS)), min(theirs() for _ in range(RUNS))
    finally:
        modem.close()
        stop(answering)


def measure(folder):
    few, many = (packing_seconds(folder / f"pack{files}", files) for files in (1000, 4000))
    yield Row("packing 4,000 spool files", many, "1,000 files", few, most=5)
    one, hundred = request_seconds(folder / "requests")
    yield Row("100 requests in 100,000 lines", hundred, "one request", one, most=10)
    ours, peer = transfer_seconds(folder / "transfer")
    yield Row("20 MB netcall", ours, "an empty one, sz to rz", peer, most=1.1)
    ours, theirs = small_netcall_seconds(folder / "small")
    yield Row("small EMSI netcall", ours, "ifcico calling", theirs, most=4)
