"""The chart wheel as SVG, read back as XML: a valid SVG 1.1 document with a viewBox; every
point's group where its longitude puts it (the pointer's mark on the zodiac ring within half a
degree, the Ascendant on the left); every cusp where the house cusps put it; and the aspect
lines exactly the non-empty cells of the aspect grid, each naming its two points. The
longitudes, cusps and grid come from the batch tool's aspects and houses commands.

    wheel_svg.py --ephem BUILD/skyvane-ephem
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import Failure, check, report  # noqa: E402

NS = "{http://www.w3.org/2000/svg}"
IDS = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune",
       "pluto", "node", "asc", "mc", "vtx", "ep"]
A = ["--date", "1949-03-02", "--time", "20:06", "--zone", "5", "--lat", "40:43N",
     "--lon", "74:00W"]
B = ["--date", "2000-01-01", "--time", "12:00", "--zone", "0", "--lat", "51:30N",
     "--lon", "0:07W"]
ARGS = None


def ck(cond, message, what=None):
    check(cond, message if what is None else "%s: %s" % (message, what))


def run(*argv):
    return subprocess.run([ARGS.ephem] + list(argv), check=True, capture_output=True).stdout


def prefixed(opts, prefix):
    return [o.replace("--", "--" + prefix, 1) if o.startswith("--") else o for o in opts]


def screen_angle(x, y, cx, cy):
    """Degrees counter-clockwise from the right, y pointing down on screen."""
    return math.degrees(math.atan2(-(y - cy), x - cx)) % 360


def turn(a, b):
    return (b - a + 180) % 360 - 180


def path_points(d):
    return [(float(x), float(y)) for x, y in re.findall(r"[ML]\s*(-?[\d.]+)\s+(-?[\d.]+)", d)]


def check_wheel(extra, bi):
    svg = run("chart", *A, *(prefixed(B, "b-") if bi else []), "--svg", "-", *extra)
    root = ET.fromstring(svg)
    ck(root.tag == NS + "svg" and root.get("version") == "1.1", "an SVG 1.1 root", root.tag)
    box = [float(v) for v in root.get("viewBox").split()]
    ck(box[:2] == [0, 0] and box[2] > 0 and box[3] > 0, "the viewBox", box)
    groups = {g.get("id"): g for g in root.iter(NS + "g") if g.get("id")}

    # The oracle: the same charts and grid from the aspects command.
    grid = json.loads(run("aspects", *prefixed(A, "a-"), *prefixed(B if bi else A, "b-"),
                          "--sunorb", "5", "--plnorb", "3", "--format", "json"))
    houses = json.loads(run("houses", *A, "--format", "json"))
    charts = {"A": grid["chartA"], "B": grid["chartB"]}
    asc = charts["A"][11]

    zodiac = groups["zodiac"].find(NS + "circle")
    cx, cy = float(zodiac.get("cx")), float(zodiac.get("cy"))

    def mark_angle(group):
        first = group.find(NS + "path")
        pts = path_points(first.get("d"))
        return screen_angle(pts[0][0], pts[0][1], cx, cy)

    for which in ("A", "B") if bi else ("A",):
        for i, name in enumerate(IDS):
            gid = "%s-%s" % (which, name)
            ck(gid in groups, "no group " + gid, sorted(groups))
            ck(groups[gid].get("class") == "body", gid + " is no body")
            want = (180 + charts[which][i] - asc) % 360
            got = mark_angle(groups[gid])
            ck(abs(turn(want, got)) <= 0.5, "%s at %.2f, not %.2f" % (gid, got, want))
    # The Ascendant is on the left, level with the centre.
    first = path_points(groups["A-asc"].find(NS + "path").get("d"))[0]
    ck(first[0] < cx and abs(first[1] - cy) < 0.01 * box[3], "the Ascendant on the left",
          first)
    for h in range(12):
        gid = "A-cusp%d" % (h + 1)
        ck(groups.get(gid) is not None and groups[gid].get("class") == "cusp", "no " + gid)
        want = (180 + houses["cusps"][h] - asc) % 360
        got = mark_angle(groups[gid])
        ck(abs(turn(want, got)) <= 0.5, "%s at %.2f, not %.2f" % (gid, got, want))

    # Aspect lines: exactly the grid's non-empty cells (above the diagonal for one chart).
    drawn = set()
    for g in root.iter(NS + "g"):
        cls = (g.get("class") or "").split()
        if "aspect" not in cls:
            continue
        a, b = g.get("data-a"), g.get("data-b")
        ck(a.startswith("A-") and b.startswith("B-" if bi else "A-"), "the pair", (a, b))
        i, j = IDS.index(a[2:]), IDS.index(b[2:])
        code = grid["grid"][i][j]
        kind = {"CJN": "hard", "SQU": "hard", "OPP": "hard", "SEM": "hard", "SQD": "hard",
                "SXT": "soft", "TRI": "soft"}.get(code, "minor")
        ck(code != "---" and kind in cls, "line %s-%s for cell %s" % (a, b, code), cls)
        ck((i, j) not in drawn, "two lines for %s-%s" % (a, b))
        drawn.add((i, j))
    cells = {(i, j) for i in range(15) for j in range(15)
             if grid["grid"][i][j] != "---" and (bi or i < j)}
    ck(cells and drawn == cells, "the lines are not the grid's cells",
          sorted(cells ^ drawn))
    # The header names the house system.
    texts = " ".join(t.text or "" for t in root.iter(NS + "text"))
    ck("Placidus houses" in texts, "the house system", texts[:200])


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--ephem", required=True)
    ARGS = p.parse_args()

    def every():
        for extra in ([], ["--size", "300", "--theme", "dark"], ["--size", "4000"]):
            check_wheel(extra, False)
            check_wheel(extra, True)

    return report(every, (Failure, subprocess.CalledProcessError, ET.ParseError, KeyError))


if __name__ == "__main__":
    sys.exit(main())
