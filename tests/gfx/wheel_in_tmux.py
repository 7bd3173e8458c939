"""The chart wheel on a real terminal (a tmux pane of 80 x 25, where block symbols stand for
the pixels): skyvane-ephem chart --show, and W on the program's aspect grid. The picture must
come with its title written legibly, a single key must end it (taken without echo), and the
terminal must come back as it was: the grid identical, the exit status 0.

    wheel_in_tmux.py --ephem BUILD/skyvane-ephem --skyvane BUILD/skyvane
"""

import argparse
import os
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


def test_show():
    argv = [ARGS.ephem, "chart", "--date", "1949-03-02", "--time", "20:06", "--zone", "5",
            "--lat", "40:43N", "--lon", "74:00W", "--b-date", "2000-01-01", "--b-time", "12:00",
            "--b-zone", "0"]
    # --show, and no output option at all on a terminal, both show the wheel.
    for extra in (["--show"], []):
        with tmuxdrv.Session(argv + extra) as s:
            scr = s.wait_text("A: 3/2/1949 8:06:00 PM zone 5", STEP)
            check(any("B: 1/1/2000 12:00:00 PM zone 0" in r for r in scr), "title B", scr)
            # The picture is drawn in block symbols around the title.
            check(sum(r.count("\u2580") + r.count("\u2584") + r.count("\u2590") +
                      r.count("\u258c") + r.count("\u2594") + r.count("\u2581")
                      for r in scr) > 50, "no picture", scr)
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
                         any(r.strip().startswith("A: ") for r in sc) and
                         any(r.strip().startswith("B: 3/2/1949 8:06:00 PM zone 5") for r in sc),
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
