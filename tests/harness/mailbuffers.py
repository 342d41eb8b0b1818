"""ZConnect buffers as mail holds them, sound or damaged, and a judge of what bfx made of them.

A message is its header lines, each "NAME: value" and CR LF, an empty line, and a body of exactly LEN bytes; a
buffer is messages one behind the other. The bodies hold what real mail holds: quoted header lines, lines that begin
with a name and a colon, lone CR or LF line ends, Ctrl-Z and box drawings at their end, binary bytes, nothing.
"""

import random
import re
import subprocess
from dataclasses import dataclass, field

from harness.programs import BIN

WORDS = ("Hallo", "und", "die", "Box", "ist", "morgen", "wieder", "erreichbar", "Gruß", "für", "Grüße", "Netz", "über",
         "Nachricht", "Bitte", "danke", "schön", "Termin", "Treffen", "ab", "im", "Sommer", "Ärger", "Ölpreis", "OK",
         "PIN", "4711", "mfg", "CU", "EMP", "ABS", "see", "note", "TEL", "Fon", "Re", "-", "*", "(c)", "10:30")
AREAS = ("/Z-NETZ/ALT/TEST", "/Z-NETZ/ALT/SUPPORT", "/T-NETZ/BRETT", "/DORF/PLAUDER", "/LOCAL/TALK")
PEOPLE = ("anna@dorfbox.zer", "HANS@BIONIC.ZER", "bert@box.zer (Bert Berg)", "kim@ki.sub.org", "SYSOP@EINE.ZER")
# Lines a text quotes or begins with, that look like a header's.
QUOTED = ("EMP: /Z-NETZ/ALT/TEST", "EMP: 60", "EMP: hans@bionic.zer", "ABS: quoted@box Gruß", "ABS: quoted@box.zer",
          "BET: Re: Treffen", "MID: 123@abc.zer", "LEN: 1234", "ROT: box", "EDA: 19950101120000W+1",
          "Fon: 030-123456", "TEL: 0711/123", "PS: bis bald", "Fazit: ok", "Termin: morgen 10:30", "X-Mailer: Foo",
          "ORG: eine kleine box", "Organisation: Dorfbox", "> EMP: /DORF/PLAUDER", "Betreff: Re: Gruß")
# A writer's own lines, which bfx does not know.
OWN = ("Organisation: Dorfbox", "ORG: eine kleine box", "Mailer: Foo 1.2", "X-Q.V: 1", "X-Mailer: Velmora 2.0",
       "MAILER: [DOS/Velmora V2.0]", "X-Gate: ZCONNECT", "POST: Dorfstr. 1, 12345 Dorf", "STAT: EB", "F-TO: Hans",
       "KOP: kim@ki.sub.org", "STICHWORT: Test, Sommer", "X-QV-NTP: 40", "U-X-Face: (nothing)", "TYP: TRANSPARENT")
BOX = "\u2554\u2550\u2550\u2550\u2557 \u2502 \u2500\u2500 \u2524 \u2591\u2592\u2593 \u2588\u2580\u2584"
ENDINGS = ("\r\n", "\r\n", "\r\n", "", "\r\n\x1a", "\x1a", "\r\n\r\n", "see:", "EMP:", BOX[:5], BOX[:5] + "\r\n")


def words(dice, count):
    return " ".join(dice.choice(WORDS) for _ in range(count))


def text_body(dice):
    lines = []
    for _ in range(dice.choice([0, 1, 2, 3, 5, 8, 15])):
        roll = dice.random()
        if roll < 0.15:
            lines += dice.sample(QUOTED, dice.choice([1, 1, 2]))
        elif roll < 0.22:
            lines.append(BOX[: dice.randrange(3, len(BOX))])
        elif roll < 0.27:
            lines.append("")
        else:
            lines.append(words(dice, dice.randrange(1, 12)))
    if dice.random() < 0.2:
        lines.append(dice.choice(QUOTED))  # a quoted header line as the last one
    text = ""
    for line in lines:
        text += line + dice.choices(["\r\n", "\n", "\r"], [20, 1, 1])[0]
    if text.endswith("\r\n"):
        text = text[:-2]
    return (text + dice.choice(ENDINGS)).encode("cp437")


def body_of(dice):
    roll = dice.random()
    if roll < 0.1:
        return dice.randbytes(dice.choice([1, 10, 100, 600])), True
    if roll < 0.14:
        return b"", False
    return text_body(dice), False


@dataclass
class Message:
    header: bytes
    body: bytes
    mid: str
    recipients: list
    sound_header: dict = field(default_factory=dict)

    @property
    def data(self):
        return self.header + self.body


