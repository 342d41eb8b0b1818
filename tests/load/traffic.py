"""The board ALPHA at work. Callers have ports 1 to 24, and each of the other five has a job of its own."""

import contextlib
import functools
import os
import random
import signal
import subprocess
import threading
import time
import traceback
from concurrent.futures import ThreadPoolExecutor

from harness.box import DOWN, WAITING, Box, port_status
from harness.modem import Softmodem
from harness.netcall import NUMBER, Node
from harness.programs import PATIENCE, stop, wait_until

from .callers import MEMBERS, Call, Lobby, visit_as_guest
from .ledger import (DOWNLOAD_PRICE, FILE_AREAS, LOGIN_FEE, MESSAGE_AREAS, MONEY_UNIT, OPENING_BALANCE, UPLOAD_REWARD,
                     Ledger, content_of, letter_of, lines_of)

CALLER_PORTS = range(1, 25)
PACKER_PORT, CRUNCH_PORT, DIAL_PORT, ANSWER_PORT, UTILITY_PORT = range(25, 30)
# ALPHA calls BETA, and is called by GAMMA.
FORMATS = {"BETA": "JanusPlus", "GAMMA": "Janus"}
# The mean pause in seconds between two deeds of a caller, and between two runs of a job.
PAUSE = 0.1
GUEST_SHARE = 0.2

RECORDS = f"""
[global]
boxName = ALPHA
[user-cost 1]
perLogin = {LOGIN_FEE / MONEY_UNIT}
""" + "".join(f"""
[user {name}]
realName = Member {name.title()}
passwordCheck = secret
readLevel = 50
writeLevel = 50
userLevel = 50
areasByNumber = no
accountOn = yes
accountBalance = {OPENING_BALANCE / MONEY_UNIT}
""" for name in MEMBERS) + "".join(f"""
[area {area}]
maxEntries = 30000
""" for area in MESSAGE_AREAS) + "".join(f"""
[area {area}]
download.kind = LocalEntryCash
download.rate = {DOWNLOAD_PRICE / MONEY_UNIT}
upload.kind = LocalEntryCash
upload.rate = {UPLOAD_REWARD / MONEY_UNIT}
""" for area in FILE_AREAS) + "".join(f"""
[system {name}]
netName = {name}
password = Sesame
format = {netcall_format}
netcallsAllowed = yes
packer = 1
arcWaitCount = 120
phones.number[1] = {NUMBER}
phones.protocol[1] = 1
""" for name, netcall_format in FORMATS.items())


def pause():
    time.sleep(random.uniform(0, 2 * PAUSE))


def wait_for(state, board, port):
    wait_until(lambda: port_status(board, port).state == state, f"state {state} of port {port}")


