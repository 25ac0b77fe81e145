"""The pieces of the pack, in the order the browser lists them."""

from pieces import (format_samples, kv_logo, lakeside, mosaic, neon, pack_nfo, skyline, untagged,
                    vinter)


def all_pieces():
    pieces = [kv_logo.make(), lakeside.make(), mosaic.make(), neon.make(), pack_nfo.make(),
              skyline.make(), untagged.make(), vinter.make(), *format_samples.make_all()]
    return sorted(pieces, key=lambda piece: piece.file_name.upper())
