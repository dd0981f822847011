#!/usr/bin/env python3
"""Draws the stage funnel (the dashboard query's TabSeparatedWithNames output) as a PNG bar chart.

    analytics/funnel-chart.py funnel.tsv out.png

One bar per stage, its height the share of installs that cleared it; the stage number under each
bar and the share in per cent above it. Plain Python: zlib and a 3x5 digit font.
"""
import struct
import sys
import zlib

DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "001", "001", "001"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "%": ["101", "001", "010", "100", "101"],
}
BACK, AXIS, BAR, TEXT = (255, 255, 255), (90, 90, 90), (242, 140, 56), (40, 40, 40)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip())
        return 2
    rows = [line.split("\t") for line in open(argv[0], encoding="utf-8").read().splitlines()[1:] if line]
    stages = [(int(r[0]), float(r[2])) for r in rows]
    if not stages:
        print("funnel-chart: no rows in " + argv[0], file=sys.stderr)
        return 1
    bar, gap, scale, plot_h, margin = 30, 10, 2, 300, 30
    width = margin * 2 + len(stages) * (bar + gap)
    height = plot_h + margin * 2 + 20
    pixels = [[BACK] * width for _ in range(height)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(height, y1)):
            row = pixels[y]
            for x in range(max(0, x0), min(width, x1)):
                row[x] = colour

    def text(s, cx, y):
        x = cx - (len(s) * 4 * scale - scale) // 2
        for ch in s:
            for gy, bits in enumerate(DIGITS[ch]):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, TEXT)
            x += 4 * scale

    base = margin + 12 + plot_h
    rect(margin - 4, base, width - margin + 4, base + 2, AXIS)
    rect(margin - 4, margin + 12, margin - 2, base, AXIS)
    for i, (stage, share) in enumerate(stages):
        x = margin + i * (bar + gap) + gap // 2
        top = base - int(round(share * plot_h))
        rect(x, top, x + bar, base, BAR)
        text(str(stage), x + bar // 2, base + 6)
        text("%d%%" % round(share * 100), x + bar // 2, top - 14)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(argv[1], "wb") as f:
        f.write(png)
    print("funnel-chart: %d stages drawn to %s" % (len(stages), argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
