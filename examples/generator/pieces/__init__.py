"""The pieces of the pack, in the order the browser lists them."""

from pieces import kv_logo, lakeside, mosaic, neon, pack_nfo, skyline, untagged, vinter


def all_pieces():
    return [kv_logo.make(), lakeside.make(), mosaic.make(), neon.make(), pack_nfo.make(),
            skyline.make(), untagged.make(), vinter.make()]
