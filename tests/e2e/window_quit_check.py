#!/usr/bin/env python3
"""Opens petpen's window (SDL offscreen), asks it to close as a desktop would (SIGTERM becomes
SDL's quit event) and checks it leaves through the app's quit path with exit status 0.

usage: window_quit_check.py PETPEN [petpen args...]
Exit 77 (skipped) when no window or GL context can be had on this machine.
"""
import os
import signal
import subprocess
import sys
import threading
import time

SKIP = 77


def main():
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([sys.argv[1]] + sys.argv[2:], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    # A loaded machine (sanitizers, parallel tests) can take seconds to open the window, so the
    # quit request waits for the renderer's start-up line rather than a fixed time.
    lines = []
    opened = threading.Event()

    def read_err():
        for line in proc.stderr:
            lines.append(line)
            if "DesktopBackend: OpenGL" in line:
                opened.set()
        opened.set()

    reader = threading.Thread(target=read_err, daemon=True)
    reader.start()
    opened.wait(timeout=60)
    time.sleep(1.0)
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        out = proc.stdout.read()
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        print("petpen did not close within 60 s of the quit request")
        return 1
    reader.join(timeout=10)
    err = "".join(lines)
    if "cannot open a window" in err:
        print("no window or GL context here; skipped\n" + err)
        return SKIP
    if proc.returncode != 0:
        print(f"petpen exited {proc.returncode}\n{out}\n{err}")
        return 1
    if "window closed after" not in err:
        print("petpen ended without leaving its window loop\n" + err)
        return 1
    frames = int(err.split("window closed after ")[1].split()[0])
    if frames < 2:
        print(f"only {frames} frames in the window before the quit")
        return 1
    print(f"ok: closed after {frames} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
