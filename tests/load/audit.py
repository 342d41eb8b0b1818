"""Compares a board that has stopped with the ledger."""

import re
from collections import Counter

from harness.netcall import unzipped

from . import bases
from .bases import field
from .callers import MEMBERS
from .ledger import (DOWNLOAD_PRICE, FILE_AREAS, LOGIN_FEE, MESSAGE_AREAS, MONEY_UNIT, NATIVE_AREAS, OPENING_BALANCE,
                     UPLOAD_REWARD, content_of, letter_of, lines_of)

MESSAGE_READERS = {"/LOCAL/TALK": bases.native_messages, "/NET/ZCONNECT": bases.native_messages,
                   "/FIDO/JAM": bases.jam_messages, "/FIDO/SQUISH": bases.squish_messages,
                   "/FIDO/MSG": bases.single_file_messages, "/FIDO/HUDSON": bases.hudson_messages}
USER_COUNTERS = {"calls": 1155, "messages": 1159, "uploads": 1139, "downloads": 1143, "bytes_downloaded": 560}


def _differences(what, found, acknowledged):
    found, acknowledged = Counter(found), Counter(acknowledged)
    if lost := acknowledged - found:
        yield f"{what}: lost {dict(lost)}"
    if surplus := found - acknowledged:
        yield f"{what}: too many of {dict(surplus)}"


def _check_messages(what, stored, acknowledged):
    yield from _differences(what, (subject for subject, _ in stored), acknowledged)
    for subject, text in stored:
        if re.findall(r"[MX]\d{7} [0-9a-f]{40}", text.decode("cp437")) != lines_of(subject):
            yield f"{what}: {subject} is torn"


def _users(box):
    return {field(user, "41p", 224): user for user in bases.database_records(box.path("USERDB\\USER.DAT"))}


def messages(box, ledger):
    for area, read in MESSAGE_READERS.items():
        stored = list(read(box.path(f"AREAS\\{MESSAGE_AREAS[area]}")))
        yield from _check_messages(area, stored, ledger.messages[area])

    # Private texts are scrambled in their bases, but plain in the queue.
    users = _users(box)
    for name in MEMBERS:
        stored = bases.native_messages(box.path(field(users[name], "81p", 265)))
        yield from _differences(f"mail to {name}", (subject for subject, _ in stored), ledger.messages[name])

    queued = bases.queued_messages(box.path("SPOOL\\QUEUE.ZER").read_bytes())
    yield from _check_messages("the queue", [message for message in queued if not message[0].startswith("X")],
                               [subject for target in (*NATIVE_AREAS, *MEMBERS) for subject in ledger.messages[target]])


def files(box, ledger):
    readers = {"/FILES/UPLOAD": bases.native_files, "/FILES/LIST": bases.listed_files,
               "/FILES/RA": lambda directory: bases.ra_files(directory, box.path("FILEDB"))}
    counted = []
    for area, read in readers.items():
        directory = box.path(f"AREAS\\{FILE_AREAS[area]}")
        entries, on_disk = list(read(directory)), list(directory.glob("*.BIN"))
        yield from _differences(area, (name for name, _ in entries), ledger.files[area])
        yield from _differences(f"the directory of {area}", (path.name for path in on_disk), ledger.files[area])
        yield from (f"{path} is torn" for path in on_disk if path.read_bytes() != content_of(path.name))
        counted += [name for name, downloads in entries for _ in range(downloads)]
    yield from _differences("download counters", counted, ledger.downloads)


def accounts(box, ledger):
    users = _users(box)
    for name in MEMBERS:
        user, tally = users[name], ledger.users[name]
        for counter, offset in USER_COUNTERS.items():
            if field(user, "i", offset) != tally[counter]:
                yield f"{name}: {counter} is {field(user, 'i', offset)}, not {tally[counter]}"
        due = tally["uploads"] * UPLOAD_REWARD - tally["downloads"] * DOWNLOAD_PRICE - tally["calls"] * LOGIN_FEE
        statement = box.read(field(user, "81p", 265) + "USERCOST.LOG")
        logged = sum(round(float(line.split()[3]) * MONEY_UNIT) for line in statement.splitlines())
        if not field(user, "i", 1316) - OPENING_BALANCE == logged == due:
            yield f"{name}: the balance is {field(user, 'i', 1316)} after bookings of {logged}, but {due} were due"

    calls = [name for name, tally in ledger.users.items() for _ in range(tally["calls"])]
    calls += [f"#>{name}" for name in ledger.netcalls]
    calls += ledger.guests
    yield from _differences("the last callers", (re.sub(r"-\d+$", "", name) for name in box.last_callers()), calls)
    if (total := field(box.path("GLOBDATA.DAT").read_bytes(), "i", 748)) != len(calls):
        yield f"the board counted {total} calls, not {len(calls)}"


def net_mail(boards, ledger):
    for (sender, receiver), names in ledger.letters.items():
        buffers = [path.read_bytes() for path in boards[receiver].path("SPOOL").glob(f"{sender}.*")]
        arrived = b"".join(unzipped(data) for data in buffers if data != b"\r\n")
        letters = [(found[1].decode(), found[0]) for found in re.finditer(rb"<(L\d{7}):[^<>]*>?", arrived)]
        yield from _differences(f"mail from {sender} to {receiver}", (name for name, _ in letters), names)
        yield from (f"{name} is torn" for name, letter in letters if letter != letter_of(name))


def tidiness(board):
    """No database is damaged, no semaphore is held, no work is left half done, and no log has an error."""
    for index in board.directory.rglob("*.IX"):
        bases.database_records(index.with_suffix(".DAT"))
    if any(semaphores := board.path("PORTS\\SEMAPHOR.DAT").read_bytes()):
        yield f"semaphores are held: {re.findall(rb'[ -~]{3,}', semaphores)}"
    for pattern in "**/*$", "PACK/*", "PACKERR/*", "PORT*/UPLOAD/*", "PORT*/SEND/*", "PORT*/RECEIVE/*":
        yield from (f"{path} was left behind" for path in board.path("").glob(pattern))
    yield from logged_errors(board)


def logged_errors(board):
    yield from board.errors().splitlines()
    for log in board.path("LOG").glob("*.LOG"):
        yield from re.findall(r"^.*(?:\[Parse\]|\[Error\]|not avaible).*$", board.log(log.name), re.M)


def findings(traffic):
    """A line for each thing that is wrong."""
    box, ledger = traffic.box, traffic.ledger
    if traffic.failures:
        return [*traffic.failures, *logged_errors(box)]
    boards = {"ALPHA": box, **{name: node.board for name, node in traffic.partners.items()}}
    return [*messages(box, ledger), *files(box, ledger), *accounts(box, ledger), *net_mail(boards, ledger),
            *(finding for board in boards.values() for finding in tidiness(board))]
