#!/usr/bin/env python3
"""Accuracy report of the position computation: compares `skyvane-ephem positions` with the
reference ephemeris (tools/accuracy/accuracy.cpp) and writes docs/accuracy.md and its plots.

Run through tools/accuracy/run.sh, which builds what this needs. Usage:
  accuracy.py --ephem BUILD/skyvane-ephem --tool BUILD/accuracy/skyvane-accuracy [--docs DIR]
              [--time-dates N] [--no-plot]
"""

import argparse
import datetime
import json
import math
import os
import platform
import subprocess
import sys

# Display order of the record, then the node: (name, longitude global, retrograde global).
BODIES = [
    ("Sun", "planet1", None),
    ("Moon", "planet2", None),
    ("Mercury", "planet3", "retro3"),
    ("Venus", "planet4", "retro4"),
    ("Mars", "planet5", "retro5"),
    ("Jupiter", "planet6", "retro6"),
    ("Saturn", "planet7", "retro7"),
    ("Uranus", "planet8", "retro8"),
    ("Neptune", "planet9", "retro9"),
    ("Pluto", "planet0", "retro0"),
    ("Mean node", "nnode", None),
]
NB = len(BODIES)
# Reference frames in the order the reference tool prints them (accuracy.cpp, kFrames).
FRAMES = ["geom", "app", "apptrue", "geomtt"]
MAIN = "geom"
FRAME_TEXT = {
    "geom": "geometric (no light time, aberration or light deflection), mean equinox of date, "
    "at the Universal Time instant: the main tables",
    "app": "apparent (light time, aberration and light deflection applied), mean equinox of "
    "date, at the Universal Time instant",
    "apptrue": "apparent, true equinox of date (nutation added), at the Universal Time "
    "instant: the positions a printed ephemeris tabulates",
    "geomtt": "as `geom`, but with the Julian date taken as Terrestrial Time (no delta T)",
}


def jd_of(year, month, day):
    """Julian date of 0h UT of a Gregorian calendar date."""
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 0.5


def year_of(jd):
    return 2000.0 + (jd - 2451545.0) / 365.25


def steps(first, last, step):
    out = []
    k = 0
    while first + k * step <= last:
        out.append(first + k * step)
        k += 1
    return out


def run_positions(ephem, jds):
    text = "".join(repr(j) + "\n" for j in jds)
    res = subprocess.run([ephem, "positions", "--jd", "-"], input=text, capture_output=True,
                         text=True, check=False)
    if res.returncode != 0:
        sys.exit(f"accuracy: {ephem} positions failed ({res.returncode}): {res.stderr.strip()}")
    rows = [json.loads(line) for line in res.stdout.splitlines() if line.strip()]
    if len(rows) != len(jds):
        sys.exit(f"accuracy: {len(jds)} dates sent, {len(rows)} records read back")
    for jd, row in zip(jds, rows):
        for _, lon, retro in BODIES:
            if lon not in row or (retro and retro not in row):
                sys.exit(f"accuracy: record without {lon}/{retro}: {row}")
        for key in ("jd", "juldate"):
            if key in row and abs(float(row[key]) - jd) > 1e-6:
                sys.exit(f"accuracy: record for {row[key]} where {jd} was asked")
    return rows


def run_reference(tool, jds):
    text = "".join(repr(j) + "\n" for j in jds)
    res = subprocess.run([tool, "ref"], input=text, capture_output=True, text=True, check=False)
    if res.returncode != 0:
        sys.exit(f"accuracy: {tool} ref failed: {res.stderr.strip()}")
    out = []
    for line in res.stdout.splitlines():
        if not line or line.startswith("#"):
            continue
        v = [float(x) for x in line.split()]
        rec = {"jd": v[0], "deltat": v[1]}
        for f, name in enumerate(FRAMES):
            rec[name] = v[2 + f * NB: 2 + (f + 1) * NB]
        rec["speed"] = v[2 + len(FRAMES) * NB: 2 + (len(FRAMES) + 1) * NB]
        out.append(rec)
    if len(out) != len(jds):
        sys.exit("accuracy: reference gave the wrong number of lines")
    return out


def wrap(d):
    """Difference in degrees into [-180, 180)."""
    return (d + 180.0) % 360.0 - 180.0


def errors(ours, ref, frame):
    """errs[b][i]: program minus reference, arcminutes."""
    return [[wrap(o[lon] - r[frame][b]) * 60.0 for o, r in zip(ours, ref)]
            for b, (_, lon, _) in enumerate(BODIES)]


def stats(errs, jds):
    out = []
    for e in errs:
        i = max(range(len(e)), key=lambda k: abs(e[k]))
        out.append({
            "max": abs(e[i]),
            "max_jd": jds[i],
            "rms": math.sqrt(sum(x * x for x in e) / len(e)),
            "mean": sum(e) / len(e),
        })
    return out


