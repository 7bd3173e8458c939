"""The event commands of the real executable: stations and ingresses line for line against the
output they had before the event engine (recorded fixtures), the streaming of a long search,
and the edges of transits and lunar: an aspect already in orb at --from, a void Moon at the
range's end, empty and reversed ranges.

usage: events_cli.py SKYVANE_EPHEM FIXTURE_DIR
"""
import json
import os
import subprocess
import sys
import time

TOOL = sys.argv[1]
FIXTURES = sys.argv[2]
SECOND = 1 / 86400
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(*args, status=0):
    r = subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=600)
    check(r.returncode == status, f"{args}: status {r.returncode}, {r.stderr.strip()}")
    return r.stdout


def json_lines(text):
    return [json.loads(line) for line in text.splitlines()]


def same_events(before, now, what):
    check(len(before) == len(now), f"{what}: {len(now)} events, before {len(before)}")
    worst = 0
    for b, n in zip(before, now):
        for key in b:
            if key in ("jd", "utc", "local"):
                continue
            if key == "longitude":
                # A planet at its station moves nothing measurable in a second.
                check(abs(b[key] - n[key]) < 1e-6, f"{what}: longitude {n[key]} was {b[key]}")
                continue
            check(b[key] == n.get(key), f"{what}: {key} {n.get(key)} was {b[key]} at {b['utc']}")
        worst = max(worst, abs(b["jd"] - n["jd"]))
    check(worst < SECOND, f"{what}: an instant moved {worst * 86400:.2f} s")


# Today's events, each within a second of the recorded ones.
same_events(json_lines(open(os.path.join(FIXTURES, "stations-1990-2009.jsonl")).read()),
            json_lines(run("stations", "--from", "1990-01-01", "--to", "2009-12-31",
                           "--format", "json")), "stations")
same_events(json_lines(open(os.path.join(FIXTURES, "ingresses-2000-2001-paris.jsonl")).read()),
            json_lines(run("ingresses", "--from", "2000-01-01", "--to", "2001-12-31",
                           "--tz", "Europe/Paris", "--format", "json")), "ingresses")

# Saturn's station of 1951 at one instant whatever the range and the zone.
def saturn_1951(frm, to, *zone):
    for e in json_lines(run("stations", "--from", frm, "--to", to, "--body", "saturn",
                            "--format", "json", *zone)):
        if e["utc"].startswith("1951-05"):
            return e["jd"]
    return None

jds = {saturn_1951("1900-01-01", "1999-12-31", "--tz", "Europe/Paris"),
       saturn_1951("1950-01-01", "1959-12-31", "--tz", "Europe/Paris"),
       saturn_1951("1951-05-03", "1951-06-30")}
check(len(jds) == 1 and None not in jds, f"Saturn 1951: {jds}")

# Streaming: the first line of two thousand years of the Moon's ingresses at once, and the
# memory the same after a few lines and after hundreds of thousands.
def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0

# Under the address sanitizer freed memory is held back in a quarantine, which would read as
# growth; a small one leaves the search's own memory to be seen.
env = dict(os.environ)
env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "quarantine_size_mb=1"]))
start = time.monotonic()
p = subprocess.Popen([TOOL, "ingresses", "--from", "0000-01-01", "--to", "1999-12-31", "--body",
                      "moon"], stdout=subprocess.PIPE, text=True, env=env)
first = p.stdout.readline()
waited = time.monotonic() - start
check(first.startswith("0000-01-0"), f"first line {first!r}")
# The engine hands its first line on within a quarter second of finding it; a busy machine
# is allowed far more.
check(waited < 5, f"first line after {waited:.2f} s")
count = 1
early = late = 0
for line in p.stdout:
    count += 1
    if count == 2000:
        early = rss_kb(p.pid)
    if count == 60000:
        late = rss_kb(p.pid)
        break
p.kill()
p.wait()
check(count == 60000, f"{count} ingresses read")
check(late - early < 4096, f"memory grew from {early} kB to {late} kB")

# Natal chart of the transit and return checks.
NATAL = ["--natal-date", "1990-04-12", "--natal-time", "08:30", "--natal-tz", "Europe/Paris",
         "--natal-lat", "48:52N", "--natal-lon", "2:21E"]

def separation(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)

ANGLES = {"CJN": 0, "SXT": 60, "SQU": 90, "TRI": 120, "OPP": 180}

# Every transit event where its name says: exact on the aspect, enter and leave one orb off.
events = json_lines(run("transits", *NATAL, "--from", "2027-01-01", "--to", "2027-12-31",
                        "--bodies", "sun,mars,saturn,node", "--format", "json"))
check(len(events) > 100, f"{len(events)} transits")
for e in events:
    off = separation(e["moving_longitude"], e["natal_longitude"]) - ANGLES[e["aspect"]]
    want = 0 if e["event"] == "exact" else 1
    check(abs(abs(off) - want) < 1e-6, f"{e['event']} {e['moving']} {e['aspect']} off {off}")
check(all(e["motion"] == "retrograde" for e in events if e["moving"] == "node"), "node motion")

# Saturn is within a degree of the natal Sun from 2027-05-05 to 05-22: a range starting
# inside that window has its exact and its leave, and no enter is made up at the start.
inside = json_lines(run("transits", *NATAL, "--from", "2027-05-10", "--to", "2027-05-31",
                        "--bodies", "saturn", "--points", "sun", "--format", "json"))
