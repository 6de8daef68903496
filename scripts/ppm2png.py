#!/usr/bin/env python3
"""Turns the game's binary PPM capture into a PNG (standard library only)."""
import struct
import sys
import zlib


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(b"\n", 3)
    if parts[0] != b"P6":
        raise ValueError("not a P6 picture")
    w, h = map(int, parts[1].split())
    return w, h, parts[3][: w * h * 3]


def write_png(path, w, h, rgb):
    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    rows = b"".join(b"\0" + rgb[y * w * 3:(y + 1) * w * 3] for y in range(h))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def half(w, h, rgb):
    """Averages 2 x 2 blocks: a smaller picture for the README."""
    out = bytearray()
    for y in range(0, h - 1, 2):
        a, b = y * w * 3, (y + 1) * w * 3
        for x in range(0, (w - 1) * 3, 6):
            for c in range(3):
                out.append((rgb[a + x + c] + rgb[a + x + 3 + c] + rgb[b + x + c] + rgb[b + x + 3 + c]) // 4)
    return w // 2, h // 2, bytes(out)


if __name__ == "__main__":
    picture = read_ppm(sys.argv[1])
    if "--half" in sys.argv[3:]:
        picture = half(*picture)
    write_png(sys.argv[2], *picture)
