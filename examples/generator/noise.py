"""Repeatable scatter for stars, ripples and window lights: a fixed integer hash of a position,
so every run of the generator draws the very same picture on any Python version (the random
module promises no such thing across versions)."""


def noise(x, y, seed=0):
    """A value in [0, 1) that depends only on x, y and seed."""
    value = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    value = ((value ^ (value >> 13)) * 1274126177) & 0xFFFFFFFF
    return (value ^ (value >> 16)) / 2**32
