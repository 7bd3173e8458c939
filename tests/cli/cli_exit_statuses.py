#!/usr/bin/env python3
"""Runs the built skyvane-ephem as a script would and checks exit statuses and messages:
0 and output on good input, 2 and one line naming the option on each class of bad input,
1 and one line naming the cause when the system fails a write or a read, and silence when the
reader of a pipe goes away."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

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
    (["aspects", "--a-jd", "1", "--b-jd", "2", "--sunorb", "30.5"],
     "--sunorb: '30.5' is outside 0 to 30"),
    (["aspects", "--a-jd", "1", "--b-jd", "2", "--plnorb", "-1e23"],
     "--plnorb: '-1e23' is outside 0 to 30"),
    (["chart", "--date", "2000-01-01", "--sunorb", "361", "--png", "-"],
     "--sunorb: '361' is outside 0 to 30"),
    (["chart", "--date", "2000-01-01", "--plnorb=-0.01", "--png", "-"],
     "--plnorb: '-0.01' is outside 0 to 30"),
    # An empty value reads the same however it is written.
    (["table", "--tz="], "--tz: the value is empty"),
    (["table", "--tz", ""], "--tz: the value is empty"),
    (["table", "--b-date="], "--b-date"),
]


def run(exe, args, stdin=""):
    return subprocess.run([exe] + args, input=stdin, capture_output=True, text=True)


NO_SPACE = "skyvane-ephem: cannot write output: No space left on device\n"
BAD_FD_OUT = "skyvane-ephem: cannot write output: Bad file descriptor\n"
BAD_FD_IN = "skyvane-ephem: cannot read input: Bad file descriptor\n"
IS_DIR = "skyvane-ephem: cannot read input: Is a directory\n"
BIG_TABLE = ["table", "--date", "2000-01-01", "--time", "0:00", "--zone", "0", "--days", "5000"]


def shell(exe, script, **kw):
    """Runs script under sh with the tool as $0."""
    return subprocess.run(["sh", "-c", script, exe], capture_output=True, text=True, **kw)


def dev_full(exe):
    with open("/dev/full", "w") as full:
        return subprocess.run([exe] + BIG_TABLE, stdout=full, stderr=subprocess.PIPE, text=True)


def closed_stdout(exe):
    return shell(exe, 'exec "$0" table --days 5000 >&-')


def closed_stdin(exe):
    return shell(exe, 'exec "$0" positions --jd - <&-')


def directory_stdin(exe):
    fd = os.open("/", os.O_RDONLY)
    try:
        return subprocess.run([exe, "positions", "--jd", "-"], stdin=fd, capture_output=True,
                              text=True)
    finally:
        os.close(fd)


def full_file_system(exe):
    """A 16 KiB tmpfs in a user and mount namespace of its own; None when this machine does not
    allow one to be made without privileges."""
    if not shutil.which("unshare"):
        return None
    with tempfile.TemporaryDirectory() as mnt:
        script = ('mnt=$1; shift; mount -t tmpfs -o size=16k tmpfs "$mnt" || exit 99; '
                  'echo mounted >&2; exec "$0" "$@" > "$mnt/out"')
        p = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script,
                            exe, mnt] + BIG_TABLE, capture_output=True, text=True)
        if not p.stderr.startswith("mounted\n"):
            return None
        p.stderr = p.stderr[len("mounted\n"):]
        return p


def without_zone_files(hide):
    """A named zone, with the folder hide (/usr/share/zoneinfo, or /usr/share above it) covered
    by an empty file system in a namespace of its own; None where one cannot be made."""
    def run_it(exe):
        if not shutil.which("unshare"):
            return None
        script = ('mount -t tmpfs tmpfs "$1" || exit 99; echo mounted >&2; '
                  'exec "$0" table --tz Europe/Paris --date 2000-01-01 --time 12:00')
        p = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script,
                            exe, hide], capture_output=True, text=True)
        if not p.stderr.startswith("mounted\n"):
            return None
        p.stderr = p.stderr[len("mounted\n"):]
        return p
    return run_it


NO_ZONES = ("skyvane-ephem: the time-zone database in /usr/share/zoneinfo is missing or "
            "empty\n")


def broken_pipe(exe, ignore_sigpipe):
    """The reader takes one line and goes away; with SIGPIPE ignored the write fails EPIPE."""
    trap = 'trap "" PIPE; ' if ignore_sigpipe else ""
    p = subprocess.Popen(["sh", "-c", trap + 'exec "$0" table --days 100000', exe],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    p.stdout.readline()
    p.stdout.close()
    err = p.stderr.read().decode()
    p.wait()
    return subprocess.CompletedProcess(p.args, p.returncode, "", err)


# (name, how to run it, exit statuses allowed, the whole of standard error)
FAILURES = [
    ("/dev/full", dev_full, {1}, NO_SPACE),
    ("closed stdout", closed_stdout, {1}, BAD_FD_OUT),
    ("closed stdin", closed_stdin, {1}, BAD_FD_IN),
    ("directory as stdin", directory_stdin, {1}, IS_DIR),
    ("full small file system", full_file_system, {1}, NO_SPACE),
    ("empty time-zone database", without_zone_files("/usr/share/zoneinfo"), {1}, NO_ZONES),
    ("missing time-zone database", without_zone_files("/usr/share"), {1}, NO_ZONES),
    # Killed by the signal (-13 as Python reports it), or 141 when the signal is ignored.
    ("SIGPIPE", lambda exe: broken_pipe(exe, False), {-13, 141, 0}, ""),
    ("SIGPIPE ignored", lambda exe: broken_pipe(exe, True), {141, 0}, ""),
]


def main(exe, version):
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

    for name, how, statuses, stderr in FAILURES:
        p = how(exe)
        if p is None:
            print("skipped: %s (cannot be made on this machine)" % name)
            continue
        if p.returncode not in statuses or p.stderr != stderr:
            failures.append("%s: status %d, stderr %r" % (name, p.returncode, p.stderr))

    p = run(exe, ["--version"])
    if p.returncode != 0 or p.stdout != "skyvane-ephem %s\n" % version:
        failures.append("--version: status %d, stdout %r" % (p.returncode, p.stdout))

    p = run(exe, ["table", "--date", "2000-01-01", "--time", "12:00", "--zone", "0"])
    if p.returncode != 0 or len(p.stdout.splitlines()) != 21 or p.stderr:
        failures.append("good table: status %d, stderr %r" % (p.returncode, p.stderr))

    for f in failures:
        print(f)
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
