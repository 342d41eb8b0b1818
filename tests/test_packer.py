"""vlmpack: from the spooler's files to each system's buffers."""

import os
import shutil
import time

import pytest

from harness.netcall import Node, unzipped
from harness.screen import HOSTILE, SHOWN


@pytest.fixture
def node(tmp_path):
    return lambda netcall_format="JanusPlus", **more: Node(tmp_path, "ALPHA", "BETA", netcall_format, clock_speed=1, **more)


def contents(directory):
    return {str(path.relative_to(directory)): path.read_bytes() for path in directory.rglob("*") if path.is_file()}


def test_each_kind_of_mail_has_its_numbered_buffers_and_is_booked(node):
    alpha = node(system="logCosts = yes\ncostTable = 1",
                 records="[mailer]\nmaxBufferSize = 4\n[system-cost 1]\nprivateSent = 0.25")
    for extension in "PRV", "EIL", "DIR", "BRT", "TXT":
        alpha.queue(extension, extension.encode())
    alpha.pack("/PS", "/MAXARC:1")
    alpha.post("BRT", b"late")

    files = contents(alpha.outbound)
    assert files.pop("SYSCOST.LOG").endswith(b" Free    -0.2500    -0.2500 BETA     1 KB of private mail packed\r\n")
    assert files == {"PP000000": b"PRV", "EP000000": b"EIL", "DP000000": b"DIR", "NP000000": b"BRTTXT", "NP000001": b"late"}
    assert not any(alpha.board.path("PACK").iterdir())


def test_deferred_files_wait_and_are_packed_later(node):
    alpha = node(system="maxNewsAge = 3600")
    alpha.post("BRT", b"one")
    alpha.post("BRT", b"two")
    alpha.post("BRT", b"three")
    alpha.queue("PRV", b"private")
    alpha.pack("/TU")
    assert sorted(contents(alpha.outbound / "UNPACK").values()) == [b"private", b"three", b"two"]

    alpha.pack("/PU")
    assert (alpha.outbound / "PP000000").read_bytes() == b"private" and len(contents(alpha.outbound / "UNPACK")) == 2

    os.utime(alpha.outbound / "NP000000", (0, time.time() - 4000))
    alpha.pack("/PU")
    assert contents(alpha.outbound) == {"NP000000": b"onetwothree", "PP000000": b"private"}
    assert "UNPACK" not in alpha.waiting()


def test_what_cannot_be_packed_or_merged_is_not_lost(node):
    alpha = node(system="preArc = yes\npacker = 9")
    spool = alpha.board.path("PACK")
    for name in "BETA.PRV", "NOBODY.PRV", "BETA.LOG", "NOBODY.LOG", "#NEWS.LOG":
        (spool / name).write_text(name)
    assert alpha.pack().returncode == 0
    assert contents(alpha.board.path("PACKERR")) == {"BETA.000": b"BETA.PRV", "#unknown.000": b"NOBODY.PRV"}
    assert contents(alpha.outbound) == {"#MAIL.LOG": b"BETA.LOG"} and alpha.board.log("#NEWS.LOG") == "#NEWS.LOG"
    assert list(contents(spool)) == ["NOBODY.LOG"]

    # The spooler logs names and subjects from the mail: the sysop's terminal must not obey them.
    (spool / "#NEWS.LOG").write_bytes(b"From: " + HOSTILE.encode() + b"\r\nlate\rline\n\x1a")
    (spool / "BETA.LOG").write_bytes(b"Subject: \x1b[5m\r\n")
    assert alpha.pack().returncode == 0 and [path.name for path in spool.glob("*.LOG")] == ["NOBODY.LOG"]
    assert alpha.board.path("LOG\\#NEWS.LOG").read_bytes() == b"#NEWS.LOGFrom: " + SHOWN + b"\r\nlate^Mline\n"
    assert contents(alpha.outbound) == {"#MAIL.LOG": b"BETA.LOGSubject: ^[[5m\r\n"}

    alpha.queue("PRV", b"mail")
    shutil.rmtree(alpha.board.path("SYSDB"))
    assert alpha.pack().returncode == 1 and contents(spool)["BETA.PRV"] == b"mail"


def test_another_port_packs_what_a_killed_packer_had_claimed(node):
    alpha = node(system="preArc = yes\npacker = 2")
    alpha.post("PRV", b"first letter")
    alpha.board.write("PACK\\CLAIMED.01\\BETA\\ABCDEF01.PRV", "second letter")
    alpha.pack()
    [(name, archive)] = contents(alpha.outbound).items()
    assert name == "PP000000.TSA" and b"first letter" in archive and b"second letter" in archive
    assert not any(alpha.board.path("PACK").iterdir())


def test_a_bundle_takes_the_gateway_s_files_and_never_replaces_one(node):
    alpha = node("FidoFTS", system="preArc = yes")
    alpha.board.write("C:\\GATE\\FIDOGATE.CFG", "Other=1\nFidoOutDir \t=  C:\\GATE\\OUT\n")
    alpha.queue("PRV", b"not for the gateway")
    for name, text in ("00000001.PKT", "one"), ("00000002.PKT", "two"), ("00000001.PKT", "three"):
        packet = alpha.board.write(f"C:\\GATE\\OUT\\{name}", text)
        alpha.pack("/PACKFIDO:beta", MB_FIDO="C:\\GATE")
        assert not packet.exists()
    assert {name: unzipped(data) for name, data in contents(alpha.outbound).items()} == {
        "00000000.MO1": b"onetwo", "00000001.MO1": b"three"}
    assert list(contents(alpha.board.path("PACK"))) == ["BETA.PRV"]
