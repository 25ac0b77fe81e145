"""The pieces of the pack, in the order the browser lists them. Every record credits the same
group, so a user who tags a new file after showing one of these gets it too."""

GROUP = "Kolvare developers"


def all_pieces():
    from pieces import kv_logo, lakeside, mosaic, neon, pack_nfo, skyline, untagged, vinter

    return [kv_logo.make(), lakeside.make(), mosaic.make(), neon.make(), pack_nfo.make(),
            skyline.make(), untagged.make(), vinter.make()]
