"""vlmpack: from the spooler's files to each system's buffers."""

import itertools
import os
import random
import shutil
import time

import pytest

from harness.netcall import Node, unzipped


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

    alpha.queue("PRV", b"mail")
    shutil.rmtree(alpha.board.path("SYSDB"))
    assert alpha.pack().returncode == 1 and contents(spool)["BETA.PRV"] == b"mail"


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


@pytest.mark.parametrize("fault", ["kill", "full"])
def test_a_packer_that_is_struck_at_any_write_neither_loses_nor_doubles_mail(node, tmp_path, fault):
    alpha = node("Netcall", system="preArc = yes")
    alpha.queue("BRT", b"old")
    alpha.pack("/PS", "/P")
    mail = random.Random(1).randbytes(150_000)
    alpha.queue("PRV", mail)
    shutil.copytree(alpha.board.directory, tmp_path / "before")

    for write in itertools.count(1):
        for name in "PACK", "SYSTEMS", "PORTS":
            shutil.rmtree(alpha.board.path(name))
            shutil.copytree(tmp_path / "before" / "BOX" / name, alpha.board.path(name))
        alpha.board.path("LOG\\SPOOL.LOG").write_text("")
        struck = alpha.pack("/PS", "/P", VLM_FAULT=f"{fault}:{write}")
        untouched = struck.returncode == 0 and "Packing ahead" in alpha.board.log("SPOOL.LOG")
        for aside in alpha.board.path("PACKERR").iterdir():
            aside.rename(alpha.board.path("PACK\\BETA.PRV"))
        alpha.pack("/PS", "/PU", "/P")

        files = contents(alpha.outbound)
        assert files["NP000000"] == unzipped(files["NP000000.ZIP"]) == b"old" + mail, write
        assert contents(alpha.board.path("PACK")) == {}
        if untouched:
            break
    assert write > 10
