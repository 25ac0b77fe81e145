#!/usr/bin/python3
"""--list --json read back by Python's json module and compared field by field with the bytes a
fixture builder of its own wrote, the decoded members by type, then round trips: the texts of a
listing given back with --title, --author, --group and --comments-from, or the whole listing
given to --apply, leave the file byte for byte as it was; --apply's partial and bad objects. The
code page 437 pictures of the control bytes are written out here, not taken from the program.
Usage: list_json_test.py KOLVARE
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest

KOLVARE = None

PICTURES = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
MEMBERS = ["path", "sauce", "title", "author", "group", "date", "file_size", "data_type",
           "file_type", "tinfo", "flags", "tinfos", "comments", "kind", "type", "width", "lines",
           "height", "depth", "colors", "sample_rate", "ice", "letter_spacing", "aspect", "font",
           "calendar_date"]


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


class Scratch(unittest.TestCase):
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


class ListJson(Scratch):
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
        decoded = {name: entry[name] for name in MEMBERS[13:]}
        self.assertEqual(decoded, dict(kind="BinaryText", type="BinaryText", width=80, lines=None,
                                       height=None, depth=None, colors=None, sample_rate=None,
                                       ice=True, letter_spacing="none", aspect="square",
                                       font="IBM VGA", calendar_date=None))

    def test_decoded_members_by_type(self):
        cases = [  # record fields, then the decoded members expected (others null)
            (dict(data_type=1, file_type=1, tinfo=(0, 25, 0, 0), flags=0x0D, filler=b"IBM VGA 437"),
             dict(kind="Character", type="ANSi", width=80, lines=25, ice=True, letter_spacing=9,
                  aspect="legacy", font="IBM VGA 437", calendar_date="1996-07-04")),
            (dict(data_type=1, file_type=0, flags=0x1E, filler=b"My Font"),
             dict(kind="Character", type="ASCII", width=80, lines=25, ice=False,
                  letter_spacing="invalid", aspect="invalid", font="My Font",
                  calendar_date="1996-07-04")),
            (dict(data_type=1, file_type=3, tinfo=(640, 350, 16, 0)),
             dict(kind="Character", type="RIPScript", width=640, height=350, colors=16,
                  calendar_date="1996-07-04")),
            (dict(data_type=2, file_type=10, tinfo=(320, 200, 8, 0), date=b"1996-7-4"),
             dict(kind="Bitmap", type="PNG", width=320, height=200, depth=8)),
            (dict(data_type=4, file_type=17, tinfo=(22050, 0, 0, 0), date=b"20000229"),
             dict(kind="Audio", type="SMP8S", sample_rate=22050, calendar_date="2000-02-29")),
            (dict(data_type=6, file_type=0, tinfo=(160, 50, 0, 0), date=b"19000229"),
             dict(kind="XBin", type="XBin", width=160, lines=50)),
            (dict(data_type=9, file_type=3, date=b"        "), dict(kind=9, type=3)),
            (dict(data_type=1, file_type=42, date=b""), dict(kind="Character", type=42)),
        ]
        for number, (fields, _) in enumerate(cases):
            self.write(b"T%d.ANS" % number, b"x" + record(**fields))
        entries = self.listing(*["T%d.ANS" % n for n in range(len(cases))])
        for entry, (fields, expected) in zip(entries, cases):
            want = {name: expected.get(name) for name in MEMBERS[13:]}
            self.assertEqual({name: entry[name] for name in MEMBERS[13:]}, want, fields)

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

    def test_check_json_escapes_del_and_c1_in_a_name(self):
        name = "del\x7f nel\x85 csi\x9b.ans"
        self.write(os.fsencode(name), b"art\x1a" + record(file_size=3))
        result = run(["--check", "--json", "--", name], self.directory)
        self.assertEqual(result.stderr, b"")
        self.assertNotIn(b"\x7f", result.stdout)
        self.assertNotIn(b"\xc2", result.stdout)
        self.assertIn(b'"path":"del\\u007f nel\\u0085 csi\\u009b.ans"', result.stdout)
        self.assertEqual(json.loads(result.stdout)["path"], name)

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


class Apply(Scratch):
    """--apply against the bytes on disk, with a tree of records of many kinds."""

    TREE = {
        b"A.ANS": b"art\x1a" + block([b"Greets \x03", b""]) + record(
            title=b"Neon", author=b"Lumen", comments=2, flags=0x1F, tinfo=(0, 25, 0, 0),
            filler=b"My Font"),
        b"sub/B.BIN": b"bin\x1a" + record(data_type=5, file_type=80, date=b"1996-7-4",
                                           filler=b"IBM VGA 437".ljust(22, b" ")),
        b"sub/C.S3M": b"mod\x1a" + record(data_type=4, file_type=3, tinfo=(9, 9, 9, 9)),
        b"sub/D.XB": b"xb" + record(data_type=9, file_type=7, flags=0xFF),
        b"sub/E.TXT": b"no record",
    }

    def setUp(self):
        super().setUp()
        os.mkdir(os.path.join(self.directory, "sub"))
        for name, data in self.TREE.items():
            self.write(name, data)

    def apply(self, objects, *options):
        text = "".join((o if isinstance(o, str) else json.dumps(o)) + "\n" for o in objects)
        return run(["--apply", "-"] + list(options), self.directory, text.encode())

    def bytes_of(self, name):
        with open(os.path.join(self.directory.encode(), name), "rb") as data:
            return data.read()

    def assert_tree(self, **changed):
        for name, data in self.TREE.items():
            key = name.decode().replace("/", "_").replace(".", "_")
            self.assertEqual(self.bytes_of(name), changed.get(key, data), name)

    def test_a_listing_given_back_touches_no_file(self):
        before = {name: os.stat(os.path.join(self.directory.encode(), name)).st_mtime_ns
                  for name in self.TREE}
        listing = run(["--list", "-r", "--json"], self.directory).stdout.decode().splitlines()
        self.assertEqual(len(listing), 5)
        result = self.apply(listing)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        self.assert_tree()
        for name, stamp in before.items():
            self.assertEqual(os.stat(os.path.join(self.directory.encode(), name)).st_mtime_ns,
                             stamp, name)

    def test_an_edited_listing_changes_what_was_edited_and_nothing_else(self):
        objects = [json.loads(line) for line in
                   run(["--list", "-r", "--json"], self.directory).stdout.decode().splitlines()]
        for entry in objects:  # as jq -c '.group = "Mistral"' would
            entry["group"] = "Mistral"
        objects[0]["aspect"] = "square"  # with the invalid pair of letter spacing kept
        objects[1]["width"] = 158
        result = self.apply(objects)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assert_tree(
            A_ANS=self.TREE[b"A.ANS"][:-128 + 62] + b"Mistral".ljust(20) +
            self.TREE[b"A.ANS"][-128 + 82:-128 + 105] + b"\x17" + self.TREE[b"A.ANS"][-22:],
            sub_B_BIN=b"bin\x1a" + record(group=b"Mistral", data_type=5, file_type=79,
                                          date=b"1996-7-4",
                                          filler=b"IBM VGA 437".ljust(22, b" ")),
            sub_C_S3M=b"mod\x1a" + record(group=b"Mistral", data_type=4, file_type=3,
                                          tinfo=(9, 9, 9, 9)),
            sub_D_XB=b"xb\x1a" + record(group=b"Mistral", data_type=9, file_type=7, flags=0xFF),
            # A new record is typed by the art: one line of 80-column ASCII.
            sub_E_TXT=b"no record\x1a" + record(
                group=b"Mistral", date=time.strftime("%Y%m%d").encode(), file_size=10,
                data_type=1, file_type=0, tinfo=(80, 1, 0, 0), filler=b" " * 22))

    def test_partial_objects_set_only_their_fields(self):
        result = self.apply([
            {"path": "A.ANS", "ice": False, "calendar_date": "2001-02-03"},
            {"path": "sub/B.BIN", "width": 2, "font": "Amiga Topaz 1+"},
            {"path": "sub/C.S3M", "sauce": False},
            {"path": "sub/E.TXT", "type": "ansi", "lines": 50, "comments": ["one"]},
            {"path": "sub/D.XB", "kind": "Vector", "type": "WPG", "tinfo": [1, 2, 3, 4]},
        ])
        self.assertEqual(result.returncode, 0, result.stderr)
        a = bytearray(self.TREE[b"A.ANS"])
        a[-128 + 82:-128 + 90] = b"20010203"
        a[-128 + 105] = 0x1E
        new = self.bytes_of(b"sub/E.TXT")
        self.assert_tree(
            A_ANS=bytes(a),
            sub_B_BIN=b"bin\x1a" + record(data_type=5, file_type=1, date=b"1996-7-4",
                                          filler=b"Amiga Topaz 1+"),
            sub_C_S3M=b"mod\x1a",
            sub_D_XB=b"xb\x1a" + record(data_type=3, file_type=2, flags=0xFF, tinfo=(1, 2, 3, 4)),
            sub_E_TXT=b"no record\x1a" + block([b"one"]) + new[-128:])
        self.assertEqual(new[-128:-128 + 94][-12:-4], new[-128 + 82:-128 + 90])
        self.assertEqual(new[-128 + 94:-128 + 106], bytes([1, 1, 80, 0, 50, 0, 0, 0, 0, 0, 1, 0]))

    def test_a_new_record_is_typed_and_measured_by_the_art(self):
        art = b"\x1b[5;41mHot\x1b[0m\r\ntwo\r\nthree"
        self.write(b"HOT.ANS", art)
        result = self.apply([{"path": "HOT.ANS", "title": "Hot"}])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.bytes_of(b"HOT.ANS"), art + b"\x1a" + record(
            title=b"Hot", date=time.strftime("%Y%m%d").encode(), file_size=len(art) + 1,
            data_type=1, file_type=1, tinfo=(80, 3, 0, 0), flags=1, filler=b" " * 22))

    def test_every_bad_object_is_reported_by_its_line_and_no_file_changes(self):
        os.chmod(os.path.join(self.directory, "sub/D.XB"), 0o444)
        result = self.apply([
            {"path": "A.ANS", "title": "fine"},
            "not json",
            "",
            {"title": "no path"},
            {"path": "A.ANS", "titel": "typo"},
            {"path": "A.ANS", "width": -1},
            {"path": "sub/B.BIN", "letter_spacing": "invalid"},
            {"path": "sub/C.S3M", "width": 80},
            {"path": "sub/C.S3M", "font": "IBM VGA"},
            {"path": "A.ANS", "flags": 0, "aspect": "square"},
            {"path": "A.ANS", "type": "WPG"},
            {"path": "A.ANS", "calendar_date": "2001-02-30"},
            {"path": "A.ANS", "comments": ["x" * 65]},
            {"path": "sub/NONE.ANS", "title": "x"},
            {"path": "sub/C.S3M", "sauce": False, "title": "x"},
            {"path": "sub", "title": "x"},
            {"path": "sub/D.XB", "title": "read-only"},
        ])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode().splitlines(), [
            "kolvare: standard input: line 2: not a JSON object",
            "kolvare: standard input: line 4: no \"path\"",
            "kolvare: standard input: line 5: A.ANS: unknown member \"titel\"",
            "kolvare: standard input: line 6: A.ANS: \"width\": not a number of 0 to 65535",
            "kolvare: standard input: line 7: sub/B.BIN: \"letter_spacing\": not 8, 9 or "
            "\"none\"",
            "kolvare: standard input: line 8: sub/C.S3M: a S3M record has no width",
            "kolvare: standard input: line 9: sub/C.S3M: a S3M record has no font",
            "kolvare: standard input: line 10: A.ANS: \"flags\" 0 disagrees with the other "
            "members, which make it 16",
            "kolvare: standard input: line 11: A.ANS: \"type\": 'WPG' is both Bitmap/WPG and "
            "Vector/WPG",
            "kolvare: standard input: line 12: A.ANS: \"calendar_date\": not a date YYYY-MM-DD",
            "kolvare: standard input: line 13: A.ANS: \"comments\": line 1: 65 characters, but a "
            "comment line holds 64",
            "kolvare: standard input: line 14: sub/NONE.ANS: file not found",
            "kolvare: standard input: line 15: sub/C.S3M: \"sauce\" is false but fields are given",
            "kolvare: standard input: line 16: sub: not a regular file",
            "kolvare: standard input: line 17: sub/D.XB: read-only, left unchanged",
            "kolvare: no file was changed",
        ])
        self.assert_tree()

    def test_a_dry_run_shows_the_changes_and_writes_nothing(self):
        result = self.apply([{"path": "A.ANS", "title": "Other", "lines": 50},
                             {"path": "sub/C.S3M", "sauce": False},
                             {"path": "sub/E.TXT"}], "--dry-run")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(),
                         "A.ANS: title: \"Neon\" -> \"Other\"\n"
                         "A.ANS: tinfo: [0,25,0,0] -> [0,50,0,0]\n"
                         "A.ANS: lines: 25 -> 50\n"
                         "sub/C.S3M: sauce: true -> false\n"
                         "sub/E.TXT: no change\n")
        self.assert_tree()

    def test_a_file_named_twice_by_any_spelling_is_refused(self):
        os.symlink("A.ANS", os.path.join(self.directory, "LINK.ANS"))
        result = self.apply([{"path": "A.ANS", "title": "One"},
                             {"path": "./A.ANS", "title": "Two"},
                             {"path": "LINK.ANS", "title": "Three"},
                             {"path": "sub/../A.ANS"},
                             {"path": "sub/B.BIN", "title": "Fine"}])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().splitlines(), [
            "kolvare: standard input: line 2: ./A.ANS: named twice (also on line 1)",
            "kolvare: standard input: line 3: LINK.ANS: named twice (also on line 1)",
            "kolvare: standard input: line 4: sub/../A.ANS: named twice (also on line 1)",
            "kolvare: no file was changed",
        ])
        self.assert_tree()

    def test_u0000_is_refused_in_a_path_and_stored_as_00h_in_a_text(self):
        result = self.apply([{"path": "A.ANS\0.bak", "title": "x"}])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().splitlines(), [
            "kolvare: standard input: line 1: A.ANS\ufffd.bak: \"path\": holds U+0000, which no "
            "file name can",
            "kolvare: no file was changed",
        ])
        self.assert_tree()

        result = self.apply([{"path": "A.ANS", "title": "A\0B", "comments": ["x\0y"]}])
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assert_tree(A_ANS=b"art\x1a" + block([b"x\0y"]) + record(
            title=b"A\0B", author=b"Lumen", comments=1, flags=0x1F, tinfo=(0, 25, 0, 0),
            filler=b"My Font"))
        [entry] = self.listing("A.ANS")
        self.assertEqual((entry["title"], entry["comments"]), ("A\0B", ["x\0y"]))
        written = self.bytes_of(b"A.ANS")
        self.assertEqual(self.apply([entry]).returncode, 0)
        self.assertEqual(self.bytes_of(b"A.ANS"), written)

    def test_a_member_given_twice_is_refused(self):
        result = self.apply(['{"path":"A.ANS","title":"One","title":"Two"}',
                             '{"path":"A.ANS","path":"sub/B.BIN","group":"G"}'])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode().splitlines(), [
            "kolvare: standard input: line 1: duplicate member \"title\"",
            "kolvare: standard input: line 2: duplicate member \"path\"",
            "kolvare: no file was changed",
        ])
        self.assert_tree()

    def test_the_longest_object_is_taken_and_a_longer_line_refused_at_once(self):
        # Every character escaped, spaces after every separator: 255 lines of 64 glyphs, a path
        # of 4,005 characters.
        path = "./" * 2000 + "A.ANS"
        lines = ["\u2591" * 64] * 255
        longest = json.dumps({"title": "\u2592" * 35, "comments": lines})
        longest = ('{"path": "' + "".join("\\u%04x" % ord(c) for c in path) + '", '
                   + longest[1:])
        self.assertGreater(len(longest), 120000)
        result = self.apply([longest])
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assert_tree(A_ANS=b"art\x1a" + block([b"\xb0" * 64] * 255) + record(
            title=b"\xb1" * 35, author=b"Lumen", comments=255, flags=0x1F, tinfo=(0, 25, 0, 0),
            filler=b"My Font"))

        refused = re.compile(r"kolvare: (.*): line (\d+): longer than an object can be "
                             r"\(\d+ bytes\); no file was changed\n")
        endless = run(["--apply", "/dev/zero"], self.directory)
        self.assertEqual(endless.returncode, 1)
        self.assertEqual(refused.fullmatch(endless.stderr.decode()).groups(), ("/dev/zero", "1"))
        # A pipe that stays open: refused once a line passes the bound, not at the input's end.
        before = self.bytes_of(b"A.ANS")
        program = subprocess.Popen([KOLVARE, "--apply", "-"], cwd=self.directory,
                                   stdin=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            program.stdin.write(b'{"path":"A.ANS","title":"Not written"}\n' + b" " * (1 << 20))
            program.stdin.flush()
        except BrokenPipeError:
            pass
        self.assertEqual(program.wait(timeout=60), 1)
        self.assertEqual(refused.fullmatch(program.stderr.read().decode()).groups(),
                         ("standard input", "2"))
        program.stdin.close()
        program.stderr.close()
        self.assertEqual(self.bytes_of(b"A.ANS"), before)

    def test_input_that_cannot_be_read(self):
        os.mkdir(os.path.join(self.directory, "folder"))
        for name, message in (("folder", "folder: read error: Is a directory"),
                              ("nosuch.jsonl", "nosuch.jsonl: file not found")):
            result = run(["--apply", name], self.directory)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr.decode(),
                             "kolvare: " + message + "; no file was changed\n")
        self.assert_tree()


if __name__ == "__main__":
    KOLVARE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
