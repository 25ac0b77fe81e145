"""MOSAIC.BIN, the BinaryText piece: stained glass of coloured panes around a framed plate,
stored as raw character and attribute pairs. Its record is DataType 5 with FileType 40, the
width in columns halved, as BinaryText records give the width."""

import math

from binary_text import encode_binary_text
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK_GREY, DARK_SHADE, FULL_BLOCK, GREEN, GREY,
                    LIGHT_BLUE, LIGHT_CYAN, LIGHT_GREEN, LIGHT_MAGENTA, LIGHT_RED, MAGENTA,
                    MEDIUM_SHADE, RED, WHITE, YELLOW, Canvas)
from noise import noise
from piece import GROUP, Piece
from sauce import BINARY_TEXT, Record

WIDTH, HEIGHT = 80, 25
# Each pane's colour: its dark shade for the edges, its bright one near its middle.
_GLASS = [(BLUE, LIGHT_BLUE), (RED, LIGHT_RED), (GREEN, LIGHT_GREEN), (CYAN, LIGHT_CYAN),
          (MAGENTA, LIGHT_MAGENTA), (BROWN, YELLOW)]


def _seeds():
    seeds = []
    for row in range(5):
        for column in range(9):
            x = column * 9 + 2 + 6 * noise(column, row, 20)
            y = row * 5 + 1 + 3 * noise(column, row, 21)
            # Neighbours along a row or a column never share a colour.
            seeds.append((x, y, _GLASS[(column + 2 * row + (column * row) % 2) % len(_GLASS)]))
    return seeds


def _panes(canvas):
    seeds = _seeds()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            # Cells are twice as tall as wide, so rows count double.
            distances = sorted((math.hypot(x - sx, 2 * (y - sy)), glass) for sx, sy, glass in seeds)
            (nearest, (dark, bright)), (second, _) = distances[0], distances[1]
            if second - nearest < 1.6:
                canvas.put(x, y, MEDIUM_SHADE, DARK_GREY, BLACK)  # the lead between panes
            elif nearest < 3:
                canvas.put(x, y, FULL_BLOCK, bright, dark)
            elif nearest < 5.5:
                canvas.put(x, y, DARK_SHADE, bright, dark)
            else:
                canvas.put(x, y, MEDIUM_SHADE, bright, dark)


def _plate(canvas):
    lines = ["MOSAIC.BIN", "", "BinaryText: a character byte and a colour byte",
             "for every cell, straight into video memory.", "No escape codes, no line ends."]
    width, height = 52, len(lines) + 2
    left, top = (WIDTH - width) // 2, (HEIGHT - height) // 2
    canvas.fill(left, top, width, height, " ", WHITE, BLUE)
    canvas.text(left, top, "╔" + "═" * (width - 2) + "╗", LIGHT_CYAN, BLUE)
    canvas.text(left, top + height - 1, "╚" + "═" * (width - 2) + "╝", LIGHT_CYAN, BLUE)
    for offset, line in enumerate(lines):
        y = top + 1 + offset
        canvas.put(left, y, "║", LIGHT_CYAN, BLUE)
        canvas.put(left + width - 1, y, "║", LIGHT_CYAN, BLUE)
        canvas.text(left + (width - len(line)) // 2, y, line, YELLOW if offset == 0 else GREY, BLUE)
    canvas.fill(left + 1, top + height, width, 1, " ", GREY, BLACK)  # a shadow under it
    canvas.fill(left + width, top + 1, 1, height, " ", GREY, BLACK)


def make():
    canvas = Canvas(WIDTH, HEIGHT)
    _panes(canvas)
    _plate(canvas)
    return Piece(
        "MOSAIC.BIN",
        encode_binary_text(canvas),
        Record(
            title="Mosaic in BinaryText",
            author="Block Robot",
            group=GROUP,
            date="20261209",
            data_type=BINARY_TEXT,
            file_type=WIDTH // 2,
            comments=["80 columns: FileType 40 is the width halved."],
        ),
    )