def message(dice, number, body=None):
    """A sound message; its body is made up unless given."""
    body, binary_body = body_of(dice) if body is None else (body, False)
    personal = dice.random() < 0.4
    count = dice.choice([1, 1, 1, 2])
    pool = PEOPLE if personal else AREAS
    recipients = dice.sample(pool, count)
    if dice.random() < 0.05:
        recipients.append(dice.choice(AREAS if personal else PEOPLE))
    kinds = {"PM" if "@" in r else "AM" for r in recipients}
    mid = f"{number}.{dice.randrange(10**6)}@{dice.choice(['dorfbox.zer', 'box.zer', 'ki.sub.org'])}"
    lines = [f"EMP: {r}" for r in recipients]
    lines += [f"ABS: {dice.choice(PEOPLE)}", f"BET: {words(dice, dice.randrange(1, 6))}",
              f"EDA: 199{dice.randrange(10)}{dice.randrange(1, 13):02d}{dice.randrange(1, 29):02d}"
              f"{dice.randrange(24):02d}{dice.randrange(60):02d}{dice.randrange(60):02d}{dice.choice('SW')}+1",
              f"MID: {mid}", dice.choice(["ROT: ", "ROT:", "ROT: box!dorf", "ROT: bionic"]), f"LEN: {len(body)}"]
    optional = ["BEZ: 17@box.zer", "BEZ: 18@box.zer", "ANTWORT-AN: anna@dorfbox.zer", "OAB: hans@bionic.zer",
                "WAB: kim@ki.sub.org", "TELEFON: V+49-30-123456Q", "DDA: 19940101000000W+1", "O-EDA: 19931224180500W+1"]
    if "PM" in kinds:
        optional += ["EB: ", "TRACE: box", "CRYPT: pgp"]
    if "AM" in kinds:
        optional += ["DISKUSSION-IN: /Z-NETZ/ALT/SUPPORT", "PRIO: 0"]
    if "PM" in kinds and "AM" not in kinds:
        optional.append("PRIO: 1")
    lines += dice.sample(optional, dice.choice([0, 0, 1, 2, 3]))
    if binary_body:
        lines += ["TYP: BIN", f"FILE: DATEI{number % 100}.ZIP"]
    own = dice.sample(OWN, dice.choice([0, 0, 1, 2]))
    dice.shuffle(lines)
    if own and dice.random() < 0.5:
        lines = own + lines  # a writer's own lines first
    else:
        for line in own:
            lines.insert(dice.randrange(len(lines) + 1), line)
    header = "".join(line + "\r\n" for line in lines) + "\r\n"
    return Message(header.encode("cp437"), body, mid, recipients)


def sound_buffer(dice, count=None):
    return [message(dice, number) for number in range(count or dice.randrange(2, 12))]


# Each kind of damage: what it does to the buffer at `at`; the span of the original bytes it changed.
def _overwrite(dice, data, at):
    size = dice.choice([1, 2, 5, 20])
    return data[:at] + dice.randbytes(size) + data[at + size:], (at, at + size)


def _insert(dice, data, at):
    return data[:at] + dice.randbytes(dice.choice([1, 2, 5, 20])) + data[at:], (at, at)


def _delete(dice, data, at):
    size = dice.choice([1, 2, 5, 20])
    return data[:at] + data[at + size:], (at, at + size)


def _lone_cr(dice, data, at):
    pair = data.find(b"\r\n", at)
    pair = pair if pair >= 0 else data.rfind(b"\r\n")
    return (data, (at, at)) if pair < 0 else (data[:pair + 1] + data[pair + 2:], (pair, pair + 2))


def _cr_inserted(dice, data, at):
    return data[:at] + b"\r" + data[at:], (at, at)


def _lf_lost(dice, data, at):
    lf = data.find(b"\n", at)
    lf = lf if lf >= 0 else data.rfind(b"\n")
    return (data, (at, at)) if lf < 0 else (data[:lf] + data[lf + 1:], (lf, lf + 1))


DAMAGE = {"overwrite": _overwrite, "insert": _insert, "delete": _delete, "lone-cr": _lone_cr,
          "cr-inserted": _cr_inserted, "lf-lost": _lf_lost}
KINDS = [*DAMAGE, "mixed"]


def damaged_buffer(dice, kind):
    """The damaged bytes, the messages as they were, and the numbers of those that the damage touched."""
    messages = sound_buffer(dice, dice.randrange(3, 12))
    starts = [0]
    for m in messages:
        starts.append(starts[-1] + len(m.data))
    data = b"".join(m.data for m in messages)
    spans = []
    kinds = [kind] if kind != "mixed" else dice.sample(list(DAMAGE), dice.choice([2, 3]))
    # From the back, so that the offsets in front stay those of the sound buffer.
    places = []
    for _ in kinds:
        if dice.random() < 0.5:
            i = dice.randrange(len(messages))
            places.append(starts[i] + dice.randrange(len(messages[i].header)))
        else:
            places.append(dice.randrange(len(data)))
    for damage, at in sorted(zip(kinds, places), key=lambda pair: -pair[1]):
        data, span = DAMAGE[damage](dice, data, at)
        spans.append(span)
    touched = set()
    for begin, end in spans:
        for i in range(len(messages)):
            if starts[i] <= end and begin - 1 < starts[i + 1]:
                touched.add(i)
    return data, messages, touched


