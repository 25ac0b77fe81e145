"""PACK.NFO, the ASCII piece: plain code page 437 text with CR LF line ends and no escape
codes, as info files came with art packs. It lists the pack and what each file is for. No
line reaches column 80, where a DOS screen would wrap it before its CR LF."""

from piece import GROUP, Piece
from sauce import ASCII, CHARACTER, Record

_TEXT = """\
 ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄
 █░▒▓█                                                                  █▓▒░█
 █░▒▓█           K O L V A R E   ·   T H E   D E M O   P A C K          █▓▒░█
 █░▒▓█                                                                  █▓▒░█
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

   Fourteen files, each made to show one thing Kolvare does with the SAUCE
   trailer at the end of a piece of text art, or one format it shows on F3.

 ┌──────────────────────────┬──────────────────────────────────────────────┐
 │ FILE                     │ WHAT IT SHOWS                                │
 ├──────────────────────────┼──────────────────────────────────────────────┤
 │ KV-LOGO.ANS              │ ANSI logo, a record with 3 comment lines     │
 │ LAKESIDE.ANS             │ 14 comment lines: the box shows the first 10 │
 │ MOSAIC.BIN               │ BinaryText, DataType 5, FileType 40          │
 │ NEON.ANS                 │ iCE colours: Flags bit 0, bright backgrounds │
 │ PACK.NFO                 │ this text: ASCII, DataType 1, FileType 0     │
 │ PCBOARD.PCB              │ PCBoard @X colour codes, FileType 4          │
 │ QUILT.IDF                │ iCE Draw: runs, its own font and palette     │
 │ skyline-at-midnight.ans  │ 132 columns wide, and a long file name       │
 │ SUNSET24.ANS             │ 24-bit colour, PabloDraw's ESC[...t          │
 │ TUNDRA.TND               │ TundraDraw in 24-bit colour, FileType 8      │
 │ UNTAGGED.ANS             │ no record at all: "Sauce Not Found"          │
 │ VINTER.ANS               │ é ä ö and ░▒▓█ in Title, Author and Group    │
 │ WORX.ADF                 │ ArtWorx: a 64-colour palette of its own      │
 │ ZENITH.AVT               │ Avatar/0 codes, FileType 5                   │
 └──────────────────────────┴──────────────────────────────────────────────┘

   Things to try

     Up, Down ........ move through the list; a letter jumps to a file
     F1 .............. the help box
     Enter ........... edit Title, Author and Group; on UNTAGGED.ANS it
                       adds a record dated today
     Alt-E ........... erase a trailer; the art before it stays as it was
     Esc ............. quit

   scripts/run.sh starts Kolvare on a fresh copy of this pack each time,
   so edit and erase as you like. Every file here is written by
   examples/make_pack.py; change a piece there, not here.

                                        Drawn by a script for the Kolvare
                                        developers, free to use and share.
"""


def make():
    lines = _TEXT.splitlines()
    assert all(len(line) < 80 for line in lines)
    return Piece(
        "PACK.NFO",
        "".join(line + "\r\n" for line in lines).encode("cp437"),
        Record(
            title="About the Kolvare demo pack",
            author="Text Robot",
            group=GROUP,
            date="20261211",
            data_type=CHARACTER,
            file_type=ASCII,
            tinfo=(80, len(lines), 0, 0),
        ),
    )
