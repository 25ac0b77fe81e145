#!/usr/bin/python3
"""`kolvare --render` of art whose record names an Amiga font against ansilove's rendering of the
same files in its Amiga font of that name. Kolvare draws every Amiga name in fonts-amiga's
Workbench font (Topaz 1's shapes), ansilove in its own copy of each font, so the glyphs whose
shapes differ are found from a sheet of all 256 drawn by both, listed, and held to a tolerance
per font (TOLERANCE below); every cell of a fixture in colours must then match pixel for pixel
or, for a glyph in that list, show none but ansilove's colours for it (a glyph blank in one font
shows its cell's background alone). Usage: amiga_compare.py KOLVARE ART_PROBE"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_compare  # noqa: E402  the fixtures' pieces and the probe's reader
import render_compare  # noqa: E402  the cell-by-cell comparison

# Topaz 1, the font kolvare has: shapes that differ by a pixel or a stroke (&, @, `, q, {, the
# acute accent, the cedilla, N-tilde, a-umlaut), and 7Fh-9Fh, which ISO-8859-1 leaves to control
# codes and kolvare shows blank, where ansilove draws Topaz's hatch and boxes.
TOPAZ_1_DIFFERS = {0x26, 0x40, 0x60, 0x71, 0x7B, 0xB4, 0xB8, 0xD1, 0xE4, *range(0x7F, 0xA0)}

# Each name, ansilove's font for it, and the glyphs allowed to differ: the set itself for Topaz
# 1; for the names kolvare draws in Topaz 1's place, as many glyphs as ansilove's font of that
# name differs from Topaz 1 in (as measured with ansilove 4.1 and fonts-amiga 1.0), since each is
# another design altogether.
TOLERANCE = [
    ('Amiga Topaz 1', 'topaz500', TOPAZ_1_DIFFERS),
    ('Amiga Topaz 1+', 'topaz500+', 61),
    ('Amiga Topaz 2', 'topaz', 200),
    ('Amiga Topaz 2+', 'topaz+', 214),
    ('Amiga P0T-NOoDLE', 'pot-noodle', 238),
    ('Amiga MicroKnight', 'microknight', 208),
    ('Amiga MicroKnight+', 'microknight+', 210),
    ('Amiga mOsOul', 'mosoul', 182),
]


def named(record, font):
    """The record with TInfoS naming `font`, NUL-padded."""
    return record[:-22] + font.encode().ljust(22, b'\0')


def latin1_colours():
    """Every byte from 20h up as text, in the 16 foregrounds, bright and not, on 8 backgrounds."""
    art = b''
    for row in range(14):
        art += art_compare.csi('0;%s3%d;4%dm' % ('1;' if row % 2 else '', row % 8, (row // 2) % 8))
        art += bytes(range(0x20 + row * 16, min(0x20 + row * 16 + 16, 0x100))) * 5
        art += art_compare.csi('0m') + b'\r\n'
    return art


def compare_cells(kolvare, probe, path, option, differing):
    ours, _ = render_compare.kolvare_png(kolvare, path)
    theirs = render_compare.ansilove_png(path, ['-f', option])
    if ours.size != theirs.size:
        return ['sizes: kolvare %dx%d, ansilove %dx%d' % (*ours.size, *theirs.size)]
    _, rows = art_compare.probe(probe, path)
    faults = []
    for row, cells in enumerate(rows):
        for column, (glyph, _, _) in enumerate(cells):
            mine = render_compare.cell(ours, column, row)
            other = render_compare.cell(theirs, column, row)
            if mine == other or (glyph in differing and set(mine) <= set(other)):
                continue
            faults.append('row %d column %d (glyph %02X): colours %s, ansilove %s' %
                          (row, column, glyph, sorted(set(mine)), sorted(set(other))))
    return faults


def main():
    kolvare, probe = sys.argv[1:3]
    failed = 0
    with tempfile.TemporaryDirectory(prefix='kolvare-amiga-') as directory:
        for font, option, allowed in TOLERANCE:
            base = os.path.join(directory, option)
            sheet = base + '-sheet.bin'
            with open(sheet, 'wb') as out:
                out.write(art_compare.binary_cells([0x0f] * 256) +
                          named(art_compare.record(5, 8), font))
            ours, report = render_compare.kolvare_png(kolvare, sheet)
            theirs = render_compare.ansilove_png(sheet, ['-c', '16', '-f', option])
            stands_in = '' if font == 'Amiga Topaz 1' else ', for ' + font
            if 'font Amiga Topaz 1 (Amiga-Regular.ttf)' + stands_in not in report:
                print('FAIL %s: not drawn in Amiga Topaz 1: %s' % (font, report.strip()))
                failed += 1
                continue
            differing = {g for g in range(256) if render_compare.cell(ours, g % 16, g // 16) !=
                         render_compare.cell(theirs, g % 16, g // 16)}
            print('%s (ansilove -f %s): %d glyphs differ: %s' %
                  (font, option, len(differing), ' '.join('%02X' % g for g in sorted(differing))))
            faults = []
            if isinstance(allowed, set) and differing != allowed:
                faults.append('the glyphs that differ are not the listed ones: %s more, %s fewer' %
                              (sorted(differing - allowed), sorted(allowed - differing)))
            if isinstance(allowed, int) and len(differing) > allowed:
                faults.append('%d glyphs differ, more than the %d allowed' %
                              (len(differing), allowed))
            text = base + '-colours.ans'
            with open(text, 'wb') as out:
                out.write(latin1_colours() + named(art_compare.record(1, 1, 80), font))
            faults += compare_cells(kolvare, probe, text, option, differing)
            if faults:
                failed += 1
                print('FAIL %s: %d faults' % (font, len(faults)))
                for fault in faults[:10]:
                    print('  ' + fault)
        print('%d fonts passed, %d failed' % (len(TOLERANCE) - failed, failed))
        return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
