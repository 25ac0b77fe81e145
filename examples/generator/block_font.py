"""A bold pixel font for logos, drawn in half-block pixels: every letter is 9 pixels wide and
12 tall (six text rows), with stems two pixels wide so strokes look equally thick across and
down on a DOS screen. Only the letters the pack needs are here."""

LETTER_WIDTH, LETTER_HEIGHT = 9, 12

_LETTERS = {
    "A": """
        ...###...
        ..#####..
        .###.###.
        .##...##.
        ###...###
        ##.....##
        ##.....##
        #########
        #########
        ##.....##
        ##.....##
        ##.....##""",
    "E": """
        #########
        #########
        ##.......
        ##.......
        ##.......
        ########.
        ########.
        ##.......
        ##.......
        ##.......
        #########
        #########""",
    "K": """
        ##.....##
        ##....###
        ##...###.
        ##..###..
        ##.###...
        #####....
        #####....
        ##.###...
        ##..###..
        ##...###.
        ##....###
        ##.....##""",
    "L": """
        ##.......
        ##.......
        ##.......
        ##.......
        ##.......
        ##.......
        ##.......
        ##.......
        ##.......
        ##.......
        #########
        #########""",
    "N": """
        ###....##
        ####...##
        #####..##
        ##.##..##
        ##.###.##
        ##..##.##
        ##..#####
        ##...####
        ##...####
        ##....###
        ##.....##
        ##.....##""",
    "O": """
        ..#####..
        .#######.
        ###...###
        ##.....##
        ##.....##
        ##.....##
        ##.....##
        ##.....##
        ##.....##
        ###...###
        .#######.
        ..#####..""",
    "R": """
        #######..
        ########.
        ##....###
        ##.....##
        ##....###
        ########.
        #######..
        ##..###..
        ##...###.
        ##....###
        ##.....##
        ##.....##""",
    "V": """
        ##.....##
        ##.....##
        ##.....##
        ###...###
        .##...##.
        .##...##.
        .###.###.
        ..##.##..
        ..#####..
        ...###...
        ...###...
        ....#....""",
}


def _rows(letter):
    rows = [row.strip() for row in _LETTERS[letter].strip().splitlines()]
    assert len(rows) == LETTER_HEIGHT and all(len(row) == LETTER_WIDTH for row in rows), letter
    return rows


def word_width(word, gap):
    return len(word) * LETTER_WIDTH + (len(word) - 1) * gap


def word_pixels(word, gap):
    """The (x, y) of every set pixel of `word`, from its top left corner."""
    for index, letter in enumerate(word):
        left = index * (LETTER_WIDTH + gap)
        for y, row in enumerate(_rows(letter)):
            for x, mark in enumerate(row):
                if mark == "#":
                    yield left + x, y


def draw_word(canvas, left, top_pixel, word, colour_of_row, gap=2, shadow=None):
    """Plots `word` with colour_of_row(pixel row) and, when given, a shadow one pixel down-right."""
    pixels = set(word_pixels(word, gap))
    if shadow is not None:
        for x, y in pixels:
            if (x + 1, y + 1) not in pixels:
                canvas.plot(left + x + 1, top_pixel + y + 1, shadow)
    for x, y in pixels:
        canvas.plot(left + x, top_pixel + y, colour_of_row(y))
