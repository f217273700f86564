#!/usr/bin/env python3
"""Draws the page's home-screen icons at build time: three claw slashes across a dark green
tile, as PNG files. Usage: make_icons.py OUTPUT_FOLDER

icon-192.png and icon-512.png are a rounded tile on a clear ground; icon-maskable-512.png fills
the whole square, with the slashes inside the middle 80 % that every mask keeps."""
import math
import struct
import sys
import zlib
from pathlib import Path

TILE = (0x1D, 0x2B, 0x1F)
SLASH = (0xE8, 0x7A, 0x2C)
EDGE = (0xF3, 0xE6, 0xC8)


def segment_distance(px, py, ax, ay, bx, by):
    """Distance from p to the segment ab, and where along it (0..1) the nearest point is."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)), t


def slash_distance(x, y, scale):
    """Signed distance (in units of the icon's side) to the nearest of three tapered slashes."""
    best = 1e9
    for k in (-1, 0, 1):
        off = k * 0.17 * scale
        ax, ay = 0.5 + 0.26 * scale + off, 0.5 - 0.30 * scale + off * 0.35
        bx, by = 0.5 - 0.26 * scale + off, 0.5 + 0.30 * scale + off * 0.35
        d, t = segment_distance(x, y, ax, ay, bx, by)
        # Thick in the middle, sharp at both ends, as a claw's cut.
        radius = 0.055 * scale * math.sin(math.pi * t) ** 0.6
        best = min(best, d - radius)
    return best


def rounded_square_distance(x, y, half, radius):
    qx = abs(x - 0.5) - (half - radius)
    qy = abs(y - 0.5) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(distance, pixel):
    return min(1.0, max(0.0, 0.5 - distance / pixel))


def draw(size, maskable):
    pixel = 1.0 / size
    rows = []
    scale = 0.8 if maskable else 0.92
    for j in range(size):
        row = bytearray([0])  # PNG filter: none
        y = (j + 0.5) * pixel
        for i in range(size):
            x = (i + 0.5) * pixel
            tile = 1.0 if maskable else coverage(rounded_square_distance(x, y, 0.48, 0.11), pixel)
            d = slash_distance(x, y, scale)
            slash = coverage(d, pixel)
            edge = coverage(d - 0.012, pixel) - slash  # a pale rim around each cut
            r = TILE[0] * (1 - slash - edge) + SLASH[0] * slash + EDGE[0] * edge
            g = TILE[1] * (1 - slash - edge) + SLASH[1] * slash + EDGE[1] * edge
            b = TILE[2] * (1 - slash - edge) + SLASH[2] * slash + EDGE[2] * edge
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(255 * tile + 0.5)))
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        (out / name).write_bytes(draw(size, maskable))


if __name__ == "__main__":
    main()
