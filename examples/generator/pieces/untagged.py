"""UNTAGGED.ANS, the one piece without a trailer: no end-of-file byte, no record. The browser
shows it as "Sauce Not Found", and Enter gives it a new record, as a user would tag a file."""

from ansi import encode_ansi
from canvas import BLACK, BROWN, DARK_GREY, GREY, LIGHT_RED, RED, YELLOW, Canvas
from piece import Piece

WIDTH, HEIGHT = 80, 16
BOX_LEFT, BOX_RIGHT, LID_TOP, BOX_BOTTOM = 8, 36, 10, 30  # half-block pixels
RIBBON = (BOX_LEFT + BOX_RIGHT) // 2


def _parcel(canvas):
    for x in range(BOX_LEFT, BOX_RIGHT):
        for y in range(LID_TOP + 4, BOX_BOTTOM):
            ribbon = abs(x - RIBBON) < 2 or y in (LID_TOP + 12, LID_TOP + 13)
            canvas.plot(x, y, YELLOW if ribbon else RED if x < BOX_RIGHT - 4 else BROWN)
    for x in range(BOX_LEFT - 2, BOX_RIGHT + 2):  # the lid stands out over the box
        for y in range(LID_TOP, LID_TOP + 4):
            lit = y < LID_TOP + 2
            canvas.plot(x, y, YELLOW if abs(x - RIBBON) < 2 else LIGHT_RED if lit else RED)
    for centre in (RIBBON - 5, RIBBON + 4):  # the bow: two loops
        for x in range(centre - 4, centre + 5):
            for y in range(LID_TOP - 6, LID_TOP):
                distance = ((x - centre) / 4.5) ** 2 + ((y - LID_TOP + 3) / 3.2) ** 2
                if 0.45 < distance <= 1:
                    canvas.plot(x, y, YELLOW)
    for x in range(BOX_LEFT - 2, BOX_RIGHT + 6):  # its shadow on the floor
        canvas.plot(x, BOX_BOTTOM, DARK_GREY)


def _tag(canvas):
    left, top, width = 44, 5, 30
    canvas.line(BOX_RIGHT + 2, LID_TOP + 1, left + 1, 2 * top + 1, GREY)  # the string
    lines = ["", "  This piece has no SAUCE", "  record yet: no Title, no", "  Author, no Group.",
             "", "  Press Enter to give it one.", ""]
    for offset, line in enumerate(lines):
        canvas.text(left, top + offset, line.ljust(width), BLACK, GREY)
    canvas.put(left + 1, top, "o", DARK_GREY, GREY)
    canvas.text(left + 1, top + len(lines), "▀" * width, DARK_GREY, BLACK)
    for y in range(top + 1, top + len(lines)):
        canvas.put(left + width, y, "█", DARK_GREY, BLACK)


def _picture():
    canvas = Canvas(WIDTH, HEIGHT)
    _parcel(canvas)
    _tag(canvas)
    return canvas


def make():
    return Piece("UNTAGGED.ANS", encode_ansi(_picture()), None)
