#!/usr/bin/env python3
"""Runs the renderer benchmark in a real (offscreen) window and checks the line it prints.

usage: bench_render_check.py PETPEN PETS FRAMES [petpen args...]
Exit 77 (skipped) when no window or GL context can be had on this machine.
"""
import re
import subprocess
import sys

SKIP = 77
LINE = re.compile(r"^bench-render pets=(\d+) frames=(\d+) median_ms=(\d+\.\d{3}) p95_ms=(\d+\.\d{3}) "
                  r"draw_calls=(\d+) triangles=(\d+) state_changes=(\d+) main_thread_ms=(\d+\.\d{3})$")


def main():
    petpen, pets, frames, extra = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    args = [petpen, "--bench-render", "--pets", str(pets), "--frames", str(frames)] + extra
    run = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if run.returncode == 3 or "cannot open a window" in run.stderr:
        print(f"no window here, skipped: {run.stderr.strip()}")
        return SKIP
    if run.returncode != 0:
        print(f"petpen exited {run.returncode}\n{run.stdout}\n{run.stderr}")
        return 1
    lines = [line for line in run.stdout.splitlines() if line.startswith("bench-render")]
    if len(lines) != 1:
        print(f"expected one bench-render line, got {len(lines)}:\n{run.stdout}")
        return 1
    match = LINE.match(lines[0])
    if not match:
        print(f"malformed line: {lines[0]!r}")
        return 1
    got_pets, got_frames = int(match.group(1)), int(match.group(2))
    median, p95 = float(match.group(3)), float(match.group(4))
    if (got_pets, got_frames) != (pets, frames):
        print(f"line reports pets={got_pets} frames={got_frames}, asked for {pets} and {frames}")
        return 1
    if not 0.0 < median <= p95:
        print(f"frame times out of order: median {median} ms, p95 {p95} ms")
        return 1
    if not 0.0 < float(match.group(8)):
        print(f"the drawing thread took no time: {match.group(8)} ms")
        return 1
    draws, triangles = int(match.group(5)), int(match.group(6))
    if draws <= 0 or triangles < draws:
        print(f"the renderer counted {draws} draw calls and {triangles} triangles for {pets} pets")
        return 1
    print(lines[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
