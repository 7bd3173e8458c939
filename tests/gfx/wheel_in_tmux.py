"""The chart wheel on a real terminal without pixels (a tmux pane, where the wheel is drawn as
text): skyvane-ephem chart --show at 80 x 25 and 160 x 50, and W on the program's aspect grid.
The text wheel must fill the pane, list every position (as the batch tool's own position
record gives them, in the table's degree-sign-minute form) with its house, take a single key
to end (without echo), and give the terminal back as it was: the grid identical, the exit
status 0.

    wheel_in_tmux.py --ephem BUILD/skyvane-ephem --skyvane BUILD/skyvane
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import tmuxdrv  # noqa: E402
from checks import Failure, check, report  # noqa: E402

STEP = 60.0  # generous: two busy cores and sanitizer builds
START = 120.0

ARGS = None

def clean_exit(s, status):
    check(status == 0, "exit status %d; stderr:\n%s" % (status, s.stderr()))
    err = s.stderr()
    check("Sanitizer" not in err and "runtime error" not in err, "stderr:\n" + err)


SIGNS = ["AR", "TA", "GE", "CN", "LE", "VI", "LI", "SC", "SG", "CP", "AQ", "PI"]
PLACE = ["--lat", "40:43N", "--lon", "74:00W"]


def sign_form(longitude):
    """Degrees, sign and minutes within the sign, each floored, as the table writes them."""
    longitude %= 360.0
    sign = int(longitude // 30)
    within = longitude - 30 * sign
    return "%2d\u00b0%s%02d\u2032" % (int(within), SIGNS[sign], int((within - int(within)) * 60))


def positions(start):
    """The points' sign forms from the batch tool's position record at the Julian date it
    gives the start, and the bodies' houses: [(sign form, house or None)]."""
    houses = json.loads(subprocess.run([ARGS.ephem, "houses", "--format", "json"] + start,
                                       check=True, capture_output=True, text=True).stdout)
    out = subprocess.run([ARGS.ephem, "positions", "--jd", repr(houses["juldate"])] + start[4:],
                         check=True, capture_output=True, text=True).stdout
    rec = json.loads(out.splitlines()[0])
    bodies = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus",
              "neptune", "pluto", "node"]
    fields = ["planet%d" % i for i in (1, 2, 3, 4, 5, 6, 7, 8, 9, 0)] + ["nnode"]
    listed = [(sign_form(rec[f]), houses["houses"][b]) for f, b in zip(fields, bodies)]
    return listed + [(sign_form(rec[f]), None) for f in ("ASCENDANT", "MIDHEAVEN")]


def braille_cells(scr):
    return sum(1 for r in scr for ch in r if 0x2801 <= ord(ch) <= 0x28FF)


def test_show():
    start = ["--date", "1949-03-02", "--time", "20:06", "--zone", "5"] + PLACE
    argv = [ARGS.ephem, "chart"] + start
    expected = positions(start)
    # --show, and no output option at all on a terminal, both show the wheel; it fills
    # whatever size the terminal has.
    for extra, cols, rows in ((["--show"], 80, 25), ([], 160, 50)):
        with tmuxdrv.Session(argv + extra, cols=cols, rows=rows) as s:
            scr = s.wait_text("3/2/1949 8:06:00 PM zone 5", STEP)
            scr = s.wait_stable()
            check(braille_cells(scr) > 40 * cols * rows // 2000, "no wheel in braille", scr)
            text = "\n".join(scr)
            for p, house in expected:
                rows_with = [r for r in scr if p in r]
                check(rows_with, "position %r not listed" % p, scr)
                if house is not None:
                    check(rows_with[0].split()[-1] == str(house),
                          "position %r not in house %d" % (p, house), scr)
            check("Placidus houses" in text, "the house system", scr)
            # The wheel reaches across the pane's height and most of its width.
            lit = [i for i, r in enumerate(scr) if any(0x2800 < ord(ch) <= 0x28FF for ch in r)]
            check(lit and lit[-1] - lit[0] >= rows - 5, "the wheel does not fill the pane", scr)
            widest = max(max((i for i, ch in enumerate(r) if 0x2800 < ord(ch) <= 0x28FF),
                             default=0) for r in scr)
            check(widest >= cols // 2, "the wheel is narrow", scr)
            s.keys("x")
            clean_exit(s, s.wait_exit(STEP))
    # A bi-wheel lists both charts.
    with tmuxdrv.Session(argv + ["--b-date", "2000-01-01", "--b-time", "12:00", "--b-zone", "0",
                                 "--show"], cols=100, rows=30) as s:
        scr = s.wait_text("B: 1/1/2000 12:00:00 PM zone 0", STEP)
        scr = s.wait_stable()
        check(any(r.startswith("A: 3/2/1949 8:06:00 PM zone 5") for r in scr), "title A", scr)
        s.keys("x")
        clean_exit(s, s.wait_exit(STEP))


def test_w_key():
    with tmuxdrv.Session([ARGS.skyvane]) as s:
        s.wait_for(lambda scr: any("Quit Program" in r for r in scr), START, "the main menu")
        s.wait_stable()
        s.keys("c")
        s.wait_text("Chart B", STEP)
        s.wait_stable()
        s.keys("Escape")
        s.wait_for(lambda sc: "PRESS ANY KEY FOR MENU" in sc[23], STEP, "the aspect grid")
        grid = s.wait_stable()
        s.keys("W")
        scr = s.wait_for(lambda sc: "PRESS ANY KEY FOR MENU" not in sc[23] and
                         any(r.startswith("A: ") for r in sc) and
                         any(r.startswith("B: 3/2/1949 8:06:00 PM zone 5") for r in sc) and
                         braille_cells(sc) > 40,
                         STEP, "the wheel")
        s.keys("x")
        s.wait_for(lambda sc: "PRESS ANY KEY FOR MENU" in sc[23], STEP, "the grid again")
        again = s.wait_stable()
        check(again == grid, "the grid came back changed:\n" + "\n".join(grid), again)
        s.keys("Space")
        s.wait_for(lambda sc: any("Quit Program" in r for r in sc), STEP, "the menu again")
        s.wait_stable()
        s.keys("C-q")
        clean_exit(s, s.wait_exit(STEP))


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--ephem", required=True)
    p.add_argument("--skyvane", required=True)
    ARGS = p.parse_args()
    if not tmuxdrv.tmux_available():
        print("tmux is not installed: skipped")
        return tmuxdrv.SKIP
    def both():
        test_show()
        test_w_key()

    return report(both, (Failure, tmuxdrv.Timeout))


if __name__ == "__main__":
    sys.exit(main())
