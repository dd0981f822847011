#!/usr/bin/env python3
"""Loads the analytics JSON-lines files of data folders into petpen.events (a studio's playtests).

    analytics/load-jsonl.py FOLDER... [-- clickhouse-client options, e.g. --host h --port 9000]

Each folder is a game's data folder: its analytics.jsonl (and analytics.jsonl.1), with the install
id from its install-id file. Lines the game wrote before events carried ids get an id made from
the line itself, so loading a folder twice adds nothing (the table keeps one row per event_id).
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys


def rows_of_folder(folder):
    install_id = ""
    try:
        with open(os.path.join(folder, "install-id"), encoding="utf-8") as f:
            install_id = f.read().strip()
    except OSError:
        pass
    if not install_id:
        install_id = "folder-" + hashlib.sha1(os.path.abspath(folder).encode()).hexdigest()[:16]
    for name in ("analytics.jsonl.1", "analytics.jsonl"):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                row = row_of_line(line.rstrip("\n"), install_id)
                if row is not None:
                    yield row


def row_of_line(line, install_id):
    try:
        event = json.loads(line)
    except ValueError:
        return None  # a line cut short by a kill
    ts = str(event.get("ts", ""))
    if len(ts) < 19 or ts[10] != "T":
        return None
    event_id = event.get("id") or "%s:line:%s" % (install_id, hashlib.sha1(line.encode()).hexdigest())
    return {
        "event_id": event_id,
        "install_id": install_id,
        "ts": ts[:10] + " " + ts[11:19],
        "sdk": str(event.get("sdk", "")),
        "name": str(event.get("name", "")),
        "params": json.dumps(event.get("params", {}), ensure_ascii=False, separators=(",", ":")),
    }


def main(argv):
    client_args = []
    if "--" in argv:
        client_args = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    if not argv or argv[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if argv else 2
    client = shutil.which("clickhouse-client")
    if not client:
        print("load-jsonl: clickhouse-client is not installed", file=sys.stderr)
        return 1
    body = "".join(json.dumps(row, ensure_ascii=False) + "\n" for folder in argv for row in rows_of_folder(folder))
    count = body.count("\n")
    if count == 0:
        print("load-jsonl: no events in " + " ".join(argv))
        return 0
    out = subprocess.run([client] + client_args + ["--query", "INSERT INTO petpen.events FORMAT JSONEachRow"],
                         input=body.encode(), capture_output=True)
    if out.returncode != 0:
        print("load-jsonl: " + out.stderr.decode(errors="replace").strip(), file=sys.stderr)
        return 1
    print("load-jsonl: %d events sent" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
