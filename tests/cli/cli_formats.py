#!/usr/bin/env python3
"""Reads the batch tool's csv with Python's csv module and its JSON with json.loads, and checks
them field for field against the position record that `positions` prints for the same Julian
dates; the sign form against an independent conversion (reference_ephem.convpl)."""

import csv
import io
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_ephem import convpl  # noqa: E402

BODIES = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune",
          "pluto"]
DIGIT = "1234567890"  # the body digit of each, in the record's names
START = ["--date", "1989-10-20", "--time", "17:45:30", "--zone", "-2", "--savings"]
DAYS = "60"


def tool(exe, args, stdin=None):
    p = subprocess.run([exe] + args, input=stdin, capture_output=True)
    if p.returncode != 0 or p.stderr:
        raise SystemExit("%s: status %d, %r" % (" ".join(args), p.returncode, p.stderr))
    return p.stdout.decode()


def positions(exe, jds, extra=()):
    out = tool(exe, ["positions", "--jd", "-"] + list(extra), ("\n".join(jds) + "\n").encode())
    return [json.loads(line) for line in out.splitlines()]


def main(exe):
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    raw = tool(exe, ["table"] + START + ["--days", DAYS, "--format", "csv"])
    lines = raw.split("\r\n")
    check(lines[-1] == "" and all("\n" not in l and "\r" not in l for l in lines),
          "csv records do not all end in CR LF")
    rows = list(csv.DictReader(io.StringIO(raw, newline="")))
    doc = json.loads(tool(exe, ["table"] + START + ["--days", DAYS, "--format", "json"]))
    check(len(rows) == int(DAYS) and len(doc["rows"]) == int(DAYS), "row counts")

    record = positions(exe, [r["juldate"] for r in rows])
    for r, j, p in zip(rows, doc["rows"], record):
        check(float(r["juldate"]) == j["juldate"] == p["juldate"], "juldate " + r["juldate"])
        check(r["date"] == j["date"], "date " + r["date"])
        check([b["body"].lower() for b in j["bodies"]] == BODIES, "json body names")
        for name, digit, b in zip(BODIES, DIGIT, j["bodies"]):
            lon = p["planet" + digit]
            retro = p.get("retro" + digit, 0)
            deg, sign, mins, secs = convpl(lon)
            want = {"deg": deg, "sign": sign, "min": mins, "sec": secs, "retro": retro,
                    "lon": lon}
            for key, value in want.items():
                got_csv = r[name + "_" + key]
                got_csv = got_csv if key == "sign" else float(got_csv)
                got_json = b["longitude" if key == "lon" else key]
                check(got_csv == value and got_json == value,
                      "%s %s %s: csv %r json %r positions %r" % (r["date"], name, key,
                                                                 got_csv, got_json, value))

    # positions as csv: the same values as its JSON lines, header names as keys.
    jds = [r["juldate"] for r in rows[:10]]
    pcsv = tool(exe, ["positions", "--jd", "-", "--format", "csv"],
                ("\n".join(jds) + "\n").encode())
    prow = list(csv.DictReader(io.StringIO(pcsv, newline="")))
    check(len(prow) == len(jds), "positions csv row count")
    for c, p in zip(prow, record):
        check(list(c.keys()) == list(p.keys()), "positions csv header %r" % list(c.keys()))
        for key, value in p.items():
            check(float(c[key]) == value, "positions csv %s: %r against %r" % (key, c[key], value))

    # --digits: the longitudes as Python rounds them, everything else untouched.
    for digits in (0, 4, 12):
        fixed = list(csv.DictReader(io.StringIO(
            tool(exe, ["table"] + START + ["--days", "10", "--format", "csv", "--digits",
                                           str(digits)]), newline="")))
        for f, p in zip(fixed, record):
            check(float(f["juldate"]) == p["juldate"], "--digits touched juldate")
            for name, digit in zip(BODIES, DIGIT):
                want = format(p["planet" + digit], ".%df" % digits)
                check(f[name + "_lon"] == want,
                      "--digits %d %s: %r, want %r" % (digits, name, f[name + "_lon"], want))
        lines4 = positions(exe, jds, ["--digits", str(digits), "--fields", "planet2,BETA2"])
        for q, p in zip(lines4, record):
            check(q["planet2"] == round(p["planet2"], digits) and q["BETA2"] == p["BETA2"],
                  "positions --digits %d: %r" % (digits, q))

    for f in failures[:20]:
        print(f)
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
