"""NEON.ANS, the iCE-colour piece: a striped sun over a glowing grid, with bright backgrounds
everywhere (a half-block cell of two bright colours needs one as its background). Its record
sets Flags bit 0; a viewer without iCE colours shows those cells blinking instead."""

import math

from ansi import encode_ansi
from canvas import (BLACK, BLUE, LIGHT_BLUE, LIGHT_CYAN, LIGHT_MAGENTA, LIGHT_RED, MAGENTA,
                    WHITE, YELLOW, Canvas)
from noise import noise
from piece import GROUP, Piece
from sauce import ANSI, CHARACTER, ICE_COLOURS, Record

WIDTH, HEIGHT = 80, 25
HORIZON = 32
SUN_X, SUN_Y, SUN_RADIUS = 40, 20, 14


def _sky(canvas):
    bands = [(0, BLACK), (8, BLUE), (16, MAGENTA), (24, LIGHT_MAGENTA)]
    for y in range(HORIZON):
        for x in range(WIDTH):
            colour = BLACK
            for start, band_colour in bands:
                # Each band frays into the one above over two pixel rows.
                if y >= start + 2 or (y >= start and (x + y) % 2 == 0):
                    colour = band_colour
            canvas.plot(x, y, colour)
    for x in range(WIDTH):
        for y in range(8):
            if noise(x, y, 5) < 0.025:
                canvas.plot(x, y, WHITE if noise(x, y, 6) < 0.5 else LIGHT_BLUE)


# Rows of the sun's lower part from SUN_Y on: "#" drawn, "." a stripe of sky.
_SUN_STRIPES = "###.###..##..##...#...#"


def _sun(canvas):
    colours = [YELLOW, YELLOW, YELLOW, LIGHT_RED, LIGHT_RED, LIGHT_RED]
    for y in range(SUN_Y - SUN_RADIUS, HORIZON):
        below = y - SUN_Y
        if below >= 0 and _SUN_STRIPES[below] == ".":
            continue
        band = (y - SUN_Y + SUN_RADIUS) * len(colours) // (2 * SUN_RADIUS + 1)
        for x in range(SUN_X - SUN_RADIUS, SUN_X + SUN_RADIUS + 1):
            if math.hypot(x - SUN_X, y - SUN_Y) < SUN_RADIUS:
                canvas.plot(x, y, colours[min(band, len(colours) - 1)])


def _grid(canvas):
    bottom = 2 * HEIGHT - 1
    for y in range(HORIZON, bottom + 1):
        for x in range(WIDTH):
            canvas.plot(x, y, BLUE if y < HORIZON + 3 else BLACK)
    # Lines across, closer together towards the horizon.
    for offset in (2, 5, 10, 17):
        for x in range(WIDTH):
            canvas.plot(x, HORIZON + offset, MAGENTA if offset < 4 else LIGHT_MAGENTA)
    # Lines into the distance, meeting under the sun.
    for lane in range(-7, 8):
        canvas.line(SUN_X + lane * 2, HORIZON, SUN_X + lane * 13, bottom, LIGHT_MAGENTA)
    for x in range(WIDTH):
        canvas.plot(x, HORIZON, LIGHT_CYAN)


def _label(canvas):
    text = " iCE colours: sixteen backgrounds, and nothing blinks "
    left = (WIDTH - len(text)) // 2
    colours = [LIGHT_CYAN, YELLOW, LIGHT_RED, WHITE, LIGHT_BLUE, LIGHT_CYAN]
    for offset, glyph in enumerate(text):
        colour = colours[offset * len(colours) // len(text)]
        canvas.put(left + offset, HEIGHT - 1, glyph, BLACK, colour)


def _picture():
    canvas = Canvas(WIDTH, HEIGHT, ice_colours=True)
    _sky(canvas)
    _sun(canvas)
    _grid(canvas)
    _label(canvas)
    return canvas


def make():
    return Piece(
        "NEON.ANS",
        encode_ansi(_picture()),
        Record(
            title="Neon Sunrise (iCE colours)",
            author="Ansi Robot",
            group=GROUP,
            date="20261205",
            data_type=CHARACTER,
            file_type=ANSI,
            tinfo=(WIDTH, HEIGHT, 0, 0),
            flags=ICE_COLOURS,
            comments=[
                "Bright backgrounds: SAUCE Flags bit 0 (iCE colours) is set.",
            ],
        ),
    )
