#!/usr/bin/env python3
"""Runs the built skyvane-ephem as a script would and checks exit statuses and messages:
0 and output on good input, 2 and one line naming the option on each class of bad input."""

import json
import subprocess
import sys

BAD = [
    # (arguments, text the single stderr line must hold)
    (["table", "--date", "1949-3-x"], "--date"),
    (["table", "--date", "1949-13-02"], "month 13"),
    (["table", "--date", "1900-02-29"], "day 29"),
    (["table", "--time", "24:00"], "hour 24"),
    (["table", "--time", "23:60"], "minutes 60"),
    (["table", "--time", "23:59:60"], "seconds 60"),
    (["table", "--zone", "-15"], "--zone"),
    (["table", "--zone", "13"], "--zone"),
    (["table", "--days", "0"], "--days"),
    (["table", "--days", "100001"], "--days"),
    (["table", "--nonsense"], "--nonsense"),
    (["positions", "--jd", "2451545x"], "--jd"),
    (["positions", "--jd", "1", "--lat", "45:61:00"], "--lat"),
    (["aspects", "--a-jd", "1", "--b-jd", "two"], "--b-jd"),
    (["nonsense"], "nonsense"),
]


def run(exe, args, stdin=""):
    return subprocess.run([exe] + args, input=stdin, capture_output=True, text=True)


def main(exe):
    failures = []
    for args, needle in BAD:
        p = run(exe, args)
        lines = p.stderr.splitlines()
        if p.returncode != 2 or len(lines) != 1 or needle not in lines[0] or p.stdout:
            failures.append("%s: status %d, stderr %r, stdout %r" % (
                " ".join(args), p.returncode, p.stderr, p.stdout[:80]))

    p = run(exe, ["positions", "--jd", "-"], "2451545\nnot-a-date\n2451546\n")
    lines = p.stdout.splitlines()
    if (p.returncode != 2 or len(lines) != 2 or "line 2" not in p.stderr
            or [json.loads(l)["juldate"] for l in lines] != [2451545, 2451546]):
        failures.append("stdin with a bad line: status %d, stderr %r, %d lines" % (
            p.returncode, p.stderr, len(lines)))

    for args in (["--help"], ["table", "--help"], ["positions", "--help"], ["aspects", "--help"]):
        p = run(exe, args)
        if p.returncode != 0 or "Usage" not in p.stdout:
            failures.append("%s: status %d" % (" ".join(args), p.returncode))

    p = run(exe, ["table", "--date", "2000-01-01", "--time", "12:00", "--zone", "0"])
    if p.returncode != 0 or len(p.stdout.splitlines()) != 21 or p.stderr:
        failures.append("good table: status %d, stderr %r" % (p.returncode, p.stderr))

    for f in failures:
        print(f)
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
