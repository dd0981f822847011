#!/usr/bin/env python3
"""Fills a throwaway ClickHouse server with bot play and prints every dashboard query's answer.

    analytics/demo.py PETPEN [--keep DIR]

Eight installs play headless over two weeks of device time (--now): different bots, ad outcomes
and return days, uploading with --analytics-url. The outputs are what the queries in
dashboards.sql give on that table; the funnel's rows also go to DIR/funnel.tsv with --keep, which
funnel-chart.py draws (docs/images/analytics-funnel.png).
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from clickhouse_local import LocalClickHouse, ServerUnavailable  # noqa: E402

# (bot, ads, stages per visit, days of the visits after the first)
INSTALLS = [
    ("clear", "fill", 12, [0, 1, 7]),
    ("clear", "fill", 8, [0, 1]),
    ("hint", "fill", 6, [0, 7]),
    ("timeout-continue", "fill", 3, [0, 1, 2]),
    ("timeout-continue", "fill", 2, [0]),
    ("clear", "nofill", 4, [0, 3]),
    ("clear", "close-early", 5, [0, 1, 7, 8]),
    ("clear", "fill", 2, [0]),
]


def main(argv):
    if not argv:
        print(__doc__.strip())
        return 2
    petpen = argv[0]
    keep = argv[argv.index("--keep") + 1] if "--keep" in argv else None
    work = keep or tempfile.mkdtemp(prefix="petpen-demo-")
    os.makedirs(work, exist_ok=True)
    try:
        ch = LocalClickHouse(os.path.join(work, "clickhouse"))
        ch.start()
    except ServerUnavailable as e:
        print("demo: " + str(e), file=sys.stderr)
        return 77
    try:
        ch.run_file(os.path.join(HERE, "schema.sql"))
        for n, (bot, ads, stages, visits) in enumerate(INSTALLS):
            data = os.path.join(work, "install%d" % n)
            for day in visits:
                now = "2027-01-%02dT%02d:00:00" % (1 + n % 3 + day, 9 + n)
                subprocess.run([petpen, "--headless", "--autoplay", "--bot", bot, "--ads", ads, "--stages",
                                str(stages), "--seed", str(n * 10 + day), "--now", now, "--data-dir", data,
                                "--analytics-url", ch.url], check=True, capture_output=True)
        queries = [q.strip() for q in open(os.path.join(HERE, "dashboards.sql")).read().split(";") if q.strip()]
        for q in queries:
            title = [line[3:] for line in q.splitlines() if line.startswith("-- ")][:1]
            sql = "\n".join(line for line in q.splitlines() if not line.startswith("--"))
            if not sql.strip():
                continue
            print("## " + (title[-1] if title else sql.splitlines()[0]))
            print(ch.query(sql + " FORMAT PrettyCompactNoEscapes"))
            if "Stage funnel" in q and keep:
                with open(os.path.join(keep, "funnel.tsv"), "w") as f:
                    f.write(ch.query(sql + " FORMAT TabSeparatedWithNames"))
    finally:
        ch.cleanup() if not keep else ch.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
