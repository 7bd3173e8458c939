"""Drive a program in a private tmux server and read its screen.

Every Session runs its own tmux server on a socket of its own (tmux -L with a unique name), so
tests can run in parallel without seeing each other. Waits poll the captured screen instead of
sleeping for fixed times, so a slow (sanitizer) build only makes them take longer.
"""

import os
import shlex
import shutil
import subprocess
import tempfile
import time
import uuid

SKIP = 77  # CTest SKIP_RETURN_CODE of the end-to-end tests


class Timeout(AssertionError):
    pass


def tmux_available():
    return shutil.which("tmux") is not None


class Session:
    def __init__(self, argv, env=None, cols=80, rows=25, workdir=None):
        self.socket = "skyvane-e2e-%d-%s" % (os.getpid(), uuid.uuid4().hex[:10])
        self.dir = tempfile.mkdtemp(prefix="skyvane-e2e-", dir=workdir)
        self.status_file = os.path.join(self.dir, "status")
        self.stderr_file = os.path.join(self.dir, "stderr")
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g default-terminal tmux-256color\n")
            f.write("set -g escape-time 0\n")
            f.write("set -g status off\n")
            f.write("set -g history-limit 0\n")
        self.conf = conf
        full_env = {
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        if env:
            full_env.update(env)
        assigns = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in full_env.items())
        # The exit status lands in a file, so the pane can go away when the program ends.
        inner = "env %s %s 2>%s; echo $? >%s.tmp; mv %s.tmp %s" % (
            assigns,
            " ".join(shlex.quote(a) for a in argv),
            shlex.quote(self.stderr_file),
            shlex.quote(self.status_file),
            shlex.quote(self.status_file),
            shlex.quote(self.status_file),
        )
        self._tmux(
            "new-session", "-d", "-s", "main", "-x", str(cols), "-y", str(rows),
            "sh -c %s" % shlex.quote(inner),
        )
        self.started = time.monotonic()

    def _tmux(self, *args, check=True):
        env = dict(os.environ)
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        env.setdefault("TERM", "xterm-256color")
        cmd = ["tmux", "-u", "-L", self.socket, "-f", self.conf] + list(args)
        res = subprocess.run(cmd, capture_output=True, text=True, env=env)
        if check and res.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (args[0], res.stderr.strip()))
        return res

    # ---- screen -------------------------------------------------------------------------------
    def screen(self):
        """The 25 rows as text (each padded to 80 columns), or None once the pane is gone."""
        res = self._tmux("capture-pane", "-p", "-N", "-t", "main", check=False)
        if res.returncode != 0:
            return None
        rows = res.stdout.split("\n")
        if rows and rows[-1] == "":
            rows = rows[:-1]
        return [r.ljust(80) for r in rows]

    def screen_text(self):
        s = self.screen()
        return "\n".join(s) if s else ""

    def wait_for(self, predicate, timeout=60.0, what="the screen"):
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            s = self.screen()
            if s is not None:
                last = s
                if predicate(s):
                    return s
            elif self.exited():
                break
            time.sleep(0.05)
        raise Timeout(
            "timed out waiting for %s; last screen:\n%s" % (what, "\n".join(last or []))
        )

    def wait_text(self, text, timeout=60.0):
        return self.wait_for(lambda s: any(text in r for r in s), timeout, repr(text))

    def wait_stable(self, quiet=0.4, timeout=30.0):
        """Waits until the screen has not changed for `quiet` seconds (effects finished)."""
        deadline = time.monotonic() + timeout
        prev = self.screen()
        since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            cur = self.screen()
            if cur != prev:
                prev, since = cur, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return cur
        raise Timeout("the screen never settled")

    # ---- keys ---------------------------------------------------------------------------------
    def keys(self, *names):
        """tmux key names: Up, Down, Enter, Escape, Tab, BTab, C-q, BSpace ..."""
        self._tmux("send-keys", "-t", "main", *names)

    def type(self, text):
        self._tmux("send-keys", "-t", "main", "-l", text)

    # ---- end ----------------------------------------------------------------------------------
    def exited(self):
        return os.path.exists(self.status_file)

    def wait_exit(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.exited():
                with open(self.status_file) as f:
                    return int(f.read().strip() or "-1")
            time.sleep(0.05)
        raise Timeout("the program did not end")

    def stderr(self):
        try:
            with open(self.stderr_file, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
