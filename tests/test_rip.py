"""RIP graphics: what a caller is sent, the sysop's copy of the picture, and the mouse at the console."""

import struct
import zlib

import pytest
from harness.box import Box
from harness.programs import wait_until
from harness.screen import ENTER

RECORDS = """
[user ANNA]
emulation = 5
screenLines = 24
"""
GREEN, GREY = (0, 0xAA, 0), (0xAA, 0xAA, 0xAA)


def colour_at(path, x, y):
    """Of a PNG file with four bits a pixel; None while there is none."""
    if not path.exists():
        return None
    rest, chunks = path.read_bytes()[8:], {}
    while rest:
        size, = struct.unpack_from(">I", rest)
        assert zlib.crc32(rest[4:8 + size]) == struct.unpack_from(">I", rest, 8 + size)[0]
        chunks[rest[4:8]], rest = rest[8:8 + size], rest[12 + size:]
    assert struct.unpack_from(">IIB", chunks[b"IHDR"]) == (640, 350, 4)
    pair = zlib.decompress(chunks[b"IDAT"])[y * 321 + 1 + x // 2]
    index = pair & 15 if x % 2 else pair >> 4
    return tuple(chunks[b"PLTE"][3 * index:3 * index + 3])


def click(column, row):
    return f"\x1b[<0;{column};{row}M\x1b[<0;{column};{row}m"


@pytest.fixture
def png(tmp_path):
    return tmp_path / "screen.png"


def test_a_caller_gets_the_picture_and_buttons_and_the_sysop_a_copy(tmp_path, png):
    with Box(tmp_path / "board", 1, RECORDS, VLM_SCREEN_PNG=png, VLM_CLOCK_SPEED=1).open() as box:
        anna = box.call()
        anna.expect("Username:")
        anna.send("ANNA" + ENTER)
        anna.expect("Passwort:")
        anna.send("secret" + ENTER)

        picture = box.path("SCREENS\\LOGIN.RIP").read_bytes()
        anna.wait(lambda: picture in anna.raw, "the log-in picture")
        assert b"\r!|*\r\n\r!|w0000270N02\r\n\r!|1B00060201DU030F000F080700000F07000000\r\n" in anna.raw
        wait_until(lambda: colour_at(png, 630, 330) == GREEN, "the sysop's copy")

        anna.send(ENTER)
        anna.wait(lambda: b"<>LOGOFF^M\r\n" in anna.raw, "the menu's buttons")
        anna.log_off()
        assert box.complaints() == []


def test_clicks_at_the_console_press_buttons(tmp_path, png):
    with Box(tmp_path / "board", 1, RECORDS, VLM_SCREEN_PNG=png, VLM_CLOCK_SPEED=1) as box:
        console = box.console("/NM", "/USER:ANNA", "/PWD:secret", port=1)
        console.wait(lambda: console.cell(79, 24).bg == "00aa00", "the log-in picture in half blocks")
        console.send(click(40, 22))  # Come in
        console.wait(lambda: colour_at(png, 630, 329) == GREY, "the menu's buttons")
        console.send(click(70, 24))  # LOGOFF
        console.exit_code()
        assert console.is_restored() and b"\x1b[?1002l" in console.raw
        assert box.last_callers() == ["ANNA"] and box.complaints() == []