def split(buffer):
    """The messages of a buffer by its lengths, as far as they lead."""
    parts, at = [], 0
    while at < len(buffer):
        end = buffer.find(b"\r\n\r\n", at)
        if end < 0:
            break
        found = re.search(rb"(?:^|\r\n)LEN:[ \t]*(\d+)\r\n", buffer[at:end + 2])
        if not found:
            break
        following = end + 4 + int(found.group(1))
        parts.append(buffer[at:following])
        at = following
    return parts


def _mid(data):
    found = re.search(rb"(?:^|\r\n)MID: ?([^\r\n]*)\r\n", data[:data.find(b"\r\n\r\n") + 2])
    return found.group(1).decode("cp437") if found else None


def _recipients(data):
    head = data[:data.find(b"\r\n\r\n") + 2]
    return {r.decode("cp437") for r in re.findall(rb"(?:^|\r\n)EMP: ?([^\r\n]*)(?=\r\n)", head)}


@dataclass
class Verdict:
    changed: list = field(default_factory=list)  # untouched messages not in the output as they were
    gained: list = field(default_factory=list)   # untouched messages whose recipients grew
    merged: list = field(default_factory=list)   # an output message that holds the body of another one
    unsound: bool = False                        # bfx finds faults in what it wrote


def judge(messages, touched, repaired):
    verdict = Verdict()
    parts = split(repaired)
    if sum(map(len, parts)) != len(repaired):
        verdict.unsound = True
    by_mid = {}
    for part in parts:
        by_mid.setdefault(_mid(part), []).append(part)
    for i, m in enumerate(messages):
        if i in touched:
            continue
        if m.data not in parts:
            verdict.changed.append(i)
            for part in by_mid.get(m.mid, []):
                if _recipients(part) - set(m.recipients) - {"/UNZUSTELLBAR"}:
                    verdict.gained.append(i)
        body = m.body
        if len(body) >= 24:
            for part in parts:
                if body in part[part.find(b"\r\n\r\n") + 4:] and _mid(part) not in (m.mid, None) and \
                        not any(body in o.body for o in messages if o.mid == _mid(part)):
                    verdict.merged.append(i)
    return verdict


def run_bfx(folder, data, *switches):
    source = folder / "in.buf"
    source.write_bytes(data)
    target = folder / "out.buf"
    target.unlink(missing_ok=True)
    done = subprocess.run([BIN / "bfx", *switches, str(source), str(target)], capture_output=True, cwd=folder)
    repaired = target.read_bytes() if target.exists() else b""
    again = subprocess.run([BIN / "bfx", str(target)], capture_output=True, cwd=folder).returncode if target.exists() else 2
    return done.returncode, repaired, again


def measure_one(folder, kind, seed, number):
    """One buffer: for "sound" whether bfx left it alone, else the verdict on its repair."""
    dice = random.Random(f"{seed}/{kind}/{number}")
    if kind == "sound":
        data = b"".join(m.data for m in sound_buffer(dice))
        code, repaired, again = run_bfx(folder, data, "-r")
        return code == 0 and repaired == data
    data, messages, touched = damaged_buffer(dice, kind)
    code, repaired, again = run_bfx(folder, data, "-r")
    verdict = judge(messages, touched, repaired)
    verdict.unsound |= again != 0 or code not in (0, 1)
    return verdict


def _work(job):
    import tempfile
    from pathlib import Path
    kind, seed, numbers = job
    with tempfile.TemporaryDirectory() as folder:
        return [(n, measure_one(Path(folder), kind, seed, n)) for n in numbers]


def measure(kind, count, seed="fresh", workers=4):
    """Per kind: the share of buffers in which an untouched message changed, gained a recipient, took another's text,
    or whose repair bfx still finds faulty; with the numbers of those buffers."""
    from multiprocessing import Pool
    jobs = [(kind, seed, range(start, min(count, start + 50))) for start in range(0, count, 50)]
    with Pool(workers) as pool:
        results = [pair for part in pool.map(_work, jobs) for pair in part]
    if kind == "sound":
        return {"changed": [n for n, kept in results if not kept]}
    return {what: [n for n, v in results if getattr(v, what)] for what in ("changed", "gained", "merged", "unsound")}


if __name__ == "__main__":
    import sys
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    for kind in sys.argv[2:] or ["sound", *KINDS]:
        found = measure(kind, count)
        print(kind, {what: f"{len(numbers) / count:.2%}" for what, numbers in found.items()},
              {what: numbers[:8] for what, numbers in found.items() if numbers}, flush=True)
