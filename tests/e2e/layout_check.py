#!/usr/bin/env python3
"""Tours the interface in every language at three window shapes and checks the boxes.

usage: layout_check.py PETPEN WORKDIR [--sheets DIR] [--lang L ...] [--shape WxH ...]

For each language and shape, `petpen --tour` shows the menu, every popup the main screen tours (the
tour lists the screens it shot in tour.txt), a stage and its clear panel, and writes a shot and a JSON
report of each. It runs both ways:
with the default ads (Continue plays a video) and with no video to show (Continue's toast). The run
fails when a text does not fit its box (or, on a control, runs outside the control), when two
controls a tap can reach overlap, when a scroll view at rest shows an item cut by its edge, when a
pet's centre stands under a control or outside the pen area the interface leaves free, when a toast
covers a control a tap can reach, or when a rebirth trophy is hidden (off screen, under a control
or behind a pet), or when a popup's screen does not show that popup open. With --sheets, one contact
sheet per language is written there.
Exit 77 (skipped) when no window can be had.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

SKIP = 77
# Phone portrait, a tall phone at full resolution, a landscape desktop window.
SHAPES = ["450x800", "1080x1920", "1280x720"]
# The default ads: Continue plays a video. Without a video, a toast says so (a shorter tour). The
# popups between the menu and the stage are the ones the game registers; these screens are the tour's
# own and must all be there.
SCREENS = ["menu", "move", "movecode", "movecompare", "stage", "fail", "failvideo", "clear"]
NOFILL = ["stage", "fail", "failtoast"]
TUTORIAL = ["tutorial"]
# The options popup's pages of moving progress show the options popup open under them.
PAGE_OF = {"move": "options", "movecode": "options", "movecompare": "options"}
OWN_SCREENS = set(SCREENS + NOFILL + TUTORIAL) - set(PAGE_OF)

# Pixels of slack: anti-aliased edges and rounding of the layout.
SLACK = 2.0
THUMB = 320


def inside(inner, outer, slack):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return ix >= ox - slack and iy >= oy - slack and ix + iw <= ox + ow + slack and iy + ih <= oy + oh + slack


def overlap(a, b):
    w = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    h = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return w > SLACK and h > SLACK


def contains(box, point):
    x, y = point
    return box[0] <= x <= box[0] + box[2] and box[1] <= y <= box[1] + box[3]


def in_shape(point, box, shape, slack):
    """Whether a point lies in a control's visible shape: its circle, its pill, or its box."""
    x, y = point
    bx, by, bw, bh = box
    if not inside([x, y, 0, 0], box, slack):
        return False
    if shape == "circle":
        cx, cy, rx, ry = bx + bw / 2, by + bh / 2, bw / 2 + slack, bh / 2 + slack
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
    if shape == "pill":
        r = min(bw, bh) / 2
        # The straight middle, or within the half circles at the ends.
        cx = min(max(x, bx + r), bx + bw - r) if bw >= bh else bx + bw / 2
        cy = by + bh / 2 if bw >= bh else min(max(y, by + r), by + bh - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= (r + slack) ** 2
    return True


def check_report(report, where):
    """The faults of one screen's report, as lines."""
    faults = []
    # A popup's screen shows that popup open (by the name it registered).
    screen = report["screen"]
    if screen not in OWN_SCREENS:
        popup = PAGE_OF.get(screen, screen)
        if popup not in report.get("popups", []):
            faults.append(f'{where}: the popup "{popup}" is not open (open: {report.get("popups", [])})')
    # Texts under a modal's dim are out of play; the rest must read cleanly.
    texts = [t for t in report["texts"] if not t.get("covered")]
    for t in texts:
        label = f'{where}: text {t["name"]} "{t["text"]}"'
        if not t["fits"]:
            faults.append(f"{label} does not fit its box {t['box']} (needs {t['ink'][2]:.0f}x{t['ink'][3]:.0f} at {t['px']} px)")
            continue
        control = t.get("controlBox")
        box = t["box"]
        centre = [box[0] + box[2] / 2, box[1] + box[3] / 2]
        # A label set on a control (not a caption under it or a badge on its corner) stays in its shape.
        if control is not None and in_shape(centre, control, t.get("controlShape", ""), 0):
            x, y, w, h = t["ink"]
            corners = [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]
            if not all(in_shape(c, control, t.get("controlShape", ""), SLACK) for c in corners):
                faults.append(f"{label} runs out of its {t.get('controlShape', '')} control {t['control']} {control} (ink {t['ink']})")
    # The labels of one control speak in one font ("30s" under "Continue").
    fonts = {}
    for t in texts:
        if "control" in t:
            fonts.setdefault(t["control"], set()).add(t["font"])
    for control, names in sorted(fonts.items()):
        if len(names) > 1:
            faults.append(f"{where}: the labels of {control} mix fonts {sorted(names)}")
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            if overlap(a["ink"], b["ink"]):
                faults.append(f'{where}: texts "{a["text"]}" {a["ink"]} and "{b["text"]}" {b["ink"]} are drawn over each other')
    # A pet model on a plate or a button stays off the texts around it (ears over a message).
    for m in report.get("models", []):
        for t in texts:
            if overlap(m["box"], t["ink"]):
                faults.append(f'{where}: model {m["anchor"]} {m["box"]} is drawn over the text "{t["text"]}" {t["ink"]}')
    controls = report["controls"]
    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            if a["inside"] == b["name"] or b["inside"] == a["name"]:
                continue
            if overlap(a["box"], b["box"]):
                faults.append(f"{where}: controls {a['name']} {a['box']} and {b['name']} {b['box']} overlap")
    # A scrolling row at rest shows each item whole or not at all: no cell cut by the viewport's edge.
    for view in report.get("scrollViews", []):
        port = view["viewport"]
        for item in view["items"]:
            if overlap(item["box"], port) and not inside(item["box"], port, SLACK):
                faults.append(f'{where}: {item["name"]} {item["box"]} is cut by the edge of {view["name"]} {port}')
    # A toast never covers what a tap reaches.
    for toast in report.get("toasts", []):
        for c in controls:
            if overlap(toast["box"], c["box"]):
                faults.append(f'{where}: toast "{toast["text"]}" {toast["box"]} covers {c["name"]} {c["box"]}')
    # Trophies stand whole on screen, clear of the controls and of every pet's body (in the pen's
    # own screens: behind a popup's dim they are out of play, like every other thing there).
    width, height = report.get("width", 0), report.get("height", 0)
    for trophy in report.get("trophies", []) if report["screen"] in ("menu", "stage", "tutorial") else []:
        box = trophy["box"]
        label = f'{where}: trophy {trophy["name"]} {box}'
        if width and height and not inside(box, [0, 0, width, height], SLACK):
            faults.append(f"{label} is off screen")
        for c in controls:
            if overlap(box, c["box"]):
                faults.append(f"{label} is under {c['name']} {c['box']}")
        for pet in report["pets"]:
            if "box" in pet and overlap(box, pet["box"]):
                faults.append(f"{label} is behind pet {pet['id']} {pet['box']}")
    if report["screen"] == "tutorial":
        # The guided merge's pets stand clear of its message.
        for pet in report["pets"]:
            for t in texts:
                if contains(t["box"], pet["at"]):
                    faults.append(f'{where}: pet {pet["id"]} at {pet["at"]} stands under the text "{t["text"]}" {t["box"]}')
    if report["screen"] in ("menu", "stage", "tutorial"):
        free = report.get("penArea")
        for pet in report["pets"]:
            for c in controls:
                if contains(c["box"], pet["at"]):
                    faults.append(f"{where}: pet {pet['id']} at {pet['at']} stands under {c['name']} {c['box']}")
            if free is not None and not contains([free[0] - SLACK, free[1] - SLACK, free[2] + 2 * SLACK, free[3] + 2 * SLACK], pet["at"]):
                faults.append(f"{where}: pet {pet['id']} at {pet['at']} is outside the free pen area {free}")
    return faults


def run_tour(petpen, work, lang, shape, kind):
    """One tour in a fresh data folder: a returning player's every screen with the default ads,
    the same player's fail without a video, or a first-time player's guided merge."""
    folder = os.path.join(work, f"{lang}_{shape}_{kind}")
    shutil.rmtree(folder, ignore_errors=True)
    data = folder + "_data"
    shutil.rmtree(data, ignore_errors=True)
    args = [petpen, "--tour", folder, "--window", shape, "--lang", lang, "--seed", "7", "--data-dir", data]
    if kind == "nofill":
        args += ["--ads", "nofill", "--tour-screens", ",".join(NOFILL)]
    elif kind == "tutorial":
        args += ["--tour-screens", ",".join(TUTORIAL)]

    proc = subprocess.run(args, capture_output=True, text=True, timeout=600)
    return folder, proc


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def write_sheet(path, cells, columns, rows, title_rows):
    """cells: {(row, column): (w, h, rgb)}; each in a THUMB square, centred on grey."""
    width, height = columns * THUMB, rows * THUMB
    canvas = bytearray(b"\x30" * (width * height * 3))
    for (row, column), (w, h, rgb) in cells.items():
        x0 = column * THUMB + (THUMB - w) // 2
        y0 = row * THUMB + (THUMB - h) // 2
        for y in range(h):
            start = ((y0 + y) * width + x0) * 3
            canvas[start:start + w * 3] = rgb[y * w * 3:(y + 1) * w * 3]
    raw = b"".join(b"\x00" + bytes(canvas[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("petpen")
    parser.add_argument("work")
    parser.add_argument("--sheets")
    parser.add_argument("--lang", action="append")
    parser.add_argument("--shape", action="append")
    parser.add_argument("--jobs", type=int, default=3)
    a = parser.parse_args()
    # Every language of the game's table unless told which.
    langs = a.lang or subprocess.run([a.petpen, "--languages"], capture_output=True, text=True, check=True,
                                     timeout=60).stdout.split()
    shapes = a.shape or SHAPES
    os.makedirs(a.work, exist_ok=True)
    # A returning player's tour both ways, and a first-time player's guided merge.
    kinds = {"tour": SCREENS, "nofill": NOFILL, "tutorial": TUTORIAL}
    jobs = [(lang, shape, kind) for lang in langs for shape in shapes for kind in kinds]
    with ThreadPoolExecutor(max_workers=a.jobs) as pool:
        results = list(pool.map(lambda j: (j, run_tour(a.petpen, a.work, j[0], j[1], j[2])), jobs))

    faults, ran = [], 0
    tour_screens = {}
    for (lang, shape, kind), (folder, proc) in results:
        where = f"{lang} {shape}"
        if proc.returncode != 0:
            if "cannot open a window" in proc.stderr:
                print(f"layout_check: skipped, no window: {proc.stderr.strip()}")
                return SKIP
            faults.append(f"{where}: petpen exited {proc.returncode}: {proc.stderr.strip()[-600:]}")
            continue
        ran += 1
        screens = kinds[kind]
        if kind == "tour":
            index = os.path.join(folder, "tour.txt")
            if not os.path.exists(index):
                faults.append(f"{where}: the tour wrote no index")
                continue
            with open(index, encoding="utf-8") as f:
                screens = [line.strip() for line in f if line.strip()]
            faults += [f"{where}: the tour did not show {s}" for s in SCREENS if s not in screens]
            tour_screens.setdefault("columns", screens)
        for screen in screens:
            path = os.path.join(folder, screen + ".json")
            if not os.path.exists(path):
                faults.append(f"{where}: no report of {screen}")
                continue
            with open(path, encoding="utf-8") as f:
                faults += check_report(json.load(f), f"{where} {screen}")

    if a.sheets:
        os.makedirs(a.sheets, exist_ok=True)
        # The tour's screens up to the video, then the toast in its place, the clear and the tutorial.
        tour = [s for s in tour_screens.get("columns", []) if s != "clear"]
        sheet_columns = tour + ["failtoast", "clear", "tutorial"]
        for lang in langs:
            cells = {}
            for row, shape in enumerate(shapes):
                for column, screen in enumerate(sheet_columns):
                    kind = "tutorial" if screen in TUTORIAL else ("nofill" if screen == "failtoast" else "tour")
                    folder = f"{lang}_{shape}_{kind}"
                    thumb = os.path.join(a.work, folder, screen + ".thumb.ppm")
                    if os.path.exists(thumb):
                        cells[(row, column)] = read_ppm(thumb)
            write_sheet(os.path.join(a.sheets, f"layout_{lang}.png"), cells, len(sheet_columns), len(shapes), 0)

    for line in faults:
        print(line)
    print(f"layout_check: {ran} tours, {len(faults)} faults")
    return 1 if faults or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
