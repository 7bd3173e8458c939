#!/usr/bin/env python3
"""Messages of both programs show what a user typed without letting it act on the terminal or
break the line: every Unicode format character (category Cf, by Python's own table) and the
line and paragraph separators come out as \\uXXXX escapes, their neighbours as they are, and
the interactive program's usage errors escape control bytes as the batch tool does."""

import subprocess
import sys
import unicodedata

SEPARATORS = (0x2028, 0x2029)


def escape(cp):
    return "\\u%04x" % cp if cp <= 0xFFFF else "\\U%08x" % cp


def hidden(cp):
    return unicodedata.category(chr(cp)) == "Cf" or cp in SEPARATORS


def stderr_of(cmd):
    p = subprocess.run(cmd, capture_output=True)
    return p.returncode, p.stderr.decode("utf-8", "strict")


def main(ephem, skyvane):
    failures = []
    hide = [cp for cp in range(0x110000) if hidden(cp)]
    # Those that stand beside them are shown as they are (when printable at all).
    beside = sorted({cp + d for cp in hide for d in (-1, 1)
                     if 0xA0 <= cp + d < 0x110000 and not hidden(cp + d)
                     and unicodedata.category(chr(cp + d)) not in ("Cn", "Cs", "Co", "Zl", "Zp")})
    # A few characters a message at a time, so the value is not cut.
    for start in range(0, len(hide), 6):
        group = hide[start:start + 6]
        status, err = stderr_of([ephem, "table", "--date", "".join(map(chr, group))])
        shown = "'" + "".join(map(escape, group)) + "'"
        if status != 2 or shown not in err or any(chr(cp) in err for cp in group):
            failures.append("format characters %s: status %d, %r" % (
                " ".join("U+%04X" % cp for cp in group), status, err))
    for start in range(0, len(beside), 20):
        group = beside[start:start + 20]
        status, err = stderr_of([ephem, "table", "--date", "".join(map(chr, group))])
        if status != 2 or "'" + "".join(map(chr, group)) + "'" not in err:
            failures.append("plain characters near them: status %d, %r" % (status, err))

    # The interactive program's usage errors, before it touches the terminal.
    for args, shown in (
        (["\x1b[2J\x1b]0;x\x07"], "'\\x1b[2J\\x1b]0;x\\x07'"),
        (["--graphics", "\u202eslexip"], "'\\u202eslexip'"),
        (["--graphics=a\u2028b\\"], "'a\\u2028b\\x5c'"),
    ):
        status, err = stderr_of([skyvane] + args)
        if (status != 2 or shown not in err or err.count("\n") != 1 or "\x1b" in err
                or "\u202e" in err or "\u2028" in err):
            failures.append("skyvane %r: status %d, %r" % (args, status, err))

    for f in failures:
        print(f)
    print("%d hidden characters checked; %d checks failed" % (len(hide), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
