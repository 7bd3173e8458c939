#!/usr/bin/env python3
"""build/skyvane on a pseudo-terminal whose other end is a fake terminal written here: it
answers (or not) the questions the program asks at start, records every byte the program
sends, and types keys. The terminal's modes are read from the pty itself.

Usage: skyvane_pty.py TEST --skyvane PATH
Exit status 0 passed, 1 failed.
"""

import argparse
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

from checks import Failure, check, report

ARGS = None
TIMEOUT = 90.0  # generous: a sanitizer build on two busy cores

# What each kind of fake terminal answers, in the order the questions come.
DA1_PLAIN = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
DA1_SIXEL = b"\x1b[?63;1;2;4;6;9;15;22c"
KITTY_OK = b"\x1b_Gi=31;OK\x1b\\"
TEXT_AREA = b"\x1b[4;500;800t"  # 800 x 500 pixels
CELL = b"\x1b[6;20;10t"  # 10 x 20 pixels
REGISTERS = b"\x1b[?1;0;256S"  # 256 sixel colour registers
GEOMETRY = b"\x1b[?2;0;1000;1000S"  # sixel pictures up to 1000 x 1000
QUERIES = {
    b"\x1b_Gi=31,": "kitty",
    b"\x1b[?1;1;0S": "registers",
    b"\x1b[?2;1;0S": "geometry",
    b"\x1b[14t": "text",
    b"\x1b[16t": "cell",
    b"\x1b[c": "da1",
}
REPLY_TEXTS = [b"?63;", b"?64;", b";OK", b"4;500;800", b"6;20;10", b"1;0;256", b"1000;1000"]




