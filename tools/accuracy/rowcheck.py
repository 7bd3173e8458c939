#!/usr/bin/env python3
"""Checks the rows of one planet's heliocentric series against the reference ephemeris.

The series are evaluated by the plain, row-by-row evaluation that the batch tool's tests use
(tests/cli/reference_ephem.py), which itself agrees with `skyvane-ephem positions`. For every
date the heliocentric longitude, latitude and radius from the series are compared with the
reference's heliocentric geometric position (mean equinox of date); then every row is altered
in turn (sign, sine for cosine, the sign of one argument, the factor V added or removed, V
squared, the coefficient scaled by 10, 100 or 1000 either way) and the alteration that leaves
the smallest error is reported: a row copied wrongly shows up as one alteration that removes
most of the error.

Usage: rowcheck.py TOOL DIGIT [FIRST_YEAR LAST_YEAR]   (TOOL: skyvane-accuracy; DIGIT 3..9, 0)
"""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "cli"))
import reference_ephem as R  # noqa: E402

ORDER = "34567890"


def arguments(jd):
    T = jd - 2451545.0
    args = {}
    for name, c0, c1 in R.FUNDAMENTALS:
        if name == "OM":
            x = c0 - c1 * T
            args[name] = (x - math.floor(x)) * R.A
        else:
            x = c0 + c1 * T
            args[name] = (x + math.floor(-x)) * R.A
    return args, T / 36525 + 1


def row_value(row, args, V, vpow=None):
    coef, func, argument, times = row
    if func == "-":
        f = 1.0
    else:
        x = sum(k * args[n] for k, n in R.parse_argument(argument))
        f = math.sin(x) if func == "sin" else math.cos(x)
    p = (1 if times == "V" else 0) if vpow is None else vpow
    return coef * f * V**p


def variants(row):
    coef, func, argument, times = row
    yield "coefficient negated", (-coef, func, argument, times), None
    if func != "-":
        yield "sin and cos swapped", (coef, "cos" if func == "sin" else "sin", argument,
                                      times), None
    yield "factor V " + ("removed" if times == "V" else "added"), (
        coef, func, argument, "" if times == "V" else "V"), None
    yield "times V squared", row, 2
    if func != "-":
        terms = R.parse_argument(argument)
        for i in range(len(terms)):
            t = list(terms)
            t[i] = (-t[i][0], t[i][1])
            text = " + ".join(f"{k}{n}" for k, n in t).replace("+ -", "- ")
            yield f"sign of {terms[i][1]} flipped", (coef, func, text, times), None
    for d in (10, 100, 1000):
        yield f"coefficient x{d}", (coef * d, func, argument, times), None
        yield f"coefficient /{d}", (coef / d, func, argument, times), None


def least_squares(columns, target):
    """Coefficients minimising |sum c_i columns_i - target| (normal equations)."""
    n = len(columns)
    a = [[sum(x * y for x, y in zip(columns[i], columns[j])) for j in range(n)] +
         [sum(x * y for x, y in zip(columns[i], target))] for i in range(n)]
    for i in range(n):
        p = max(range(i, n), key=lambda r: abs(a[r][i]))
        a[i], a[p] = a[p], a[i]
        for r in range(n):
            if r != i:
                f = a[r][i] / a[i][i]
                a[r] = [x - f * y for x, y in zip(a[r], a[i])]
    return [a[i][n] / a[i][i] for i in range(n)]


def check(tool, digit, first_year=1900, last_year=2100, step=10.0):
    """Returns a dict: base errors and the best single-row alterations per series."""
    planet = {p[0]: p for p in R.PLANETS}[digit]
    _, mean_lon, lon_rows, lat_rows, rad_rows, _, _ = planet
    k = ORDER.index(digit)
    jd0 = 2451545.0 + (first_year - 2000) * 365.25
    jd1 = 2451545.0 + (last_year - 2000) * 365.25
    jds = []
    while jd0 + len(jds) * step <= jd1:
        jds.append(jd0 + len(jds) * step)
    text = "".join(repr(j) + "\n" for j in jds)
    out = subprocess.run([tool, "helio"], input=text, capture_output=True, text=True,
                         check=True).stdout.split("\n")
    ref = [[float(x) for x in line.split()] for line in out if line.strip()]
    dates = []
    for jd, r in zip(jds, ref):
        args, V = arguments(jd)
        dates.append((args, V, r[1 + 3 * k], r[2 + 3 * k], r[3 + 3 * k]))

    def rms(values):
        return math.sqrt(sum(x * x for x in values) / len(values))

    result = {"dates": len(jds), "years": (first_year, last_year), "series": {}}
    for series, rows, scale in (("longitude", lon_rows, 3600.0), ("latitude", lat_rows, 3600.0),
                                ("radius", rad_rows, 1.0)):
        errs, sums = [], []
        for args, V, rl, rb, rr in dates:
            total = sum(row_value(row, args, V) for row in rows)
            if series == "longitude":
                lon = args[mean_lon] * R.QY + 360 + total / 3600
                e = ((lon - rl + 180) % 360 - 180) * 3600
            elif series == "latitude":
                e = total - rb * 3600
            else:
                e = total - rr
            errs.append(e)
            sums.append(total)
        base = rms(errs)
        best = []
        for row in rows:
            orig = [row_value(row, a, V) for a, V, *_ in dates]
            for label, new_row, vpow in variants(row):
                new = [row_value(new_row, a, V, vpow) for a, V, *_ in dates]
                left = rms([e - (o - n)
                            for e, o, n in zip(errs, orig, new)])
                best.append((left, row, label))
        best.sort(key=lambda t: t[0])
        refit = None
        if series == "radius":
            # The same rows with free coefficients, fitted to the reference's distance.
            cols = [[row_value((1.0,) + tuple(row[1:]), a, V) for a, V, *_ in dates]
                    for row in rows]
            coefs = least_squares(cols, [d[4] for d in dates])
            left = rms([sum(c * col[i] for c, col in zip(coefs, cols)) - d[4]
                        for i, d in enumerate(dates)])
            refit = (list(zip(rows, coefs)), left)
        result["series"][series] = {"rms": base, "max": max(abs(e) for e in errs),
                                    "unit": "AU" if series == "radius" else "arcsec",
                                    "best": best[:3], "tried": len(best),
                                    "refit": refit}
    return result


def main():
    if len(sys.argv) not in (3, 5):
        print(__doc__)
        return 2
    years = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) == 5 else (1900, 2100)
    r = check(sys.argv[1], sys.argv[2], *years)
    print(f"{r['dates']} dates, {years[0]} to {years[1]}")
    for name, s in r["series"].items():
        print(f"{name}: rms {s['rms']:.5g} {s['unit']}, max {s['max']:.5g}; "
              f"{s['tried']} single-row alterations tried, best:")
        for left, row, label in s["best"]:
            print(f"   rms {left:.5g} with row {row} {label}")
        if s["refit"]:
            rows, left = s["refit"]
            print(f"   the same rows with coefficients fitted to the reference (rms {left:.5g}):")
            for row, c in rows:
                print(f"      {row[0]:+.5f} -> {c:+.5f}  {row[1]} {row[2]} {row[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
