#!/usr/bin/env python3
"""build/skyvane in a real xterm on a virtual X server: started with sixel graphics, the title
screen's screenshot holds the frame buffer's picture pixel for pixel (docs/title.png, every
star on its own pixel); started without, the title is drawn in character cells instead. With
--demo, a true-colour picture fills the pixel area the terminal reports for its window.

Usage: xterm_pictures.py --skyvane PATH --title docs/title.png [--demo PATH]
Exit status 0 passed, 1 failed, 77 skipped (no X server can start, or a tool is missing).
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from checks import Failure

SKIP = 77
DEADLINE = 90.0  # generous: two busy cores

# Each channel of the PC palette is one of 0x00, 0x55, 0xAA, 0xFF; a terminal's sixel colour
# registers come within a step or two of them.
LEVEL = bytes(min(3, (v + 42) // 85) for v in range(256))

# The font (fonts-dejavu-core) makes cells of 13 x 27 pixels: 80 x 25 of them hold the frame
# once, so every pixel of it stays one.
XTERM = ["-fa", "DejaVu Sans Mono", "-fs", "16", "-geometry", "80x25+0+0", "-bg", "black",
         "-fg", "white", "-xrm", "XTerm*allowWindowOps: true"]
# xterm shows no sixel picture larger than its maxGraphicSize (1000 x 1000 unless set).
SIXEL = ["-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340",
         "-xrm", "XTerm*numColorRegisters: 256", "-xrm", "XTerm*maxGraphicSize: 1600x1200"]




def ppm(path):
    """(width, height, levelled RGB bytes) of an image, through imagemagick."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True, timeout=60).stdout
    fields, at = [], 0
    while len(fields) < 4:  # P6 width height maxval, then one byte of white space
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at + 1:at + 1 + w * h * 3].translate(LEVEL)


