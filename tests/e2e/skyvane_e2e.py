#!/usr/bin/env python3
"""End-to-end tests of build/skyvane: the real program in tmux at 80 x 25, read back with
capture-pane, its tables compared with what build/skyvane-ephem prints for the same instant.

Usage: skyvane_e2e.py TEST --skyvane PATH --ephem PATH
Exit status 0 passed, 1 failed, 77 skipped (no tmux).
"""

import argparse
import calendar
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmuxdrv  # noqa: E402
from checks import Failure, check, report  # noqa: E402

HEADER_ROW = 2  # window 2 starts at screen row 1; its header is on its row 1
FIRST_ROW = 4  # its first table row is on its row 3
ROWS = 19
LEFT, RIGHT = 2, 78  # columns 2 to 77

# The title screen holds for 5 s and the closing screen for 3 s; a sanitizer build is slower.
START_TIMEOUT = 90.0
STEP_TIMEOUT = 60.0

ARGS = None




def start(env=None, options=()):
    s = tmuxdrv.Session([ARGS.skyvane, *options], env=env)
    try:
        s.wait_for(lambda scr: menu_shown(scr), START_TIMEOUT, "the main menu")
        # The title screen is held for five seconds before the menu comes.
        check(time.monotonic() - s.started >= 5.0, "the menu came before the title's 5 s")
        s.wait_stable()
    except BaseException:
        s.close()
        raise
    return s


def menu_shown(scr):
    return scr[13][30:42] == "Quit Program" and scr[13][46:52] == "Ctrl-Q"


def table_shown(scr):
    return scr[23][LEFT + 29 : LEFT + 51] == "PRESS ANY KEY FOR MENU" and "Day  Sun" in scr[3]


def wait_table(s):
    scr = s.wait_for(table_shown, STEP_TIMEOUT, "the table")
    return s.wait_stable()


def back_to_menu(s):
    s.keys("Space")
    s.wait_for(menu_shown, STEP_TIMEOUT, "the menu again")
    s.wait_stable()


def aspect_form_after_a_table(s):
    """A table of the form's answers first, so that chart A is its start (3/2/1949 8:06 PM in
    zone 5), then the aspect form."""
    s.keys("u")
    s.wait_text("Press ESC when done", STEP_TIMEOUT)
    s.wait_stable()
    s.keys("Escape")
    wait_table(s)
    back_to_menu(s)
    s.keys("c")
    s.wait_text("Chart B", STEP_TIMEOUT)


def quit_program(s):
    """Ctrl-Q at the menu: the closing screen (held 3 s), then exit status 0."""
    s.keys("C-q")
    t0 = time.monotonic()
    s.wait_for(lambda scr: not any("Quit Program" in r for r in scr), STEP_TIMEOUT, "the menu gone")
    status = s.wait_exit(STEP_TIMEOUT)
    elapsed = time.monotonic() - t0
    check(status == 0, "exit status %d" % status)
    check(elapsed >= 3.0, "closed after %.2f s, before the closing screen's 3 s" % elapsed)
    err = s.stderr()
    check("Sanitizer" not in err and "runtime error" not in err, "stderr:\n" + err)


def table_rows(scr):
    return [scr[FIRST_ROW + i][LEFT:RIGHT].rstrip() for i in range(ROWS)]


def header_text(scr):
    return scr[HEADER_ROW][LEFT:RIGHT].strip()


HEADER_RE = re.compile(r"Start Day is (\d+)/(\d+)/(\d+)  Time is (\d+):(\d\d):(\d\d) (AM|PM)$")


def parse_system_header(text):
    """The header of a table started from the system clock, as a 24-hour date and time."""
    m = HEADER_RE.match(text)
    check(m is not None, "header %r" % text)
    month, day, year, hour, minute, second = (int(g) for g in m.groups()[:6])
    pm = m.group(7) == "PM"
    check(1 <= hour <= 12, "shown hour %d" % hour)
    hour24 = (hour % 12) + (12 if pm else 0)
    return year, month, day, hour24, minute, second


