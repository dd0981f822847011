#!/usr/bin/env python3
"""Progress under hostile conditions: the bot plays the real game while its data folder is abused.

usage: saves_check.py PETPEN WORKDIR sigkill|two-instances|read-only|full-disk|megabyte-free|log-pressure|
                     lock-held|lock-file-taken|extra-column

sigkill:       a handful of bot runs killed at random moments lose no cleared stage, and the store
               passes PRAGMA integrity_check.
two-instances: a second petpen on a folder in use says so, exits 4 and writes nothing; the first
               one's progress is whole. The folder and its files are private.
read-only:     on a read-only folder the game plays on, tells the player once, and the file is
               left exactly as it was.
full-disk:     on a full disk the game plays on and tells the player once; once there is room,
               everything is written.
megabyte-free: on a disk of a megabyte, three runs of 200 stages each store every level.
log-pressure:  on a disk with less room left than the log and the events of three runs would take,
               they give way: every level is stored, and the log says once a run why it stopped.
lock-file-taken: with a link or a folder at petpen.lock, a second petpen still exits 4 and the
               link's file is left alone.
lock-held:     while another process holds the database's write lock, writes wait in memory; once
               it lets go, everything is written.
extra-column:  a store whose prefs table has a column of a later version keeps the progress.

Scenarios that need a mount namespace (read-only, full-disk, megabyte-free, log-pressure) exit 77 where none can
be made.
"""
import hashlib
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

SKIP = 77
STAGE = re.compile(r"^stage level=(\d+) ")
TOAST = "toast error.message.cannotsave"
HERE = os.path.dirname(os.path.abspath(__file__))


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def expect(what, got, want):
    if got != want:
        fail(f"{what}: {got!r}, expected {want!r}")


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def command(petpen, data, *args):
    return [petpen, "--headless", "--autoplay", "--data-dir", data, *args]


def play(petpen, data, *args, expect_rc=0):
    cmd = command(petpen, data, *args)
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if run.returncode != expect_rc:
        fail(f"{' '.join(cmd)} exited {run.returncode}\n{run.stdout[-2000:]}\n{run.stderr[-4000:]}")
    return run


def summary(stdout):
    lines = [line for line in stdout.splitlines() if line.strip()]
    try:
        return json.loads(lines[-1])
    except (IndexError, json.JSONDecodeError):
        fail(f"no summary line in {stdout[-500:]!r}")


def stored(data, key="level"):
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
    return None if row is None else row[0]


def integrity(data):
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        return db.execute("PRAGMA integrity_check").fetchone()[0]


