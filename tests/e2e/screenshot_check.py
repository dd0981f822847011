#!/usr/bin/env python3
"""Runs petpen in a real (offscreen) window, takes a screenshot and checks the picture.

usage: screenshot_check.py PETPEN OUT.png WIDTHxHEIGHT [petpen args...]
Exit 77 (skipped) when no window or GL context can be had on this machine.
"""
import collections
import os
import struct
import subprocess
import sys
import zlib

SKIP = 77


def decode_png(path):
    """Width, height and rows of RGBA tuples of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def main():
    petpen, out, size = sys.argv[1], sys.argv[2], sys.argv[3]
    want_w, want_h = (int(v) for v in size.split("x"))
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run([petpen, "--screenshot", out, "--window", size] + sys.argv[4:],
                         env=env, capture_output=True, text=True, timeout=240)
    if run.returncode == 3 or "cannot open a window" in run.stderr:
        print("no window or GL context here; skipped\n" + run.stderr)
        return SKIP
    if run.returncode != 0:
        print(f"petpen exited {run.returncode}\n{run.stdout}\n{run.stderr}")
        return 1
    if not os.path.exists(out):
        print("petpen exited 0 but wrote no " + out)
        return 1
    width, height, rows = decode_png(out)
    if (width, height) != (want_w, want_h):
        print(f"picture is {width}x{height}, the window was {want_w}x{want_h}")
        return 1
    counts = collections.Counter(p for row in rows for p in row)
    if len(counts) < 16:
        print(f"only {len(counts)} colours: the frame is blank or nearly so")
        return 1
    # The menu pen: pets stand about the ground. A pet pixel is far from the ground's colour and
    # not merely darker in every channel (that is a shadow); the pet pixels must cover a fair
    # share of the picture in several separate places. The lawn is textured, so no single colour
    # stands for it (a flat button may be the most common one): the ground's colour is the mean
    # of the most common coarse colour bin.
    bins = collections.Counter(tuple(v // 24 for v in p) for p in counts.elements())
    top = bins.most_common(1)[0][0]
    members = [(p, n) for p, n in counts.items() if tuple(v // 24 for v in p) == top]
    total = sum(n for _, n in members)
    ground = tuple(sum(p[i] * n for p, n in members) // total for i in range(3))

    def is_pet(p):
        far = sum(abs(p[i] - ground[i]) for i in range(3)) > 80
        shadow = all(p[i] <= ground[i] + 8 for i in range(3))
        return far and not shadow

    cell = 10
    cells = set()
    pet_pixels = 0
    for y0 in range(0, height, cell):
        for x0 in range(0, width, cell):
            n = sum(1 for y in range(y0, min(y0 + cell, height)) for x in range(x0, min(x0 + cell, width))
                    if is_pet(rows[y][x]))
            pet_pixels += n
            if n >= cell * cell // 4:
                cells.add((x0 // cell, y0 // cell))
    blobs, seen = 0, set()
    for start in cells:
        if start in seen:
            continue
        blobs += 1
        stack = [start]
        seen.add(start)
        while stack:
            cx, cy = stack.pop()
            for nxt in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                if nxt in cells and nxt not in seen:
                    seen.add(nxt)
                    stack.append(nxt)
    share = pet_pixels / float(width * height)
    if share < 0.01 or blobs < 2:
        print(f"no pets in the pen: {share:.1%} pet-coloured pixels in {blobs} places (ground {ground})")
        return 1
    # The level caption sits in its pill at the top centre: dark ink must be there.
    x0, x1, y0, y1 = width // 4, width * 3 // 4, height // 50, height // 10
    ink = sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(rows[y][x][:3]) < 3 * 110)
    ink_share = ink / float((x1 - x0) * (y1 - y0))
    if ink_share < 0.02:
        print(f"no level caption: {ink_share:.1%} dark pixels at the top centre")
        return 1
    print(f"ok: {width}x{height}, {len(counts)} colours, ground {ground}, pets {share:.1%} in {blobs} places, "
          f"caption ink {ink_share:.1%}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
