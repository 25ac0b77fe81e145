"""VINTER.ANS: a café in the snow at night. Its Title, Author and Group hold code page 437
letters and blocks (é 82h, ä 84h, ö 94h, █ DBh, ░▒▓ B0h-B2h), to show that the browser prints
them as the DOS screen did and that an edit writes them back as the same bytes."""

from ansi import encode_ansi
from canvas import (BLACK, BLUE, BROWN, DARK_GREY, FULL_BLOCK, GREEN, GREY, LIGHT_GREEN,
                    LIGHT_SHADE, MEDIUM_SHADE, RED, WHITE, YELLOW, Canvas)
from noise import noise
from piece import GROUP, Piece
from sauce import ANSI, CHARACTER, Record
from shading import put_cells, ramp

WIDTH, HEIGHT = 80, 25
GROUND = 40  # pixel row where the snow starts, at the café's door
HOUSE_LEFT, HOUSE_RIGHT, WALL_TOP = 18, 50, 24


def _sky(canvas):
    """Paints the sky and returns the cell of each row of it."""
    rows = [canvas.cell(0, 0)] * 3 + ramp([BLACK, BLUE])
    rows += [rows[-1]] * (GROUND // 2 - len(rows))
    for y, cell in enumerate(rows):
        put_cells(canvas, 0, y, [cell] * WIDTH)
    return rows


def _snow_ground(canvas):
    for x in range(WIDTH):
        top = GROUND - round(2 + 2 * noise(x // 9, 0, 30) + (3 if x > 58 else 0))
        for y in range(top, 2 * HEIGHT):
            drift = y >= top + 2 and noise(x // 4, y // 2, 31) < 0.2
            path = y > GROUND and abs(x - 34) < 3 + (y - GROUND) * 0.6
            canvas.plot(x, y, GREY if drift or path else WHITE)


def _house(canvas):
    for x in range(HOUSE_LEFT, HOUSE_RIGHT):
        for y in range(WALL_TOP, GROUND):
            canvas.plot(x, y, BROWN if (y - WALL_TOP) % 3 else RED)  # log walls
    # The roof, snow along its top edge.
    middle = (HOUSE_LEFT + HOUSE_RIGHT) // 2
    for step in range(12):
        y = WALL_TOP - 1 - step
        for x in range(HOUSE_LEFT - 3 + step, HOUSE_RIGHT + 3 - step):
            canvas.plot(x, y, WHITE if step == 11 or x - (HOUSE_LEFT - 3 + step) < 2 else RED)
        canvas.plot(HOUSE_RIGHT + 2 - step, y, WHITE)
    for y in range(WALL_TOP - 14, WALL_TOP - 6):  # the chimney
        canvas.plot(middle + 8, y, DARK_GREY if y > WALL_TOP - 13 else WHITE)
        canvas.plot(middle + 9, y, DARK_GREY if y > WALL_TOP - 13 else WHITE)
    for left in (HOUSE_LEFT + 3, HOUSE_RIGHT - 9):  # windows with warm light and crosses
        for x in range(left, left + 6):
            for y in range(WALL_TOP + 5, WALL_TOP + 11):
                cross = x == left + 3 or y == WALL_TOP + 8
                canvas.plot(x, y, BROWN if cross else YELLOW)
    for x in range(middle - 3, middle + 3):  # the door
        for y in range(WALL_TOP + 5, GROUND):
            canvas.plot(x, y, BLACK if x != middle + 1 or y != WALL_TOP + 10 else YELLOW)
    canvas.text(middle - 3, WALL_TOP // 2 + 1, " KAFÉ ", YELLOW, RED)


def _smoke(canvas):
    x = (HOUSE_LEFT + HOUSE_RIGHT) // 2 + 9
    for y, drift in zip(range((WALL_TOP - 15) // 2, -1, -1), (0, 1, 1, 2, 3, 4, 5, 6)):
        canvas.put(x + drift, y, MEDIUM_SHADE if drift < 3 else LIGHT_SHADE, GREY)


def _pine(canvas, x, base, height):
    for step in range(height):
        half_width = (height - step) // 3 + (step % 3 == 0)
        for dx in range(-half_width, half_width + 1):
            snowy = step % 3 == 0 and abs(dx) == half_width
            canvas.plot(x + dx, base - step, WHITE if snowy else GREEN if dx < 0 else LIGHT_GREEN)


def _snowfall(canvas, sky):
    """Flakes only where the sky is one plain colour: on a shade glyph they would blot it."""
    for x in range(WIDTH):
        for y, sky_cell in enumerate(sky):
            chance = noise(x, y, 32)
            plain = sky_cell.glyph in (" ", FULL_BLOCK)
            if not plain or canvas.cell(x, y) != sky_cell or chance >= 0.06:
                continue
            behind = sky_cell.foreground if sky_cell.glyph == FULL_BLOCK else BLACK
            canvas.put(x, y, "*" if chance < 0.012 else "°" if chance < 0.024 else "·",
                       WHITE if chance < 0.036 else GREY, behind)


def _picture():
    canvas = Canvas(WIDTH, HEIGHT)
    sky = _sky(canvas)
    _snow_ground(canvas)
    _house(canvas)
    for x, height in [(6, 18), (11, 12), (60, 14), (67, 20), (74, 15)]:
        _pine(canvas, x, GROUND - 2 - (3 if x > 58 else 0), height)
    _snowfall(canvas, sky)
    _smoke(canvas)
    return canvas


def make():
    return Piece(
        "VINTER.ANS",
        encode_ansi(_picture()),
        Record(
            title="Vinterkafé i Växjö ░▒▓█",
            author="Snöflinga ░▒▓█",
            group="▓" + GROUP + "▓",
            date="20261213",
            data_type=CHARACTER,
            file_type=ANSI,
            tinfo=(WIDTH, HEIGHT, 0, 0),
            comments=[
                "Code page 437 in every field: é 82h, ä 84h, ö 94h, █ DBh,",
                "░ B0h, ▒ B1h, ▓ B2h. Kaffe och kanelbullar i snön.",
            ],
        ),
    )
