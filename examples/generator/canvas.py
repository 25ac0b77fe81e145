"""The text-mode screen every piece is drawn on: a grid of cells, each a code page 437 glyph
with a foreground (0-15) and a background (0-15) in the PC's colour order. Glyphs stay Unicode
here so a drawing reads as what it shows; they must all exist in code page 437. Backgrounds 8-15
only show as such in iCE-colour pieces."""

from dataclasses import dataclass

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN = range(8, 12)
LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(12, 16)

UPPER_HALF, LOWER_HALF, FULL_BLOCK = "▀", "▄", "█"
LIGHT_SHADE, MEDIUM_SHADE, DARK_SHADE = "░", "▒", "▓"


@dataclass(frozen=True)
class Cell:
    glyph: str = " "
    foreground: int = GREY
    background: int = BLACK

    def is_blank(self):
        return self.glyph == " " and self.background == BLACK


class Canvas:
    def __init__(self, width, height, ice_colours=False):
        self.width = width
        self.height = height
        self.ice_colours = ice_colours
        self._cells = [[Cell() for _ in range(width)] for _ in range(height)]

    def cell(self, x, y):
        return self._cells[y][x]

    def rows(self):
        return [list(row) for row in self._cells]

    def put(self, x, y, glyph, foreground=GREY, background=None):
        """Cells outside the canvas are dropped, so shapes may run over its edges."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        if background is None:
            background = self._cells[y][x].background
        self._cells[y][x] = Cell(glyph, foreground, background)

    def text(self, x, y, string, foreground=GREY, background=None):
        for offset, glyph in enumerate(string):
            self.put(x + offset, y, glyph, foreground, background)

    def fill(self, left, top, width, height, glyph=" ", foreground=GREY, background=BLACK):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.put(x, y, glyph, foreground, background)

    def centre_text(self, y, string, foreground=GREY, background=None):
        self.text((self.width - len(string)) // 2, y, string, foreground, background)

    # Half-block pixels: the canvas seen as width x 2*height pixels, two to a cell.

    def pixel(self, x, pixel_y):
        """The colour shown at a pixel; a glyph other than a block counts as its background."""
        top, bottom = self._halves(self._cells[pixel_y // 2][x])
        return bottom if pixel_y % 2 else top

    def plot(self, x, pixel_y, colour):
        if not (0 <= x < self.width and 0 <= pixel_y < 2 * self.height):
            return
        y = pixel_y // 2
        top, bottom = self._halves(self._cells[y][x])
        if pixel_y % 2:
            bottom = colour
        else:
            top = colour
        self._cells[y][x] = self._pair(top, bottom)

    def line(self, x0, y0, x1, y1, colour):
        """A one-pixel line: one pixel a step along whichever axis it runs further."""
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for step in range(steps + 1):
            self.plot(round(x0 + (x1 - x0) * step / steps),
                      round(y0 + (y1 - y0) * step / steps), colour)

    @staticmethod
    def _halves(cell):
        if cell.glyph == FULL_BLOCK:
            return cell.foreground, cell.foreground
        if cell.glyph == UPPER_HALF:
            return cell.foreground, cell.background
        if cell.glyph == LOWER_HALF:
            return cell.background, cell.foreground
        return cell.background, cell.background

    def _pair(self, top, bottom):
        if top == bottom:
            return Cell(FULL_BLOCK, top, BLACK) if top else Cell()
        if self.ice_colours or bottom < 8:
            return Cell(UPPER_HALF, top, bottom)
        if top < 8:
            return Cell(LOWER_HALF, bottom, top)
        # Two bright halves need a bright background: the lower one dims to its dark twin.
        return Cell(UPPER_HALF, top, bottom - 8)
