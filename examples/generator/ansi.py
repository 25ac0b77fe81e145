"""Turns a canvas into ANSI bytes as a DOS art editor saves them: code page 437 glyphs, SGR
colour changes only where the colour changes, ESC[nC over runs of blank cells, and CR LF only
after a row that stops short of the right edge (a full row wraps by itself, and a CR LF after
it would add an empty row). Bright backgrounds are written as blink, which iCE viewers show as
bright."""

from canvas import Canvas

ESC = b"\x1b"
# PC colour order (blue = 1) to ANSI order (red = 1).
_ANSI_COLOUR = [0, 4, 2, 6, 1, 5, 3, 7]
_SHORTEST_CURSOR_RUN = 3  # shorter gaps are cheaper as spaces


def glyph_byte(glyph):
    byte = glyph.encode("cp437")
    if len(byte) != 1 or byte[0] < 0x20 or byte[0] == 0x7F:
        raise ValueError(f"{glyph!r} is no printable code page 437 glyph")
    return byte


class _Attribute:
    """The colour the cursor writes with, and the SGR sequence that changes it."""

    def __init__(self):
        self.foreground, self.background = 7, 0

    def change_to(self, foreground, background):
        if (foreground, background) == (self.foreground, self.background):
            return b""
        dropped = (self.foreground >= 8 > foreground) or (self.background >= 8 > background)
        parameters = []
        if dropped:
            parameters.append(0)
            self.foreground, self.background = 7, 0
        if foreground >= 8 > self.foreground:
            parameters.append(1)  # bold: the bright half of the foregrounds
        if background >= 8 > self.background:
            parameters.append(5)  # blink: the bright half of the backgrounds, under iCE
        if foreground % 8 != self.foreground % 8:
            parameters.append(30 + _ANSI_COLOUR[foreground % 8])
        if background % 8 != self.background % 8:
            parameters.append(40 + _ANSI_COLOUR[background % 8])
        self.foreground, self.background = foreground, background
        if not parameters:
            return b""
        return ESC + b"[" + b";".join(str(p).encode() for p in parameters) + b"m"

    def reset(self):
        if (self.foreground, self.background) == (7, 0):
            return b""
        self.foreground, self.background = 7, 0
        return ESC + b"[0m"


def _row_length(row):
    length = len(row)
    while length and row[length - 1].is_blank():
        length -= 1
    return length


def encode_ansi(canvas: Canvas) -> bytes:
    attribute = _Attribute()
    out = bytearray()
    for y, row in enumerate(canvas.rows()):
        length = _row_length(row)
        x = 0
        while x < length:
            if row[x].is_blank():
                run = x
                while row[run].is_blank():
                    run += 1
                if run - x >= _SHORTEST_CURSOR_RUN or attribute.background != 0:
                    out += ESC + b"[%dC" % (run - x)
                    x = run
                    continue
            cell = row[x]
            out += attribute.change_to(cell.foreground, cell.background)
            out += glyph_byte(cell.glyph)
            x += 1
        if length < canvas.width:
            # The colour goes back to grey on black first: a new line takes the current one.
            out += attribute.reset()
            if y < canvas.height - 1:
                out += b"\r\n"
    out += attribute.reset()
    return bytes(out)
