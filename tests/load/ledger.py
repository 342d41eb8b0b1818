"""What the board has acknowledged, as its callers and partners noted it."""

import collections
import hashlib
import itertools
import random

MESSAGE_AREAS = {"/LOCAL/TALK": "01010000", "/NET/ZCONNECT": "02010000", "/FIDO/JAM": "04010000",
                 "/FIDO/SQUISH": "04020000", "/FIDO/MSG": "04030000", "/FIDO/HUDSON": "04040000"}
NATIVE_AREAS = "/LOCAL/TALK", "/NET/ZCONNECT"
FILE_AREAS = {"/FILES/UPLOAD": "03010000", "/FILES/LIST": "03020000", "/FILES/RA": "03030000"}

MONEY_UNIT = 10_000
OPENING_BALANCE, LOGIN_FEE, DOWNLOAD_PRICE, UPLOAD_REWARD = 10_000_000, 100, 700, 3000


def lines_of(subject):
    """A message's text follows from its subject, and a file's content from its name."""
    return [f"{subject} {hashlib.sha1(f'{subject}{line}'.encode()).hexdigest()}" for line in range(4)]


def content_of(name):
    chance = random.Random(name)
    return chance.randbytes(chance.randrange(1000, 40_000))


def letter_of(name):
    return f"<{name}:{content_of(name).hex()}>".encode()


class Ledger:
    """Threads append to the lists; each counts only in the tally of its own user."""

    def __init__(self):
        self._serials = itertools.count(1)
        self.messages = collections.defaultdict(list)  # subjects, by area or recipient
        self.files = collections.defaultdict(list)  # names, by area
        self.downloads = []  # names
        self.letters = collections.defaultdict(list)  # names, by sending and receiving system
        self.netcalls = []  # the partners
        self.users = collections.defaultdict(collections.Counter)
        self.guests = []  # "GUEST" for each visit
        self.chat_lines = []  # once for each listener
        self.jobs = []  # "utility", "packer" or "crunch"

    def new_name(self, letter):
        return f"{letter}{next(self._serials):07}"

    def figures(self):
        return {"calls": sum(tally["calls"] for tally in self.users.values()), "guest calls": len(self.guests),
                "messages": sum(map(len, self.messages.values())), "files": sum(map(len, self.files.values())),
                "downloads": len(self.downloads), "chat lines heard": len(self.chat_lines),
                "netcalls": len(self.netcalls), "letters": sum(map(len, self.letters.values())),
                **{f"{job} runs": count for job, count in collections.Counter(self.jobs).items()}}
