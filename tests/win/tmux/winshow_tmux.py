#!/usr/bin/env python3
"""Runs winshow in a real terminal (tmux on a private server) and checks, from a capture of
the pane, the frame, the title and the see-through shadow at their columns; then that a key
ends the program and gives the terminal back. Exit 77 (skipped) when tmux is missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def styles_of(line):
    """The colours (foreground, background, bold) in force at each visible character of a
    styled capture line."""
    out = []
    fg, bg, bold = None, None, False
    i = 0
    while i < len(line):
        if line[i] == "\x1b" and i + 1 < len(line) and line[i + 1] == "[":
            j = i + 2
            while j < len(line) and not line[j].isalpha():
                j += 1
            if line[j:j + 1] == "m":
                codes = [int(p) if p.isdigit() else 0 for p in line[i + 2:j].split(";")]
                k = 0
                while k < len(codes):
                    c = codes[k]
                    if c == 0:
                        fg, bg, bold = None, None, False
                    elif c == 1:
                        bold = True
                    elif c == 22:
                        bold = False
                    elif 30 <= c <= 37 or 90 <= c <= 97:
                        fg = c
                    elif c == 39:
                        fg = None
                    elif 40 <= c <= 47 or 100 <= c <= 107:
                        bg = c
                    elif c == 49:
                        bg = None
                    elif c in (38, 48) and k + 2 < len(codes) and codes[k + 1] == 5:
                        if c == 38:
                            fg = ("256", codes[k + 2])
                        else:
                            bg = ("256", codes[k + 2])
                        k += 2
                    k += 1
            i = j + 1
            continue
        # Black and the default background look the same on the capture's terms.
        out.append((fg, None if bg == 40 else bg, bold))
        i += 1
    return out


def main():
    if len(sys.argv) < 2:
        print("usage: winshow_tmux.py WINSHOW")
        return 1
    prog = sys.argv[1]
    if shutil.which("tmux") is None:
        print("tmux not found: skipped")
        return SKIP
    sock = "skyvane-winshow-%d" % os.getpid()
    tmp = tempfile.mkdtemp()
    conf = os.path.join(tmp, "tmux.conf")
    with open(conf, "w") as f:
        f.write("set -g status off\n")

    def tmux(*args, check=True):
        return subprocess.run(["tmux", "-L", sock, "-f", conf] + list(args), check=check,
                              capture_output=True, text=True)

    def capture():
        return tmux("capture-pane", "-p", check=False).stdout.split("\n")

    def wait_for(pred, seconds):
        end = time.time() + seconds
        while time.time() < end:
            rows = capture()
            if pred(rows):
                return rows
            time.sleep(0.1)
        return capture()

    try:
        env_cmd = "TERM=tmux-256color %s; echo EXIT=$?; sleep 30" % prog
        tmux("new-session", "-d", "-x", "80", "-y", "25", env_cmd)
        rows = wait_for(lambda r: any("Skyvane" in line for line in r), 10)
        rows = (rows + [""] * 25)[:25]
        for i, line in enumerate(rows):
            print("%2d|%s" % (i, line))

        failures = []

        def expect(row, col, text):
            got = rows[row][col:col + len(text)]
            if got != text:
                failures.append("row %d col %d: want %r, got %r" % (row, col, text, got))

        digits = "".join(str(c % 10) for c in range(80))
        # The frame: double lines from column 10 to 39, rows 5 to 11 (the shadow takes
        # column 40 and row 12).
        expect(5, 10, "\u2554")
        expect(5, 11, "\u2550" * 9)
        # The title, centred: the tee brackets at 20 and 28, the text between.
        expect(5, 20, "\u2563Skyvane\u2560")
        expect(5, 29, "\u2550" * 10)
        expect(5, 39, "\u2557")
        for r in range(6, 11):
            expect(r, 10, "\u2551")
            expect(r, 39, "\u2551")
        expect(6, 11, "Hello, terminal.")
        expect(11, 10, "\u255a" + "\u2550" * 28 + "\u255d")
        # See-through shadow: column 40 from row 6 and row 12 from column 11 show the digits
        # under them; the two corners it leaves out show the screen as it was.
        for r in range(6, 13):
            expect(r, 40, digits[40])
        expect(12, 11, digits[11:41])
        expect(5, 40, digits[40])
        expect(12, 10, digits[10])
        # Outside the window the screen is untouched.
        expect(5, 0, digits[0:10])
        expect(5, 41, digits[41:80])
        expect(0, 0, digits)

        # Colours: the shadow cells all wear one style, not that of the plain digits beside.
        styled = (tmux("capture-pane", "-p", "-e", check=False).stdout.split("\n") +
                  [""] * 25)[:25]
        style = [styles_of(line) for line in styled]

        def style_at(row, col):
            return style[row][col] if col < len(style[row]) else None

        shadow = style_at(12, 11)
        for r, c in [(12, 25), (12, 40), (6, 40), (10, 40)]:
            if style_at(r, c) != shadow:
                failures.append("shadow cell %d,%d styled %r, not %r" %
                                (r, c, style_at(r, c), shadow))
        for r, c in [(12, 41), (12, 10), (5, 40), (6, 41)]:
            if style_at(r, c) == shadow:
                failures.append("cell %d,%d outside the shadow styled as the shadow" % (r, c))

        tmux("send-keys", "q")
        after = wait_for(lambda r: any("EXIT=" in line for line in r), 10)
        if not any("EXIT=0" in line for line in after):
            failures.append("the program did not end with status 0: %r" % after)
        if any("Skyvane" in line for line in after):
            failures.append("the window is still on the screen after the end")

        for f in failures:
            print("FAIL:", f)
        if not failures:
            print("winshow in tmux: frame, title and see-through shadow at their columns")
        return 1 if failures else 0
    finally:
        tmux("kill-server", check=False)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