class Traffic:
    """`run` it once. All clocks go at their true speed, so no lock is waited for less long than on a real board."""

    def __init__(self, directory):
        self.box = Box(directory / "ALPHA", ports=28, records=RECORDS, VLM_CLOCK_SPEED=1, MB_CACHE="OFF")
        self.partners = {name: Node(directory, name, "ALPHA", netcall_format, clock_speed=1)
                         for name, netcall_format in FORMATS.items()}
        self.ledger = Ledger()
        self.failures = []
        self._lobby = Lobby()
        self._all_online = threading.Barrier(len(MEMBERS))

    def run(self, seconds):
        """Every worker finishes at least one round. What went wrong is in `failures`."""
        with contextlib.ExitStack() as self._running:
            self._open()
            for area in FILE_AREAS:
                self._post_by_utility(area)
            workers = {name: functools.partial(self._call, name) for name in MEMBERS}
            workers.update(utility=self._utility, packer=self._packer, crunch=self._crunch)
            workers.update({name: functools.partial(self._netcall, name) for name in FORMATS})
            self._end = time.monotonic() + seconds
            threads = [threading.Thread(target=self._repeat, args=worker, daemon=True) for worker in workers.items()]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            if not self.failures:
                self._finish()

    def _open(self):
        box, beta, gamma = self.box, self.partners["BETA"].board, self.partners["GAMMA"].board

        def modem(*devices, calls=None):
            return self._running.enter_context(Softmodem(*devices, phone_book=calls and {NUMBER: calls.port}))

        self._callers_modem = modem(*map(box.line, CALLER_PORTS))
        self._sysop_modem = modem(box.line(CRUNCH_PORT))
        modem(box.line(DIAL_PORT), calls=modem(beta.line(1)))
        modem(gamma.line(1), calls=modem(box.line(ANSWER_PORT)))

        boxes = {port: box.start("vlm", port=port, stdout=subprocess.DEVNULL) for port in (*CALLER_PORTS, CRUNCH_PORT)}
        self._ports = [(box, port, process) for port, process in boxes.items()]
        self._ports += [(board, port, board.start_port(port, env={"MB_CACHE": "OFF"}, stdout=subprocess.DEVNULL))
                        for board, port in ((box, ANSWER_PORT), (beta, 1))]
        for _, _, process in self._ports:
            self._running.callback(stop, process)
        self._wait_for_all(WAITING)

    def _wait_for_all(self, state):
        for board, port, _ in self._ports:
            wait_for(state, board, port)

    def _finish(self):
        """Delivers the mail that still waits, and ends the boxes in order."""
        self._pack("/PS", "/PU")
        with ThreadPoolExecutor() as pool:
            list(pool.map(self._netcall, FORMATS))
        self._wait_for_all(WAITING)
        for _, _, process in self._ports:
            os.killpg(process.pid, signal.SIGTERM)
        self._wait_for_all(DOWN)

    def _going_on(self):
        return time.monotonic() < self._end and not self.failures

    def _repeat(self, name, work):
        try:
            work()
            while self._going_on():
                pause()
                work()
        except Exception:
            self.failures.append(f"{name}: {traceback.format_exc()}")
            self._all_online.abort()

    def _call(self, name):
        with Call(self._callers_modem, name, self.ledger) as call:
            if not call.tally["calls"]:
                self._all_online.wait(PATIENCE)
            deeds = [call.post] * 3 + [call.upload, call.download, functools.partial(call.chat, self._lobby)]
            for deed in random.sample(deeds, len(deeds)):
                pause()
                deed()
        if random.random() < GUEST_SHARE:
            visit_as_guest(self._callers_modem, self.ledger)

    def _crunch(self):
        with Call(self._sysop_modem, "SYSOP", self.ledger) as call:
            for _ in range(3):
                call.crunch(self.box)
                pause()

    def _run(self, port, *command):
        done = self.box.run(*command, port=port, timeout=3 * PATIENCE)
        assert done.returncode == 0 and "Not sent" not in done.text, done.text

    def _post_by_utility(self, area):
        common = "vlmutil", "/FROM:SYSOP", f"/TO:{area}", "/FILEPATH:C:\\POST.TMP"
        if area in FILE_AREAS:
            name = self.ledger.new_name("F") + ".BIN"
            self.box.path("C:\\POST.TMP").write_bytes(content_of(name))
            self._run(UTILITY_PORT, *common, f"/SUBJ:{name}", "/BIN", f"/FILENAME:{name}")
            self.ledger.files[area].append(name)
        else:
            subject = self.ledger.new_name("M")
            self.box.write("C:\\POST.TMP", "\n".join(lines_of(subject)) + "\n")
            self._run(UTILITY_PORT, *common, f"/SUBJ:{subject}")
            self.ledger.messages[area].append(subject)

    def _utility(self):
        self._post_by_utility(random.choice([*MESSAGE_AREAS, *FILE_AREAS]))
        self._run(UTILITY_PORT, "vlmutil", "/BF", "/FILESEARCH:!", "/FLST:C:\\ALLFILES.TXT")
        self.ledger.jobs.append("utility")

    def _new_letter(self, sender, receiver):
        name = self.ledger.new_name("L")
        self.ledger.letters[sender, receiver].append(name)
        return letter_of(name)

    def _pack(self, *jobs):
        self._run(PACKER_PORT, "vlmpack", *jobs)
        self.ledger.jobs.append("packer")

    def _packer(self):
        for name in FORMATS:
            with self.box.path(f"PACK\\{name}.{random.choice(['PRV', 'BRT'])}").open("ab") as spool_file:
                spool_file.write(self._new_letter("ALPHA", name))
        self._pack(*random.choice([["/PS"], ["/TU"], ["/PS", "/PU"]]))

    def _netcall(self, name):
        partner = self.partners[name]
        ends = [(self.box, DIAL_PORT, "BETA"), (partner.board, 1)] if name == "BETA" else [
            (partner.board, 1, "ALPHA"), (self.box, ANSWER_PORT)]
        (caller, calling_port, system), (called, called_port) = ends
        partner.post("PRV", self._new_letter(name, "ALPHA"))
        wait_for(WAITING, called, called_port)
        done = caller.run("vlmcall", "/CALLER", "/TRYS:1", f"/SYSTEM:{system}", port=calling_port, env=partner.env,
                          timeout=3 * PATIENCE)
        assert done.returncode == 0, done.text
        wait_for(WAITING, called, called_port)
        self.ledger.netcalls.append(name)
