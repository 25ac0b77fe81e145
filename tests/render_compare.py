#!/usr/bin/python3
"""`kolvare --render` against ansilove's PNG of the same files: the hand-made fixtures of every
format (those of art_compare.py, whose list of ansilove's departures holds here too) and the demo
pack, compared cell by cell. Both draw IBM VGA 8x16, but from different copies of it: ansilove's
own, and the console fonts of Debian's packages. The glyphs whose shapes differ are found from a
sheet of all 256 drawn by both and listed; a cell holding one of them must still show the same
colours. Every other cell must match pixel for pixel. TundraDraw: ansilove draws the trailer as
rows of cells too, so only the rows both have are compared.
Usage: render_compare.py KOLVARE ART_PROBE PACK_DIRECTORY"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_compare  # noqa: E402  the fixtures and the probe's reader

CELL_WIDTH, CELL_HEIGHT = 8, 16
# Pieces of the pack that ansilove does not draw as their format says: it has no reader for
# Avatar, and it reads the runs of the iCE Draw piece otherwise (art_compare.py lists how).
NOT_COMPARED = {'ZENITH.AVT', 'QUILT.IDF'}


def kolvare_png(kolvare, path):
    out = path + '.kolvare.png'
    run = subprocess.run([kolvare, '--render', path, '-o', out], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError('%s: --render failed: %s' % (path, run.stderr))
    return Image.open(out).convert('RGB'), run.stdout


def ansilove_png(path, options):
    return art_compare.render(path, options, path + '.ansilove.png')


def cell(image, column, row):
    return art_compare.cell_pixels(image, column, row)


def differing_glyphs(kolvare, directory):
    sheet = os.path.join(directory, 'sheet.bin')
    with open(sheet, 'wb') as out:
        out.write(art_compare.binary_cells([0x0f] * 256) + art_compare.record(5, 8))
    ours, report = kolvare_png(kolvare, sheet)
    theirs = ansilove_png(sheet, ['-c', '16'])
    if 'font IBM VGA' not in report:
        raise RuntimeError('the sheet was not drawn in IBM VGA: ' + report)
    return {g for g in range(256) if cell(ours, g % 16, g // 16) != cell(theirs, g % 16, g // 16)}


def compare(kolvare, probe, path, options, differing):
    ours, _ = kolvare_png(kolvare, path)
    theirs = ansilove_png(path, options)
    _, rows = art_compare.probe(probe, path)
    faults = []
    if ours.width != theirs.width:
        faults.append('widths: kolvare %d, ansilove %d' % (ours.width, theirs.width))
    shared_rows = min(ours.height, theirs.height) // CELL_HEIGHT
    if not path.lower().endswith('.tnd') and ours.height != theirs.height:
        faults.append('heights: kolvare %d, ansilove %d' % (ours.height, theirs.height))
    for row in range(shared_rows):
        for column in range(min(ours.width, theirs.width) // CELL_WIDTH):
            mine, other = cell(ours, column, row), cell(theirs, column, row)
            if mine == other:
                continue
            glyph = rows[row][column][0] if row < len(rows) and column < len(rows[row]) else 0x20
            if glyph in differing and set(mine) == set(other):
                continue
            faults.append('row %d column %d (glyph %02X): colours %s, ansilove %s' %
                          (row, column, glyph, sorted(set(mine)), sorted(set(other))))
    return faults


def many_colours():
    """PabloDraw's 24-bit colours, more of them than a palette holds: drawn as RGB."""
    art = b''
    for row in range(12):
        for column in range(30):
            art += art_compare.csi('1;%d;%d;%dt' % (8 * column, 20 * row, 255 - 8 * column))
            art += art_compare.csi('0;%d;%d;%dt' % (20 * row, 8 * column, 7 * row)) + b'\xdc'
        art += art_compare.csi('0m') + b'\r\n'
    return art


def main():
    kolvare, probe, pack = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix='kolvare-render-') as directory:
        masks = art_compare.glyph_masks(directory)
        differing = differing_glyphs(kolvare, directory)
        print('glyphs drawn differently from ansilove: %s' %
              (' '.join('%02X' % g for g in sorted(differing)) or 'none'))
        fixtures = [
            ('cursor-and-colours.ans', art_compare.ansi_cursor_and_colours(), []),
            ('record-width-and-ice.ans', art_compare.ansi_record_width_and_ice(), ['-S']),
            ('blocks.ans', art_compare.ansi_blocks(), ['-S']),
            ('blink.bin', art_compare.bin_blink(), ['-c', '20']),
            ('ice.bin', art_compare.bin_ice(), ['-c', '20', '-i']),
            ('compressed.xb', art_compare.xbin_compressed(), []),
            ('palette-and-font.xb', art_compare.xbin_palette_and_font(masks), []),
            ('codes.pcb', art_compare.pcboard(), []),
            ('palette-and-font.adf', art_compare.adf(masks), []),
            ('runs.idf', art_compare.ice_draw(masks), []),
            ('colours.tnd', art_compare.tundra(), []),
            ('pablodraw-24bit.ans', art_compare.ansi_24bit(), []),
            ('pablodraw-many-colours.ans', many_colours(), []),
        ]
        paths = []
        for name, data, options in fixtures:
            path = os.path.join(directory, name)
            with open(path, 'wb') as out:
                out.write(data)
            paths.append((path, options))
        for name in sorted(set(os.listdir(pack)) - NOT_COMPARED):
            copy = os.path.join(directory, name)
            with open(os.path.join(pack, name), 'rb') as source, open(copy, 'wb') as out:
                out.write(source.read())
            # ansilove takes a BinaryText width from -c only; the pack's is 80.
            paths.append((copy, ['-c', '80'] if name.upper().endswith('.BIN') else ['-S']))
        failed = 0
        for path, options in paths:
            faults = compare(kolvare, probe, path, options, differing)
            name = os.path.basename(path)
            if faults:
                failed += 1
                print('FAIL %s: %d differences' % (name, len(faults)))
                for fault in faults[:10]:
                    print('  ' + fault)
            else:
                print('ok   %s' % name)
        print('%d passed, %d failed' % (len(paths) - failed, failed))
        return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
