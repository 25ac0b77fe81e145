"""Turns a canvas into BinaryText: the text screen's memory as it is, a character byte and an
attribute byte for every cell, row after row, with no escape sequences and no line ends. The
attribute is background * 16 + foreground, so without iCE colours a background must be 0-7."""

from ansi import glyph_byte
from canvas import Canvas


def encode_binary_text(canvas: Canvas) -> bytes:
    out = bytearray()
    for row in canvas.rows():
        for cell in row:
            if cell.background >= 8 and not canvas.ice_colours:
                raise ValueError("a bright background needs an iCE-colour canvas")
            out += glyph_byte(cell.glyph)
            out.append(cell.background * 16 + cell.foreground)
    return bytes(out)