def find_picture(shot, picture):
    """Where the picture lies in the screenshot pixel for pixel, or None."""
    sw, sh, s = shot
    pw, ph, p = picture
    # The picture's first pixel that is not black, then every place in the screenshot with its
    # colour is tried, a few rows first.
    first = next(i for i in range(0, len(p), 3) if p[i:i + 3] != b"\0\0\0") // 3
    fx, fy = first % pw, first // pw
    colour = p[first * 3:first * 3 + 3]
    at = s.find(colour)
    while at >= 0:
        if at % 3 == 0:
            ox, oy = (at // 3) % sw - fx, (at // 3) // sw - fy
            if 0 <= ox <= sw - pw and 0 <= oy <= sh - ph and all(
                s[((oy + y) * sw + ox) * 3:((oy + y) * sw + ox + pw) * 3]
                == p[y * pw * 3:(y + 1) * pw * 3]
                for y in range(ph)
            ):
                return ox, oy
        at = s.find(colour, at + 1)
    return None


def title_in_cells(shot):
    """The title screen drawn with characters: its light cyan label ("Skyvane" in the
    terminal's own font) on black, and none of the text screen's blue backdrop yet."""
    s = shot[2]
    cyan = s.count(b"\x01\x03\x03") + s.count(b"\x00\x03\x03")  # the palette's or xterm's
    return cyan > 200 and s.count(b"\x00\x00\x03") < 2000


def start_x(tmp):
    """A virtual X server on a display number it picks; its process and display, or None."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(tmp, "xvfb.log"), "w"))
    os.close(w)
    number = b""
    end = time.monotonic() + 30
    while time.monotonic() < end and not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + number.decode().strip()


def screenshot(display, tmp, name):
    path = os.path.join(tmp, name)
    subprocess.run(["import", "-window", "root", path], env=dict(os.environ, DISPLAY=display),
                   check=True, timeout=60, capture_output=True)
    return ppm(path)


class Xterm:
    """An xterm running a command on the display, for the time of a with block."""

    def __init__(self, display, options, command, log):
        env = dict(os.environ, DISPLAY=display)
        env.pop("TMUX", None)
        self.log = log
        self.proc = subprocess.Popen(["xterm"] + XTERM + options + ["-e"] + command, env=env,
                                     stdout=subprocess.DEVNULL, stderr=open(log, "w"),
                                     start_new_session=True)

    def check_running(self):
        if self.proc.poll() is not None:
            raise Failure("xterm ended early (status %s): %s"
                          % (self.proc.returncode, open(self.log).read().strip()[-500:]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        os.killpg(self.proc.pid, signal.SIGTERM)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


def run_title(display, tmp, args, sixel, title):
    with Xterm(display, SIXEL if sixel else [], [args.skyvane],
               os.path.join(tmp, "xterm-%s.log" % ("sixel" if sixel else "plain"))) as xterm:
        end = time.monotonic() + DEADLINE
        n = 0
        while time.monotonic() < end:
            n += 1
            shot = screenshot(display, tmp, "%s-%d.png" % ("sixel" if sixel else "plain", n))
            where = find_picture(shot, title)
            if sixel and where is not None:
                print("sixel: the title's 640 x 480 pixels found at %s in screenshot %d" % (where, n))
                return
            if not sixel and where is not None:
                raise Failure("without sixel the title came as pixels")
            if not sixel and title_in_cells(shot):
                print("symbols: the title shown in character cells in screenshot %d" % n)
                return
            xterm.check_running()
        raise Failure("%s: the title never appeared as expected (%d screenshots in %s)"
                      % ("sixel" if sixel else "plain", n, tmp))


RED = b"\x03\x00\x00"


def red_box(shot):
    """The bounding box (left, top, width, height) of the screenshot's red pixels, or None."""
    w, h, s = shot
    left, right, top, bottom = w, -1, h, -1
    for y in range(h):
        row = s[y * w * 3:(y + 1) * w * 3]
        i = row.find(RED)
        while i >= 0 and i % 3:
            i = row.find(RED, i + 1)
        if i < 0:
            continue
        j = row.rfind(RED)
        while j >= 0 and j % 3:
            j = row.rfind(RED, 0, j + 2)
        left, right = min(left, i // 3), max(right, j // 3)
        top, bottom = min(top, y), max(bottom, y)
    if right < 0:
        return None
    return left, top, right - left + 1, bottom - top + 1


def run_picture(display, tmp, demo):
    """The test picture, drawn at the area the program found, is that large on the screen: as
    wide as the window's 80 columns, not the title's 640 pixels."""
    report = os.path.join(tmp, "area")
    with Xterm(display, SIXEL, [demo, "picture", report],
               os.path.join(tmp, "xterm-picture.log")) as xterm:
        end = time.monotonic() + DEADLINE
        n = 0
        area = None
        while time.monotonic() < end:
            if area is None and os.path.exists(report):
                text = open(report).read()
                if text.endswith("\n"):
                    if text.strip() == "none":
                        raise Failure("the sixel xterm has no pixel area")
                    area = tuple(int(v) for v in text.split())
                    if area[0] < 80 * 13:
                        raise Failure("the pixel area %r is narrower than the window" % (area,))
            if area is not None:
                n += 1
                box = red_box(screenshot(display, tmp, "picture-%d.png" % n))
                if box is not None and box[2:] == area:
                    print("picture: %d x %d, filling the area, at %d,%d in screenshot %d"
                          % (area + box[:2] + (n,)))
                    return
            xterm.check_running()
            if area is None:
                time.sleep(0.05)  # the program is still asking the terminal
        raise Failure("the picture never filled its area %r (%d screenshots in %s)"
                      % (area, n, tmp))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--skyvane", required=True)
    p.add_argument("--title", required=True)
    p.add_argument("--demo")
    args = p.parse_args()
    for tool in ("Xvfb", "xterm", "import", "convert"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed (scripts/deps.sh installs it)" % tool)
            return SKIP
    tmp = tempfile.mkdtemp(prefix="skyvane-xterm-")
    xvfb, display = start_x(tmp)
    if xvfb is None:
        print("skipped: no X server could start (Xvfb: %s)"
              % open(os.path.join(tmp, "xvfb.log")).read().strip()[-300:])
        shutil.rmtree(tmp, ignore_errors=True)
        return SKIP
    ok = False
    try:
        title = ppm(args.title)
        run_title(display, tmp, args, True, title)
        run_title(display, tmp, args, False, title)
        if args.demo:
            run_picture(display, tmp, args.demo)
        ok = True
    except Failure as e:
        print("FAILED: %s (screenshots kept in %s)" % (e, tmp))
    finally:
        xvfb.terminate()
        try:
            xvfb.wait(10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()
        if ok:
            shutil.rmtree(tmp, ignore_errors=True)
    print("passed" if ok else "")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
