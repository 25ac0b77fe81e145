"""skyline-at-midnight.ans: a city at night across 132 columns, so the record's TInfo1 is 132
and a viewer must not wrap it at 80; its name is also the pack's long one, longer than the 12
characters the browser's name field shows."""

import math

from ansi import encode_ansi
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK_GREY, FULL_BLOCK, GREY, LIGHT_RED, MAGENTA,
                    WHITE, YELLOW, Canvas, Cell)
from noise import noise
from piece import GROUP, Piece
from sauce import ANSI, CHARACTER, Record
from shading import put_cells, ramp

WIDTH, HEIGHT = 132, 25
HORIZON = 40  # pixel row where the river begins
BRIDGE_START, BRIDGE_TOWERS, DECK = 92, (104, 124), 33


def _sky(canvas):
    # Black overhead, blue lower down, and the city's glow just above the roofs.
    glow = ramp([BLUE, MAGENTA])[1:3]
    rows = [canvas.cell(0, 0)] * 6 + ramp([BLACK, BLUE]) + [Cell(FULL_BLOCK, BLUE)] * 3
    rows += [glow[0]] * 3 + [glow[1]] * 2
    for y, cell in enumerate(rows):
        put_cells(canvas, 0, y, [cell] * WIDTH)
    for x in range(WIDTH):
        for y in range(6):
            chance = noise(x, y, 7)
            if chance < 0.03:
                canvas.put(x, y, "·" if chance > 0.008 else "*", WHITE if chance < 0.015 else GREY)


def _moon(canvas):
    centre_x, centre_y, radius = 16, 8, 5
    for x in range(centre_x - radius, centre_x + radius + 1):
        for y in range(centre_y - radius, centre_y + radius + 1):
            lit = math.hypot(x - centre_x, y - centre_y) < radius
            shadowed = math.hypot(x - centre_x - 3, y - centre_y + 1) < radius - 0.5
            if lit and not shadowed:
                canvas.plot(x, y, WHITE)


def _height(x):
    """Taller towards the middle of the city, each block a little different."""
    block = x // 6
    middle = max(0.0, 1 - abs(block * 6 - 52) / 55)
    return round(4 + 22 * middle * middle + 7 * noise(block, 0, 8))


def _buildings(canvas):
    for x in range(BRIDGE_START + 4):
        top = HORIZON - _height(x)
        block = x // 6
        for y in range(top, HORIZON):
            roof = y == top and x % 6 != 5
            canvas.plot(x, y, DARK_GREY if roof else BLACK)
            window = x % 6 in (1, 3) and (y - top) % 3 == 1 and y < HORIZON - 1
            if window and noise(x, y, 9) < 0.4:
                canvas.plot(x, y, YELLOW if noise(x, y, 10) < 0.7 else CYAN)
        if x % 6 == 2 and _height(x) > 24 and noise(block, 1, 11) < 0.6:
            for y in range(top - 4, top):
                canvas.plot(x, y, DARK_GREY)
            canvas.plot(x, top - 5, LIGHT_RED)


def _bridge(canvas):
    for x in range(BRIDGE_START, WIDTH):
        canvas.plot(x, DECK, GREY)
        if x % 3 == 0:
            canvas.plot(x, DECK - 1, BROWN)
    for tower in BRIDGE_TOWERS:
        for y in range(DECK - 18, HORIZON):
            canvas.plot(tower, y, GREY)
        canvas.plot(tower, DECK - 19, LIGHT_RED)
    # Cables sag between the tower tops and down to the deck at either end.
    spans = [(BRIDGE_START, DECK, BRIDGE_TOWERS[0], DECK - 18),
             (BRIDGE_TOWERS[0], DECK - 18, BRIDGE_TOWERS[1], DECK - 18),
             (BRIDGE_TOWERS[1], DECK - 18, WIDTH + 8, DECK)]
    for left, left_y, right, right_y in spans:
        depth = 14 if left_y == right_y else 3
        points = []
        for x in range(left, right + 1):
            along = (x - left) / (right - left)
            sag = 4 * depth * along * (1 - along)
            points.append((x, round(left_y + (right_y - left_y) * along + sag)))
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            canvas.line(x0, y0, x1, y1, DARK_GREY)


def _river(canvas):
    for x in range(WIDTH):  # the quay, lamps along it
        canvas.plot(x, HORIZON, YELLOW if x % 8 == 3 and x < BRIDGE_START else DARK_GREY)
    for depth in range(1, 2 * HEIGHT - HORIZON):
        y = HORIZON + depth
        for x in range(WIDTH):
            # The city upside down in every other row, stretched and broken up by the current.
            mirrored = canvas.pixel(x, HORIZON - depth // 2 * 3)
            colour = BLUE
            if mirrored in (YELLOW, CYAN, LIGHT_RED) and noise(x, y, 13) < 0.75:
                colour = BROWN
            elif depth % 2 and mirrored != BLUE and noise(x // 3, y, 12) > 0.3:
                colour = BLACK
            canvas.plot(x, y, colour)


def _picture():
    canvas = Canvas(WIDTH, HEIGHT)
    _sky(canvas)
    _moon(canvas)
    _buildings(canvas)
    _bridge(canvas)
    _river(canvas)
    return canvas


def make():
    return Piece(
        "skyline-at-midnight.ans",
        encode_ansi(_picture()),
        Record(
            title="Skyline at Midnight (132 columns)",
            author="Pixel Robot",
            group=GROUP,
            date="20261207",
            data_type=CHARACTER,
            file_type=ANSI,
            tinfo=(WIDTH, HEIGHT, 0, 0),
            comments=[
                "132 columns wide: TInfo1 tells a viewer where the rows wrap.",
                "The file name is longer than the 12 characters Kolvare shows.",
            ],
        ),
    )
