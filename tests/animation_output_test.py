#!/usr/bin/python3
"""What --render --animate writes, read back by an independent decoder (PIL): every frame of the
GIF, the WebP and the APNG is --render's image of the bytes a 9600 bps line had brought by the
time the frame begins, on a 25-row screen; a still picture with blinking cells is its two blink
phases looping; a GIF of more than 256 colours says it was reduced.
Usage: animation_output_test.py KOLVARE"""
import io
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image, ImageSequence

KOLVARE = sys.argv.pop(1)
BLACK = (0, 0, 0)


def record(flags=0, file_type=2):
    fields = b'SAUCE00' + b'Fixture'.ljust(35) + b'Kolvare'.ljust(20) + b'Tests'.ljust(20)
    fields += b'20240101' + struct.pack('<IBBHHHHBB', 0, 1, file_type, 80, 0, 0, 0, 0, flags)
    return b'\x1a' + fields + b''.ljust(22, b'\0')


# Drawn down, then redrawn from home in other colours and a cell placed mid-screen: no row scrolls.
MOVIE = b'\x1b[0m' + b''.join(b'\x1b[%dmrow %02d \xdb\xb2\xb1\r\n' % (31 + n % 7, n)
                              for n in range(12))
MOVIE += b'\x1b[H' + b''.join(b'\x1b[%d;1mROW%d\x1b[B\r' % (41 + n % 6, n) for n in range(6))
MOVIE += b'\x1b[20;30H\x1b[1;36m*\x1b[0m'


def run(*arguments):
    return subprocess.run([KOLVARE, *arguments], capture_output=True)


def frames(path):
    """Each frame as RGB pixels, with its time on screen in milliseconds (None if not given)."""
    with Image.open(path) as image:
        shown = [(frame.convert('RGB'), frame.info.get('duration'))
                 for frame in ImageSequence.Iterator(image)]
        return dict(image.info), shown


class AnimationOutput(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory(prefix='kolvare-animate-')
        self.path = Path(self.directory.name)
        self.rendered = {}

    def tearDown(self):
        self.directory.cleanup()

    def art(self, data, name):
        path = self.path / name
        path.write_bytes(data)
        return str(path)

    def render(self, data):
        """--render's image of `data` as an ANSiMation."""
        if data not in self.rendered:
            out = self.path / 'prefix.png'
            result = run('--render', self.art(data + record(), 'PREFIX.ANS'), '-o', str(out))
            self.assertEqual(result.returncode, 0, result.stderr)
            with Image.open(out) as image:
                self.rendered[data] = image.convert('RGB')
        return self.rendered[data]

    def animate(self, art, name, *options):
        out = self.path / name
        result = run('--render', art, '--animate', '-o', str(out), *options)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out, result

    def test_every_frame_is_the_render_of_the_bytes_brought_so_far(self):
        art = self.art(MOVIE + record(), 'MOVIE.ANS')
        out, result = self.animate(art, 'movie.gif')
        self.assertIn(b'640x400 pixels', result.stdout)
        image, gif = frames(out)
        self.assertNotIn('loop', image)  # played once
        self.assertGreater(len(gif), 10)
        starts, start = [], 0
        for _, duration in gif:
            starts.append(start)
            self.assertGreaterEqual(duration, 20)
            self.assertEqual(duration % 20, 0)
            start += duration
        self.assertEqual(gif[-1][1], 5000)  # the last screen held
        for name in ('movie.gif', 'movie.webp', 'movie.png'):
            with self.subTest(name):
                decoded = frames(self.animate(art, name)[0])[1] if name != 'movie.gif' else gif
                self.assertEqual(len(decoded), len(gif))
                for index, ((frame, duration), begins) in enumerate(zip(decoded, starts)):
                    if duration is not None:
                        self.assertAlmostEqual(duration, gif[index][1], delta=1)
                    self.assertEqual(frame.size, (640, 400))
                    brought = begins // 20 * 192 // 10  # 19.2 bytes a tick of 2/100 s
                    if brought == 0:
                        self.assertEqual(set(frame.getdata()), {BLACK}, index)
                        continue
                    still = self.render(MOVIE[:brought])
                    top = frame.crop((0, 0) + still.size)
                    self.assertEqual(list(top.getdata()), list(still.getdata()),
                                     '%s frame %d, %d bytes' % (name, index, brought))
                    below = frame.crop((0, still.size[1], 640, 400))
                    self.assertLessEqual(set(below.getdata()), {BLACK}, index)

    def test_a_still_picture_that_blinks_loops_its_two_phases(self):
        art = self.art(b'\x1b[0;5;31;44mblink\x1b[0m still' + record(), 'BLINK.ANS')
        for name in ('blink.gif', 'blink.webp', 'blink.png'):
            with self.subTest(name):
                image, shown = frames(self.animate(art, name, '--baud', 'unlimited')[0])
                self.assertEqual(image.get('loop'), 0)  # for ever
                self.assertEqual(len(shown), 2)
                (on, on_time), (off, off_time) = shown
                for duration in (on_time, off_time):
                    if duration is not None:
                        self.assertAlmostEqual(duration, 16000 / 70, delta=2)
                still = self.render(b'\x1b[0;5;31;44mblink\x1b[0m still')
                self.assertEqual(list(on.crop((0, 0) + still.size).getdata()),
                                 list(still.getdata()))
                blinking = off.crop((0, 0, 5 * 8, 16))
                self.assertEqual(set(blinking.getdata()), {(0, 0, 170)})  # the background alone
                self.assertEqual(list(off.crop((40, 0, 640, 16)).getdata()),
                                 list(on.crop((40, 0, 640, 16)).getdata()))

    def test_gif_says_when_it_reduces_24_bit_colours(self):
        cells = b''.join(b'\x1b[48;2;%d;%d;0m ' % (n % 20 * 13, n // 20 * 13) for n in range(300))
        art = self.art(cells + b'\x1b[0m' + record(file_type=1), 'RGB.ANS')
        gif, result = self.animate(art, 'rgb.gif', '--baud', 'unlimited')
        self.assertIn(b'reduced', result.stderr)
        self.assertEqual(len(frames(gif)[1]), 1)
        webp, result = self.animate(art, 'rgb.webp', '--baud', 'unlimited')
        self.assertNotIn(b'reduced', result.stderr)
        self.assertEqual(frames(webp)[1][0][0].getpixel((299 % 80 * 8 + 2, 299 // 80 * 16 + 2)),
                         (299 % 20 * 13, 299 // 20 * 13, 0))

    def test_an_unknown_extension_is_refused(self):
        art = self.art(MOVIE + record(), 'MOVIE.ANS')
        result = run('--render', art, '--animate', '-o', str(self.path / 'movie.avi'))
        self.assertEqual(result.returncode, 1)
        self.assertIn(b'.gif, .webp or .png', result.stderr)
        self.assertFalse((self.path / 'movie.avi').exists())


if __name__ == '__main__':
    unittest.main()