class FakeTerminal:
    """answers: what kind of terminal it is ("plain", "sixel", "kitty", "silent"); with
    held=True its replies wait until release() sends them, as a slow link would have them."""

    def __init__(self, answers="plain", args=(), env=None, stdin_tty=True, stdout_tty=True,
                 program=None, held=False):
        self.answers = answers
        self.held = held
        self.waiting = b""
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        self.out = b""
        self.scanned = 0
        self.asked = []
        full_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
                    "LANG": "C.UTF-8", "HOME": os.environ.get("HOME", "/tmp")}
        for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TZ"):
            if k in os.environ:
                full_env[k] = os.environ[k]
        full_env.update(env or {})
        self.stdout_file = None
        if not stdout_tty:
            self.stdout_file = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            [program or ARGS.skyvane] + list(args),
            stdin=self.slave if stdin_tty else subprocess.DEVNULL,
            stdout=self.slave if stdout_tty else self.stdout_file,
            stderr=subprocess.PIPE,
            env=full_env,
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0) if stdin_tty else None,
        )
        os.set_blocking(self.master, False)

    # ---- the terminal's side -----------------------------------------------------------------
    def pump(self, wait=0.05):
        r, _, _ = select.select([self.master], [], [], wait)
        if r:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            self.out += chunk
        self.answer()

    def answer(self):
        while True:
            found = [(self.out.find(q, self.scanned), q) for q in QUERIES]
            found = [(i, q) for i, q in found if i >= 0]
            if not found:
                return
            i, q = min(found)
            self.scanned = i + len(q)
            what = QUERIES[q]
            self.asked.append(what)
            self.reply_to(what)

    def reply(self, what):
        if self.answers == "silent":
            return b""
        if what == "kitty":
            return KITTY_OK if self.answers == "kitty" else b""
        if what == "text":
            return TEXT_AREA
        if what == "cell":
            return CELL
        if what == "registers":
            return REGISTERS if self.answers == "sixel" else b""
        if what == "geometry":
            return GEOMETRY if self.answers == "sixel" else b""
        return DA1_SIXEL if self.answers == "sixel" else DA1_PLAIN

    def send(self, data):
        if data:
            os.write(self.master, data)

    def reply_to(self, what):
        if self.held:
            self.waiting += self.reply(what)
        else:
            self.send(self.reply(what))

    def release(self):
        self.send(self.waiting)
        self.waiting = b""

    def wait_for(self, pred, what, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump()
            if pred():
                return
            if self.proc.poll() is not None:
                self.take_the_rest()
                if pred():
                    return
                break
        raise Failure("timed out waiting for %s; status %s; last bytes %r"
                      % (what, self.proc.poll(), self.out[-400:]))

    def wait_bytes(self, data, what=None, since=0):
        self.wait_for(lambda: data in self.out[since:], what or repr(data))

    def wait_exit(self, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump()
            if self.proc.poll() is not None:
                self.take_the_rest()
                return self.proc.returncode
        raise Failure("the program did not end")

    END_MARK = b"<end of the program's output>"

    def take_the_rest(self):
        """The program's last bytes may still be on their way through the terminal when it has
        ended; a mark written to the terminal's own side arrives behind them."""
        start = len(self.out)
        os.write(self.slave, self.END_MARK)
        end = time.monotonic() + 5
        while self.END_MARK not in self.out[start:] and time.monotonic() < end:
            self.pump()
        self.out = self.out.replace(self.END_MARK, b"")

    def quiet(self, seconds=0.5):
        """Pumps until the program has sent nothing for `seconds`."""
        last, since = len(self.out), time.monotonic()
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            self.pump()
            if len(self.out) != last:
                last, since = len(self.out), time.monotonic()
            elif time.monotonic() - since >= seconds:
                return
        raise Failure("the program never went quiet")

    def modes(self):
        return termios.tcgetattr(self.slave)

    def stderr(self):
        return self.proc.stderr.read().decode(errors="replace") if self.proc.stderr else ""

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
        if self.stdout_file:
            self.stdout_file.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


MENU = b"Quit Program"


def given_back(t, what):
    after = t.modes()
    for i, name in ((0, "iflag"), (1, "oflag"), (3, "lflag")):
        check(after[i] == t.before[i], "%s: %s %o, was %o" % (what, name, after[i], t.before[i]))
    took, left = t.out.rfind(b"\x1b[?1049h"), t.out.rfind(b"\x1b[?1049l")
    check(took < left, "%s: the alternate screen was not left" % what)
    check(t.out.rfind(b"\x1b[?25l") < t.out.rfind(b"\x1b[?25h"), "%s: cursor left hidden" % what)


def no_reply_shown(t):
    # The program writes what it shows; none of the terminal's answers may be among it.
    for text in REPLY_TEXTS:
        check(text not in t.out, "a reply reached the screen: %r" % text)


# ---- tests -----------------------------------------------------------------------------------


def queries(kind, env=None, asked=("cell", "da1", "geometry", "kitty", "registers", "text")):
    """The questions are asked once, before the title; the title is drawn the way the answers
    allow; no answer shows; the menu takes no answer as a key (F10 quits from item 1)."""
    with FakeTerminal(kind, env=env) as t:
        t.wait_bytes(MENU, "the menu")
        t.quiet()
        check(sorted(t.asked) == list(asked), "asked: %r" % t.asked)
        check(t.out.find(b"\x1b[c") < t.out.find(b"\x1b[?1049h\x1b[?25l") or
              t.out.find(b"\x1b[c") < t.out.find(MENU), "asked after the title")
        title = t.out[: t.out.find(MENU)]
        sixel = b"\x1bP0;0;0q" in title
        kitty = b"\x1b_Ga=T" in title or b"\x1b_Gf=" in title
        check(sixel == (kind == "sixel"), "%s: sixel picture %s" % (kind, sixel))
        check(kitty == (kind == "kitty"), "%s: kitty picture %s" % (kind, kitty))
        # A kitty image stays above the text until deleted: the menu must not be drawn under
        # the title. Other terminals are never sent the deletion.
        deleted = title.rfind(b"\x1b_Ga=d,d=A")
        if kind == "kitty":
            check(deleted > title.rfind(b"\x1b_Ga=T"), "the title's kitty image is left on")
        else:
            check(b"\x1b_Ga=d" not in t.out, "%s: sent a kitty deletion" % kind)
        if kind == "sixel":
            # 800 x 500 pixels of text area in cells of 10 x 20: the frame once, 640 x 480.
            check(b'"1;1;640;480' in title, "sixel picture not 640 x 480")
        no_reply_shown(t)
        check(b"Chart B" not in t.out, "a reply acted as a key")
        t.send(b"\x1b[21~")  # F10 at the menu
        status = t.wait_exit()
        check(status == 0, "F10: exit status %s" % status)
        check(b"\x1b[?1049h\x1b[?25l" in t.out[t.out.rfind(MENU):], "no closing screen")
        given_back(t, "after F10")


def test_queries_sixel():
    queries("sixel")


def test_queries_plain():
    queries("plain")


def test_queries_kitty():
    queries("kitty")


def test_queries_silent():
    queries("silent")


def test_queries_console():
    # The Linux console would print the text of the kitty and register queries: not asked.
    queries("plain", {"TERM": "linux"}, ("cell", "da1", "text"))


def ctrl_c(where):
    with FakeTerminal() as t:
        if where == "title":
            # The title is up once its picture was written after the questions.
            t.wait_for(lambda: t.asked and b"\x1b[0m\x1b[2J\x1b[" in t.out[t.out.find(b"\x1b[c"):],
                       "the title")
            check(t.modes()[3] & termios.ECHO == 0, "keys are echoed onto the title")
            mark = len(t.out)
            t.send(b"x\x03")
            status = t.wait_exit(30)
            check(status == 130, "Ctrl-C on the title: status %s" % status)
            check(MENU not in t.out, "the menu came after Ctrl-C")
            check(b"x" not in t.out[mark:], "a key was echoed onto the title")
            given_back(t, "Ctrl-C on the title")
            return
        t.wait_bytes(MENU, "the menu")
        t.quiet()
        if where == "form":
            mark = len(t.out)
            t.send(b"u")
            t.wait_bytes(b"Press ESC when done", since=mark)
            t.quiet()
        elif where == "table":
            mark = len(t.out)
            t.send(b"r")
            t.wait_bytes(b"PRESS ANY KEY FOR MENU", since=mark)
            t.quiet()
            # The cover says what goes on before the rows are computed.
            check(b"Calculating." in t.out[mark:], "\"Calculating.\" never sent")
        t.send(b"\x03")
        status = t.wait_exit(30)
        check(status in (130, -signal.SIGINT), "Ctrl-C in the %s: status %s" % (where, status))
        given_back(t, "Ctrl-C in the " + where)


def test_ctrl_c_title():
    ctrl_c("title")


def test_ctrl_c_menu():
    ctrl_c("menu")


def test_ctrl_c_form():
    ctrl_c("form")


def test_ctrl_c_table():
    ctrl_c("table")


def test_late_replies_wheel():
    """Replies that come after the questions' deadline, as on a slow link, are no key: the
    wheel stays up until one is typed."""
    chart = ["chart", "--date", "1949-03-02", "--time", "20:06", "--zone", "5", "--show"]
    with FakeTerminal("kitty", args=chart, program=ARGS.ephem, held=True) as t:
        t.wait_bytes(b"3/2/1949 8:06:00 PM", "the wheel")  # drawn in symbols: nothing answered
        check(t.waiting, "the questions were not asked")
        t.release()
        end = time.monotonic() + 1.0
        while time.monotonic() < end:
            t.pump()
            check(t.proc.poll() is None, "the late replies ended the wheel")
        t.send(b"x")
        status = t.wait_exit()
        check(status == 0, "a key: exit status %s" % status)
        given_back(t, "after the wheel")


def wakeups(pid):
    with open("/proc/%d/status" % pid) as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line)
    return int(fields["voluntary_ctxt_switches"]), int(fields["nonvoluntary_ctxt_switches"])


def test_idle():
    """At the menu with nothing typed the program sleeps: no wake-ups over 5 s."""
    with FakeTerminal() as t:
        t.wait_bytes(MENU, "the menu")
        t.quiet()
        v0, _ = wakeups(t.proc.pid)
        t0 = time.monotonic()
        while time.monotonic() - t0 < 5.0:
            t.pump(0.2)
        v1, _ = wakeups(t.proc.pid)
        print("wake-ups at the idle menu: %d in %.1f s" % (v1 - v0, time.monotonic() - t0))
        check(v1 - v0 <= 2, "%d wake-ups in 5 s at the idle menu" % (v1 - v0))
        t.send(b"\x11")  # Ctrl-Q
        check(t.wait_exit() == 0, "Ctrl-Q")


def test_options():
    def run(*args):
        return subprocess.run([ARGS.skyvane] + list(args), capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=60)

    r = run("--help")
    out = r.stdout.decode()
    check(r.returncode == 0, "--help: status %d" % r.returncode)
    for text in ("Usage: skyvane", "--graphics", "Ctrl-C", "F10", "Ctrl-Q"):
        check(text in out, "--help does not mention %s" % text)
    check(b"\x1b" not in r.stdout + r.stderr, "--help touched the terminal")
    r = run("--version")
    check(r.returncode == 0 and re.fullmatch(rb"skyvane \d+\.\d+\.\d+\n", r.stdout),
          "--version: %d %r" % (r.returncode, r.stdout))
    for bad in (["--bogus"], ["--graphics"], ["--graphics", "pixels"], ["extra"]):
        r = run(*bad)
        err = r.stderr.decode()
        check(r.returncode == 2, "%s: status %d" % (bad, r.returncode))
        check(err.count("\n") == 1 and err.startswith("skyvane: "), "%s: stderr %r" % (bad, err))
        check(r.stdout == b"", "%s: stdout %r" % (bad, r.stdout))


def cannot_run(what, expect, **kw):
    with FakeTerminal(**kw) as t:
        status = t.wait_exit(30)
        err = t.stderr()
        check(status == 1, "%s: status %s" % (what, status))
        check(err.count("\n") == 1 and expect in err, "%s: stderr %r" % (what, err))
        check(t.modes() == t.before, "%s: the terminal's modes changed" % what)
        check(b"\x1b" not in t.out, "%s: the terminal was written to: %r" % (what, t.out[:80]))
        return t


def test_monochrome():
    """A terminal of two colours runs the program as the monochrome adapter: the title in
    blocks and bold, the menu with its bar in reverse video, never a colour; F10 quits."""
    with FakeTerminal(env={"TERM": "vt100"}) as t:
        t.wait_bytes(MENU, "the menu")
        t.quiet()
        check(b"Skyvane" in t.out[: t.out.find(MENU)], "no title")
        for m in re.finditer(rb"\x1b\[([0-9;]*)m", t.out):
            params = [p for p in m.group(1).split(b";") if p]
            check(all(p in (b"0", b"1", b"7", b"22", b"27") for p in params),
                  "a colour was sent: %r" % m.group(0))
        check(re.search(rb"\x1b\[0?;?7m\x0f? Use", t.out) is not None or
              re.search(rb"\x1b\[0;7m", t.out) is not None, "no bar in reverse video")
        no_reply_shown(t)
        t.send(b"\x1b[21~")  # F10 at the menu
        status = t.wait_exit()
        check(status == 0, "F10: exit status %s" % status)
        given_back(t, "after F10")


def test_cannot_run():
    cannot_run("no terminal on stdin", "standard input is not a terminal", stdin_tty=False)
    cannot_run("unknown TERM", "nosuchterm", env={"TERM": "nosuchterm"})
    cannot_run("dumb terminal", "dumb", env={"TERM": "dumb"})
    with FakeTerminal(stdout_tty=False) as t:
        status = t.wait_exit(30)
        err = t.stderr()
        check(status == 1, "stdout to a file: status %s" % status)
        check(err.strip() == "skyvane: standard output is not a terminal", "stderr %r" % err)
        t.stdout_file.seek(0)
        out = t.stdout_file.read()
        check(out.startswith(b" Graphics System Error: ") and out.count(b"\n") == 1,
              "stdout to a file: %r" % out)


TESTS = {
    "queries_sixel": test_queries_sixel,
    "queries_plain": test_queries_plain,
    "queries_kitty": test_queries_kitty,
    "queries_silent": test_queries_silent,
    "queries_console": test_queries_console,
    "ctrl_c_title": test_ctrl_c_title,
    "ctrl_c_menu": test_ctrl_c_menu,
    "ctrl_c_form": test_ctrl_c_form,
    "ctrl_c_table": test_ctrl_c_table,
    "idle": test_idle,
    "options": test_options,
    "cannot_run": test_cannot_run,
    "monochrome": test_monochrome,
    "late_replies_wheel": test_late_replies_wheel,
}


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("test", choices=sorted(TESTS))
    p.add_argument("--skyvane", required=True)
    p.add_argument("--ephem")
    ARGS = p.parse_args()
    return report(TESTS[ARGS.test])


if __name__ == "__main__":
    sys.exit(main())
