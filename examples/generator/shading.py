"""Colour ramps in the classic ANSI manner: between two colours, the light, medium and dark
shade glyphs mix the second into the first, one step a cell. A step between two bright
colours cannot be mixed (one of them would have to be a bright background), so it is a plain
change."""

from canvas import DARK_SHADE, FULL_BLOCK, LIGHT_SHADE, MEDIUM_SHADE, Cell


def ramp(colours):
    """Cells going from colours[0] to colours[-1], four cells a step where a step can be mixed."""
    shades = (LIGHT_SHADE, MEDIUM_SHADE, DARK_SHADE)
    cells = [Cell(FULL_BLOCK, colours[0])]
    for before, after in zip(colours, colours[1:]):
        if before < 8:
            cells += [Cell(glyph, after, before) for glyph in shades]
        elif after < 8:
            cells += [Cell(glyph, before, after) for glyph in reversed(shades)]
        cells.append(Cell(FULL_BLOCK, after))
    return [Cell() if cell == Cell(FULL_BLOCK, 0) else cell for cell in cells]


def stretch(cells, length):
    """`cells` spread over `length` cells, each repeated evenly."""
    return [cells[index * len(cells) // length] for index in range(length)]


def put_cells(canvas, x, y, cells):
    for offset, cell in enumerate(cells):
        canvas.put(x + offset, y, cell.glyph, cell.foreground, cell.background)