def stations(jds, speed):
    """Dates where the reference's daily motion changes sign, by linear interpolation."""
    out = []
    for i in range(len(jds) - 1):
        a, b = speed[i], speed[i + 1]
        if (a < 0) != (b < 0):
            out.append(jds[i] + (jds[i + 1] - jds[i]) * a / (a - b))
    return out


def retro_check(ours, ref, jds, dense):
    """Per planet: disagreements, dates tested, the farthest disagreement from a station."""
    out = {}
    for b, (name, _, retro) in enumerate(BODIES):
        if retro is None:
            continue
        speed = [r["speed"][b] for r in ref]
        bad = [i for i, (o, r) in enumerate(zip(ours, ref))
               if (o[retro] == 1) != (r["speed"][b] < 0)]
        far = None
        if dense and bad:
            st = stations(jds, speed)
            if st:
                far = max(min(abs(jds[i] - s) for s in st) for i in bad)
        out[name] = {"bad": len(bad), "n": len(jds), "far": far,
                     "retro_days": sum(1 for s in speed if s < 0)}
    return out


def run_helio(tool, jds):
    """Reference heliocentric (lon, lat, r) of Mercury ... Pluto per date, and the Sun's r."""
    text = "".join(repr(j) + "\n" for j in jds)
    res = subprocess.run([tool, "helio"], input=text, capture_output=True, text=True, check=True)
    out = []
    for line in res.stdout.splitlines():
        v = [float(x) for x in line.split()]
        out.append([(v[1 + 3 * k], v[2 + 3 * k], v[3 + 3 * k]) for k in range(8)])
    return out


def latitude_check(ours, helio):
    """Per planet: RMS and max of BETAn minus the reference heliocentric latitude, arcsec."""
    out = {}
    planets = [body for body in BODIES if body[2] is not None]
    for k, (name, lon, _) in enumerate(planets):
        beta = "BETA" + lon[-1]
        e = [(o[beta] - h[k][1]) * 3600.0 for o, h in zip(ours, helio)]
        out[name] = (math.sqrt(sum(x * x for x in e) / len(e)), max(abs(x) for x in e))
    return out


def cross_check(ephem):
    """The batch tool's own check against a plain evaluation of the series, when present."""
    script = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "cli",
                          "reference_ephem.py")
    if not os.path.exists(script):
        return None
    res = subprocess.run([sys.executable, script, "compare", ephem, "--count", "1000"],
                         capture_output=True, text=True, check=False)
    text = (res.stdout.strip().splitlines() or ["(no output)"])[-1]
    return (res.returncode, text)


def build_info(ephem):
    """The build type of the project build and the commit of the sources."""
    btype = "unknown"
    cache = os.path.join(os.path.dirname(os.path.abspath(ephem)), "CMakeCache.txt")
    try:
        with open(cache) as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    btype = line.split("=", 1)[1].strip()
    except OSError:
        pass
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    try:
        commit = subprocess.run(["git", "-C", root, "rev-parse", "--short", "HEAD"],
                                capture_output=True, text=True, check=True).stdout.strip()
        dirty = subprocess.run(["git", "-C", root, "status", "--porcelain", "--", "src/astro",
                                "src/cli"], capture_output=True, text=True,
                               check=True).stdout.strip()
        if dirty:
            commit += " (with uncommitted changes in src/astro or src/cli)"
    except (OSError, subprocess.CalledProcessError):
        commit = "unknown"
    return btype, commit


def run_timing(tool, n):
    res = subprocess.run([tool, "time", str(n), "3"], capture_output=True, text=True, check=True)
    t = {}
    for line in res.stdout.splitlines():
        k, _, v = line.partition(" ")
        t[k] = v
    return t


EVENT_BODIES = [name for name, _, _ in BODIES[:10]]


def run_events_ours(ephem, first, last):
    """Stations and sign entries from the batch tool: {(kind, body): [(key, jd, longitude)]}."""
    out = {}
    for command in ("stations", "ingresses"):
        res = subprocess.run([ephem, command, "--from", first, "--to", last, "--format", "json"],
                             capture_output=True, text=True, check=False)
        if res.returncode != 0:
            sys.exit(f"accuracy: {ephem} {command} failed: {res.stderr.strip()}")
        for line in res.stdout.splitlines():
            e = json.loads(line)
            body = [n.lower() for n in EVENT_BODIES].index(e["body"])
            key = (e["kind"], round(e["longitude"]) % 360 if command == "ingresses" else None)
            out.setdefault((command, body), []).append((key, e["jd"]))
    return out


def run_events_ref(tool, first_jd, last_jd, frame):
    res = subprocess.run([tool, "events", repr(first_jd), repr(last_jd), frame],
                         capture_output=True, text=True, check=False)
    if res.returncode != 0:
        sys.exit(f"accuracy: {tool} events failed: {res.stderr.strip()}")
    out = {}
    for line in res.stdout.splitlines():
        what, body, kind, jd, lon = line.split()
        command = "stations" if what == "station" else "ingresses"
        kind = "retrograde" if kind == "r" else "direct"
        key = (kind, round(float(lon)) % 360 if command == "ingresses" else None)
        out.setdefault((command, int(body)), []).append((key, float(jd)))
    return out


