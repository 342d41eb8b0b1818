"""The rules of docs/architecture.md that a compiler does not check."""

import re

from harness.programs import ROOT

LAYERS = {"platform": 0, "foundation": 1, "comm": 2, "areas": 2, "install": 2, "boardui": 3}
PROGRAMS = 4
POSIX = re.compile(r"#include <((?:sys|netinet|arpa)/\w+|unistd|fcntl|termios|poll|dirent|spawn|netdb|execinfo)\.h>")


def sources():
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix in (".h", ".cpp") and not path.stem.endswith(("_test", "_fixture")):
            name = path.relative_to(ROOT / "src")
            yield name.parts[0], str(name), path.read_text()


def test_includes_point_one_way():
    assert [(name, other) for room, name, text in sources() for other in re.findall(r'#include "(\w+)/', text)
            if other != room and LAYERS.get(other, PROGRAMS) >= LAYERS.get(room, PROGRAMS)] == []


def test_only_the_platform_knows_posix():
    assert [name for room, name, text in sources() if room not in ("platform", "softmodem") and POSIX.search(text)] == []
