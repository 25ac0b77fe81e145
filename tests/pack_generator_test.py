#!/usr/bin/python3
"""The demo pack never drifts from its source: examples/make_pack.py, run into an empty
directory, writes exactly the files committed in examples/pack, byte for byte, and no others.
Usage: pack_generator_test.py EXAMPLES_DIRECTORY"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

EXAMPLES = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).parent.parent / "examples"


def files_in(directory):
    return {path.name: path.read_bytes() for path in sorted(directory.iterdir())}


class PackGenerator(unittest.TestCase):
    def test_writes_the_committed_pack_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as output:
            subprocess.run([sys.executable, str(EXAMPLES / "make_pack.py"), output], check=True)
            written = files_in(Path(output))
        committed = files_in(EXAMPLES / "pack")
        self.assertEqual(sorted(written), sorted(committed))
        for name in committed:
            with self.subTest(file=name):
                # assertTrue: a byte dump of two whole pictures would bury the file's name.
                self.assertTrue(written[name] == committed[name],
                                f"{name} differs; run examples/make_pack.py and commit the pack")


if __name__ == "__main__":
    unittest.main()
