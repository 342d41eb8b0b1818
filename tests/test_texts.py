"""Every numbered text that the programs name has a wording in board/texts."""

import re
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
NO_TEXT = 0


def worded_numbers():
    sources = sorted((ROOT / "board" / "texts").glob("*.txt"))
    return [int(number) for path in sources for number in re.findall(r'^\s*(\d+)\s*"', path.read_text("utf-8"), re.M)]


def used_numbers():
    """Maps each number to a file that names it, as `TextId{1}` or as `TextId kName{1}`."""
    used = {}
    for path in (ROOT / "src").rglob("*"):
        if path.suffix in (".h", ".cpp") and not path.stem.endswith(("_test", "_fixture")):
            for number in re.findall(r"\bTextId(?:\s+\w+)?\{(\d+)\}", path.read_text("utf-8")):
                used[int(number)] = str(path.relative_to(ROOT))
    return used


def test_every_used_number_has_a_wording():
    used = used_numbers()
    assert used
    missing = used.keys() - set(worded_numbers()) - {NO_TEXT}
    assert [f"{used[number]}: {number}" for number in sorted(missing)] == []


def test_no_number_is_worded_twice():
    assert [number for number, count in Counter(worded_numbers()).items() if count > 1] == []


def test_no_text_holds_a_line_end():
    """A text goes onto the local copy as it stands: a CR or LF would be a glyph there, not a move."""
    sources = sorted((ROOT / "board" / "texts").glob("*.txt"))
    ends = [f"{path.name}: {number}" for path in sources
            for number, text in re.findall(r'^\s*(\d+)\s*"(.*)"', path.read_text("utf-8"), re.M)
            if re.search(r"\\[rn]|\\x0[adAD]|[\r\n]", text)]
    assert ends == []