def ephem_table(args, env=None):
    full = dict(os.environ)
    if env:
        full.update(env)
    res = subprocess.run(
        [ARGS.ephem, "table", "--format", "text"] + args, capture_output=True, text=True, env=full
    )
    check(res.returncode == 0, "skyvane-ephem %s: %s" % (args, res.stderr))
    lines = res.stdout.split("\n")
    idx = next(i for i, l in enumerate(lines) if "Day  Sun" in l)
    rows = [l.rstrip() for l in lines[idx + 1 :] if l.strip()][:ROWS]
    header = next((l.strip() for l in lines[:idx] if "Start Day is" in l), None)
    return header, rows


def compare_rows(scr, expected, what):
    got = table_rows(scr)
    for i, (g, e) in enumerate(zip(got, expected)):
        check(g == e, "%s, row %d:\n  screen %r\n  tool   %r" % (what, i + 1, g, e), scr)
    check(len(expected) == ROWS, "the tool gave %d rows" % len(expected))


def zone_args_for(tz, y, mo, d, h, mi, s):
    """Zone and daylight saving of a local time under tz, found independently of the program."""
    old = os.environ.get("TZ")
    os.environ["TZ"] = tz
    time.tzset()
    try:
        t = time.mktime((y, mo, d, h, mi, s, 0, 0, -1))
        lt = time.localtime(t)
        east = lt.tm_gmtoff
        dst = lt.tm_isdst > 0
    finally:
        if old is None:
            del os.environ["TZ"]
        else:
            os.environ["TZ"] = old
        time.tzset()
    return east, dst


def julian_date(y, mo, d, ut_hours, minutes):
    return 2440587.5 + (calendar.timegm((y, mo, d, 0, 0, 0, 0, 0, 0)) / 86400.0) + (
        ut_hours + minutes / 60.0
    ) / 24.0


# ---- tests -----------------------------------------------------------------------------------


def test_menu():
    with start() as s:
        scr = s.screen()
        # The backdrop: a double frame over the whole screen with its title at the top centre.
        check(scr[0][0] == "╔" and scr[0][79] == "╗", "backdrop top corners", scr)
        check(scr[24][0] == "╚" and scr[24][79] == "╝", "backdrop bottom corners", scr)
        check(scr[0][35:46] == "╣ Skyvane ╠", "backdrop title", scr)
        check(all(scr[r][0] == "║" and scr[r][79] == "║" for r in range(1, 24)), "sides", scr)
        # The menu: a single frame at columns 28 to 53 and rows 9 to 14, its shadow beyond.
        check(scr[9][28] == "┌" and scr[9][53] == "┐", "menu top corners", scr)
        check(scr[14][28] == "└" and scr[14][53] == "┘", "menu bottom corners", scr)
        check(scr[9][29:53] == "─" * 24, "menu top edge", scr)
        items = ["Use Another Start Date", "Run Ephemeris", "Calculate Aspects", "Quit Program"]
        for i, item in enumerate(items):
            row = scr[10 + i]
            check(row[28] == "│" and row[53] == "│", "menu sides on row %d" % (10 + i), scr)
            check(row[30 : 30 + len(item)] == item, "item %r at column 30" % item, scr)
        check(scr[13][42:46] == "    " and scr[13][46:52] == "Ctrl-Q", "the shortcut", scr)
        # Down twice and Up once move the bar; Home and End go to the ends; the menu stays.
        s.keys("Down", "Down", "Up", "End", "Home")
        s.wait_stable()
        check(menu_shown(s.screen()), "menu after cursor keys", s.screen())
        quit_program(s)


