#!/usr/bin/env python3
"""Draws the web page's home-screen icons (a round pet face on the pen's green) into
app/web/page/icons/. Pure Python: run it again after changing the drawing."""
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "app" / "web" / "page" / "icons"

GREEN = (154, 215, 167)
DARK = (47, 138, 76)
FUR = (246, 201, 120)
INNER = (250, 226, 178)
EYE = (52, 40, 36)
BLUSH = (240, 150, 140)


def inside_round_rect(x, y, radius):
    # Unit square with rounded corners.
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y, maskable):
    # Coordinates in 0..1, y down. A maskable icon keeps the face inside the middle 80 %.
    s = 0.78 if maskable else 1.0
    fx = (x - 0.5) / s + 0.5
    fy = (y - 0.5) / s + 0.5
    if not maskable and not inside_round_rect(x, y, 0.22):
        return None
    colour = GREEN
    if fy > 0.86:
        colour = DARK  # the pen's grass edge
    for ex in (0.30, 0.70):  # ears
        if circle(fx, fy, ex, 0.30, 0.13):
            colour = FUR
        if circle(fx, fy, ex, 0.30, 0.07):
            colour = INNER
    if circle(fx, fy, 0.5, 0.56, 0.30):
        colour = FUR
    if circle(fx, fy, 0.5, 0.66, 0.14):
        colour = INNER
    for ex in (0.39, 0.61):
        if circle(fx, fy, ex, 0.52, 0.045):
            colour = EYE
        if circle(fx, fy, ex + 0.015, 0.505, 0.014):
            colour = (255, 255, 255)
    for bx in (0.30, 0.70):
        if circle(fx, fy, bx, 0.64, 0.045):
            colour = BLUSH
    if circle(fx, fy, 0.5, 0.62, 0.035):
        colour = EYE  # nose
    return colour


def render(size, maskable):
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size, maskable)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes([round(acc[0] / (acc[3] / 255)), round(acc[1] / (acc[3] / 255)),
                              round(acc[2] / (acc[3] / 255)), round(alpha)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in (("icon-180.png", 180, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)):
        (OUT / name).write_bytes(png(size, render(size, maskable)))
        print(OUT / name)


if __name__ == "__main__":
    main()
