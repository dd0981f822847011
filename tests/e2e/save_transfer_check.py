#!/usr/bin/env python3
"""Moving progress from a shell: --export-save and --import-save on real data folders.

usage: save_transfer_check.py PETPEN WORKDIR

A profile the bot played is exported and imported into a fresh folder and into one with a game
of its own: both then hold the same keys, kinds and values, and the analytics log the import.
Refused files (damaged, cut, another game's, a newer version's, missing) exit 1 with the reason
on stderr and leave the folder exactly as it was (or not made at all).
"""
import hashlib
import os
import shutil
import sqlite3
import subprocess
import sys
import zlib

ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def run(petpen, *args, expect_rc=0):
    done = subprocess.run([petpen, *args], capture_output=True, text=True, timeout=300)
    if done.returncode != expect_rc:
        fail(f"{' '.join(args)} exited {done.returncode}, expected {expect_rc}\n{done.stderr[-2000:]}")
    return done


def rows(folder):
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite3"))
    try:
        return sorted(db.execute("SELECT key, kind, value FROM prefs").fetchall())
    finally:
        db.close()


def snapshot(folder):
    if not os.path.exists(folder):
        return None
    seen = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            seen[name] = (hashlib.sha256(f.read()).hexdigest(), os.stat(path).st_mtime_ns)
    return seen


def code_text(raw):
    bits, value, out = 0, 0, ""
    for byte in raw:
        value = (value << 8) | byte
        bits += 8
        while bits >= 5:
            bits -= 5
            out += ALPHABET[(value >> bits) & 31]
    if bits:
        out += ALPHABET[(value << (5 - bits)) & 31]
    return "PETPEN-" + "-".join(out[i:i + 5] for i in range(0, len(out), 5))


def sealed(version, payload):
    body = bytes([version]) + payload
    return code_text(body + zlib.crc32(b"PETPEN" + body).to_bytes(4, "big"))


def main():
    petpen, work = sys.argv[1], sys.argv[2]
    fresh(work)
    played = os.path.join(work, "played")
    run(petpen, "--headless", "--autoplay", "--stages", "2", "--seed", "5", "--data-dir", played)
    code = os.path.join(work, "progress.txt")
    run(petpen, "--export-save", code, "--data-dir", played)
    with open(code) as f:
        text = f.read().strip()
    if not text.startswith("PETPEN-"):
        fail("the exported file holds no code: " + text[:80])
    want = rows(played)
    if ("level", "int", 3) not in want:
        fail(f"the bot's two stages did not reach level 3: {want}")

    # A fresh folder, and one where another game had started.
    other = os.path.join(work, "other")
    run(petpen, "--headless", "--frames", "30", "--seed", "1", "--data-dir", other, "--lang", "ja")
    for target in (os.path.join(work, "fresh"), other):
        done = run(petpen, "--import-save", code, "--data-dir", target)
        if "imported level 3" not in done.stdout:
            fail("the import does not say what it brought: " + done.stdout)
        got = rows(target)
        if got != want:
            fail(f"{target} holds {got}, expected {want}")
        with open(os.path.join(target, "analytics.jsonl")) as f:
            if '"name":"profile_import"' not in f.read():
                fail("no import event in " + target)
    # The imported folder plays on from the imported level.
    done = run(petpen, "--headless", "--autoplay", "--stages", "1", "--seed", "2", "--data-dir", other)
    if "stage level=3 " not in done.stdout:
        fail("the imported profile does not play level 3: " + done.stdout[-500:])

    good = text
    flipped = list(good)
    flipped[20] = "A" if flipped[20] != "A" else "B"
    refused = {
        "damaged": ("".join(flipped), "damaged"),
        "cut": (good[:-6], "damaged"),
        "other-game": ("FARMX-8Z2KQ-00AA1-7TTR9", "not a PetPen transfer code"),
        "newer": (sealed(2, bytes([0x01, 0x08, 0x02])), "newer version"),
        "empty": ("", "no code"),
    }
    target = os.path.join(work, "fresh")
    absent = os.path.join(work, "never-made")
    for name, (content, reason) in refused.items():
        path = os.path.join(work, name + ".txt")
        with open(path, "w") as f:
            f.write(content + "\n")
        for folder in (target, absent):
            before = snapshot(folder)
            done = run(petpen, "--import-save", path, "--data-dir", folder, expect_rc=1)
            if reason not in done.stderr:
                fail(f"{name}: the reason is not given: {done.stderr!r}")
            if snapshot(folder) != before:
                fail(f"{name}: the refused import changed {folder}")
    before = snapshot(target)
    done = run(petpen, "--import-save", os.path.join(work, "no-such-file.txt"), "--data-dir", target,
               expect_rc=1)
    if "no such file" not in done.stderr or snapshot(target) != before:
        fail("a missing file is not refused cleanly: " + done.stderr)
    run(petpen, "--import-save", code, "--export-save", code, expect_rc=2)
    print("ok")


if __name__ == "__main__":
    main()
