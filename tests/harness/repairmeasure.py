"""Measures the buffer repairs on generated buffers: `bfx -r` (then `bfx` on what it wrote) on ZConnect buffers,
and `tolvarn` (options off) on call buffers. Four sets of generators: the first (default) is harness/zcmail.py and
ncmail.py; the second, harness/zcpost.py and ncpost.py with their damage in harness/postdamage.py, was written
apart from the first and from the repairs, from the formats alone, to measure on buffers nobody tuned on; the
third, harness/zcthird.py and ncthird.py (texts in thirdtext.py, damage in thirddamage.py), was written the same
way, apart from both; the fourth, harness/zcfourth.py and ncfourth.py (texts in fourthtext.py, damage in
fourthdamage.py), was written apart from the other three and from the repairs, from the formats alone, and is held
out for the final figures. The fifth, harness/zcfifth.py and ncfifth.py, makes sound buffers only, written from the
formats alone to hold what real writers and callers write; the repairs were mended on it, so it guards them. The
sixth, harness/ncsixth.py, written apart from it, makes sound call buffers of every shape that the format allows.
The seventh, harness/ncseventh.py, written apart from the others, from the format alone, damages one length line of
a call buffer: a digit more, a digit less, a digit changed, its CR lost or its LF lost. The eighth, harness/zceighth.py
and nceighth.py, written apart from all the others and from the repairs, from the formats alone, makes sound buffers
of both formats with what writers and callers of a mailbox put in them, as a guard that nobody tuned on. The ninth,
harness/zcninth.py and ncninth.py, written apart from all the others in the same way, makes sound buffers of the
shapes that the format allows and the eighth leaves out, as a second such guard. The tenth, harness/zctenth.py and
nctenth.py, written apart from all the others in the same way, makes sound buffers whose bodies and header fronts hold
what a repair looks for (messages of the format inside bodies, endings that a length a few bytes off would also
leave), in the share that a mailbox sees them, as a third such guard. The eleventh, harness/zceleventh.py and
nceleventh.py, written apart from all the others in the same way, makes sound buffers of both formats as other
producers and older habits write them (gateways from UUCP and FidoNet, point programs and other boxes' packers,
distribution lists, digests, encoded and binary files, texts with every kind of line end), in the share that a mailbox
sees them, as a fourth such guard. The twelfth, harness/zctwelfth.py and nctwelfth.py, written apart from all the
others and from the repairs, from the formats alone, damages buffers of a mailbox's everyday mail as a line, a disk or
a careless program does (noise or text over them, bytes put in or lost, a stray CR, a lost LF, a length line's digit
more or less), anywhere in the buffer, to measure on damage that nobody tuned on.

    /usr/bin/python3 -m tests.harness.repairmeasure --tool bfx --kind delete --count 2000
    /usr/bin/python3 -m tests.harness.repairmeasure --tool tolvarn --kind all --count 2000 --sound 2000
    /usr/bin/python3 -m tests.harness.repairmeasure --set second --tool bfx --kind all --count 2000 --sound 10000
    /usr/bin/python3 -m tests.harness.repairmeasure --set second --tool tolvarn --kind all --count 2000 --sound 2000
    /usr/bin/python3 -m tests.harness.repairmeasure --set third --tool bfx --kind all --count 2000 --sound 10000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set third --tool tolvarn --kind all --count 2000 --sound 2000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set fourth --tool bfx --kind all --count 2000 --sound 10000
    /usr/bin/python3 -m tests.harness.repairmeasure --set fourth --tool tolvarn --kind all --count 2000 --sound 4000
    /usr/bin/python3 -m tests.harness.repairmeasure --set fifth --tool bfx --kind sound --count 16000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set fifth --tool tolvarn --kind sound --count 3000
    /usr/bin/python3 -m tests.harness.repairmeasure --set sixth --tool tolvarn --kind sound --count 10000
    /usr/bin/python3 -m tests.harness.repairmeasure --set seventh --tool tolvarn --kind all --count 2000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set eighth --tool bfx --kind sound --count 10000 -j 3
    /usr/bin/python3 -m tests.harness.repairmeasure --set ninth --tool tolvarn --kind sound --count 10000 -j 3
    /usr/bin/python3 -m tests.harness.repairmeasure --set tenth --tool bfx --kind sound --count 10000 -j 3
    /usr/bin/python3 -m tests.harness.repairmeasure --set eleventh --tool bfx --kind sound --count 10000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set eleventh --tool tolvarn --kind sound --count 4000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set twelfth --tool bfx --kind all --count 2000 --sound 4000 -j 4
    /usr/bin/python3 -m tests.harness.repairmeasure --set twelfth --tool tolvarn --kind all --count 2000 --sound 4000 -j 4

The programs are taken from the build folder (VLM_BUILD, default build); REPAIRMEASURE_SEEDS=1 lists the seeds
behind each figure, and --show SEED writes one buffer and prints its damage and judgement.

How a buffer is judged. A message of the source is untouched when no damage changed a byte of it (an insertion
at the border of two messages counts for the one in front). The output is read by the format (a header, then a
body by its length; where that fails, the next line that begins a header). Per buffer:
- changed: an untouched message is not among the output's messages byte for byte (changed or lost);
- cut (a part of changed): an untouched message comes out without its first bytes, read where a length ended;
- recipient: the output message with an untouched message's id holds a recipient that the source's did not;
- mixed: an output message holds text of two source messages (a run of 12 bytes found in only one source
  message is that message's; 8 such runs are its text), one of them untouched;
- merged: the same of two messages that damage touched both (where damage hid the border between them);
- faulty again: the tool finds faults in its own output (`bfx` exits non-zero, `tolvarn` counts faulty ones);
- silent: the tool said that all was well while an untouched message was changed or lost, or lost a recipient;
- forced: an untouched message that the tool lost or changed is not among the messages of the damaged buffer read
  strictly (every header whole, every length leading exactly to the next one or to the end, where only line ends
  and Ctrl-Z may follow; where a length fails, on from the next line where a whole header begins), and lies where
  that reading went from length to length. There the damaged buffer is sound by the format: a repair that copies
  sound buffers unchanged must read it so too, unless it reads more than the format (what the buffer's other
  messages tell); a property of the buffers, not of the tool;
- unforced: an untouched message lost or changed where the format alone tells the damage (both can happen in one
  buffer of mixed damage);
- sound buffers: changed where the output differs from the source (a call buffer's trailer may go), or the tool
  reports a fault in the source or in its output (faulty again, shown on its own too).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter
from multiprocessing import Pool
from pathlib import Path

from . import (nceighth, nceleventh, ncfifth, ncfourth, ncmail, ncninth, ncpost, ncseventh, ncsixth, nctenth, ncthird,
               nctwelfth, zceighth, zceleventh, zcfifth, zcfourth, zcmail, zcninth, zcpost, zctenth, zcthird, zctwelfth)
from .mailtext import BASE_KINDS
from .programs import BIN, environment

RUN = 12  # bytes of a run of text that identifies the message it comes from
ENOUGH = 8  # runs of one message that make its text: fewer come about where the repair rewrote a line
FIGURES = ("changed", "forced", "unforced", "cut", "recipient", "mixed", "merged", "faulty_again", "silent", "failed")
SETS = {"first": {"bfx": (zcmail, BASE_KINDS + ("mixed",)), "tolvarn": (ncmail, ncmail.KINDS + ("mixed",))},
        "second": {"bfx": (zcpost, zcpost.KINDS + ("mixed",)), "tolvarn": (ncpost, ncpost.KINDS + ("mixed",))},
        "third": {"bfx": (zcthird, zcthird.KINDS + ("mixed",)), "tolvarn": (ncthird, ncthird.KINDS + ("mixed",))},
        "fourth": {"bfx": (zcfourth, zcfourth.KINDS + ("mixed",)),
                   "tolvarn": (ncfourth, ncfourth.KINDS + ("mixed",))},
        "fifth": {"bfx": (zcfifth, zcfifth.KINDS), "tolvarn": (ncfifth, ncfifth.KINDS)},
        "sixth": {"tolvarn": (ncsixth, ncsixth.KINDS)},
        "seventh": {"tolvarn": (ncseventh, ncseventh.KINDS)},
        "eighth": {"bfx": (zceighth, zceighth.KINDS), "tolvarn": (nceighth, nceighth.KINDS)},
        "ninth": {"bfx": (zcninth, zcninth.KINDS), "tolvarn": (ncninth, ncninth.KINDS)},
        "tenth": {"bfx": (zctenth, zctenth.KINDS), "tolvarn": (nctenth, nctenth.KINDS)},
        "eleventh": {"bfx": (zceleventh, zceleventh.KINDS), "tolvarn": (nceleventh, nceleventh.KINDS)},
        "twelfth": {"bfx": (zctwelfth, zctwelfth.KINDS + ("mixed",)),
                    "tolvarn": (nctwelfth, nctwelfth.KINDS + ("mixed",))}}
TOOLS = SETS["first"]


def _run(*command, cwd):
    done = subprocess.run([str(word) for word in command], cwd=cwd, env=environment(), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


def _bfx(source, folder):
    """(output, faulty by the repair, faulty by a check of the output)."""
    target = folder / "OUT.BUF"
    rc, said = _run(BIN / "bfx", "-r", source, target, cwd=folder)
    if rc not in (0, 1):
        raise RuntimeError(f"bfx -r ended with {rc}: {said[-300:]!r}")
    output = target.read_bytes()
    again, said = _run(BIN / "bfx", target, cwd=folder)
    if again not in (0, 1):
        raise RuntimeError(f"bfx ended with {again}: {said[-300:]!r}")
    return output, rc == 1, again == 1


def _tolvarn_once(source, target, folder):
    (folder / "TOLVARN.ERR").unlink(missing_ok=True)
    rc, said = _run(BIN / "tolvarn", "-AN", "-MN", f"-I{source}", f"-O{target}", cwd=folder)
    count = re.search(rb"davon\s+(\d+)\s+fehlerhafte", said)
    if rc != 0 or count is None:
        raise RuntimeError(f"tolvarn ended with {rc}: {said[-300:]!r}")
    error = folder / "TOLVARN.ERR"
    return int(count.group(1)) > 0 or (error.exists() and error.stat().st_size > 0)


def _tolvarn(source, folder):
    faulty = _tolvarn_once(source, folder / "OUT.BUF", folder)
    output = (folder / "OUT.BUF").read_bytes()
    again = _tolvarn_once(folder / "OUT.BUF", folder / "AGAIN.BUF", folder)
    return output, faulty, again


def _runs(data):
    for at in range(len(data) - RUN + 1):
        yield data[at:at + RUN]


MANDATORY = {b"LEN", b"ABS", b"BET", b"EDA", b"EMP", b"MID", b"ROT"}
TRAILER = b"\r\n\x1a"


def _whole_zconnect(data, start):
    """Where the body of a whole ZConnect header at `start` ends, or None."""
    names, pos = set(), start
    while True:
        end = data.find(b"\r\n", pos)
        if end < 0:
            return None
        line, pos = data[pos:end], end + 2
        if not line:
            break
        name, colon, value = line.partition(b":")
        if not colon or not name or b"\r" in line or b"\n" in line:
            return None
        names.add(name.upper())
        if name.upper() == b"LEN":
            length = value.strip(b" \t")
            if not length.isdigit():
                return None
    if not MANDATORY <= names:
        return None
    for line in data[start:pos].split(b"\r\n"):
        if line.upper().startswith(b"LEN:"):
            return pos + int(line[4:].strip(b" \t"))
    return None


def _whole_call(data, start):
    """Where the body of a sound call-buffer header at `start` ends, or None (options off)."""
    lines, pos = ncmail.read_lines(data, start)
    if lines is None:
        return None
    first, date, kind, length = lines[0], lines[3], lines[6], lines[7].strip(b" ")
    if not first or re.search(rb"[ a-z\n]", first) or len(date) != 10 or not date.isdigit():
        return None
    if kind not in (b"T", b"B") or not length.isdigit() or int(length) == 0:
        return None
    return pos + int(length)


def plain_reading(tool, data):
    """The messages that the format reads strictly, as (start, end, followed) each, and whether it read them all
    so: from the start, length by length; where a length does not lead to a whole header, on from the next line on
    which one begins, and `followed` is false for the message found there."""
    whole = _whole_call if tool == "tolvarn" else _whole_zconnect
    found, pos, followed = [], 0, True
    while pos < len(data) and (tool == "bfx" or data[pos:].strip(TRAILER)):
        end = whole(data, pos)
        if end is not None and end <= len(data):
            found.append((pos, end, followed))
            pos, followed = end, True
            continue
        pos, followed = pos + 1, False
        while pos < len(data) and (data[pos - 1] not in b"\r\n" or data[pos - 1:pos + 1] == b"\r\n"):
            pos += 1
    return found, followed and all(followed for _, _, followed in found)


def plain_messages(tool, data):
    """The messages of a buffer that is sound by its format, read strictly, or None when it is not."""
    found, sound = plain_reading(tool, data)
    return [data[start:end] for start, end, _ in found] if sound else None


def _forced(tool, data, lost, sources):
    """For each source message, whether it is lost where the damaged buffer is sound by its format: it is not
    among the messages read strictly, and lies where that reading went from length to length, each leading to the
    next header or to the end."""
    found, _ = plain_reading(tool, data)
    messages = {data[start:end] for start, end, _ in found}
    starts = {start for start, _, followed in found if followed}
    forced = []
    for gone, source in zip(lost, sources):
        at = data.find(source) if gone and source not in messages else -1
        covered = at
        for start, end, followed in found:
            if start <= covered < end and followed and (end in starts or not data[end:].strip(TRAILER)):
                covered = end
        forced.append(at >= 0 and covered >= at + len(source))
    return forced


def judge(sample, read, output, faulty, again, tool="bfx"):
    """The figures of one damaged buffer (see the module's text)."""
    sources = [sample.message(index) for index in range(len(sample.messages))]
    untouched = [not touched for touched in sample.touched]
    found = read(output)
    kept = Counter(data for data, _, _ in found)
    changed = any(keep and kept[data] == 0 for keep, data in zip(untouched, sources))
    cut = any(keep and kept[data] == 0 and any(len(out) < len(data) and data.endswith(out) for out in kept)
              for keep, data in zip(untouched, sources))

    by_id = {item.mid: index for index, item in enumerate(sample.messages)}
    recipient = lost_recipient = False
    for _, mid, recipients in found:
        index = by_id.get(mid)
        if index is not None and untouched[index]:
            own = sample.messages[index].recipients
            recipient |= any(name not in own for name in recipients)
            lost_recipient |= any(name not in recipients for name in own)

    owner = Counter()
    for index, data in enumerate(sources):
        for run in set(_runs(data)):
            owner[run] = index if run not in owner else -1
    mixed = merged = False
    for data, mid, _ in found:
        runs = Counter(owner.get(data[at:at + RUN], -1) for at in range(len(data) - RUN + 1))
        runs.pop(-1, None)
        parts = [index for index, number in runs.items() if number >= ENOUGH]
        if len(parts) > 1:
            mixed |= any(untouched[index] for index in parts)
            merged |= not any(untouched[index] for index in parts)
    lost = [keep and kept[data] == 0 for keep, data in zip(untouched, sources)]
    by_format = _forced(tool, sample.data, lost, sources)
    forced = any(by_format)
    unforced = any(gone and not shown for gone, shown in zip(lost, by_format))
    return {"changed": changed, "forced": forced, "unforced": unforced, "cut": cut, "recipient": recipient, "mixed": mixed, "merged": merged,
            "faulty_again": again, "silent": not faulty and (changed or lost_recipient), "failed": False}


def judge_sound(sample, output, faulty, again):
    """The figures of one sound buffer: changed where the output differs from it or the tool reports a fault in
    it or in its output; faulty again, the last of these."""
    trailer = len(getattr(sample, "trailer", b""))
    differs = output not in (sample.data, sample.sound, sample.sound[:len(sample.sound) - trailer])
    return {"changed": differs or faulty or again, "faulty_again": again, "failed": False}


def measure_one(job):
    tool, kind, seed, *which = job
    generator, _ = SETS[which[0] if which else "first"][tool]
    sample = generator.sample(seed, kind)
    with tempfile.TemporaryDirectory(prefix="repairmeasure") as folder:
        folder = Path(folder)
        (folder / "IN.BUF").write_bytes(sample.data)
        try:
            output, faulty, again = (_bfx if tool == "bfx" else _tolvarn)(folder / "IN.BUF", folder)
        except (RuntimeError, subprocess.TimeoutExpired, OSError) as error:
            return seed, {"failed": True, "why": str(error)[:200]}
    if kind == "sound":
        return seed, judge_sound(sample, output, faulty, again)
    return seed, judge(sample, generator.read, output, faulty, again, tool)


def measure(tool, kind, count, first=0, processes=4, which="first"):
    """{figure: [seeds of buffers where it happened]} for `count` buffers of `kind`, seeds from `first` on, made by
    the generator set `which`."""
    jobs = [(tool, kind, seed, which) for seed in range(first, first + count)]
    seen = {figure: [] for figure in FIGURES}
    with Pool(processes) as pool:
        for seed, figures in pool.imap_unordered(measure_one, jobs, chunksize=8):
            for figure, happened in figures.items():
                if happened is True:
                    seen[figure].append(seed)
    return seen


def table(tool, kinds, count, sound, first, processes, which="first"):
    columns = [figure.replace("_", " ") for figure in FIGURES]
    print(f"{tool}, {which} set: share of buffers, in percent ({count} a kind, {sound} sound)")
    print(f"{'kind':10}" + "".join(f"{column:>13}" for column in columns))
    for kind in kinds:
        number = sound if kind == "sound" else count
        if not number:
            continue
        seen = measure(tool, kind, number, first, processes, which)
        shown = ("changed", "faulty_again", "failed") if kind == "sound" else FIGURES
        print(f"{kind:10}" + "".join(f"{100 * len(seen[figure]) / number:13.2f}" if figure in shown else " " * 13
                                     for figure in FIGURES))
        for figure, seeds in seen.items():
            if seeds and os.environ.get("REPAIRMEASURE_SEEDS"):
                print(f"    {figure}: seeds {sorted(seeds)[:12]}")
        sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--set", choices=SETS, default="first", help="the generators")
    parser.add_argument("--tool", choices=TOOLS, default="bfx")
    parser.add_argument("--kind", default="all", help="sound, all, or a kind of damage")
    parser.add_argument("--count", type=int, default=2000, help="damaged buffers a kind")
    parser.add_argument("--sound", type=int, help="sound buffers (with --kind all; default --count)")
    parser.add_argument("--first", type=int, default=0, help="seed of the first buffer")
    parser.add_argument("-j", type=int, default=4, help="processes")
    parser.add_argument("--show", type=int, metavar="SEED", help="write buffer SEED of --kind to SEED.in, run, "
                                                                    "and print its judgement")
    options = parser.parse_args()
    if options.tool not in SETS[options.set]:
        parser.error(f"the {options.set} set has no buffers for {options.tool}")
    generator, kinds = SETS[options.set][options.tool]
    if options.show is not None:
        made = generator.sample(options.show, options.kind)
        Path(f"{options.show}.in").write_bytes(made.data)
        print("damages:", made.damages)
        print("touched:", [(index, sorted(parts)) for index, parts in enumerate(made.touched) if parts])
        print(measure_one((options.tool, options.kind, options.show, options.set))[1])
        return
    chosen = ("sound",) + kinds if options.kind == "all" else (options.kind,)
    sound = options.count if options.sound is None else options.sound
    table(options.tool, chosen, options.count, sound, options.first, options.j, options.set)


if __name__ == "__main__":
    main()
