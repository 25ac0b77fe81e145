"""LAKESIDE.ANS: a sunset over a mountain lake, the sky in shade-glyph bands and the shapes in
half-block pixels. Its record carries fourteen comment lines, more than the browser's box can
hold, so the box shows its first ten and stops."""

import math

from ansi import encode_ansi
from canvas import (BLACK, BLUE, BROWN, GREY, LIGHT_MAGENTA, MAGENTA, RED, WHITE, YELLOW,
                    Canvas)
from noise import noise
from piece import GROUP, Piece
from sauce import ANSI, CHARACTER, Record
from shading import put_cells, ramp

WIDTH, HEIGHT = 80, 25
HORIZON = 34  # pixel row where the water begins
SUN_X, SUN_Y, SUN_RADIUS = 40, 28, 7


def _sky(canvas):
    for y, cell in enumerate(ramp([BLACK, BLUE, MAGENTA, RED, BROWN])):
        put_cells(canvas, 0, y, [cell] * WIDTH)
    for x in range(WIDTH):
        chance = noise(x, 0, 1)
        if chance < 0.12:
            canvas.put(x, 0, "*" if chance < 0.02 else "·", WHITE if chance < 0.05 else GREY)


def _sun(canvas):
    for x in range(SUN_X - SUN_RADIUS * 2, SUN_X + SUN_RADIUS * 2 + 1):
        for y in range(SUN_Y - SUN_RADIUS, HORIZON):
            distance = math.hypot(x - SUN_X, y - SUN_Y)  # half-block pixels are square
            if distance <= SUN_RADIUS:
                canvas.plot(x, y, YELLOW)
            elif distance <= SUN_RADIUS + 1.5:
                canvas.plot(x, y, BROWN)


def _ridge(x, base, waves):
    """The top of a range at column x; the ranges part in a valley where the sun goes down."""
    valley = min(1.0, abs(x - SUN_X) / 18)
    return base - valley * sum(h * (1 + math.sin(x / length + phase)) for h, length, phase in waves)


def _mountains(canvas):
    far = [(5.5, 6.0, 0.5), (2.5, 2.9, 1.7), (0.8, 1.3, 0.2)]
    near = [(1.6, 8.0, 2.5), (0.9, 3.7, 0.9), (0.4, 1.6, 1.1)]
    for x in range(WIDTH):
        top = round(_ridge(x, 31, far))
        for y in range(top, HORIZON):
            snow = top < 21 and y < top + (21 - top) // 2
            canvas.plot(x, y, LIGHT_MAGENTA if snow else MAGENTA)
        for y in range(round(_ridge(x, 33, near)), HORIZON):
            canvas.plot(x, y, BLUE)


def _pine(canvas, x, base, height):
    for step in range(height):
        half_width = (height - step) // 3 + (step % 3 == 0)
        for dx in range(-half_width, half_width + 1):
            canvas.plot(x + dx, base - step, BLACK)


def _trees_and_cabin(canvas):
    for x, height in [(2, 12), (7, 16), (12, 9), (16, 6), (58, 6), (75, 13), (79, 9)]:
        _pine(canvas, x, HORIZON - 1, height)
    for x in range(64, 71):  # the cabin, its roof and a lit window
        for y in range(29, HORIZON):
            canvas.plot(x, y, BLACK)
    for step in range(5):
        for x in range(63 + step, 72 - step):
            canvas.plot(x, 28 - step, BLACK)
    canvas.plot(66, 31, YELLOW)
    canvas.plot(67, 31, YELLOW)


def _water(canvas):
    for depth in range(2 * HEIGHT - HORIZON):
        y = HORIZON + depth
        for x in range(WIDTH):
            colour = BLUE
            if depth < 8 and canvas.pixel(x, HORIZON - 1 - depth) == BLACK:
                colour = BLACK  # the trees and the cabin mirrored
            # Ripples: long thin streaks, every other row, warmer near the shore.
            if depth % 2 and noise((x + 5 * depth) // 9, y, 3) < 0.3:
                colour = MAGENTA if depth < 8 else RED if depth < 12 else MAGENTA
            # The sun's glitter: short dashes in a column that widens towards the viewer.
            if abs(x - SUN_X) <= 2 + depth // 2 and noise((x + 2 * depth) // 3, y, 4) < 0.55:
                colour = YELLOW if depth < 6 else BROWN
            canvas.plot(x, y, colour)


def _picture():
    canvas = Canvas(WIDTH, HEIGHT)
    _sky(canvas)
    _sun(canvas)
    _mountains(canvas)
    _trees_and_cabin(canvas)
    _water(canvas)
    return canvas


COMMENTS = [
    "Lakeside at Dusk - a sunset over a mountain lake.",
    "The sky is bands of shade glyphs: each mixes the next colour",
    "into the one before it, light shade, medium shade, dark shade.",
    "Mountains, trees and the cabin are half-block pixels: 80 columns",
    "by 50 pixel rows, two pixels to a character cell.",
    "The water mirrors the trees, streaked with ripples; the sun's",
    "glitter widens as it comes closer.",
    "",
    "This record holds fourteen comment lines. Kolvare's box shows",
    "the first ten of them; the other four are still in the file.",
    "Line 11: the box stopped at line 10, so you cannot read this.",
    "Line 12: editing the record writes all fourteen back intact.",
    "Line 13: ansilove -s LAKESIDE.ANS prints every one of them.",
    "Line 14: the last one.",
]


def make():
    return Piece(
        "LAKESIDE.ANS",
        encode_ansi(_picture()),
        Record(
            title="Lakeside at Dusk",
            author="Pixel Robot",
            group=GROUP,
            date="20261203",
            data_type=CHARACTER,
            file_type=ANSI,
            tinfo=(WIDTH, HEIGHT, 0, 0),
            comments=COMMENTS,
        ),
    )
