"""KV-LOGO.ANS, the first file the browser shows: the program's name in large shaded letters
over a drawing of what a SAUCE trailer is, with three comment lines that tell a new user which
keys to try."""

from ansi import encode_ansi
from block_font import draw_word, word_width
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK_GREY, GREEN, GREY, LIGHT_BLUE, LIGHT_CYAN,
                    LIGHT_GREEN, LIGHT_MAGENTA, LOWER_HALF, MAGENTA, UPPER_HALF, WHITE, YELLOW,
                    Canvas)
from piece import GROUP, Piece
from sauce import ANSI, CHARACTER, Record
from shading import put_cells, ramp, stretch

WIDTH, HEIGHT = 80, 25

_LETTER_COLOURS = [WHITE, WHITE, LIGHT_CYAN, LIGHT_CYAN, LIGHT_CYAN, LIGHT_CYAN,
                   CYAN, CYAN, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE]


def _band(canvas, y):
    """A bar that brightens from black at both ends to light cyan in the middle."""
    half = stretch(ramp([BLACK, BLUE, CYAN, LIGHT_CYAN]), WIDTH // 2)
    put_cells(canvas, 0, y, half + half[::-1])


def _trailer_strip(canvas, top):
    """A file drawn as a bar: the art, the end-of-file byte, the comments and the record."""
    parts = [
        ("your art", 34, BLUE, LIGHT_CYAN),
        ("1Ah", 5, DARK_GREY, WHITE),
        ("COMNT + lines", 17, MAGENTA, LIGHT_MAGENTA),
        ("SAUCE 128", 14, GREEN, LIGHT_GREEN),
    ]
    x = (WIDTH - sum(width for _, width, _, _ in parts)) // 2
    for label, width, colour, bright in parts:
        canvas.fill(x, top, width, 1, LOWER_HALF, colour)
        canvas.fill(x, top + 1, width, 1, " ", GREY, colour)
        canvas.text(x + (width - len(label)) // 2, top + 1, label, bright, colour)
        canvas.fill(x, top + 2, width, 1, UPPER_HALF, colour)
        x += width


def _picture():
    canvas = Canvas(WIDTH, HEIGHT)
    _band(canvas, 0)
    left = (WIDTH - word_width("KOLVARE", 2)) // 2
    draw_word(canvas, left, 4, "KOLVARE", lambda row: _LETTER_COLOURS[row], shadow=BLUE)
    canvas.centre_text(10, "─────────  SAUCE record browser and editor  ─────────", CYAN)
    canvas.centre_text(11, "for ANSI and ASCII art", DARK_GREY)
    _trailer_strip(canvas, 14)
    canvas.centre_text(18, "Title · Author · Group · Date · size · type · comment lines", GREY)
    canvas.centre_text(21, "the Kolvare demo pack", YELLOW)
    canvas.centre_text(22, "fourteen pieces of text art, each showing something", BROWN)
    _band(canvas, 24)
    return canvas


def make():
    return Piece(
        "KV-LOGO.ANS",
        encode_ansi(_picture()),
        Record(
            title="Kolvare Logo",
            author="Ansi Robot",
            group=GROUP,
            date="20261201",
            data_type=CHARACTER,
            file_type=ANSI,
            tinfo=(WIDTH, HEIGHT, 0, 0),
            comments=[
                "Welcome to the Kolvare demo pack: fourteen pieces of text art.",
                "Up/Down picks a file, a letter jumps to it, F1 shows the keys.",
                "Enter edits Title, Author and Group; Alt-E erases; Esc quits.",
                "F2 shows the whole record, F4 lists the pack, Alt-U undoes.",
            ],
        ),
    )
