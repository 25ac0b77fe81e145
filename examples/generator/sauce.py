"""The trailer every piece but one ends with: the end-of-file byte 1Ah, the comment block when
there are comment lines, and the 128-byte SAUCE record, integers little-endian. Text fields are
space-padded code page 437; a text that does not fit is an error, never cut."""

import struct
from dataclasses import dataclass, field

CHARACTER, BINARY_TEXT = 1, 5  # DataType
ASCII, ANSI = 0, 1  # FileType of a Character piece
ICE_COLOURS = 0x01  # Flags: bright backgrounds instead of blinking

_END_OF_FILE = b"\x1a"
_COMMENT_LINE_BYTES = 64


@dataclass(frozen=True)
class Record:
    title: str
    author: str
    group: str
    date: str  # CCYYMMDD
    data_type: int
    file_type: int
    tinfo: tuple = (0, 0, 0, 0)
    flags: int = 0
    comments: list = field(default_factory=list)


def text_field(text, size):
    encoded = text.encode("cp437")
    if len(encoded) > size:
        raise ValueError(f"{text!r} is longer than {size} bytes")
    return encoded.ljust(size, b" ")


def trailer(record: Record, content_length: int) -> bytes:
    if len(record.date) != 8 or not record.date.isdigit():
        raise ValueError(f"date {record.date!r} is not CCYYMMDD")
    block = b""
    if record.comments:
        lines = [text_field(line, _COMMENT_LINE_BYTES) for line in record.comments]
        block = b"COMNT" + b"".join(lines)
    fields = (
        b"SAUCE00"
        + text_field(record.title, 35)
        + text_field(record.author, 20)
        + text_field(record.group, 20)
        + record.date.encode("ascii")
        + struct.pack(
            "<IBBHHHHBB",
            content_length,
            record.data_type,
            record.file_type,
            *record.tinfo,
            len(record.comments),
            record.flags,
        )
        + b" " * 22
    )
    assert len(fields) == 128
    return _END_OF_FILE + block + fields
