#!/usr/bin/env python3
"""The analytics upload against a real ClickHouse server started here on 127.0.0.1.

usage: analytics_upload_check.py PETPEN WORKDIR

The game runs with its packaged assets but two events per upload request, so a queue takes many.
normal:  the bot plays some stages with --analytics-url; every event of the local file is in
         petpen.events exactly once. Then the upload cursor is lost (as if the game died between
         the server's answer and writing it): the whole file goes again, still once each; so does
         loading the folder with analytics/load-jsonl.py.
outage:  on a fresh folder, stages while the server is down; the server comes back, a run is
         killed while it uploads, a last short run follows: every event of the file is there once.
Exits 77 (skipped) when the server cannot be started.
"""
import http.server
import json
import os
import threading
import urllib.error
import urllib.request
import shutil
import signal
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "analytics"))
from clickhouse_local import LocalClickHouse, ServerUnavailable  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def game(petpen, data, url, stages, seed):
    return [petpen, "--headless", "--autoplay", "--stages", str(stages), "--seed", str(seed), "--data-dir", data,
            "--analytics-url", url]


def play(cmd):
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        fail(f"{' '.join(cmd)} exited {run.returncode}\n{run.stderr[-3000:]}")
    return run


def file_ids(data):
    ids = []
    for name in ("analytics.jsonl.1", "analytics.jsonl"):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    ids.append(json.loads(line)["id"])
                except (ValueError, KeyError):
                    fail(f"{path}: a line without an event id: {line!r}")
    return ids


def table_counts(ch, install):
    # Merged first, so a row sent twice would show as such only if deduplication failed.
    ch.query("OPTIMIZE TABLE petpen.events FINAL")
    out = ch.query(f"SELECT event_id, count() FROM petpen.events WHERE install_id = '{install}' "
                   "GROUP BY event_id FORMAT TabSeparated")
    return {line.split("\t")[0]: int(line.split("\t")[1]) for line in out.splitlines() if line}


def install_id(data):
    with open(os.path.join(data, "install-id"), encoding="utf-8") as f:
        return f.read().strip()


def check_once(ch, data, what):
    ids = file_ids(data)
    if not ids:
        fail(f"{what}: the game logged no events")
    if len(set(ids)) != len(ids):
        fail(f"{what}: the local file repeats event ids")
    counts = table_counts(ch, install_id(data))
    missing = [i for i in ids if i not in counts]
    doubled = {i: n for i, n in counts.items() if n != 1}
    extra = [i for i in counts if i not in set(ids)]
    if missing or doubled or extra:
        fail(f"{what}: {len(missing)} missing (e.g. {missing[:3]}), doubled {list(doubled.items())[:3]}, "
             f"{len(extra)} not in the file")
    print(f"{what}: {len(ids)} events, each in the table once")
    return len(ids)


class StallingProxy:
    """Passes requests on to the server; from request number `stall_at` on, the server still gets
    each one but its answer is held back, so the game is killed with a batch the table took and
    it never heard about."""

    def __init__(self, upstream, stall_at):
        self.upstream, self.stall_at, self.seen = upstream, stall_at, 0
        self.stalled = threading.Event()
        self.release = threading.Event()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                request = urllib.request.Request(proxy.upstream.rstrip("/") + self.path, data=body, method="POST")
                try:
                    with urllib.request.urlopen(request, timeout=10) as answer:
                        status, payload = answer.status, answer.read()
                except urllib.error.HTTPError as e:
                    status, payload = e.code, e.read()
                proxy.seen += 1
                if proxy.seen >= proxy.stall_at:
                    proxy.stalled.set()
                    proxy.release.wait(30)
                    return
                self.send_response(status)
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                self.wfile.write(payload)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.release.set()
        self.server.shutdown()
        self.server.server_close()


def small_batch_assets(work):
    """The packaged assets, but for an analytics setting of two events per request."""
    source = os.environ.get("PETPEN_ASSETS") or os.path.join(ROOT, "assets")
    assets = os.path.join(work, "assets")
    os.makedirs(os.path.join(assets, "Config"))
    for entry in os.listdir(source):
        if entry != "Config":
            os.symlink(os.path.join(source, entry), os.path.join(assets, entry))
    for entry in os.listdir(os.path.join(source, "Config")):
        if entry != "Analytics.settings":
            os.symlink(os.path.join(source, "Config", entry), os.path.join(assets, "Config", entry))
    with open(os.path.join(assets, "Config", "Analytics.settings"), "w") as f:
        f.write("url =\nbatch_events = 2\n")
    os.environ["PETPEN_ASSETS"] = assets


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    petpen, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    small_batch_assets(work)
    try:
        ch = LocalClickHouse(os.path.join(work, "clickhouse"))
        ch.start()
    except ServerUnavailable as e:
        print(f"SKIP: cannot start a ClickHouse server: {e}")
        return 77
    try:
        ch.run_file(os.path.join(ROOT, "analytics", "schema.sql"))

        normal = os.path.join(work, "normal")
        play(game(petpen, normal, ch.url, 12, 1))
        check_once(ch, normal, "normal")
        os.remove(os.path.join(normal, "analytics.jsonl.upload-cursor"))
        play(game(petpen, normal, ch.url, 1, 5))
        check_once(ch, normal, "cursor lost, everything sent again")
        # The playtest loader makes the same rows from the same file: nothing new, nothing doubled.
        load = subprocess.run([sys.executable, os.path.join(ROOT, "analytics", "load-jsonl.py"), normal, "--",
                               "--host", "127.0.0.1", "--port", str(ch.tcp_port)], capture_output=True, text=True)
        if load.returncode != 0:
            fail("load-jsonl.py: " + load.stderr)
        check_once(ch, normal, "loaded again from the folder")

        outage = os.path.join(work, "outage")
        ch.stop()
        run = play(game(petpen, outage, ch.url, 12, 2))
        if "upload failed" not in run.stderr + run.stdout:
            fail("the run during the outage logged no failed upload")
        queued = len(file_ids(outage))
        ch.start()
        if table_counts(ch, install_id(outage)):
            fail("events reached the table while the server was down")

        # Killed while it uploads: the third request reached the table, its answer never came.
        proxy = StallingProxy(ch.url, 3)
        proc = subprocess.Popen(game(petpen, outage, proxy.url, 12, 3), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        stalled = proxy.stalled.wait(60)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        proxy.close()
        if not stalled:
            fail("the run after the outage never reached its third upload request")
        partial = int(ch.query(f"SELECT count() FROM petpen.events WHERE install_id = '{install_id(outage)}'"))
        total = len(file_ids(outage))
        if not 0 < partial < total:
            fail(f"the kill did not come mid-upload: {partial} of {total} events in the table")
        print(f"outage: {queued} events queued while the server was down; the next run was killed "
              f"with {partial} of {total} in the table, the last batch unanswered")

        play(game(petpen, outage, ch.url, 1, 4))
        check_once(ch, outage, "outage and kill")
    finally:
        ch.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
