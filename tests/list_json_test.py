#!/usr/bin/python3
"""--list --json read back by Python's json module and compared field by field with the bytes a
fixture builder of its own wrote, then round trips: the texts of a listing given back with
--title, --author, --group and --comments-from leave the file byte for byte as it was. The code
page 437 pictures of the control bytes are written out here, not taken from the program.
Usage: list_json_test.py KOLVARE
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

KOLVARE = None

PICTURES = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
MEMBERS = ["path", "sauce", "title", "author", "group", "date", "file_size", "data_type",
           "file_type", "tinfo", "flags", "tinfos", "comments"]


def glyphs(raw):
    """What a field's bytes read as: the padding (spaces, zero bytes) at the end removed, 00h as
    U+0000, the other control bytes as the DOS screen's pictures, 7Fh as the house."""
    raw = raw.rstrip(b" \0")
    text = ""
    for byte in raw:
        if byte == 0:
            text += "\0"
        elif byte < 0x20:
            text += PICTURES[byte]
        elif byte == 0x7F:
            text += "⌂"
        else:
            text += bytes([byte]).decode("cp437")
    return text


def field(raw, width):
    return raw[:width].ljust(width, b" ")


def record(title=b"", author=b"", group=b"", date=b"19960704", file_size=0, data_type=1,
           file_type=1, tinfo=(80, 25, 0, 0), comments=0, flags=0, filler=b""):
    data = (b"SAUCE00" + field(title, 35) + field(author, 20) + field(group, 20) + field(date, 8)
            + struct.pack("<IBB4HBB", file_size, data_type, file_type, *tinfo, comments, flags)
            + filler[:22].ljust(22, b"\0"))
    assert len(data) == 128
    return data


def block(lines):
    return b"COMNT" + b"".join(field(line, 64) for line in lines)


def run(arguments, directory, stdin=b""):
    return subprocess.run([KOLVARE] + arguments, cwd=directory, input=stdin, capture_output=True)


class ListJson(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.directory = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, data):
        path = os.path.join(self.directory.encode(), name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def listing(self, *names):
        result = run(["--list", "--json", "--"] + list(names), self.directory)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        lines = result.stdout.decode("utf-8").splitlines()
        return [json.loads(line) for line in lines]

    def test_every_member_against_the_bytes_written(self):
        fields = dict(title=bytes(range(1, 36)), author=bytes(range(0x80, 0x94)),
                      group=b"A\0B\x7f\xff\xe1 \0 \0", date=b"2026\x01231",
                      file_size=0xDEADBEEF, data_type=5, file_type=40,
                      tinfo=(1, 65535, 256, 7), flags=0x11, filler=b"IBM VGA")
        lines = [b"Drawn \x01 for \xdb\xb2\xb1\xb0", b"", bytes(range(0xC0, 0x100))]
        self.write(b"ALL.ANS", b"art\x1a" + block(lines) + record(comments=3, **fields))
        [entry] = self.listing("ALL.ANS")
        self.assertEqual(list(entry), MEMBERS)
        self.assertEqual(entry["path"], "ALL.ANS")
        self.assertIs(entry["sauce"], True)
        for name in ("title", "author", "group", "date"):
            self.assertEqual(entry[name], glyphs(fields[name]), name)
        self.assertEqual(entry["group"], "A\0B⌂\u00a0ß")
        for name in ("file_size", "data_type", "file_type", "flags"):
            self.assertEqual(entry[name], fields[name], name)
        self.assertEqual(entry["tinfo"], list(fields["tinfo"]))
        self.assertEqual(entry["tinfos"], "IBM VGA")
        self.assertEqual(entry["comments"], [glyphs(field(line, 64)) for line in lines])

    def test_blocks_of_every_kind(self):
        many = [b"line %d" % n for n in range(1, 151)]
        self.write(b"MANY.ANS", b"x" + block(many) + record(comments=150))
        self.write(b"NOBLOCK.ANS", b"x" + record(comments=2))
        self.write(b"PLAIN.ANS", b"no record here")
        self.write(b"SHORT.ANS", record(title=b"exactly 128 bytes"))
        entries = self.listing("MANY.ANS", "NOBLOCK.ANS", "PLAIN.ANS", "SHORT.ANS")
        self.assertEqual(entries[0]["comments"], [line.decode() for line in many])
        self.assertEqual(entries[1]["comments"], [])
        self.assertEqual(entries[2], {"path": "PLAIN.ANS", "sauce": False})
        self.assertEqual(list(entries[2]), ["path", "sauce"])
        self.assertEqual(entries[3], {"path": "SHORT.ANS", "sauce": False})

    def test_read_only_files_and_odd_names(self):
        os.chmod(self.write(b"RO.ANS", b"x" + record(title=b"Kept")), 0o444)
        self.write(b"esc\x1b[1m.ans", b"x")
        self.write(b"caf\xe9.ans", b"x")
        entries = self.listing("RO.ANS", "esc\x1b[1m.ans", os.fsdecode(b"caf\xe9.ans"))
        self.assertEqual(entries[0]["title"], "Kept")
        self.assertEqual(entries[1]["path"], "esc\x1b[1m.ans")
        self.assertEqual(entries[2]["path"], "caf\ufffd.ans")

    def test_del_and_c1_in_a_name_are_escaped(self):
        self.write(b"del\x7f csi\xc2\x9b1m.ans", b"x")
        result = run(["--list", "--json"], self.directory)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b'{"path":"del\\u007f csi\\u009b1m.ans","sauce":false}\n')
        self.assertEqual(json.loads(result.stdout)["path"], "del\x7f csi\x9b1m.ans")

    def test_texts_of_a_listing_written_back_leave_the_file_as_it_was(self):
        original = (b"art\x1a" + block([b"Greets \x03 to all", b"\xc9\xcd\xbb \xba \xc8\xcd\xbc"])
                    + record(title=b"Caf\x82 \x01\x02 \xb0\xb1\xb2", author=b"\x8e\x99\x9a rtist",
                             group=b"Mistral", comments=2, filler=b"IBM VGA"))
        path = self.write(b"TRIP.ANS", original)
        [entry] = self.listing("TRIP.ANS")
        comments = "".join(line + "\n" for line in entry["comments"]).encode()
        result = run(["--title", entry["title"], "--author", entry["author"], "--group",
                      entry["group"], "--comments-from", "-", "TRIP.ANS"], self.directory,
                     comments)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(path, "rb") as written:
            self.assertEqual(written.read(), original)


if __name__ == "__main__":
    KOLVARE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