check([e["event"] for e in inside] == ["exact", "leave"], f"in orb at --from: {inside}")

# Empty and reversed ranges; an orb out of range.
check(run("transits", *NATAL, "--from", "2027-05-10", "--to", "2027-05-10", "--bodies", "pluto",
          "--points", "sun") == "", "one quiet day")
run("lunar", "--from", "2027-03-02", "--to", "2027-03-01", status=2)
run("transits", *NATAL, "--from", "2027-01-01", "--to", "2027-01-02", "--orb", "31", status=2)
header = run("returns", "--body", "sun", *NATAL, "--from", "2027-01-01", "--to", "2027-01-02",
             "--format", "csv")
check(header == "body,jd,utc,ascendant,midheaven,"
      + ",".join(f"cusp{c}" for c in range(1, 13)) + "\n", f"returns header {header!r}")

# A solar return each year, the Sun then at its natal longitude.
# 1990-04-12 08:30 in Paris (summer time) is 06:30 UT.
natal_jd = 2447993.5 + 6.5 / 24
natal_sun = json_lines(run("positions", "--jd", repr(natal_jd), "--format", "json"))[0]["planet1"]
check(abs(inside[0]["natal_longitude"] - natal_sun) < 1e-9, "natal Sun")
returns = json_lines(run("returns", "--body", "sun", *NATAL, "--from", "2027-01-01", "--to",
                         "2029-12-31", "--format", "json"))
check(len(returns) == 3, f"{len(returns)} solar returns")
for r in returns:
    sun = json_lines(run("positions", "--jd", repr(r["jd"]), "--format", "json"))[0]["planet1"]
    check(separation(sun, natal_sun) < 1e-4, f"return at {r['utc']}: Sun {sun}, natal {natal_sun}")

# The Moon void across the range's end: the void of 2027-03-03 begins at 01:39 UT after its
# square to Saturn and ends with the entry into Aquarius on 03-04 at 11:33 UT; a range ending
# with 03-03 has the beginning only, and a longer one the entry and the end after it.
lunar = json_lines(run("lunar", "--from", "2027-03-02", "--to", "2027-03-03", "--void",
                       "--format", "json"))
check(lunar and lunar[-1]["event"] == "void-begin" and lunar[-1]["body"] == "saturn"
      and lunar[-1]["aspect"] == "SQU", f"void at the end: {lunar[-1:] if lunar else lunar}")
wider = json_lines(run("lunar", "--from", "2027-03-02", "--to", "2027-03-05", "--void",
                       "--format", "json"))
after = [e for e in wider if e["jd"] > lunar[-1]["jd"]] if lunar else []
check([e["event"] for e in after[:2]] == ["ingress", "void-end"], f"then {after[:2]}")
check(after and after[0]["sign"] == "AQ" and after[0]["jd"] >= 2461468.5, f"entry {after[:1]}")

# The return chart's cusps are the houses command's for the instant and place, and a transit to a natal cusp reads the natal chart's.
ret = json_lines(run("returns", "--body", "moon", *NATAL, "--from", "2027-01-01", "--to",
                     "2027-01-31", "--lat", "40:43N", "--lon", "74:00W", "--houses", "koch",
                     "--format", "json"))
check(len(ret) in (1, 2), f"{len(ret)} lunar returns in January")
for r in ret:
    h = json_lines(run("houses", "--jd", repr(r["jd"]), "--lat", "40:43N", "--lon", "74:00W",
                       "--system", "koch", "--format", "json"))[0]
    for c in range(12):
        check(separation(r[f"cusp{c + 1}"], h["cusps"][c]) < 1e-9, f"return cusp {c + 1}")
    check(r["cusp1"] == r["ascendant"] and r["cusp10"] == r["midheaven"], "cusps 1 and 10")
natal_houses = json_lines(run("houses", "--jd", repr(natal_jd), "--lat", "48:52N", "--lon",
                              "2:21E", "--format", "json"))[0]
to_cusp = json_lines(run("transits", *NATAL, "--from", "2027-01-01", "--to", "2027-12-31",
                         "--bodies", "mars", "--points", "cusp4", "--format", "json"))
check(to_cusp and all(abs(e["natal_longitude"] - natal_houses["cusps"][3]) < 1e-6
                      for e in to_cusp), "transits to cusp 4")

# Sidereal sign entries: the Sun's tropical longitude then less the ayanamsa (the houses
# command's tropical cusp less its sidereal one) is the boundary.
for e in json_lines(run("ingresses", "--from", "2027-01-01", "--to", "2027-12-31", "--body",
                        "sun", "--zodiac", "sidereal", "--format", "json")):
    sun = json_lines(run("positions", "--jd", repr(e["jd"]), "--format", "json"))[0]["planet1"]
    both = [json_lines(run("houses", "--jd", repr(e["jd"]), "--format", "json", *z))[0]["cusps"][0]
            for z in ([], ["--zodiac", "sidereal"])]
    aya = (both[0] - both[1]) % 360
    check(separation(sun - aya, e["longitude"]) < 1e-5, f"sidereal ingress {e}")

print("FAILED" if failures else "ok", len(failures))
sys.exit(1 if failures else 0)