def run_ephemeris_in(tz):
    with start({"TZ": tz}) as s:
        s.keys("r")
        scr = wait_table(s)
        header = header_text(scr)
        y, mo, d, h, mi, sec = parse_system_header(header)
        east, dst = zone_args_for(tz, y, mo, d, h, mi, sec)
        if tz == "Asia/Kolkata":
            # Shown in Universal Time: it must be within a few minutes of now.
            shown = calendar.timegm((y, mo, d, h, mi, sec, 0, 0, 0))
            check(abs(shown - time.time()) < 600, "%s: %r is not UT now" % (tz, header))
            zone = ["--zone", "0"]
        else:
            check(east % 3600 == 0, "whole-hour zone expected")
            std = east - (3600 if dst else 0)
            zone = ["--zone", str(-std // 3600)] + (["--savings"] if dst else [])
        date = ["--date", "%04d-%02d-%02d" % (y, mo, d), "--time", "%02d:%02d:%02d" % (h, mi, sec)]
        tool_header, rows = ephem_table(date + zone)
        if tool_header is not None:
            check(tool_header == header, "%s: header %r vs tool %r" % (tz, header, tool_header))
        compare_rows(scr, rows, tz)
        back_to_menu(s)
        # The menu reopens on the item that started the run.
        quit_program(s)


# Three zones, each a test of its own so they run side by side: one east of Greenwich, one
# west with daylight saving rules, and one whose offset is not whole hours (the table is then
# in Universal Time).
RUN_EPHEMERIS_ZONES = {"tokyo": "Asia/Tokyo", "new_york": "America/New_York",
                       "kolkata": "Asia/Kolkata"}


def test_start_date():
    with start() as s:
        s.keys("u")
        s.wait_text("Press ESC when done", STEP_TIMEOUT)
        scr = s.wait_stable()
        form = "\n".join(scr)
        for text in ("Date-Month: 03", "Day: 02", "Year: 1949", "Time-Hour: 08", "Min: 06",
                     "Sec: 00", "AM or PM: PM", "etc): 05", "(Y or N): N"):
            check(text in form, "form shows %r" % text, scr)
        s.keys("Escape")
        scr = wait_table(s)
        check(header_text(scr) == "Start Day is 3/2/1949  Time is 8:06:00 PM", "header", scr)
        _, rows = ephem_table(["--date", "1949-03-02", "--time", "20:06:00", "--zone", "5"])
        compare_rows(scr, rows, "3/2/1949")
        back_to_menu(s)
        quit_program(s)


def cursor(s):
    out = s._tmux("display-message", "-p", "-t", "main", "#{cursor_x},#{cursor_y}").stdout
    x, y = out.strip().split(",")
    return int(x), int(y)


def test_form_memory():
    with start() as s:
        s.keys("u")
        s.wait_text("Press ESC when done", STEP_TIMEOUT)
        s.wait_stable()
        # Month 07, day 04, year 1995; then Down through the hour column to the zone: 23
        # (Central Europe, one hour east).
        s.type("07")
        s.keys("Tab")
        s.type("04")
        s.keys("Tab")
        s.type("1995")
        s.keys("Tab", "Tab", "Tab", "Tab", "Tab")
        s.type("23")
        s.wait_stable()
        s.keys("Escape")
        scr = wait_table(s)
        check(header_text(scr) == "Start Day is 7/4/1995  Time is 8:06:00 PM", "header", scr)
        _, rows = ephem_table(["--date", "1995-07-04", "--time", "20:06:00", "--zone", "-1"])
        compare_rows(scr, rows, "7/4/1995 in zone 23")
        back_to_menu(s)
        # The menu reopens on item 1; the form on the edited answers, at the zone field.
        s.keys("Enter")
        s.wait_text("Press ESC when done", STEP_TIMEOUT)
        scr = s.wait_stable()
        form = "\n".join(scr)
        for text in ("Date-Month: 07", "Day: 04", "Year: 1995", "etc): 23"):
            check(text in form, "reopened form shows %r" % text, scr)
        # Window 7's text area starts at column 14, row 4; the zone answer is at (47, 8).
        check(cursor(s) == (14 + 47, 4 + 8), "cursor at %s, not on the zone" % (cursor(s),), scr)
        s.keys("Escape")
        wait_table(s)
        back_to_menu(s)
        quit_program(s)


def test_form_cursor():
    """The terminal's cursor stands where the next character goes after every editing key,
    also where the field's own cursor does not move; a typed non-ASCII letter is a character
    the digits-only field refuses, not a key that moves between fields."""
    with start() as s:
        s.keys("u")
        s.wait_text("Press ESC when done", STEP_TIMEOUT)
        s.wait_stable()
        # Window 7's text area starts at (14, 4): the month answer at (13, 2), the day at (21, 2).
        month, day, row = 14 + 13, 14 + 21, 4 + 2
        check(cursor(s) == (month, row), "cursor at %s, not on the month" % (cursor(s),))
        steps = [
            (("type", "1"), month + 1),
            (("type", "2"), month + 1),  # the last place: the cursor stays on it
            (("keys", "Left"), month),
            (("keys", "DC"), month),  # Del: "2" moves in, a blank after it
            (("keys", "End"), month + 1),
            (("keys", "Home"), month),
            (("type", "\u00c5"), month),  # A with ring is byte 143, Shift-Tab's code
            (("keys", "BSpace"), month),  # at the first place: deletes the "2" under it
        ]
        for (how, what), col in steps:
            if how == "type":
                s.type(what)
            else:
                s.keys(what)
            scr = s.wait_stable()
            check(cursor(s) == (col, row),
                  "after %r the cursor is at %s, not (%d, %d)" % (what, cursor(s), col, row), scr)
        check(scr[row][month : month + 2] == "  ", "month answer %r" % scr[row][month:], scr)
        s.keys("Tab")
        scr = s.wait_stable()
        check(cursor(s) == (day, row), "after Tab the cursor is at %s" % (cursor(s),), scr)
        # The month left empty is no month: the form stays, the cursor goes back to it and
        # the form's bottom line says why.
        s.keys("Escape")
        s.wait_text("Month 0 is not 1 to 12", STEP_TIMEOUT)
        scr = s.wait_stable()
        check("Press ESC when done" in "\n".join(scr), "the form was left", scr)
        check(cursor(s) == (month, row), "after the refusal the cursor is at %s" % (cursor(s),),
              scr)
        s.type("03")
        s.keys("Escape")
        wait_table(s)
        back_to_menu(s)
        quit_program(s)


def test_aspects():
    with start() as s:
        aspect_form_after_a_table(s)
        scr = s.wait_stable()
        check(any("Chart A: 3/2/1949 8:06:00 PM zone 5" in r for r in scr), "chart A", scr)
        # Chart B: 7/4/1995, the rest as it stands.
        s.type("07")
        s.keys("Tab")
        s.type("04")
        s.keys("Tab")
        s.type("1995")
        s.wait_stable()
        s.keys("Escape")
        scr = s.wait_for(lambda sc: "PRESS ANY KEY FOR MENU" in sc[23], STEP_TIMEOUT, "grid")
        scr = s.wait_stable()
        check("A: 3/2/1949 8:06:00 PM zone 5" in scr[1], "chart A on the frame", scr)
        check("B: 7/4/1995 8:06:00 PM zone 5" in scr[1], "chart B on the frame", scr)
        labels = ["Sun", "Moon", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep", "Plu", "Node",
                  "Asc", "MC", "Vtx", "EP"]
        codes = {"---", "CJN", "SSX", "SEM", "SXT", "QTL", "SQU", "TRI", "SQD", "BIQ", "INC", "OPP"}
        grid = []
        for i, label in enumerate(labels):
            row = scr[3 + i][3:77]
            check(row[4:].startswith(label), "row label %r" % label, scr)
            cells = [row[10 + 4 * j : 13 + 4 * j] for j in range(15)]
            check(all(c in codes for c in cells), "cells of %s: %s" % (label, cells), scr)
            grid.append(cells)
        # Bodies and node depend on the two instants alone: compare them with the tool.
        jd_a = julian_date(1949, 3, 2, 20 + 5, 6)  # 8:06 PM in zone 5
        jd_b = julian_date(1995, 7, 4, 20 + 5, 6)
        res = subprocess.run(
            [ARGS.ephem, "aspects", "--a-jd", repr(jd_a), "--b-jd", repr(jd_b), "--sunorb", "5",
             "--plnorb", "3", "--format", "json"],
            capture_output=True, text=True,
        )
        check(res.returncode == 0, "skyvane-ephem aspects: " + res.stderr)
        import json

        data = json.loads(res.stdout)
        tool = data.get("grid") if isinstance(data, dict) else data
        check(isinstance(tool, list) and len(tool) == 15, "tool grid: %r" % (data,))
        for i in range(11):
            for j in range(11):
                check(grid[i][j] == tool[i][j],
                      "cell %s/%s: screen %s tool %s" % (labels[i], labels[j], grid[i][j], tool[i][j]),
                      scr)
        back_to_menu(s)
        quit_program(s)


def test_houses():
    """H on the grid of a program started with --houses koch: chart A's cusps and houses as the
    batch tool gives them, then the grid back as it was."""
    with start(options=("--houses", "koch")) as s:
        aspect_form_after_a_table(s)
        s.wait_stable()
        s.keys("Escape")
        s.wait_for(lambda sc: "PRESS ANY KEY FOR MENU" in sc[23], STEP_TIMEOUT, "grid")
        grid = s.wait_stable()
        s.keys("h")
        scr = s.wait_for(lambda sc: "Koch houses, tropical" in sc[3], STEP_TIMEOUT, "houses")
        scr = s.wait_stable()
        jd_a = julian_date(1949, 3, 2, 20 + 5, 6)  # chart A: the table's 8:06 PM in zone 5
        res = subprocess.run([ARGS.ephem, "houses", "--jd", repr(jd_a), "--system", "koch"],
                             capture_output=True, text=True)
        check(res.returncode == 0, "skyvane-ephem houses: " + res.stderr)
        lines = res.stdout.splitlines()
        for n in range(1, 13):
            row = scr[5 + n]
            check(row[12:15].strip() == str(n), "cusp number %d" % n, scr)
            check(row[18:24] == lines[n][4:], "cusp %d: screen %r tool %r" % (n, row[18:24],
                                                                        lines[n]), scr)
        for b in range(11):
            row, tool = scr[6 + b], lines[13 + b]
            check(row[44:52].strip() == tool[:9].strip(), "body %d name" % b, scr)
            check(row[52:55].strip() == tool[9:].strip(), "house of %s" % tool[:9], scr)
        s.keys("x")
        after = s.wait_for(lambda sc: "Koch houses" not in sc[3], STEP_TIMEOUT, "the grid")
        after = s.wait_stable()
        check(after == grid, "the grid came back as it was", after)
        back_to_menu(s)
        quit_program(s)


def test_quit_by_menu():
    """Choosing "Quit Program" with the cursor keys and Enter ends the program too."""
    with start() as s:
        s.keys("End")
        s.wait_stable()
        s.keys("Enter")
        t0 = time.monotonic()
        status = s.wait_exit(STEP_TIMEOUT)
        check(status == 0, "exit status %d" % status)
        check(time.monotonic() - t0 >= 3.0, "the closing screen was not held")


TESTS = {
    "menu": test_menu,
    "start_date": test_start_date,
    "form_memory": test_form_memory,
    "form_cursor": test_form_cursor,
    "aspects": test_aspects,
    "houses": test_houses,
    "quit_by_menu": test_quit_by_menu,
}
TESTS.update({"run_ephemeris_" + name: (lambda tz=tz: run_ephemeris_in(tz))
              for name, tz in RUN_EPHEMERIS_ZONES.items()})


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("test", choices=sorted(TESTS))
    p.add_argument("--skyvane", required=True)
    p.add_argument("--ephem", required=True)
    ARGS = p.parse_args()
    if not tmuxdrv.tmux_available():
        print("tmux is not installed: skipped")
        return tmuxdrv.SKIP
    for path in (ARGS.skyvane, ARGS.ephem):
        if not os.access(path, os.X_OK):
            print("missing program: %s" % path)
            return 1
    return report(TESTS[ARGS.test], (Failure, tmuxdrv.Timeout))


if __name__ == "__main__":
    sys.exit(main())
