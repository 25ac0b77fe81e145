"""The pieces that show the formats and colours beyond ANSI and BinaryText, one each: PCBoard,
Avatar/0, TundraDraw in 24-bit colour, ANSI in PabloDraw's 24-bit colour, ArtWorx ADF and iCE
Draw IDF with palettes and fonts of their own. The names sort after KV-LOGO.ANS, so the pack
still opens on the logo."""

import math

from canvas import (BLACK, BLUE, BROWN, CYAN, DARK_GREY, FULL_BLOCK, GREEN, GREY, LIGHT_BLUE,
                    LIGHT_CYAN, LIGHT_GREEN, LIGHT_MAGENTA, LIGHT_RED, LOWER_HALF, MAGENTA,
                    MEDIUM_SHADE, RED, UPPER_HALF, WHITE, YELLOW, Canvas, DARK_SHADE, LIGHT_SHADE)
from formats import (encode_artworx, encode_avatar, encode_ice_draw, encode_pablodraw,
                     encode_pcboard, encode_tundra, font_of)
from noise import noise
from piece import GROUP, Piece
from sauce import CHARACTER, Record

WIDTH, HEIGHT = 80, 25
PCBOARD, AVATAR, TUNDRA_DRAW = 4, 5, 8  # FileType of a Character piece
ANSI = 1

# The blocks and shades as an 8x16 font: all the ADF and IDF pieces draw with.
_BLOCK_FONT = font_of({
    0xDB: [0xFF] * 16,
    0xDF: [0xFF] * 8 + [0] * 8,
    0xDC: [0] * 8 + [0xFF] * 8,
    0xDD: [0xF0] * 16,
    0xDE: [0x0F] * 16,
    0xB0: [0x88, 0x22] * 8,
    0xB1: [0xAA, 0x55] * 8,
    0xB2: [0xDD, 0x77] * 8,
})


def _card(canvas, top, lines, frame, text, paper):
    width = max(len(line) for line in lines) + 4
    left = (canvas.width - width) // 2
    canvas.fill(left, top, width, len(lines) + 2, " ", text, paper)
    canvas.text(left, top, "┌" + "─" * (width - 2) + "┐", frame, paper)
    canvas.text(left, top + len(lines) + 1, "└" + "─" * (width - 2) + "┘", frame, paper)
    for offset, line in enumerate(lines):
        canvas.put(left, top + 1 + offset, "│", frame, paper)
        canvas.put(left + width - 1, top + 1 + offset, "│", frame, paper)
        canvas.text(left + 2, top + 1 + offset, line, YELLOW if offset == 0 else text, paper)


