#!/usr/bin/env python3
"""A short soak: the bot plays a few hundred stages headless, and resident memory from stage 100
to the end must stay flat (anything kept per stage shows as growth here).

usage: soak_check.py PETPEN WORKDIR [STAGES] [MAX_GROWTH_PERCENT]
"""
import re
import shutil
import subprocess
import sys

SOAK = re.compile(r"soak stages=(\d+) rss_kb .* end=(\d+) .*stage_100=(\d+) growth_after_100=([+-]\d+\.\d)%")


def main():
    petpen, work = sys.argv[1], sys.argv[2]
    stages = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else 3.0
    shutil.rmtree(work, ignore_errors=True)
    cmd = [petpen, "--headless", "--autoplay", "--seed", "1", "--stages", str(stages), "--data-dir", work]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print(f"FAIL: {' '.join(cmd)} exited {run.returncode}\n{run.stderr[-4000:]}")
        return 1
    match = SOAK.search(run.stderr)
    if not match:
        print(f"FAIL: no soak line with a stage-100 figure in\n{run.stderr[-4000:]}")
        return 1
    done, end, settled, growth = int(match[1]), int(match[2]), int(match[3]), float(match[4])
    print(f"soak: {done} stages, rss {settled} KiB at stage 100, {end} KiB at the end ({growth:+.1f}%)")
    if done != stages:
        print(f"FAIL: {done} of {stages} stages cleared")
        return 1
    if abs(growth) > limit:
        print(f"FAIL: resident memory moved {growth:+.1f}% from stage 100 to the end (limit {limit}%)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
