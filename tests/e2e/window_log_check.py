#!/usr/bin/env python3
"""Opens petpen's window (SDL offscreen) with the sound libraries left to find a device by
themselves, as on a player's machine, and checks the log stays quiet: one line about the sound
device (a card found, or none), nothing from ALSA or OpenAL Soft themselves, no error.

usage: window_log_check.py PETPEN [petpen args...]
Exit 77 (skipped) when no window or GL context can be had on this machine.
"""
import os
import subprocess
import sys

SKIP = 77


def main():
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
    for name in ("ALSOFT_DRIVERS", "ALSOFT_LOGLEVEL", "SDL_AUDIODRIVER"):
        env.pop(name, None)
    run = subprocess.run([sys.argv[1], "--frames", "60"] + sys.argv[2:], env=env, capture_output=True,
                         text=True, timeout=120)
    err = run.stderr
    if "cannot open a window" in err:
        print("no window or GL context here; skipped\n" + err)
        return SKIP
    if run.returncode != 0:
        print(f"petpen exited {run.returncode}\n{err}")
        return 1
    lines = [line for line in (run.stdout + err).splitlines() if line.strip()]
    foreign = [line for line in lines if line.startswith(("ALSA lib", "AL lib"))]
    errors = [line for line in lines if line.startswith("[error]")]
    sound = [line for line in lines if line.startswith("[info] OpenAL:")]
    if foreign or errors or len(sound) != 1:
        print("the log is not quiet:\n" + "\n".join(lines))
        return 1
    print("ok: " + sound[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
