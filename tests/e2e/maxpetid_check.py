#!/usr/bin/env python3
"""A fresh profile stores maxpetid = basicAnimal; at level 3 the next start adds the first two
stage records' addanimal. Usage: maxpetid_check.py PETPEN WORKDIR"""
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path


def run(petpen, data):
    done = subprocess.run([petpen, "--headless", "--frames", "240", "--seed", "1", "--data-dir", str(data)],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        sys.exit(f"petpen exited {done.returncode}\n{done.stderr}")


def value(data, key):
    with sqlite3.connect(data / "prefs.sqlite3") as db:
        row = db.execute("SELECT kind, value FROM prefs WHERE key = ?", (key,)).fetchone()
    return row


def main():
    petpen, work = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    run(petpen, work)
    first = value(work, "maxpetid")
    if first != ("int", 3):
        sys.exit(f"fresh start: maxpetid is {first}, expected ('int', 3)")
    with sqlite3.connect(work / "prefs.sqlite3") as db:
        db.execute("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES ('level', 'int', 3)")
    run(petpen, work)
    second = value(work, "maxpetid")
    if second != ("int", 5):
        sys.exit(f"level 3: maxpetid is {second}, expected ('int', 5)")
    print("maxpetid ok: 3 on a fresh start, 5 at level 3")


if __name__ == "__main__":
    main()
