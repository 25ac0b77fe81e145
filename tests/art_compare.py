#!/usr/bin/python3
"""The interpreter against an independent renderer: each hand-made ANSI (PabloDraw's 24-bit colours
among them), PCBoard, BinaryText, XBin, ArtWorx, iCE Draw and TundraDraw file is dumped cell by cell by art_probe and rendered to PNG by ansilove; every 8x16 cell of the PNG
must be exactly the interpreter's glyph in its foreground and background colour. Glyph shapes come
from a sheet of all 256 characters rendered by ansilove itself, colours from the standard VGA
palette. Usage: art_compare.py ART_PROBE

Where the two disagree, the fixtures stay off it (ansilove 4.1):
- TAB: ansilove moves 8 columns on; DOS, and the interpreter, go to the next multiple of 8.
- SGR 22, 25, 39, 49, and erasing with K and with J other than 2J: ansilove ignores them.
- ESC[-1A: ansilove moves up a row; the interpreter ignores the malformed sequence whole.
- ESC[38;5;Nm and ESC[38;2;R;G;Bm: ansilove draws them black on black; the interpreter shows the
  256-colour and 24-bit colours (PabloDraw's ESC[1;R;G;Bt form, which ansilove reads, is compared).
- BinaryText without iCE: ansilove shows attribute bit 7 on a black background as dark grey.
- XBin without the non-blink flag: ansilove still shows bit 7 as a bright background.
- Huge cursor positions (ESC[99999;99999H): ansilove makes an image too tall for libpng and
  fails; the interpreter keeps the cursor inside its row limit.
- BinaryText width: ansilove takes it from -c only, not from the record; it fails on a file
  shorter than one row and leaves out a last row that is not whole. ArtWorx likewise.
- PCBoard: ansilove fails on an @X not followed by two hex digits (the interpreter draws it as
  text), draws no lone "@", and shows attribute bit 7 as a bright background, where PCBoard
  blinks.
- iCE Draw: ansilove takes any cell whose character is 01h for a run (the format's marker is the
  pair 01h 00h), reads only the low byte of a run's 16-bit count, and counts rows as if the
  picture were 80 columns wide, failing on a picture of fewer than 80 cells.
- TundraDraw: ansilove leaves out the last row drawn on.
"""
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
       (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
CELL_WIDTH, CELL_HEIGHT = 8, 16


def record(data_type, file_type, tinfo1=0, tinfo2=0, flags=0):
    """The 1Ah marker and a 128-byte record declaring no comment lines."""
    fields = b'SAUCE00' + b'Fixture'.ljust(35) + b'Kolvare'.ljust(20) + b'Tests'.ljust(20)
    fields += b'20240101' + struct.pack('<IBBHHHHBB', 0, data_type, file_type, tinfo1, tinfo2,
                                        0, 0, 0, flags)
    return b'\x1a' + fields + b'\0' * 22


def xbin(width, height, flags, body, font_height=16, palette=b'', font=b''):
    return b'XBIN\x1a' + struct.pack('<HHBB', width, height, font_height, flags) + palette + \
        font + body


def csi(text):
    return b'\x1b[' + text.encode()


def ansi_cursor_and_colours():
    art = csi('2J') + csi('1;1H')
    art += b'Plain text, CR LF:\r\n\tafter a tab at column 0\r\n'
    art += csi('31m') + b'red ' + csi('1m') + b'bright red ' + csi('44m') + b'on blue' + \
        csi('0m') + b' reset\r\n'
    art += csi('5;32m') + b'blink ' + csi('7m') + b'reverse blink' + csi('27m') + b' back' + \
        csi('m') + b'\r\n'
    art += csi('0;1;7;36m') + b'bright reverse' + csi('0m') + csi('33;45m') + b'!' + \
        csi('0m') + b'\r\n'
    art += b'glyphs: \x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14' \
        b'\x7f\xb0\xb1\xb2\xdb\xdc\xdf\xc9\xcd\xbb\xe1\xf7\r\n'
    art += b'X' * 80 + b'after 80 columns\r\n'
    art += csi('12;30H') + b'at 12;30' + csi('2A') + b'up' + csi('3B') + b'down' + csi('5C') + \
        b'fwd' + csi('16D') + b'back' + csi('14;2f') + b'f-moved'
    art += csi('s') + csi('1;60H') + b'saved' + csi('u') + b' restored'
    art += csi('?7h') + csi('=1h') + b' private ignored' + b'\x1bZ lone escape\r\n'
    art += b'\r\nend\x1a' + b'not shown ' * 20
    return art


def ansi_record_width_and_ice():
    art = b''
    for colour in range(8):
        art += csi('0;5;%d;%dm' % (30 + (colour + 1) % 8, 40 + colour)) + b'iCE %d ' % colour
        art += csi('1m') + b'bold ' + csi('0m') + b'plain '
    return art + record(1, 1, 40, 0, 1)


def ansi_blocks():
    art = b''
    for row in range(12):
        for column in range(20):
            colour = (row + column) % 8
            art += csi('%s3%d;4%dm' % ('1;' if column % 2 else '0;', colour, (colour + row) % 8))
            art += bytes([0xb0 + (column + row) % 3, 0xdb if row % 3 == 0 else 0xdc])
        art += csi('0m') + b'\r\n'
    return art + record(1, 1, 80, 12)


def binary_cells(attributes):
    return b''.join(bytes([index % 256, attribute]) for index, attribute in enumerate(attributes))


def bin_blink():
    cells = binary_cells([a for a in range(256) if not 0x80 <= a <= 0x8f])
    return cells + record(5, 10)


def bin_ice():
    return binary_cells([*range(256), 7, 7, 7, 7]) + record(5, 10, 0, 0, 1)


def xbin_compressed():
    runs = b'\x03' + b'A\x1fB\x2eC\x3dD\x4c'  # four plain pairs
    runs += b'\x45\xdb' + bytes([0x01, 0x12, 0x23, 0x34, 0x45, 0x56])  # the character repeated
    runs += b'\x85\x9e' + b'xyz!?#'  # the attribute repeated
    runs += b'\xc0' + b'\xb2\xc1' + b'\xff\xb1\xf4' + b'\xd0\xdc\x8a'  # both, 1, 64 and 17 times
    return xbin(16, 6, 0x04 | 0x08, runs)


def xbin_palette_and_font(masks):
    vga6 = b''.join(bytes(round(channel * 63 / 255) for channel in colour) for colour in VGA)
    font = b''
    for character in range(256):
        for line in range(CELL_HEIGHT):
            bits = masks[character][line * CELL_WIDTH:(line + 1) * CELL_WIDTH]
            font += bytes([sum(1 << (7 - x) for x, ink in enumerate(bits) if ink)])
    cells = binary_cells([a for a in range(128)] * 2)
    return xbin(32, 8, 0x01 | 0x02, cells, 16, vga6, font)


def font_bytes(masks):
    """An 8x16 font of the glyphs ansilove draws, so a file's own font looks the same."""
    font = b''
    for character in range(256):
        for line in range(CELL_HEIGHT):
            bits = masks[character][line * CELL_WIDTH:(line + 1) * CELL_WIDTH]
            font += bytes([sum(1 << (7 - x) for x, ink in enumerate(bits) if ink)])
    return font


def six_bit(colour):
    return bytes(channel * 63 // 255 for channel in colour)


# A palette of the file's own, far from the VGA's, so a picture shown in the VGA's colours fails.
OWN_PALETTE = [(0, 0, 0), (252, 0, 84), (0, 84, 168), (84, 168, 0), (168, 0, 252), (252, 84, 0),
               (0, 252, 168), (168, 168, 84), (84, 84, 84), (252, 168, 168), (168, 252, 84),
               (84, 252, 252), (252, 84, 252), (168, 84, 252), (252, 252, 168), (252, 252, 252)]
ADF_TEXT_ENTRIES = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]


def pcboard():
    art = b'@X1FPCBoard @X4Ecolours@X07 and text\r\n@X0Acodes, @X1Fblue@X07\r\n'
    art += b'@X2Fgreen' + b' ' * 10 + b'@X07\r\n' + b'@X70reverse@X07\r\n'
    return art + record(1, 4, 80)


def adf(masks):
    palette = [(0, 0, 0)] * 64
    for index, entry in enumerate(ADF_TEXT_ENTRIES):
        palette[entry] = OWN_PALETTE[index]
    header = b'\x01' + b''.join(six_bit(colour) for colour in palette) + font_bytes(masks)
    return header + binary_cells([*range(256)] * 2 + [7] * 48)


def ice_draw(masks):
    cells = b''.join(bytes([(7 * index + 2) % 256 or 2, 3 * index % 256]) for index in range(120))
    cells = cells.replace(b'\x01', b'\x02')  # a character 01h would open a run for ansilove
    cells += b'\x01\x00' + bytes([40, 0]) + b'\xdb\x4e'  # a run of 40
    header = b'\x04' + b'1.4' + bytes([0, 0, 0, 0, 79, 0, 1, 0])
    return header + cells + font_bytes(masks) + b''.join(six_bit(c) for c in OWN_PALETTE)


def tundra_colour(rgb):
    return bytes([0, *rgb])


def tundra():
    art = b'\x18TUNDRA24'
    for index, glyph in enumerate(b'TundraDraw'):
        art += b'\x06' + bytes([glyph]) + tundra_colour((25 * index, 255 - 20 * index, 77)) + \
            tundra_colour((10, 20 * index, 200))
    art += b'\x01' + (3).to_bytes(4, 'big') + (5).to_bytes(4, 'big')
    art += b'\x02' + b'\xdb' + tundra_colour((255, 128, 0)) + b'plain'
    art += b'\x04' + b'\xb1' + tundra_colour((0, 64, 32)) + b'more, on to the next row' * 4
    return art + record(1, 8, 80)


def ansi_24bit():
    art = b''
    for row in range(6):
        for column in range(16):
            art += csi('1;%d;%d;%dt' % (16 * column, 40 * row, 255 - 16 * column))
            art += csi('0;%d;%d;%dt' % (40 * row, 16 * column, 100)) + b'\xdc'
        art += csi('0m') + b'\r\n'
    return art


def render(path, options, out_png):
    subprocess.run(['ansilove', '-q', *options, '-o', out_png, path], check=True)
    return Image.open(out_png).convert('RGB')


def cell_pixels(image, column, row):
    x0, y0 = column * CELL_WIDTH, row * CELL_HEIGHT
    return [image.getpixel((x0 + x, y0 + y)) for y in range(CELL_HEIGHT) for x in range(CELL_WIDTH)]


def glyph_masks(directory):
    """Each character's ink, from ansilove's own rendering of bright white on black."""
    sheet = os.path.join(directory, 'glyphs.bin')
    with open(sheet, 'wb') as out:
        out.write(binary_cells([0x0f] * 256))
    image = render(sheet, ['-c', '16'], sheet + '.png')
    return [tuple(p == VGA[15] for p in cell_pixels(image, c % 16, c // 16)) for c in range(256)]


def probe(probe_path, path):
    lines = subprocess.run([probe_path, path], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    words = lines[0].split()
    info = dict(zip(words[::2], words[1::2]))
    rows = [[parse_cell(cell) for cell in line.split()] for line in lines[1:]]
    return int(info['width']), rows


def parse_cell(text):
    """GG:RRGGBB:RRGGBB, the glyph and the colours the interpreter shows it in."""
    glyph, front, back = text.split(':')
    return int(glyph, 16), rgb(front), rgb(back)


def rgb(hex_text):
    return tuple(int(hex_text[at:at + 2], 16) for at in (0, 2, 4))


def expected_pixels(masks, cell):
    character, foreground, background = cell
    return [foreground if ink else background for ink in masks[character]]


def describe(masks, pixels):
    """What ansilove drew in a cell: a glyph with the colours it was drawn in, as far as known."""
    colours = sorted(set(pixels))
    for front in colours:
        ink = tuple(p == front for p in pixels)
        if ink in masks:
            back = next((p for p in pixels if p != front), VGA[0])
            return 'glyph %02X fg %s bg %s' % (masks.index(ink), front, back)
    return 'colours %s' % colours


def compare(name, masks, probe_path, path, options, directory):
    width, rows = probe(probe_path, path)
    if name.endswith('.tnd'):
        rows = rows[:-1]  # ansilove leaves the last row out
    image = render(path, options, os.path.join(directory, name + '.png'))
    faults = []
    if image.width != width * CELL_WIDTH:
        faults.append('ansilove is %d columns wide, the interpreter %d' %
                      (image.width // CELL_WIDTH, width))
    blank = (0x20, VGA[7], VGA[0])
    height = max(len(rows), image.height // CELL_HEIGHT)
    for row in range(height):
        for column in range(min(width, image.width // CELL_WIDTH)):
            cell = rows[row][column] if row < len(rows) else blank
            if row * CELL_HEIGHT >= image.height:
                shown = expected_pixels(masks, blank)
            else:
                shown = cell_pixels(image, column, row)
            if shown != expected_pixels(masks, cell):
                faults.append('row %d column %d: interpreter %02X %s on %s, ansilove %s' %
                              (row, column, cell[0], cell[1], cell[2], describe(masks, shown)))
    return faults


def main():
    probe_path = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix='kolvare-art-') as directory:
        masks = glyph_masks(directory)
        fixtures = [
            ('cursor-and-colours.ans', ansi_cursor_and_colours(), []),
            ('record-width-and-ice.ans', ansi_record_width_and_ice(), ['-S']),
            ('blocks.ans', ansi_blocks(), ['-S']),
            ('blink.bin', bin_blink(), ['-c', '20']),
            ('ice.bin', bin_ice(), ['-c', '20', '-i']),
            ('compressed.xb', xbin_compressed(), []),
            ('palette-and-font.xb', xbin_palette_and_font(masks), []),
            ('codes.pcb', pcboard(), []),
            ('palette-and-font.adf', adf(masks), []),
            ('runs.idf', ice_draw(masks), []),
            ('colours.tnd', tundra(), []),
            ('pablodraw-24bit.ans', ansi_24bit(), []),
        ]
        passed = failed = 0
        for name, data, options in fixtures:
            path = os.path.join(directory, name)
            with open(path, 'wb') as out:
                out.write(data)
            faults = compare(name, masks, probe_path, path, options, directory)
            if faults:
                failed += 1
                print('FAIL %s: %d cells differ' % (name, len(faults)))
                for fault in faults[:10]:
                    print('  ' + fault)
            else:
                passed += 1
                print('ok   %s' % name)
        print('%d passed, %d failed' % (passed, failed))
        return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
