#!/usr/bin/env python3
"""The bot plays the real game headless; its report and the saved progress must agree.

usage: autoplay_check.py PETPEN WORKDIR progress|hint|timeout-continue|last-kind

progress: three stages from a fresh data folder end at level 4 (saved), a second run of one stage
          on the same folder starts at level 4 and ends at 5.
hint:     one stage from a fresh folder, with the hint button for every merge it may.
timeout-continue: the first stage runs out, the rewarded video's continue is taken, it clears.
last-kind: with the purchase kind stored at the last kind, thirty stages all clear, and the
          goldfish's pairs laid in them were merged too.
"""
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import xml.etree.ElementTree as ET

STAGE = re.compile(r"^stage level=(\d+) seconds=(\d+\.\d\d) merges=(\d+) stars=(\d+) laid=(\d+)$")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def play(petpen, data, *args):
    cmd = [petpen, "--headless", "--autoplay", "--seed", "1", "--data-dir", data, *args]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    lines = [line for line in run.stdout.splitlines() if line.strip()]
    if run.returncode != 0:
        fail(f"{' '.join(cmd)} exited {run.returncode}\n{run.stdout}\n{run.stderr[-4000:]}")
    if not lines:
        fail(f"{' '.join(cmd)} printed nothing")
    try:
        summary = json.loads(lines[-1])
    except json.JSONDecodeError:
        fail(f"the last line is not JSON: {lines[-1]!r}")
    for key in ("stages_cleared", "level", "merges", "game_seconds", "frames"):
        if key not in summary:
            fail(f"the summary has no {key}: {lines[-1]}")
    stages = []
    for line in lines[:-1]:
        match = STAGE.match(line)
        if not match:
            fail(f"not a stage line: {line!r}")
        stages.append(tuple(int(g) if i != 1 else float(g) for i, g in enumerate(match.groups())))
    if len(stages) != summary["stages_cleared"]:
        fail(f"{len(stages)} stage lines for {summary['stages_cleared']} stages cleared")
    if sum(s[2] for s in stages) != summary["merges"]:
        fail(f"the stage lines' merges do not add up to {summary['merges']}")
    return summary, stages


def saved(data, key):
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
    return None if row is None else row[0]


def config_value(name, key):
    root = ET.parse(os.path.join(os.environ["PETPEN_ASSETS"], "Config", name + ".xml")).getroot()
    items = list(root.find("dict"))
    for i, item in enumerate(items):
        if item.tag == "key" and item.text == key:
            return items[i + 1]
    fail(f"no {key} in {name}")


def config_int(name, key):
    return int(config_value(name, key).text)


def stage_records():
    """(animalcount, addanimal) of every stage record, in order."""
    records = []
    for record in config_value("LevelDataObject", "Datas"):
        items = list(record)
        fields = {items[i].text: int(items[i + 1].text) for i in range(0, len(items), 2)}
        records.append((fields["animalcount"], fields["addanimal"]))
    return records


def expect(what, got, want):
    if got != want:
        fail(f"{what}: {got!r}, expected {want!r}")


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def progress(petpen, work):
    data = fresh(os.path.join(work, "progress"))
    summary, stages = play(petpen, data, "--stages", "3")
    expect("stages cleared", summary["stages_cleared"], 3)
    expect("levels played", [s[0] for s in stages], [1, 2, 3])
    expect("level", summary["level"], 4)
    expect("saved level", saved(data, "level"), 4)
    # The same folder goes on where the first run stopped.
    summary, stages = play(petpen, data, "--stages", "1")
    expect("levels played", [s[0] for s in stages], [4])
    expect("level", summary["level"], 5)
    expect("saved level", saved(data, "level"), 5)


def hint(petpen, work):
    data = fresh(os.path.join(work, "hint"))
    summary, stages = play(petpen, data, "--stages", "1", "--bot", "hint")
    expect("stages cleared", summary["stages_cleared"], 1)
    expect("level", summary["level"], 2)
    base = config_int("LevelDataObject", "baseHint")
    # Every merge the hints could pay for was a hint, except the first stage's guided merge,
    # which the tutorial makes the player drag (the hint button waits during that step).
    guided = 1 if saved(data, "tutorial_purchasepet") == 1 else 0
    expect("hints left", saved(data, "playerhint"), max(base - (stages[0][2] - guided), 0))


def timeout_continue(petpen, work):
    data = fresh(os.path.join(work, "timeout-continue"))
    summary, stages = play(petpen, data, "--stages", "1", "--bot", "timeout-continue", "--ads", "fill")
    expect("stages cleared", summary["stages_cleared"], 1)
    expect("level", summary["level"], 2)
    expect("saved level", saved(data, "level"), 2)
    expect("first rewarded video", saved(data, "firstrewardedvideo"), 1)
    # The analytics file holds the reward's events, then the cleared stage's, in this order.
    with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8") as f:
        names = [json.loads(line)["name"] for line in f if line.strip()]
    wanted = ["ad_custom_reward", "ad_custom_all", "RV_continue", "ad_custom_first_reward", "LEVEL1"]
    at = [names.index(w) if w in names else -1 for w in wanted]
    if -1 in at or at != sorted(at):
        fail(f"analytics events out of order or missing: {list(zip(wanted, at))}")

    # Without a video to show the continue is not available: exit 1, and the player saw the toast.
    data = fresh(os.path.join(work, "timeout-nofill"))
    cmd = [petpen, "--headless", "--autoplay", "--seed", "1", "--data-dir", data, "--stages", "1", "--bot",
           "timeout-continue", "--ads", "nofill"]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    expect("exit status without a video", run.returncode, 1)
    if "autoplay failed" not in run.stderr:
        fail("no reason on stderr: " + run.stderr[-2000:])
    with open(os.path.join(data, "petpen.log"), encoding="utf-8") as f:
        if "toast error.message.adnotready" not in f.read():
            fail("the log shows no error.message.adnotready toast")


def last_kind(petpen, work):
    data = fresh(os.path.join(work, "last-kind"))
    # A short first run makes the profile; then the purchase kind is set to the last kind.
    subprocess.run([petpen, "--headless", "--frames", "300", "--seed", "1", "--data-dir", data],
                   capture_output=True, timeout=120, check=True)
    kinds = len(config_value("AnimalListObject", "animalObjects"))
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        db.execute("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES ('currentpetid', 'int', ?)", (kinds,))
    summary, stages = play(petpen, data, "--stages", "30")
    expect("stages cleared", summary["stages_cleared"], 30)
    expect("level", summary["level"], 31)
    # A stage of level L lays out min(animalcount, maxpetid) pairs; every merge beyond that was a
    # pair the goldfish laid in the stage.
    records = stage_records()
    max_pet = config_int("LevelDataObject", "basicAnimal")
    laid = 0
    for level, _, merges, stars, reported in stages:
        count, add = records[(level - 1) % len(records)]
        pairs = min(count, max_pet)
        if merges < pairs or merges != stars:
            fail(f"level {level}: {merges} merges and {stars} stars for {pairs} pairs")
        if merges - pairs != reported or reported > 1:
            fail(f"level {level}: {merges - pairs} pairs laid, the stage line says {reported} (at most 1)")
        laid += merges - pairs
        max_pet = min(max_pet + add, kinds)
    if laid == 0:
        fail("no stage had a laid pair: the run did not show what it is for")


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    petpen, work, scenario = sys.argv[1:]
    scenarios = {"progress": progress, "hint": hint, "timeout-continue": timeout_continue, "last-kind": last_kind}
    scenarios[scenario](petpen, work)
    print("ok")


if __name__ == "__main__":
    main()
