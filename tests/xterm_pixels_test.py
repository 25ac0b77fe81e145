#!/usr/bin/python3
"""F3 in a real terminal that draws sixel: xterm as a VT340 on a virtual X display (Xvfb), keys
sent with xdotool, the window read back with ImageMagick's `import`. The picture's region of the
window must be --render's pixels (sixel's percentages allow each channel 2 off), paging must
show the next rows, and Esc must give back the browser's screen exactly as it was.
Usage: xterm_pixels_test.py KOLVARE PIECE"""
import os
import shutil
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


def close_enough(shot, reference, top, rows, width):
    if shot.width < BORDER + width or shot.height < BORDER + rows:
        return False
    for y in range(rows):
        for x in range(width):
            got = shot.getpixel((BORDER + x, BORDER + y))
            wanted = reference.getpixel((x, top + y))
            if max(abs(a - b) for a, b in zip(got, wanted)) > 2:
                return False
    return True


class XtermPixels(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory(prefix='kolvare-xterm-')
        self.addCleanup(self.directory.cleanup)
        self.path = Path(self.directory.name)
        shutil.copy(PIECE, self.path / 'PIECE.ANS')
        subprocess.run([KOLVARE, '--render', str(self.path / 'PIECE.ANS'), '-o',
                        str(self.path / 'reference.png')], check=True, capture_output=True)
        self.reference = Image.open(self.path / 'reference.png').convert('RGB')
        read, write = os.pipe()
        # Cleanups, not tearDown: they run when setUp itself fails too, and a server or terminal
        # left behind would hold the test's output open and the test run with it.
        self.server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0',
                                        '1024x768x24', '-nolisten', 'tcp'], pass_fds=[write],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.server)
        os.close(write)
        with os.fdopen(read) as answer:
            self.env = {**os.environ, 'DISPLAY': ':' + answer.readline().strip(),
                        'LANG': 'C.UTF-8', 'LC_ALL': 'C.UTF-8'}
        log = open(self.path / 'xterm.log', 'w')
        self.addCleanup(log.close)
        self.terminal = subprocess.Popen(
            ['xterm', '-ti', 'vt340', '-xrm', 'XTerm*numColorRegisters: 256', '-u8',
             '-geometry', '100x30+0+0', '-e', KOLVARE, 'PIECE.ANS'],
            cwd=self.path, env=self.env, stdout=subprocess.DEVNULL,
            stderr=log)
        self.addCleanup(self.stop, self.terminal)
        self.window = wait_for(self.window_id, 'the xterm window')

    @staticmethod
    def stop(process):
        process.terminate()
        process.wait()

    def window_id(self):
        if self.terminal.poll() is not None:
            raise AssertionError('xterm ended with %d: %s' % (
                self.terminal.returncode, (self.path / 'xterm.log').read_text()))
        found = subprocess.run(['xdotool', 'search', '--class', 'xterm'], env=self.env,
                               capture_output=True, text=True).stdout.split()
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

    def key(self, name):
        subprocess.run(['xdotool', 'windowfocus', self.window], env=self.env,
                       capture_output=True)
        subprocess.run(['xdotool', 'key', name], env=self.env, check=True, capture_output=True)

    def test_f3_shows_rendered_pixels_pages_them_and_gives_the_browser_back(self):
        browser = wait_for(self.settled, 'the browser screen')
        self.key('F3')
        width = min(self.reference.width, browser.width - 2 * BORDER)
        wait_for(lambda: close_enough(self.shot(), self.reference, 0, 300, width),
                 'the first screen of pixels')
        self.key('Next')
        # 30 rows of 13 pixels: 29 for the picture hold 23 rows of 16, and 25 rows end at 2.
        wait_for(lambda: close_enough(self.shot(), self.reference, 2 * 16, 300, width),
                 'the pixels from row 3')
        self.key('Escape')
        wait_for(lambda: list(self.shot().getdata()) == list(browser.getdata()),
                 'the browser screen as it was')


if __name__ == '__main__':
    for tool in ('Xvfb', 'xterm', 'xdotool', 'import'):
        if shutil.which(tool) is None:
            print(tool + ' is missing (scripts/test.sh installs it)')
            sys.exit(SKIPPED)
    unittest.main()
