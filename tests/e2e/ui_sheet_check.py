#!/usr/bin/env python3
"""Renders the interface sheet in a real (offscreen) window and checks the picture.

usage: ui_sheet_check.py PETPEN_UI_SHEET OUT.png WIDTHxHEIGHT
The sheet prints the screen rectangle of each of its texts; every one of them must hold
text-coloured pixels, and texts in all five languages must be there.
Exit 77 (skipped) when no window or GL context can be had on this machine.
"""
import collections
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshot_check import decode_png  # noqa: E402

SKIP = 77


def distance(a, b):
    return sum(abs(a[i] - b[i]) for i in range(3))


def main():
    tool, out, size = sys.argv[1], sys.argv[2], sys.argv[3]
    want_w, want_h = (int(v) for v in size.split("x"))
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run([tool, "--screenshot", out, "--window", size], env=env, capture_output=True,
                         text=True, timeout=240)
    if run.returncode == 3:
        print("no window or GL context here; skipped\n" + run.stderr)
        return SKIP
    if run.returncode != 0 or not os.path.exists(out):
        print(f"ui sheet exited {run.returncode}\n{run.stdout}\n{run.stderr}")
        return 1
    if "no font file" in run.stderr:
        print("warning: a font is missing, texts use a fallback:\n" + run.stderr)
    texts = json.loads(run.stdout.strip().splitlines()[-1])["texts"]
    width, height, rows = decode_png(out)
    if (width, height) != (want_w, want_h):
        print(f"picture is {width}x{height}, the window was {want_w}x{want_h}")
        return 1
    counts = collections.Counter(p for row in rows for p in row)
    if len(counts) < 16:
        print(f"only {len(counts)} colours: the frame is blank or nearly so")
        return 1

    failures = []
    for t in texts:
        x, y, w, h = (int(round(v)) for v in t["rect"])
        top = height - (y + h)  # the rectangles have their origin at the bottom left
        pixels = [rows[r][c] for r in range(max(top, 0), min(top + h, height))
                  for c in range(max(x, 0), min(x + w, width))]
        if not pixels:
            failures.append(f"{t['name']}: rectangle {t['rect']} is off the picture")
            continue
        ground = collections.Counter(pixels).most_common(1)[0][0]
        ink = sum(1 for p in pixels if distance(p, ground) > 90)
        if ink < max(20, len(pixels) // 50):
            failures.append(f"{t['name']} ({t['lang']}): {ink} text pixels of {len(pixels)}")
    # The game's languages, as the tool knows them from the game's language table.
    languages = set(subprocess.run([tool, "--languages"], capture_output=True, text=True, check=True,
                                   timeout=60).stdout.split())
    missing = languages - {t["lang"] for t in texts}
    if missing:
        failures.append(f"no text in {sorted(missing)}")
    if failures:
        print("\n".join(failures))
        return 1
    print(f"ok: {width}x{height}, {len(counts)} colours, {len(texts)} texts with ink")
    return 0


if __name__ == "__main__":
    sys.exit(main())
