#!/usr/bin/python3
"""The demo pack as an independent reader sees it: `ansilove -s` prints each file's SAUCE
fields, which must be the ones the pack means (written out here, not taken from its generator);
ansilove's rendering must have the rows and columns the record declares; and each trailer must
sit where FileSize says the content ends. Usage: pack_sauce_test.py PACK_DIRECTORY"""

import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

PACK = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).parents[1] / "examples/pack")
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
GROUP = "Kolvare developers"

LAKESIDE_COMMENTS = [
    "Lakeside at Dusk - a sunset over a mountain lake.",
    "The sky is bands of shade glyphs: each mixes the next colour",
    "into the one before it, light shade, medium shade, dark shade.",
    "Mountains, trees and the cabin are half-block pixels: 80 columns",
    "by 50 pixel rows, two pixels to a character cell.",
    "The water mirrors the trees, streaked with ripples; the sun's",
    "glitter widens as it comes closer.",
    "",
    "This record holds fourteen comment lines. Kolvare's box shows",
    "the first ten of them; the other four are still in the file.",
    "Line 11: the box stopped at line 10, so you cannot read this.",
    "Line 12: editing the record writes all fourteen back intact.",
    "Line 13: ansilove -s LAKESIDE.ANS prints every one of them.",
    "Line 14: the last one.",
]


def record(title, author, group, date, data_type, file_type, tinfo1=None, tinfo2=None, flags=0,
           comments=()):
    """A record as ansilove prints it; it leaves out TInfo for BinaryText (None here)."""
    return {"Title": title, "Author": author, "Group": group, "Date": date,
            "Datatype": data_type, "Filetype": file_type, "Flags": flags, "Tinfo1": tinfo1,
            "Tinfo2": tinfo2, "Comments": list(comments)}


# Each file: its record as ansilove prints it (None for no record), and the picture's size in
# columns and rows.
EXPECTED = {
    "KV-LOGO.ANS": (record("Kolvare Logo", "Ansi Robot", GROUP, "20261201", 1, 1, 80, 25, comments=[
        "Welcome to the Kolvare demo pack: fourteen pieces of text art.",
        "Up/Down picks a file, a letter jumps to it, F1 shows the keys.",
        "Enter edits Title, Author and Group; Alt-E erases; Esc quits.",
        "F2 shows the whole record, F4 lists the pack, Alt-U undoes.",
    ]), (80, 25)),
    "LAKESIDE.ANS": (record("Lakeside at Dusk", "Pixel Robot", GROUP, "20261203", 1, 1, 80, 25,
                            comments=LAKESIDE_COMMENTS), (80, 25)),
    "MOSAIC.BIN": (record("Mosaic in BinaryText", "Block Robot", GROUP, "20261209", 5, 40,
                          comments=["80 columns: FileType 40 is the width halved."]), (80, 25)),
    "NEON.ANS": (record("Neon Sunrise (iCE colours)", "Ansi Robot", GROUP, "20261205", 1, 1, 80,
                        25, flags=1, comments=[
                            "Bright backgrounds: SAUCE Flags bit 0 (iCE colours) is set."]),
                 (80, 25)),
    "PACK.NFO": (record("About the Kolvare demo pack", "Text Robot", GROUP, "20261211", 1, 0, 80,
                        43), (80, 43)),
    "skyline-at-midnight.ans": (record(
        "Skyline at Midnight (132 columns)", "Pixel Robot", GROUP, "20261207", 1, 1, 132, 25,
        comments=["132 columns wide: TInfo1 tells a viewer where the rows wrap.",
                  "The file name is longer than the 12 characters Kolvare shows."]), (132, 25)),
    "UNTAGGED.ANS": (None, (80, 16)),
    "VINTER.ANS": (record("Vinterkafé i Växjö ░▒▓█", "Snöflinga ░▒▓█", "▓Kolvare developers▓",
                          "20261213", 1, 1, 80, 25, comments=[
                              "Code page 437 in every field: é 82h, ä 84h, ö 94h, █ DBh,",
                              "░ B0h, ▒ B1h, ▓ B2h. Kaffe och kanelbullar i snön."]), (80, 25)),
}
EXPECTED.update({
    "PCBOARD.PCB": (record("Bulletin in PCBoard codes", "Board Robot", GROUP, "20261214", 1, 4, 80,
                           25, comments=["Its colour codes: @, X, then background and foreground."]),
                    (80, 25)),
    "QUILT.IDF": (record("Sea quilt in iCE Draw", "Patch Robot", GROUP, "20261215", 0, 0, 80, 25,
                         comments=["Runs of one cell, its own font and sea-toned palette."]),
                  (80, 25)),
    "SUNSET24.ANS": (record("Aurora in 24-bit ANSI", "Light Robot", GROUP, "20261216", 1, 1, 80, 25,
                            comments=["Every colour its own: shown as it is, or the nearest the",
                                      "terminal has."]), (80, 25)),
    # ansilove draws a TundraDraw file's comment block and record as two more rows of cells.
    "TUNDRA.TND": (record("Dusk in TundraDraw", "Light Robot", GROUP, "20261217", 1, 8, 80, 25,
                          comments=["TundraDraw: a colour record before each change."]), (80, 27)),
    "WORX.ADF": (record("Dusk quilt in ArtWorx", "Patch Robot", GROUP, "20261218", 0, 0, 80, 25,
                        comments=["64-colour palette of its own; the 16 text colours from it."]),
                 (80, 25)),
    "ZENITH.AVT": (record("Terraces in Avatar", "Board Robot", GROUP, "20261219", 1, 5, 80, 25,
                          comments=["Avatar/0, the FidoNet terminal codes."]), (80, 25)),
})
# ansilove has no reader for Avatar: it draws the codes as text.
NOT_RENDERED = {"ZENITH.AVT"}
TEXT_SIZES = {"Title": 35, "Author": 20, "Group": 20}


