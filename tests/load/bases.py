"""Reads the board's files without its code. Each reader follows an index, and asserts that the data agrees with it."""

import re
import struct


def records(data, size):
    assert len(data) % size == 0, f"{len(data)} bytes are no whole number of records of {size}"
    return [data[start:start + size] for start in range(0, len(data), size)]


def field(record, form, offset):
    [value] = struct.unpack_from("<" + form, record, offset)
    return value.split(b"\0")[0].decode("cp437") if isinstance(value, bytes) else value


def _read(directory, name):
    """Whatever the name's case; empty when it is missing."""
    return b"".join(path.read_bytes() for path in directory.iterdir() if path.name.upper() == name)


# Message bases give a subject and the stored bytes for each message.

def native_messages(directory):
    index, data = _read(directory, "ENTRY.IDX"), _read(directory, "ENTRY.DAT")
    end = 0
    for entry in records(index, 139):
        start, *lengths = struct.unpack_from("<4i", entry, 102)
        assert start == end, "a gap or an overlap in ENTRY.DAT"
        end += sum(lengths)
        yield field(entry, "41p", 36), data[start:end]


def jam_messages(directory):
    headers, texts = _read(directory, "JAM.JHR"), _read(directory, "JAM.JDT")
    index = records(_read(directory, "JAM.JDX"), 8)
    assert not index or field(headers, "i", 12) == len(index)
    for number, entry in enumerate(index, 1):
        header = headers[field(entry, "i", 4):]
        assert header.startswith(b"JAM\0") and field(header, "i", 48) == number
        subject = re.search(rb"\x06\0\0\0\x08\0\0\0(.{8})", header[76:76 + field(header, "i", 8)])[1]
        start, length = struct.unpack_from("<2i", header, 60)
        yield subject.decode(), texts[start:start + length]


def squish_messages(directory):
    data, index = _read(directory, "SQUISH.SQD"), records(_read(directory, "SQUISH.SQI"), 12)
    assert not index or field(data, "i", 4) == len(index)
    chained = field(data, "i", 104) if index else 0
    for entry in index:
        assert field(entry, "i", 0) == chained
        frame = data[chained:chained + 28 + field(data, "i", chained + 16)]
        chained = field(frame, "i", 4)
        yield field(frame, "72s", 28 + 76), frame
    assert chained == 0


def single_file_messages(directory):
    for path in directory.glob("*.msg"):
        yield field(path.read_bytes(), "72s", 72), path.read_bytes()


def hudson_messages(directory):
    headers, index = records(_read(directory, "MSGHDR.BBS"), 187), records(_read(directory, "MSGIDX.BBS"), 3)
    blocks = records(_read(directory, "MSGTXT.BBS"), 256)
    assert not headers or field(_read(directory, "MSGINFO.BBS"), "H", 4) == len(headers)
    for number, (header, entry) in enumerate(zip(headers, index, strict=True), 1):
        assert field(header, "H", 0) == field(entry, "H", 0) == number
        first, count = struct.unpack_from("<2H", header, 8)
        yield field(header, "73p", 114), b"".join(block[1:1 + block[0]] for block in blocks[first:first + count])


def queued_messages(queue):
    position = 0
    while position < len(queue):
        body = queue.index(b"\r\n\r\n", position) + 4
        header = queue[position:body].decode("cp437")
        position = body + int(re.search(r"\nLEN: (\d+)", header)[1])
        yield re.search(r"\nBET: (\w+)", header)[1], queue[body:position]


# File bases give a name and a download count for each file.

def native_files(directory):
    for entry in records(_read(directory, "BRTDATA.DAT"), 212):
        name = field(entry, "13p", 146)
        assert field(entry, "i", 193) == (directory / name).stat().st_size
        yield name, field(entry, "i", 197)


def listed_files(directory):
    for line in _read(directory, "FILES.BBS").decode("cp437").splitlines():
        name, count, described = re.fullmatch(r"(\S+) +(?:\[(\d+)\] )?(?:About )?(\S+)", line).groups()
        assert described == name
        yield name, int(count or 0)


def ra_files(directory, database):
    headers, index = _read(database / "HDR", "FDB1.HDR"), _read(database / "IDX", "FDB1.IDX")
    for header, entry in zip(records(headers, 194), records(index, 41), strict=True):
        name = field(header, "13p", 0)
        assert field(entry, "13p", 0) == name and field(header, "i", 13) == (directory / name).stat().st_size
        yield name, field(header, "H", 69)


def database_records(path):
    """The live records of an indexed database, once each key was seen to lead to all of them in order."""
    data, index = path.read_bytes(), path.with_suffix(".IX").read_bytes()
    size, key_count, half_changed = struct.unpack_from("<12xiB3x?", data)
    assert not half_changed
    live = {number: record for number, record in enumerate(records(data, size)) if number and not record[4]}

    columns, row_size = [], 0
    for _ in range(key_count):
        columns.append(row_size)
        row_size += field(index, "i", row_size + 12)

    def walk(column, page):
        if page:
            item_size, start = (field(index, "i", column + 12) - 6) // 22, page * row_size + column
            count, first_child = struct.unpack_from("<Hi", index, start)
            yield from walk(column, first_child)
            for item in records(index[start + 6:start + 6 + count * item_size], item_size):
                record, child, key = struct.unpack(f"<ii{item_size - 8}p", item)
                yield key, record
                yield from walk(column, child)

    for column in columns:
        entries = list(walk(column, field(index, "i", column + 16)))
        assert entries == sorted(entries) and len(entries) == field(index, "i", column + 22)
        assert sorted(record for _, record in entries) == list(live), f"a key of {path.name} misses records"
    return list(live.values())
