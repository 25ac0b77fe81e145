#!/usr/bin/python3
"""What --render and --print --graphics write, read back by independent decoders: PIL for PNG,
libsixel's sixel2png for sixel. The inline images must be --render's pixels (sixel's colours as
close as its percentages allow), in the chunks each protocol allows; letter spacing and aspect
set the image's size and the ninth column; a missing font falls back and says so.
Usage: render_output_test.py KOLVARE"""
import base64
import io
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

KOLVARE = sys.argv.pop(1)


def record(flags=0, font=b'', data_type=1, file_type=1, tinfo1=80, tinfo2=0):
    fields = b'SAUCE00' + b'Fixture'.ljust(35) + b'Kolvare'.ljust(20) + b'Tests'.ljust(20)
    fields += b'20240101' + struct.pack('<IBBHHHHBB', 0, data_type, file_type, tinfo1, tinfo2,
                                        0, 0, 0, flags)
    return b'\x1a' + fields + font.ljust(22, b'\0')


# Rows of colours and glyphs: box drawing (C0h-DFh), shades and letters in many colours.
ART = b''.join(b'\x1b[0;%d;%d%sm' % (30 + n % 8, 40 + (n + 3) % 8, b';1' if n % 2 else b'') +
               b'\xc4\xc5\xb2\xdb\xdfAz\xcd' for n in range(9)) + b'\x1b[0m\r\n'
ART = ART * 3


def run(*arguments, env=None):
    return subprocess.run([KOLVARE, *arguments], capture_output=True, env=env)


def rows_line(lines, name):
    """The line of --fonts for `name`."""
    return next(line for line in lines if re.split(r' {2,}', line)[0] == name)


def pixels(png_bytes):
    image = Image.open(io.BytesIO(png_bytes)).convert('RGB')
    return image.size, list(image.getdata())