def ansilove(*arguments):
    return subprocess.run(["ansilove", *arguments], check=True, capture_output=True).stdout


def printed_fields(output):
    """ansilove's "Name: value" lines, values as raw bytes; comment lines follow "Comments:"."""
    fields, lines = {}, output.split(b"\n")
    for index, line in enumerate(lines):
        name, separator, value = line.partition(b": ")
        if not separator:
            continue
        if name == b"Comments":
            comments = [value]
            for following in lines[index + 1:]:
                if not following:
                    break
                comments.append(following)
            fields["Comments"] = comments
            break
        fields[name.decode()] = value
    return fields


def rendered_size(path, binary_text_columns):
    """Columns and rows of ansilove's picture of the file: 8 by 16 pixels a character cell.
    A text piece is drawn as wide as its record's TInfo1 says (-S); ansilove does not take
    BinaryText's width from the record, so that one is given."""
    options = ["-c", str(binary_text_columns)] if path.suffix == ".BIN" else ["-S"]
    with tempfile.TemporaryDirectory() as directory:
        picture = Path(directory) / "picture.png"
        ansilove("-q", *options, "-o", str(picture), str(path))
        width, height = struct.unpack(">II", picture.read_bytes()[16:24])  # the IHDR chunk
    return width // 8, height // 16


class PackSauce(unittest.TestCase):
    def test_the_pack_holds_exactly_the_expected_files(self):
        self.assertEqual(sorted(path.name for path in PACK.iterdir()), sorted(EXPECTED))

    def test_ansilove_reads_the_intended_record(self):
        for name, (expected, _) in EXPECTED.items():
            with self.subTest(file=name):
                output = ansilove("-s", str(PACK / name))
                if expected is None:
                    self.assertIn(b"does not have a SAUCE record", output)
                    continue
                fields = printed_fields(output)
                self.assertEqual(fields["Id"], b"SAUCE v00")
                for field, size in TEXT_SIZES.items():
                    # The whole field: code page 437 bytes padded with spaces, not NULs.
                    self.assertEqual(fields[field], expected[field].encode("cp437").ljust(size))
                self.assertEqual(fields["Date"].decode(), expected["Date"])
                for field in ("Datatype", "Filetype", "Tinfo1", "Tinfo2"):
                    printed = fields.get(field)
                    self.assertEqual(printed and int(printed), expected[field], field)
                # ansilove prints Flags only when some are set.
                self.assertEqual(int(fields.get("Flags", b"0b0")[2:], 2), expected["Flags"])
                self.assertEqual(fields.get("Comments", []),
                                 [line.encode("cp437").ljust(64) for line in expected["Comments"]])

    def test_the_picture_has_the_size_the_record_declares(self):
        for name, (_, (columns, rows)) in EXPECTED.items():
            if name in NOT_RENDERED:
                continue
            with self.subTest(file=name):
                self.assertEqual(rendered_size(PACK / name, columns), (columns, rows))

    def test_file_size_ends_where_the_trailer_begins(self):
        for name, (expected, _) in EXPECTED.items():
            if expected is None:
                continue
            with self.subTest(file=name):
                data = (PACK / name).read_bytes()
                block = 5 + 64 * len(expected["Comments"]) if expected["Comments"] else 0
                content_end = len(data) - 128 - block - 1
                (file_size,) = struct.unpack("<I", data[-128 + 90:-128 + 94])
                self.assertEqual(file_size, content_end)
                self.assertEqual(data[content_end], 0x1A)
                self.assertEqual(data[-128 + 106:], b" " * 22)  # the filler


if __name__ == "__main__":
    if shutil.which("ansilove") is None:
        print("ansilove is missing (scripts/test.sh installs it)")
        sys.exit(SKIPPED)
    unittest.main()
