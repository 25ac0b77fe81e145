#!/usr/bin/python3
"""The pixels in a real terminal that draws sixel: xterm as a VT340 on one virtual X display
(Xvfb), keys sent with xdotool, the window read back with ImageMagick's `import`. F3's picture
region must be --render's pixels as the terminal's width fits them (sixel's percentages allow
each channel 2 off): halved, doubled, and at 1:1 after Z, moved sideways by Right; paging must
show the next rows; Esc must give back the browser's screen exactly as it was; F4's thumbnail
view must show each tile as the first screen reduced.
Usage: xterm_pixels_test.py KOLVARE PIECE"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from PIL import Image

KOLVARE, PIECE = os.path.abspath(sys.argv.pop(1)), sys.argv.pop(1)
BORDER = 2  # xterm's internal border, in pixels
SKIPPED = 77


def wait_for(condition, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError('timed out waiting for ' + what)


def close_enough(shot, reference, at, size):
    """The window from `at` (a point of its text area) against the whole of `reference`, cut to
    `size`."""
    width, height = size
    x0, y0 = BORDER + at[0], BORDER + at[1]
    if shot.width < x0 + width or shot.height < y0 + height:
        return False
    got = shot.crop((x0, y0, x0 + width, y0 + height)).getdata()
    wanted = reference.crop((0, 0, width, height)).getdata()
    return all(max(abs(a - b) for a, b in zip(p, q)) <= 2 for p, q in zip(got, wanted))


def blocks(columns, rows, seed):
    """ANSI art of whole and half blocks in many colours, with a record of its width: every edge
    of every glyph falls on a multiple of 4 pixels across and 8 down, so an image halved or
    quartered keeps its colours exactly."""
    glyphs = b'\xdb\xdf\xdc\xdd\xde'
    art = b''  # each row fills the width, so the next begins on its own
    for row in range(rows):
        for column in range(columns):
            n = row * 7 + column * 3 + seed
            art += b'\x1b[0;%d;%dm' % (30 + n % 8, 40 + (n // 8) % 8) + glyphs[n % 5:n % 5 + 1]
    fields = b'SAUCE00' + b'Blocks'.ljust(35) + b'Kolvare'.ljust(20) + b'Tests'.ljust(20)
    fields += b'20240101' + struct.pack('<IBBHHHHBB', 0, 1, 1, columns, rows, 0, 0, 0, 0)
    return art + b'\x1a' + fields + b'IBM VGA'.ljust(22, b'\0')


class DisplayRefused(AssertionError):
    """xterm could not open the display."""


class Display:
    """One Xvfb for every test of the run."""
    server = None
    env = None

    @classmethod
    def start(cls):
        read, write = os.pipe()
        cls.server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0',
                                       '1024x768x24', '-nolisten', 'tcp'], pass_fds=[write],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            cls.env = {**os.environ, 'DISPLAY': ':' + answer.readline().strip(),
                       'LANG': 'C.UTF-8', 'LC_ALL': 'C.UTF-8'}

    @classmethod
    def stop(cls):
        cls.server.terminate()
        cls.server.wait()


class XtermPixels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        Display.start()

    @classmethod
    def tearDownClass(cls):
        Display.stop()

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory(prefix='kolvare-xterm-')
        self.addCleanup(self.directory.cleanup)
        self.path = Path(self.directory.name)
        # The references apart, so the browser lists only the pieces.
        self.references = tempfile.TemporaryDirectory(prefix='kolvare-xterm-references-')
        self.addCleanup(self.references.cleanup)
        self.env = Display.env

    def start(self, *xterm_options):
        """xterm with the program browsing the test's directory. A loaded machine has seen xterm
        fail to open a display Xvfb had just said was ready: the display is then started again,
        at most twice."""
        for attempt in range(3):
            log = open(self.path / 'xterm.log', 'w')
            self.addCleanup(log.close)
            # Cleanups, not tearDown: they run when a start fails too, and a terminal left behind
            # would hold the test's output open and the test run with it.
            self.terminal = subprocess.Popen(
                ['xterm', '-ti', 'vt340', '-xrm', 'XTerm*numColorRegisters: 256', '-u8',
                 *xterm_options, '-e', KOLVARE, '.'],
                cwd=self.path, env=self.env, stdout=subprocess.DEVNULL, stderr=log)
            self.addCleanup(self.stop, self.terminal)
            try:
                self.window = wait_for(self.window_id, 'the xterm window')
                break
            except DisplayRefused:
                if attempt == 2:
                    raise
                Display.stop()
                Display.start()
                self.env = Display.env
        return wait_for(self.settled, 'the browser screen')

    def render(self, name, *options):
        out = Path(self.references.name) / (name + '.png')
        subprocess.run([KOLVARE, '--render', str(self.path / name), '-o', str(out), *options],
                       check=True, capture_output=True)
        return Image.open(out).convert('RGB')

    @staticmethod
    def stop(process):
        process.terminate()
        process.wait()

    def window_id(self):
        if self.terminal.poll() is not None:
            said = (self.path / 'xterm.log').read_text()
            if "Can't open display" in said:
                raise DisplayRefused(said)
            raise AssertionError('xterm ended with %d: %s' % (self.terminal.returncode, said))
        found = subprocess.run(['xdotool', 'search', '--pid', str(self.terminal.pid)],
                               env=self.env, capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def shot(self):
        """The window's pixels; a blank image while it cannot be read yet (not mapped)."""
        out = self.path / 'shot.png'
        taken = subprocess.run(['import', '-window', self.window, str(out)], env=self.env,
                               capture_output=True)
        if taken.returncode != 0:
            return Image.new('RGB', (1, 1))
        return Image.open(out).convert('RGB')

    def settled(self):
        """The window once the browser is drawn (its screen is mostly black, where xterm's own
        background is white) and two looks a moment apart agree."""
        first = self.shot()
        sample = first.crop((0, 0, 480, 325)).getdata()
        if sum(1 for pixel in sample if pixel == (0, 0, 0)) * 2 < len(sample):
            return None
        time.sleep(0.2)
        return first if list(first.getdata()) == list(self.shot().getdata()) else None

    def key(self, *names):
        subprocess.run(['xdotool', 'windowfocus', self.window], env=self.env,
                       capture_output=True)
        subprocess.run(['xdotool', 'key', *names], env=self.env, check=True,
                       capture_output=True)

    def shows(self, reference, what, at=(0, 0), size=None):
        size = size or reference.size
        wait_for(lambda: close_enough(self.shot(), reference, at, size), what)

    def test_f3_shows_rendered_pixels_pages_them_and_gives_the_browser_back(self):
        shutil.copy(PIECE, self.path / 'PIECE.ANS')
        reference = self.render('PIECE.ANS')
        browser = self.start('-geometry', '100x30+0+0')
        self.key('F3')
        # 600 pixels across: the 640 of the piece are fitted; Z shows them 1:1, cut at the edge.
        self.key('z')
        width = min(reference.width, browser.width - 2 * BORDER)
        self.shows(reference, 'the first screen of pixels', size=(width, 300))
        self.key('Next')
        # 30 rows of 13 pixels: 29 for the picture hold 23 rows of 16, and 25 rows end at 2.
        self.shows(reference.crop((0, 2 * 16, reference.width, reference.height)),
                   'the pixels from row 3', size=(width, 300))
        self.key('Escape')
        wait_for(lambda: list(self.shot().getdata()) == list(browser.getdata()),
                 'the browser screen as it was')

    def test_fitted_to_the_width_at_1_to_1_sideways_and_as_thumbnails(self):
        # 84 cells of 8x13: 672 pixels across, 29 rows of 13 (377 pixels) for the picture.
        (self.path / 'FIT1.ANS').write_bytes(blocks(42, 30, 1))    # 336 pixels: doubled
        (self.path / 'FIT2.ANS').write_bytes(blocks(168, 60, 2))  # 1344 pixels: halved
        (self.path / 'GRID.ANS').write_bytes(blocks(80, 40, 3))
        narrow, wide, grid = (self.render(name) for name in ('FIT1.ANS', 'FIT2.ANS', 'GRID.ANS'))
        self.start('-fn', '8x13', '-geometry', '84x30+0+0')
        picture = (672, 377)
        self.key('F3')
        self.shows(narrow.resize((672, 960), Image.NEAREST), 'FIT1 doubled', size=picture)
        self.key('Escape', 'Down', 'F3')
        self.shows(wide.reduce(2), 'FIT2 halved', size=picture)
        self.key('z')
        self.shows(wide, 'FIT2 at 1:1', size=picture)
        self.key('Right')  # eight columns of 8 pixels
        self.shows(wide.crop((64, 0, wide.width, wide.height)), 'FIT2 from column 9',
                   size=picture)
        # Tiles of 21 cells, their images 160x104 pixels: GRID's first screen of 640x400 is
        # quartered, in the third tile from the left of the first row (row 2 of the terminal).
        self.key('Escape', 'F4', 'v')
        self.shows(grid.crop((0, 0, 640, 400)).reduce(4), 'the GRID.ANS tile',
                   at=(42 * 8, 13))


if __name__ == '__main__':
    for tool in ('Xvfb', 'xterm', 'xdotool', 'import'):
        if shutil.which(tool) is None:
            print(tool + ' is missing (scripts/test.sh installs it)')
            sys.exit(SKIPPED)
    unittest.main()
