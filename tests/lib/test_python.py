"""The Python module against the batch tool: its arrays equal the tool's JSON to the bit, its
errors are Python exceptions with the message, and its documentation is there.

    test_python.py SKYVANE-EPHEM      (with the module on PYTHONPATH)
"""
import json
import math
import struct
import subprocess
import sys
import unittest

import numpy as np
import skyvane

EPHEM = sys.argv.pop(1)
DIGITS = "1234567890"  # the record's body digits in display order


def tool(*args, stdin=None):
    return subprocess.run([EPHEM, *args], check=True, capture_output=True, text=True,
                          input=stdin).stdout


def bits(x):
    return struct.pack("<d", float(x))


class AgainstTheBatchTool(unittest.TestCase):
    def test_arrays_equal_the_json_to_the_bit(self):
        jds = np.concatenate([np.linspace(2305447.123, 2597640.5, 400), [2451545.0]])
        # 48:51:24 N, 2:21:08 E as the tool forms them from whole seconds (west positive).
        lat, lon_east = 48 + (51 + 24 / 60.0) / 60, -(-2 + (-21 + -8 / 60.0) / 60)
        out = tool("positions", "--jd", "-", "--speeds", "--lat", "48:51:24", "--lon", "-2:21:08",
                   stdin="\n".join(repr(float(j)) for j in jds))
        lines = [json.loads(l) for l in out.splitlines()]
        self.assertEqual(len(lines), len(jds))
        r = skyvane.positions(jds, latitude=lat, longitude=lon_east, speeds=True)
        self.assertEqual(r["longitude"].shape, (len(jds), 10))
        scalars = {"nnode": "node", "RP": "earth_sun_au", "OB": "obliquity_rad",
                   "LAT4": "latitude_rad", "RTASC4": "sidereal_rad", "ASCENDANT": "ascendant",
                   "MIDHEAVEN": "midheaven", "VTX": "vertex", "EASTPOINT": "east_point"}
        for i, line in enumerate(lines):
            self.assertEqual(bits(line["juldate"]), bits(r["jd"][i]))
            for b, d in enumerate(DIGITS):
                self.assertEqual(bits(line["planet" + d]), bits(r["longitude"][i, b]), (i, d))
                self.assertEqual(bits(line["speed" + d]), bits(r["speed"][i, b]), (i, d))
                if b >= 1:
                    self.assertEqual(bits(line["BETA" + d]), bits(r["latitude"][i, b]), (i, d))
                if b >= 2:
                    self.assertEqual(line["retro" + d], int(r["retrograde"][i, b]), (i, d))
            for key, name in scalars.items():
                self.assertEqual(bits(line[key]), bits(r[name][i]), (i, key))
        # Each body's longitudes under its name are the same column.
        self.assertTrue(np.array_equal(r["moon"], r["longitude"][:, 1]))

    def test_one_date_gives_numbers_and_a_row_of_bodies(self):
        r = skyvane.positions(2451545.0)
        self.assertIsInstance(r["ascendant"], float)
        self.assertEqual(r["longitude"].shape, (10,))
        self.assertIsInstance(r["sun"], float)
        line = json.loads(tool("positions", "--jd", "2451545"))
        self.assertEqual(bits(r["sun"]), bits(line["planet1"]))
        self.assertNotIn("speed", r)  # not asked for

    def test_aspect_grid_equals_the_tool(self):
        grid = json.loads(tool("aspects", "--format", "json", "--sunorb", "8", "--plnorb", "6",
                               "--a-jd", "2451545.25", "--a-lat", "40", "--a-lon", "74",
                               "--b-jd", "2447000.7", "--b-lat", "-33", "--b-lon", "-151"))["grid"]
        g = skyvane.aspect_grid(2451545.25, 2447000.7, latitude_a=40, longitude_a=-74,
                                latitude_b=-33, longitude_b=151, sun_orb=8, planet_orb=6)
        self.assertEqual([[skyvane.aspect_codes[c] for c in row] for row in g.tolist()], grid)


class Errors(unittest.TestCase):
    def test_bad_julian_dates_raise_with_the_message(self):
        cases = [(math.nan, "jd: not a number"), (math.inf, "jd: inf is outside"),
                 (1e7 + 1, "jd: 10000001 is outside -10000000 to 10000000"),
                 (np.array([2451545.0, -2e7]), "jd: -20000000 is outside")]
        for jd, message in cases:
            with self.subTest(jd=jd):
                with self.assertRaises(skyvane.Error) as caught:
                    skyvane.positions(jd)
                self.assertTrue(str(caught.exception).startswith(message), str(caught.exception))
                self.assertIsInstance(caught.exception, ValueError)

    def test_other_bad_arguments(self):
        with self.assertRaises(skyvane.Error):
            skyvane.positions(2451545.0, latitude=95)
        with self.assertRaises(skyvane.Error):
            skyvane.aspect(10, 20, 45)
        with self.assertRaises(skyvane.Error):
            skyvane.positions("tomorrow")


class Documentation(unittest.TestCase):
    def test_help_names_the_units_and_every_call(self):
        self.assertIn("EAST positive", skyvane.__doc__)
        for name in ("positions", "aspect", "aspect_grid", "sign_of", "sign_code"):
            doc = getattr(skyvane, name).__doc__
            self.assertTrue(doc and name + "(" in doc, name)


if __name__ == "__main__":
    unittest.main()
