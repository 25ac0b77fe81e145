"""Encoders for the text-art formats beyond ANSI and BinaryText, each writing a canvas (or, for
the 24-bit ones, rows of cells with colours of their own) as the editors of that format save it:
PCBoard's @X codes, Avatar/0's ^V commands and ^Y runs, TundraDraw's colour and position records,
ArtWorx ADF and iCE Draw IDF with their own palette and font, and ANSI with PabloDraw's 24-bit
colour sequences. Rows end in CR LF only where they stop short of the width."""

from ansi import glyph_byte
from canvas import Canvas

CR_LF = b"\r\n"
ADF_TEXT_ENTRIES = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]
_SHORTEST_RUN = 3


def _attribute(cell):
    return cell.background * 16 + cell.foreground


def _trimmed(row):
    end = len(row)
    while end > 0 and row[end - 1].is_blank():
        end -= 1
    return row[:end]


def encode_pcboard(canvas: Canvas) -> bytes:
    """@Xbf before each change of colour: background then foreground, one hex digit each."""
    out, current = bytearray(), None
    for number, row in enumerate(canvas.rows()):
        cells = _trimmed(row)
        for cell in cells:
            if _attribute(cell) != current:
                current = _attribute(cell)
                out += b"@X%02X" % current
            out += glyph_byte(cell.glyph)
        if len(cells) < canvas.width and number < canvas.height - 1:
            out += CR_LF
    return bytes(out)


def encode_avatar(canvas: Canvas) -> bytes:
    """^V^A and the attribute before each change of colour, ^Y glyph count for runs."""
    out, current = bytearray(), None
    for number, row in enumerate(canvas.rows()):
        cells = _trimmed(row)
        at = 0
        while at < len(cells):
            cell = cells[at]
            if _attribute(cell) != current:
                current = _attribute(cell)
                out += b"\x16\x01" + bytes([current])
            run = 1
            while at + run < len(cells) and cells[at + run] == cell:
                run += 1
            if run >= _SHORTEST_RUN:
                out += b"\x19" + glyph_byte(cell.glyph) + bytes([run])
            else:
                out += glyph_byte(cell.glyph) * run
            at += run
        if len(cells) < canvas.width and number < canvas.height - 1:
            out += CR_LF
    return bytes(out)


def _tundra_colour(rgb):
    return bytes([0, *rgb])


def encode_tundra(rows) -> bytes:
    """`rows` of (glyph, foreground rgb, background rgb), 80 to a row, each drawn in turn: a
    change of colour is a record carrying the glyph, a glyph whose byte is a record's number is
    always given in one."""
    out = bytearray(b"\x18TUNDRA24")
    current = None
    for row in rows:
        for glyph, foreground, background in row:
            byte = glyph_byte(glyph)
            if (foreground, background) != current or byte[0] in (1, 2, 4, 6):
                out += b"\x06" + byte + _tundra_colour(foreground) + _tundra_colour(background)
                current = (foreground, background)
            else:
                out += byte
    return bytes(out)


def encode_pablodraw(rows) -> bytes:
    """`rows` of (glyph, foreground rgb, background rgb), 80 to a row: ESC[1;r;g;bt sets the
    foreground, ESC[0;r;g;bt the background."""
    out = bytearray()
    foreground = background = None
    for row in rows:
        for glyph, front, back in row:
            if front != foreground:
                out += b"\x1b[1;%d;%d;%dt" % front
                foreground = front
            if back != background:
                out += b"\x1b[0;%d;%d;%dt" % back
                background = back
            out += glyph_byte(glyph)
    return bytes(out + b"\x1b[0m")


def six_bit(rgb):
    return bytes(channel * 63 // 255 for channel in rgb)


def font_of(glyphs):
    """An 8x16 font of 256 glyphs: `glyphs` maps a byte to its 16 rows (one byte each, leftmost
    pixel in bit 7); every other glyph is blank."""
    return b"".join(bytes(glyphs.get(byte, [0] * 16)) for byte in range(256))


def _cells(canvas):
    out = bytearray()
    for row in canvas.rows():
        for cell in row:
            out += glyph_byte(cell.glyph) + bytes([_attribute(cell)])
    return bytes(out)


def encode_artworx(canvas: Canvas, palette, font) -> bytes:
    """Version 1, the 16 colours placed at their entries of a 64-colour palette, the font, the
    cells at 80 columns."""
    entries = [(0, 0, 0)] * 64
    for index, entry in enumerate(ADF_TEXT_ENTRIES):
        entries[entry] = palette[index]
    return b"\x01" + b"".join(six_bit(rgb) for rgb in entries) + font + _cells(canvas)


def encode_ice_draw(canvas: Canvas, palette, font) -> bytes:
    """The 12-byte header (version "1.4", the window 0,0 to width-1,height-1), the cells with runs
    of the same cell as 01h 00h, a 16-bit count and the cell, then the font and palette."""
    out = bytearray(b"\x04" + b"1.4")
    out += b"".join(value.to_bytes(2, "little")
                    for value in (0, 0, canvas.width - 1, canvas.height - 1))
    cells = [cell for row in canvas.rows() for cell in row]
    at = 0
    while at < len(cells):
        run = 1
        while at + run < len(cells) and cells[at + run] == cells[at]:
            run += 1
        pair = glyph_byte(cells[at].glyph) + bytes([_attribute(cells[at])])
        if pair[0] == 1:
            raise ValueError("a cell of character 01h would read as a run")
        if run >= _SHORTEST_RUN:
            out += b"\x01\x00" + run.to_bytes(2, "little") + pair
        else:
            out += pair * run
        at += run
    return bytes(out) + font + b"".join(six_bit(rgb) for rgb in palette)