def digest(data):
    out = {}
    for name in sorted(os.listdir(data)):
        path = os.path.join(data, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                out[name] = hashlib.sha256(f.read()).hexdigest()
    return out


class Reader:
    """Runs petpen and collects its stdout lines and stderr as they come."""

    def __init__(self, cmd):
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.lines = []
        self.stderr = []
        self.out = threading.Thread(target=self._pump, args=(self.proc.stdout, self.lines), daemon=True)
        self.err = threading.Thread(target=self._pump, args=(self.proc.stderr, self.stderr), daemon=True)
        self.out.start()
        self.err.start()

    @staticmethod
    def _pump(stream, sink):
        for line in stream:
            sink.append(line.rstrip("\n"))

    def stages(self):
        return [int(m.group(1)) for m in map(STAGE.match, list(self.lines)) if m]

    def wait_for(self, predicate, seconds=120):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if predicate():
                return True
            if self.proc.poll() is not None:
                self.out.join(5)
                return predicate()
            time.sleep(0.005)
        return False

    def finish(self, seconds=600):
        rc = self.proc.wait(seconds)
        self.out.join(5)
        self.err.join(5)
        return rc


def in_mount_namespace(argv):
    """Re-runs this script in a private mount namespace; returns only inside it."""
    if os.environ.get("PETPEN_SAVES_NS") == "1":
        return
    unshare = shutil.which("unshare")
    if unshare is None:
        print("SKIP: no unshare")
        sys.exit(SKIP)
    probe = subprocess.run([unshare, "--mount", "--propagation", "private", "true"], capture_output=True)
    if probe.returncode != 0:
        print("SKIP: no mount namespace here: " + probe.stderr.decode(errors="replace").strip())
        sys.exit(SKIP)
    env = dict(os.environ, PETPEN_SAVES_NS="1")
    run = subprocess.run([unshare, "--mount", "--propagation", "private", sys.executable, *argv], env=env)
    sys.exit(run.returncode)


def mount(*args):
    run = subprocess.run(["mount", *args], capture_output=True, text=True)
    if run.returncode != 0:
        print("SKIP: mount " + " ".join(args) + ": " + run.stderr.strip())
        sys.exit(SKIP)


# ---- scenarios ----


def sigkill(petpen, work):
    rng = random.Random(17)
    for trial in range(5):
        data = fresh(os.path.join(work, f"kill{trial}"))
        reader = Reader(command(petpen, data, "--stages", "200", "--seed", str(trial + 1)))
        want = rng.randint(1, 8)
        if not reader.wait_for(lambda: len(reader.stages()) >= want):
            fail(f"trial {trial}: the bot cleared {len(reader.stages())} stages, not {want}")
        time.sleep(rng.uniform(0.0, 0.05))
        reader.proc.send_signal(signal.SIGKILL)
        reader.finish()
        cleared = reader.stages()
        # The stage line comes after the level went up: that level is acknowledged.
        acknowledged = cleared[-1] + 1
        expect(f"trial {trial}: integrity", integrity(data), "ok")
        level = stored(data)
        if level is None or level < acknowledged:
            fail(f"trial {trial}: stored level {level} after the bot had reached {acknowledged}")
        print(f"trial {trial}: killed after {len(cleared)} stages; level {level} stored, {acknowledged} acknowledged")
    # A killed run's folder is not locked for the next one.
    run = play(petpen, os.path.join(work, "kill0"), "--stages", "1", "--seed", "9")
    expect("a run after the kill", summary(run.stdout)["stages_cleared"], 1)


def two_instances(petpen, work):
    data = fresh(os.path.join(work, "two"))
    first = Reader(command(petpen, data, "--stages", "30", "--seed", "1"))
    if not first.wait_for(lambda: len(first.stages()) >= 1):
        fail("the first instance cleared no stage")
    planted = os.path.join(data, "planted.txt")  # the second one must not even tighten it
    with open(planted, "w") as f:
        f.write("x")
    os.chmod(planted, 0o644)
    second = subprocess.run(command(petpen, data, "--stages", "30", "--seed", "2"), capture_output=True,
                            text=True, timeout=120)
    expect("mode of a file the second instance found", oct(os.stat(planted).st_mode & 0o777), oct(0o644))
    os.remove(planted)
    modes = {name: os.stat(os.path.join(data, name)).st_mode & 0o777 for name in os.listdir(data)}
    expect("exit status of the second instance", second.returncode, 4)
    if "already running with the data folder" not in second.stderr:
        fail(f"the second instance did not say why: {second.stderr!r}")
    if second.stdout.strip():
        fail(f"the second instance played: {second.stdout!r}")
    expect("exit status of the first instance", first.finish(), 0)
    final = summary("\n".join(first.lines))
    expect("stored level", stored(data), final["level"])
    expect("the first instance's level", final["level"], 31)
    with open(os.path.join(data, "petpen.log"), encoding="utf-8", errors="replace") as f:
        expect("runs in the log", f.read().count("headless run ended"), 1)
    expect("data folder mode", oct(os.stat(data).st_mode & 0o777), oct(0o700))
    loose = {name: oct(mode) for name, mode in modes.items() if mode != 0o600}
    expect("files readable by others (seen while the game ran)", loose, {})
    if "prefs.sqlite3-wal" not in modes:
        fail(f"the store's journal was not seen while the game ran: {sorted(modes)}")


def read_only(petpen, work, argv):
    in_mount_namespace(argv)
    data = fresh(os.path.join(work, "readonly"))
    play(petpen, data, "--stages", "1", "--seed", "1")
    expect("level before", stored(data), 2)
    before = digest(data)
    mount("--bind", data, data)
    mount("-o", "remount,bind,ro", data)
    run = play(petpen, data, "--stages", "2", "--seed", "2")
    expect("stages cleared on a read-only folder", summary(run.stdout)["stages_cleared"], 2)
    first = STAGE.match(run.stdout)
    expect("the saved level was read", first and int(first.group(1)), 2)
    expect("times the player was told", run.stderr.count(TOAST), 1)
    expect("files of the read-only folder", digest(data), before)


def full_disk(petpen, work, argv):
    in_mount_namespace(argv)
    data = fresh(os.path.join(work, "full"))
    mount("-t", "tmpfs", "-o", "size=2m", "tmpfs", data)
    play(petpen, data, "--stages", "1", "--seed", "1")
    expect("level before", stored(data), 2)
    filler = os.path.join(data, "filler")
    try:
        with open(filler, "wb", buffering=0) as f:
            while True:
                f.write(b"\0" * 4096)
    except OSError:
        pass  # the disk is full
    reader = Reader(command(petpen, data, "--stages", "12", "--seed", "2"))
    if not reader.wait_for(lambda: len(reader.stages()) >= 4):
        fail(f"the bot stopped on a full disk: {reader.stderr[-20:]}")
    level_on_disk = stored(data)
    os.remove(filler)
    rc = reader.finish()
    expect("exit status", rc, 0)
    final = summary("\n".join(reader.lines))
    # Nothing of this run fits while the disk is full.
    expect("level on disk while it was full", level_on_disk, 2)
    expect("times the player was told", "\n".join(reader.stderr).count(TOAST), 1)
    expect("stored level once there was room", stored(data), final["level"])
    expect("integrity", integrity(data), "ok")
    with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if "}{" in line:
                fail(f"analytics line {number} holds two records: {line!r}")


def megabyte_free(petpen, work, argv):
    in_mount_namespace(argv)
    data = fresh(os.path.join(work, "megabyte"))
    mount("-t", "tmpfs", "-o", "size=1m", "tmpfs", data)
    for run_number in range(1, 4):
        run = play(petpen, data, "--stages", "200", "--seed", str(run_number))
        final = summary(run.stdout)
        expect(f"run {run_number}'s level", final["level"], 200 * run_number + 1)
        expect(f"stored level after run {run_number}", stored(data), final["level"])
        if "[error] Prefs" in run.stderr:
            fail(f"run {run_number} could not save: {run.stderr[-2000:]}")
    expect("integrity", integrity(data), "ok")


def log_pressure(petpen, work, argv):
    in_mount_namespace(argv)
    data = fresh(os.path.join(work, "pressure"))
    mount("-t", "tmpfs", "-o", "size=2m", "tmpfs", data)
    play(petpen, data, "--stages", "1", "--seed", "1")
    # Everything but 96 KiB taken: three runs' log lines and events (about 40 KiB a run) would fill it.
    filler = os.path.join(data, "filler")
    with open(filler, "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"\0" * 4096)
        except OSError:
            pass  # the disk is full
        f.truncate(max(0, f.tell() - 96 * 1024))
    logged = os.path.getsize(os.path.join(data, "petpen.log"))
    for run_number in range(1, 4):
        run = play(petpen, data, "--stages", "150", "--seed", str(run_number))
        final = summary(run.stdout)
        expect(f"stored level after run {run_number}", stored(data), final["level"])
        if "[error] Prefs" in run.stderr:
            fail(f"run {run_number} could not save: {run.stderr[-2000:]}")
        expect(f"times run {run_number} said the log stops", run.stderr.count("the log stops here"), 1)
    expect("stored level", stored(data), 3 * 150 + 2)
    expect("integrity", integrity(data), "ok")
    with open(os.path.join(data, "petpen.log"), encoding="utf-8", errors="replace") as f:
        tail = f.read()[logged:]
    expect("notes in the log file", tail.count("the log stops here"), 3)


def lock_file_taken(petpen, work):
    for what in ("link", "folder"):
        data = fresh(os.path.join(work, "lockfile-" + what))
        elsewhere = os.path.join(work, "lockfile-" + what + "-target")
        with open(elsewhere, "w") as f:
            f.write("keep")
        lock = os.path.join(data, "petpen.lock")
        if what == "link":
            os.symlink(elsewhere, lock)
        else:
            os.mkdir(lock)
        first = Reader(command(petpen, data, "--stages", "30", "--seed", "1"))
        if not first.wait_for(lambda: len(first.stages()) >= 1):
            fail(f"the first instance cleared no stage with a {what} at petpen.lock")
        second = subprocess.run(command(petpen, data, "--stages", "30", "--seed", "2"), capture_output=True,
                                text=True, timeout=120)
        expect(f"exit status of the second instance ({what} at petpen.lock)", second.returncode, 4)
        if second.stdout.strip():
            fail(f"the second instance played: {second.stdout!r}")
        expect("exit status of the first instance", first.finish(), 0)
        expect("stored level", stored(data), summary("\n".join(first.lines))["level"])
        with open(elsewhere) as f:
            expect("the file the link points at", f.read(), "keep")


def lock_held(petpen, work):
    data = fresh(os.path.join(work, "locked"))
    play(petpen, data, "--stages", "1", "--seed", "1")
    other = sqlite3.connect(os.path.join(data, "prefs.sqlite3"), isolation_level=None, timeout=0)
    other.execute("BEGIN IMMEDIATE")
    reader = Reader(command(petpen, data, "--stages", "6", "--seed", "2"))
    if not reader.wait_for(lambda: len(reader.stages()) >= 3):
        fail(f"the bot stopped while the lock was held: {reader.stderr[-20:]}")
    level_seen = other.execute("SELECT value FROM prefs WHERE key = 'level'").fetchone()[0]
    other.execute("COMMIT")
    other.close()
    expect("exit status", reader.finish(), 0)
    final = summary("\n".join(reader.lines))
    expect("level stored while the lock was held", level_seen, 2)
    expect("times the player was told", "\n".join(reader.stderr).count(TOAST), 1)
    expect("stored level once the lock was free", stored(data), final["level"])


def extra_column(petpen, work):
    data = fresh(os.path.join(work, "extra"))
    with open(os.path.join(HERE, "fixtures", "prefs-extra-column.sql"), encoding="utf-8") as f:
        script = f.read()
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        db.executescript(script)
    run = play(petpen, data, "--stages", "1", "--seed", "1")
    first = STAGE.match(run.stdout)
    expect("the stored level was kept", first and int(first.group(1)), 5)
    expect("stored level after the stage", stored(data), 6)
    aside = [name for name in os.listdir(data) if ".corrupt-" in name]
    expect("files moved aside", aside, [])
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        note = db.execute("SELECT note FROM prefs WHERE key = 'resetcount'").fetchone()[0]
    expect("the later version's column", note, "kept")


def main(argv):
    if len(argv) != 4:
        fail(__doc__)
    petpen, work, scenario = os.path.abspath(argv[1]), os.path.abspath(argv[2]), argv[3]
    os.makedirs(work, exist_ok=True)
    scenarios = {
        "sigkill": lambda: sigkill(petpen, work),
        "two-instances": lambda: two_instances(petpen, work),
        "read-only": lambda: read_only(petpen, work, argv),
        "full-disk": lambda: full_disk(petpen, work, argv),
        "lock-held": lambda: lock_held(petpen, work),
        "megabyte-free": lambda: megabyte_free(petpen, work, argv),
        "log-pressure": lambda: log_pressure(petpen, work, argv),
        "lock-file-taken": lambda: lock_file_taken(petpen, work),
        "extra-column": lambda: extra_column(petpen, work),
    }
    if scenario not in scenarios:
        fail(f"unknown scenario {scenario!r}")
    scenarios[scenario]()
    print("ok")


if __name__ == "__main__":
    main(sys.argv)