def _bulletin():
    """A BBS bulletin: bands of shade above and below a card; 79 columns, as PCBoard screens."""
    canvas = Canvas(WIDTH - 1, HEIGHT)
    bands = [BLUE, CYAN, GREEN, BROWN, RED, MAGENTA]
    for y in range(HEIGHT):
        for x in range(canvas.width):
            colour = bands[(x // 6 + y // 4) % len(bands)]
            shade = [LIGHT_SHADE, MEDIUM_SHADE, DARK_SHADE][(x + y) % 3]
            canvas.put(x, y, shade, colour + 8, colour)
    _card(canvas, 8, ["PCBOARD.PCB", "", "Colour codes: a hex digit of background",
                      "and one of foreground before the text,", "as PCBoard's screens are written."],
          LIGHT_CYAN, WHITE, BLUE)
    return canvas


def _terraces():
    """Rice terraces in long runs of one cell, which Avatar writes as ^Y repeats."""
    canvas = Canvas(WIDTH - 1, HEIGHT)
    greens = [(GREEN, LIGHT_GREEN), (BROWN, YELLOW), (GREEN, LIGHT_GREEN), (CYAN, LIGHT_CYAN)]
    for y in range(HEIGHT):
        dark, bright = greens[y // 3 % len(greens)]
        edge = int(6 + 5 * math.sin(y * 0.7))
        for x in range(canvas.width):
            if x < edge or x > canvas.width - edge:
                canvas.put(x, y, FULL_BLOCK, dark, BLACK)
            elif y % 3 == 2:
                canvas.put(x, y, LOWER_HALF, bright, dark)
            else:
                canvas.put(x, y, FULL_BLOCK, bright, BLACK)
    _card(canvas, 9, ["ZENITH.AVT", "", "Avatar/0: ^V^A colours, ^Y runs,",
                      "^V^H to place the cursor."], LIGHT_MAGENTA, WHITE, MAGENTA)
    return canvas


def _mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _sky(top, bottom, sun, glow):
    """Rows of half blocks, two pixels a cell, from colour `top` down to `bottom`, with a sun."""
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            pixels = []
            for half in (0, 1):
                py = 2 * y + half
                colour = _mix(top, bottom, py / (2 * HEIGHT - 1))
                distance = math.hypot((x - 58) / 2, (py - 30) / 2)
                if distance < 5:
                    colour = sun
                elif distance < 12:
                    colour = _mix(glow, colour, (distance - 5) / 7)
                if py > 38 + 3 * noise(x // 3, 0, 7):
                    colour = _mix((10, 12, 30), (30, 30, 60), noise(x, py, 8))
                pixels.append(colour)
            row.append((UPPER_HALF, pixels[0], pixels[1]))
        rows.append(row)
    return rows


def _label(rows, y, text, colour):
    for offset, glyph in enumerate(text):
        _, front, back = rows[y][2 + offset]
        rows[y][2 + offset] = (glyph, colour, _mix(front, back, 0.5))


def _quilt(ice_draw):
    """Patches of blocks and shades in the file's own colours."""
    canvas = Canvas(WIDTH, HEIGHT, ice_colours=True)
    glyphs = [FULL_BLOCK, MEDIUM_SHADE, DARK_SHADE, LIGHT_SHADE]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            patch = (x // 10 + y // 5) % 4
            colour = (x // 10 * 3 + y // 5 * 5) % 15 + 1
            if ice_draw and (x % 10 == 0 or y % 5 == 0):
                canvas.put(x, y, " ", GREY, BLACK)  # seams: long runs of one cell
            else:
                canvas.put(x, y, glyphs[patch], colour, (colour + 4) % 16)
    return canvas


# Palettes of the files' own, far from the VGA's: dusk tones and sea tones.
_DUSK = [(0, 0, 0), (40, 24, 72), (96, 40, 100), (160, 56, 96), (220, 90, 80), (248, 150, 70),
         (252, 210, 120), (200, 200, 220), (60, 60, 80), (90, 70, 150), (150, 90, 170),
         (210, 110, 150), (250, 140, 110), (252, 190, 100), (252, 236, 170), (252, 252, 252)]
_SEA = [(0, 0, 0), (0, 40, 60), (0, 80, 100), (20, 120, 130), (40, 150, 140), (80, 180, 160),
        (130, 210, 190), (200, 230, 220), (30, 40, 50), (20, 70, 120), (30, 110, 170),
        (60, 150, 210), (100, 190, 230), (150, 220, 240), (200, 240, 250), (250, 252, 252)]


def _record(title, author, date, data_type, file_type, comments, tinfo=(WIDTH, HEIGHT, 0, 0)):
    return Record(title=title, author=author, group=GROUP, date=date, data_type=data_type,
                  file_type=file_type, tinfo=tinfo, comments=comments)


def make_all():
    dusk = _sky((20, 10, 60), (250, 120, 60), (255, 240, 180), (255, 170, 90))
    _label(dusk, 2, "TUNDRA.TND: 24-bit colour for every cell", (255, 255, 255))
    aurora = _sky((0, 20, 40), (40, 200, 140), (230, 250, 255), (120, 255, 200))
    _label(aurora, 2, "SUNSET24.ANS: PabloDraw's ESC[1;r;g;bt and ESC[0;r;g;bt", (255, 255, 230))
    return [
        Piece("PCBOARD.PCB", encode_pcboard(_bulletin()),
              _record("Bulletin in PCBoard codes", "Board Robot", "20261214", CHARACTER, PCBOARD,
                      ["Its colour codes: @, X, then background and foreground."],
                      )),
        Piece("QUILT.IDF", encode_ice_draw(_quilt(True), _SEA, _BLOCK_FONT),
              _record("Sea quilt in iCE Draw", "Patch Robot", "20261215", 0, 0,
                      ["Runs of one cell, its own font and sea-toned palette."])),
        Piece("SUNSET24.ANS", encode_pablodraw(aurora),
              _record("Aurora in 24-bit ANSI", "Light Robot", "20261216", CHARACTER, ANSI,
                      ["Every colour its own: shown as it is, or the nearest the",
                       "terminal has."])),
        Piece("TUNDRA.TND", encode_tundra(dusk),
              _record("Dusk in TundraDraw", "Light Robot", "20261217", CHARACTER, TUNDRA_DRAW,
                      ["TundraDraw: a colour record before each change."])),
        Piece("WORX.ADF", encode_artworx(_quilt(False), _DUSK, _BLOCK_FONT),
              _record("Dusk quilt in ArtWorx", "Patch Robot", "20261218", 0, 0,
                      ["64-colour palette of its own; the 16 text colours from it."])),
        Piece("ZENITH.AVT", encode_avatar(_terraces()),
              _record("Terraces in Avatar", "Board Robot", "20261219", CHARACTER, AVATAR,
                      ["Avatar/0, the FidoNet terminal codes."])),
    ]
