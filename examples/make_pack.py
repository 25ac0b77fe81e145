#!/usr/bin/python3
"""Writes every file of Kolvare's demo pack, byte for byte, into examples/pack (or the directory
given). The committed pack is exactly what this writes: a test runs it and compares, so change a
piece here and run it again rather than editing a file of the pack. Standard library only."""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # running the generator must leave the source tree as it was
sys.path.insert(0, str(Path(__file__).resolve().parent / "generator"))

from sauce import trailer  # noqa: E402
from pieces import all_pieces  # noqa: E402


def pack_files():
    """Each file of the pack as (name, bytes)."""
    for piece in all_pieces():
        data = piece.content
        if piece.record is not None:
            data += trailer(piece.record, len(piece.content))
        yield piece.file_name, data


def main(arguments):
    if len(arguments) > 1:
        sys.exit("usage: make_pack.py [DIRECTORY]")
    directory = Path(arguments[0]) if arguments else Path(__file__).resolve().parent / "pack"
    directory.mkdir(parents=True, exist_ok=True)
    for name, data in pack_files():
        (directory / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1:])