def match_events(ours, ref):
    """Per (command, body): counts, errors in minutes (ours minus reference) of each event
    matched to the nearest reference event of the same kind (and boundary), and the number of
    events on either side left without a partner within 60 days."""
    res = {}
    for command in ("stations", "ingresses"):
        for body in range(10):
            mine = ours.get((command, body), [])
            theirs = ref.get((command, body), [])
            if command == "stations" and body < 2:
                continue
            used = set()
            errs = []
            lone = 0
            for key, jd in mine:
                best = None
                for k, (rkey, rjd) in enumerate(theirs):
                    if rkey == key and (best is None or abs(rjd - jd) < abs(theirs[best][1] - jd)):
                        best = k
                if best is None or abs(theirs[best][1] - jd) > 60:
                    lone += 1
                    continue
                used.add(best)
                errs.append((jd - theirs[best][1]) * 1440)
            a = sorted(abs(e) for e in errs)
            res[(command, body)] = {
                "ours": len(mine), "ref": len(theirs), "lone_ours": lone,
                "lone_ref": len(theirs) - len(used),
                "worst": a[-1] if a else None, "typical": a[len(a) // 2] if a else None,
            }
    return res


# The natal instant of the returns compared: each side returns to its own longitudes of then.
NATAL = ("1950-06-15", "12:00")
PHASES = ("new", "first-quarter", "full", "last-quarter")


def run_lunar_ours(ephem, first, last):
    """Phases and returns from the batch tool: {(what, kind): [jd]}."""
    out = {}
    runs = [("phase", ["lunar"])]
    runs += [("return", ["returns", "--body", b, "--natal-date", NATAL[0], "--natal-time",
                         NATAL[1], "--natal-utc-offset", "+00:00"]) for b in ("sun", "moon")]
    for what, args in runs:
        res = subprocess.run([ephem, *args, "--from", first, "--to", last, "--format", "json"],
                             capture_output=True, text=True, check=False)
        if res.returncode != 0:
            sys.exit(f"accuracy: {ephem} {args[0]} failed: {res.stderr.strip()}")
        for line in res.stdout.splitlines():
            e = json.loads(line)
            if what == "phase":
                if e["event"] in PHASES:
                    out.setdefault(("phase", PHASES.index(e["event"])), []).append(e["jd"])
            else:
                out.setdefault(("return", 0 if e["body"] == "sun" else 1), []).append(e["jd"])
    return out


def run_lunar_ref(tool, first_jd, last_jd, frame, natal_jd):
    res = subprocess.run([tool, "lunar", repr(first_jd), repr(last_jd), frame, repr(natal_jd)],
                         capture_output=True, text=True, check=False)
    if res.returncode != 0:
        sys.exit(f"accuracy: {tool} lunar failed: {res.stderr.strip()}")
    out = {}
    for line in res.stdout.splitlines():
        what, kind, jd = line.split()
        out.setdefault((what, int(kind)), []).append(float(jd))
    return out


def match_lunar(ours, ref):
    """Per (what, kind): counts, worst and typical error in minutes, events left unpaired
    (no partner of the same kind within 5 days)."""
    res = {}
    for key in sorted(set(ours) | set(ref)):
        mine, theirs = ours.get(key, []), ref.get(key, [])
        errs, used = [], set()
        for jd in mine:
            k = min(range(len(theirs)), key=lambda i: abs(theirs[i] - jd), default=None)
            if k is None or abs(theirs[k] - jd) > 5:
                continue
            used.add(k)
            errs.append((jd - theirs[k]) * 1440)
        a = sorted(abs(e) for e in errs)
        res[key] = {"ours": len(mine), "ref": len(theirs), "lone_ours": len(mine) - len(errs),
                    "lone_ref": len(theirs) - len(used),
                    "worst": a[-1] if a else None, "typical": a[len(a) // 2] if a else None}
    return res


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def date_text(jd):
    d = datetime.date(2000, 1, 1) + datetime.timedelta(days=round(jd - 2451544.5))
    return d.isoformat()


def plot(path, groups, title, xlim):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(4, 3, figsize=(14, 12), sharex=True)
    axes = axes.flatten()
    for b, (name, _, _) in enumerate(BODIES):
        ax = axes[b]
        for years, errs, style in groups:
            if style == "line":
                ax.plot(years, errs[b], lw=0.4, color="tab:blue")
            else:
                ax.plot(years, errs[b], ".", ms=1.5, color="tab:red")
        ax.axhline(0, color="black", lw=0.5)
        ax.set_title(name, fontsize=10)
        ax.set_ylabel("arcmin", fontsize=8)
        ax.tick_params(labelsize=8)
        ax.grid(True, lw=0.3)
        ax.set_xlim(*xlim)
    axes[-1].axis("off")
    axes[-4].xaxis.set_tick_params(labelbottom=True)
    for ax in axes[-4:-1]:
        ax.set_xlabel("year", fontsize=8)
    fig.suptitle(title, fontsize=12)
    fig.tight_layout(rect=(0, 0, 1, 0.97))
    fig.savefig(path, dpi=90)
    plt.close(fig)


def fmt(x, nd=2):
    return f"{x:.{nd}f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--ephem", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--docs", default=os.path.join(os.path.dirname(__file__), "..", "..", "docs"))
    ap.add_argument("--time-dates", type=int, default=20000)
    ap.add_argument("--no-plot", action="store_true")
    args = ap.parse_args()

    dense = steps(jd_of(1900, 1, 1), jd_of(2100, 1, 1), 5.0)
    far_before = steps(jd_of(1600, 1, 1), jd_of(1900, 1, 1) - 1, 100.0)
    far_after = steps(jd_of(2100, 1, 1) + 100, jd_of(2400, 1, 1), 100.0)
    sets = {"dense": dense, "before": far_before, "after": far_after}

    res = {}
    for key, jds in sets.items():
        ours = run_positions(args.ephem, jds)
        ref = run_reference(args.tool, jds)
        res[key] = {
            "jds": jds,
            "ours": ours,
            "ref": ref,
            "errs": {f: errors(ours, ref, f) for f in FRAMES},
        }
        res[key]["stats"] = {f: stats(res[key]["errs"][f], jds) for f in FRAMES}
        res[key]["retro"] = retro_check(ours, ref, jds, key == "dense")

    res["dense"]["lat"] = latitude_check(res["dense"]["ours"], run_helio(args.tool, dense))
    res["crosscheck"] = cross_check(args.ephem)
    try:
        import rowcheck
        res["pluto_rows"] = rowcheck.check(args.tool, "0", 1900, 2100)
    except ImportError:
        res["pluto_rows"] = None
    first, last = jd_of(1900, 1, 1), jd_of(2100, 1, 1)
    ours_events = run_events_ours(args.ephem, "1900-01-01", "2099-12-31")
    res["events"] = {f: match_events(ours_events, run_events_ref(args.tool, first, last, f))
                     for f in ("geom", "apptrue")}
    natal_jd = jd_of(*map(int, NATAL[0].split("-"))) + 0.5
    ours_lunar = run_lunar_ours(args.ephem, "1900-01-01", "2099-12-31")
    res["lunar"] = {f: match_lunar(ours_lunar, run_lunar_ref(args.tool, first, last, f, natal_jd))
                    for f in ("geom", "apptrue")}
    # The house cusp and ayanamsa sections come whole from the reference side.
    res["houses"] = subprocess.run([args.tool, "houses"], capture_output=True, text=True,
                                   check=True).stdout
    timing = run_timing(args.tool, args.time_dates)
    timing["build_type"], timing["commit"] = build_info(args.ephem)
    ncpu = os.cpu_count()

    docs = os.path.abspath(args.docs)
    if not args.no_plot:
        d = res["dense"]
        plot(os.path.join(docs, "accuracy.png"),
             [([year_of(j) for j in d["jds"]], d["errs"][MAIN], "line")],
             "skyvane-ephem positions minus reference, 1900-2100, every 5 days "
             "(arcminutes of longitude)", (1900, 2100))
        groups = []
        for key in ("before", "dense", "after"):
            r = res[key]
            groups.append(([year_of(j) for j in r["jds"]], r["errs"][MAIN],
                           "line" if key == "dense" else "dots"))
        plot(os.path.join(docs, "accuracy-1600-2400.png"), groups,
             "skyvane-ephem positions minus reference, 1600-2400 "
             "(every 5 days 1900-2100, every 100 days outside; arcminutes)", (1600, 2400))

    write_report(os.path.join(docs, "accuracy.md"), res, timing, ncpu)
    print(open(os.path.join(docs, "accuracy.md")).read())


def write_pluto(w, res):
    d = res["dense"]
    st = d["stats"][MAIN]
    pluto = [b for b, body in enumerate(BODIES) if body[0] == "Pluto"][0]
    others = max(st[b]["max"] for b, body in enumerate(BODIES) if body[0] != "Pluto")
    w("## Why Pluto is worse")
    w("")
    w(f"Pluto's error (up to {st[pluto]['max']:.1f}′ from 1900 to 2100) is far above the "
      f"other bodies' (at most {others:.1f}′) and above the few arcminutes a theory of this "
      f"kind is expected to give for it. The following checks, made by the same run, place "
      f"the cause in Pluto's series themselves, not in the program:")
    w("")
    cc = res.get("crosscheck")
    if cc:
        status = "passed" if cc[0] == 0 else f"FAILED (status {cc[0]})"
        w(f"- The program computes exactly the series as written: the batch tool's cross-check "
          f"against a plain row-by-row evaluation of the tables "
          f"(`tests/cli/reference_ephem.py compare`) {status}: \"{cc[1]}\".")
    lat = d["lat"]
    w("- Pluto's heliocentric latitude series is off by far more than the other planets'. "
      "RMS and largest error of `BETAn` (from `skyvane-ephem positions`) against the "
      "reference's heliocentric latitude, 1900 to 2100, in arcseconds: " +
      "; ".join(f"{name} {v[0]:.1f} / {v[1]:.1f}" for name, v in lat.items()) + ".")
    pr = res.get("pluto_rows")
    if pr:
        lon, rad = pr["series"]["longitude"], pr["series"]["radius"]
        b0 = lon["best"][0]
        if rad["best"][0][0] >= rad["rms"] * (1 - 1e-9):
            rad_change = "at all"
        else:
            rad_change = f"below {rad['best'][0][0]:.3f} AU"
        w(f"- Pluto's heliocentric longitude from its series (`tools/accuracy/rowcheck.py`, "
          f"{pr['dates']} dates from {pr['years'][0]} to {pr['years'][1]}) is off by "
          f"{lon['rms']:.0f}″ RMS, {lon['max']:.0f}″ at most; its distance by "
          f"{rad['rms']:.3f} AU RMS. No single row explains it: of the {lon['tried']} "
          f"single-row alterations tried on the longitude series (sign, sine for cosine, the "
          f"sign of one argument, the factor V added, removed or squared, the coefficient "
          f"scaled by 10 to 1000), the best ({b0[2]} in the row {b0[1][0]:+} {b0[1][1]} "
          f"{b0[1][2]}{' · V' if b0[1][3] == 'V' else ''}) still leaves {b0[0]:.0f}″ RMS, and "
          f"none of the {rad['tried']} alterations of the distance series reduces its error "
          f"{rad_change}.")
        if rad.get("refit"):
            rows, left = rad["refit"]
            w("- Fitting the coefficients of the same distance rows to the reference gives "
              + ", ".join(f"{c:+.5f} for {r[0]:+}" for r, c in rows) +
              f" (error left {left:.3f} AU): the printed rows are close to the best their "
              f"form allows, so the distance series is a coarse fit rather than a miscopied "
              f"one.")
    w("")
    far = max(res[k]["stats"][MAIN][pluto]["max"] for k in ("before", "after"))
    w(f"Pluto's longitudes are therefore good to about {st[pluto]['max'] / 60:.1f}° from 1900 "
      f"to 2100 and {far / 60:.1f}° from 1600 to 2400, not to arcminutes: its sign is right "
      f"except that close to a sign boundary, and its minutes of arc are not to be trusted.")
    w("")


def write_events(w, ev):
    def minutes(x):
        if x is None:
            return "–"
        return f"{x:.0f}" if x >= 10 else f"{x:.1f}"

    w("## Stations and ingresses")
    w("")
    w("`skyvane-ephem stations` and `skyvane-ephem ingresses` from 1900-01-01 to 2099-12-31 "
      "(UT), against the same events of the reference: its stations where its own daily "
      "motion changes sign (sampled daily, then bisected), its sign entries from samples every "
      "six hours, cut at its stations, then bisected; both to well under a second. Each event "
      "of the batch tool is paired with the nearest reference event of the same kind (for a "
      "sign entry, the same boundary and direction). Error: batch tool minus reference, in "
      "minutes of time; worst is the largest absolute error, typical the median one. Unpaired: "
      "events on either side with no partner within 60 days (a retrograde loop that reaches "
      "a boundary on one side only). Frames as above: `geom` is the theory's own frame, "
      "`apptrue` the apparent place of date that printed ephemerides tabulate (aberration "
      "alone moves a solar ingress by about 8 minutes).")
    w("")
    for command, title in (("stations", "Stations"), ("ingresses", "Ingresses")):
        w(f"| {title} | Events (ours / reference) | Unpaired (ours / reference) | "
          "Worst, `geom` (min) | Typical, `geom` (min) | Worst, `apptrue` (min) | "
          "Typical, `apptrue` (min) |")
        w("|---|---:|---:|---:|---:|---:|---:|")
        for body in range(10):
            g = ev["geom"].get((command, body))
            a = ev["apptrue"].get((command, body))
            if g is None:
                continue
            w(f"| {EVENT_BODIES[body]} | {g['ours']} / {g['ref']} | "
              f"{g['lone_ours']} / {g['lone_ref']} | {minutes(g['worst'])} | "
              f"{minutes(g['typical'])} | {minutes(a['worst'])} | {minutes(a['typical'])} |")
        w("")
    w("A station's instant is where a slow change of speed crosses zero, so a small error in "
      "longitude becomes a large one in time: the outer planets' speeds pass through zero at "
      "a few arcseconds a day per day, and Pluto's longitude error of up to 25′ puts its "
      "stations and sign entries days away from the reference's.")
    w("")


def write_lunar(w, lunar):
    def minutes(x):
        return "–" if x is None else f"{x:.1f}"

    w("## Phases and returns")
    w("")
    w("`skyvane-ephem lunar` (the four phases) and `skyvane-ephem returns` (the Sun's and the "
      f"Moon's returns for a birth on {NATAL[0]} at {NATAL[1]} UT, each side to its own natal "
      "longitudes) from 1900-01-01 to 2099-12-31 (UT), against the same events of the "
      "reference, from its samples every six hours, bisected to a tenth of a second. Each event "
      "is paired with the nearest reference event of the same kind within 5 days; errors in "
      "minutes of time, batch tool minus reference, worst and typical (median) as above.")
    w("")
    w("| Event | Events (ours / reference) | Unpaired (ours / reference) | Worst, `geom` (min) | "
      "Typical, `geom` (min) | Worst, `apptrue` (min) | Typical, `apptrue` (min) |")
    w("|---|---:|---:|---:|---:|---:|---:|")
    names = {("phase", k): n for k, n in enumerate(("New Moon", "First quarter", "Full Moon",
                                                    "Last quarter"))}
    names[("return", 0)] = "Solar return"
    names[("return", 1)] = "Lunar return"
    for key, name in names.items():
        g, a = lunar["geom"].get(key), lunar["apptrue"].get(key)
        if g is None:
            continue
        w(f"| {name} | {g['ours']} / {g['ref']} | {g['lone_ours']} / {g['lone_ref']} | "
          f"{minutes(g['worst'])} | {minutes(g['typical'])} | {minutes(a['worst'])} | "
          f"{minutes(a['typical'])} |")
    w("")
    w("A solar return repeats the birth's own error of the Sun's longitude, so most of it "
      "cancels; what is left is the change of that error over the years. The Moon's phases "
      "carry its longitude error (up to about 1.7′, two to three minutes of time) and the "
      "delta T the series leave out.")
    w("")


def write_report(path, res, timing, ncpu):
    d = res["dense"]
    st = d["stats"][MAIN]
    sa = d["stats"]["apptrue"]
    rt = d["retro"]
    lines = []
    w = lines.append
    n_dense = len(d["jds"])
    dt_at = {}
    for k in ("before", "dense", "after"):
        for r in res[k]["ref"]:
            dt_at[r["jd"]] = r["deltat"]

    def dt_near(jd):
        return dt_at[min(dt_at, key=lambda j: abs(j - jd))]

    def idx(name):
        return [b for b, body in enumerate(BODIES) if body[0] == name][0]

    sun_ratio = [d["stats"][f][0]["rms"] / st[0]["rms"] for f in ("app", "apptrue")]
    usual = [b for b, body in enumerate(BODIES) if body[0] not in ("Moon", "Pluto")]
    worst_usual = max(usual, key=lambda b: st[b]["max"])
    moon, pluto = idx("Moon"), idx("Pluto")
    retro_bad = sum(v["bad"] for v in rt.values())
    retro_n = sum(v["n"] for v in rt.values())
    far_station = max(v["far"] for v in rt.values() if v["far"] is not None)
    summary = (
        f"Against the Swiss Ephemeris, 1900–2100 every 5 days: the Sun, Mercury to Neptune "
        f"and the mean node within {st[worst_usual]['max']:.1f}′ (RMS at most "
        f"{max(st[b]['rms'] for b in usual):.1f}′), the Moon within {st[moon]['max']:.1f}′, "
        f"Pluto within {st[pluto]['max']:.0f}′ (RMS {st[pluto]['rms']:.0f}′); the retrograde "
        f"mark agrees with the real motion on {100.0 * (1 - retro_bad / retro_n):.1f}% of "
        f"planet-days, every miss within {math.ceil(far_station)} days of a station.")
    ev = res["events"]["geom"]
    inner = [ev[("stations", b)]["worst"] for b in range(2, 5)]
    outer = [ev[("stations", b)]["worst"] for b in range(5, 9)]
    summary += (
        f" The stations of `skyvane-ephem stations` fall within {max(inner):.0f} minutes of the "
        f"reference's for Mercury to Mars and {max(outer):.0f} for Jupiter to Neptune, Pluto's "
        f"within {ev[('stations', 9)]['worst'] / 60:.0f} hours; the Sun's and the Moon's sign "
        f"entries within {ev[('ingresses', 0)]['worst']:.0f} and "
        f"{ev[('ingresses', 1)]['worst']:.0f} minutes.")

    w("# Accuracy of the positions")
    w("")
    w("Skyvane computes its positions with a low-precision analytic theory: short series of "
      "sines and cosines after Van Flandern and Pulkkinen (1979), evaluated for one instant "
      "at a time. This page says how close those longitudes come to a modern ephemeris, "
      "and how often the retrograde mark agrees with the real direction of motion. Every "
      "figure on it comes from one run of")
    w("")
    w("    bash tools/accuracy/run.sh")
    w("")
    w("which installs what it needs from Debian when missing (as root), builds the batch "
      "tool and the reference program, runs the comparison and rewrites this page and its "
      "plots.")
    w("")
    w("**Summary.** " + summary)
    w("")
    w("## What is compared")
    w("")
    w("- **Skyvane**: `skyvane-ephem positions --jd -`, given the Julian dates on standard "
      "input; the longitudes `planet1` … `planet0` (Sun, Moon, Mercury … Pluto), the mean "
      "node `nnode` and the retrograde flags `retro3` … `retro0` of each record.")
    w(f"- **Reference**: the Swiss Ephemeris library {timing.get('reference_version', '')} "
      "(Debian package `libswe-dev`) with its built-in analytic ephemeris (flag "
      "`SEFLG_MOSEPH`), so no data files are read. It is a far more complete theory, whose "
      "own errors are negligible beside the arcminutes measured here. The node is compared "
      "with its mean node (`SE_MEAN_NODE`).")
    w("- **Frame**: geocentric ecliptic longitude referred to the **mean equinox of date**, "
      "**geometric** place (flags `SEFLG_NONUT`, `SEFLG_TRUEPOS`, `SEFLG_NOABERR`, "
      "`SEFLG_NOGDEFL`). This is the frame the theory's longitudes are meant for: its mean "
      "longitudes count from the mean equinox of date, it has no nutation terms, and its "
      "planets are reduced from heliocentric to geocentric as seen at the same instant, "
      "with no light time or aberration. The comparison of frames below bears this out "
      f"(the Sun's RMS error is {sun_ratio[0]:.1f} and {sun_ratio[1]:.1f} times larger against "
      "the apparent place of the mean and of the true equinox than in this frame). The main "
      "table also gives the error against the **apparent place, true "
      "equinox of date** (the reference's default, what printed ephemerides tabulate): "
      "aberration (about 20″) and nutation (up to 17″) add to it.")
    w("- **Time scale**: Skyvane's `juldate` is Universal Time, and both sides get the same "
      "Julian dates. The reference is called through its Universal Time entry point "
      "`swe_calc_ut`, which adds its own delta T (TT − UT) before computing, so both give "
      "the position at the same UT instant. Skyvane feeds UT straight into series made for "
      "a uniform time scale; that difference is part of the error measured, and it matters "
      "for the Moon only (the frame `geomtt` below takes the Julian date as TT instead).")
    w(f"- **Dates**: 0h UT every 5 days from 1900-01-01 to 2100-01-01 ({n_dense} dates), and "
      f"every 100 days from 1600-01-01 to 1899 ({len(res['before']['jds'])} dates) and from "
      f"2100 to 2400-01-01 ({len(res['after']['jds'])} dates). Delta T as the reference "
      f"applies it: {dt_near(jd_of(1600, 1, 1)):.0f} s in 1600, "
      f"{dt_near(jd_of(1900, 1, 1)):.0f} s in 1900, {dt_near(jd_of(2000, 1, 1)):.0f} s in "
      f"2000, {dt_near(jd_of(2100, 1, 1)):.0f} s in 2100 and "
      f"{dt_near(jd_of(2400, 1, 1)):.0f} s in 2400.")
    w("- **Error**: Skyvane minus reference, wrapped into ±180° before squaring, in minutes "
      "of arc (′). Max is the largest absolute error, RMS the root mean square, Mean the "
      "average signed error.")
    w("- **Retrograde mark**: a disagreement is a date where `retroN` is 1 while the "
      "reference's daily motion in longitude (flag `SEFLG_SPEED`, apparent place) is "
      "positive, or `retroN` is 0 while it is negative.")
    w("")
    w("## Longitude error, 1900 to 2100")
    w("")
    w(f"{n_dense} dates, every 5 days.")
    w("")
    w("| Body | Max (′) | Date of max | RMS (′) | Mean (′) | Max, apparent true of date (′) | "
      "RMS, apparent true of date (′) |")
    w("|---|---:|---|---:|---:|---:|---:|")
    for b, (name, _, _) in enumerate(BODIES):
        s = st[b]
        w(f"| {name} | {fmt(s['max'])} | {date_text(s['max_jd'])} | {fmt(s['rms'])} | "
          f"{fmt(s['mean'])} | {fmt(sa[b]['max'])} | {fmt(sa[b]['rms'])} |")
    w("")
    w("![Longitude error 1900-2100](accuracy.png)")
    w("")
    w("## Longitude error at far dates")
    w("")
    b4, af = res["before"]["stats"][MAIN], res["after"]["stats"][MAIN]
    w(f"Every 100 days, same frame; 1600 to 1899: {len(res['before']['jds'])} dates, 2100 to "
      f"2400: {len(res['after']['jds'])} dates.")
    w("")
    w("| Body | Max 1600–1899 (′) | RMS 1600–1899 (′) | Max 2100–2400 (′) | RMS 2100–2400 (′) |")
    w("|---|---:|---:|---:|---:|")
    for b, (name, _, _) in enumerate(BODIES):
        w(f"| {name} | {fmt(b4[b]['max'])} | {fmt(b4[b]['rms'])} | {fmt(af[b]['max'])} | "
          f"{fmt(af[b]['rms'])} |")
    w("")
    drift = [(BODIES[b][0], max(b4[b]["max"], af[b]["max"])) for b in range(NB)
             if max(b4[b]["max"], af[b]["max"]) > 3.0 and BODIES[b][0] != "Moon"]
    moon = [b for b, body in enumerate(BODIES) if body[0] == "Moon"][0]
    tt_b4 = res["before"]["stats"]["geomtt"][moon]["max"]
    tt_af = res["after"]["stats"]["geomtt"][moon]["max"]
    w("Away from the 20th and 21st centuries the series drift: " +
      ", ".join(f"{name} reaches {x:.1f}′" for name, x in drift) +
      f". Part of the Moon's growth after 2100 is delta T, which the series do not know: "
      f"with the Julian date taken as TT its largest error from 2100 to 2400 is {tt_af:.2f}′ "
      f"instead of {af[moon]['max']:.2f}′ (from 1600 to 1899, {tt_b4:.2f}′ instead of "
      f"{b4[moon]['max']:.2f}′).")
    w("")
    w("![Longitude error 1600-2400](accuracy-1600-2400.png)")
    w("")
    w("## Retrograde mark")
    w("")
    w(f"Dates where the mark disagrees with the sign of the reference's daily motion, "
      f"1900 to 2100 ({n_dense} dates per planet), and at the far dates. \"Farthest from a "
      f"station\" is the largest distance, in days, between a disagreeing date and the "
      f"nearest date where the reference's motion changes sign (found from the 5-day samples "
      f"by linear interpolation).")
    w("")
    w("| Planet | Retrograde dates (reference) | Disagreements 1900–2100 | Rate | Farthest from a "
      "station (days) | Disagreements 1600–1899 | Disagreements 2100–2400 |")
    w("|---|---:|---:|---:|---:|---:|---:|")
    for name, v in rt.items():
        far = "—" if v["far"] is None else f"{v['far']:.1f}"
        vb, va = res["before"]["retro"][name], res["after"]["retro"][name]
        w(f"| {name} | {v['retro_days']} | {v['bad']} | {100.0 * v['bad'] / v['n']:.2f}% | "
          f"{far} | {vb['bad']} of {vb['n']} | {va['bad']} of {va['n']} |")
    w(f"| All | {sum(v['retro_days'] for v in rt.values())} | {retro_bad} of {retro_n} | "
      f"{100.0 * retro_bad / retro_n:.2f}% | {far_station:.1f} | "
      f"{sum(v['bad'] for v in res['before']['retro'].values())} | "
      f"{sum(v['bad'] for v in res['after']['retro'].values())} |")
    w("")
    w("The test behind the mark compares the heliocentric angle between the Earth and the "
      "planet with the angle at which a planet on a circular orbit would be stationary, so "
      "it puts each station a little early or late; every disagreement above lies within "
      f"{far_station:.1f} days of a station of the reference.")
    w("")
    write_events(w, res["events"])
    write_lunar(w, res["lunar"])
    lines.extend(res["houses"].rstrip("\n").split("\n"))
    w("")
    w("## Other reference frames")
    w("")
    w("RMS error in arcminutes, 1900 to 2100, against each frame:")
    w("")
    for f in FRAMES:
        w(f"- `{f}`: {FRAME_TEXT[f]}")
    w("")
    w("| Body | " + " | ".join(f"`{f}`" for f in FRAMES) + " |")
    w("|---|" + "---:|" * len(FRAMES))
    for b, (name, _, _) in enumerate(BODIES):
        w(f"| {name} | " + " | ".join(fmt(d["stats"][f][b]["rms"]) for f in FRAMES) + " |")
    w("")
    write_pluto(w, res)
    w("## Speed")
    w("")
    w(f"`tools/accuracy/accuracy.cpp` links the project's astro library and the reference "
      f"library and, in one run, times {timing['dates']} dates spread over 1900 to 2100 (the "
      f"best of {timing['rounds']} rounds each): `planetscalc` once per date, which gives the "
      f"ten bodies, the node, the retrograde flags and the chart angles, against the "
      f"reference computing the same ten bodies and the mean node (eleven calls of "
      f"`swe_calc_ut` per date, apparent place, true equinox of date).")
    w("")
    w("| Computation | Time per date (µs) | Time ÷ Skyvane's |")
    w("|---|---:|---:|")
    w(f"| Skyvane `planetscalc` | {timing['planetscalc_us']} | 1 |")
    w(f"| Reference, longitudes only | {timing['reference_us']} | {timing['ratio']} |")
    w(f"| Reference, longitudes and daily motions (`SEFLG_SPEED`, what a retrograde mark "
      f"needs) | {timing['reference_speed_us']} | {timing['ratio_speed']} |")
    w("")
    w(f"Machine: {cpu_model()}, `nproc` = {ncpu}; one thread; {platform.system()} "
      f"{platform.release()}. Skyvane's library built as the project builds it (CMake build "
      f"type {timing['build_type']}), the timing program in Release mode; sources at commit "
      f"{timing['commit']}.")
    w("")
    w("## Summary line")
    w("")
    w("> " + summary)
    w("")
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