class RenderOutput(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory(prefix='kolvare-render-')
        self.path = Path(self.directory.name)

    def tearDown(self):
        self.directory.cleanup()

    def art(self, data, name='ART.ANS'):
        path = self.path / name
        path.write_bytes(data)
        return str(path)

    def render(self, art, *options):
        out = self.path / 'out.png'
        result = run('--render', art, '-o', str(out), *options)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out.read_bytes(), result.stdout.decode()

    def test_kitty_and_iterm_carry_the_rendered_png(self):
        art = self.art(ART * 20)
        rendered = pixels(self.render(art)[0])
        kitty = run('--print', art, '--graphics', 'kitty')
        self.assertEqual(kitty.returncode, 0, kitty.stderr)
        chunks = re.findall(rb'\x1b_G([^;]*);([^\x1b]*)\x1b\\', kitty.stdout)
        self.assertGreater(len(chunks), 1)
        self.assertIn(b'f=100', chunks[0][0])
        self.assertEqual([keys.split(b',')[-1] for keys, _ in chunks],
                         [b'm=1'] * (len(chunks) - 1) + [b'm=0'])
        self.assertTrue(all(len(data) <= 4096 for _, data in chunks))
        self.assertEqual(pixels(base64.b64decode(b''.join(d for _, d in chunks))), rendered)

        iterm = run('--print', art, '--graphics', 'iterm')
        match = re.fullmatch(rb'\x1b\]1337;File=([^:]*):([A-Za-z0-9+/=]*)\x07\n', iterm.stdout)
        self.assertIsNotNone(match, iterm.stdout[:80])
        png = base64.b64decode(match.group(2))
        self.assertIn(b'size=%d;' % len(png), match.group(1))
        self.assertEqual(pixels(png), rendered)

    # One image however tall: a picture of several bands of rows (its 4,000 pixel rows are
    # encoded 768 at a time) comes back whole, every band where it belongs.
    def test_sixel_decodes_back_to_the_rendered_pixels(self):
        tall = b''.join(b'\x1b[0;%dm%05d' % (31 + n % 7, n) + ART[n % 27 * 20:][:40] + b'\r\n'
                        for n in range(250))
        for name, data in (('short', ART), ('tall', tall)):
            with self.subTest(name):
                art = self.art(data)
                size, rendered = pixels(self.render(art)[0])
                sixel = run('--print', art, '--graphics', 'sixel')
                self.assertEqual(sixel.returncode, 0, sixel.stderr)
                self.assertTrue(sixel.stdout.startswith(b'\x1bP'))
                self.assertEqual(sixel.stdout.count(b'\x1bP'), 1)
                (self.path / 'image.six').write_bytes(sixel.stdout)
                subprocess.run(['sixel2png', '-i', str(self.path / 'image.six'), '-o',
                                str(self.path / 'back.png')], check=True)
                back_size, back = pixels((self.path / 'back.png').read_bytes())
                self.assertEqual(back_size, size)
                # Sixel gives colours in whole percents: each channel comes back within 2.
                worst = max(abs(a - b) for p, q in zip(rendered, back) for a, b in zip(p, q))
                self.assertLessEqual(worst, 2)
                self.assertEqual(len(set(back)), len(set(rendered)))

    def test_thumbnails_and_set_widths_are_the_render_scaled(self):
        tall = ART * 10  # 30 rows: the thumbnail is the first 25
        rendered = Image.open(io.BytesIO(self.render(self.art(tall))[0])).convert('RGB')
        first_screen = rendered.crop((0, 0, 640, 25 * 16))
        short = Image.open(io.BytesIO(self.render(self.art(ART))[0])).convert('RGB')
        cases = [(tall, '160', first_screen.reduce(4)),
                 (tall, '1280', first_screen.resize((1280, 800), Image.NEAREST)),
                 (ART, '320', short.reduce(2))]  # 3 rows: all of them
        for data, width, expected in cases:
            with self.subTest(width=width):
                png, report = self.render(self.art(data), '--thumbnail', width)
                self.assertIn('%dx%d pixels' % expected.size, report)
                self.assertEqual(pixels(png), (expected.size, list(expected.getdata())))
        # A factor that is no whole number keeps the shape too.
        png = self.render(self.art(tall), '--thumbnail', '480')[0]
        self.assertEqual(pixels(png)[0], (480, 300))
        kitty = run('--print', self.art(tall), '--graphics', 'kitty', '--image-width', '320')
        self.assertEqual(kitty.returncode, 0, kitty.stderr)
        data = b''.join(re.findall(rb'\x1b_G[^;]*;([^\x1b]*)\x1b\\', kitty.stdout))
        half = rendered.reduce(2)
        self.assertEqual(pixels(base64.b64decode(data)), (half.size, list(half.getdata())))

    def test_letter_spacing_and_aspect_from_the_record_and_the_options(self):
        rows = ART.count(b'\r\n')
        # Flags: bits 1-2 letter spacing (2: 9 pixels), bits 3-4 aspect (1: legacy).
        art = self.art(ART + record(flags=2 << 1 | 1 << 3, tinfo2=rows))
        wide = self.render(art)[0]
        self.assertEqual(pixels(wide)[0], (80 * 9, round(rows * 16 * 1.35)))
        plain = self.render(art, '--letter-spacing', '8', '--aspect', 'square')[0]
        self.assertEqual(pixels(plain)[0], (80 * 8, rows * 16))
        nine = Image.open(io.BytesIO(self.render(art, '--aspect', 'none')[0])).convert('RGB')
        eight = Image.open(io.BytesIO(plain)).convert('RGB')
        for column, glyph in enumerate(b'\xc4\xc5\xb2\xdb\xdfAz\xcd'):
            for y in range(16):
                ninth = nine.getpixel((column * 9 + 8, y))
                if 0xC0 <= glyph <= 0xDF:
                    self.assertEqual(ninth, eight.getpixel((column * 8 + 7, y)))
                elif glyph != 0xB2:  # a letter: its top row is all background
                    self.assertEqual(ninth, eight.getpixel((column * 8, 0)))
                self.assertEqual([nine.getpixel((column * 9 + x, y)) for x in range(8)],
                                 [eight.getpixel((column * 8 + x, y)) for x in range(8)])
        # The dark shade's eighth column is all ink, yet its ninth is all background.
        shade = 2
        ink = {eight.getpixel((shade * 8 + 7, y)) for y in range(16)}
        ninth = {nine.getpixel((shade * 9 + 8, y)) for y in range(16)}
        self.assertEqual((len(ink), len(ninth)), (1, 1))
        self.assertNotEqual(ink, ninth)

    def test_fonts_by_name_with_their_fallbacks(self):
        cases = [
            ('IBM VGA', 16, 'font IBM VGA (cp865-8x16.psf.gz'),
            ('IBM EGA', 14, 'font IBM EGA (cp865-8x14.psf.gz'),
            ('IBM VGA50', 8, 'font IBM VGA50 (cp865-8x8.psf.gz'),
            ('IBM VGA 850', 16, 'font IBM VGA 850 (cp850-8x16.psf.gz'),
            ('IBM VGA25G 850', 16, 'font IBM VGA 850 (cp850-8x16.psf.gz), '
                               'for IBM VGA25G 850, which is not here'),
            ('Amiga Topaz 1', 16, 'font Amiga Topaz 1 (Amiga-Regular.ttf)\n'),
            ('Amiga Topaz 2+', 16,
             'font Amiga Topaz 1 (Amiga-Regular.ttf), for Amiga Topaz 2+, which is not here'),
        ]
        for name, height, said in cases:
            with self.subTest(name=name):
                art = self.art(b'Hello\r\n' + record(font=name.encode(), tinfo2=1))
                png, report = self.render(art)
                self.assertEqual(pixels(png)[0], (640, height))
                self.assertIn(said, report)
                self.assertEqual(pixels(self.render(self.art(b'Hello\r\n'), '--font', name)[0]),
                                 pixels(png))

    def test_the_amiga_fonts_ninth_column_stays_blank(self):
        art = self.art(b'\xc4\xc5\xdb\xdf' * 20)  # A-umlaut, A-ring, U-circumflex, sharp s
        image = Image.open(io.BytesIO(self.render(
            art, '--font', 'Amiga Topaz 1', '--letter-spacing', '9')[0])).convert('RGB')
        self.assertEqual(image.size, (80 * 9, 16))
        paper = image.getpixel((8, 0))
        for column in range(4):
            self.assertGreater(len({image.getpixel((column * 9 + x, y))
                                    for x in range(8) for y in range(16)}), 1)
            self.assertEqual({image.getpixel((column * 9 + 8, y)) for y in range(16)}, {paper})

    def test_fonts_lists_every_name_and_what_draws_it_here(self):
        listed = run('--fonts')
        self.assertEqual((listed.returncode, listed.stderr), (0, b''))
        lines = listed.stdout.decode().splitlines()
        self.assertEqual(len(lines), 5 * 23 + 11)  # five IBM fonts, alone and in 22 code pages
        names = [re.split(r' {2,}', line)[0] for line in lines]
        self.assertEqual(len(set(names)), len(names))
        self.assertIn('Amiga mOsOul', names)
        self.assertIn('IBM EGA43 MIK', names)
        self.assertEqual(re.split(r' {2,}', rows_line(lines, 'IBM VGA50 850')),
                         ['IBM VGA50 850', 'IBM VGA50 850', '8x8', 'CP850',
                          'console-data (cp850-8x8.psf.gz)'])
        self.assertEqual(re.split(r' {2,}', rows_line(lines, 'Amiga MicroKnight+')),
                         ['Amiga MicroKnight+', 'Amiga Topaz 1', '8x16', 'ISO-8859-1',
                          'fonts-amiga (Amiga-Regular.ttf)'])
        self.assertIn('IBM VGA ', rows_line(lines, 'C64 PETSCII shifted'))
        # Without fonts-amiga the Amiga names are drawn in IBM VGA, which the list says.
        only = self.path / 'only-vga'
        only.mkdir()
        (only / 'cp865-8x16.psf.gz').write_bytes(
            Path('/usr/share/consolefonts/cp865-8x16.psf.gz').read_bytes())
        without = run('--fonts', env={**os.environ, 'KOLVARE_FONT_DIR': str(only)})
        self.assertEqual(without.returncode, 0, without.stderr)
        self.assertIn(b'Amiga Topaz 1          IBM VGA        8x16  ISO-8859-1  console-data '
                      b'(cp865-8x16.psf.gz)\n', without.stdout)
        empty = self.path / 'no-fonts'
        empty.mkdir()
        none = run('--fonts', env={**os.environ, 'KOLVARE_FONT_DIR': str(empty)})
        self.assertEqual((none.returncode, none.stdout), (1, b''))
        self.assertIn(b'no console font in', none.stderr)
        self.assertEqual(run('--fonts', 'ART.ANS').returncode, 2)

    def test_an_empty_picture_is_one_blank_row_of_its_own_colours(self):
        # Each with a palette whose every colour is navy (0, 0, 21 of 63), and no cells.
        navy = bytes([0, 0, 21]) * 16
        font = bytes(4096)
        empty = {
            'EMPTY.ADF': b'\x01' + bytes([0, 0, 21]) * 64 + font,
            'EMPTY.XB': b'XBIN\x1a' + struct.pack('<HHBB', 80, 0, 16, 1) + navy,
            'EMPTY.IDF': b'\x041.4' + struct.pack('<4H', 0, 0, 79, 24) + font + navy,
            'MARKER.ADF': b'\x1a',
        }
        for name, data in empty.items():
            art = self.art(data, name)
            paper = (0, 0, 0) if name == 'MARKER.ADF' else (0, 0, 85)
            blank = ((640, 16), [paper] * 640 * 16)
            self.assertEqual(pixels(self.render(art)[0]), blank, name)
            printed = run('--print', art)
            self.assertEqual((printed.returncode, printed.stdout, printed.stderr), (0, b'', b''))
            kitty = run('--print', art, '--graphics', 'kitty')
            self.assertEqual(kitty.returncode, 0, kitty.stderr)
            chunks = re.findall(rb'\x1b_G[^;]*;([^\x1b]*)\x1b\\', kitty.stdout)
            self.assertEqual(pixels(base64.b64decode(b''.join(chunks))), blank, name)
            sixel = run('--print', art, '--graphics', 'sixel')
            self.assertEqual(sixel.returncode, 0, sixel.stderr)
            (self.path / 'image.six').write_bytes(sixel.stdout)
            subprocess.run(['sixel2png', '-i', str(self.path / 'image.six'), '-o',
                            str(self.path / 'back.png')], check=True)
            size, back = pixels((self.path / 'back.png').read_bytes())
            self.assertEqual(size, (640, 16), name)
            self.assertLessEqual(max(abs(a - b) for p in back for a, b in zip(p, paper)), 2)
            iterm = run('--print', art, '--graphics', 'iterm')
            match = re.fullmatch(rb'\x1b\]1337;File=[^:]*:([A-Za-z0-9+/=]*)\x07\n', iterm.stdout)
            self.assertIsNotNone(match, iterm.stderr)
            self.assertEqual(pixels(base64.b64decode(match.group(1))), blank, name)

    def test_failures_keep_files_and_set_the_status(self):
        art = self.art(ART)
        same = run('--render', art, '-o', art)
        self.assertEqual(same.returncode, 1)
        self.assertIn(b'would replace the art file itself', same.stderr)
        self.assertEqual(Path(art).read_bytes(), ART)
        empty = self.path / 'no-fonts'
        empty.mkdir()
        missing = run('--render', art, '-o', str(self.path / 'x.png'),
                      env={**os.environ, 'KOLVARE_FONT_DIR': str(empty)})
        self.assertEqual(missing.returncode, 1)
        self.assertIn(b'no console font in', missing.stderr)
        self.assertFalse((self.path / 'x.png').exists())
        self.assertEqual(run('--render', str(self.path / 'absent.ans')).returncode, 1)
        self.assertEqual(run('--render', '--aspect', 'wide', art).returncode, 2)
        default = run('--render', art)
        self.assertEqual(default.returncode, 0, default.stderr)
        self.assertTrue(Path(art + '.png').exists())


if __name__ == '__main__':
    unittest.main()
